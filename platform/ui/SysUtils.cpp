#include "platform/ui/SysUtils.h"

#include <QLocale>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

// The system locale's separator, read once; a single character as the old library kept it.
char SystemDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80) return static_cast<char>(point.at(0).unicode());
    return '.';
}

std::atomic<char>& Separator() {
    static std::atomic<char> separator{SystemDecimalSeparator()};
    return separator;
}

bool IsBlank(char c) { return c == ' ' || (c > 0 && c < ' '); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(const std::string& text, const char* rest) { return "'" + ValueForMessage(text) + "'" + rest; }

bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// "знак", "знака" or "знаков", as the number asks.
const char* Characters(std::size_t count) {
    const std::size_t lastTwo = count % 100, last = count % 10;
    if (last == 1 && lastTwo != 11) return "знак";
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return "знака";
    return "знаков";
}

}  // namespace

char DecimalSeparator() { return Separator().load(); }

void SetDecimalSeparator(char separator) { Separator().store(separator); }

double StrToFloat(const std::string& text) {
    const char separator = DecimalSeparator();
    auto fail = [&]() -> double {
        throw EConvertError(Quoted(text, " is not a valid floating point value"));
    };

    // Rewrite the number in the C locale's form ('.' and 'e') after checking its shape, so
    // that strtod reads exactly what was accepted here.
    std::string plain;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    std::size_t mantissaDigits = 0;
    while (i < n && IsDigit(text[i])) { plain += text[i++]; ++mantissaDigits; }
    if (i < n && text[i] == separator) {
        plain += '.';
        ++i;
        while (i < n && IsDigit(text[i])) { plain += text[i++]; ++mantissaDigits; }
    }
    if (mantissaDigits == 0) return fail();
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) { plain += text[i++]; ++exponentDigits; }
        if (exponentDigits == 0) return fail();
    }
    while (i < n && IsBlank(text[i])) ++i;
    if (i != n) return fail();

    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    // An overflow is not a value either; an underflow reads as the nearest value (zero).
    if (errno == ERANGE && std::isinf(value)) return fail();
    return value;
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0) return "0";

    // Fifteen significant digits, rounded once: d.dddddddddddddde±x.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string_view all(buffer);
    const std::size_t ePos = all.find('e');
    const bool negative = all.front() == '-';
    std::string digits;
    for (char c : all.substr(0, ePos))
        if (IsDigit(c)) digits += c;
    const int exponent = std::atoi(buffer + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    const char separator = DecimalSeparator();
    std::string out = negative ? "-" : "";
    // Fixed notation while the integer part fits the fifteen digits and at most three zeros
    // follow the separator; scientific otherwise.
    if (exponent <= 14 && exponent >= -4) {
        // Fixed notation.
        if (exponent < 0) {
            out += '0';
            out += separator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += separator;
                out += digits.substr(intDigits);
            }
        }
    } else {
        // Scientific notation: the shortest exponent, a sign only when negative.
        out += digits[0];
        if (digits.size() > 1) {
            out += separator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

std::string IntToStr(int value) { return std::to_string(value); }

int StrToInt(const std::string& text) {
    auto fail = [&]() -> int { throw EConvertError(Quoted(text, " is not a valid integer value")); };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == n) return fail();
    long long value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        int digit;
        if (IsDigit(c)) digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return fail();
        value = value * base + digit;
        if (value > static_cast<long long>(INT_MAX) + 1) return fail();
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return fail();
    return static_cast<int>(value);
}

std::string ValueForMessage(const std::string& text) {
    // Characters are counted as UTF-8 sequences; the cut never splits one.
    std::size_t count = 0, cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!StartsCharacter(text[i])) continue;
        if (count == kMessageValueLength) cut = i;
        ++count;
    }
    if (count <= kMessageValueLength) return text;
    return text.substr(0, cut) + "… (всего " + std::to_string(count) + " " + Characters(count) + ")";
}

std::string ExtractFileDir(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return fileName.substr(0, slash);
}

bool FileExists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(fileName), error);
}
