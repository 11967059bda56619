// Files read and replaced whole: what stands under a name (links, FIFOs, devices, folders, other
// owners, long names) and what a killed or limited write leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/com/CodePage1251.h"
#include "platform/com/FileReplace.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::size_t EntriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The error code of a call that must fail, or a default code when it did not.
template <typename Call>
std::error_code FailureOf(Call call) {
    try {
        call();
    } catch (const std::system_error& e) {
        return e.code();
    }
    return {};
}

TEST(FileReplace, LinkIsFollowedAndStaysALink) {
    struct Case {
        const char* name;
        // The link's text, from the folder of the link; the real file is real/p.vlt.
        std::vector<std::string> chain;
    };
    const Case cases[] = {
        {"relative", {"real/p.vlt"}},
        {"absolute", {""}},  // filled with the absolute path below
        {"chain of two", {"second.vlt", "real/p.vlt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = testsupport::FreshOutputDir(std::string("replace_link_") + c.name);
        fs::create_directories(dir / "real");
        const fs::path real = dir / "real" / "p.vlt";
        WriteText(real, "old");
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::create_symlink(c.chain[0].empty() ? real.string() : c.chain[0], dir / "link.vlt");
        if (c.chain.size() > 1) fs::create_symlink(c.chain[1], dir / c.chain[0]);

        ReplaceFile((dir / "link.vlt").string(), "new");
        EXPECT_TRUE(fs::is_symlink(dir / "link.vlt"));
        EXPECT_EQ(ReadText(real), "new");
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Nothing is left beside the link or the file.
        EXPECT_EQ(EntriesIn(dir / "real"), 1u);
        EXPECT_EQ(EntriesIn(dir), c.chain.size() + 1);
    }
    // A link with nothing under its target creates the target.
    const fs::path dir = testsupport::FreshOutputDir("replace_link_dangling");
    fs::create_symlink("made.vlt", dir / "link.vlt");
    ReplaceFile((dir / "link.vlt").string(), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "link.vlt"));
    EXPECT_EQ(ReadText(dir / "made.vlt"), "made");
}

// What is not a regular file is refused, for reading and for replacing, without blocking: the
// child is killed after its time limit, so a FIFO that is waited on fails the test.
TEST(FileReplace, OnlyARegularFileIsReadOrReplaced) {
    const fs::path dir = testsupport::FreshOutputDir("replace_not_regular");
    ASSERT_EQ(::mkfifo((dir / "fifo.vlt").c_str(), 0666), 0);
    fs::create_directory(dir / "folder.vlt");
    fs::create_symlink(dir / "fifo.vlt", dir / "to_fifo.vlt");
    struct Case {
        fs::path path;
        std::error_code code;
    };
    const Case cases[] = {
        {dir / "fifo.vlt", FileError::Fifo},
        {dir / "to_fifo.vlt", FileError::Fifo},
        {"/dev/null", FileError::Device},
        {dir / "folder.vlt", std::make_error_code(std::errc::is_a_directory)},
    };
    const int result = testsupport::InChild(
        [&] {
            int failed = 0;
            for (const Case& c : cases) {
                failed += testsupport::Held(FailureOf([&] { ReadRegularFile(c.path.string(), 1000); }) == c.code,
                                            ("reading refused: " + c.path.string()).c_str());
                failed += testsupport::Held(FailureOf([&] { CheckReplaceable(c.path.string()); }) == c.code,
                                            ("replacing refused: " + c.path.string()).c_str());
                if (c.path != "/dev/null")
                    failed += testsupport::Held(FailureOf([&] { ReplaceFile(c.path.string(), "x"); }) == c.code,
                                                ("not replaced: " + c.path.string()).c_str());
            }
            return failed;
        },
        20);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.vlt"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.vlt"));
    EXPECT_EQ(EntriesIn(dir), 3u);
    // Missing and too large.
    EXPECT_FALSE(ReadRegularFile((dir / "missing.vlt").string(), 1000).has_value());
    WriteText(dir / "large.vlt", std::string(1001, 'x'));
    EXPECT_EQ(FailureOf([&] { ReadRegularFile((dir / "large.vlt").string(), 1000); }), std::errc::file_too_large);
    EXPECT_EQ(ReadRegularFile((dir / "large.vlt").string(), 1001).value().size(), 1001u);
}

