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

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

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

int AsOtherUser(const std::function<int()>& body) {
    if (geteuid() != 0) return kNotPossible;
    const uid_t user = OtherUser();
    const gid_t group = OtherGroup();
    return InChild([&] {
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0) return kNotPossible;
        return body();
    });
}

namespace {

// Installs the system call filter for the rest of the child's life.
bool Install(sock_filter* filter, std::size_t length) {
    sock_fprog program{static_cast<unsigned short>(length), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

int WithFailingCall(long call, int error, const std::function<int()>& body) {
    return InChild([&] {
        // The number alone is looked at: the tests run on the architecture they were built for.
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<__u32>(error) & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        if (!Install(filter, sizeof filter / sizeof filter[0])) return kNotPossible;
        return body();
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

int Held(bool ok, const char* what) {
    if (ok) return 0;
    std::fprintf(stderr, "failed: %s\n", what);
    return 1;
}

}  // namespace testsupport
