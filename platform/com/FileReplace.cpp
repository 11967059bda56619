#include "platform/com/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Of = FileFailure::Of;

[[noreturn]] void Throw(std::error_code code, const std::string& path, Of of = Of::File,
                        std::optional<uid_t> owner = std::nullopt) {
    throw FileFailure(code, path, of, owner);
}
[[noreturn]] void Throw(int error, const std::string& path, Of of = Of::File,
                        std::optional<uid_t> owner = std::nullopt) {
    Throw(std::error_code(error, std::generic_category()), path, of, owner);
}

// The owner of a file or link where it is another user than the running one.
std::optional<uid_t> OtherOwner(const struct stat& st) {
    if (st.st_uid == ::geteuid()) return std::nullopt;
    return st.st_uid;
}

// A folder that refuses a new name in it, or a rename, is what refused; any other failure is the
// file's.
[[noreturn]] void ThrowFromFolder(int error, const std::string& folder, const std::string& target) {
    if (error == EACCES || error == EPERM) Throw(error, folder, Of::Folder);
    Throw(error, target);
}

class FileErrors final : public std::error_category {
public:
    const char* name() const noexcept override { return "file"; }
    std::string message(int code) const override {
        switch (static_cast<FileError>(code)) {
            case FileError::Fifo: return "not a regular file: a FIFO";
            case FileError::Device: return "not a regular file: a device";
            case FileError::Socket: return "not a regular file: a socket";
            case FileError::OwnerNotKept: return "the owner or group of the file cannot be kept";
            case FileError::ForeignLink: return "a link of another user in a shared sticky folder";
            case FileError::OthersLink: return "a link of another user, not followed for writing";
            case FileError::AttributesNotKept: return "the ACL or extended attributes of the file cannot be kept";
            case FileError::BeingWritten: return "another program holds the file locked for writing";
            case FileError::BeingRead: return "another program holds the file locked for reading";
        }
        return "file error " + std::to_string(code);
    }
};

// A file descriptor, closed at the end of its scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~Descriptor() { Reset(); }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int fd_;
};

// Refuses what is not a regular file (the mode of the name itself, which a walk has found to be
// no link; one that is a link now was put there since).
void NeedRegular(mode_t mode, const std::string& path) {
    if (S_ISREG(mode)) return;
    if (S_ISDIR(mode)) Throw(EISDIR, path);
    if (S_ISFIFO(mode)) Throw(FileError::Fifo, path);
    if (S_ISSOCK(mode)) Throw(FileError::Socket, path);
    if (S_ISLNK(mode)) Throw(ELOOP, path);
    Throw(FileError::Device, path);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder above `folder`, a path whose every name is a real folder (no link), so that its
// text says where ".." leads.
std::string Above(const std::string& folder) {
    if (folder == "/") return folder;
    if (folder.empty() || NameOf(folder) == "..") return Join(folder, "..");
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : folder.substr(0, slash);
}

// The names of a path in order. A path that ends in a slash stands for a folder: an empty name
// ends it.
std::deque<std::string> NamesOf(std::string_view path) {
    std::deque<std::string> names;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) names.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (!path.empty() && path.back() == '/') names.emplace_back();
    return names;
}

// Where a name finally stands: the folder that holds it, open for lookups only, and the name in
// it, which is no link (and may have nothing under it yet).
struct Place {
    Descriptor folder;
    std::string shown;  // the folder's path for messages; "" for the working folder
    std::string name;
    std::string Folder() const { return shown.empty() ? "." : shown; }
};

// As many links as the system follows on one walk.
constexpr int kMaxLinks = 40;

// Which links a walk follows.
enum class Links {
    // The kernel's protected-symlinks rule, kept whatever the system is set to: in a sticky
    // folder that others may write, a link is followed only when the running user or the
    // folder's owner owns it; everywhere else, every link.
    ForReading,
    // Only the running user's own links and root's, in any folder.
    ForWriting,
};

void NeedFollowable(int folderFd, const struct stat& link, const std::string& shown, Links links) {
    if (link.st_uid == ::geteuid()) return;
    if (links == Links::ForWriting) {
        if (link.st_uid == 0) return;
        Throw(FileError::OthersLink, shown, Of::Link, link.st_uid);
    }
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) Throw(errno, shown, Of::Link);
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || folder.st_uid == link.st_uid) return;
    Throw(FileError::ForeignLink, shown, Of::Link, link.st_uid);
}