TEST(FileReplace, EveryNameTheFileSystemTakesCanBeReplaced) {
    const fs::path dir = testsupport::FreshOutputDir("replace_long_names");
    const std::size_t nameMax = static_cast<std::size_t>(::pathconf(dir.c_str(), _PC_NAME_MAX));
    // Characters of two bytes each where the temporary name cuts the name.
    const std::string cyrillic = std::string(nameMax - 20, 'a') + "жжжжжжжжж";
    for (const std::string& name : {std::string(nameMax - 10, 'p'), std::string(nameMax - 4, 'p') + ".vlt",
                                    std::string(nameMax - 5, 'q') + ".vlt", cyrillic}) {
        SCOPED_TRACE(name.size());
        const fs::path file = dir / name;
        WriteText(file, "old");
        ReplaceFile(file.string(), "new");
        EXPECT_EQ(ReadText(file), "new");
        const std::string stem = TemporaryStem(file.string(), nameMax);
        EXPECT_LE(fs::path(stem).filename().string().size() + 6, nameMax);
        EXPECT_TRUE(stem.starts_with(dir.string() + "/"));
        EXPECT_TRUE(IsUtf8(stem));
    }
    EXPECT_EQ(EntriesIn(dir), 4u);
    // Two long names that begin alike get temporary files of their own.
    EXPECT_NE(TemporaryStem(std::string(nameMax, 'a'), nameMax),
              TemporaryStem(std::string(nameMax - 1, 'a') + "b", nameMax));
    EXPECT_EQ(TemporaryStem("/d/p.vlt", nameMax), "/d/p.vlt.tmp");
}

TEST(FileReplace, LeftoversOfAKilledSaveAreRemovedAndAWaitingFileIsKept) {
    const fs::path dir = testsupport::FreshOutputDir("replace_leftovers");
    const fs::path file = dir / "p.vlt";
    WriteText(file, "old");
    const std::string stem = TemporaryStem(file.string(), NAME_MAX);
    // A kill leaves its temporary file unlocked; these others are not leftovers of this file.
    WriteText(stem + "Ab3dE9", "killed");
    const std::vector<std::string> kept = {stem, stem + "Ab3dE", stem + "Ab3dE9x", stem + "Ab.dE9",
                                           (dir / "q.vlt.tmpAb3dE9").string()};
    for (const std::string& other : kept) WriteText(other, "other");
    {
        // A drawing waiting to be put in place holds its file.
        PendingFile waiting(file.string(), "waiting");
        ReplaceFile(file.string(), "new");
        EXPECT_TRUE(fs::exists(waiting.Path()));
        EXPECT_EQ(ReadText(waiting.Path()), "waiting");
        EXPECT_FALSE(fs::exists(stem + "Ab3dE9"));
        for (const std::string& other : kept) EXPECT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(EntriesIn(dir), kept.size() + 2);
        waiting.PutInPlace();
    }
    EXPECT_EQ(ReadText(file), "waiting");
    EXPECT_EQ(EntriesIn(dir), kept.size() + 1);
}

TEST(FileReplace, OwnerGroupAndModeAreKeptOrTheFileIsLeft) {
    const fs::path dir = testsupport::FreshOutputDir("replace_owner");
    const fs::path file = dir / "p.vlt";
    WriteText(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path other = dir / "other.vlt";  // a second name of the same file
    fs::create_hard_link(file, other);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ReplaceFile(file.string(), "new");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // The name written gets the new file; the other name keeps the earlier one, whole.
    EXPECT_EQ(ReadText(file), "new");
    EXPECT_EQ(ReadText(other), "old");

    if (::geteuid() != 0) return;  // only root can give a file away
    // Without the right to give the new file the old owner, nothing is replaced.
    fs::permissions(file, fs::perms::all);
    const int result = testsupport::AsUnprivilegedUser(dir, [&] {
        const std::error_code code = FailureOf([&] { ReplaceFile(file.string(), "newer"); });
        int failed = testsupport::Held(code == FileError::OwnerNotKept, "refused: the owner cannot be kept");
        failed +=
            testsupport::Held(FileFailureReason(code, FileAccess::Write) == "нельзя сохранить владельца и группу файла",
                              "the cause in words");
        failed += testsupport::Held(ReadText(file) == "new", "the file is left");
        return failed;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(EntriesIn(dir), 2u);
}

TEST(FileReplace, WriteOverTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
    const fs::path dir = testsupport::FreshOutputDir("replace_size_limit");
    const fs::path file = dir / "p.vlt";
    WriteText(file, "old");
    // The child starts with SIGXFSZ at its default action, which would end it.
    const int result = testsupport::WithFileSizeLimit(1024, [&] {
        const std::error_code code = FailureOf([&] { ReplaceFile(file.string(), std::string(4096, 'x')); });
        int failed = testsupport::Held(code == std::errc::file_too_large, "EFBIG");
        failed += testsupport::Held(FileFailureReason(code, FileAccess::Write) == "файл превышает допустимый размер",
                                    "the cause in words");
        return failed;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadText(file), "old");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

}  // namespace
