// A drawing replaces the file under its name only whole: SaveAs takes the name and keeps the
// drawing waiting beside the file, Save (or closing) puts a complete drawing in its place in one
// step, and a failure leaves the earlier file as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "tests/server/ServerFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;
using testsupport::Held;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t FilesIn(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
    return n;
}

// A drawing of an earlier run under the name (any complete drawing other than a blank one).
const std::string kEarlier = Bytes(testsupport::SourceDir() / "templates" / "spec.dxf");

class DrawingFile : public ServerTest {
protected:
    // A folder holding only an earlier file under the drawing's name.
    fs::path EarlierDrawing(const std::string& test) {
        const fs::path file = testsupport::FreshOutputDir("server_file_" + test) / "drw_1.dxf";
        std::ofstream(file, std::ios::binary) << kEarlier;
        return file;
    }
    void AddCircles(int count) {
        for (int i = 0; i < count; ++i) {
            IAcadCirclePtr c;
            ASSERT_EQ(space->AddCircle(MakePoint(i, 0), 1, &c), S_OK);
        }
    }
};

TEST_F(DrawingFile, SaveAsKeepsTheEarlierFileUntilSaveOrCloseWritesTheWholeDrawing) {
    enum class End { Save, Close, CloseAll, Quit };
    struct Case {
        const char* name;
        End end;
        std::size_t circles;  // in the file afterwards: Save writes the later one too
    };
    for (const Case& c : {Case{"save", End::Save, 2}, Case{"close", End::Close, 1}, Case{"close_all", End::CloseAll, 1},
                          Case{"quit", End::Quit, 1}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = EarlierDrawing(c.name);
        NewDrawing();
        AddCircles(1);
        ASSERT_EQ(SaveAs(file), S_OK) << TakeError();
        EXPECT_EQ(Active().fileName, file.string());
        // A kill now leaves the earlier drawing under the name and the new one beside it.
        EXPECT_EQ(Bytes(file), kEarlier);
        EXPECT_EQ(FilesIn(file.parent_path()), 2u);
        AddCircles(1);
        switch (c.end) {
            case End::Save: ASSERT_EQ(doc->Save(), S_OK) << TakeError(); break;
            case End::Close: ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK) << TakeError(); break;
            case End::CloseAll: ASSERT_EQ(documents->Close(), S_OK) << TakeError(); break;
            case End::Quit: ASSERT_EQ(app->Quit(), S_OK) << TakeError(); break;  // the last case
        }
        EXPECT_EQ(inspect::LoadDxfFile(file).OfKind(inspect::Kind::Circle).size(), c.circles);
        EXPECT_EQ(FilesIn(file.parent_path()), 1u);
    }
}

