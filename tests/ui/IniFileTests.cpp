#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/IniFiles.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(IniFile, ReadsValuesWithTheProfileRules) {
    const fs::path file = testsupport::FreshOutputDir("ini_read") / "p.vlt";
    WriteText(file,
              "; a comment\r\n"
              "[Other]\r\n"
              "B1=99\r\n"
              "[ main parameters ]\r\n"
              "  b1 =  14 \r\n"
              "B2=\r\n"
              "B3=\"230\"\r\n"
              "B4='x\r\n"
              "B1=15\r\n"
              "V1=Треугольная\r\n"
              "garbage line without equals\r\n"
              "[Main Parameters]\r\n"
              "B5=170\r\n");
    const TIniFile ini(file.string());
    EXPECT_EQ(ini.ReadString("Main Parameters", "B1", "12"), "14");     // case, blanks, first wins
    EXPECT_EQ(ini.ReadString("Main Parameters", "B2", "200"), "");      // present but empty
    EXPECT_EQ(ini.ReadString("Main Parameters", "B3", "200"), "230");   // one pair of quotes
    EXPECT_EQ(ini.ReadString("Main Parameters", "B4", "200"), "'x");    // unpaired quote stays
    EXPECT_EQ(ini.ReadString("Main Parameters", "V1", ""), "Треугольная");
    EXPECT_EQ(ini.ReadString("Main Parameters", "B5", "120"), "120");   // only the first section
    EXPECT_EQ(ini.ReadString("Missing", "B1", "12"), "12");
    EXPECT_EQ(TIniFile((file.parent_path() / "none.vlt").string()).ReadString("Main Parameters", "B1", "12"), "12");
}

TEST(IniFile, WriteKeepsEveryOtherSectionKeyAndComment) {
    const fs::path file = testsupport::FreshOutputDir("ini_write") / "p.vlt";
    const std::string before =
        "; written by hand\r\n"
        "[Main Parameters]\r\n"
        "B1=12\r\n"
        "Comment=keep me\r\n"
        "\r\n"
        "[Other]\r\n"
        "x = 1\r\n";
    WriteText(file, before);
    TIniFile ini(file.string());
    ini.WriteString("Main Parameters", "B1", "16");
    ini.WriteString("Main Parameters", "B2", "250");
    ini.WriteString("Extra", "k", "v");
    EXPECT_EQ(ReadText(file),
              "; written by hand\r\n"
              "[Main Parameters]\r\n"
              "B1=16\r\n"
              "Comment=keep me\r\n"
              "B2=250\r\n"
              "\r\n"
              "[Other]\r\n"
              "x = 1\r\n"
              "[Extra]\r\n"
              "k=v\r\n");
}

TEST(IniFile, WriteCreatesTheFileAndValuesReadBackExactly) {
    const fs::path file = testsupport::FreshOutputDir("ini_create") / "new.vlt";
    TIniFile ini(file.string());
    const std::string longValue(100000, '7');
    const std::string binary("\x01\x02\xff\xfe\x7f", 5);
    ini.WriteString("Main Parameters", "B1", "12,5");
    ini.WriteString("Main Parameters", "B2", longValue);
    ini.WriteString("Main Parameters", "B3", binary);
    ini.WriteString("Main Parameters", "B4", "two\nlines");
    EXPECT_EQ(ini.ReadString("Main Parameters", "B1", ""), "12,5");
    EXPECT_EQ(ini.ReadString("Main Parameters", "B2", ""), longValue);
    EXPECT_EQ(ini.ReadString("Main Parameters", "B3", ""), binary);
    // A line break cannot make a key of its own.
    EXPECT_EQ(ini.ReadString("Main Parameters", "B4", ""), "two lines");
    EXPECT_EQ(ini.ReadString("Main Parameters", "lines", "none"), "none");
}

TEST(IniFile, RefusedWriteRaisesAndLeavesTheFile) {
    const fs::path dir = testsupport::FreshOutputDir("ini_refused");
    // A path below a regular file cannot be created, not even by root.
    WriteText(dir / "plain", "not a folder");
    const std::string target = (dir / "plain" / "p.vlt").string();
    try {
        TIniFile(target).WriteString("Main Parameters", "B1", "12");
        ADD_FAILURE() << "write succeeded";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + target);
    }
    EXPECT_EQ(ReadText(dir / "plain"), "not a folder");
}

}  // namespace
