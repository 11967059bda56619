// Files read and replaced whole, as careful editors do.
//
// A name is walked one folder at a time, as the system walks it, and every symbolic link on the
// way (in the name itself, in its folders, or in a link's own text) is followed from its own
// folder, except a link in a sticky folder that others may write (as /tmp) that neither the
// running user nor the folder's owner owns: another user may have planted it there to have the
// program read or write a file of theirs choosing, so it is refused with the link named.
//
// Reading takes only a regular file, and refuses anything else before it is opened for reading,
// so that a FIFO or a device under a file's name never blocks the program.
//
// Replacing writes the complete new content into a temporary file beside the target, flushes it
// to the disk, and only then renames it over the target in one step: a failure leaves the old
// file byte for byte as it was, and a kill leaves at worst a temporary file beside it, never part
// of a file under its name; such a leftover is removed by the next replacement of that file.
// - Temporary files are hidden and marked as the program's own (".p.vlt.veltor.tmp" and six
//   letters or digits), so that no name a user chooses is taken for a leftover. One is the
//   user's alone (mode 0600) from the moment it exists until it has what the file is to have,
//   so that nobody opens it meanwhile and keeps a handle to what is then written.
// - Everything inside the folder is done relative to the folder held open, so that every path
//   the system takes can be replaced, the longest too.
// - A symbolic link is followed (see above): its final target is replaced in that target's
//   folder, and the link stays a link.
// - The new file takes the old one's owner, group, mode and extended attributes, its ACL among
//   them; a file that had no ACL gets none from its folder's default ACL either. Where the
//   process may not give it the old owner or group, its ACL or its user attributes, the old
//   file is left as it was and the replacement fails. The system's labels (security., trusted.)
//   are carried where the process may set them. A file system without extended attributes
//   keeps the mode alone. A file with no old one gets what the system gives a file it makes:
//   the folder's default ACL, or the mode the umask leaves.
// - A file with more than one name (hard links) is replaced under the name written; its other
//   names keep the earlier content, whole.
// - Only a regular file is replaced: a folder, a FIFO or a device under the name is refused.
//
// Failures are FileFailure, a std::system_error with an errno or a FileError below, naming what
// refused: the file, a folder on the way to it, or a link.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Errors of a name that the system reports as success but that must not be read or replaced.
// (A folder under the name is EISDIR.)
enum class FileError {
    Fifo = 1,           // a FIFO (named pipe)
    Device,             // a character or block device
    Socket,             // a socket
    OwnerNotKept,       // the new file could not be given the old file's owner or group
    ForeignLink,        // a link in a shared sticky folder, owned by another user than the folder's
    AttributesNotKept,  // the new file could not be given the old file's ACL or user attributes
};
const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError error);
namespace std {
template <>
struct is_error_code_enum<FileError> : true_type {};
}  // namespace std

// A failed operation on a file, with the path that refused.
class FileFailure : public std::system_error {
public:
    enum class Of {
        File,    // the file under the name (the name as given)
        Folder,  // a folder on the way to it, or the folder that holds it
        Link,    // a link on the way
    };
    FileFailure(std::error_code code, std::string path, Of of);
    const std::string& Path() const { return path_; }
    Of Refused() const { return of_; }

private:
    std::string path_;
    Of of_;
};

// What the failed operation did, for the words of its cause.
enum class FileAccess { Read, Write };

// Why an operation on a file failed, in the user's words ("папка не существует", "на диске нет
// места", ...).
std::string FileFailureReason(const std::error_code& code, FileAccess access);
// The same, naming the folder that refused access ("нет доступа на запись в папку «…»") or the
// link that was not followed; any other failure in the words above.
std::string FileFailureReason(const std::system_error& failure, FileAccess access);

// The whole content of the regular file under `path` (links followed as above), or nullopt when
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
    // Removes the temporary file and closes what is held.
    void Discard() noexcept;

    std::string target_;
    std::string folder_;     // the folder of the file the rename replaces (the target, or a link's final target)
    std::string name_;       // that file's name in its folder
    std::string temporary_;  // the temporary file's name in that folder; empty once put in place
    std::string path_;       // the same as a path; empty once put in place
    int folderFd_ = -1;      // the folder, held open from the walk of the name to the rename
    int fd_ = -1;            // held open, with its lock, while the file waits
};

// Refuses (EACCES, ENOENT, ENOTDIR, EISDIR, a FileError, ...) a target the running user may not
// replace: its folder (the folder of a link's final target) must exist and be writable, and what
// is already under the name must be a regular file that the user may write.
void CheckReplaceable(const std::string& target);

// Refuses (ENOENT, ENOTDIR, EACCES, EROFS, ...) a folder in which the running user may not make
// files: one that is missing, is no folder, or may not be written or searched. The folder's own
// refusal names the folder as given ("" is the working folder); one on the way to it, or a link,
// names that.
void CheckWritableFolder(const std::string& folder);

// Checks, writes and puts in place in one call.
void ReplaceFile(const std::string& target, std::string_view bytes);

// The temporary file names that replacing `file` uses: this stem and six letters or digits, in
// the file's folder. The stem keeps the whole name within the file system's limit `nameMax`
// (bytes).
std::string TemporaryStem(const std::string& file, std::size_t nameMax);
