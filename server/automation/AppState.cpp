#include "server/automation/AppState.h"

#include <algorithm>
#include <exception>
#include <new>

#include "server/file/File.h"
#include "server/geometry/Geometry.h"

namespace drawsrv {

namespace {
// Closed documents kept for inspection beyond the open ones (eight drawing runs of sixteen sheets
// and their blank working drawings); the oldest are forgotten first.
constexpr std::size_t kKeptClosedDocuments = 256;
// The journal keeps at most this many records; the older half goes when it is full.
constexpr std::size_t kJournalLimit = 1u << 18;
}  // namespace

AppState& State() {
    static AppState state;
    return state;
}

void AddDocument(const std::shared_ptr<Document>& doc) {
    AppState& s = State();
    doc->open = true;
    s.documents.push_back(doc);
    s.active = doc;
}

namespace {

// The document leaves the open ones; the most recent open document becomes active.
void MarkClosed(const std::shared_ptr<Document>& doc) {
    AppState& s = State();
    doc->open = false;
    if (s.active == doc) {
        s.active.reset();
        for (auto it = s.documents.rbegin(); it != s.documents.rend(); ++it)
            if ((*it)->open) {
                s.active = *it;
                break;
            }
    }
    if (!s.keepForInspection) {
        std::erase(s.documents, doc);
        return;
    }
    std::size_t closed = 0;
    for (const auto& d : s.documents) closed += d->open ? 0 : 1;
    if (closed > kKeptClosedDocuments) {
        std::size_t drop = closed - kKeptClosedDocuments;
        std::erase_if(s.documents, [&](const std::shared_ptr<Document>& d) {
            if (drop == 0 || d->open) return false;
            --drop;
            return true;
        });
    }
}

}  // namespace

void CloseDocument(const std::shared_ptr<Document>& doc) {
    const std::unique_ptr<PendingFile> pending = std::move(doc->pendingSave);
    MarkClosed(doc);
    if (pending) PutDrawingInPlace(*pending);
}

void ShutDownApplication() {
    AppState& s = State();
    std::vector<std::unique_ptr<PendingFile>> pending;
    for (const auto& d : s.documents) {
        if (d->pendingSave) pending.push_back(std::move(d->pendingSave));
        d->open = false;
    }
    if (!s.keepForInspection) s.documents.clear();
    s.active.reset();
    s.visible = false;  // the next application starts hidden again
    s.application.Reset();
    ++s.generation;
    // The application is gone whatever happens; the first drawing that cannot be put in place
    // is reported, and the others are still tried.
    std::exception_ptr failure;
    for (const auto& file : pending) {
        try {
            PutDrawingInPlace(*file);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

void AppendJournal(std::string record) {
    AppState& s = State();
    if (s.journal.size() >= kJournalLimit)
        s.journal.erase(s.journal.begin(), s.journal.begin() + static_cast<std::ptrdiff_t>(kJournalLimit / 2));
    s.journal.push_back(std::move(record));
}

HRESULT ReportCurrentException() noexcept {
    static const std::wstring source = L"AutoCAD.Application";
    try {
        throw;
    } catch (const ServerError& e) {
        return ReportComError(e.Code(), Utf8ToWide(e.what()), source);
    } catch (const geo::GeometryError& e) {
        return ReportComError(E_FAIL, Utf8ToWide(e.what()), source);
    } catch (const std::bad_alloc&) {
        return ReportComError(E_OUTOFMEMORY, L"Недостаточно памяти для выполнения операции", source);
    } catch (const std::exception& e) {
        return ReportComError(E_FAIL, L"Внутренняя ошибка сервера чертежей: " + Utf8ToWide(e.what()), source);
    } catch (...) {
        return ReportComError(E_UNEXPECTED, L"Внутренняя ошибка сервера чертежей", source);
    }
}

std::string JournalNumber(double v) { return Journalling() ? FormatNumber(v) : std::string(); }

std::string JournalText(const std::wstring& text) { return Journalling() ? WideToUtf8(text) : std::string(); }

}  // namespace drawsrv
