// Files read and replaced whole: what stands under a name (links, links planted by other users,
// FIFOs, devices, folders, other owners, long names and paths), what the new file keeps (owner,
// mode, ACL, attributes) and grants while it is made, disks that keep no modes, another user's
// file written in place, the locks of readers and writers, and what a killed or limited write
// leaves.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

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

// The cause of a call that must fail, in the user's words with what refused named; "" when it
// did not fail.
template <typename Call>
std::string CauseOf(Call call, FileAccess access = FileAccess::Write) {
    try {
        call();
    } catch (const std::system_error& e) {
        return FileFailureReason(e, access);
    }
    return "";
}

// An extended attribute's value, or nullopt when the file has none of that name.
std::optional<std::string> Attribute(const fs::path& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (n < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(n));
    return value;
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
    // Hidden and marked as the program's own.
    EXPECT_EQ(TemporaryStem("/d/p.vlt", nameMax), "/d/.p.vlt.veltor.tmp");
}

TEST(FileReplace, LeftoversOfAKilledSaveAreRemovedAndAWaitingFileIsKept) {
    const fs::path dir = testsupport::FreshOutputDir("replace_leftovers");
    const fs::path file = dir / "p.vlt";
    WriteText(file, "old");
    const std::string stem = TemporaryStem(file.string(), NAME_MAX);
    // A kill leaves its temporary file unlocked; these others are not leftovers of this file: the
    // user's own names that look like temporary ones, and those of another file.
    WriteText(stem + "Ab3dE9", "killed");
    const std::vector<std::string> kept = {stem,
                                           stem + "Ab3dE",
                                           stem + "Ab3dE9x",
                                           stem + "Ab.dE9",
                                           (dir / "p.vlt.tmpbackup").string(),
                                           (dir / "p.vlt.tmpABC123").string(),
                                           (dir / "p.vlt.tmp").string(),
                                           TemporaryStem((dir / "q.vlt").string(), NAME_MAX) + "Ab3dE9"};
    for (const std::string& other : kept) WriteText(other, "other");
    // A reader's lock on a leftover keeps it no more than none; another program's file waiting
    // beside it, locked for writing, is kept.
    using testsupport::LockKind;
    for (const char* leftover : {"Fl0ckX", "Fl0ckS", "Rec0rd", "Waits0"}) WriteText(stem + leftover, "killed");
    const std::chrono::seconds hold(60);
    testsupport::HeldLock flockExclusive(stem + "Fl0ckX", LockKind::FlockExclusive, hold);
    testsupport::HeldLock flockShared(stem + "Fl0ckS", LockKind::FlockShared, hold);
    testsupport::HeldLock readLock(stem + "Rec0rd", LockKind::RecordRead, hold);
    testsupport::HeldLock otherWaiting(stem + "Waits0", LockKind::RecordWrite, hold);
    for (const auto* lock : {&flockExclusive, &flockShared, &readLock, &otherWaiting}) ASSERT_TRUE(lock->Held());
    {
        // A drawing waiting to be put in place holds its file.
        PendingFile waiting(file.string(), "waiting");
        ReplaceFile(file.string(), "new");
        EXPECT_TRUE(fs::exists(waiting.Path()));
        EXPECT_EQ(ReadText(waiting.Path()), "waiting");
        for (const char* leftover : {"Ab3dE9", "Fl0ckX", "Fl0ckS", "Rec0rd"})
            EXPECT_FALSE(fs::exists(stem + leftover)) << leftover;
        EXPECT_TRUE(fs::exists(stem + "Waits0"));
        for (const std::string& other : kept) EXPECT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(EntriesIn(dir), kept.size() + 3);
        waiting.PutInPlace();
    }
    EXPECT_EQ(ReadText(file), "waiting");
    EXPECT_EQ(EntriesIn(dir), kept.size() + 2);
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
    // Without the right to give the new file the old owner, a file the user may not write is
    // refused with its owner named, and left.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const int result = testsupport::AsUnprivilegedUser(dir, [&] {
        const std::string cause = CauseOf([&] { ReplaceFile(file.string(), "newer"); });
        return testsupport::Held(cause == "нет доступа на запись: файл принадлежит пользователю nobody",
                                 ("refused, the owner named: " + cause).c_str());
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadText(file), "new");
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