std::string LinkText(int folderFd, const std::string& name, const std::string& shown) {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlinkat(folderFd, name.c_str(), buffer.data(), buffer.size());
    if (n < 0) Throw(errno, shown, Of::Link);
    if (static_cast<std::size_t>(n) >= buffer.size()) Throw(ENAMETOOLONG, shown, Of::Link);
    if (n == 0) Throw(ENOENT, shown, Of::Link);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

Descriptor OpenFolder(int at, const char* name) {
    return Descriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// What the last name of a walked path stands for.
enum class Last { File, Folder };

// Walks `path` one name at a time from the working folder or the root, as the system would,
// following each link that `rule` lets it follow from its own folder, so that every link on
// the way is looked at and nothing afterwards depends on the path's length. A path that ends in
// a folder ("/", "." or a trailing slash) is refused unless a folder is what is looked for; its
// place is then that folder with the name ".".
Place Locate(const std::string& path, Last last, Links rule) {
    if (path.empty()) Throw(ENOENT, path);
    Place place;
    auto startAt = [&](bool root) {
        place.shown = root ? "/" : "";
        place.folder = Descriptor(::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (place.folder.Get() < 0) Throw(errno, place.Folder(), Of::Folder);
    };
    startAt(path.front() == '/');
    std::deque<std::string> names = NamesOf(path);
    int links = 0;
    for (;;) {
        std::string name = std::move(names.front());
        names.pop_front();
        const bool isLast = names.empty();
        if (name.empty() || name == "." || name == "..") {
            // The path ends in a folder, not a file.
            if (isLast && last == Last::File) Throw(EISDIR, path);
            if (name == "..") {
                Descriptor above = OpenFolder(place.folder.Get(), "..");
                if (above.Get() < 0) Throw(errno, place.Folder(), Of::Folder);
                place.folder = std::move(above);
                place.shown = Above(place.shown);
            }
            if (isLast) {
                place.name = ".";
                return place;
            }
            continue;
        }
        const std::string shown = Join(place.shown, name);
        // A folder that may not be searched refuses every name in it.
        auto refused = [&](int error) {
            if (error == EACCES) Throw(error, place.Folder(), Of::Folder);
            if (!isLast) Throw(error, shown, Of::Folder);
            Throw(error, path);
        };
        struct stat st {};
        if (::fstatat(place.folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!isLast || errno != ENOENT) refused(errno);
            place.name = std::move(name);
            return place;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks) Throw(ELOOP, path);
            NeedFollowable(place.folder.Get(), st, shown, rule);
            const std::string text = LinkText(place.folder.Get(), name, shown);
            const std::deque<std::string> more = NamesOf(text);
            names.insert(names.begin(), more.begin(), more.end());
            if (text.front() == '/') startAt(true);
            continue;
        }
        if (isLast) {
            place.name = std::move(name);
            return place;
        }
        Descriptor next = OpenFolder(place.folder.Get(), name.c_str());
        if (next.Get() < 0) refused(errno);
        place.folder = std::move(next);
        place.shown = shown;
    }
}

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kSuffixLength = 6;
// After the file's name in a temporary file's name: the program's own mark.
constexpr std::string_view kMark = ".veltor.tmp";

// The stem of the temporary files of the file `name`: hidden and marked, within `nameMax` with
// the suffix.
std::string StemFor(const std::string& name, std::size_t nameMax) {
    if (1 + name.size() + kMark.size() + kSuffixLength <= nameMax) return "." + name + std::string(kMark);
    // Too long: a part of the name, then a digest of the whole name, so that the temporary files
    // of two long names that begin alike stay apart.
    std::uint32_t digest = 2166136261u;
    for (unsigned char c : name) digest = (digest ^ c) * 16777619u;
    char hex[16];
    std::snprintf(hex, sizeof hex, "~%08x", static_cast<unsigned>(digest));
    const std::string tail = hex + std::string(kMark);
    const std::size_t fixed = 1 + tail.size() + kSuffixLength;
    std::size_t keep = nameMax > fixed ? nameMax - fixed : 0;
    // Not in the middle of a UTF-8 character.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return "." + name.substr(0, keep) + tail;
}

// Six characters that no other temporary file of this process or another one is likely to have
// (the exclusive create refuses a clash anyway).
std::string UniqueSuffix(unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    unsigned long long seed =
        static_cast<unsigned long long>(::getpid()) * 1000003ULL +
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) +
        (counter++ + attempt) * 7919ULL;
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        suffix.push_back(kDigits[seed % 62]);
        seed /= 62;
    }
    return suffix;
}

