// Faults of the file system for the tests of saving: a full disk, a file-size limit, a user who
// may not write, another user, a system call that fails; and a folder every user may reach. Each
// fault runs its body in a forked child, so that nothing of the fault reaches other tests, and
// returns the body's result: 0 when every check of the body held, else the body's own code (the
// body says on the error stream what failed), kNotPossible when the fault cannot be made here,
// kChildDied when the child did not return (killed by a signal, or still running at its time
// limit).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

constexpr int kNotPossible = 250;
constexpr int kChildDied = 251;

// The child is killed after `seconds`, so that a body that blocks fails instead of hanging.
int InChild(const std::function<int()>& body, unsigned seconds = 60);

// A tmpfs of `bytes` mounted on `folder` (created) in a mount namespace of the child's own.
int OnSmallDisk(const std::filesystem::path& folder, std::size_t bytes, const std::function<int()>& body);

// A read-only file system (an empty tmpfs) mounted on `folder` (created), as OnSmallDisk.
int OnReadOnlyDisk(const std::filesystem::path& folder, const std::function<int()>& body);

// Files limited to `bytes` (RLIMIT_FSIZE), with SIGXFSZ at its default action, which ends the
// child: the code under test must see to it that a write beyond fails (EFBIG) instead.
int WithFileSizeLimit(std::size_t bytes, const std::function<int()>& body);

// Without the privileges that let root ignore file modes and owners (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_FSETID, CAP_CHOWN), which a child of root gives up;
// as the running user otherwise, who has none of them. The child keeps its user, so that it can
// still reach folders that only their owner may enter. `folder` is made writable for everybody.
int AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<int()>& body);

// While it lives, the calling thread works without those same privileges, in its effective set
// only, so that a window test of the process itself sees file modes as another user would; they
// come back at its end. Nothing changes for a user who has none of them.
class WithoutFilePrivileges {
public:
    WithoutFilePrivileges();
    ~WithoutFilePrivileges();
    WithoutFilePrivileges(const WithoutFilePrivileges&) = delete;
    WithoutFilePrivileges& operator=(const WithoutFilePrivileges&) = delete;

private:
    std::uint32_t effective_[2] = {0, 0};
    bool changed_ = false;
};

// Another user than the running one (nobody), for files and links that are not the user's own.
uid_t OtherUser();
gid_t OtherGroup();

// As OtherUser, with its group and no other groups; kNotPossible unless the tests run as root.
int AsOtherUser(const std::function<int()>& body);

// A user of the system by its numbers, which need no name: a member of `groups` besides its own.
struct User {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// As `user`; kNotPossible unless the tests run as root.
int AsUser(const User& user, const std::function<int()>& body);

// What `user` may open `file` for: 1 reading, 2 writing, both 3, none 0; -1 when it cannot be
// tried (not root). Tried in a process of its own, from whichever thread calls it.
int GrantsTo(const std::filesystem::path& file, const User& user);

// Each of `calls` (system call numbers, SYS_...) fails with `error` without being made, wherever
// the body makes it.
int WithFailingCalls(const std::vector<long>& calls, int error, const std::function<int()>& body);
int WithFailingCall(long call, int error, const std::function<int()>& body);

// Before each of `calls` the body makes, `before` runs in a thread of the child that the calls
// of the body wait for; the call is made once it returns. So what a file is like between any
// two of the calls shows, without timing.
int WithCallsWatched(const std::vector<long>& calls, const std::function<void()>& before,
                     const std::function<int()>& body);

// A FAT disk (fusefat over a disk image in `folder`'s parent) mounted on `folder` (created), in a
// mount namespace of the child's own: its files show the mount's owner and mode, and it refuses
// to set any (ENOSYS). kNotPossible without fusefat, mkfs.vfat or /dev/fuse.
int OnFatDisk(const std::filesystem::path& folder, const std::function<int()>& body);

// Making a file (open, openat, creat) whose mode asks for any of `bits` fails with `error`, so
// that what a file grants at the moment it exists shows.
int WithFailingCreate(mode_t bits, int error, const std::function<int()>& body);

// A fresh folder of `mode` under /tmp, which every user may reach wherever the checkout stands
// (1777 by default: shared and sticky, as /tmp itself); removed with all it holds at the end.
class SharedFolder {
public:
    explicit SharedFolder(mode_t mode = 01777);
    ~SharedFolder();
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The locks another program may hold on a file.
enum class LockKind {
    FlockExclusive,  // flock(LOCK_EX), which any descriptor may take, one open for reading too
    FlockShared,     // flock(LOCK_SH)
    RecordRead,      // a read lock of the open file (fcntl F_OFD_SETLK, F_RDLCK) over the whole file
    RecordWrite,     // a write lock of the open file (F_OFD_SETLK, F_WRLCK)
    ClassicWrite,    // a classic write lock of the process (fcntl F_SETLK, F_WRLCK)
};

// Another program's lock of `kind` on `file`, taken in a process of its own (as `user` where
// one is given and the tests run as root, else as the running user) on the file opened for
// reading, or for writing for a write lock; held from its making for `hold`, then let go. The
// process ends at the latest with the object.
class HeldLock {
public:
    HeldLock(const std::filesystem::path& file, LockKind kind, std::chrono::milliseconds hold,
             const std::optional<User>& user = std::nullopt);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    // Whether the lock was taken (false too where the user may not open the file so).
    bool Held() const { return held_; }
    // Waits for the lock to be let go.
    void Join();

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// 0 when `ok`, else 1 after naming `what` on the error stream: the checks of a body.
int Held(bool ok, const char* what);

}  // namespace testsupport
