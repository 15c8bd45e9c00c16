#pragma once
// Answers the wait dialog (TFM_Waiting) for a test, so that no modal count
// ever blocks it. While the driver lives, a timer looks for
// TFM_Waiting::current() every few milliseconds; a countdown it finds shown
// is either ticked (Timer1Timer, one tick per look, with the dialog's own
// 1200 ms timer stopped so the count runs at the driver's pace) or closed
// at once (done(0)). Busy notes are only recorded: the code under test ends
// them itself.
//
//     WaitDialogDriver waits(WaitDialogDriver::Close);
//     click(form->Btn_Apply);
//     ASSERT_EQ(waits.seen.size(), 1u);
//     EXPECT_EQ(waits.seen[0].second, "Updating ACL file...");

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <vector>

class TFM_Waiting;

class WaitDialogDriver : public QObject {
public:
    enum Mode {
        Close,  // done(0) at first sight
        Tick,   // one countdown tick per look until the dialog closes itself
    };

    // One dialog the driver met, as it was when first seen.
    struct Seen {
        QString title;
        QString first;   // Label2
        QString second;  // Label3
        int remaining = 0;
        bool sendReboot = false;
        bool busyNote = false;
    };

    explicit WaitDialogDriver(Mode mode = Close, int intervalMs = 5);
    ~WaitDialogDriver() override;

    std::vector<Seen> seen;
    int ticks = 0;  // countdown ticks given, over all dialogs

private:
    void look();

    Mode mode_;
    QTimer timer_;
    QPointer<TFM_Waiting> last_;
};
