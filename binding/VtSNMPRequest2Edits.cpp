/*
 * Binds one SNMP request to a screen's controls or list view. VtSNMPRequest2Controls runs the Load
 * and Save flows, blocking or asynchronous, and calls the virtual slots in a fixed order: before,
 * then one RowReceived per answered row (or CollectValues before a write), then after, then the
 * success report. VtSNMPRequest2Edits fills those slots. It moves item Values into bound controls
 * or list-view rows on load, and reads them back from the controls and the selected row on save.
 * Busy, kind_ (0 read, 1 write) and reload_ carry an operation's state across asynchronous
 * answers. The shared alive_ flag lets answers that arrive after destruction has begun find
 * nothing to do.
 */
#include "VtSNMPRequest2Edits.h"

#include "Dialogs.h"
#include "VtItemControls.h"
#include "VtListView.h"
#include "VtMessages.h"
#include "VtRadioGroup.h"
#include "VtStatusBar.h"
#include "VtValueFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace {

// Item Syntax under which a check box without an option list maps to the texts "true" and "false".
constexpr int kBooleanSyntax = 1;
// Codes passed to VtRaise: a check box item with neither an option list nor boolean syntax, a
// missing or too-short option list, and a control type that is not handled.
constexpr int kNotBoolean = -517;
constexpr int kNoOptionList = -520;
constexpr int kBadControl = -521;

QString toQ(const std::string& s) { return QString::fromStdString(s); }
std::string toStd(const QString& s) { return s.toStdString(); }

// Items with the VT_ACCESS_INVALID bit set are skipped by ShowValues, so their controls keep
// whatever they showed before.
bool switchedOff(const VtSNMPVarItem& item) { return (item.Access & VT_ACCESS_INVALID) != 0; }

