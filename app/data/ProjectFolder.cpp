// The check of the project's folder, declared with the shell globals.
#include "app/data/DesignParams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/com/CodePage1251.h"
#include "platform/com/Com.h"
#include "platform/com/FileReplace.h"

namespace {

const char* const kChooseAnother = "Переименуйте папку или сохраните проект в другой.";

// The name with every byte that is not part of a well-formed UTF-8 character written as \xFF,
// and every control character as \x09 (or, beyond ASCII, \u2028).
std::string Visible(std::string_view name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t start = i;
        const char32_t c = NextUtf8CodePoint(name, i);
        const bool whole = IsUtf8(name.substr(start, i - start));
        if (whole && !IsControlCharacter(c)) {
            shown += name.substr(start, i - start);
            continue;
        }
        char code[16];
        if (whole) {
            std::snprintf(code, sizeof code, c < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(c));
        } else {
            // A broken sequence: its first byte as a code, the bytes after it read again.
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(name[start])));
            i = start + 1;
        }
        shown += code;
    }
    return shown;
}

// The first control character of a UTF-8 name.
std::optional<char32_t> FirstControlCharacter(std::string_view name) {
    for (std::size_t i = 0; i < name.size();)
        if (const char32_t c = NextUtf8CodePoint(name, i); IsControlCharacter(c)) return c;
    return std::nullopt;
}

// Why the drawings cannot be made in `folder`, in the user's words: the folder's own refusal, or
// that of a folder on the way to it or of a link, by its name.
std::string FolderRefusal(const FileFailure& failure, const std::string& folder) {
    const std::error_code& code = failure.code();
    if (failure.Path() == folder || code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory)
        return FileFailureReason(code, FileAccess::Write);
    return FileFailureReason(failure, FileAccess::Read);
}

// A folder held open to look at what stands in it, reached one name at a time from "/" or the
// working folder as the system walks a path (links followed), so that no path is too long for it.
class HeldFolder {
public:
    explicit HeldFolder(const std::string& folder)
        : fd_(::open(folder.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
        for (std::size_t start = 0; fd_ >= 0 && start < folder.size();) {
            const std::size_t end = std::min(folder.find('/', start), folder.size());
            const std::string name = folder.substr(start, end - start);
            start = end + 1;
            if (name.empty() || name == ".") continue;
            const int next = ::openat(fd_, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(fd_);
            fd_ = next;
        }
    }
    ~HeldFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Device and inode of the file under `name` in the folder, its links followed; nothing where
    // nothing can be reached under the name.
    std::optional<std::pair<dev_t, ino_t>> Identity(const std::string& name) const {
        struct stat st {};
        if (fd_ < 0 || name.empty() || ::fstatat(fd_, name.c_str(), &st, 0) != 0) return std::nullopt;
        return std::pair(st.st_dev, st.st_ino);
    }

private:
    int fd_;
};

// A project that is one of its own drawings, which the run would write over it: by its name, or
// as the same file as a drawing's name in its folder (a symbolic or a hard link either way).
// A name is a drawing's in any case of its letters: a disk that does not tell case apart (FAT,
// exFAT) has one file under every spelling, and may show each spelling with an inode of its own.
void CheckProjectIsNoDrawing(const std::string& projectFileName, const std::string& folder, const std::string& name) {
    const HeldFolder held(folder);
    const std::optional<std::pair<dev_t, ino_t>> project = held.Identity(name);
    for (const int sheet : kDrawingSheets) {
        const std::string drawing = DrawingFileName(sheet);
        if (SameButForLatinCase(name, drawing) || (project && held.Identity(drawing) == project))
            throw EProjectFolderError("Проект «" + Visible(projectFileName) + "» — это тот же файл, что и чертеж «" +
                                      drawing +
                                      "» в его папке: чертеж записал бы поверх проекта. "
                                      "Сохраните проект под другим именем.");
    }
}

}  // namespace

void CheckProjectFolder(const std::string& projectFileName) {
    // A '/' never stands inside a UTF-8 sequence, so the folder is checked on its own.
    const std::size_t slash = projectFileName.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0                ? "/"
                                                           : projectFileName.substr(0, slash);
    if (!IsUtf8(folder))
        throw EProjectFolderError("Имя папки проекта «" + Visible(folder) +
                                  "» не в кодировке UTF-8: чертежи не могут быть сохранены в ней. " + kChooseAnother);
    if (const std::optional<char32_t> control = FirstControlCharacter(folder)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*control));
        throw EProjectFolderError("Имя папки проекта «" + Visible(folder) + "» содержит управляющий символ (" + code +
                                  "): чертежи не могут быть сохранены в ней. " + kChooseAnother);
    }
    try {
        CheckWritableFolder(folder);
    } catch (const FileFailure& failure) {
        throw EProjectFolderError("Чертежи не могут быть сохранены в папке проекта «" + folder +
                                  "»: " + FolderRefusal(failure, folder) + ". Сохраните проект в другой папке.");
    }
    CheckProjectIsNoDrawing(projectFileName, folder,
                            slash == std::string::npos ? projectFileName : projectFileName.substr(slash + 1));
}
