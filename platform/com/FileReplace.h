// Files replaced whole. The new content is written completely into a temporary file beside the
// target, flushed to the disk, and only then renamed over the target in one step: a failure
// leaves the old file byte for byte as it was, and a kill leaves at worst a temporary file beside
// it, never part of a file under its name. Failures are std::system_error with the errno.
#pragma once

#include <string>
#include <string_view>

// The complete new content of `target`, waiting beside it in "<target>.tmp" + six characters
// (with the mode of the existing target, else the usual mode of a new file) until PutInPlace.
// Destroyed before that, it removes its file.
class PendingFile {
public:
    PendingFile(const std::string& target, std::string_view bytes);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& Target() const { return target_; }
    const std::string& Path() const { return path_; }
    // Renames the file over the target; afterwards there is nothing left to remove.
    void PutInPlace();

private:
    std::string target_;
    std::string path_;  // empty once put in place
};

// Refuses (EACCES, ENOENT, ENOTDIR, EISDIR, ...) a target the running user may not replace: its
// folder must exist and be writable, and a file already under the name must be writable by that
// user too.
void CheckReplaceable(const std::string& target);

// Checks, writes and puts in place in one call.
void ReplaceFile(const std::string& target, std::string_view bytes);
