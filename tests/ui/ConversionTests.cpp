#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/SysUtils.h"

namespace {

// Sets the decimal separator for one test and puts the old one back.
class SeparatorScope {
public:
    explicit SeparatorScope(char separator) : old_(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorScope() { SetDecimalSeparator(old_); }

private:
    char old_;
};

struct FloatCase {
    char separator;
    const char* text;
    double value;
};

TEST(Conversions, StrToFloatAcceptsBlanksSignSeparatorAndExponent) {
    const FloatCase cases[] = {
        {',', "12", 12.0},        {',', "  11,9  ", 11.9},   {',', "-1,5", -1.5},
        {',', "+16", 16.0},       {',', ",5", 0.5},          {',', "5,", 5.0},
        {',', "1,5e3", 1500.0},   {',', "1E-2", 0.01},       {',', "2e+2", 200.0},
        {'.', "12.25", 12.25},    {'.', "\t-0.5 ", -0.5},    {'.', "1e-400", 0.0},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.separator + "' " + c.text);
        SeparatorScope scope(c.separator);
        EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value);
    }
}

TEST(Conversions, StrToFloatRejectsWhatIsNotANumberWithTheLibraryMessage) {
    const FloatCase cases[] = {
        {',', "", 0}, {',', "   ", 0}, {',', "abc", 0}, {',', "11.9", 0}, {',', "1,5,", 0},
        {',', "1e", 0}, {',', "1 2", 0}, {',', "--1", 0}, {',', ",", 0}, {',', "1e400", 0},
        {'.', "11,9", 0}, {'.', "12px", 0}, {'.', "nan", 0}, {'.', "inf", 0}, {'.', "0x10", 0},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.separator + "' " + c.text);
        SeparatorScope scope(c.separator);
        try {
            StrToFloat(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

// A message quotes a value of any length at a normal size: up to forty characters whole, a longer
// one cut there (never inside a character) and its length named.
TEST(Conversions, LongValueIsQuotedCutWithItsLength) {
    const std::string forty(40, '7');
    auto repeated = [](const char* text, int times) {
        std::string all;
        for (int i = 0; i < times; ++i) all += text;
        return all;
    };
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {forty, forty},
        {forty + "1", forty + "… (всего 41 знак)"},
        {forty + "12", forty + "… (всего 42 знака)"},
        {forty + "12345", forty + "… (всего 45 знаков)"},
        {forty + std::string(71, '1'), forty + "… (всего 111 знаков)"},
        {forty + std::string(81, '1'), forty + "… (всего 121 знак)"},
        {forty + std::string(2000000 - 40, '1'), forty + "… (всего 2000000 знаков)"},
        // Characters, not bytes: forty two-byte letters stay whole, and a cut never splits one.
        {std::string(39, ' ') + "Ёж", std::string(39, ' ') + "Ё… (всего 41 знак)"},
        {repeated("Ж", 40), repeated("Ж", 40)},
        {repeated("Ж", 50), repeated("Ж", 40) + "… (всего 50 знаков)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(ValueForMessage(c.text), c.shown);
    }
    // The conversions' messages quote the text so.
    SeparatorScope scope(',');
    for (const auto& convert :
         {+[](const std::string& t) { StrToFloat(t); }, +[](const std::string& t) { StrToInt(t); }}) {
        try {
            convert(forty + "x");
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("'" + forty + "… (всего 41 знак)' is not a valid"))
                << error.what();
        }
    }
}

TEST(Conversions, FloatToStrUsesGeneralFormatWithFifteenDigits) {
    struct Case {
        char separator;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {',', 0.0, "0"},
        {',', -0.0, "0"},
        {',', 12.0, "12"},
        {',', 12.5, "12,5"},
        {'.', 12.5, "12.5"},
        {',', -0.25, "-0,25"},
        {',', 0.1 + 0.2, "0,3"},
        {',', 1.0 / 3.0, "0,333333333333333"},
        {',', 123456789012345.0, "123456789012345"},
        {',', 1e15, "1E15"},
        {',', 1.5e20, "1,5E20"},
        {',', 0.0001, "0,0001"},
        {',', 0.00001, "1E-5"},
        {',', -2.5e-7, "-2,5E-7"},
        {',', 999999999999999.9, "1E15"},
        {',', std::numeric_limits<double>::infinity(), "INF"},
        {',', -std::numeric_limits<double>::infinity(), "-INF"},
        {',', std::nan(""), "NAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SeparatorScope scope(c.separator);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
}

TEST(Conversions, FloatToStrReadsBackThroughStrToFloat) {
    SeparatorScope scope(',');
    for (double value : {12.0, 11.9, 250.75, 1e-3, 6.02e23, -1e-9})
        EXPECT_NEAR(StrToFloat(FloatToStr(value)), value, std::fabs(value) * 1e-14);
}

TEST(Conversions, IntegerTexts) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-16), "-16");
    EXPECT_EQ(IntToStr(std::numeric_limits<int>::min()), "-2147483648");

    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"12", 12}, Case{"  -7", -7}, Case{"+3", 3}, Case{"$1F", 31},
                          Case{"0x10", 16}, Case{"2147483647", 2147483647},
                          Case{"-2147483648", std::numeric_limits<int>::min()}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
    for (const char* text : {"", "abc", "1,5", "12 ", "2147483648", "-2147483649", "0x", "$", "99999999999999999999"}) {
        SCOPED_TRACE(text);
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(Conversions, FileNameHelpers) {
    EXPECT_EQ(ExtractFileDir("/opt/veltor/bin/veltor"), "/opt/veltor/bin");
    EXPECT_EQ(ExtractFileDir("/veltor"), "/");
    EXPECT_EQ(ExtractFileDir("veltor"), "");
    EXPECT_FALSE(FileExists("/"));
    EXPECT_FALSE(FileExists("/no/such/file"));
    EXPECT_TRUE(FileExists("/proc/self/status"));
}

}  // namespace