TEST_F(DrawingFile, FailedSaveKeepsTheEarlierDrawingAndLeavesNothingToPutOverIt) {
    const fs::path file = EarlierDrawing("failed_save");
    // The size of a blank drawing's file.
    const fs::path blank = file.parent_path() / "blank" / "blank.dxf";
    fs::create_directories(blank.parent_path());
    NewDrawing();
    ASSERT_EQ(SaveAsAndSave(blank), S_OK) << TakeError();
    ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK);
    NewDrawing();
    // A blank drawing fits under the limit, the complete one is far beyond it.
    const int result = testsupport::WithFileSizeLimit(fs::file_size(blank) + 1024, [&] {
        int failed = Held(SUCCEEDED(SaveAs(file)), "SaveAs succeeds");
        AddCircles(200);
        failed += Held(FAILED(doc->Save()), "Save fails");
        const std::string why = TakeError();
        failed += Held(why.find(file.string()) != std::string::npos, "the description names the file");
        failed += Held(Bytes(file) == kEarlier, "the earlier drawing is left after Save");
        failed += Held(SUCCEEDED(doc->Close(TNoParam(), TNoParam())), "Close succeeds");
        failed += Held(Bytes(file) == kEarlier, "the earlier drawing is left after Close");
        failed += Held(FilesIn(file.parent_path()) == 2, "no temporary file is left");
        return failed;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(DrawingFile, NameThatCannotBeWrittenIsRefusedAtSaveAs) {
    const fs::path folder = testsupport::FreshOutputDir("server_file_refused");
    struct Case {
        fs::path file;
        const char* cause;
    };
    ASSERT_EQ(::mkfifo((folder / "fifo.dxf").c_str(), 0666), 0);
    const Case cases[] = {
        {folder / (std::string(NAME_MAX - 3, 'd') + ".dxf"), "слишком длинное имя файла"},
        {folder / "fifo.dxf", "это канал (FIFO), а не файл"},
        {folder / "missing" / "drw_1.dxf", "папка не существует"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        NewDrawing();
        EXPECT_LT(SaveAs(c.file), 0);
        EXPECT_EQ(TakeError(), "Не удалось сохранить чертёж «" + c.file.string() + "»: " + c.cause);
        EXPECT_EQ(Active().fileName, "");
        ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK);
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.dxf"));
    EXPECT_EQ(FilesIn(folder), 1u);
    // Nothing that reads every drawing of the output folder may wait on it afterwards.
    fs::remove(folder / "fifo.dxf");
}

// Names up to the file system's limit are saved, and a link is written through and stays a link.
TEST_F(DrawingFile, EveryNameTheFileSystemTakesIsSavedAndALinkStaysALink) {
    const fs::path folder = testsupport::FreshOutputDir("server_file_names");
    fs::create_directories(folder / "real");
    std::ofstream(folder / "real" / "drw_1.dxf", std::ios::binary) << kEarlier;
    fs::create_symlink("real/drw_1.dxf", folder / "link.dxf");
    const fs::path longest = folder / (std::string(NAME_MAX - 4, 'd') + ".dxf");
    for (const fs::path& file : {longest, folder / "link.dxf"}) {
        SCOPED_TRACE(file.string());
        NewDrawing();
        AddCircles(3);
        ASSERT_EQ(SaveAsAndSave(file), S_OK) << TakeError();
        ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK);
        EXPECT_EQ(inspect::LoadDxfFile(file).OfKind(inspect::Kind::Circle).size(), 3u);
    }
    EXPECT_TRUE(fs::is_symlink(folder / "link.dxf"));
    EXPECT_EQ(FilesIn(folder), 3u);
    EXPECT_EQ(FilesIn(folder / "real"), 1u);
}

// The cause names what refused: a read-only drawing, or a folder that refuses writing.
TEST_F(DrawingFile, DrawingFileTheUserMayNotWriteIsNotReplaced) {
    const fs::path folder = testsupport::FreshOutputDir("server_file_read_only");
    const fs::path locked = folder / "locked";
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms readOnlyFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    struct Case {
        fs::path file;
        std::string cause;
    };
    const Case cases[] = {
        {folder / "drw_1.dxf", "нет доступа на запись"},
        {locked / "drw_1.dxf", "нет доступа на запись в папку «" + locked.string() + "»"},
    };
    fs::create_directories(locked);
    for (const Case& c : cases) std::ofstream(c.file, std::ios::binary) << kEarlier;
    fs::permissions(cases[0].file, readOnly);
    NewDrawing();
    const int result = testsupport::AsUnprivilegedUser(folder, [&] {
        fs::permissions(locked, readOnlyFolder);
        int failed = 0;
        for (const Case& c : cases) {
            failed += Held(FAILED(SaveAs(c.file)), "SaveAs is refused");
            const std::string why = TakeError();
            failed += Held(why == "Не удалось сохранить чертёж «" + c.file.string() + "»: " + c.cause,
                           ("the description names the file and the cause: " + why).c_str());
            failed += Held(Bytes(c.file) == kEarlier, "the file is left");
            failed += Held(FilesIn(c.file.parent_path()) == (c.file.parent_path() == folder ? 2 : 1),
                           "nothing is written beside it");
        }
        failed += Held((fs::status(cases[0].file).permissions() & fs::perms::all) == readOnly, "its mode is left");
        return failed;
    });
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(result, 0);
}

// A link that another user planted in a shared sticky folder (as /tmp) is not written through:
// the drawing is refused with the link named, and the file it points to is left.
// A link that another user planted in a team folder does not redirect the drawing: SaveAs
// refuses it, naming the link and its owner, and the file it points to stays.
TEST_F(DrawingFile, LinkPlantedByAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    const fs::path victim = testsupport::FreshOutputDir("server_file_planted") / "victim.conf";
    std::ofstream(victim, std::ios::binary) << "victim";
    const testsupport::SharedFolder shared(02775);
    const fs::path link = shared.Path() / "drw_1.dxf";
    fs::create_symlink(victim, link);
    ASSERT_EQ(::lchown(link.c_str(), testsupport::OtherUser(), testsupport::OtherGroup()), 0);
    NewDrawing();
    AddCircles(1);
    EXPECT_LT(SaveAs(link), 0);
    EXPECT_EQ(TakeError(),
              "Не удалось сохранить чертёж «" + link.string() + "»: ссылка «" + link.string() +
                  "» принадлежит пользователю nobody: по ссылке другого пользователя файл не записывается");
    EXPECT_EQ(Active().fileName, "");
    ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK);
    EXPECT_EQ(Bytes(victim), "victim");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FilesIn(shared.Path()), 1u);
}

// A second member of a team folder redraws the first one's drawing: written in place where the
// group may write it (the owner stays), replaced otherwise (the second member its new owner).
TEST_F(DrawingFile, AnotherMembersDrawingIsRedrawn) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of two users";
    const gid_t team = 60200;
    const uid_t alice = 60201;
    const testsupport::User bob{60202, 60202, {team}};
    for (const mode_t mode : {mode_t{0664}, mode_t{0644}}) {
        SCOPED_TRACE(mode);
        const testsupport::SharedFolder shared(02775);
        ASSERT_EQ(::chown(shared.Path().c_str(), 0, team), 0);
        ASSERT_EQ(::chmod(shared.Path().c_str(), 02775), 0);
        const fs::path file = shared.Path() / "drw_1.dxf";
        std::ofstream(file, std::ios::binary) << kEarlier;
        ASSERT_EQ(::chown(file.c_str(), alice, team), 0);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        NewDrawing();
        AddCircles(1);
        const int result = testsupport::AsUser(bob, [&] {
            int failed = Held(SaveAs(file) == S_OK, "named");
            failed += Held(doc->Save() == S_OK, ("saved: " + TakeError()).c_str());
            return failed;
        });
        EXPECT_EQ(result, 0);
        ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK);
        EXPECT_EQ(inspect::LoadDxfFile(file).OfKind(inspect::Kind::Circle).size(), 1u);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, mode == 0664 ? alice : bob.uid);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(FilesIn(shared.Path()), 1u);
    }
}

TEST_F(DrawingFile, ReplacedDrawingKeepsTheModeOfTheFile) {
    const fs::path file = EarlierDrawing("mode");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    NewDrawing();
    ASSERT_EQ(SaveAs(file), S_OK) << TakeError();
    ASSERT_EQ(doc->Save(), S_OK) << TakeError();
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_NE(Bytes(file), kEarlier);
}

}  // namespace
}  // namespace servertest