std::size_t NameMax(int folderFd) {
    const long max = ::fpathconf(folderFd, _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : NAME_MAX;
}

// How long a read or an in-place write waits for another program's lock on the file.
constexpr std::chrono::milliseconds kLockWait{2000};

// Files are locked with record locks of the open file description over the whole file: shared
// by readers (F_RDLCK), exclusive for a write in place (F_WRLCK). The system gives a write lock
// only to a descriptor open for writing, so only a user who may write a file can make a read of
// it wait; a reader's lock can make a write wait. They conflict with the classic record locks
// (fcntl F_SETLK) other programs take, and not with flock, which any reader may hold
// exclusively.
struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// A file system that keeps no record locks: its files are used unlocked.
bool WithoutLocks(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL; }

// Another program holds a lock that keeps the lock `type` from being taken.
bool Conflicts(int error) { return error == EAGAIN || error == EACCES; }

// Takes the lock `type` (F_RDLCK or F_WRLCK) on `fd`, waiting for another program's lock to
// end for kLockWait at most: then BeingWritten or BeingRead, by the lock that is still held.
void Lock(int fd, short type, const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        struct flock lock = WholeFile(type);
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return;
        if (errno == EINTR) continue;
        if (WithoutLocks(errno)) return;
        if (!Conflicts(errno)) Throw(errno, path);
        if (std::chrono::steady_clock::now() >= until) {
            struct flock holder = WholeFile(type);
            if (::fcntl(fd, F_OFD_GETLK, &holder) != 0) Throw(errno, path);
            // Let go just now: taken on the next try.
            if (holder.l_type == F_UNLCK) continue;
            Throw(holder.l_type == F_RDLCK ? FileError::BeingRead : FileError::BeingWritten, path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Marks a temporary file as in use while it waits, by a write lock that only a descriptor open
// for writing can take: false where another program holds the file locked.
bool MarkInUse(int fd) {
    struct flock lock = WholeFile(F_WRLCK);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 || !Conflicts(errno);
}

// A temporary file that a replacement in progress, or a drawing waiting to be put in place,
// holds locked for writing. A file system without record locks tells nothing of its files:
// they are all held.
bool InUse(int fd) {
    struct flock holder = WholeFile(F_RDLCK);
    if (::fcntl(fd, F_OFD_GETLK, &holder) != 0) return true;
    return holder.l_type != F_UNLCK;
}

// Removes the temporary files of a file that a killed replacement left in its folder: those of
// the running user or of the file's owner (whom a replacement gives them) that no program holds
// locked for writing (a replacement in progress or a drawing waiting to be put in place holds
// its own); a reader's lock keeps none. A folder the user may not list keeps them.
void RemoveLeftovers(int folderFd, const std::string& stem, uid_t owner) {
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != stem.size() + kSuffixLength || name.compare(0, stem.size(), stem) != 0) continue;
        if (name.find_first_not_of(kDigits, stem.size()) != std::string::npos) continue;
        const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && (held.st_uid == ::geteuid() || held.st_uid == owner) &&
            !InUse(fd) && ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(folderFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The file under the name before the replacement, open for its extended attributes: for reading
// where the user may read it, for lookups only otherwise.
struct OldFile {
    bool exists = false;
    struct stat st {};
    Descriptor fd;
    bool readable = false;
};

OldFile OpenOldFile(int folderFd, const std::string& name, const std::string& target) {
    OldFile old;
    struct stat named {};
    if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) Throw(errno, target);
        return old;
    }
    // A FIFO or a device is refused before it is opened.
    NeedRegular(named.st_mode, target);
    old.readable = true;
    old.fd = Descriptor(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (old.fd.Get() < 0 && (errno == EACCES || errno == EPERM)) {
        old.readable = false;
        old.fd = Descriptor(::openat(folderFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    }
    if (old.fd.Get() < 0) {
        if (errno == ENOENT) return old;
        Throw(errno, target);
    }
    // What was opened is what is replaced, should the name have changed since.
    if (::fstat(old.fd.Get(), &old.st) != 0) Throw(errno, target);
    NeedRegular(old.st.st_mode, target);
    old.exists = true;
    return old;
}

// ACLs (system.) and the user's own attributes (user.) must reach the new file for the
// replacement to succeed; the labels of the system (security., trusted. and any other) go with
// it where the process may set them, as they would on a file it made.
bool MustCarry(const std::string& name) { return name.starts_with("system.") || name.starts_with("user."); }

std::error_code NotKept(int error) {
    if (error == ENOSPC || error == EDQUOT || error == EIO) return {error, std::generic_category()};
    return FileError::AttributesNotKept;
}

// A list or a value of extended attributes, whole: asked for its size first, and again should it
// have grown in between. False with errno on failure.
template <typename Call>
bool ReadWhole(std::string& into, Call call) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0) return false;
        into.resize(static_cast<std::size_t>(size));
        const ssize_t n = call(into.data(), into.size());
        if (n >= 0) {
            into.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    errno = ERANGE;
    return false;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// The extended attributes of the old file, name and value; none where the file system keeps
// none. A file the user may not read is reached through its descriptor's name in /proc.
Attributes AttributesOf(const OldFile& old, const std::string& target) {
    const int fd = old.fd.Get();
    const std::string byName = "/proc/self/fd/" + std::to_string(fd);
    std::string names;
    const bool listed = ReadWhole(names, [&](char* buffer, std::size_t size) {
        return old.readable ? ::flistxattr(fd, buffer, size) : ::listxattr(byName.c_str(), buffer, size);
    });
    if (!listed) {
        if (errno == ENOTSUP) return {};
        Throw(NotKept(errno), target);
    }
    Attributes attributes;
    for (std::size_t at = 0; at < names.size();) {
        std::size_t end = names.find('\0', at);
        if (end == std::string::npos) end = names.size();
        std::string name = names.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        std::string value;
        const bool read = ReadWhole(value, [&](char* buffer, std::size_t size) {
            return old.readable ? ::fgetxattr(fd, name.c_str(), buffer, size)
                                : ::getxattr(byName.c_str(), name.c_str(), buffer, size);
        });
        if (!read) {
            // Removed since it was listed, or one the process may not read.
            if (errno == ENODATA || !MustCarry(name)) continue;
            Throw(NotKept(errno), target);
        }
        attributes.emplace_back(std::move(name), std::move(value));
    }
    return attributes;
}

// Sets the attributes on the new file: the user's and the system's labels first, while the
// file is still the user's alone and writable by the user, then the ACLs, which may take from
// the owner the right to write the others. Setting an ACL sets the mode's permission bits with
// it, so the file grants then what the old file granted, and the mode set afterwards keeps the
// ACL's mask.
void CarryAttributes(const Attributes& attributes, int fd, const std::string& target) {
    for (const bool acls : {false, true})
        for (const auto& [name, value] : attributes) {
            if (name.starts_with("system.") != acls) continue;
            if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0 && MustCarry(name))
                Throw(NotKept(errno), target);
        }
}

const char* const kAccessAcl = "system.posix_acl_access";

// A file is made with its folder's default ACL, if the folder has one. The new file of an old
// one is to have the old one's ACL, or none: the inherited one goes before anything is carried.
void DropInheritedAcl(int fd, const std::string& target) {
    if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) Throw(NotKept(errno), target);
}

// Gives the file `mode` unless it has it already. A disk that keeps no modes (FAT, exFAT)
// refuses the call (ENOSYS, EPERM) or ignores it: no failure where the file shows the mode
// wanted all the same.
void GiveMode(int fd, mode_t mode, const std::string& target) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) == mode) return;
    if (::fchmod(fd, mode) == 0) return;
    const int error = errno;
    if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) == mode) return;
    Throw(error, target);
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    for (off_t at = 0; !bytes.empty();) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(errno, path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
}

