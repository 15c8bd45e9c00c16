#pragma once
// The form both traffic-counter screens share (Status \ Stats \ Ethernet and
// Status \ Stats \ WLAN): read-only counter boxes in a "transmitted" and a
// "received" group, "Refresh", "Clear" and a one-panel status bar. The two
// screens differ only in the data below.
//
// The counters are read when the form is created and again on "Refresh"; a
// read that fails leaves the boxes as they were. "Clear" writes the clear
// command and, once the device has taken it, shows zeros. Both requests are
// blocking.

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QPushButton;
class VtEdit;
class VtSNMPRequest2Edits;
class VtStatusBar;
struct VtSNMPVariable;

// One counter box: its caption, its control name and its group.
struct CounterBox {
    const char* label;
    const char* name;
    bool received;  // in the "received" group, else in the "transmitted" one
};

// What tells one counter screen from the other. Texts that a screen does
// not show are null.
struct CounterScreenData {
    const char* objectName;
    const char* caption;
    bool centred;  // on the main window
    const char* transmittedGroup;
    const char* receivedGroup;
    const CounterBox* boxes;             // ends with a null label; in the order of counterVars
    const VtSNMPVariable* counterVars;   // fixed list, one variable per box
    const VtSNMPVariable* clearVars;     // fixed list: the clear command (item 1 "clear")
    int clearTimeout;                    // hundredths of a second
    const char* loadOk;
    const char* loadError;
    const char* refreshing;  // shown while "Refresh" loads, with both buttons disabled
    const char* refreshOk;
    const char* refreshError;
    const char* clearing;    // shown before the clear command goes out
    const char* clearOk;
};

class CounterForm : public QDialog {
    Q_OBJECT

public:
    ~CounterForm() override;

    QPushButton* Btn_Refresh;
    QPushButton* Btn_Clear;
    QComboBox* CB_Clear;      // hidden: carries the clear command
    VtStatusBar* StatusBar1;  // one panel; every text goes to panel 0

    VtSNMPRequest2Edits* CounterRequest;  // the counters, bound to the boxes in order
    VtSNMPRequest2Edits* ClearRequest;    // the clear command, bound to CB_Clear

    // The counter boxes in the order of the data's boxes.
    const std::vector<VtEdit*>& Counters() const { return counters_; }

    void Btn_RefreshClick();
    void Btn_ClearClick();

protected:
    CounterForm(const CounterScreenData& data, QWidget* owner);

private:
    void FormCreate();
    // Reads the counters; on failure the boxes get back what they showed.
    bool LoadCounters();
    void ShowStatus(const char* text);
    void ShowStatus(const QString& text);

    const CounterScreenData& data_;
    std::vector<VtEdit*> counters_;
};
