#include "server/automation/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <string_view>

#include "platform/com/Com.h"
#include "server/ServerError.h"

namespace drawsrv {

namespace {

// The system variables the server keeps: integer ones with their range, real ones above zero.
struct VariableDef {
    const char* name;
    bool integer;
    double low, high;
    bool applicationWide;
};
constexpr VariableDef kVariables[] = {
    {"SDI", true, 0, 3, true},          {"FILEDIA", true, 0, 1, true},     {"CMDECHO", true, 0, 1, true},
    {"MEASUREMENT", true, 0, 1, false}, {"INSUNITS", true, 0, 24, false},  {"LTSCALE", false, 0, 1e12, false},
    {"TEXTSIZE", false, 0, 1e12, false},
    {"CELWEIGHT", true, -3, 211, false}, {"LWDISPLAY", true, 0, 1, false},
};

// The lineweights a drawing can carry (hundredths of a millimetre): by layer (-1), by block (-2),
// the default (-3) and the standard weights.
constexpr int kLineweights[] = {-3, -2, -1, 0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,
                                50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

bool IsLineweight(long v) {
    for (int w : kLineweights)
        if (w == v) return true;
    return false;
}

const VariableDef* FindVariable(const std::string& name) {
    for (const VariableDef& v : kVariables)
        if (name == v.name) return &v;
    return nullptr;
}

bool IsEnter(wchar_t c) { return c == L'\n' || c == L'\r'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
// A character that may never stand in a path: it could end or change the statement.
bool IsControl(wchar_t c) { return IsControlCharacter(static_cast<char32_t>(c)); }

std::string Utf8(std::wstring_view w) { return WideToUtf8(std::wstring(w)); }

std::string UpperAscii(std::wstring_view w) {
    std::string s;
    for (wchar_t c : w) s.push_back(c < 0x80 ? static_cast<char>(std::towupper(static_cast<wint_t>(c))) : '?');
    return s;
}

std::string ShortText(std::wstring_view w) {
    std::wstring s(w.substr(0, 60));
    for (wchar_t& c : s)
        if (IsControl(c)) c = L' ';
    return Utf8(s) + (w.size() > 60 ? "…" : "");
}

class Parser {
public:
    explicit Parser(const std::wstring& text) : t_(text) {}

    std::vector<CommandAction> Run() {
        std::vector<CommandAction> actions;
        while (pos_ < t_.size()) {
            std::wstring_view word = Input();
            if (word.empty()) continue;  // an empty input at the command prompt does nothing
            // "_" (the English command name) and "." (the built-in command) may precede it.
            while (!word.empty() && (word.front() == L'_' || word.front() == L'.' || word.front() == L'\''))
                word.remove_prefix(1);
            const std::string name = UpperAscii(word);
            if (name == "VBASTMT") {
                actions.push_back(Statement());
            } else if (const VariableDef* v = FindVariable(name)) {
                actions.push_back(Variable(*v));
            } else {
                Fail("Неизвестная команда: «" + ShortText(word) + "»; ничего не выполнено");
            }
        }
        return actions;
    }

private:
    // One input ended by a blank or Enter; false at the end of the text without an ending.
    std::wstring_view Input() {
        const std::size_t start = pos_;
        while (pos_ < t_.size() && !IsBlank(t_[pos_]) && !IsEnter(t_[pos_])) ++pos_;
        const std::wstring_view word(t_.data() + start, pos_ - start);
        if (pos_ >= t_.size()) {
            if (!word.empty())
                Fail("Ввод «" + ShortText(word) + "» не завершён пробелом или Enter; ничего не выполнено");
            return word;
        }
        if (t_[pos_] == L'\r' && pos_ + 1 < t_.size() && t_[pos_ + 1] == L'\n') ++pos_;
        ++pos_;
        return word;
    }

    CommandAction Variable(const VariableDef& v) {
        if (pos_ >= t_.size())
            Fail(std::string("Для системной переменной ") + v.name + " не введено значение; ничего не выполнено");
        const std::wstring_view value = Input();
        CommandAction a;
        a.kind = CommandAction::Kind::SetVariable;
        a.name = v.name;
        a.applicationWide = v.applicationWide;
        if (value.empty()) {  // Enter keeps the current value
            a.value.clear();
            return a;
        }
        const std::string text = Utf8(value);
        double number = 0.0;
        std::size_t used = 0;
        try {
            number = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        const bool integral = number == std::floor(number);
        if (used != text.size() || !std::isfinite(number) || (v.integer && !integral) || number < v.low ||
            number > v.high || (!v.integer && number <= 0.0)) {
            std::string range = v.integer ? "целое от " + FormatNumber(v.low) + " до " + FormatNumber(v.high)
                                          : "число больше нуля";
            Fail("Недопустимое значение «" + ShortText(value) + "» системной переменной " + v.name +
                 " (допустимо " + range + "); ничего не выполнено");
        }
        a.value = v.integer ? std::to_string(static_cast<long>(number)) : FormatNumber(number);
        if (std::string_view(v.name) == "CELWEIGHT" && !IsLineweight(static_cast<long>(number)))
            Fail("Недопустимое значение «" + ShortText(value) +
                 "» системной переменной CELWEIGHT: вес линии задаётся в сотых долях миллиметра одним из "
                 "стандартных значений (0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, "
                 "120, 140, 158, 200, 211) или -1 (по слою), -2 (по блоку), -3 (по умолчанию); ничего не выполнено");
        return a;
    }

    void SkipBlanks() {
        while (pos_ < t_.size() && IsBlank(t_[pos_])) ++pos_;
    }

    // A dotted name such as "Application.Documents.Open", blanks allowed around the dots.
    std::string DottedName() {
        std::string name;
        while (true) {
            SkipBlanks();
            const std::size_t start = pos_;
            while (pos_ < t_.size() && (std::iswalnum(static_cast<wint_t>(t_[pos_])) || t_[pos_] == L'_')) ++pos_;
            if (start == pos_) break;
            name += UpperAscii(std::wstring_view(t_.data() + start, pos_ - start));
            SkipBlanks();
            if (pos_ < t_.size() && t_[pos_] == L'.') {
                name += '.';
                ++pos_;
                continue;
            }
            break;
        }
        return name;
    }

    // A quoted string: a doubled quote inside stands for one quote. A control character (a line
    // break above all) refuses the statement: a path must never change what the statement does.
    std::string QuotedPath() {
        SkipBlanks();
        if (pos_ >= t_.size() || t_[pos_] != L'"') Fail("В инструкции ожидался путь в кавычках; ничего не выполнено");
        ++pos_;
        std::wstring path;
        while (true) {
            if (pos_ >= t_.size()) Fail("Путь в инструкции не закрыт кавычкой; ничего не выполнено");
            const wchar_t c = t_[pos_++];
            if (c == L'"') {
                if (pos_ < t_.size() && t_[pos_] == L'"') {
                    path.push_back(L'"');
                    ++pos_;
                    continue;
                }
                break;
            }
            if (IsControl(c)) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                Fail("Путь в инструкции содержит управляющий символ (" + std::string(code) +
                     "); инструкция отклонена, ничего не выполнено");
            }
            path.push_back(c);
        }
        if (path.empty()) Fail("Путь в инструкции пуст; ничего не выполнено");
        return Utf8(path);
    }

    CommandAction Statement() {
        const std::size_t start = pos_;
        const std::string name = DottedName();
        CommandAction a;
        if (name == "APPLICATION.DOCUMENTS.OPEN")
            a.kind = CommandAction::Kind::OpenDrawing;
        else if (name == "THISDRAWING.SAVEAS")
            a.kind = CommandAction::Kind::SaveActiveAs;
        else {
            std::size_t end = start;
            while (end < t_.size() && !IsEnter(t_[end])) ++end;
            Fail("Неизвестная инструкция: «" + ShortText(std::wstring_view(t_.data() + start, end - start)) +
                 "»; ничего не выполнено");
        }
        SkipBlanks();
        if (pos_ >= t_.size() || t_[pos_] != L'(')
            Fail("В инструкции ожидалась открывающая скобка; ничего не выполнено");
        ++pos_;
        a.path = QuotedPath();
        SkipBlanks();
        if (pos_ >= t_.size() || t_[pos_] != L')')
            Fail("В инструкции ожидалась закрывающая скобка; ничего не выполнено");
        ++pos_;
        SkipBlanks();
        if (pos_ >= t_.size()) Fail("Инструкция не завершена нажатием Enter (перевод строки); ничего не выполнено");
        if (!IsEnter(t_[pos_])) Fail("После инструкции стоят лишние символы; ничего не выполнено");
        if (t_[pos_] == L'\r' && pos_ + 1 < t_.size() && t_[pos_ + 1] == L'\n') ++pos_;
        ++pos_;
        return a;
    }

    const std::wstring& t_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<CommandAction> ParseCommandLine(const std::wstring& text) { return Parser(text).Run(); }

}  // namespace drawsrv
