/*
 * Builds a counter screen from a CounterScreenData. Each CounterBox, up to the entry with a null
 * label, becomes one read-only box in the transmitted or received group, and the box at index i
 * shows variable i of counterVars. CounterRequest reads all counters at once, blocking;
 * ClearRequest writes the "clear" item through the hidden CB_Clear. The status texts come from
 * data_, and optional ones (refreshing, clearing) are shown only when present. The counters load
 * once on creation and again on every Refresh; after a successful clear the boxes are set to zero
 * without reading them back.
 */
#include "CounterForm.h"

#include "ScreenForm.h"
#include "VtEdit.h"
#include "VtListView.h"  // completes the type VtSNMPRequest2Edits.h names
#include "VtSNMPRequest2Edits.h"
#include "VtStatusBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

namespace {

constexpr int kCounterTimeout = 10000;  // 100 s per try
// Btn_ClearClick selects this index in CB_Clear before saving, so the bound list writes its second
// item.
constexpr int kClearItem = 1;           // "clear"

}  // namespace

CounterForm::CounterForm(const CounterScreenData& data, QWidget* owner) : QDialog(owner), data_(data)
{
    setObjectName(QLatin1String(data.objectName));

    auto* transmitted = new QGroupBox(QLatin1String(data.transmittedGroup), this);
    auto* received = new QGroupBox(QLatin1String(data.receivedGroup), this);
    auto* transmittedGrid = new QGridLayout(transmitted);
    auto* receivedGrid = new QGridLayout(received);
    std::vector<QWidget*> tabOrder;
    // The boxes array ends at an entry whose label is null; counters_ keeps the array's order,
    // which the bindings in FormCreate rely on.
    for (const CounterBox* box = data.boxes; box->label; ++box) {
        VtEdit* edit = ScreenForm::newEdit(this, box->name, 110);
        ScreenForm::makeReadOnlyBox(edit);
        edit->setFrame(false);
        QGridLayout* grid = box->received ? receivedGrid : transmittedGrid;
        ScreenForm::addRow(grid, grid->rowCount(), QLatin1String(box->label), edit);
        counters_.push_back(edit);
    }
    Btn_Refresh = ScreenForm::newButton(this, "Btn_Refresh", QStringLiteral("Refresh"));
    Btn_Clear = ScreenForm::newButton(this, "Btn_Clear", QStringLiteral("Clear"));
    CB_Clear = ScreenForm::hidden(ScreenForm::newList(this, "CB_Clear"));
    StatusBar1 = ScreenForm::newPanelBar(this, "StatusBar1");

    auto* groups = new QGridLayout;
    groups->addWidget(transmitted, 0, 0);
    groups->addWidget(received, 1, 0);
    ScreenForm::layOut(this, groups, {Btn_Refresh, Btn_Clear}, StatusBar1);

    // The boxes of each group in order, then the buttons.
    for (bool inReceived : {false, true})
        for (size_t i = 0; i < counters_.size(); ++i)
            if (data.boxes[i].received == inReceived)
                tabOrder.push_back(counters_[i]);
    tabOrder.push_back(Btn_Refresh);
    tabOrder.push_back(Btn_Clear);
    // Chains each widget to the next one in the list.
    for (size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    ScreenForm::fixDialogFrame(this, QLatin1String(data.caption));
    if (data.centred)
        ScreenForm::centreOnMainWindow(this);

    connect(Btn_Refresh, &QPushButton::clicked, this, &CounterForm::Btn_RefreshClick);
    connect(Btn_Clear, &QPushButton::clicked, this, &CounterForm::Btn_ClearClick);

    FormCreate();
}

CounterForm::~CounterForm() = default;

void CounterForm::FormCreate()
{
    // A failed request shows its error text; the screen's own text follows.
    const auto showError = [this](VtSNMPError* result) {
        if (result->Code != 0)
            ShowStatus(QString::fromStdString(result->Message));
    };
    CounterRequest = new VtSNMPRequest2Edits(this);
    CounterRequest->Request.VarList = VtSNMPVarList(data_.counterVars, MVT_SV);
    CounterRequest->Asynchronous = false;
    CounterRequest->Request.Timeout = kCounterTimeout;
    CounterRequest->Request.OnResult = showError;

    ClearRequest = new VtSNMPRequest2Edits(this);
    ClearRequest->Request.VarList = VtSNMPVarList(data_.clearVars, MVT_SV);
    ClearRequest->Asynchronous = false;
    ClearRequest->Request.Timeout = data_.clearTimeout;
    ClearRequest->Request.OnResult = showError;

    try {
        for (size_t i = 0; i < counters_.size(); ++i)
            CounterRequest->BindFormatted(static_cast<int>(i), QStringLiteral("%s"), counters_[i]);
        ClearRequest->BindComboBox(0, CB_Clear);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
        // Without its bindings the form neither loads nor reports a load result; the exception
        // text stays in the status bar.
        return;
    }
    ShowStatus(LoadCounters() ? data_.loadOk : data_.loadError);
}

bool CounterForm::LoadCounters()
{
    // Snapshot of the shown counts, taken before Load can overwrite the boxes.
    QStringList shown;
    for (VtEdit* e : counters_)
        shown << e->text();
    bool ok = false;
    try {
        ok = CounterRequest->Load();
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    // A failed read would put "(NULL)" into every box: the boxes keep the
    // counts they showed instead.
    if (!ok)
        for (size_t i = 0; i < counters_.size(); ++i)
            counters_[i]->setText(shown[static_cast<int>(i)]);
    return ok;
}

void CounterForm::Btn_RefreshClick()
{
    // Without a refreshing text the buttons stay enabled and no interim status is shown.
    const bool marked = data_.refreshing != nullptr;
    if (marked) {
        ShowStatus(data_.refreshing);
        // Both buttons are off for the whole blocking load and come back on whatever its result.
        Btn_Refresh->setEnabled(false);
        Btn_Clear->setEnabled(false);
    }
    const bool ok = LoadCounters();
    if (marked) {
        Btn_Refresh->setEnabled(true);
        Btn_Clear->setEnabled(true);
    }
    ShowStatus(ok ? data_.refreshOk : data_.refreshError);
}

void CounterForm::Btn_ClearClick()
{
    if (data_.clearing)
        ShowStatus(data_.clearing);
    // Must come before Save, because the bound list supplies the written value.
    CB_Clear->setCurrentIndex(kClearItem);
    bool ok = false;
    try {
        ok = ClearRequest->Save(true, true);
    } catch (const std::exception& e) {
        ShowStatus(QString::fromStdString(e.what()));
    }
    // Zeros only once the device has reset its counters: after a refused
    // clear the boxes keep the counts the device still holds, and the
    // request's error text stays in the status bar.
    if (!ok)
        return;
    // The boxes show zero without a read-back; the next Refresh shows what the device then holds.
    for (VtEdit* e : counters_)
        e->setText(QStringLiteral("0"));
    ShowStatus(data_.clearOk);
}

void CounterForm::ShowStatus(const char* text)
{
    ShowStatus(QLatin1String(text));
}

void CounterForm::ShowStatus(const QString& text)
{
    StatusBar1->setPanelText(0, text);
}
