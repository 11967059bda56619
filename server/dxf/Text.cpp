#include "server/dxf/Text.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/com/CodePage1251.h"
#include "platform/com/Com.h"

namespace drawsrv {

namespace {

// The bytes 0x80..0x9F of code page 1252 (0xA0..0xFF are Latin-1).
constexpr std::array<std::uint16_t, 32> kCp1252Low = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178};

void AppendEscape(std::string& out, char32_t cp) {
    auto one = [&](unsigned v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\U+%04X", v);
        out += buf;
    };
    if (cp >= 0x10000) {  // written as its UTF-16 pair, as 16-bit programs hold it
        cp -= 0x10000;
        one(0xD800 + static_cast<unsigned>(cp >> 10));
        one(0xDC00 + static_cast<unsigned>(cp & 0x3FF));
    } else {
        one(static_cast<unsigned>(cp));
    }
}

// A character of the drawing's form: kept when the code page has it, escaped otherwise.
void AppendDrawingChar(std::string& out, char32_t cp) {
    if (cp < 0x80 || Cp1251Byte(cp) != 0)
        AppendUtf8(out, cp);
    else
        AppendEscape(out, cp);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The canonical form of escapes: an escape of a character the code page has (other programs
// write whole Cyrillic texts so) becomes the character; the others get upper-case digits.
// Escapes of ASCII characters stay, so that no escape can turn into a control sequence.
std::string NormalizeEscapes(std::string s) {
    if (s.find("\\U+") == std::string::npos && s.find("\\u+") == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 6 < s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
            int v = 0;
            bool hex = true;
            for (int k = 3; k < 7; ++k) {
                const int d = HexDigit(s[i + static_cast<std::size_t>(k)]);
                hex = hex && d >= 0;
                v = v * 16 + (d < 0 ? 0 : d);
            }
            if (hex) {
                const auto cp = static_cast<char32_t>(v);
                if (cp >= 0x80 && Cp1251Byte(cp) != 0)
                    AppendUtf8(out, cp);
                else
                    AppendEscape(out, cp);
                i += 6;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

}  // namespace

std::string ToDrawingText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) AppendDrawingChar(out, NextUtf8CodePoint(utf8, i));
    return NormalizeEscapes(std::move(out));
}

std::string ToDrawingText(const std::wstring& wide) {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t w : wide) {
        auto cp = static_cast<char32_t>(w);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        AppendDrawingChar(out, cp);
    }
    return NormalizeEscapes(std::move(out));
}

void AppendCp1251(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const char32_t cp = NextUtf8CodePoint(utf8, i);
        const unsigned char b = Cp1251Byte(cp);
        if (b)
            out.push_back(static_cast<char>(b));
        else
            AppendEscape(out, cp);
    }
}

CodePage CodePageFromName(std::string_view name) {
    std::string n;
    for (char c : name)
        if (c != ' ') n.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    if (n == "ANSI_1251") return CodePage::Cp1251;
    if (n == "UTF-8" || n == "UTF8") return CodePage::Utf8;
    return CodePage::Cp1252;
}

std::string DecodeText(std::string_view bytes, CodePage codePage) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        char32_t cp;
        switch (codePage) {
            case CodePage::Cp1251:
                cp = Cp1251CodePoint(c);
                ++i;
                break;
            case CodePage::Cp1252:
                cp = c < 0xA0 ? kCp1252Low[c - 0x80] : c;
                ++i;
                break;
            case CodePage::Utf8:
            default: cp = NextUtf8CodePoint(bytes, i); break;
        }
        AppendDrawingChar(out, cp == 0 ? char32_t{'?'} : cp);
    }
    return NormalizeEscapes(std::move(out));
}

}  // namespace drawsrv
