#pragma once
// Advanced \ Intrusion: the access points the device has heard, each with the
// class the device gives it (new, valid, neighborhood, rogue).
//
// The survey table is walked asynchronously into the hidden AP_ListView and
// shown, filtered by class, in AP_UserListView, whose entries carry check
// boxes. "Detect" asks the device to scan again; a "Set as" button writes the
// row index of every checked entry, one blocking write each, to the add-to
// variable of its class and then asks the device to refresh the survey. Both
// run behind a busy note that the end of the following walk closes. "Save"
// does what "Set as Valid" or "Set as Rogue" does, as the mark-all radio
// buttons choose, after preparing the two policy holders (which it does not
// write).
//
// The dialog cannot be closed until the first walk after opening has ended.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFM_Waiting;
class VtEdit;
class VtListView;
class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPError;

class TFM_RogueAP : public QDialog {
    Q_OBJECT

public:
    // Columns of AP_ListView (the survey table as walked).
    enum { ColIndex = 0, ColChannel, ColBssid, ColBand, ColSsid, ColLastSeen, ColType, ColStatus };
    // Columns of AP_UserListView.
    enum { UserType = 0, UserBand, UserChannel, UserSsid, UserBssid, UserLastSeen, UserStatus, UserIndex };
    // Items of CB_OperatorType.
    enum { FilterAll = 0, FilterValid, FilterNeighborhood, FilterRogue, FilterNew };

    explicit TFM_RogueAP(QWidget* owner = nullptr);
    ~TFM_RogueAP() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "Wireless Intrusion Protection"
    QGroupBox* GroupBox1;  // "AP List"
    QComboBox* CB_OperatorType;
    VtListView* AP_UserListView;
    QCheckBox* CheckBox_SelectAll;
    QPushButton* Btn_Detect;
    QPushButton* Btn_SetValid;
    QPushButton* Btn_SetNeigh;
    QPushButton* Btn_SetRogue;
    QPushButton* Btn_SetNew;
    QRadioButton* RB_MarkAllValid;
    QRadioButton* RB_MarkAllRogue;
    QPushButton* Btn_Apply;  // "Save"
    VtStatusBar* StatusBar;

    // Hidden: the survey as walked, the refresh trigger (item 1 "refresh"),
    // the row index each add-to variable is written with, the two policies.
    VtListView* AP_ListView;
    QComboBox* CB_Refresh;
    VtEdit* Ed_Valid;
    VtEdit* Ed_Neigh;
    VtEdit* Ed_Rogue;
    VtEdit* Ed_New;
    QCheckBox* CheckBox_MarkAllValid;
    QCheckBox* CheckBox_MarkAllRogue;

    VtSNMPRequest2Edits* RefreshRequest;  // asynchronous write of the refresh trigger
    VtSNMPRequest2Edits* SurveyRequest;   // asynchronous walk of the survey
    VtSNMPRequest2Edits* AddtoValidRequest;
    VtSNMPRequest2Edits* AddtoNeighRequest;
    VtSNMPRequest2Edits* AddtoRogueRequest;
    VtSNMPRequest2Edits* AddtoNewRequest;
    VtSNMPRequest2Edits* PolicyRequest;   // prepared by "Save", never written

    // Cleared when a form is created, set at the end of every walk of the
    // survey: closing is refused until the first walk has ended. One for the
    // process, like the form's reference.
    static inline bool MayClose = true;

    // The filter text last chosen ("All" at start).
    QString LastFilter;

    void Btn_DetectClick();
    void Btn_SetValidClick();
    void Btn_SetNeighClick();
    void Btn_SetRogueClick();
    void Btn_SetNewClick();
    void Btn_ApplyClick();
    void CB_OperatorTypeChange();
    void RB_MarkAllClick();
    void CheckBox_SelectAllClick();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    void FormCreate();

    void SurveyLoadDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);
    void RefreshSaveDone(VtSNMPRequest2Controls* sender, VtSNMPError& result);

    // Writes the row index of every checked entry to the add-to variable of
    // `request` (through its hidden edit), then refreshes the survey.
    void SetAs(VtSNMPRequest2Edits* request, VtEdit* edit);
    // Asks the device to scan again under a busy note with `second` as its
    // second line; the walk follows from the answer.
    void StartRefresh(const QString& second);
    // AP_UserListView anew from AP_ListView: every row when `filter` is
    // "all", else the rows whose type label equals it; no entry checked.
    void RebuildList(const QString& filter);
    bool AnyEntryChecked() const;
    void SetControlsEnabled(bool enabled);
    void ShowStatus(const QString& text);

    QPointer<TFM_Waiting> note_;  // the busy note this form opened, until the walk after it ends
};

// The open Intrusion screen, or null. Advanced > Intrusion opens it through
// openScreen<TFM_RogueAP, FM_RogueAP> (ScreenLauncher.h).
inline TFM_RogueAP* FM_RogueAP = nullptr;
