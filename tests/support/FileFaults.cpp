#include "tests/support/FileFaults.h"

#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

int WithFileSizeLimit(std::size_t bytes, const std::function<int()>& body) {
    return InChild([&] {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kNotPossible;
        return body();
    });
}

int AsUnprivilegedUser(const fs::path& folder, const std::function<int()>& body) {
    fs::permissions(folder, fs::perms::all);
    if (geteuid() != 0) return body();
    return InChild([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capget, &header, data) != 0) return kNotPossible;
        for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_FSETID, CAP_CHOWN}) {
            const __u32 bit = ~(__u32{1} << (capability % 32));
            data[capability / 32].effective &= bit;
            data[capability / 32].permitted &= bit;
            data[capability / 32].inheritable &= bit;
        }
        if (syscall(SYS_capset, &header, data) != 0) return kNotPossible;
        return body();
    });
}

int Held(bool ok, const char* what) {
    if (ok) return 0;
    std::fprintf(stderr, "failed: %s\n", what);
    return 1;
}

}  // namespace testsupport
