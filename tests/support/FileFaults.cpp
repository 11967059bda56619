#include "tests/support/FileFaults.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/ioctl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace testsupport {

int InChild(const std::function<int()>& body, unsigned seconds) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return kNotPossible;
    if (pid == 0) {
        signal(SIGALRM, SIG_DFL);
        alarm(seconds);
        int result = kChildDied;
        try {
            result = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception in the child: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "exception in the child\n");
        }
        std::fflush(nullptr);
        _exit(result);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDied;
}

int OnSmallDisk(const fs::path& folder, std::size_t bytes, const std::function<int()>& body) {
    fs::create_directories(folder);
    return InChild([&] {
        if (unshare(CLONE_NEWNS) != 0) return kNotPossible;
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNotPossible;
        const std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) return kNotPossible;
        return body();
    });
}

int OnReadOnlyDisk(const fs::path& folder, const std::function<int()>& body) {
    fs::create_directories(folder);
    return InChild([&] {
        if (unshare(CLONE_NEWNS) != 0) return kNotPossible;
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNotPossible;
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) return kNotPossible;
        return body();
    });
}

int WithFileSizeLimit(std::size_t bytes, const std::function<int()>& body) {
    return InChild([&] {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kNotPossible;
        return body();
    });
}

namespace {

// The privileges that let root ignore file modes and owners.
constexpr unsigned kFilePrivileges[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_FSETID, CAP_CHOWN};

}  // namespace

int AsUnprivilegedUser(const fs::path& folder, const std::function<int()>& body) {
    fs::permissions(folder, fs::perms::all);
    if (geteuid() != 0) return body();
    return InChild([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capget, &header, data) != 0) return kNotPossible;
        for (const unsigned capability : kFilePrivileges) {
            const __u32 bit = ~(__u32{1} << (capability % 32));
            data[capability / 32].effective &= bit;
            data[capability / 32].permitted &= bit;
            data[capability / 32].inheritable &= bit;
        }
        if (syscall(SYS_capset, &header, data) != 0) return kNotPossible;
        return body();
    });
}

WithoutFilePrivileges::WithoutFilePrivileges() {
    if (geteuid() != 0) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) throw std::runtime_error("the privileges cannot be read");
    for (int i = 0; i < 2; ++i) effective_[i] = data[i].effective;
    for (const unsigned capability : kFilePrivileges) data[capability / 32].effective &= ~(__u32{1} << (capability % 32));
    if (syscall(SYS_capset, &header, data) != 0) throw std::runtime_error("the privileges cannot be set");
    changed_ = true;
}

WithoutFilePrivileges::~WithoutFilePrivileges() {
    if (!changed_) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) return;
    for (int i = 0; i < 2; ++i) data[i].effective = effective_[i];
    syscall(SYS_capset, &header, data);
}

uid_t OtherUser() {
    const passwd* user = getpwnam("nobody");
    return user != nullptr ? user->pw_uid : 65534;
}

gid_t OtherGroup() {
    const passwd* user = getpwnam("nobody");
    return user != nullptr ? user->pw_gid : 65534;
}

int AsOtherUser(const std::function<int()>& body) { return AsUser(User{OtherUser(), OtherGroup(), {}}, body); }

namespace {

// Becomes `user` for the rest of the process.
bool Become(const User& user) {
    return setgroups(user.groups.size(), user.groups.data()) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0;
}

}  // namespace

int AsUser(const User& user, const std::function<int()>& body) {
    if (geteuid() != 0) return kNotPossible;
    return InChild([&] {
        if (!Become(user)) return kNotPossible;
        return body();
    });
}

int GrantsTo(const fs::path& file, const User& user) {
    if (geteuid() != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!Become(user)) _exit(255);
        int grants = 0;
        for (const auto& [flags, grant] : {std::pair{O_RDONLY, 1}, std::pair{O_WRONLY, 2}}) {
            const int fd = open(file.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0) {
                grants |= grant;
                close(fd);
            }
        }
        _exit(grants);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) <= 3 ? WEXITSTATUS(status) : -1;
}

