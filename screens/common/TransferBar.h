#pragma once
// The progress of a file transfer as the TFTP screens show it: a bar and one
// line beneath it, added to whatever says "please wait" at the moment.
//
// The bar shows the share done when the file's size is known (the device
// fetches a file), and runs without an end otherwise (the device sends one).
// The line holds the amount moved (with the size and the rate when the size is
// known), or "No data from the device" while the transfer has not advanced
// for longer than the server's time-out, or a failed transfer's status text.
//
// Where: in the wait dialog or busy note shown at the moment, beneath its
// texts (TFM_Waiting::setFooter); without one, at the right of the screen's
// status bar. While the transfer runs the bar follows the user from one wait
// to the next; once it has ended the bar stays where it is (its 100 % for a
// moment, or a failure's reason until the next transfer) and is not shown
// again anywhere else once that place has gone.
// ScreenTftp::startServer sets this up for every screen's server.

#include "TransferWatch.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

class TransferBar : public QWidget {
    Q_OBJECT

public:
    // Vertical: the line beneath the bar (a wait dialog); horizontal: beside
    // it (a status bar).
    TransferBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    QProgressBar* PB_Transfer;
    QLabel* La_Transfer;

    void display(const TransferWatch::State& state);

    // The line for a state.
    static QString lineOf(const TransferWatch::State& state);
    static const QString StalledText;  // "No data from the device"
};

// Shows the transfers a watch follows for a screen: each change of state
// places, updates or removes the screen's bar. A child of the watch.
class TransferDisplay : public QObject {
    Q_OBJECT

public:
    TransferDisplay(TransferWatch* watch, QWidget* screen);
    // Takes the bar away.
    ~TransferDisplay() override;

    // The bar shown now, or null.
    TransferBar* bar() const { return bar_; }

private:
    void show(const TransferWatch::State& state);
    // The visible wait dialog, else the screen's visible status bar, or null.
    QWidget* host() const;
    void remove();

    QPointer<QWidget> screen_;
    QPointer<QWidget> host_;
    QPointer<TransferBar> bar_;
    int shownSession_ = -1;  // the last transfer the bar was shown for
};
