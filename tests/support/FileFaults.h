// Faults of the file system for the tests of saving: a full disk, a file-size limit, a user who
// may not write. Each runs its body in a forked child, so that nothing of the fault reaches
// other tests, and returns the body's result: 0 when every check of the body held, else the
// body's own code (the body says on the error stream what failed), kNotPossible when the fault
// cannot be made here, kChildDied when the child did not return.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace testsupport {

constexpr int kNotPossible = 250;
constexpr int kChildDied = 251;

int InChild(const std::function<int()>& body);

// A tmpfs of `bytes` mounted on `folder` (created) in a mount namespace of the child's own.
int OnSmallDisk(const std::filesystem::path& folder, std::size_t bytes, const std::function<int()>& body);

// Files limited to `bytes` (RLIMIT_FSIZE) with SIGXFSZ ignored: a write beyond fails (EFBIG).
int WithFileSizeLimit(std::size_t bytes, const std::function<int()>& body);

// As the unprivileged user nobody (uid and gid 65534) when the tests run as root, for whom
// permission checks would always pass; as the running user otherwise. `folder` is made writable
// for everybody first.
int AsUnprivilegedUser(const std::filesystem::path& folder, const std::function<int()>& body);

// 0 when `ok`, else 1 after naming `what` on the error stream: the checks of a body.
int Held(bool ok, const char* what);

}  // namespace testsupport
