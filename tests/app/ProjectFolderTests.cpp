// The folder of the project, which takes the drawings of a run: a name the drawing server cannot
// take unchanged, or a folder the drawings cannot be made in, is refused once, by its name,
// before anything is drawn; so is a project that is itself one of the drawings, or named as one
// in other case.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

#include "app/data/DesignParams.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace apptest {
namespace {

// The message of the refusal, or "" when the folder is taken.
std::string Refusal(const std::string& projectFile) {
    try {
        CheckProjectFolder(projectFile);
    } catch (const EProjectFolderError& error) {
        return error.what();
    }
    return "";
}

TEST(ProjectFolder, ANameTheServerCannotTakeIsRefusedWithItsStrayCharactersShown) {
    struct Case {
        std::string folder;  // under the test's folder, made there; "" for none
        const char* shown;   // the name as the message shows it after the test's folder; nullptr: taken
        const char* reason;  // what the message says of it
    };
    const Case cases[] = {
        {"Иван", nullptr, ""},
        {"ok", nullptr, ""},
        {"bad\xff\xfeutf", "bad\\xFF\\xFEutf", "не в кодировке UTF-8"},
        {"a\xd0/Ж\xc0\x80", "a\\xD0/Ж\\xC0\\x80", "не в кодировке UTF-8"},          // cut short; overlong
        {"\xe0\x41\xed\xa0\x80", "\\xE0A\\xED\\xA0\\x80", "не в кодировке UTF-8"},  // broken; a surrogate
        {"tab\there", "tab\\x09here", "содержит управляющий символ (U+0009)"},
        {"line\nfeed", "line\\x0Afeed", "содержит управляющий символ (U+000A)"},
        {"cr\rname", "cr\\x0Dname", "содержит управляющий символ (U+000D)"},
        {"del\x7f", "del\\x7F", "содержит управляющий символ (U+007F)"},
        {"next\u0085line", "next\\u0085line", "содержит управляющий символ (U+0085)"},
        {"sep\u2028arator/Ж", "sep\\u2028arator/Ж", "содержит управляющий символ (U+2028)"},
    };
    const fs::path dir = testsupport::FreshOutputDir("project_folder_names");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::create_directories(dir / c.folder);
        const std::string message = Refusal((dir / c.folder / "p.vlt").string());
        if (c.shown == nullptr) {
            EXPECT_EQ(message, "");
            continue;
        }
        EXPECT_EQ(message, "Имя папки проекта «" + dir.string() + "/" + c.shown + "» " + c.reason +
                               ": чертежи не могут быть сохранены в ней. "
                               "Переименуйте папку или сохраните проект в другой.");
    }
    // The file's own name does not reach the server as a folder.
    EXPECT_EQ(Refusal((dir / "ok" / "\xff\t.vlt").string()), "");
}

TEST(ProjectFolder, AFolderTheDrawingsCannotBeMadeInIsRefusedByName) {
    const fs::path dir = testsupport::FreshOutputDir("project_folder_writable");
    fs::create_directories(dir / "open");
    fs::create_directories(dir / "locked");
    fs::create_directories(dir / "closed" / "inner");
    WriteFile(dir / "file", "");
    const std::string d = dir.string();
    struct Case {
        std::string file;
        std::string refusal;  // "" when taken
    };
    auto refused = [](const std::string& folder, const std::string& reason) {
        return "Чертежи не могут быть сохранены в папке проекта «" + folder + "»: " + reason +
               ". Сохраните проект в другой папке.";
    };
    const Case cases[] = {
        {d + "/open/p.vlt", ""},
        {d + "/missing/p.vlt", refused(d + "/missing", "папка не существует")},
        {d + "/file/p.vlt", refused(d + "/file", "папка не существует: на её месте файл")},
        {d + "/locked/p.vlt", refused(d + "/locked", "нет доступа на запись")},
        {d + "/closed/inner/p.vlt", refused(d + "/closed/inner", "нет доступа к папке «" + d + "/closed»")},
    };
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    ASSERT_EQ(::chmod((dir / "closed").c_str(), 0600), 0);
    {
        const testsupport::WithoutFilePrivileges unprivileged;
        for (const Case& c : cases) EXPECT_EQ(Refusal(c.file), c.refusal) << c.file;
    }
    ::chmod((dir / "closed").c_str(), 0755);
    ::chmod((dir / "locked").c_str(), 0755);
    // A read-only disk.
    const fs::path disk = dir / "disk";
    const int mounted = testsupport::OnReadOnlyDisk(disk, [&] {
        return testsupport::Held(Refusal((disk / "p.vlt").string()) ==
                                     refused(disk.string(), "диск открыт только для чтения"),
                                 "a read-only disk is refused");
    });
    if (mounted != testsupport::kNotPossible) {
        EXPECT_EQ(mounted, 0);
    }
}

