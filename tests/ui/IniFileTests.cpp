#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/ui/IniFiles.h"
#include "tests/support/FileFaults.h"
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
    const std::string binary = "\x01\x02Ёё№\x7f";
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

// The project's option rows in code page 1251, as the profile functions write them.
const std::string kCp1251Options =
    "V1=\xD2\xF0\xE5\xF3\xE3\xEE\xEB\xFC\xED\xE0\xFF\r\n"  // Треугольная
    "V2=\xCD\xE5\xF2\r\n"                                   // Нет
    "V3=\xC4\xE0\r\n";                                      // Да

TEST(IniFile, ReadsCodePage1251AndEarlierUtf8FilesAndWritesCodePage1251WithCrLf) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"code page 1251", "; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n[Main Parameters]\r\nB1=12\r\n" +
                               kCp1251Options + "[Other]\r\nk=\xC2\r\n"},
        {"utf-8 of an earlier build",
         "; комментарий\n[Main Parameters]\nB1=12\nV1=Треугольная\nV2=Нет\nV3=Да\n[Other]\nk=В\n"},
        {"utf-8 with a byte order mark",
         "\xEF\xBB\xBF; комментарий\r\n[Main "
         "Parameters]\r\nB1=12\r\nV1=Треугольная\r\nV2=Нет\r\nV3=Да\r\n[Other]\r\nk=В\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = testsupport::FreshOutputDir("ini_code_page") / "p.vlt";
        WriteText(file, c.bytes);
        TIniFile ini(file.string());
        EXPECT_EQ(ini.ReadString("Main Parameters", "V1", ""), "Треугольная");
        EXPECT_EQ(ini.ReadString("Main Parameters", "V2", ""), "Нет");
        EXPECT_EQ(ini.ReadString("Main Parameters", "V3", ""), "Да");
        EXPECT_EQ(ini.ReadString("Other", "k", ""), "В");

        ini.WriteStrings("Main Parameters", {{"B1", "16"}, {"V2", "Да"}, {"B2", "12,5"}});
        EXPECT_EQ(ReadText(file),
                  "; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n"
                  "[Main Parameters]\r\n"
                  "B1=16\r\n"
                  "V1=\xD2\xF0\xE5\xF3\xE3\xEE\xEB\xFC\xED\xE0\xFF\r\n"
                  "V2=\xC4\xE0\r\n"
                  "V3=\xC4\xE0\r\n"
                  "B2=12,5\r\n"
                  "[Other]\r\n"
                  "k=\xC2\r\n");
        EXPECT_EQ(ini.ReadString("Main Parameters", "V2", ""), "Да");
    }
}

// Every check of a child, as its exit code.
int FileLeft(const fs::path& file, const std::string& before, const std::function<void()>& write) {
    int failed = 0;
    try {
        write();
        failed += testsupport::Held(false, "the write raises");
    } catch (const EIniFileException& error) {
        failed += testsupport::Held(std::string(error.what()).starts_with("Unable to write to " + file.string()),
                                    "the message names the file");
    }
    failed += testsupport::Held(ReadText(file) == before, "the file is left byte for byte");
    std::size_t temporary = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        temporary += entry.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
    failed += testsupport::Held(temporary == 0, "no temporary file is left");
    return failed;
}

std::vector<std::pair<std::string, std::string>> TwentyKeys() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 1; i <= 17; ++i) keys.emplace_back("B" + std::to_string(i), "200");
    keys.emplace_back("V1", "Треугольная");
    keys.emplace_back("V2", "Да");
    keys.emplace_back("V3", "Да");
    return keys;
}

TEST(IniFile, CharacterOutsideCodePage1251IsRefusedAndTheFileIsLeft) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string value;
    };
    const Case cases[] = {
        {"in the value", "[Main Parameters]\r\nB1=12\r\n", "12 ☺"},
        {"in another line of an earlier build's file", "[Main Parameters]\nB1=12\n; 😀 Ёлка\n", "16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = testsupport::FreshOutputDir("ini_outside_code_page") / "p.vlt";
        WriteText(file, c.bytes);
        EXPECT_EQ(FileLeft(file, c.bytes,
                           [&] { TIniFile(file.string()).WriteString("Main Parameters", "B1", c.value); }),
                  0);
    }
}

TEST(IniFile, FailedWriteRaisesAndLeavesTheOldFileByteForByte) {
    const std::string before = "[Main Parameters]\r\nB1=12\r\nV3=Да\r\n";
    const fs::path dir = testsupport::FreshOutputDir("ini_failed_write");
    // A full disk: a small file system filled up after the project file was written.
    const fs::path disk = dir / "disk";
    const int full = testsupport::OnSmallDisk(disk, 64 * 1024, [&] {
        const fs::path file = disk / "p.vlt";
        WriteText(file, before);
        {
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        return FileLeft(file, before, [&] { TIniFile(file.string()).WriteStrings("Main Parameters", TwentyKeys()); });
    });
    if (full == testsupport::kNotPossible)
        std::fprintf(stderr, "no tmpfs can be mounted here: the full disk is left to the file-size limit\n");
    else
        EXPECT_EQ(full, 0) << "full disk";
    // The same by a limit of the file size.
    const fs::path limited = dir / "limited.vlt";
    WriteText(limited, before);
    EXPECT_EQ(testsupport::WithFileSizeLimit(before.size() + 16, [&] {
                  return FileLeft(limited, before,
                                  [&] { TIniFile(limited.string()).WriteStrings("Main Parameters", TwentyKeys()); });
              }),
              0)
        << "file-size limit";
    // A name so long that no temporary file can be made beside it.
    const fs::path longName = dir / (std::string(250, 'p') + ".vlt");
    WriteText(longName, before);
    EXPECT_EQ(FileLeft(longName, before,
                       [&] { TIniFile(longName.string()).WriteStrings("Main Parameters", TwentyKeys()); }),
              0)
        << "over-long name";
}

}  // namespace
