#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "platform/ui/IniFiles.h"
#include "platform/ui/SysUtils.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeBounds.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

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
    EXPECT_EQ(ini.ReadString("Main Parameters", "B1", "12"), "14");    // case, blanks, first wins
    EXPECT_EQ(ini.ReadString("Main Parameters", "B2", "200"), "");     // present but empty
    EXPECT_EQ(ini.ReadString("Main Parameters", "B3", "200"), "230");  // one pair of quotes
    EXPECT_EQ(ini.ReadString("Main Parameters", "B4", "200"), "'x");   // unpaired quote stays
    EXPECT_EQ(ini.ReadString("Main Parameters", "V1", ""), "Треугольная");
    EXPECT_EQ(ini.ReadString("Main Parameters", "B5", "120"), "120");  // only the first section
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

// The project's option rows in code page 1251, as the profile functions write them.
const std::string kCp1251Options =
    "V1=\xD2\xF0\xE5\xF3\xE3\xEE\xEB\xFC\xED\xE0\xFF\r\n"  // Треугольная
    "V2=\xCD\xE5\xF2\r\n"                                  // Нет
    "V3=\xC4\xE0\r\n";                                     // Да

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

// Every check of a child, as its exit code. `cause` is what the message says after the
// class library's text ("" for a message of its own).
// With no `before`, nothing was under the name and nothing may be made there.
int FileLeft(const fs::path& file, const std::optional<std::string>& before, const std::function<void()>& write,
             const std::string& cause = "") {
    int failed = 0;
    try {
        write();
        failed += testsupport::Held(false, "the write raises");
    } catch (const EIniFileException& error) {
        const std::string message = error.what();
        failed +=
            testsupport::Held(message.starts_with("Unable to write to " + file.string()), "the message names the file");
        if (!cause.empty())
            failed += testsupport::Held(message == "Unable to write to " + file.string() + ": " + cause,
                                        ("the message gives the cause: " + cause + "; it is: " + message).c_str());
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(file, error);
    if (!before)
        failed += testsupport::Held(!fs::exists(status), "nothing is made");
    else if (fs::is_regular_file(status))
        failed += testsupport::Held(ReadText(file) == *before, "the file is left byte for byte");
    if (fs::is_directory(file.parent_path(), error)) {
        std::size_t temporary = 0;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            temporary += entry.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
        failed += testsupport::Held(temporary == 0, "no temporary file is left");
    }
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

TEST(IniFile, FailedWriteRaisesWithItsCauseAndLeavesTheOldFileByteForByte) {
    const std::string before = "[Main Parameters]\r\nB1=12\r\nV3=Да\r\n";
    const fs::path dir = testsupport::FreshOutputDir("ini_failed_write");
    auto writeTwenty = [](const fs::path& file) {
        return [file] { TIniFile(file.string()).WriteStrings("Main Parameters", TwentyKeys()); };
    };
    struct Case {
        const char* name;
        fs::path file;
        std::string cause;
        // Runs the write, in a child where the fault needs one.
        std::function<int(const Case&)> run;
    };
    // Nothing under the name before (a FIFO's content is not compared).
    // Nothing was under the name before; a FIFO stays one (its content is not read).
    auto plain = [&](const Case& c) {
        std::error_code error;
        const std::optional<std::string> left =
            fs::is_fifo(c.file, error) ? std::optional<std::string>("") : std::nullopt;
        return testsupport::InChild([&] { return FileLeft(c.file, left, writeTwenty(c.file), c.cause); }, 20);
    };
    WriteText(dir / "plain", "a file, not a folder");
    fs::create_directories(dir / "read_only");
    WriteText(dir / "read_only" / "p.vlt", before);
    fs::permissions(dir / "read_only" / "p.vlt",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directories(dir / "closed");
    WriteText(dir / "closed" / "p.vlt", before);
    fs::permissions(dir / "closed", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(dir / "fifo");
    ASSERT_EQ(::mkfifo((dir / "fifo" / "p.vlt").c_str(), 0666), 0);
    WriteText(dir / "limited.vlt", before);
    const Case cases[] = {
        {"below a regular file", dir / "plain" / "p.vlt", "папка не существует: на её месте файл", plain},
        {"missing folder", dir / "missing" / "p.vlt", "папка не существует", plain},
        {"name over the limit", dir / (std::string(NAME_MAX + 1, 'p')), "слишком длинное имя файла", plain},
        {"FIFO", dir / "fifo" / "p.vlt", "это канал (FIFO), а не файл", plain},
        {"read-only file", dir / "read_only" / "p.vlt", "нет доступа на запись",
         [&](const Case& c) {
             return testsupport::AsUnprivilegedUser(dir / "read_only", [&] {
                 return FileLeft(c.file, before, writeTwenty(c.file), c.cause);
             });
         }},
        {"another user's file", dir / "others" / "p.vlt", "нет доступа на запись: файл принадлежит пользователю nobody",
         [&](const Case& c) {
             // Only root can give a file to another user.
             if (::geteuid() != 0) return 0;
             fs::create_directories(dir / "others");
             WriteText(c.file, before);
             if (::chown(c.file.c_str(), testsupport::OtherUser(), testsupport::OtherGroup()) != 0) return 1;
             return testsupport::AsUnprivilegedUser(dir / "others", [&] {
                 return FileLeft(c.file, before, writeTwenty(c.file), c.cause);
             });
         }},
        {"read-only folder", dir / "closed" / "p.vlt",
         "нет доступа на запись в папку «" + (dir / "closed").string() + "»",
         [&](const Case& c) {
             return testsupport::AsUnprivilegedUser(dir, [&] {
                 return FileLeft(c.file, before, writeTwenty(c.file), c.cause);
             });
         }},
        {"file-size limit", dir / "limited.vlt", "файл превышает допустимый размер",
         [&](const Case& c) {
             return testsupport::WithFileSizeLimit(before.size() + 16, [&] {
                 return FileLeft(c.file, before, writeTwenty(c.file), c.cause);
             });
         }},
        {"full disk", dir / "disk" / "p.vlt", "на диске нет места",
         [&](const Case& c) {
             // A small file system filled up after the project file was written.
             const int full = testsupport::OnSmallDisk(dir / "disk", 64 * 1024, [&] {
                 WriteText(c.file, before);
                 {
                     std::ofstream filler(dir / "disk" / "filler", std::ios::binary);
                     const std::string block(4096, 'x');
                     while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
                     }
                 }
                 return FileLeft(c.file, before, writeTwenty(c.file), c.cause);
             });
             if (full != testsupport::kNotPossible) return full;
             std::fprintf(stderr, "no tmpfs can be mounted here: the full disk is left to the file-size limit\n");
             return 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(c), 0);
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo" / "p.vlt"));
}

TEST(IniFile, FileThatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
    const fs::path dir = testsupport::FreshOutputDir("ini_not_regular");
    ASSERT_EQ(::mkfifo((dir / "fifo.vlt").c_str(), 0666), 0);
    fs::create_directory(dir / "folder.vlt");
    struct Case {
        fs::path file;
        std::string cause;
    };
    const Case cases[] = {
        {dir / "fifo.vlt", "это канал (FIFO), а не файл"},
        {dir / "folder.vlt", "это папка, а не файл"},
        {"/dev/null", "это устройство, а не файл"},
    };
    const int result = testsupport::InChild(
        [&] {
            int failed = 0;
            for (const Case& c : cases) {
                try {
                    TIniFile(c.file.string()).ReadString("Main Parameters", "B1", "12");
                    failed += testsupport::Held(false, "the read raises");
                } catch (const EIniFileException& error) {
                    failed += testsupport::Held(error.what() ==
                                                    "Не удалось открыть файл «" + c.file.string() + "»: " + c.cause,
                                                error.what());
                }
            }
            return failed;
        },
        20);
    EXPECT_EQ(result, 0);
}

// A file holding a NUL byte is no INI text: it is neither read (the defaults would stand for
// what it holds) nor rewritten as lines (which would break it).
TEST(IniFile, FileThatIsNotTextIsRefusedAndLeftByteForByte) {
    const fs::path dir = testsupport::FreshOutputDir("ini_not_text");
    std::string random(4096, '\0');
    std::mt19937 bytes(20270101);
    for (char& c : random) c = static_cast<char>(bytes() & 0xFF);
    random[2048] = '\0';  // whatever the generator gives
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0\x90wS\xde"s},
        {"random.vlt", random},
        {"one_nul.vlt", "[Main Parameters]\r\nB1=13\0\r\nB2=250\r\n"s},
        {"utf16.vlt", "\xFF\xFE[\0M\0a\0i\0n\0]\0\r\0\n\0"s},
    };
    const std::string notText = "это не текстовый файл (в нём есть нулевые байты)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / c.name;
        WriteText(file, c.bytes);
        try {
            TIniFile(file.string()).ReadString("Main Parameters", "B2", "200");
            ADD_FAILURE() << "the read gives a value";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(error.what(), "Не удалось открыть файл «" + file.string() + "»: " + notText);
        }
        EXPECT_EQ(FileLeft(
                      file, c.bytes, [&] { TIniFile(file.string()).WriteStrings("Main Parameters", TwentyKeys()); },
                      notText + ", файл оставлен как был"),
                  0);
    }
}

// Reading stays linear in the file's size, and the conversion's message quotes a huge value cut
// short: twenty keys of a file whose B1 is two million digits, read and refused at once.
TEST(IniFile, HugeValueIsReadAndRefusedQuickly) {
    const fs::path file = testsupport::FreshOutputDir("ini_huge_value") / "p.vlt";
    const std::string digits(2000000, '7');
    WriteText(file, "[Main Parameters]\r\nB1=" + digits + "\r\nB2=250\r\n");
    const auto start = std::chrono::steady_clock::now();
    const TIniFile ini(file.string());
    std::vector<std::string> values;
    for (const auto& [key, fallback] : TwentyKeys()) values.push_back(ini.ReadString("Main Parameters", key, fallback));
    std::string message;
    try {
        StrToFloat(values[0]);
    } catch (const EConvertError& error) {
        message = error.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::kLinearStepBound);
    EXPECT_EQ(values[0], digits);
    EXPECT_EQ(values[1], "250");
    EXPECT_EQ(message, "'" + std::string(40, '7') + "… (всего 2000000 знаков)' is not a valid floating point value");
}

// CR LF, LF and CR alone each end a line; a save writes CR LF and keeps every line apart.
TEST(IniFile, EveryKindOfLineEndEndsALine) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF", "[Main Parameters]\r\nB1=33\r\nB2=210\r\n"},
        {"LF alone", "[Main Parameters]\nB1=33\nB2=210\n"},
        {"CR alone", "[Main Parameters]\rB1=33\rB2=210\r"},
        {"CR alone, no end on the last line", "[Main Parameters]\rB1=33\rB2=210"},
        {"mixed", "[Main Parameters]\rB1=33\r\nB2=210\n"},
        {"a blank line of each kind", "[Main Parameters]\r\rB1=33\n\nB2=210\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = testsupport::FreshOutputDir("ini_line_ends") / "p.vlt";
        WriteText(file, c.bytes);
        TIniFile ini(file.string());
        EXPECT_EQ(ini.ReadString("Main Parameters", "B1", "12"), "33");
        EXPECT_EQ(ini.ReadString("Main Parameters", "B2", "200"), "210");
        ini.WriteStrings("Main Parameters", {{"B1", "34"}, {"B3", "230"}});
        const std::string written = ReadText(file);
        EXPECT_EQ(written.find_first_of("\r\n"), written.find("\r\n"));
        EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), std::count(written.begin(), written.end(), '\n'));
        EXPECT_EQ(ini.ReadString("Main Parameters", "B1", "12"), "34");
        EXPECT_EQ(ini.ReadString("Main Parameters", "B2", "200"), "210");
        EXPECT_EQ(ini.ReadString("Main Parameters", "B3", "220"), "230");
    }
}