// Reading follows links as the system's protected-links rule does: another user's link in a
// sticky folder that others may write only when the folder's owner owns it. Writing follows
// only the running user's own links and root's, in any folder: another user's link, in the name
// or on the way, is refused with the link and its owner named, and the file it points to stays.
// Only root can give a link to another user.
TEST(FileReplace, WritingFollowsOnlyTheUsersOwnLinksAndRoots) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const uid_t nobody = testsupport::OtherUser();
    const uid_t third = 60123;  // a user without a name
    const testsupport::SharedFolder victims(0777);
    const fs::path victim = victims.Path() / "victim.vlt";
    const std::string v = victim.string();
    struct Link {
        const char* name;
        std::string text;
        uid_t owner;
    };
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t writer;  // the running user
        std::vector<Link> links;
        const char* target;        // in the folder
        const char* readRefused;   // the link reading refuses; nullptr: followed
        const char* writeRefused;  // the link writing refuses
    };
    const Case cases[] = {
        {"the user's own link, 2775", 02775, 0, nobody, {{"p.vlt", v, nobody}}, "p.vlt", nullptr, nullptr},
        {"root's link, 2775", 02775, 0, nobody, {{"p.vlt", v, 0}}, "p.vlt", nullptr, nullptr},
        {"another user's link, 2775", 02775, 0, nobody, {{"p.vlt", v, third}}, "p.vlt", nullptr, "p.vlt"},
        {"the user's own link, 0755", 0755, 0, nobody, {{"p.vlt", v, nobody}}, "p.vlt", nullptr, nullptr},
        {"root's link, 0755", 0755, 0, nobody, {{"p.vlt", v, 0}}, "p.vlt", nullptr, nullptr},
        {"another user's link, 0755", 0755, 0, nobody, {{"p.vlt", v, third}}, "p.vlt", nullptr, "p.vlt"},
        {"the user's own link, 1777", 01777, 0, nobody, {{"p.vlt", v, nobody}}, "p.vlt", nullptr, nullptr},
        {"root's link, 1777", 01777, 0, nobody, {{"p.vlt", v, 0}}, "p.vlt", nullptr, nullptr},
        {"another user's link, 1777", 01777, 0, nobody, {{"p.vlt", v, third}}, "p.vlt", "p.vlt", "p.vlt"},
        {"the folder owner's link, 1777", 01777, third, nobody, {{"p.vlt", v, third}}, "p.vlt", nullptr, "p.vlt"},
        {"root over a user's link in the user's folder",
         0755,
         nobody,
         0,
         {{"p.vlt", v, nobody}},
         "p.vlt",
         nullptr,
         "p.vlt"},
        {"another user's link behind the user's own, 1777",
         01777,
         0,
         nobody,
         {{"p.vlt", "mid.vlt", nobody}, {"mid.vlt", v, third}},
         "p.vlt",
         "mid.vlt",
         "mid.vlt"},
        {"another user's link to a folder on the way, 2775",
         02775,
         0,
         nobody,
         {{"sub", victims.Path().string(), third}},
         "sub/victim.vlt",
         nullptr,
         "sub"},
    };
    auto whose = [&](uid_t owner) {
        return std::string(owner == third ? "пользователю с номером 60123" : "пользователю nobody");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(victim, "victim");
        ASSERT_EQ(::chown(victim.c_str(), c.writer, 0), 0);
        const testsupport::SharedFolder folder(c.folderMode);
        ASSERT_EQ(::chown(folder.Path().c_str(), c.folderOwner, 0), 0);
        ASSERT_EQ(::chmod(folder.Path().c_str(), c.folderMode), 0);
        auto ownerOf = [&](const char* name) {
            for (const Link& link : c.links)
                if (std::string(link.name) == name) return link.owner;
            return uid_t{0};
        };
        for (const Link& link : c.links) {
            const fs::path path = folder.Path() / link.name;
            fs::create_symlink(link.text, path);
            ASSERT_EQ(::lchown(path.c_str(), link.owner, static_cast<gid_t>(-1)), 0);
        }
        const std::string target = (folder.Path() / c.target).string();
        const testsupport::User writer{c.writer, 0, {}};
        const int result = testsupport::AsUser(writer, [&] {
            int failed = 0;
            if (c.readRefused == nullptr) {
                failed += testsupport::Held(ReadRegularFile(target, 1000) == "victim", "read through the links");
            } else {
                const std::string cause = "ссылка «" + (folder.Path() / c.readRefused).string() +
                                          "» в общей папке принадлежит " + whose(ownerOf(c.readRefused));
                failed += testsupport::Held(CauseOf([&] { ReadRegularFile(target, 1000); }, FileAccess::Read) == cause,
                                            ("reading refused: " + cause).c_str());
            }
            if (c.writeRefused == nullptr) {
                failed += testsupport::Held(CauseOf([&] { ReplaceFile(target, "new"); }).empty(), "written");
                failed += testsupport::Held(ReadText(victim) == "new", "the file pointed to is written");
                return failed;
            }
            const std::string cause = "ссылка «" + (folder.Path() / c.writeRefused).string() + "» принадлежит " +
                                      whose(ownerOf(c.writeRefused)) +
                                      ": по ссылке другого пользователя файл не записывается";
            failed += testsupport::Held(CauseOf([&] { CheckReplaceable(target); }) == cause, cause.c_str());
            failed += testsupport::Held(CauseOf([&] { PendingFile(target, "new", OthersFile::TakeOver); }) == cause,
                                        "the temporary file is refused");
            failed += testsupport::Held(FailureOf([&] { ReplaceFile(target, "new"); }) == FileError::OthersLink,
                                        "the replacement is refused");
            if (std::string(c.target).find('/') != std::string::npos)
                failed += testsupport::Held(CauseOf([&] {
                                                CheckWritableFolder(fs::path(target).parent_path().string());
                                            }) == cause,
                                            "a folder reached through the link is refused");
            failed += testsupport::Held(ReadText(victim) == "victim", "the file pointed to stays");
            return failed;
        });
        EXPECT_EQ(result, 0);
        for (const Link& link : c.links) EXPECT_TRUE(fs::is_symlink(folder.Path() / link.name));
        EXPECT_EQ(EntriesIn(folder.Path()), c.links.size());
        EXPECT_EQ(EntriesIn(victims.Path()), 1u);
    }
}

