/*
 * Builds the controls, layouts and input checks that every feature screen uses, giving each
 * control its object name, parent and fixed look. A screen creates its controls with the new…
 * helpers, places them in a field grid with addRow, then calls layOut and, last, fixDialogFrame,
 * because the frame freezes the size that the finished layout asks for. setMaxLength pairs a box
 * with a TypingLimit validator that remembers the last accepted length. passChecks reports only
 * the first failing row of a check table.
 */
#include "ScreenForm.h"

#include "Dialogs.h"
#include "VtEdit.h"
#include "VtSNMPRequest2Edits.h"
#include "VtCatalogue.h"
#include "VtStatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Refuses a user's edit that makes the text longer than the limit and
// longer than it was. Text the program sets is always accepted: the box
// reports it as unmodified (setText resets the modified flag before the
// text is validated).
class TypingLimit : public QValidator {
public:
    // Parented to the box, so it is deleted with the box. The starting length is the box's current
    // text, so a value already in the box sets the first bound.
    TypingLimit(QLineEdit* box, int maxLength)
        : QValidator(box), box_(box), max_(maxLength), length_(static_cast<int>(box->text().size()))
    {
    }

    State validate(QString& input, int&) const override
    {
        const int length = static_cast<int>(input.size());
        // If the box is gone, the null QPointer makes the text count as set by the program, and it
        // is accepted.
        const bool typed = box_ && box_->isModified();
        // Example with a limit of 8 and a 12-character device value: deleting a character gives
        // 11, which is accepted, and length_ becomes 11. Typing a character back to 12 is refused,
        // because 12 > 11.
        if (typed && length > max_ && length > length_)
            return Invalid;  // the box undoes the edit
        // Every accepted length is recorded, including text the program set, so the next typed
        // edit is compared with what the box holds now.
        length_ = length;
        return Acceptable;
    }

private:
    QPointer<QLineEdit> box_;
    int max_;
    // Mutable because QValidator::validate is const.
    mutable int length_;  // length of the text last accepted
};

}  // namespace

namespace ScreenForm {

VtEdit* newEdit(QWidget* form, const char* name, int minimumWidth)
{
    auto* edit = new VtEdit(form);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(minimumWidth);
    return edit;
}

VtEdit* newMaskedEdit(QWidget* form, const char* name, int minimumWidth)
{
    VtEdit* edit = newEdit(form, name, minimumWidth);
    edit->setEchoMode(QLineEdit::Password);
    // The property takes a character code; 42 is '*'.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return edit;
}

QPushButton* newButton(QWidget* form, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, form);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

VtStatusBar* newStatusBar(QWidget* form)
{
    auto* bar = new VtStatusBar(form);
    bar->setObjectName(QStringLiteral("StatusBar"));
    return bar;
}

// The given name replaces the "StatusBar" name that newStatusBar set.
VtStatusBar* newPanelBar(QWidget* form, const char* name)
{
    VtStatusBar* bar = newStatusBar(form);
    bar->setObjectName(QLatin1String(name));
    bar->addPanel(50);
    return bar;
}

void makeReadOnlyBox(QLineEdit* box)
{
    box->setReadOnly(true);
    QPalette p = box->palette();
    // The same colour goes into all three groups, so the box looks the same in an active, inactive
    // or disabled window.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, p.color(group, QPalette::Button));
    box->setPalette(p);
}

QComboBox* newList(QWidget* parent, const char* name, int minimumWidth)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    if (minimumWidth > 0)
        box->setMinimumWidth(minimumWidth);
    return box;
}

QGroupBox* newGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

QGridLayout* newFieldGrid(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setHorizontalSpacing(12);
    return grid;
}

QHBoxLayout* newButtonRow(std::initializer_list<QPushButton*> buttons, Qt::Alignment side)
{
    auto* row = new QHBoxLayout;
    // The default Qt::AlignHCenter has neither the Left nor the Right bit, so both stretches are
    // added. Qt::AlignLeft drops the leading stretch, which pushes the buttons left.
    if (!(side & Qt::AlignLeft))
        row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    if (!(side & Qt::AlignRight))
        row->addStretch(1);
    return row;
}

QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

void setEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* w : widgets)
        w->setEnabled(enabled);
}

