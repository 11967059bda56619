// The INI file of the class library, with the rules of the system's profile functions: sections
// and keys found without regard to case, values read without the blanks around them (and
// without one pair of enclosing quotes), every write going straight to the file and leaving
// every other section, key and comment of it as it was. The file is text in code page 1251 with
// CR LF line ends (a line read may end in CR LF, LF or CR alone); a file in UTF-8 (as the program's earlier builds wrote) is read as such and
// written in code page 1251. A file holding a NUL byte is no text: it is neither read nor
// written. A write replaces the file whole, in one step, or not at all (the user's own link or
// root's is followed, another user's refused; owner, group, mode, ACL and extended attributes
// stay). Another user's file that the user may write (a colleague's project in a shared
// folder) is written in place under a lock, keeping all it has; one the user may not write is
// refused with its owner named. A read takes one state of the file: it waits a moment for such
// a write to end. Only a regular file is read: a FIFO, a device or a folder under the name is
// refused without waiting on it.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A write the system refuses: "Unable to write to %s: " and the cause in the user's words. Also
// a file that is there but cannot be read (not a regular file, no read access, not text): "Не
// удалось открыть файл «%s»: " and the cause.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IniText;

// The INI file read once, whole, when it is made: every value then comes from that one state of
// the file, whatever another program writes to it meanwhile. Raises EIniFileException for a
// file that is there but cannot be read or is not text; a missing file reads as empty.
class TMemIniFile {
public:
    explicit TMemIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // The key's value, or `defaultValue` when the file, the section or the key is missing. A key
    // present with an empty value reads as the empty text.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;

private:
    std::string fileName_;
    std::shared_ptr<const IniText> text_;  // null: no file
};

class TIniFile {
public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

    const std::string& FileName() const { return fileName_; }

    // The key's value, or `defaultValue` when the file, the section or the key is missing. A key
    // present with an empty value reads as the empty text. Raises EIniFileException for a file
    // that is there but cannot be read or is not text. Each call reads the file anew.
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
    // Sets the key's value, adding the key or the section when missing; creates the file.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    // Sets every key's value, in order, with one write of the file. Raises EIniFileException
    // ("Unable to write to <file>: <cause>") when the system refuses the write, when the file there
    // is not text, when a value holds a character code page 1251 does not have, or when the file
    // would grow beyond what a read takes (16 MB); the file is then left byte for byte as it was.
    void WriteStrings(const std::string& section, const std::vector<std::pair<std::string, std::string>>& values);

private:
    std::string fileName_;
};
