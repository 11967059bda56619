// The running drawing application: its documents (open and closed), the active one, the call
// journal, and the one place where a failure inside a member becomes an HRESULT and an error
// object.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acad/AutoCAD_TLB.h"
#include "server/entities/Model.h"
#include "server/ServerError.h"

namespace drawsrv {

struct AppState {
    // Objects handed out belong to one generation; Quit and a reset start a new one, after which
    // every older object refuses its calls.
    unsigned generation = 1;
    ComPtr<IAcadApplication> application;  // the running application, as CoCreateInstance gives it
    // An application started by automation is not shown until its client shows it.
    bool visible = false;
    // Whether closed documents and the call journal are kept for inspection (tests turn it on;
    // a program keeps neither, so that its memory does not grow run after run).
    bool keepForInspection = false;
    // Every document in creation order: the open ones, and when kept for inspection the last
    // closed ones (the oldest are forgotten beyond a bound).
    std::vector<std::shared_ptr<Document>> documents;
    std::shared_ptr<Document> active;
    // System variables of the application itself (SDI, FILEDIA, CMDECHO).
    std::map<std::string, std::string> variables;
    int callDepth = 0;
    std::vector<std::string> journal;  // kept for inspection only
};

AppState& State();

// The document joins the application and becomes the active one.
void AddDocument(const std::shared_ptr<Document>& doc);
// Closes the document; the most recent open document becomes active. Nothing is saved, but a
// drawing saved under a name (SaveAs) and waiting beside its file is put in place (throws
// ServerError naming the file when it cannot be; the document is closed all the same).
void CloseDocument(const std::shared_ptr<Document>& doc);
// Closes every document (putting waiting drawings in place, as CloseDocument does), forgets the
// application; objects of the old generation stop working.
void ShutDownApplication();

void AppendJournal(std::string record);
// Whether calls are journalled (the journal is kept for inspection only).
inline bool Journalling() { return State().keepForInspection; }

// The HRESULT of the exception being handled, with its error object left for the caller.
HRESULT ReportCurrentException() noexcept;

// Runs one automation member: journals it, counts it as a call in progress, and turns a
// failure into an HRESULT with an error object.
template <class F>
HRESULT Call(std::string record, F&& body) noexcept {
    AppState& s = State();
    if (s.keepForInspection) {
        try {
            AppendJournal(std::move(record));
        } catch (...) {
            return ReportCurrentException();
        }
    }
    ++s.callDepth;
    HRESULT hr = S_OK;
    try {
        body();
    } catch (...) {
        hr = ReportCurrentException();
    }
    --s.callDepth;
    return hr;
}

// Refuses a null out-argument.
template <class T>
void NeedOut(T* out) {
    if (!out) throw ServerError("Не задан адрес для результата вызова", E_POINTER);
}

// A member's key argument for the journal; nothing when no journal is kept, so that a program
// does not format what nobody reads.
std::string JournalNumber(double v);
std::string JournalText(const std::wstring& text);

}  // namespace drawsrv