// A project named without a folder stands in the working folder; so does the folder checked.
TEST(ProjectFolder, ANameWithoutAFolderIsTheWorkingFolders) {
    const fs::path dir = testsupport::FreshOutputDir("project_folder_bare");
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const std::string bare = Refusal("p.vlt");
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    std::string locked;
    {
        const testsupport::WithoutFilePrivileges unprivileged;
        locked = Refusal("p.vlt");
    }
    ::chmod(dir.c_str(), 0755);
    fs::current_path(before);
    EXPECT_EQ(bare, "");
    EXPECT_EQ(locked, "Чертежи не могут быть сохранены в папке проекта «.»: нет доступа на запись. "
                      "Сохраните проект в другой папке.");
}

// The refusal of a project that is one of its own drawings.
std::string SameFileRefusal(const std::string& project, const std::string& drawing) {
    return "Проект «" + project + "» — это тот же файл, что и чертеж «" + drawing +
           "» в его папке: чертеж записал бы поверх проекта. Сохраните проект под другим именем.";
}

// The sheets whose drawings the check looks for are the sheets a real run writes.
TEST(ProjectFolder, TheDrawingsCheckedAreTheOnesARunWrites) {
    testsupport::DrawingSession session("project_folder_run_sheets");
    std::vector<int> written;
    for (const _tag_DRAWINGPARAMS* job : session.RunJobTable()) {
        SCOPED_TRACE(job->type);
        written.push_back(job->type);
        EXPECT_TRUE(job->saved);
        EXPECT_TRUE(fs::is_regular_file(session.Folder() / DrawingFileName(job->type)));
    }
    EXPECT_EQ(written, std::vector<int>(kDrawingSheets.begin(), kDrawingSheets.end()));
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}

