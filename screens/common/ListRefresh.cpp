/*
 * Builds and starts the asynchronous requests and report lists that the refresh screens share.
 * newRequest hands its handler to follow, which attaches load and save handlers and routes a
 * failed send reported through OnResult to the handler of the request's current operation. start
 * turns an exception thrown while starting into the same handler call, and detach clears all three
 * callbacks so no answer calls back into a destroyed form.
 */
#include "ListRefresh.h"

#include "ScreenForm.h"
#include "VtListView.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>

namespace ListRefresh {

VtSNMPRequest2Edits* newRequest(QWidget* form, const VtSNMPVarList& list, int timeout, bool write,
                                const VtSNMPRequest2Controls::DoneEvent& done)
{
    auto* request = new VtSNMPRequest2Edits(form);
    request->Request.VarList = list;
    request->Request.Timeout = timeout;
    // A write gets `done` only as its save handler and a read only as its load handler; the other
    // handler stays null.
    follow(request, write ? nullptr : done, write ? done : nullptr);
    return request;
}

void follow(VtSNMPRequest2Edits* request, const VtSNMPRequest2Controls::DoneEvent& loaded,
            const VtSNMPRequest2Controls::DoneEvent& saved)
{
    request->OnLoadDone = loaded;
    request->OnSaveDone = saved;
    request->Request.OnResult = [request](VtSNMPError* result) {
        // Code 0 calls nothing, so the answer reaches the completion events only; a nonzero code
        // goes to OnLoadDone when Kind() is 0, otherwise to OnSaveDone.
        if (result->Code == 0)
            return;
        const auto& done = request->Kind() == 0 ? request->OnLoadDone : request->OnSaveDone;
        if (done)
            done(request, *result);
    };
}

void start(VtSNMPRequest2Edits* request, bool write)
{
    try {
        if (write)
            request->Save(true, true);
        else
            request->Load();
    } catch (const std::exception& e) {
        VtSNMPError failed;
        const auto* vt = dynamic_cast<const VtException*>(&e);
        // An exception that is not a VtException reports code -1.
        failed.Code = vt ? vt->code() : -1;
        failed.Message = e.what();
        const auto& done = write ? request->OnSaveDone : request->OnLoadDone;
        if (done)
            done(request, failed);
    }
}

void detach(std::initializer_list<VtSNMPRequest2Edits*> requests)
{
    for (VtSNMPRequest2Edits* r : requests) {
        r->OnLoadDone = nullptr;
        r->OnSaveDone = nullptr;
        r->Request.OnResult = nullptr;
    }
}

VtListView* newReportList(QWidget* form, const char* name, std::initializer_list<Column> columns)
{
    auto* list = new VtListView(form);
    list->setObjectName(QLatin1String(name));
    list->setReportStyle();
    int width = 0;
    for (const Column& c : columns) {
        list->addColumn(QLatin1String(c.caption), c.width);
        width += c.width;
    }
    // Example: columns of 100 and 60 give a minimum width of 184 (their sum plus 24) and a minimum
    // height of 180.
    list->setMinimumSize(width + 24, 180);
    return list;
}

void layOut(QDialog* form, const QString& heading, QLayout* line, VtListView* list,
            std::initializer_list<QPushButton*> buttons, VtStatusBar* bar)
{
    auto* title = new QLabel(heading);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* grid = new QGridLayout;
    grid->addWidget(title, 0, 0);
    grid->addLayout(line, 1, 0);
    grid->addWidget(list, 2, 0);
    ScreenForm::layOut(form, grid, buttons, bar);
}

}  // namespace ListRefresh
