// Files read and replaced whole, as careful editors do.
//
// A name is walked one folder at a time, as the system walks it, and every symbolic link on the
// way (in the name itself, in its folders, or in a link's own text) is followed from its own
// folder, or refused with the link and its owner named:
// - Reading follows links as the system does with its protected-links rule: everywhere, except
//   a link in a sticky folder that others may write (as /tmp) that neither the running user nor
//   the folder's owner owns.
// - Writing follows only the running user's own links and root's, in any folder: another user
//   may have planted a link in a folder they may write to have the program overwrite a file of
//   their choosing with the running user's rights. The file it points to stays untouched.
//
// Reading takes only a regular file, and refuses anything else before it is opened for reading,
// so that a FIFO or a device under a file's name never blocks the program. It holds a read lock
// (a record lock of its open file, fcntl F_OFD_SETLK) on the whole file while it reads, and
// waits a moment at most for a program that holds a write lock on it (a write in place, below,
// or another program's classic record lock) to end. Only a descriptor open for writing can
// hold a write lock, so a user who may only read a file can never make a read of it wait;
// flock is not looked at. A file system without record locks is read unlocked.
//
// Replacing writes the complete new content into a temporary file beside the target, flushes it
// to the disk, and only then renames it over the target in one step: a failure leaves the old
// file byte for byte as it was, and a kill leaves at worst a temporary file beside it, never part
// of a file under its name; such a leftover is removed by the next replacement of that file.
// - Temporary files are hidden and marked as the program's own (".p.vlt.veltor.tmp" and six
//   letters or digits), so that no name a user chooses is taken for a leftover.
// - At no moment does a temporary file grant anyone more than the finished file will. The one
//   of an old file is the user's alone (mode 0600) when it is made, and gets the old file's
//   owner and group, its extended attributes, then its ACL and last its mode. The one of a new
//   file is made as the system makes a file (mode 0666 less the umask, or the folder's default
//   ACL), and the program gives it nothing more.
// - Everything inside the folder is done relative to the folder held open, so that every path
//   the system takes can be replaced, the longest too.
// - A symbolic link is followed (see above): its final target is replaced in that target's
//   folder, and the link stays a link.
// - The new file takes the old one's owner, group, mode and extended attributes, its ACL among
//   them; a file that had no ACL gets none from its folder's default ACL either. A disk that
//   keeps no modes or owners (FAT, exFAT), and refuses to set them, is no failure where the
//   new file has what the old one had already. Where the process may not give the new file
//   the old one's ACL or user attributes, the old file is left as it was and the replacement
//   fails. The system's labels (security., trusted.) are carried where the process may set
//   them. A file system without extended attributes keeps the mode alone.
// - Another user's file, whose owner or group the new file cannot be given (a second member
//   of a shared folder saves), is written in place where the user may write it, as GLib and
//   Emacs do: the whole content, then the file cut to its length and flushed, under a write
//   lock (a record lock, as readers take) so that no reader that locks takes half a file. A
//   reader's lock held longer than a moment refuses the write (BeingRead), the file as it was.
//   Its inode, owner, group, mode, ACL, attributes and other names all stay. Room for a longer
//   content is taken first, so that a full disk refuses before anything is written. What
//   happens where the user may not write it is the caller's choice (OthersFile).
// - A file with more than one name (hard links) is replaced under the name written; its other
//   names keep the earlier content, whole (unless it is written in place).
// - Only a regular file is replaced: a folder, a FIFO or a device under the name is refused.
//
// Failures are FileFailure, a std::system_error with an errno or a FileError below, naming what
// refused: the file, a folder on the way to it, or a link, and, where it is another user's, its
// owner.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

// Errors of a name that the system reports as success but that must not be read or replaced.
// (A folder under the name is EISDIR.)
enum class FileError {
    Fifo = 1,           // a FIFO (named pipe)
    Device,             // a character or block device
    Socket,             // a socket
    OwnerNotKept,       // the new file could not be given the old file's owner or group
    ForeignLink,        // another user's link in a shared sticky folder: not followed for reading
    OthersLink,         // a link of another user than root: not followed for writing
    AttributesNotKept,  // the new file could not be given the old file's ACL or user attributes
    BeingWritten,       // another program holds the file locked for writing longer than a read or write waits
    BeingRead,          // another program holds the file locked for reading longer than a write in place waits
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
    FileFailure(std::error_code code, std::string path, Of of, std::optional<uid_t> owner = std::nullopt);
    const std::string& Path() const { return path_; }
    Of Refused() const { return of_; }
    // The owner of what refused, where it is another user than the running one.
    std::optional<uid_t> Owner() const { return owner_; }

private:
    std::string path_;
    Of of_;
    std::optional<uid_t> owner_;
};