// The old file under its name opened for writing, or -1 with errno (EACCES where the user may
// not write it). What is opened must be the file the replacement looked at: should the name
// have been given to another file since, another program has written it: BeingWritten.
Descriptor OpenForWriting(const OldFile& old, int folderFd, const std::string& name, const std::string& target) {
    Descriptor fd(::openat(folderFd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) return fd;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Throw(errno, target);
    if (st.st_dev != old.st.st_dev || st.st_ino != old.st.st_ino) Throw(FileError::BeingWritten, target);
    return fd;
}

// Writes the whole of `bytes` into the file itself, under an exclusive lock, then cuts it to
// that length and flushes it. Room for a longer content is taken first, so that a full disk
// refuses before anything of the file is overwritten.
void WriteInPlace(int fd, std::string_view bytes, const std::string& target) {
    Lock(fd, F_WRLCK, target);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Throw(errno, target);
    const auto size = static_cast<off_t>(bytes.size());
    if (size > st.st_size && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        Throw(errno, target);
    WriteAll(fd, bytes, target);
    if (::ftruncate(fd, size) != 0) Throw(errno, target);
    if (::fsync(fd) != 0) Throw(errno, target);
}

}  // namespace

const std::error_category& FileErrorCategory() {
    static const FileErrors category;
    return category;
}

std::error_code make_error_code(FileError error) { return {static_cast<int>(error), FileErrorCategory()}; }

FileFailure::FileFailure(std::error_code code, std::string path, Of of, std::optional<uid_t> owner)
    : std::system_error(code, path), path_(std::move(path)), of_(of), owner_(owner) {}

std::string UserPhrase(uid_t user) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0')
        return std::string("пользователю ") + found->pw_name;
    return "пользователю с номером " + std::to_string(user);
}