// The new file carries the old one's ACL and extended attributes, and its mode: the group bits
// of a file with an ACL are the ACL's mask, which a bare mode would give the owning group.
TEST(FileReplace, AclAndExtendedAttributesAreKept) {
    const fs::path dir = testsupport::FreshOutputDir("replace_attributes");
    const fs::path file = dir / "p.vlt";
    WriteText(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool acl = testsupport::RunTool({"setfacl", "-m", "u:nobody:rw,g:users:r", file.string()}).exitCode == 0;
    const bool note = ::setxattr(file.c_str(), "user.note", "hello", 5, 0) == 0;
    if (!acl && !note) GTEST_SKIP() << "the file system here keeps neither ACLs nor extended attributes";
    const std::optional<std::string> aclBefore = Attribute(file, "system.posix_acl_access");
    ASSERT_EQ(aclBefore.has_value(), acl);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ReplaceFile(file.string(), "new");
    EXPECT_EQ(ReadText(file), "new");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(Attribute(file, "system.posix_acl_access"), aclBefore);
    if (note) {
        EXPECT_EQ(Attribute(file, "user.note"), "hello");
    }
    if (acl) {
        const testsupport::ToolResult listed = testsupport::RunTool({"getfacl", "-c", file.string()});
        EXPECT_NE(listed.output.find("group::r--"), std::string::npos) << listed.output;
        EXPECT_NE(listed.output.find("user:nobody:rw-"), std::string::npos) << listed.output;
    }
}

// A file system that keeps no attributes keeps the mode alone; attributes that cannot be set on
// the new file leave the old one as it was.
TEST(FileReplace, AttributesThatCannotBeCarriedLeaveTheFile) {
    const fs::path dir = testsupport::FreshOutputDir("replace_attributes_refused");
    const fs::path file = dir / "p.vlt";
    struct Case {
        const char* what;
        long call;
        int error;
        const char* cause;  // "" when the replacement succeeds
    };
    const Case cases[] = {
        {"no attributes on the file system", SYS_flistxattr, ENOTSUP, ""},
        {"attributes refused on the new file", SYS_fsetxattr, EPERM,
         "нельзя сохранить права доступа (ACL) и атрибуты файла"},
        {"no room for the attributes", SYS_fsetxattr, ENOSPC, "на диске нет места"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        WriteText(file, "old");
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (::setxattr(file.c_str(), "user.note", "hello", 5, 0) != 0)
            GTEST_SKIP() << "the file system here keeps no extended attributes";
        const int result = testsupport::WithFailingCall(c.call, c.error, [&] {
            const std::string cause = CauseOf([&] { ReplaceFile(file.string(), "new"); });
            int failed = testsupport::Held(cause == c.cause, ("the cause: " + cause).c_str());
            failed += testsupport::Held(ReadText(file) == (cause.empty() ? "new" : "old"), "the content");
            failed += testsupport::Held((fs::status(file).permissions() & fs::perms::all) ==
                                            (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read),
                                        "the mode");
            return failed;
        });
        if (result == testsupport::kNotPossible) GTEST_SKIP() << "no system call filter can be set here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(EntriesIn(dir), 1u);
    }
}

// Everything inside the folder is done relative to it, so a path as long as the system takes
// is replaced although its temporary file's path is longer.
TEST(FileReplace, PathsUpToTheSystemsLimitAreReplaced) {
    const fs::path dir = testsupport::FreshOutputDir("replace_long_paths");
    for (const std::size_t length : {std::size_t{PATH_MAX} - 10, std::size_t{PATH_MAX} - 1}) {
        SCOPED_TRACE(length);
        fs::path folder = dir / std::to_string(length);
        while (folder.string().size() + 1 + 200 + 1 + 20 < length) folder /= std::string(200, 'f');
        fs::create_directories(folder);
        const fs::path file = folder / std::string(length - folder.string().size() - 1, 'p');
        ASSERT_EQ(file.string().size(), length);
        WriteText(file, "old");
        ReplaceFile(file.string(), "new");
        EXPECT_EQ(ReadRegularFile(file.string(), 1000), "new");
        EXPECT_EQ(EntriesIn(folder), 1u);
    }
}

// A folder that refuses writing is named in the cause; a file that refuses it is the name's own.
TEST(FileReplace, FolderThatRefusesWritingIsNamed) {
    const fs::path dir = testsupport::FreshOutputDir("replace_refused_folder");
    fs::create_directories(dir / "locked");
    fs::create_directories(dir / "open");
    WriteText(dir / "locked" / "p.vlt", "old");
    WriteText(dir / "open" / "p.vlt", "old");
    fs::permissions(dir / "locked" / "p.vlt", fs::perms::all);
    fs::permissions(dir / "open" / "p.vlt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string locked = (dir / "locked").string();
    const int result = testsupport::AsUnprivilegedUser(dir, [&] {
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const std::string folderCause = "нет доступа на запись в папку «" + locked + "»";
        const std::string file = (dir / "open" / "p.vlt").string();
        int failed = testsupport::Held(CauseOf([&] { CheckReplaceable(locked + "/p.vlt"); }) == folderCause,
                                       "the check names the folder");
        failed += testsupport::Held(CauseOf([&] { PendingFile(locked + "/p.vlt", "new"); }) == folderCause,
                                    "the temporary file names the folder");
        failed += testsupport::Held(CauseOf([&] { ReplaceFile(file, "new"); }) == "нет доступа на запись",
                                    "a read-only file is the file's own refusal");
        failed += testsupport::Held(ReadText(locked + "/p.vlt") == "old" && ReadText(file) == "old", "both are left");
        return failed;
    });
    fs::permissions(dir / "locked", fs::perms::owner_all);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(EntriesIn(dir / "locked"), 1u);
    EXPECT_EQ(EntriesIn(dir / "open"), 1u);
}

}  // namespace

namespace {

mode_t ModeOf(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// The temporary file of an old file grants nobody but the user anything from the moment it
// exists: made with a mode that grants the group or others anything, the replacement would
// fail here. It still ends with the old file's mode, whatever the umask.
TEST(FileReplace, TemporaryFileIsTheUsersAloneWhenItIsMade) {
    const fs::path dir = testsupport::FreshOutputDir("replace_private_temporary");
    struct Case {
        const char* what;
        mode_t umask;
        mode_t old;  // the old file's mode
    };
    const Case cases[] = {
        {"a private file, umask 000", 0, 0600},
        {"a private file, umask 022", 022, 0600},
        {"a shared file", 022, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "p.vlt";
        WriteText(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), c.old), 0);
        const int result = testsupport::WithFailingCreate(077, EACCES, [&] {
            ::umask(c.umask);
            const std::string cause = CauseOf([&] { ReplaceFile(file.string(), "secret"); });
            int failed = testsupport::Held(cause.empty(), ("replaced: " + cause).c_str());
            failed += testsupport::Held(ReadText(file) == "secret", "the content");
            failed += testsupport::Held(ModeOf(file) == c.old, "the mode");
            return failed;
        });
        if (result == testsupport::kNotPossible) GTEST_SKIP() << "no system call filter can be set here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(EntriesIn(dir), 1u);
    }
}

// At no moment does the temporary file grant a user more than the finished file will: before
// every call that changes it, and before it is renamed, a user whom the finished file grants
// nothing tries to open it, for an old file whose ACL takes from the owning group what its mode
// gives, or denies a user what the mode gives the others.
TEST(FileReplace, TemporaryFileNeverGrantsMoreThanTheFinishedFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can try the file as another user";
    struct Case {
        const char* what;
        gid_t group;  // the file's group
        mode_t mode;
        const char* acl;  // setfacl -m; nullptr: none
        testsupport::User probe;
    };
    const Case cases[] = {
        {"the owning group's rights taken, a named group's given",
         60301,
         0640,
         "g::-,g:60302:r",
         {60303, 60303, {60301}}},
        {"a user denied, the others may read", 0, 0644, "u:60304:-,o::r", {60304, 60304, {}}},
        {"a private file", 0, 0600, nullptr, {60305, 60305, {}}},
    };
    const std::vector<long> calls = {SYS_fchown,   SYS_fchmod, SYS_fsetxattr, SYS_fremovexattr,
                                     SYS_pwrite64, SYS_fsync,  SYS_renameat,  SYS_renameat2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::SharedFolder folder(0755);
        const fs::path file = folder.Path() / "p.vlt";
        WriteText(file, "old");
        ASSERT_EQ(::chown(file.c_str(), 0, c.group), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.acl != nullptr && testsupport::RunTool({"setfacl", "-m", c.acl, file.string()}).exitCode != 0)
            GTEST_SKIP() << "the file system here keeps no ACLs";
        ASSERT_EQ(testsupport::GrantsTo(file, c.probe), 0) << "the finished file grants the probe nothing";
        const std::string stem = fs::path(TemporaryStem(file.string(), NAME_MAX)).filename().string();
        std::atomic<int> looks{0}, leaks{0};
        const int result = testsupport::WithCallsWatched(
            calls,
            [&] {
                for (const auto& entry : fs::directory_iterator(folder.Path())) {
                    if (!entry.path().filename().string().starts_with(stem)) continue;
                    ++looks;
                    if (testsupport::GrantsTo(entry.path(), c.probe) != 0) ++leaks;
                }
            },
            [&] {
                const std::string cause = CauseOf([&] { ReplaceFile(file.string(), "secret"); });
                int failed = testsupport::Held(cause.empty(), ("replaced: " + cause).c_str());
                failed += testsupport::Held(looks >= 4, "the temporary file was looked at between its calls");
                failed += testsupport::Held(leaks == 0, "the probe never opened the temporary file");
                return failed;
            });
        if (result == testsupport::kNotPossible) GTEST_SKIP() << "no system call can be watched here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadText(file), "secret");
        EXPECT_EQ(ModeOf(file), c.mode);
        EXPECT_EQ(testsupport::GrantsTo(file, c.probe), 0);
        EXPECT_EQ(EntriesIn(folder.Path()), 1u);
    }
}

// A disk that keeps no modes or owners (FAT, exFAT) refuses to set them (ENOSYS; EPERM for a
// mode its mount mask cannot hold): no failure where the new file has them already. A new file
// is made as the system makes one and is given no mode, so that the first save onto such a disk
// works. A mode the disk cannot take is a failure, in the user's words.
TEST(FileReplace, DiskWithoutModesOrOwnersTakesSaves) {
    const fs::path dir = testsupport::FreshOutputDir("replace_no_modes");
    struct Case {
        const char* what;
        int error;
        mode_t umask;
        std::optional<mode_t> old;  // nullopt: no old file
        mode_t expected;
        const char* cause;  // "" when saved
    };
    const Case cases[] = {
        {"an old file, ENOSYS", ENOSYS, 022, 0600, 0600, ""},
        {"an old file, EPERM", EPERM, 022, 0600, 0600, ""},
        {"a new file, umask 022, ENOSYS", ENOSYS, 022, std::nullopt, 0644, ""},
        {"a new file, umask 027, EPERM", EPERM, 027, std::nullopt, 0640, ""},
        {"a new file, umask 000, EPERM", EPERM, 0, std::nullopt, 0666, ""},
        {"a mode the disk cannot take", ENOSYS, 022, 0644, 0644, "файловая система диска не поддерживает эту операцию"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "p.vlt";
        fs::remove(file);
        if (c.old) {
            WriteText(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), *c.old), 0);
        }
        const int result = testsupport::WithFailingCalls(
            {SYS_fchmod, SYS_fchmodat, SYS_fchown, SYS_fchownat, SYS_fsetxattr}, c.error, [&] {
                ::umask(c.umask);
                const std::string cause = CauseOf([&] { ReplaceFile(file.string(), "new"); });
                int failed = testsupport::Held(cause == c.cause, ("the cause: " + cause).c_str());
                failed += testsupport::Held(ReadText(file) == (cause.empty() ? "new" : "old"), "the content");
                failed += testsupport::Held(ModeOf(file) == c.expected, "the mode");
                return failed;
            });
        if (result == testsupport::kNotPossible) GTEST_SKIP() << "no system call filter can be set here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(EntriesIn(dir), 1u);
    }
    // On a real FAT disk: a first save, and a save over it.
    const fs::path disk = dir / "fat";
    const int onFat = testsupport::OnFatDisk(disk, [&] {
        const std::string file = (disk / "p.vlt").string();
        int failed = testsupport::Held(CauseOf([&] { ReplaceFile(file, "first"); }).empty(), "a first save");
        failed += testsupport::Held(CauseOf([&] { ReplaceFile(file, "second"); }).empty(), "a save over it");
        failed += testsupport::Held(ReadText(file) == "second", "the content");
        failed += testsupport::Held(EntriesIn(disk) == 1, "nothing left beside it");
        return failed;
    });
    if (onFat != testsupport::kNotPossible) {
        EXPECT_EQ(onFat, 0);
    }
}

// Another user's file in a shared folder, whose owner the new file cannot be given: where the
// user may write it, it is written in place, keeping its inode, owner, group, mode and
// attributes; where not, a document is refused with its owner named, and a drawing (the
// program's output) is replaced where the folder lets the user, the user its new owner. A
// reader's lock is waited for, and a lock held too long refuses the write.
TEST(FileReplace, AnotherUsersFileIsWrittenInPlaceOrRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of two users";
    const gid_t team = 60200;
    const uid_t alice = 60201;
    const testsupport::User bob{60202, 60202, {team}};
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t mode;  // alice's file
        OthersFile others;
        const char* cause;  // "" when written
        bool inPlace;
    };
    const std::string refused = "нет доступа на запись: файл принадлежит пользователю с номером 60201";
    const Case cases[] = {
        {"a document the group may write", 02775, 0664, OthersFile::Refuse, "", true},
        {"a document the group may not write", 02775, 0644, OthersFile::Refuse, refused.c_str(), false},
        {"a drawing the group may write", 02775, 0664, OthersFile::TakeOver, "", true},
        {"a drawing the group may not write", 02775, 0644, OthersFile::TakeOver, "", false},
        {"a drawing the group may not write, sticky folder", 03775, 0644, OthersFile::TakeOver, refused.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::SharedFolder folder(c.folderMode);
        ASSERT_EQ(::chown(folder.Path().c_str(), 0, team), 0);
        ASSERT_EQ(::chmod(folder.Path().c_str(), c.folderMode), 0);
        const fs::path file = folder.Path() / "p.vlt";
        WriteText(file, "alice's");
        ASSERT_EQ(::chown(file.c_str(), alice, team), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const bool note = ::setxattr(file.c_str(), "user.note", "alice", 5, 0) == 0;
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const int result = testsupport::AsUser(bob, [&] {
            const std::string cause = CauseOf([&] { ReplaceFile(file.string(), "bob's", c.others); });
            return testsupport::Held(cause == c.cause, ("the cause: " + cause).c_str());
        });
        EXPECT_EQ(result, 0);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        const bool written = std::string(c.cause).empty();
        EXPECT_EQ(ReadText(file), written ? "bob's" : "alice's");
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace || !written);
        EXPECT_EQ(after.st_uid, written && !c.inPlace ? bob.uid : alice);
        EXPECT_EQ(after.st_gid, team);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        if (note) {
            EXPECT_EQ(Attribute(file, "user.note"), "alice");
        }
        EXPECT_EQ(EntriesIn(folder.Path()), 1u);
    }

    // A reader holds the file locked: the write in place waits for it to end, and gives up
    // after a moment, leaving the file whole.
    const testsupport::SharedFolder folder(02775);
    ASSERT_EQ(::chown(folder.Path().c_str(), 0, team), 0);
    const fs::path file = folder.Path() / "p.vlt";
    WriteText(file, "alice's");
    ASSERT_EQ(::chown(file.c_str(), alice, team), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    for (const bool shortRead : {true, false}) {
        SCOPED_TRACE(shortRead ? "a short read" : "a read that lasts");
        WriteText(file, "alice's");
        testsupport::HeldLock reader(file, testsupport::LockKind::RecordRead,
                                     std::chrono::milliseconds(shortRead ? 300 : 3000));
        ASSERT_TRUE(reader.Held());
        const int result = testsupport::AsUser(bob, [&] {
            const auto start = std::chrono::steady_clock::now();
            const std::error_code code = FailureOf([&] { ReplaceFile(file.string(), "bob's"); });
            const auto waited = std::chrono::steady_clock::now() - start;
            if (shortRead)
                return testsupport::Held(!code && waited >= std::chrono::milliseconds(200),
                                         "written once the read ended");
            return testsupport::Held(code == FileError::BeingRead && waited >= std::chrono::milliseconds(1500),
                                     "given up after a moment");
        });
        reader.Join();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadText(file), shortRead ? "bob's" : "alice's");
    }
}

// A read waits for a program that holds the file locked for writing (a write in place, or
// another program's record lock, classic or of its open file), and gives up after a moment
// rather than read half a file, naming the writer.
TEST(FileReplace, AReadWaitsForAWriter) {
    const fs::path dir = testsupport::FreshOutputDir("replace_read_lock");
    const fs::path file = dir / "p.vlt";
    WriteText(file, "whole");
    using testsupport::LockKind;
    for (const LockKind kind : {LockKind::RecordWrite, LockKind::ClassicWrite})
        for (const bool shortWrite : {true, false}) {
            SCOPED_TRACE(std::string(kind == LockKind::RecordWrite ? "a lock of the open file" : "a classic lock") +
                         (shortWrite ? ", a short write" : ", a write that lasts"));
            testsupport::HeldLock writer(file, kind, std::chrono::milliseconds(shortWrite ? 300 : 3000));
            ASSERT_TRUE(writer.Held());
            const auto start = std::chrono::steady_clock::now();
            std::optional<std::string> read;
            const std::string cause = CauseOf([&] { read = ReadRegularFile(file.string(), 1000); }, FileAccess::Read);
            const auto waited = std::chrono::steady_clock::now() - start;
            if (shortWrite) {
                EXPECT_EQ(read, "whole");
                EXPECT_GE(waited, std::chrono::milliseconds(200));
            } else {
                EXPECT_EQ(cause, "файл сейчас записывает другая программа, попробуйте ещё раз");
                EXPECT_GE(waited, std::chrono::milliseconds(1500));
            }
            EXPECT_EQ(ReadText(file), "whole");
        }
}

// A file system without record locks (locks refused with ENOLCK, EOPNOTSUPP or EINVAL) has its
// files read and saved unlocked.
TEST(FileReplace, AFileSystemWithoutRecordLocksIsUsedUnlocked) {
    const fs::path dir = testsupport::FreshOutputDir("replace_without_locks");
    const fs::path file = dir / "p.vlt";
    for (const int error : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(error);
        WriteText(file, "old");
        const int result = testsupport::WithFailingCall(SYS_fcntl, error, [&] {
            std::optional<std::string> read;
            const std::string readCause =
                CauseOf([&] { read = ReadRegularFile(file.string(), 1000); }, FileAccess::Read);
            int failed = testsupport::Held(read == "old", ("read: " + readCause).c_str());
            const std::string saveCause = CauseOf([&] { ReplaceFile(file.string(), "new"); });
            failed += testsupport::Held(saveCause.empty(), ("saved: " + saveCause).c_str());
            return failed;
        });
        if (result == testsupport::kNotPossible) GTEST_SKIP() << "no system call filter can be set here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadText(file), "new");
        EXPECT_EQ(EntriesIn(dir), 1u);
    }
}

// A user who may only read a file can lock it in any way the system lets a reader (flock,
// exclusive or shared, or a read lock) without making a read of it wait: a template read for a
// run, a colleague's project opened, a shared project opened by a member of its team. Only a
// read lock makes a save in place wait, which then fails with the reader named and the file as
// it was; flock does not. A write lock the reader cannot take at all.
TEST(FileReplace, AUserWhoMayOnlyReadCannotStopAnyone) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of several users";
    const gid_t team = 60300;
    const uid_t alice = 60301;
    const testsupport::User bob{60302, 60302, {team}};
    const testsupport::User reader{60303, 60303, {}};
    const testsupport::SharedFolder folder(02775);
    ASSERT_EQ(::chown(folder.Path().c_str(), 0, team), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 02775), 0);
    struct File {
        const char* name;
        uid_t owner;
        mode_t mode;
    };
    const File template_ = {"a4.dxf", 0, 0644};
    const File project = {"p.vlt", alice, 0644};
    const File shared = {"shared.vlt", alice, 0664};
    auto make = [&](const File& f) {
        const fs::path path = folder.Path() / f.name;
        WriteText(path, f.name);
        ASSERT_EQ(::chown(path.c_str(), f.owner, team), 0);
        ASSERT_EQ(::chmod(path.c_str(), f.mode), 0);
    };
    using testsupport::LockKind;
    struct Case {
        const char* what;
        LockKind kind;
        bool saveWaits;  // the save in place of the shared project waits and fails
    };
    const Case cases[] = {
        {"flock, exclusive", LockKind::FlockExclusive, false},
        {"flock, shared", LockKind::FlockShared, false},
        {"a read lock", LockKind::RecordRead, true},
    };
    const auto atOnce = std::chrono::milliseconds(500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const File* f : {&template_, &project, &shared}) {
            SCOPED_TRACE(f->name);
            make(*f);
            const fs::path path = folder.Path() / f->name;
            const testsupport::HeldLock lock(path, c.kind, std::chrono::seconds(10), reader);
            ASSERT_TRUE(lock.Held());
            // As bob, who draws from the template, opens the projects and saves the shared one.
            const int result = testsupport::AsUser(bob, [&] {
                auto start = std::chrono::steady_clock::now();
                std::optional<std::string> read;
                std::string cause = CauseOf([&] { read = ReadRegularFile(path.string(), 1000); }, FileAccess::Read);
                int failed = testsupport::Held(read == f->name, ("read at once: " + cause).c_str());
                failed += testsupport::Held(std::chrono::steady_clock::now() - start < atOnce, "no wait to read");
                if (f != &shared) return failed;
                start = std::chrono::steady_clock::now();
                cause = CauseOf([&] { ReplaceFile(path.string(), "bob's"); });
                const auto waited = std::chrono::steady_clock::now() - start;
                if (c.saveWaits) {
                    failed += testsupport::Held(cause == "файл сейчас читает другая программа, попробуйте ещё раз",
                                                ("the reader named: " + cause).c_str());
                    failed += testsupport::Held(waited >= std::chrono::milliseconds(1500), "waited for the reader");
                } else {
                    failed += testsupport::Held(cause.empty(), ("saved: " + cause).c_str());
                    failed += testsupport::Held(waited < atOnce, "saved at once");
                }
                return failed;
            });
            EXPECT_EQ(result, 0);
            const bool saved = f == &shared && !c.saveWaits;
            EXPECT_EQ(ReadText(path), saved ? "bob's" : f->name);
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, f->owner);
        }
    }
    // A write lock needs the file open for writing, which the reader may not.
    for (const LockKind kind : {LockKind::RecordWrite, LockKind::ClassicWrite})
        EXPECT_FALSE(
            testsupport::HeldLock(folder.Path() / project.name, kind, std::chrono::seconds(10), reader).Held());
}

