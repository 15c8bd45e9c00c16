/*
 * Gives screens one path for the end of every asynchronous walk or write: a binding-layer
 * exception becomes a failed VtSNMPError, and a send that fails at once is handed to OnLoadDone or
 * OnSaveDone. setCompletions wraps the screen's callbacks so that a walk noted while the request
 * was busy, held as a dynamic property on the request, starts as soon as the running load or save
 * ends. setCompletions must come before walk or write; detach clears the handlers before the form
 * is destroyed.
 */
#include "ScreenRequests.h"

#include "Newrequest.h"
#include "VtError.h"
#include "VtSNMPRequest2Edits.h"

namespace ScreenRequests {

VtSNMPError failureOf(const std::exception& e)
{
    VtSNMPError failed;
    const auto* vt = dynamic_cast<const VtException*>(&e);
    failed.Code = vt ? vt->code() : -1;
    failed.Message = e.what();
    return failed;
}

void endFailedSends(VtSNMPRequest2Controls* request)
{
    request->Request.OnResult = [request](VtSNMPError* result) {
        // A failure that arrives while the request is still busy is the immediate send failure;
        // results after Busy is cleared are left to the completions.
        if (result->Code == 0 || !request->Busy)
            return;
        request->Busy = false;
        // Kind() 0 goes to OnLoadDone; any other value goes to OnSaveDone.
        const auto& done = request->Kind() == 0 ? request->OnLoadDone : request->OnSaveDone;
        if (done)
            done(request, *result);
    };
}

namespace {

// Set on a request whose walk waits for its running operation to end.
const char kWalkAgain[] = "ksrWalkAgain";

// Starts the walk noted while the request was busy; true when there was one.
bool walkNoted(VtSNMPRequest2Edits* request)
{
    // An unset property reads as false.
    if (request->Busy || !request->property(kWalkAgain).toBool())
        return false;
    request->setProperty(kWalkAgain, false);
    walk(request);
    return true;
}

}  // namespace

void setCompletions(VtSNMPRequest2Edits* request, Completion walked, Completion written)
{
    request->OnLoadDone = [request, walked](VtSNMPRequest2Controls*, VtSNMPError& result) {
        // When a walk was noted during a walk, the finished walk's result is dropped and only the
        // later walk reports.
        if (walkNoted(request))
            return;
        if (walked)
            walked(result);
    };
    request->OnSaveDone = [request, written](VtSNMPRequest2Controls*, VtSNMPError& result) {
        if (written)
            written(result);
        // The write's result is reported first; then the noted walk starts.
        walkNoted(request);
    };
    endFailedSends(request);
}

void walk(VtSNMPRequest2Edits* request)
{
    if (request->Busy) {
        request->setProperty(kWalkAgain, true);
        return;
    }
    if (auto* numbered = qobject_cast<New_req2Edit*>(request))
        numbered->RowNumber = 1;
    try {
        request->Load();
    } catch (const std::exception& e) {
        VtSNMPError failed = failureOf(e);
        if (request->OnLoadDone)
            request->OnLoadDone(request, failed);
    }
}

void write(VtSNMPRequest2Edits* request, bool reload)
{
    try {
        request->Save(reload, true);
    } catch (const std::exception& e) {
        VtSNMPError failed = failureOf(e);
        if (request->OnSaveDone)
            request->OnSaveDone(request, failed);
    }
}

void detach(std::initializer_list<VtSNMPRequest2Controls*> requests)
{
    for (VtSNMPRequest2Controls* r : requests) {
        r->OnLoadDone = nullptr;
        r->OnSaveDone = nullptr;
        r->Request.OnResult = nullptr;
    }
}

}  // namespace ScreenRequests
