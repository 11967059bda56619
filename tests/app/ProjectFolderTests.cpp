// The folder of the project, which takes the drawings of a run: a name the drawing server cannot
// take unchanged, or a folder the drawings cannot be made in, is refused once, by its name,
// before anything is drawn.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/data/DesignParams.h"
#include "tests/app/WindowFixture.h"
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