// Another user who watches the folder and opens every file made in it, as soon as it is made,
// gets no handle to the temporary file of a private project, through any number of saves.
TEST(FileReplace, AnotherUserCannotOpenThePrivateFileWhileItIsSaved) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can watch as another user";
    const testsupport::SharedFolder shared(0755);
    const fs::path file = shared.Path() / "secret.vlt";
    WriteText(file, "secret");
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t watcher = ::fork();
    ASSERT_GE(watcher, 0);
    if (watcher == 0) {
        // Exits with the number of handles it got (at most 200), or 250 when it could not watch.
        ::alarm(120);
        ::close(ready[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(testsupport::OtherGroup()) != 0 ||
            ::setuid(testsupport::OtherUser()) != 0)
            ::_exit(testsupport::kNotPossible);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, shared.Path().c_str(), IN_CREATE) < 0)
            ::_exit(testsupport::kNotPossible);
        if (::write(ready[1], "r", 1) != 1) ::_exit(testsupport::kNotPossible);
        int handles = 0;
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t n = ::read(watch, events, sizeof events);
            if (n <= 0) ::_exit(testsupport::kNotPossible);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const std::string name = event->len > 0 ? event->name : "";
                if (name == "stop") ::_exit(std::min(handles, 200));
                const fs::path made = shared.Path() / name;
                for (const int flags : {O_RDONLY, O_WRONLY}) {
                    const int fd = ::open(made.c_str(), flags | O_CLOEXEC);
                    if (fd >= 0) {
                        ++handles;
                        ::close(fd);
                    }
                }
            }
        }
    }
    ::close(ready[1]);
    char signal = 0;
    const bool watching = ::read(ready[0], &signal, 1) == 1;
    ::close(ready[0]);
    for (int save = 0; watching && save < 300; ++save) ReplaceFile(file.string(), "secret " + std::to_string(save));
    WriteText(shared.Path() / "stop", "");
    int status = 0;
    ASSERT_EQ(::waitpid(watcher, &status, 0), watcher);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == testsupport::kNotPossible) GTEST_SKIP() << "the folder cannot be watched here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "handles another user got";
    EXPECT_EQ(ReadText(file), "secret 299");
    EXPECT_EQ(ModeOf(file), 0600u);
}

