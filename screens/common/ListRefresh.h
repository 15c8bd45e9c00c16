#pragma once
// Pieces the screens with asynchronous refresh flows share: lists the device
// builds on request are refreshed by an asynchronous write of a refresh
// command, followed from its answer by an asynchronous walk of the table,
// and shown in a report list with fixed columns (Client and WDS
// Information, Intrusion); asynchronous writes whose outcome always reaches
// one handler (View Log).

#include "VtSNMPRequest2Edits.h"

#include <initializer_list>

class QDialog;
class QLayout;
class QPushButton;
class VtListView;
class VtStatusBar;

namespace ListRefresh {

// An asynchronous request whose outcome always reaches `done`: the answer
// through the completion event (OnSaveDone for a write, OnLoadDone for a
// read), a send that fails at once through OnResult.
VtSNMPRequest2Edits* newRequest(QWidget* form, const VtSNMPVarList& list, int timeout, bool write,
                                const VtSNMPRequest2Controls::DoneEvent& done);

// The same for a request the caller built (a numbered New_req2Edit, or one
// that is both walked and written): its answers reach `loaded` (OnLoadDone)
// and `saved` (OnSaveDone), either of which may be null, and a send that
// fails at once reaches the handler of the operation it started.
void follow(VtSNMPRequest2Edits* request, const VtSNMPRequest2Controls::DoneEvent& loaded,
            const VtSNMPRequest2Controls::DoneEvent& saved);

// Starts the request's walk (Load) or its write (Save(true, true)); an
// exception at the start (a bad binding) ends it through the same completion
// event, as a failed answer with the exception's code and text.
void start(VtSNMPRequest2Edits* request, bool write);

// For the form's destructor: the requests outlive the form's own part (they
// are child objects) and may still wait for an answer, so nothing may call
// back into the form.
void detach(std::initializer_list<VtSNMPRequest2Edits*> requests);

struct Column {
    const char* caption;
    int width;  // 0: not visible
};

// A read-only report list with these columns, wide enough to show them all.
VtListView* newReportList(QWidget* form, const char* name, std::initializer_list<Column> columns);

// The form's layout: a bold heading, the line below it, the list, the
// buttons and the status bar.
void layOut(QDialog* form, const QString& heading, QLayout* line, VtListView* list,
            std::initializer_list<QPushButton*> buttons, VtStatusBar* bar);

}  // namespace ListRefresh
