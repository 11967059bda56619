#include "platform/com/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

[[noreturn]] void Throw(std::error_code code, const std::string& what) { throw std::system_error(code, what); }
[[noreturn]] void Throw(int error, const std::string& what) {
    Throw(std::error_code(error, std::generic_category()), what);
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
        }
        return "file error " + std::to_string(code);
    }
};

// Refuses what is not a regular file (the mode of a stat that followed links).
void NeedRegular(mode_t mode, const std::string& path) {
    if (S_ISREG(mode)) return;
    if (S_ISDIR(mode)) Throw(EISDIR, path);
    if (S_ISFIFO(mode)) Throw(FileError::Fifo, path);
    if (S_ISSOCK(mode)) Throw(FileError::Socket, path);
    Throw(FileError::Device, path);
}

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a name finally stands for: symbolic links followed, each relative link read from its
// own folder. A name with nothing under it (a dangling link's target, too) is its own answer.
std::string FinalName(std::string path) {
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hops >= 40) Throw(ELOOP, path);
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0) Throw(errno, path);
        if (static_cast<std::size_t>(n) >= buffer.size()) Throw(ENAMETOOLONG, path);
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link.empty()) Throw(ENOENT, path);
        if (link.front() == '/') {
            path = link;
        } else {
            const std::string folder = FolderOf(path);
            path = (folder == "/" ? "" : folder) + "/" + link;
        }
    }
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t kSuffixLength = 6;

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

std::size_t NameMax(const std::string& folder) {
    const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : NAME_MAX;
}

// Removes the temporary files of a file that a killed replacement left in its folder: those of
// the running user or of the file's owner (whom a replacement gives them) that nobody holds
// locked (a replacement in progress or a drawing waiting to be put in place holds its own).
void RemoveLeftovers(const std::string& folder, const std::string& stemPath, uid_t owner) {
    const std::string stem = NameOf(stemPath);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != stem.size() + kSuffixLength || name.compare(0, stem.size(), stem) != 0) continue;
        if (name.find_first_not_of(kDigits, stem.size()) != std::string::npos) continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && (held.st_uid == ::geteuid() || held.st_uid == owner) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(errno, path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

const std::error_category& FileErrorCategory() {
    static const FileErrors category;
    return category;
}

std::error_code make_error_code(FileError error) { return {static_cast<int>(error), FileErrorCategory()}; }

std::string FileFailureReason(const std::error_code& code, FileAccess access) {
    if (code.category() == FileErrorCategory()) {
        switch (static_cast<FileError>(code.value())) {
            case FileError::Fifo: return "это канал (FIFO), а не файл";
            case FileError::Device: return "это устройство, а не файл";
            case FileError::Socket: return "это сокет, а не файл";
            case FileError::OwnerNotKept: return "нельзя сохранить владельца и группу файла";
        }
    }
    if (code.category() != std::generic_category() && code.category() != std::system_category()) return code.message();
    const bool reading = access == FileAccess::Read;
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
        default: return code.message();
    }
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Throw(errno, path);
    }
    NeedRegular(st.st_mode, path);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) Throw(EFBIG, path);
    // Without blocking, should something else have taken the name since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        Throw(errno, path);
    }
    std::string bytes;
    try {
        if (::fstat(fd, &st) != 0) Throw(errno, path);
        NeedRegular(st.st_mode, path);
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                Throw(errno, path);
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
            if (bytes.size() > maxBytes) Throw(EFBIG, path);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return bytes;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

std::string TemporaryStem(const std::string& file, std::size_t nameMax) {
    const std::string name = NameOf(file);
    const std::string prefix = file.substr(0, file.size() - name.size());
    if (name.size() + 4 + kSuffixLength <= nameMax) return file + ".tmp";
    // Too long: a part of the name, then a digest of the whole name, so that the temporary files
    // of two long names that begin alike stay apart.
    std::uint32_t digest = 2166136261u;
    for (unsigned char c : name) digest = (digest ^ c) * 16777619u;
    char hex[16];
    std::snprintf(hex, sizeof hex, "~%08x.tmp", static_cast<unsigned>(digest));
    const std::size_t tail = std::string_view(hex).size() + kSuffixLength;
    std::size_t keep = nameMax > tail ? nameMax - tail : 0;
    // Not in the middle of a UTF-8 character.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return prefix + name.substr(0, keep) + hex;
}

void CheckReplaceable(const std::string& target) {
    const std::string file = FinalName(target);
    // What stands under the name first: a FIFO is refused as one, wherever it is.
    struct stat st {};
    const bool exists = ::stat(file.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) Throw(errno, target);
    if (exists) NeedRegular(st.st_mode, target);
    const std::string folder = FolderOf(file);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) Throw(errno, folder);
    if (!S_ISDIR(dir.st_mode)) Throw(ENOTDIR, folder);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) Throw(errno, folder);
    if (exists && ::access(file.c_str(), W_OK) != 0) Throw(errno, target);
}

PendingFile::PendingFile(const std::string& target, std::string_view bytes)
    : target_(target), final_(FinalName(target)) {
    IgnoreFileSizeSignal();
    struct stat old {};
    const bool replacing = ::stat(final_.c_str(), &old) == 0;
    if (replacing) NeedRegular(old.st_mode, target_);
    const std::string folder = FolderOf(final_);
    const std::string stem = TemporaryStem(final_, NameMax(folder));
    RemoveLeftovers(folder, stem, replacing ? old.st_uid : ::geteuid());

    struct stat made {};
    for (unsigned attempt = 0; fd_ < 0; ++attempt) {
        path_ = stem + UniqueSuffix(attempt);
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            const int error = errno;
            if (error == EEXIST && attempt < 100) continue;
            path_.clear();
            Throw(error, target_);
        }
        // Locked, and still under its name: another replacement's clean-up may have taken it
        // for a leftover in the moment between its creation and the lock. A file system without
        // locks leaves the file unlocked, and the clean-up then never takes it either.
        const bool taken = ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (::fstat(fd_, &made) != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            ::unlink(path_.c_str());
            path_.clear();
            Throw(error, target_);
        }
        if (taken || made.st_nlink == 0) {
            ::close(fd_);
            fd_ = -1;
            if (attempt >= 100) {
                path_.clear();
                Throw(EAGAIN, target_);
            }
        }
    }
    try {
        if (replacing) {
            if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0)
                Throw(errno == EPERM ? std::error_code(FileError::OwnerNotKept)
                                     : std::error_code(errno, std::generic_category()),
                      target_);
            if (::fchmod(fd_, old.st_mode & 07777) != 0) Throw(errno, target_);
        }
        WriteAll(fd_, bytes, target_);
        if (::fsync(fd_) != 0) Throw(errno, target_);
    } catch (...) {
        ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
        path_.clear();
        throw;
    }
}

PendingFile::~PendingFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
}

void PendingFile::PutInPlace() {
    if (path_.empty()) return;
    if (::rename(path_.c_str(), final_.c_str()) != 0) Throw(errno, target_);
    path_.clear();
    ::close(fd_);
    fd_ = -1;
    // The rename itself reaches the disk with the folder. The new file is in place already, so a
    // folder that cannot be flushed changes nothing the caller could act on.
    const int folder = ::open(FolderOf(final_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void ReplaceFile(const std::string& target, std::string_view bytes) {
    CheckReplaceable(target);
    PendingFile(target, bytes).PutInPlace();
}