// A folder's default ACL is what the system gives a file it makes there; a file saved over one
// that had no ACL gets none from it (only its mode says who may use it), and one that had an ACL
// keeps its own.
TEST(FileReplace, FolderDefaultAclReachesOnlyANewFile) {
    const fs::path dir = testsupport::FreshOutputDir("replace_default_acl");
    for (const bool withDefault : {true, false}) {
        SCOPED_TRACE(withDefault ? "a folder with a default ACL" : "a folder without one");
        const fs::path folder = dir / (withDefault ? "acl" : "plain");
        fs::create_directories(folder);
        if (withDefault && testsupport::RunTool({"setfacl", "-d", "-m", "u:nobody:rw", folder.string()}).exitCode != 0)
            GTEST_SKIP() << "the file system here keeps no ACLs";
        auto acl = [](const fs::path& file) { return testsupport::RunTool({"getfacl", "-cp", file.string()}).output; };

        // Without an ACL of its own.
        const fs::path bare = folder / "bare.vlt";
        WriteText(bare, "old");
        ASSERT_EQ(::chmod(bare.c_str(), 0640), 0);
        ASSERT_EQ(::removexattr(bare.c_str(), "system.posix_acl_access") == 0 || errno == ENODATA, true);
        ReplaceFile(bare.string(), "new");
        EXPECT_EQ(ModeOf(bare), 0640u);
        EXPECT_FALSE(Attribute(bare, "system.posix_acl_access").has_value()) << acl(bare);

        // With one of its own.
        const fs::path own = folder / "own.vlt";
        WriteText(own, "old");
        ASSERT_EQ(testsupport::RunTool({"setfacl", "-b", "-m", "u:daemon:r", own.string()}).exitCode, 0);
        const std::string ownBefore = acl(own);
        ReplaceFile(own.string(), "new");
        EXPECT_EQ(acl(own), ownBefore);

        // A new file, as the system makes one there.
        const fs::path reference = folder / "reference.vlt";
        WriteText(reference, "made by the system");
        const fs::path made = folder / "new.vlt";
        ReplaceFile(made.string(), "new");
        EXPECT_EQ(ModeOf(made), ModeOf(reference));
        EXPECT_EQ(acl(made), acl(reference));
        EXPECT_EQ(Attribute(made, "system.posix_acl_access"), Attribute(reference, "system.posix_acl_access"));
        if (withDefault) {
            EXPECT_NE(acl(made).find("user:nobody:rw-"), std::string::npos) << acl(made);
        }
        EXPECT_EQ(EntriesIn(folder), 4u);
    }
}