// Every value of one read comes from the state of the file when it was read, whatever is saved
// over it between two values.
TEST(IniFile, OneReadGivesOneVersionOfTheFile) {
    const fs::path file = testsupport::FreshOutputDir("ini_one_read") / "p.vlt";
    TIniFile(file.string()).WriteStrings("Main Parameters", {{"B1", "13"}, {"B2", "210"}});
    const TMemIniFile read(file.string());
    EXPECT_EQ(read.ReadString("Main Parameters", "B1", "12"), "13");
    TIniFile(file.string()).WriteStrings("Main Parameters", {{"B1", "14"}, {"B2", "220"}});
    EXPECT_EQ(read.ReadString("Main Parameters", "B2", "200"), "210");
    fs::remove(file);
    EXPECT_EQ(read.ReadString("Main Parameters", "B1", "12"), "13");
    // A file that is not there reads as empty; one that cannot be read is refused when read.
    EXPECT_EQ(TMemIniFile(file.string()).ReadString("Main Parameters", "B1", "12"), "12");
    fs::create_directory(file);
    EXPECT_THROW(TMemIniFile{file.string()}, EIniFileException);
}

// A save never writes a file that Open would refuse as too large: the old file stays.
TEST(IniFile, WriteThatWouldPassTheReadLimitIsRefused) {
    const fs::path file = testsupport::FreshOutputDir("ini_size_limit") / "p.vlt";
    constexpr std::size_t kLimit = std::size_t{16} << 20;
    const std::string head = "[Main Parameters]\r\n; ";
    const std::string tail = "\r\nB1=12\r\n";
    // Written back whole, the file is exactly at the limit: it is taken.
    const std::string atLimit = head + std::string(kLimit - head.size() - tail.size(), 'c') + tail;
    WriteText(file, atLimit);
    TIniFile(file.string()).WriteStrings("Main Parameters", {{"B1", "13"}});
    EXPECT_EQ(fs::file_size(file), kLimit);
    EXPECT_EQ(TIniFile(file.string()).ReadString("Main Parameters", "B1", "12"), "13");
    // A key more would pass it.
    EXPECT_EQ(FileLeft(
                  file, ReadText(file), [&] { TIniFile(file.string()).WriteStrings("Main Parameters", TwentyKeys()); },
                  "файл стал бы больше 16 МБ и больше не открылся бы, файл оставлен как был"),
              0);
}

}  // namespace