void showException(VtStatusBar* bar, const std::exception& e)
{
    bar->setPanelText(0, QString::fromStdString(e.what()));
}

VtSNMPRequest2Edits* newBlockingRequest(QWidget* form, const VtSNMPVarList& list, int timeout, VtStatusBar* bar)
{
    auto* request = new VtSNMPRequest2Edits(form);
    request->Request.VarList = list;
    request->Request.Timeout = timeout;
    request->Asynchronous = false;
    request->Request.OnResult = [bar](VtSNMPError* result) {
        // A result with code 0 writes nothing, so the panel keeps its earlier text.
        if (result->Code != 0)
            bar->setPanelText(0, QString::fromStdString(result->Message));
    };
    return request;
}

QWidget* newSinglePage(QWidget* form, QTabWidget*& pages, const QString& caption)
{
    pages = new QTabWidget(form);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->tabBar()->setFocusPolicy(Qt::NoFocus);  // one tab: nothing to switch to
    // The page is created without a parent; addTab reparents it to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, caption);
    return page;
}

void fillItems(QComboBox* box, const VtOptionList& options)
{
    box->clear();
    for (int i = 0; i < options.Count(); ++i)
        box->addItem(QString::fromStdString(options.Label(i)));
}

void fillItems(QComboBox* box, const char* const* items)
{
    box->clear();
    for (; *items; ++items)
        box->addItem(QLatin1String(*items));
}

// Unlike fillItems, the box is not cleared first: the numbers are appended. first > last adds
// nothing. For example, 0..23 with width 2 gives "00" to "23".
void fillNumbers(QComboBox* box, int first, int last, int width)
{
    for (int n = first; n <= last; ++n)
        box->addItem(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')));
}

void setMaxLength(QLineEdit* box, int maxLength)
{
    box->setMaxLength(32767);  // Qt's "no limit": the validator does the limiting
    // Removes the validator set by an earlier call, so calling this again leaves exactly one
    // TypingLimit on the box.
    delete box->validator();
    box->setValidator(new TypingLimit(box, maxLength));
}

void layOut(QDialog* form, QGridLayout* fields, std::initializer_list<QPushButton*> buttons, VtStatusBar* bar)
{
    // Set again here because the grid may not come from newFieldGrid.
    fields->setHorizontalSpacing(12);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 8);
    body->addLayout(fields);
    body->addLayout(newButtonRow(buttons));

    auto* outer = new QVBoxLayout(form);
    // Zero outer margins let the status bar reach the form's edges; only the body is inset.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body);
    outer->addWidget(bar);
}

void fixDialogFrame(QDialog* form, const QString& caption)
{
    form->setWindowTitle(caption);
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint);
    form->setModal(true);
    form->setFixedSize(form->sizeHint());
}

QLabel* addRow(QGridLayout* grid, int row, const QString& caption, QWidget* field)
{
    // The label is created without a parent and is reparented when it is added to the grid. As the
    // buddy, its mnemonic moves the focus to the field.
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

void setTabOrder(std::initializer_list<QWidget*> widgets)
{
    setTabOrder(QList<QWidget*>(widgets));
}

void setTabOrder(const QList<QWidget*>& widgets)
{
    // Links each widget to the one before it: [a, b, c] sets a→b, then b→c. A list of zero or one
    // widgets changes nothing.
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void centreOnMainWindow(QWidget* form)
{
    // The first visible QMainWindow among the top-level widgets is used; without one, the form
    // keeps its position.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) {
            QRect frame = form->frameGeometry();
            frame.moveCenter(w->frameGeometry().center());
            form->move(frame.topLeft());
            return;
        }
    }
}

bool passChecks(QWidget* form, std::initializer_list<InputCheck> checks, bool clearBox)
{
    // Each row's failed flag was computed when the list was built, so the conditions of later rows
    // have already run even when an earlier row fails.
    for (const InputCheck& check : checks) {
        if (!check.failed)
            continue;
        Dialogs::messageBox(form, QString::fromLatin1(check.message), QString::fromLatin1(check.caption));
        if (check.box) {
            if (clearBox)
                check.box->clear();
            check.box->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    return true;
}

}  // namespace ScreenForm