std::string FileFailureReason(const std::error_code& code, FileAccess access) {
    const bool reading = access == FileAccess::Read;
    if (code.category() == FileErrorCategory()) {
        switch (static_cast<FileError>(code.value())) {
            case FileError::Fifo: return "это канал (FIFO), а не файл";
            case FileError::Device: return "это устройство, а не файл";
            case FileError::Socket: return "это сокет, а не файл";
            case FileError::OwnerNotKept: return "нельзя сохранить владельца и группу файла";
            case FileError::ForeignLink: return "ссылка в общей папке принадлежит другому пользователю";
            case FileError::OthersLink: return "ссылка принадлежит другому пользователю";
            case FileError::AttributesNotKept: return "нельзя сохранить права доступа (ACL) и атрибуты файла";
            case FileError::BeingWritten: return "файл сейчас записывает другая программа, попробуйте ещё раз";
            case FileError::BeingRead: return "файл сейчас читает другая программа, попробуйте ещё раз";
        }
    }
    if (code.category() != std::generic_category() && code.category() != std::system_category()) return code.message();
    switch (code.value()) {
        case ENOENT: return reading ? "файл не найден" : "папка не существует";
        case ENOTDIR: return "папка не существует: на её месте файл";
        case EISDIR: return reading ? "это папка, а не файл" : "под этим именем уже есть папка";
        case EACCES:
        case EPERM: return reading ? "нет доступа на чтение" : "нет доступа на запись";
        case EROFS: return "диск открыт только для чтения";
        case ENOSPC:
        case EDQUOT: return "на диске нет места";
        case EFBIG: return reading ? "файл слишком велик" : "файл превышает допустимый размер";
        case ENAMETOOLONG: return "слишком длинное имя файла";
        case ELOOP: return "ссылки на файл образуют круг";
        case EIO: return "ошибка ввода-вывода";
        case ENOSYS:
        case ENOTSUP: return "файловая система диска не поддерживает эту операцию";
        case EBUSY:
        case ETXTBSY: return "файл занят другой программой";
        case EAGAIN: return "файл временно недоступен, попробуйте ещё раз";
        case EINTR: return "операция прервана";
        case EINVAL: return "файловая система диска не принимает эту операцию";
        case EMLINK: return "в папке слишком много ссылок или файлов";
        case EMFILE:
        case ENFILE: return "открыто слишком много файлов";
        case ENOMEM: return "не хватает памяти";
        case ENXIO:
        case ENODEV: return "устройство недоступно";
        case ESTALE: return "файл на сетевом диске больше недоступен";
        case ETIMEDOUT: return "диск не ответил вовремя";
        case ENOLCK: return "файл нельзя заблокировать";
        case EOVERFLOW: return "файл слишком велик для этой операции";
        case EXDEV: return "файл на другом диске";
        default: return "системная ошибка " + std::to_string(code.value()) + " (" + code.message() + ")";
    }
}