// What the failed operation did, for the words of its cause.
enum class FileAccess { Read, Write };

// Why an operation on a file failed, in the user's words ("папка не существует", "на диске нет
// места", ...); a cause without words of its own is named by its system code.
std::string FileFailureReason(const std::error_code& code, FileAccess access);
// The same, naming the folder that refused access ("нет доступа на запись в папку «…»"), the
// link that was not followed with its owner, or the owner of another user's file that refused;
// any other failure in the words above.
std::string FileFailureReason(const std::system_error& failure, FileAccess access);

// "пользователю alice", or "пользователю с номером 1001" for a user without a name.
std::string UserPhrase(uid_t user);

// The whole content of the regular file under `path` (links followed as above), or nullopt when
// nothing is under the name. A folder (EISDIR), a FIFO, a device or a socket is refused without
// being opened for reading; so is a file of more than `maxBytes` (EFBIG), and one that another
// program keeps locked for writing longer than about two seconds (BeingWritten).
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes);

// A write beyond the process's file-size limit fails with EFBIG instead of ending the process
// with SIGXFSZ. The program sets this at its start; every replacement sets it again, so that no
// host of this code dies of a too-large file.
void IgnoreFileSizeSignal();

// What a replacement does with another user's file whose owner or group the new file cannot be
// given, where the user may not write the file itself.
enum class OthersFile {
    // A user's document: refused, naming its owner.
    Refuse,
    // The program's output: replaced where the folder lets the user replace it, the user its
    // new owner.
    TakeOver,
};

// The complete new content of `target`, waiting beside it (or beside the final target of a
// link) in a temporary file named after it, until PutInPlace. Destroyed before that, it removes
// its file. While it waits, no other replacement of the same file takes its temporary file for
// a leftover. Another user's file that is to be written in place keeps the content in memory
// until PutInPlace, and nothing waits beside it.
class PendingFile {
public:
    PendingFile(const std::string& target, std::string_view bytes, OthersFile others = OthersFile::Refuse);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The name as given (for messages).
    const std::string& Target() const { return target_; }
    // The temporary file; empty once put in place, and for a file written in place.
    const std::string& Path() const { return path_; }
    // Renames the file over the target, or writes the target in place; afterwards there is
    // nothing left to remove.
    void PutInPlace();

private:
    // Makes the temporary file with `mode`, locked, in the folder.
    void MakeTemporary(const std::string& stem, mode_t mode);
    // Gives the temporary file the old file's owner and group; false where the process may not.
    bool GiveOwner(const struct stat& old);
    // Removes the temporary file and closes what is held.
    void Discard() noexcept;

    std::string target_;
    std::string folder_;     // the folder of the file the rename replaces (the target, or a link's final target)
    std::string name_;       // that file's name in its folder
    std::string temporary_;  // the temporary file's name in that folder; empty once put in place
    std::string path_;       // the same as a path; empty once put in place
    int folderFd_ = -1;      // the folder, held open from the walk of the name to the rename
    int fd_ = -1;            // held open, with its lock, while the file waits; the target itself when written in place
    bool inPlace_ = false;   // the target is written in place with `bytes_`
    std::string bytes_;
};

// Refuses (EACCES, ENOENT, ENOTDIR, EISDIR, a FileError, ...) a target the running user may not
// replace: its folder (the folder of a link's final target) must exist and be writable, and what
// is already under the name must be a regular file that the user may write, or, for TakeOver,
// another user's file that the folder lets the user replace (not in a sticky folder of
// another user). A file refused as another user's names its owner.
void CheckReplaceable(const std::string& target, OthersFile others = OthersFile::Refuse);

// Refuses (ENOENT, ENOTDIR, EACCES, EROFS, ...) a folder in which the running user may not make
// files: one that is missing, is no folder, or may not be written or searched, or is reached
// through another user's link. The folder's own refusal names the folder as given ("" is the
// working folder); one on the way to it, or a link, names that.
void CheckWritableFolder(const std::string& folder);

// Checks, writes and puts in place in one call.
void ReplaceFile(const std::string& target, std::string_view bytes, OthersFile others = OthersFile::Refuse);

// The temporary file names that replacing `file` uses: this stem and six letters or digits, in
// the file's folder. The stem keeps the whole name within the file system's limit `nameMax`
// (bytes).
std::string TemporaryStem(const std::string& file, std::size_t nameMax);
