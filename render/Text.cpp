#include "render/Text.h"

#include <cctype>

namespace render {

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Formatting codes that take an argument ending with ';'.
bool TakesArgument(char code) {
    switch (code) {
        case 'A': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h': case 'Q': case 'q':
        case 'T': case 't': case 'W': case 'w': case 'S': case 'p':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<QString> ShownTextLines(const std::string& drawingText) {
    std::vector<QString> lines(1);
    // Plain runs are collected as UTF-8 bytes and converted together.
    std::string run;
    auto flush = [&] {
        lines.back() += QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size()));
        run.clear();
    };
    const std::string& t = drawingText;
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n;) {
        const char c = t[i];
        if (c == '\\' && i + 1 < n) {
            const char code = t[i + 1];
            if (code == 'P') {
                flush();
                lines.emplace_back();
                i += 2;
            } else if (code == 'U' && i + 6 < n && t[i + 2] == '+' && IsHex(t[i + 3]) && IsHex(t[i + 4]) &&
                       IsHex(t[i + 5]) && IsHex(t[i + 6])) {
                flush();
                const char32_t u = static_cast<char32_t>(std::stoul(t.substr(i + 3, 4), nullptr, 16));
                lines.back() += QString::fromUcs4(&u, 1);
                i += 7;
            } else if (code == 'U') {
                run += "\\U";  // no character code follows: kept as written
                i += 2;
            } else if (code == '\\' || code == '{' || code == '}') {
                run += code;
                i += 2;
            } else if (code == '~') {
                run += "\xC2\xA0";
                i += 2;
            } else if (TakesArgument(code)) {
                const std::size_t end = t.find(';', i + 2);
                i = end == std::string::npos ? n : end + 1;
            } else if (std::isalpha(static_cast<unsigned char>(code))) {
                i += 2;  // a switch without argument: \L \l \O \o \K \k ...
            } else {
                run += c;
                ++i;
            }
        } else if (c == '{' || c == '}') {
            ++i;
        } else if (c == '%' && i + 2 < n && t[i + 1] == '%') {
            const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i + 2])));
            const char* sign = code == 'c'   ? "\xE2\x8C\x80"
                               : code == 'd' ? "\xC2\xB0"
                               : code == 'p' ? "\xC2\xB1"
                                             : nullptr;
            if (sign != nullptr) {
                run += sign;
                i += 3;
            } else {
                run += c;
                ++i;
            }
        } else {
            run += c;
            ++i;
        }
    }
    flush();
    return lines;
}

}  // namespace render
