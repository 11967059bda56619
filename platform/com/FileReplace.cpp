#include "platform/com/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace {

[[noreturn]] void Throw(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

std::string FolderOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : target.substr(0, slash);
}

// Six characters that no other temporary file of this process or another one is likely to have
// (the exclusive create refuses a clash anyway).
std::string UniqueSuffix(unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 1000003ULL +
                              static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()) +
                              (counter++ + attempt) * 7919ULL;
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix.push_back(kDigits[seed % 62]);
        seed /= 62;
    }
    return suffix;
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(errno, "write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void CheckReplaceable(const std::string& target) {
    struct stat st {};
    const std::string folder = FolderOf(target);
    if (::stat(folder.c_str(), &st) != 0) Throw(errno, folder);
    if (!S_ISDIR(st.st_mode)) Throw(ENOTDIR, folder);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) Throw(errno, folder);
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) Throw(EISDIR, target);
        if (::access(target.c_str(), W_OK) != 0) Throw(errno, target);
    } else if (errno != ENOENT) {
        Throw(errno, target);
    }
}

PendingFile::PendingFile(const std::string& target, std::string_view bytes) : target_(target) {
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0; ++attempt) {
        path_ = target + ".tmp" + UniqueSuffix(attempt);
        fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 100)) {
            const int error = errno;
            path_.clear();
            Throw(error, target);
        }
    }
    try {
        if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) Throw(errno, path_);
        WriteAll(fd, bytes);
        if (::fsync(fd) != 0) Throw(errno, path_);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) Throw(errno, path_);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(path_.c_str());
        path_.clear();
        throw;
    }
}

PendingFile::~PendingFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

void PendingFile::PutInPlace() {
    if (path_.empty()) return;
    if (::rename(path_.c_str(), target_.c_str()) != 0) Throw(errno, target_);
    path_.clear();
    // The rename itself reaches the disk with the folder. The new file is in place already, so a
    // folder that cannot be flushed changes nothing the caller could act on.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void ReplaceFile(const std::string& target, std::string_view bytes) {
    CheckReplaceable(target);
    PendingFile(target, bytes).PutInPlace();
}