// A project that is one of its own drawings is refused, naming it: by its name, or as the same
// file as a drawing's name in its folder, through a link either way or as a hard link, also where
// a drawing's path is longer than the system takes in one piece. A name only like a drawing's,
// and a drawing's name that is another file, are taken.
TEST(ProjectFolder, AProjectThatIsOneOfItsDrawingsIsRefused) {
    const fs::path dir = testsupport::FreshOutputDir("project_folder_same_file");
    // A folder whose project's path is just within the system's limit: its drawings' are beyond.
    fs::path deep = dir / "deep";
    auto length = [&] { return (deep / "p.vlt").string().size(); };
    // Each step leaves room for a last folder of at least one letter.
    while (length() + 1 + 200 + 2 < PATH_MAX) deep /= std::string(200, 'd');
    deep /= std::string(PATH_MAX - 2 - length(), 'e');
    ASSERT_EQ(length(), std::size_t{PATH_MAX} - 1);
    struct Case {
        const char* what;
        fs::path folder;
        const char* project;
        std::function<void()> beside;  // makes the links beside the project, in the folder as working folder
        const char* drawing;           // the drawing named in the refusal; nullptr where it is taken
    };
    const Case cases[] = {
        {"named as a detail sheet", dir / "a", "drw_1.dxf", {}, "drw_1.dxf"},
        {"named as the assembly", dir / "b", "drw_composition.dxf", {}, "drw_composition.dxf"},
        {"a drawing's name links to it", dir / "c", "p.vlt", [] { fs::create_symlink("p.vlt", "drw_2.dxf"); },
         "drw_2.dxf"},
        {"it links to a drawing", dir / "d", "p.vlt",
         [] {
             fs::rename("p.vlt", "drw_13.dxf");
             fs::create_symlink("drw_13.dxf", "p.vlt");
         },
         "drw_13.dxf"},
        {"a hard link", dir / "e", "p.vlt", [] { fs::create_hard_link("p.vlt", "drw_spec.dxf"); }, "drw_spec.dxf"},
        {"a long path", deep, "p.vlt", [] { fs::create_symlink("p.vlt", "drw_composition.dxf"); },
         "drw_composition.dxf"},
        {"named as a detail sheet in capitals", dir / "i", "DRW_1.DXF", {}, "drw_1.dxf"},
        {"named as the parts-list sheet in mixed case", dir / "j", "Drw_Spec.dxf", {}, "drw_spec.dxf"},
        {"only like a drawing's name", dir / "f", "drw_1.dxf.vlt", {}, nullptr},
        {"a sheet no run has, in capitals", dir / "k", "DRW_7.DXF", {}, nullptr},
        {"a sheet no run has", dir / "g", "drw_7.dxf", {}, nullptr},
        {"drawings that are other files", dir / "h", "p.vlt",
         [] {
             WriteFile("drw_2.dxf", "drawing");
             fs::create_symlink("drw_2.dxf", "drw_3.dxf");
         },
         nullptr},
    };
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.folder);
        fs::current_path(c.folder);
        WriteFile(c.project, "[Main Parameters]\r\n");
        if (c.beside) c.beside();
        fs::current_path(before);
        const std::string project = (c.folder / c.project).string();
        EXPECT_EQ(Refusal(project), c.drawing ? SameFileRefusal(project, c.drawing) : "");
    }
    // Every file the tests leave under a drawing's name is audited as a drawing.
    fs::remove_all(dir);
}

// On a disk that does not tell case apart (FAT), a drawing's name in other case is the project's
// own file, though the disk shows it with an inode of its own: the project is refused and kept.
TEST(ProjectFolder, OnAFatDiskAProjectNamedAsADrawingInOtherCaseIsRefusedAndKept) {
    const fs::path disk = testsupport::FreshOutputDir("project_folder_fat") / "fat";
    const int result = testsupport::OnFatDisk(disk, [&] {
        int failed = 0;
        for (const auto& [project, drawing] : {std::pair{"DRW_SPEC.DXF", "drw_spec.dxf"}, {"Drw_1.dxf", "drw_1.dxf"}}) {
            const std::string bytes = std::string("[Main Parameters]\r\nB1=13\r\n") + project;
            WriteFile(disk / project, bytes);
            failed += testsupport::Held(ReadFile(disk / drawing) == bytes, "one file under both spellings");
            const std::string path = (disk / project).string();
            failed += testsupport::Held(Refusal(path) == SameFileRefusal(path, drawing), "refused");
            failed += testsupport::Held(ReadFile(disk / project) == bytes, "the project kept");
            fs::remove(disk / project);
        }
        return failed;
    });
    if (result == testsupport::kNotPossible) GTEST_SKIP() << "no FAT disk can be mounted here";
    EXPECT_EQ(result, 0);
}

