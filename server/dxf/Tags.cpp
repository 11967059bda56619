#include "server/dxf/Tags.h"

#include <charconv>
#include <cmath>

#include "server/ServerError.h"

namespace drawsrv::dxf {

void TagWriter::Code(int code) {
    char buf[16];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, code);
    (void)ec;
    out_.append(buf, p);
    out_.push_back('\n');
}

void TagWriter::Int(int code, long long value) {
    Code(code);
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out_.append(buf, p);
    out_.push_back('\n');
}

void TagWriter::Real(int code, double value) {
    Code(code);
    if (value == 0.0 || !std::isfinite(value)) value = 0.0;  // no "-0"; nothing non-finite enters a drawing
    char buf[40];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out_.append(buf, p);
    out_.push_back('\n');
}

void TagWriter::Point(int code, geo::Vec2 pt) {
    Real(code, pt.x);
    Real(code + 10, pt.y);
    Real(code + 20, 0.0);
}

void TagWriter::Text(int code, std::string_view utf8) {
    Code(code);
    std::size_t start = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '^' && c != 0x7F) continue;
        AppendCp1251(out_, utf8.substr(start, i - start));
        if (c == '^') {
            out_ += "^ ";
        } else if (c == 0x7F) {
            out_ += "\\U+007F";
        } else {
            out_.push_back('^');
            out_.push_back(static_cast<char>(c + 64));
        }
        start = i + 1;
    }
    AppendCp1251(out_, utf8.substr(start));
    out_.push_back('\n');
}

void TagWriter::Handle(int code, unsigned long handle) {
    Code(code);
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, handle, 16);
    (void)ec;
    for (char* c = buf; c != p; ++c)
        if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 32);
    out_.append(buf, p);
    out_.push_back('\n');
}

// ---------------------------------------------------------------------------------------------
namespace {

[[noreturn]] void Malformed(std::size_t line, const std::string& what) {
    Fail("строка " + std::to_string(line) + ": " + what);
}

}  // namespace

std::string_view Trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    return v;
}

std::vector<Tag> ReadTags(std::string_view file) {
    static constexpr std::string_view kBinary = "AutoCAD Binary DXF";
    if (file.substr(0, kBinary.size()) == kBinary) Fail("двоичный формат DXF не поддерживается");
    if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);

    std::vector<Tag> tags;
    tags.reserve(file.size() / 12);
    std::size_t pos = 0, line = 0;
    auto nextLine = [&](std::string_view& out) {
        if (pos >= file.size()) return false;
        std::size_t end = file.find('\n', pos);
        if (end == std::string_view::npos) end = file.size();
        out = file.substr(pos, end - pos);
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        pos = end + 1;
        ++line;
        return true;
    };
    std::string_view codeLine, valueLine;
    while (nextLine(codeLine)) {
        const std::string_view c = Trimmed(codeLine);
        if (c.empty() && pos >= file.size()) break;  // blank last line
        int code = 0;
        auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
        if (ec != std::errc() || p != c.data() + c.size() || c.empty() || code < -5 || code > 1071)
            Malformed(line, "ожидался код группы (целое число), а стоит «" +
                                std::string(c.substr(0, 40)) + "»");
        const std::size_t codeLineNo = line;
        if (!nextLine(valueLine)) Malformed(codeLineNo, "файл оборван: после кода группы нет значения");
        for (char ch : valueLine)
            if (ch == '\0') Malformed(line, "в значении стоит нулевой байт (файл повреждён или двоичный)");
        tags.push_back(Tag{code, valueLine, codeLineNo});
    }
    return tags;
}

double RealValue(const Tag& tag) {
    const std::string_view v = Trimmed(tag.value);
    double d = 0.0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || p != v.data() + v.size() || v.empty() || !std::isfinite(d))
        Malformed(tag.line, "код " + std::to_string(tag.code) + ": ожидалось число, а стоит «" +
                                std::string(v.substr(0, 40)) + "»");
    return d;
}

long IntValue(const Tag& tag) {
    const std::string_view v = Trimmed(tag.value);
    long n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc() && p == v.data() + v.size() && !v.empty()) return n;
    // Some programs write integers as reals ("1.0").
    const double d = RealValue(tag);
    if (d != std::floor(d) || std::fabs(d) > 2e9)
        Malformed(tag.line, "код " + std::to_string(tag.code) + ": ожидалось целое число");
    return static_cast<long>(d);
}

unsigned long HandleValue(const Tag& tag) {
    const std::string_view v = Trimmed(tag.value);
    if (v.empty()) return 0;
    unsigned long h = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), h, 16);
    if (ec != std::errc() || p != v.data() + v.size())
        Malformed(tag.line, "код " + std::to_string(tag.code) + ": ожидался шестнадцатеричный номер объекта");
    return h;
}

std::string TextValue(const Tag& tag, CodePage codePage) {
    std::string s = DecodeText(tag.value, codePage);
    if (s.find('^') == std::string::npos) return s;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '^' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == ' ') {
                out.push_back('^');
                ++i;
                continue;
            }
            if (n >= '@' && n <= '_') {
                out.push_back(static_cast<char>(n - 64));
                ++i;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

std::string Upper(std::string_view name) {
    std::string u(name);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return u;
}

}  // namespace drawsrv::dxf
