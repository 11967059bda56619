#include "platform/ui/IniFiles.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/com/CodePage1251.h"
#include "platform/com/Com.h"
#include "platform/com/FileReplace.h"

// The file as lines without their endings, in the file's own bytes: code page 1251, or UTF-8
// for a file of the program's earlier builds (well-formed UTF-8 holding more than ASCII).
struct IniText {
    std::vector<std::string> lines;
    bool utf8 = false;
    // The line's text as UTF-8.
    std::string Decoded(const std::string& line) const { return utf8 ? line : Cp1251ToUtf8(line); }
};

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A project file is a few hundred bytes; anything near this is not one.
constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;
const char* const kMaxFileSizeText = "16 МБ";

// A file holding a NUL byte: no text is one (a picture, an archive, UTF-16 text), and rewritten
// as lines of text it would be broken.
struct NotText {};
const char* const kNotText = "это не текстовый файл (в нём есть нулевые байты)";

// The file's text; nullopt when there is no file. Anything else than a regular file the user
// may read is refused with the system's error, before it is read; a file that is not text
// throws NotText.
std::optional<IniText> Load(const std::string& fileName) {
    std::optional<std::string> read = ReadRegularFile(fileName, kMaxFileSize);
    if (!read) return std::nullopt;
    std::string& bytes = *read;
    if (bytes.find('\0') != std::string::npos) throw NotText{};
    IniText text;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes.erase(0, 3);
        text.utf8 = true;
    } else {
        text.utf8 = std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }) && IsUtf8(bytes);
    }
    // CR LF, LF and CR alone each end a line, as the editors that may have written it end them.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        text.lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return text;
}

// "[name]" → name; nullopt for any other line.
std::optional<std::string> SectionName(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '[') return std::nullopt;
    const std::string trimmed = Trimmed(line);
    const std::size_t close = trimmed.find(']');
    return Trimmed(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// "key = value" → key; nullopt for a line without '='.
std::optional<std::string> KeyName(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    return Trimmed(line.substr(0, equals));
}

std::string ValueOf(const std::string& line) {
    std::string value = Trimmed(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

// Lines [first, last) of the first section of that name; nullopt when there is none.
struct SectionRange {
    std::size_t header, first, last;
};

std::optional<SectionRange> FindSection(const IniText& text, const std::string& section) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const auto name = SectionName(text.lines[i]);
        if (!name || !SameButForLatinCase(text.Decoded(*name), section)) continue;
        std::size_t last = i + 1;
        while (last < text.lines.size() && !SectionName(text.lines[last])) ++last;
        return SectionRange{i, i + 1, last};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const IniText& text, const SectionRange& range, const std::string& ident) {
    for (std::size_t i = range.first; i < range.last; ++i) {
        const auto key = KeyName(text.lines[i]);
        if (key && SameButForLatinCase(text.Decoded(*key), ident)) return i;
    }
    return std::nullopt;
}

// A line break inside a value would start a new line of the file: it is written as a blank.
std::string OneLine(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

}  // namespace

TMemIniFile::TMemIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    const std::string cannotOpen = "Не удалось открыть файл «" + fileName_ + "»: ";
    try {
        if (std::optional<IniText> text = Load(fileName_)) text_ = std::make_shared<const IniText>(*std::move(text));
    } catch (const std::system_error& error) {
        throw EIniFileException(cannotOpen + FileFailureReason(error, FileAccess::Read));
    } catch (const NotText&) {
        throw EIniFileException(cannotOpen + kNotText);
    }
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& defaultValue) const {
    if (!text_) return defaultValue;
    const auto range = FindSection(*text_, section);
    if (!range) return defaultValue;
    const auto line = FindKey(*text_, *range, ident);
    return line ? text_->Decoded(ValueOf(text_->lines[*line])) : defaultValue;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
    return TMemIniFile(fileName_).ReadString(section, ident, defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    WriteStrings(section, {{ident, value}});
}

void TIniFile::WriteStrings(const std::string& section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    const std::string cannotWrite = "Unable to write to " + fileName_;
    // Text in code page 1251; a character it cannot hold stops the write before the file is touched.
    auto encoded = [&](const std::string& utf8) {
        char32_t missing = 0;
        if (auto bytes = Utf8ToCp1251(utf8, &missing)) return *std::move(bytes);
        std::string character;
        AppendUtf8(character, missing);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing));
        throw EIniFileException(cannotWrite + ": знак «" + character + "» (" + code +
                                ") нельзя записать в кодовой странице 1251, файл оставлен как был");
    };

    // Why the system refused, after the message of the class library.
    auto refused = [&](const std::system_error& error) {
        return EIniFileException(cannotWrite + ": " + FileFailureReason(error, FileAccess::Write));
    };
    IniText text;
    try {
        text = Load(fileName_).value_or(IniText{});
    } catch (const std::system_error& error) {
        throw refused(error);
    } catch (const NotText&) {
        throw EIniFileException(cannotWrite + ": " + kNotText + ", файл оставлен как был");
    }
    // A file of an earlier build is written in code page 1251 as a whole.
    if (text.utf8) {
        for (std::string& line : text.lines) line = encoded(line);
        text.utf8 = false;
    }
    const std::string sectionHeader = encoded("[" + section + "]");
    for (const auto& [ident, value] : values) {
        const std::string entry = encoded(Trimmed(ident) + "=" + OneLine(value));
        if (const auto range = FindSection(text, section)) {
            if (const auto line = FindKey(text, *range, ident)) {
                text.lines[*line] = entry;
            } else {
                // After the section's last non-empty line, so blank lines before the next section stay.
                std::size_t at = range->last;
                while (at > range->first && Trimmed(text.lines[at - 1]).empty()) --at;
                text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
            }
        } else {
            text.lines.push_back(sectionHeader);
            text.lines.push_back(entry);
        }
    }

    std::string bytes;
    for (const std::string& line : text.lines) bytes += line + "\r\n";
    // What the reader would refuse is not written: the file would open no more.
    if (bytes.size() > kMaxFileSize)
        throw EIniFileException(cannotWrite + ": файл стал бы больше " + kMaxFileSizeText +
                                " и больше не открылся бы, файл оставлен как был");
    try {
        ReplaceFile(fileName_, bytes);
    } catch (const std::system_error& error) {
        throw refused(error);
    }
}
