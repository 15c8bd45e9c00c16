// The Qt stand-ins of the desktop controls: radio group, list view and
// status bar, used as screens use them.
#include "VtListView.h"
#include "VtRadioGroup.h"
#include "VtStatusBar.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VtRadioGroup, SelectsOneItemOrNone)
{
    VtRadioGroup group("Mode");
    group.setItems({"Auto", "Manual", "Off"});
    group.show();
    std::vector<int> changes;
    // Records each index the group emits, so the test can check which calls fire the signal.
    QObject::connect(&group, &VtRadioGroup::itemIndexChanged, [&](int i) { changes.push_back(i); });

    EXPECT_EQ(group.itemIndex(), -1);
    // Clicks 8 px from the left edge, halfway down, so the press lands inside button 2.
    QTest::mouseClick(group.button(2), Qt::LeftButton, {}, QPoint(8, group.button(2)->height() / 2));
    EXPECT_EQ(group.itemIndex(), 2);
    group.setItemIndex(0);
    EXPECT_EQ(group.itemIndex(), 0);
    // Selecting item 0 unchecks button 2, so at most one button is checked.
    EXPECT_FALSE(group.button(2)->isChecked());
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(7);
    EXPECT_EQ(group.itemIndex(), -1);
    // Three changes for four calls: setItemIndex(7) leaves the index at -1 and emits nothing.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, -1}));

    group.setItemIndex(1);
    // Replacing the items drops the earlier selection of 1. itemText gives an empty string for an
    // index past the end.
    group.setItems({"A", "B"});
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.itemText(1), "B");
    EXPECT_EQ(group.itemText(2), "");
}

// With three columns, the four items fill rows left to right: items 0 to 2 share the top row and
// item 3 starts the second row, under item 0. The column count is set between setItems and
// addItem, so the layout covers items added both before and after it.
TEST(VtRadioGroup, ColumnsPutTheButtonsSideBySideRowByRow)
{
    VtRadioGroup group;
    group.setItems({"Master", "Backup Master"});
    group.setColumns(3);
    group.addItem("Slave");
    group.addItem("Fourth");
    group.show();
    // Button geometry is only checked once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    auto at = [&](int i) { return group.button(i)->geometry(); };
    EXPECT_EQ(at(1).top(), at(0).top());
    EXPECT_EQ(at(2).top(), at(0).top());
    EXPECT_GT(at(1).left(), at(0).right());
    EXPECT_GT(at(2).left(), at(1).right());
    EXPECT_GT(at(3).top(), at(0).bottom()) << "the fourth starts the second row";
    EXPECT_EQ(at(3).left(), at(0).left());
}

TEST(VtListView, RowsCellsCheckBoxesAndSelectionEvents)
{
    VtListView list;
    list.addColumn("MAC", 120);
    // A width of 0 is kept as 0.
    list.addColumn("Key", 0);
    list.setCheckBoxes(true);
    list.show();
    for (const char* mac : {"00A0B1C2D3E4", "00A0B1C2D3E5", "00A0B1C2D3E6"})
        list.addRow({mac, "k"});
    EXPECT_EQ(list.columnWidth(0), 120);
    EXPECT_EQ(list.columnWidth(1), 0);
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.cell(2, 0), "00A0B1C2D3E6");
    // Row 5 is past the three rows, so cell returns an empty string.
    EXPECT_EQ(list.cell(5, 0), "");

    list.setChecked(1, true);
    EXPECT_FALSE(list.isChecked(0));
    EXPECT_TRUE(list.isChecked(1));

    std::vector<std::pair<int, bool>> events;
    list.OnSelectItem = [&](int row, bool selected) { events.push_back({row, selected}); };
    list.setSelectedRow(0);
    list.setSelectedRow(2);
    EXPECT_EQ(list.selectedRow(), 2);
    // Moving the selection from row 0 to row 2 reports the deselect of row 0 before the select of
    // row 2.
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {2, true}}));

    // Deleting rows keeps the selection on the same row.
    list.deleteRow(0);
    // The selected row was 2; deleting row 0 shifts it to 1, and it stays selected.
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(list.cell(1, 0), "00A0B1C2D3E6");

    events.clear();
    // clearRows resets the selection to -1 without calling OnSelectItem.
    list.clearRows();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.selectedRow(), -1);
    EXPECT_TRUE(events.empty());
    list.addRow({"x", "y"});
    list.setSelectedRow(0);
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{0, true}}));
}

TEST(VtStatusBar, SimpleTextPanelsAndResultLogTargets)
{
    VtStatusBar bar;
    bar.show();
    bar.setSimpleText("Get OK!");
    EXPECT_EQ(bar.simpleText(), "Get OK!");
    EXPECT_TRUE(bar.findChild<QLabel*>("simpleText")->isVisible());

    // Adding a panel hides the simple-text label.
    VtStatusPanel* panel = bar.addPanel(50);
    EXPECT_EQ(bar.panelCount(), 1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(bar.findChild<QLabel*>("simpleText")->isVisible());
    bar.setPanelText(0, "Set OK!");
    // Index 3 has no panel, so this text is dropped and panelText(3) gives an empty string.
    bar.setPanelText(3, "nowhere");
    EXPECT_EQ(bar.panelText(0), "Set OK!");
    EXPECT_EQ(bar.panelText(3), "");

    QPlainTextEdit memo;
    QLabel other;
    // A second argument of 0 writes "Get:" and 1 writes "Set:". A memo gets a new line, while a
    // panel's text is replaced. A plain label and a null target are left unchanged.
    VtWriteResultLog(&memo, 0, "first");
    VtWriteResultLog(&memo, 1, "second");
    VtWriteResultLog(panel, 1, "panel");
    VtWriteResultLog(&other, 0, "ignored");
    VtWriteResultLog(nullptr, 0, "ignored");
    // Only the two memo writes reach the memo, one line each.
    const QStringList lines = memo.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Get: first. Receive at ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Set: second. Receive at ")) << lines[1].toStdString();
    EXPECT_TRUE(panel->text().startsWith("Set: panel. Receive at "));
    EXPECT_EQ(other.text(), "");
}

}  // namespace