namespace {

// Installs the system call filter for the rest of the child's life.
bool Install(sock_filter* filter, std::size_t length) {
    sock_fprog program{static_cast<unsigned short>(length), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A filter that answers each of `calls` with `action` and allows every other call. The number
// alone is looked at: the tests run on the architecture they were built for.
std::vector<sock_filter> CallFilter(const std::vector<long>& calls, __u32 action) {
    std::vector<sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return filter;
}

}  // namespace

int WithFailingCalls(const std::vector<long>& calls, int error, const std::function<int()>& body) {
    return InChild([&] {
        std::vector<sock_filter> filter =
            CallFilter(calls, SECCOMP_RET_ERRNO | (static_cast<__u32>(error) & SECCOMP_RET_DATA));
        if (!Install(filter.data(), filter.size())) return kNotPossible;
        return body();
    });
}

int WithFailingCall(long call, int error, const std::function<int()>& body) {
    return WithFailingCalls({call}, error, body);
}

int WithCallsWatched(const std::vector<long>& calls, const std::function<void()>& before,
                     const std::function<int()>& body) {
    return InChild([&] {
        // The watcher starts before the filter exists, so that its own calls are not watched: a
        // filter is the thread's that installs it, and of the threads it starts afterwards.
        std::promise<int> listener;
        std::thread watcher([&before, listening = listener.get_future()]() mutable {
            const int fd = listening.get();
            if (fd < 0) return;
            seccomp_notif_sizes sizes{};
            if (syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0) return;
            std::vector<char> request(std::max<std::size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
            std::vector<char> response(std::max<std::size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
            for (;;) {
                std::memset(request.data(), 0, request.size());
                if (ioctl(fd, SECCOMP_IOCTL_NOTIF_RECV, request.data()) != 0) {
                    if (errno == EINTR || errno == ENOENT) continue;
                    return;
                }
                before();
                std::memset(response.data(), 0, response.size());
                auto* answer = reinterpret_cast<seccomp_notif_resp*>(response.data());
                answer->id = reinterpret_cast<const seccomp_notif*>(request.data())->id;
                answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
                ioctl(fd, SECCOMP_IOCTL_NOTIF_SEND, answer);
            }
        });
        // The child ends with the body: the watcher, waiting for the next call, goes with it.
        watcher.detach();
        std::vector<sock_filter> filter = CallFilter(calls, SECCOMP_RET_USER_NOTIF);
        sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
        const int fd = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                           ? static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                                      SECCOMP_FILTER_FLAG_NEW_LISTENER, &program))
                           : -1;
        listener.set_value(fd);
        if (fd < 0) return kNotPossible;
        return body();
    });
}

int OnFatDisk(const fs::path& folder, const std::function<int()>& body) {
    if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0) return kNotPossible;
    fs::create_directories(folder);
    const fs::path image = folder.parent_path() / (folder.filename().string() + ".img");
    fs::remove(image);
    if (RunTool({"mkfs.vfat", "-C", image.string(), "4096"}).exitCode != 0) return kNotPossible;
    return InChild([&] {
        if (unshare(CLONE_NEWNS) != 0) return kNotPossible;
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNotPossible;
        if (RunTool({"fusefat", "-o", "rw+", image.string(), folder.string()}).exitCode != 0) return kNotPossible;
        // Mounted when the disk's root stands on another device than the folder's parent.
        struct stat root {};
        struct stat parent {};
        for (int wait = 0; wait < 100; ++wait) {
            if (stat(folder.c_str(), &root) == 0 && stat(folder.parent_path().c_str(), &parent) == 0 &&
                root.st_dev != parent.st_dev)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (root.st_dev == parent.st_dev) return kNotPossible;
        const int result = body();
        umount2(folder.c_str(), MNT_DETACH);
        return result;
    });
}

int WithFailingCreate(mode_t bits, int error, const std::function<int()>& body) {
    return InChild([&] {
        // The low words of the arguments are looked at, on the architecture the tests were built for.
        auto arg = [](unsigned n) { return static_cast<__u32>(offsetof(seccomp_data, args) + 8 * n); };
        const __u32 refuse = SECCOMP_RET_ERRNO | (static_cast<__u32>(error) & SECCOMP_RET_DATA);
        std::vector<sock_filter> filter;
        // A call that makes a file when its flags (if it has any) ask for one: a block that
        // refuses a mode with any of the bits, and allows any other call of that number.
        auto refuseMode = [&](long call, int flagsArg, unsigned modeArg) {
            filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0,
                                      static_cast<__u8>(flagsArg >= 0 ? 6 : 4)));
            if (flagsArg >= 0) {
                filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(static_cast<unsigned>(flagsArg))));
                filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT | __O_TMPFILE, 0, 3));
            }
            filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg(modeArg)));
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, static_cast<__u32>(bits), 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, refuse));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        };
        refuseMode(SYS_openat, 2, 3);
