#pragma once
// What screens with asynchronous requests share: an exception of the binding
// layer as the failed answer it stands for, completions that also end an
// operation whose send failed at once, and starting a walk or a write so that
// every way it can fail ends in the request's completion event.

#include <exception>
#include <functional>
#include <initializer_list>

class VtSNMPRequest2Controls;
class VtSNMPRequest2Edits;
struct VtSNMPError;

namespace ScreenRequests {

// The failed result an exception of the binding layer stands for (its code,
// or -1 for another exception, and its text).
VtSNMPError failureOf(const std::exception& e);

// A send that fails at once is reported only through Request.OnResult, and no
// answer follows: this hands it to OnLoadDone or OnSaveDone as the failed
// answer would be. Replaces the request's OnResult.
void endFailedSends(VtSNMPRequest2Controls* request);

using Completion = std::function<void(VtSNMPError& result)>;

// Sets the request's completion events (either may be null) and ends failed
// sends through them (endFailedSends). A walk asked for while the request was
// busy starts when the running operation has ended; only the end of that
// later walk is reported.
void setCompletions(VtSNMPRequest2Edits* request, Completion walked, Completion written);

// Starts an asynchronous Load (a numbered request counts from 1 again); an
// exception ends it through OnLoadDone as a failed answer. Two walks of one
// table at once would mix their rows: while the request is busy the walk is
// only noted, and setCompletions starts it later.
void walk(VtSNMPRequest2Edits* request);

// Starts an asynchronous Save; an exception ends it through OnSaveDone as a
// failed answer.
void write(VtSNMPRequest2Edits* request, bool reload);

// Clears the completion events and result handler of requests that may still
// be waiting for answers while their form is destroyed.
void detach(std::initializer_list<VtSNMPRequest2Controls*> requests);

}  // namespace ScreenRequests