// Runs f; an exception leaves the object idle and goes on to the caller.
template <class F>
void clearingBusyOnThrow(bool& busy, F&& f)
{
    // The rethrow keeps the original exception; clearing busy first means a later Load or Save
    // does not find the object still marked as working.
    try {
        f();
    } catch (...) {
        busy = false;
        throw;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// VtSNMPRequest2Controls

VtSNMPRequest2Controls::VtSNMPRequest2Controls(QWidget* owner)
    : QObject(owner), owner_(owner), alive_(std::make_shared<bool>(true))
{
}

VtSNMPRequest2Controls::~VtSNMPRequest2Controls()
{
    // The request's destructor waits for outstanding answers while events
    // run; by then the derived parts of this object are gone, so late
    // completions must find nothing to do.
    *alive_ = false;
    // With Enabled off, LoadAnswered stops a table walk instead of sending its next step.
    Request.Enabled = false;
}

void VtSNMPRequest2Controls::ProcessPendingMessages()
{
    // Runs the events already queued once, without waiting for new ones.
    QCoreApplication::processEvents();
}

void VtSNMPRequest2Controls::ReportSuccess()
{
    // Runs only after a blocking operation that reported no error, or at the end of a successful
    // asynchronous one; nothing is sent when OnResult is unset.
    if (!Request.OnResult)
        return;
    VtSNMPError ok;
    ok.Code = 0;
    ok.Message = VtMapOutcome(0).second;
    ok.Number = -1;
    Request.OnResult(&ok);
}

void VtSNMPRequest2Controls::ReportShowError(const std::string& message)
{
    // kind_ must be set by the caller first, so the log entry is written as a read or a write
    // result.
    if (LogTarget)
        VtWriteResultLog(LogTarget.data(), kind_, message);
    else
        Dialogs::messageBox(owner_.data(), toQ(message), VtExecutableFileName());
}

bool VtSNMPRequest2Controls::Load()
{
    // kind_ is set before DoBeforeLoad, so a list view's rows are cleared even when a disabled
    // asynchronous request then returns without reading.
    kind_ = 0;
    DoBeforeLoad();
    Busy = true;
    if (Asynchronous) {
        if (!Request.Enabled) {
            Busy = false;
            return true;
        }
        // Returns true even when this first send fails at once; that failure goes to OnResult and
        // Busy is cleared by SendAsync.
        SendLoadStep(true);
        return true;
    }

    bool ok = true;
    clearingBusyOnThrow(Busy, [&] {
        if (!Request.VarList.IsTable()) {
            Request.Read(true, ok);
            RowReceived();  // also after a failure: the controls show "(NULL)"
        } else {
            // Read returns true for each row it delivers, and first is true only on its first
            // call; a walk of three rows calls RowReceived three times, and the fourth Read ends
            // the loop.
            for (bool first = true; Request.Read(first, ok); first = false)
                RowReceived();
        }
        // If DoAfterLoad throws, Busy is cleared, the exception reaches the caller and no success
        // is reported.
        DoAfterLoad();
    });
    Busy = false;
    if (ok)
        ReportSuccess();
    return ok;
}

void VtSNMPRequest2Controls::SendAsync(const std::function<void()>& send)
{
    // A send that fails at once is reported through OnResult and leaves
    // nothing pending: no completion will come to end the operation.
    const int32_t pending = Request.Pending;
    // Example: Pending is 0 before the send and still 0 after it, so nothing will complete and
    // Busy clears here; at 1, the completion clears it.
    clearingBusyOnThrow(Busy, send);
    if (Request.Pending == pending)
        Busy = false;
}

void VtSNMPRequest2Controls::RunCompletion(int kind, const std::function<void()>& step)
{
    // Called from the event pump: nothing may escape into it. Errors while
    // showing the answer, and exceptions of the screen's own handlers, are
    // reported where the screen can see them.
    const std::shared_ptr<bool> alive = alive_;
    // alive is a copy of the shared flag, so it can still be read after step has destroyed this
    // object; in that case the exception is rethrown, because no member may be touched.
    try {
        step();
    } catch (const std::exception& e) {
        if (!*alive)
            throw;  // this object is gone; the request engine reports it
        Busy = false;
        kind_ = kind;
        ReportShowError(e.what());
    } catch (...) {
        if (!*alive)
            throw;
        Busy = false;
        kind_ = kind;
        // Exceptions that are not std::exception are shown as the text of code -528.
        ReportShowError(VtCodeText(-528));
    }
}

void VtSNMPRequest2Controls::SendLoadStep(bool first)
{
    // A weak pointer keeps the callback from holding the flag; lock() fails once the object's flag
    // is freed, and the flag reads false during destruction.
    std::weak_ptr<bool> alive = alive_;
    // Capturing by reference is enough here, because SendAsync runs the lambda before this
    // function returns.
    SendAsync([&] {
        Request.ReadAsync(
            [this, alive](VtSNMPError& result, VtSNMPVarList&) {
                const auto flag = alive.lock();
                if (flag && *flag)
                    RunCompletion(0, [&] { LoadAnswered(result); });
            },
            first);
    });
}

void VtSNMPRequest2Controls::LoadAnswered(VtSNMPError& result)
{
    // A failed answer ends the load without DoAfterLoad or a success report; only OnLoadDone hears
    // of it.
    if (result.Code != 0) {
        Busy = false;
        kind_ = 0;
        if (OnLoadDone)
            OnLoadDone(this, result);
        return;
    }
    // A scalar list has one answer: show it and finish.
    if (!Request.VarList.IsTable()) {
        RowReceived();
        FinishAsyncLoad(result);
    } else if (!result.Last) {
        RowReceived();
        if (Request.Enabled)
            SendLoadStep(false);
        else
            FinishAsyncLoad(result);
    } else {
        FinishAsyncLoad(result);
    }
}

void VtSNMPRequest2Controls::FinishAsyncLoad(VtSNMPError& result)
{
    // AfterLoad runs while Busy is still true; success is reported before OnLoadDone.
    DoAfterLoad();
    Busy = false;
    ReportSuccess();
    if (OnLoadDone)
        OnLoadDone(this, result);
}

bool VtSNMPRequest2Controls::Save(bool reloadAfterSave, bool collectFromControls)
{
    kind_ = 1;
    // Stored so an asynchronous SaveAnswered knows whether to reload.
    reload_ = reloadAfterSave;
    DoBeforeSave();
    // Collecting happens before Busy is set; if it throws, nothing is written and the exception
    // reaches the caller.
    if (collectFromControls)
        clearingBusyOnThrow(Busy, [&] { CollectValues(); });

    Busy = true;
    if (Asynchronous) {
        // A disabled asynchronous request returns true after DoBeforeSave and collecting, with
        // nothing sent.
        if (!Request.Enabled) {
            Busy = false;
            return true;
        }
        std::weak_ptr<bool> alive = alive_;
        SendAsync([&] {
            Request.WriteAsync([this, alive](VtSNMPError& result, VtSNMPVarList&) {
                const auto flag = alive.lock();
                if (flag && *flag)
                    RunCompletion(1, [&] { SaveAnswered(result); });
            });
        });
        return true;
    }

    bool ok = true;
    clearingBusyOnThrow(Busy, [&] {
        Request.Write(ok);
        DoAfterSave();
    });
    Busy = false;
    if (ok)
        ReportSuccess();
    // The reload runs whether or not the write reported an error; Save returns only the write's
    // result.
    if (Request.VarList.IsTable() && reload_)
        Load();
    return ok;
}

void VtSNMPRequest2Controls::SaveAnswered(VtSNMPError& result)
{
    // A failed write skips AfterSave, the success report and the reload.
    if (result.Code != 0) {
        Busy = false;
        kind_ = 1;
        if (OnSaveDone)
            OnSaveDone(this, result);
        return;
    }
    DoAfterSave();
    Busy = false;
    kind_ = 1;
    ReportSuccess();
    if (OnSaveDone)
        OnSaveDone(this, result);
    // The reload starts after OnSaveDone; in asynchronous mode it is itself asynchronous, so this
    // returns at once.
    if (Request.VarList.IsTable() && reload_)
        Load();
}

// ---------------------------------------------------------------------------
// VtSNMPRequest2Edits

VtSNMPRequest2Edits::VtSNMPRequest2Edits(QWidget* owner)
    : VtSNMPRequest2Controls(owner), constraint_(owner)
{
}

VtSNMPRequest2Edits::~VtSNMPRequest2Edits()
{
    // Gives the list view back its own handler, so it stops calling into this destroyed object.
    if (listView_)
        listView_->OnSelectItem = savedSelect_;
}

void VtSNMPRequest2Edits::BindComboBox(int index, QComboBox* box)
{
    if (box)
        box->setEditable(false);
    // A null box still gets a binding entry; ShowValue and CollectValues skip bindings whose
    // control is gone.
    BindControl(index, box);
}

void VtSNMPRequest2Edits::BindControl(int index, QWidget* control)
{
    // The index must be valid in Request.VarList, so the list is assigned before binding.
    VtSNMPVarItem& item = Request.VarList.Item(index);
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* radio = qobject_cast<VtRadioGroup*>(control);
    if (combo || radio) {
        // The raise happens before the binding is stored, so a failed bind leaves no entry. One
        // item may be bound to several controls.
        if (!item.OptionList)
            VtRaise(kNoOptionList);
        if (combo) {
            VtComboItems items(combo);
            item.OptionList->FillItems(items);
        } else {
            VtRadioItems items(radio);
            item.OptionList->FillItems(items);
        }
    }
    bindings_.push_back({index, control});
}

void VtSNMPRequest2Edits::BindFormatted(int index, const QString& format, VtEdit* edit)
{
    BindControl(index, edit);
    // The checker is attached only after BindControl succeeded.
    constraint_.Attach(format, {edit});
}

void VtSNMPRequest2Edits::BindListView(VtListView* view)
{
    // Before switching, the previous view gets its own handler back; a null view simply unbinds.
    if (listView_)
        listView_->OnSelectItem = savedSelect_;
    listView_ = view;
    if (!view)
        return;
    view->setReportStyle();
    // The view's existing handler is kept and still called first from ListViewSelectItem.
    savedSelect_ = view->OnSelectItem;
    view->OnSelectItem = [this](int row, bool selected) { ListViewSelectItem(row, selected); };
}

// --- showing values

void VtSNMPRequest2Edits::ShowValues()
{
    for (const Binding& b : bindings_)
        if (!switchedOff(Request.VarList.Item(b.Index)))
            ShowValue(b);
}

void VtSNMPRequest2Edits::ShowValue(const Binding& b)
{
    QWidget* control = b.Control.data();
    if (!control)
        return;
    const VtSNMPVarItem& item = Request.VarList.Item(b.Index);
    const VtOptionList* options = item.OptionList;
    // A number that has a label shows the label.
    const std::string text = options ? options->LabelOf(options->ValueOf(item.Value)) : item.Value;

    if (auto* radio = qobject_cast<VtRadioGroup*>(control)) {
        VtRadioItems items(radio);
        if (options)
            options->Select(items, text);
        else
            radio->setItemIndex(-1);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        if (options) {
            // The text is looked up among the labels, then among the values. Entry index 1 or
            // above checks the box; entry 0 or no match (-1) unchecks it.
            int entry = options->LabelIndex(text);
            if (entry < 0)
                entry = options->ValueIndex(text);
            check->setChecked(entry > 0);
        } else if (item.Syntax == kBooleanSyntax) {
            check->setChecked(text == "true");
        } else {
            VtRaise(kNotBoolean);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        VtComboItems items(combo);
        if (options)
            options->Select(items, text);
        else
            combo->setCurrentIndex(combo->findText(toQ(text)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(toQ(text));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(toQ(text));
    } else {
        VtRaise(kBadControl);
    }
}

// --- collecting values

std::string VtSNMPRequest2Edits::ControlText(const Binding& b) const
{
    QWidget* control = b.Control.data();
    const VtSNMPVarItem& item = Request.VarList.Item(b.Index);
    const VtOptionList* options = item.OptionList;

    if (auto* radio = qobject_cast<VtRadioGroup*>(control))
        return toStd(radio->itemText(radio->itemIndex()));  // none selected: ""
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        if (options) {
            if (options->Count() < 2)
                VtRaise(kNoOptionList);
            // Mirrors ShowValue: unchecked gives the label of entry 0, checked the label of entry
            // 1, so at least two entries are needed.
            return options->Label(check->isChecked() ? 1 : 0);
        }
        if (item.Syntax == kBooleanSyntax)
            return check->isChecked() ? "true" : "false";
        VtRaise(kNotBoolean);
    }
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return toStd(combo->itemText(combo->currentIndex()));  // none selected: ""
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return toStd(edit->text());
    if (auto* label = qobject_cast<QLabel*>(control))
        return toStd(label->text());
    VtRaise(kBadControl);
}

void VtSNMPRequest2Edits::CollectValues()
{
    VtSNMPVarList& list = Request.VarList;
    // Every Value is emptied first, so unbound and unwritable items go out empty unless a selected
    // list-view row fills them.
    for (int i = 0; i < list.Count(); ++i)
        list.Item(i).Value.clear();
    // Copying the selected row first gives the write that row's key values; bound controls then
    // overwrite their own items.
    if (listView_ && listView_->selectedRow() >= 0)
        CopyRowToItems(listView_->selectedRow());

    // An item bound to several controls is collected from the first of them.
    std::vector<bool> collected(static_cast<size_t>(list.Count()), false);
    for (const Binding& b : bindings_) {
        // Bindings whose control is gone, whose index is past the list or whose item is not
        // writable are skipped.
        if (!b.Control || b.Index >= list.Count() || collected[b.Index] || !list.IsWritable(b.Index))
            continue;
        collected[b.Index] = true;
        VtSNMPVarItem& item = list.Item(b.Index);
        std::string text = ControlText(b);
        // A drop-down shows labels, so the label is turned back into its value before the text is
        // normalised for the item.
        if (item.OptionList)
            text = item.OptionList->ValueOf(text);
        item.Value = VtNormaliseControlText(item, text);
    }
}

// --- list view

std::vector<int> VtSNMPRequest2Edits::ColumnItems() const
{
    const VtSNMPVarList& list = Request.VarList;
    std::vector<int> columns;
    // Hidden columns come first, so cell positions keep matching items: with items 0 and 2 hidden
    // and item 1 shown, the columns are [0, 2, 1].
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsHiddenColumn(i))
            columns.push_back(i);
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsShownColumn(i))
            columns.push_back(i);
    return columns;
}

void VtSNMPRequest2Edits::SetUpColumns()
{
    const VtSNMPVarList& list = Request.VarList;
    const std::vector<int> columns = ColumnItems();
    // A list that already has enough columns keeps them, with the widths the
    // screen or the user gave them.
    if (listView_->columnCount() >= static_cast<int>(columns.size()))
        return;
    listView_->clearColumns();
    const QFontMetrics metrics(listView_->font());
    for (int i : columns) {
        const QString caption = toQ(list.Item(i).Name);
        // Hidden columns get width 0; shown ones get their caption's text width plus 16 pixels.
        const int width = list.IsHiddenColumn(i) ? 0 : metrics.horizontalAdvance(caption) + 16;
        listView_->addColumn(caption, width);
    }
}

QStringList VtSNMPRequest2Edits::RowCells() const
{
    QStringList cells;
    for (int i : ColumnItems())
        cells << toQ(Request.VarList.Item(i).Value);
    return cells;
}

void VtSNMPRequest2Edits::AddRow()
{
    AddRow(RowCells());
}

void VtSNMPRequest2Edits::AddRow(const QStringList& cells)
{
    listView_->addRow(cells);
}

void VtSNMPRequest2Edits::CopyRowToItems(int row)
{
    const std::vector<int> columns = ColumnItems();
    // Cell c goes to item columns[c], for no more columns than the view actually has.
    const int n = std::min(static_cast<int>(columns.size()), listView_->columnCount());
    for (int c = 0; c < n; ++c)
        Request.VarList.Item(columns[c]).Value = toStd(listView_->cell(row, c));
}

void VtSNMPRequest2Edits::SetBoundControlsEnabled(bool enabled)
{
    for (const Binding& b : bindings_)
        if (b.Control)
            b.Control->setEnabled(enabled);
}

void VtSNMPRequest2Edits::ListViewSelectItem(int row, bool selected)
{
    // The chained handler sees every change, including deselection; this object acts only on a row
    // that gains the selection.
    if (savedSelect_)
        savedSelect_(row, selected);
    if (!selected || !listView_)
        return;
    // Called from the list's signal: nothing may escape into the event loop.
    try {
        // Controls are enabled again here because DoAfterLoad disabled them for MVT_FMV lists.
        SetBoundControlsEnabled(true);
        CopyRowToItems(row);
        ShowValues();
    } catch (const std::exception& e) {
        // Only std::exception is caught here.
        ReportShowError(e.what());
    }
}

// --- flow slots

void VtSNMPRequest2Edits::DoBeforeLoad()
{
    if (listView_) {
        // The columns are built and the rows cleared before the screen's BeforeLoad, so every load
        // starts the list empty.
        SetUpColumns();
        listView_->clearRows();
    }
    if (BeforeLoad)
        BeforeLoad();
}

void VtSNMPRequest2Edits::DoBeforeSave()
{
    if (BeforeSave)
        BeforeSave();
}

void VtSNMPRequest2Edits::RowReceived()
{
    if (listView_) {
        AddRow();
        // Lets the list repaint after each row of a long walk.
        ProcessPendingMessages();
    } else {
        // Without a list view, each row is shown in the controls; a walked table ends up showing
        // its last row.
        ShowValues();
    }
}

void VtSNMPRequest2Edits::DoAfterLoad()
{
    if (listView_ && Request.VarList.ItemType == MVT_FMV)
        SetBoundControlsEnabled(false);
    if (AfterLoad)
        AfterLoad();
}

void VtSNMPRequest2Edits::DoAfterSave()
{
    if (AfterSave)
        AfterSave();
}