#ifdef SYS_open
        refuseMode(SYS_open, 1, 2);
#endif
#ifdef SYS_creat
        refuseMode(SYS_creat, -1, 1);
#endif
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        if (!Install(filter.data(), filter.size())) return kNotPossible;
        return body();
    });
}

SharedFolder::SharedFolder(mode_t mode) {
    std::string pattern = "/tmp/veltor-shared-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
    path_ = pattern;
    if (chmod(pattern.c_str(), mode) != 0) throw std::system_error(errno, std::generic_category(), pattern);
}

SharedFolder::~SharedFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
}

HeldLock::HeldLock(const fs::path& file, LockKind kind, std::chrono::milliseconds hold,
                   const std::optional<User>& user) {
    int taken[2];
    if (pipe2(taken, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    const bool writes = kind == LockKind::RecordWrite || kind == LockKind::ClassicWrite;
    const timespec duration{static_cast<time_t>(hold.count() / 1000), static_cast<long>(hold.count() % 1000) * 1000000};
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // Only calls that are safe in the child of a process with threads.
        close(taken[0]);
        char held = '0';
        if (!user || geteuid() != 0 || Become(*user)) {
            const int fd = open(file.c_str(), (writes ? O_WRONLY : O_RDONLY) | O_NONBLOCK | O_NOCTTY);
            struct flock lock {};
            lock.l_type = writes ? F_WRLCK : F_RDLCK;
            lock.l_whence = SEEK_SET;
            bool locked = false;
            if (fd >= 0) switch (kind) {
                    case LockKind::FlockExclusive: locked = flock(fd, LOCK_EX | LOCK_NB) == 0; break;
                    case LockKind::FlockShared: locked = flock(fd, LOCK_SH | LOCK_NB) == 0; break;
                    case LockKind::RecordRead:
                    case LockKind::RecordWrite: locked = fcntl(fd, F_OFD_SETLK, &lock) == 0; break;
                    case LockKind::ClassicWrite: locked = fcntl(fd, F_SETLK, &lock) == 0; break;
                }
            if (locked) held = '1';
        }
        if (write(taken[1], &held, 1) != 1) _exit(1);
        if (held == '1') nanosleep(&duration, nullptr);
        _exit(0);
    }
    close(taken[1]);
    char held = '0';
    if (pid_ > 0)
        while (read(taken[0], &held, 1) < 0 && errno == EINTR) {
        }
    close(taken[0]);
    if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    held_ = held == '1';
}

HeldLock::~HeldLock() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    Join();
}

void HeldLock::Join() {
    if (pid_ <= 0) return;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

int Held(bool ok, const char* what) {
    if (ok) return 0;
    std::fprintf(stderr, "failed: %s\n", what);
    return 1;
}

}  // namespace testsupport