std::string FileFailureReason(const std::system_error& failure, FileAccess access) {
    const std::error_code& code = failure.code();
    const bool reading = access == FileAccess::Read;
    if (const auto* named = dynamic_cast<const FileFailure*>(&failure)) {
        const std::optional<uid_t> owner = named->Owner();
        auto whose = [&] { return owner ? UserPhrase(*owner) : std::string("другому пользователю"); };
        if (code == FileError::ForeignLink)
            return "ссылка «" + named->Path() + "» в общей папке принадлежит " + whose();
        if (code == FileError::OthersLink)
            return "ссылка «" + named->Path() + "» принадлежит " + whose() +
                   ": по ссылке другого пользователя файл не записывается";
        const bool denied = code == std::errc::permission_denied || code == std::errc::operation_not_permitted;
        if (named->Refused() == Of::Folder && denied)
            return std::string(reading ? "нет доступа к папке «" : "нет доступа на запись в папку «") + named->Path() +
                   "»";
        if (owner && named->Refused() == Of::File && (denied || code == FileError::OwnerNotKept))
            return FileFailureReason(code, access) + ": файл принадлежит " + UserPhrase(*owner);
    }
    return FileFailureReason(code, access);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    std::optional<Place> place;
    try {
        place.emplace(Locate(path, Last::File, Links::ForReading));
    } catch (const FileFailure& failure) {
        // A folder on the way is missing, or is a file: nothing is under the name.
        if (failure.Refused() == Of::Folder &&
            (failure.code() == std::errc::no_such_file_or_directory || failure.code() == std::errc::not_a_directory))
            return std::nullopt;
        throw;
    }
    const int folder = place->folder.Get();
    const char* name = place->name.c_str();
    struct stat st {};
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        Throw(errno, path);
    }
    NeedRegular(st.st_mode, path);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) Throw(EFBIG, path);
    // Without blocking, should something else have taken the name since.
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Throw(errno, path, Of::File, OtherOwner(st));
    }
    if (::fstat(fd.Get(), &st) != 0) Throw(errno, path);
    NeedRegular(st.st_mode, path);
    // A program that writes the file in place holds it locked: no half of it is read.
    Lock(fd.Get(), F_RDLCK, path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(errno, path);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) Throw(EFBIG, path);
    }
    return bytes;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

std::string TemporaryStem(const std::string& file, std::size_t nameMax) {
    const std::string name = NameOf(file);
    return file.substr(0, file.size() - name.size()) + StemFor(name, nameMax);
}

void CheckReplaceable(const std::string& target, OthersFile others) {
    const Place place = Locate(target, Last::File, Links::ForWriting);
    // What stands under the name first: a FIFO is refused as one, wherever it is.
    struct stat st {};
    const bool exists = ::fstatat(place.folder.Get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) Throw(errno, target);
    if (exists) NeedRegular(st.st_mode, target);
    if (::faccessat(place.folder.Get(), ".", W_OK | X_OK, 0) != 0) Throw(errno, place.Folder(), Of::Folder);
    if (!exists || ::faccessat(place.folder.Get(), place.name.c_str(), W_OK, 0) == 0) return;
    const int error = errno;
    if (error == EACCES && others == OthersFile::TakeOver && st.st_uid != ::geteuid()) {
        // Another user's file is the program's to replace where the folder lets the user rename
        // over it: any folder but a sticky one of another user.
        struct stat folder {};
        if (::fstat(place.folder.Get(), &folder) == 0 &&
            ((folder.st_mode & S_ISVTX) == 0 || folder.st_uid == ::geteuid()))
            return;
    }
    Throw(error, target, Of::File, OtherOwner(st));
}