class ProjectFolderRun : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        fs::copy(testsupport::SourceDir() / "templates", Folder() / "templates");
        OpenWindow();
    }
    // The project saved in `folder` (made), then the run: the messages it showed.
    void RunIn(const fs::path& folder, const std::function<void()>& beforeTheRun = {}) {
        fs::create_directories(folder);
        dialogs_.files = {(folder / "p.vlt").string()};
        form_->mmSaveProjectAs->trigger();
        ASSERT_EQ(ProjectFileName, (folder / "p.vlt").string()) << dialogs_.Texts();
        dialogs_.messages.clear();
        if (beforeTheRun) beforeTheRun();
        ClickButton();
    }
    void ExpectNothingDrawnIn(const fs::path& folder) {
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // p.vlt
        EXPECT_TRUE(DrawingJobs.empty());
    }
};

// One message naming the folder, instead of one for each drawing; nothing is drawn.
TEST_F(ProjectFolderRun, AFolderWithATabInItsNameIsRefusedOnce) {
    const fs::path folder = Projects() / "with\ttab";
    RunIn(folder);
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_EQ(dialogs_.messages[0].text, "Имя папки проекта «" + Projects().string() +
                                             "/with\\x09tab» содержит управляющий символ (U+0009): чертежи не могут "
                                             "быть сохранены в ней. Переименуйте папку или сохраните проект в другой.");
    ExpectNothingDrawnIn(folder);
}

// A project that is one of its own drawings is refused once, naming it, before anything is
// drawn: the project stays byte for byte.
TEST_F(ProjectFolderRun, AProjectThatIsOneOfItsDrawingsIsRefusedOnceAndKept) {
    struct Case {
        const char* folder;
        const char* project;
        const char* link;  // a drawing's name made a link to the project; nullptr for none
        const char* drawing;
    };
    const Case cases[] = {
        {"named-1", "drw_1.dxf", nullptr, "drw_1.dxf"},
        {"named-spec", "drw_spec.dxf", nullptr, "drw_spec.dxf"},
        {"named-capitals", "DRW_1.DXF", nullptr, "drw_1.dxf"},
        {"named-mixed", "Drw_Spec.dxf", nullptr, "drw_spec.dxf"},
        {"linked", "p.vlt", "drw_2.dxf", "drw_2.dxf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = Projects() / c.folder;
        fs::create_directories(folder);
        const fs::path project = folder / c.project;
        dialogs_.files = {project.string()};
        form_->mmSaveProjectAs->trigger();
        ASSERT_EQ(ProjectFileName, project.string()) << dialogs_.Texts();
        if (c.link) fs::create_symlink(c.project, folder / c.link);
        const std::string bytes = ReadFile(project);
        dialogs_.messages.clear();
        ClickButton();
        ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
        EXPECT_EQ(dialogs_.messages[0].text, SameFileRefusal(project.string(), c.drawing));
        EXPECT_EQ(ReadFile(project), bytes);
        EXPECT_FALSE(bytes.empty());
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        std::set<std::string> kept = {c.project};
        if (c.link) kept.insert(c.link);
        EXPECT_EQ(names, kept);
        EXPECT_TRUE(DrawingJobs.empty());
        // Every file the tests leave under a drawing's name is audited as a drawing.
        fs::remove_all(folder);
    }
}

TEST_F(ProjectFolderRun, AReadOnlyFolderIsRefusedOnce) {
    const fs::path folder = Projects() / "read-only";
    {
        std::unique_ptr<testsupport::WithoutFilePrivileges> unprivileged;
        RunIn(folder, [&] {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            unprivileged = std::make_unique<testsupport::WithoutFilePrivileges>();
        });
    }
    ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_EQ(dialogs_.messages[0].text, "Чертежи не могут быть сохранены в папке проекта «" + folder.string() +
                                             "»: нет доступа на запись. Сохраните проект в другой папке.");
    ExpectNothingDrawnIn(folder);
    // Writable again, the same project is drawn.
    dialogs_.messages.clear();
    ClickButton();
    EXPECT_TRUE(fs::exists(folder / "drw_spec.dxf")) << dialogs_.Texts();
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
}

}  // namespace
}  // namespace apptest