// A folder in which files cannot be made is refused, naming what refused.
TEST(FileReplace, FolderThatCannotTakeFilesIsRefused) {
    const fs::path dir = testsupport::FreshOutputDir("replace_writable_folder");
    fs::create_directories(dir / "open" / "sub");
    fs::create_directories(dir / "locked");
    WriteText(dir / "file", "");
    fs::create_symlink("open", dir / "link");
    struct Case {
        std::string folder;
        std::error_code code;  // none: accepted
        std::string refused;   // the path named
    };
    const std::string d = dir.string();
    const Case cases[] = {
        {d + "/open", {}, ""},
        {d + "/open/", {}, ""},
        {d + "/open/sub/..", {}, ""},
        {d + "/link", {}, ""},
        {"/", {}, ""},
        {d + "/missing", std::make_error_code(std::errc::no_such_file_or_directory), d + "/missing"},
        {d + "/missing/sub", std::make_error_code(std::errc::no_such_file_or_directory), d + "/missing"},
        {d + "/file", std::make_error_code(std::errc::not_a_directory), d + "/file"},
        {d + "/locked", std::make_error_code(std::errc::permission_denied), d + "/locked"},
    };
    const std::string locked = d + "/locked";
    const int result = testsupport::AsUnprivilegedUser(dir, [&] {
        ::chmod(locked.c_str(), 0555);
        int failed = 0;
        for (const Case& c : cases) {
            if (c.folder == "/" && ::geteuid() != 0) continue;
            std::error_code code;
            std::string refused;
            try {
                CheckWritableFolder(c.folder);
            } catch (const FileFailure& failure) {
                code = failure.code();
                refused = failure.Path();
            }
            failed += testsupport::Held(code == c.code && refused == c.refused, c.folder.c_str());
        }
        return failed;
    });
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(result, 0);
    // A read-only file system.
    const fs::path readOnly = dir / "read-only";
    const int mounted = testsupport::OnReadOnlyDisk(readOnly, [&] {
        return testsupport::Held(FailureOf([&] { CheckWritableFolder(readOnly.string()); }) ==
                                     std::errc::read_only_file_system,
                                 "a read-only disk is refused");
    });
    // Where no file system can be mounted (not as root), the checks above stand alone.
    if (mounted != testsupport::kNotPossible) {
        EXPECT_EQ(mounted, 0);
    }
}
