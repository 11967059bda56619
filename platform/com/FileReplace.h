// Files read and replaced whole, as careful editors do.
//
// Reading takes only a regular file, and refuses anything else before it is opened for reading,
// so that a FIFO or a device under a file's name never blocks the program.
//
// Replacing writes the complete new content into a temporary file beside the target, flushes it
// to the disk, and only then renames it over the target in one step: a failure leaves the old
// file byte for byte as it was, and a kill leaves at worst a temporary file beside it, never part
// of a file under its name; such a leftover is removed by the next replacement of that file.
// - A symbolic link is followed: its final target is replaced in that target's folder, and the
//   link stays a link.
// - The new file takes the old one's owner, group and mode. Where the process may not give it
//   the old owner or group, the old file is left as it was and the replacement fails.
// - A file with more than one name (hard links) is replaced under the name written; its other
//   names keep the earlier content, whole.
// - Only a regular file is replaced: a folder, a FIFO or a device under the name is refused.
//
// Failures are std::system_error: an errno, or a FileError below.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Errors of a name that the system reports as success but that must not be read or replaced.
// (A folder under the name is EISDIR.)
enum class FileError {
    Fifo = 1,      // a FIFO (named pipe)
    Device,        // a character or block device
    Socket,        // a socket
    OwnerNotKept,  // the new file could not be given the old file's owner or group
};
const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError error);
namespace std {
template <>
struct is_error_code_enum<FileError> : true_type {};
}  // namespace std

// What the failed operation did, for the words of its cause.
enum class FileAccess { Read, Write };

// Why an operation on a file failed, in the user's words ("папка не существует", "на диске нет
// места", ...).
std::string FileFailureReason(const std::error_code& code, FileAccess access);

// The whole content of the regular file under `path` (a link is followed), or nullopt when
// nothing is under the name. A folder (EISDIR), a FIFO, a device or a socket is refused without
// being opened for reading; so is a file of more than `maxBytes` (EFBIG).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes);

// A write beyond the process's file-size limit fails with EFBIG instead of ending the process
// with SIGXFSZ. The program sets this at its start; every replacement sets it again, so that no
// host of this code dies of a too-large file.
void IgnoreFileSizeSignal();

// The complete new content of `target`, waiting beside it (or beside the final target of a
// link) in a temporary file named after it, until PutInPlace. Destroyed before that, it removes
// its file. While it waits, no other replacement of the same file takes its temporary file for
// a leftover.
class PendingFile {
public:
    PendingFile(const std::string& target, std::string_view bytes);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The name as given (for messages).
    const std::string& Target() const { return target_; }
    // The temporary file; empty once put in place.
    const std::string& Path() const { return path_; }
    // Renames the file over the target; afterwards there is nothing left to remove.
    void PutInPlace();

private:
    std::string target_;
    std::string final_;  // the file the rename replaces: the target, or the final target of its link
    std::string path_;   // empty once put in place
    int fd_ = -1;        // held open, with its lock, while the file waits
};

// Refuses (EACCES, ENOENT, ENOTDIR, EISDIR, a FileError, ...) a target the running user may not
// replace: its folder (the folder of a link's final target) must exist and be writable, and what
// is already under the name must be a regular file that the user may write.
void CheckReplaceable(const std::string& target);

// Checks, writes and puts in place in one call.
void ReplaceFile(const std::string& target, std::string_view bytes);

// The temporary file names that replacing `file` uses: this stem and six letters or digits. The
// stem keeps the whole name within the file system's limit `nameMax` (bytes).
std::string TemporaryStem(const std::string& file, std::size_t nameMax);