void CheckWritableFolder(const std::string& folder) {
    const std::string path = folder.empty() ? "." : folder;
    const Place place = Locate(path, Last::Folder, Links::ForWriting);
    const Descriptor opened = OpenFolder(place.folder.Get(), place.name.c_str());
    if (opened.Get() < 0) Throw(errno, path, Of::Folder);
    // With the rights files are made with (the effective ones), on a disk that takes writes.
    struct statvfs disk {};
    if (::fstatvfs(opened.Get(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0) Throw(EROFS, path, Of::Folder);
    if (::faccessat(opened.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0) Throw(errno, path, Of::Folder);
}

PendingFile::PendingFile(const std::string& target, std::string_view bytes, OthersFile others) : target_(target) {
    IgnoreFileSizeSignal();
    Place place = Locate(target_, Last::File, Links::ForWriting);
    folder_ = place.Folder();
    name_ = std::move(place.name);
    folderFd_ = place.folder.Release();
    try {
        const OldFile old = OpenOldFile(folderFd_, name_, target_);
        // Read before anything is written: an attribute that cannot be read leaves the folder as it was.
        const Attributes attributes = old.exists ? AttributesOf(old, target_) : Attributes();
        const std::string stem = StemFor(name_, NameMax(folderFd_));
        RemoveLeftovers(folderFd_, stem, old.exists ? old.st.st_uid : ::geteuid());
        if (!old.exists) {
            // Made as the system makes a file: what it grants then, the finished file grants.
            MakeTemporary(stem, 0666);
        } else {
            // The user's alone until it has what the file is to have.
            MakeTemporary(stem, 0600);
            mode_t mode = old.st.st_mode & 07777;
            if (!GiveOwner(old.st)) {
                // Another user's file, which the new one cannot be given: written in place where
                // the user may write it.
                Descriptor writable = OpenForWriting(old, folderFd_, name_, target_);
                if (writable.Get() >= 0) {
                    ::unlinkat(folderFd_, temporary_.c_str(), 0);
                    temporary_.clear();
                    path_.clear();
                    ::close(std::exchange(fd_, writable.Release()));
                    bytes_ = bytes;
                    inPlace_ = true;
                    return;
                }
                if (errno != EACCES && errno != EPERM) Throw(errno, target_);
                if (others == OthersFile::Refuse) Throw(EACCES, target_, Of::File, OtherOwner(old.st));
                // Taken over: the user its new owner, in the old group where the user may give
                // it, without the rights to run as its earlier owner or group.
                if (::fchown(fd_, static_cast<uid_t>(-1), old.st.st_gid) != 0) {
                    // Not one of the user's groups: the file keeps the group it was made with.
                }
                mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
            }
            DropInheritedAcl(fd_, target_);
            CarryAttributes(attributes, fd_, target_);
            GiveMode(fd_, mode, target_);
        }
        WriteAll(fd_, bytes, target_);
        if (::fsync(fd_) != 0) Throw(errno, target_);
    } catch (...) {
        Discard();
        throw;
    }
}

void PendingFile::MakeTemporary(const std::string& stem, mode_t mode) {
    for (unsigned attempt = 0; fd_ < 0; ++attempt) {
        const std::string name = stem + UniqueSuffix(attempt);
        const int fd = ::openat(folderFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            ThrowFromFolder(errno, folder_, target_);
        }
        // Locked, and still under its name: another replacement's clean-up may have taken it for
        // a leftover in the moment between its creation and the lock. A file system without
        // locks leaves the file unlocked, and the clean-up then never takes it either.
        const bool taken = !MarkInUse(fd);
        struct stat made {};
        if (::fstat(fd, &made) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlinkat(folderFd_, name.c_str(), 0);
            Throw(error, target_);
        }
        if (taken || made.st_nlink == 0) {
            ::close(fd);
            if (attempt >= 100) Throw(EAGAIN, target_);
            continue;
        }
        fd_ = fd;
        temporary_ = name;
        path_ = Join(folder_, name);
    }
}

bool PendingFile::GiveOwner(const struct stat& old) {
    auto kept = [&] {
        struct stat made {};
        return ::fstat(fd_, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    };
    if (kept() || ::fchown(fd_, old.st_uid, old.st_gid) == 0) return true;
    const int error = errno;
    // A disk that keeps no owners (FAT) may refuse the call and show the owner wanted all the same.
    if (kept()) return true;
    if (error == EPERM) return false;
    Throw(error, target_);
}

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Discard() noexcept {
    if (!temporary_.empty()) ::unlinkat(folderFd_, temporary_.c_str(), 0);
    temporary_.clear();
    path_.clear();
    inPlace_ = false;
    bytes_.clear();
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fd_ = folderFd_ = -1;
}

void PendingFile::PutInPlace() {
    if (inPlace_) {
        WriteInPlace(fd_, bytes_, target_);
        Discard();
        return;
    }
    if (temporary_.empty()) return;
    if (::renameat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0)
        ThrowFromFolder(errno, folder_, target_);
    temporary_.clear();
    // The rename itself reaches the disk with the folder. The new file is in place already, so a
    // folder that cannot be flushed (or read) changes nothing the caller could act on.
    const int folder = ::openat(folderFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    Discard();
}

void ReplaceFile(const std::string& target, std::string_view bytes, OthersFile others) {
    CheckReplaceable(target, others);
    PendingFile(target, bytes, others).PutInPlace();
}
