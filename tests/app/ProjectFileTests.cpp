#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "app/data/DesignParams.h"
#include "platform/com/CodePage1251.h"
#include "platform/ui/Forms.h"
#include "platform/ui/IniFiles.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/FileFaults.h"

namespace fs = std::filesystem;

namespace apptest {
namespace {

const char* const kStart[20] = {"12", "200", "200", "200", "120", "12", "12", "200",         "26", "16",
                                "10", "60",  "4",   "18",  "48",  "20", "60", "Треугольная", "Да", "Да"};
const char* const kKeys[20] = {"B1",  "B2",  "B3",  "B4",  "B5",  "B6",  "B7",  "B8", "B9", "B10",
                               "B11", "B12", "B13", "B14", "B15", "B16", "B17", "V1", "V2", "V3"};

class ProjectFile : public WindowTest {
protected:
    // Opens a file through the menu command and the open dialog.
    void OpenProject(const fs::path& file) {
        dialogs_.files = {file.string()};
        form_->mmOpenProject->trigger();
    }
    std::string Read(const fs::path& file, const char* key) {
        return TIniFile(file.string()).ReadString("Main Parameters", key, "<missing>");
    }
};

TEST_F(ProjectFile, SaveAsWritesEveryKeyAsShownAndOpenReadsThemBack) {
    OpenWindow();
    TypeValue(1, "12,5");
    PickValue(19, "Нет");
    ASSERT_TRUE(form_->Modified());
    const fs::path file = Projects() / "first";  // typed without the extension
    dialogs_.files = {file.string()};
    form_->mmSaveProjectAs->trigger();
    const fs::path saved = Projects() / "first.vlt";
    EXPECT_EQ(ProjectFileName, saved.string());
    EXPECT_FALSE(form_->Modified());
    ASSERT_TRUE(fs::exists(saved));
    std::string expected = "[Main Parameters]\r\n";
    for (int i = 0; i < 20; ++i)
        expected += std::string(kKeys[i]) + "=" + (i == 0 ? "12,5" : i == 18 ? "Нет" : kStart[i]) + "\r\n";
    EXPECT_EQ(ReadFile(saved), Utf8ToCp1251(expected).value());  // code page 1251, CR LF

    form_->mmNewProject->trigger();
    EXPECT_EQ(ProjectFileName, "");
    EXPECT_EQ(Value(1), "12");
    EXPECT_EQ(Value(19), "Да");
    OpenProject(saved);
    EXPECT_EQ(Value(1), "12,5");
    EXPECT_EQ(Value(19), "Нет");
    EXPECT_EQ(ProjectFileName, saved.string());
    EXPECT_FALSE(form_->Modified());
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
}

TEST_F(ProjectFile, MissingKeysTakeTheirDefaultsAndB4FollowsB3) {
    OpenWindow();
    const fs::path file = Projects() / "partial.vlt";
    WriteFile(file, "[Main Parameters]\nB3=230\nB1=\nV1=Квадратная\n");
    TypeValue(5, "150");
    dialogs_.answers = {IDNO};
    OpenProject(file);
    EXPECT_EQ(Value(3), "230");
    EXPECT_EQ(Value(4), "230");
    EXPECT_EQ(Value(1), "");  // present but empty
    EXPECT_EQ(Value(5), "120");
    EXPECT_EQ(Value(18), "Квадратная");
    EXPECT_EQ(Value(20), "Да");
    // The values are not tested and the hint line does not change.
    EXPECT_TRUE(dialogs_.answers.empty());
    ASSERT_EQ(dialogs_.messages.size(), 1u);  // only the save question
    EXPECT_FALSE(form_->Modified());
}

TEST_F(ProjectFile, BadFilesOpenWithTheDefaults) {
    OpenWindow();
    const std::string longValue(200000, '9');
    struct Case {
        const char* name;
        std::string bytes;
        int row;
        std::string value;  // of that row afterwards
    };
    const Case cases[] = {
        {"garbage", "\x01\x02 garbage\n===\n[\n]]]\nB1=14\n[Main Parameters\nB2=250\n", 2, "250"},
        {"no_section", "[Other]\nB1=16\n", 1, "12"},
        {"long", "[Main Parameters]\nB1=" + longValue + "\n", 1, longValue},
        {"stray_bytes", "[Main Parameters]\nB6=\xff\xfe\x01\x02\nB7=13\n", 7, "13"},
        {"empty", "", 17, "60"},
        {"missing", "", 20, "Да"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Projects() / (std::string(c.name) + ".vlt");
        if (std::string(c.name) != "missing") WriteFile(file, c.bytes);
        OpenProject(file);
        EXPECT_EQ(ProjectFileName, file.string());
        EXPECT_EQ(Value(c.row), c.value);
        EXPECT_EQ(Value(12), "60");
        EXPECT_FALSE(form_->Modified());
    }
    // A name that did not exist becomes the project file: the next Save creates it.
    form_->mmSaveProject->trigger();
    EXPECT_TRUE(fs::exists(Projects() / "missing.vlt"));
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
}

TEST_F(ProjectFile, SavingKeepsTheFileOtherSectionsKeysAndComments) {
    OpenWindow();
    const fs::path file = Projects() / "shared.vlt";
    WriteFile(file,
              "; project of the workshop\n"
              "[Notes]\n"
              "author=Иванов\n"
              "[Main Parameters]\n"
              "B1=13\n"
              "Revision=3\n"
              "[Printing]\n"
              "copies=2\n");
    OpenProject(file);
    TypeValue(1, "15");
    PressShortcut(Qt::Key_S);
    const std::string text = ReadFile(file);
    // The file of an earlier build (UTF-8) is written in code page 1251 with CR LF.
    EXPECT_NE(text.find(Utf8ToCp1251("; project of the workshop\r\n[Notes]\r\nauthor=Иванов\r\n"
                                     "[Main Parameters]\r\nB1=15\r\nRevision=3\r\n")
                            .value()),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[Printing]\r\ncopies=2\r\n"), std::string::npos) << text;
    EXPECT_EQ(Read(file, "B17"), "60");
    EXPECT_FALSE(form_->Modified());
}

TEST_F(ProjectFile, RefusedWriteIsReportedAndTheProjectStaysModified) {
    OpenWindow();
    WriteFile(Folder() / "plain", "a file, not a folder");
    const std::string target = (Folder() / "plain" / "p.vlt").string();
    TypeValue(2, "210");
    dialogs_.files = {target};
    form_->mmSaveProjectAs->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "Unable to write to " + target + ": папка не существует: на её месте файл");
    EXPECT_EQ(dialogs_.messages[0].caption, "Квелмар \"Велтор\"");
    EXPECT_TRUE(form_->Modified());
    // The project has no name still; the command that asked for the save ends too: Exit does
    // not terminate.
    EXPECT_EQ(ProjectFileName, "");
    dialogs_.answers = {IDYES};
    dialogs_.files = {target};
    form_->mmExit->trigger();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(dialogs_.messages.size(), 3u) << dialogs_.Texts();
}

// A Save As that fails leaves the project under its old name: the next Save writes there.
TEST_F(ProjectFile, FailedSaveAsLeavesTheProjectUnderItsName) {
    OpenWindow();
    const fs::path file = Projects() / "p.vlt";
    WriteFile(file, "[Main Parameters]\nB1=13\n");
    OpenProject(file);
    const std::string missing = (Folder() / "missing" / "q.vlt").string();
    dialogs_.files = {missing};
    form_->mmSaveProjectAs->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "Unable to write to " + missing + ": папка не существует");
    EXPECT_EQ(ProjectFileName, file.string());
    TypeValue(1, "15");
    PressShortcut(Qt::Key_S);
    EXPECT_EQ(Read(file, "B1"), "15");
    EXPECT_FALSE(form_->Modified());
    EXPECT_FALSE(fs::exists(Folder() / "missing"));
    EXPECT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
}

// Opening what is not a regular file never waits on it: it is refused with a message naming it,
// and the grid, the project's name and its unsaved edits stay as they were.
TEST_F(ProjectFile, OpeningAFifoOrAFolderIsRefusedAndTheProjectStays) {
    OpenWindow();
    const fs::path file = Projects() / "p.vlt";
    WriteFile(file, "[Main Parameters]\nB1=13\n");
    OpenProject(file);
    TypeValue(1, "15");
    const fs::path fifo = Projects() / "x.vlt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_directory(Projects() / "folder.vlt");
    fs::create_symlink("/dev/zero", Projects() / "device.vlt");
    struct Case {
        fs::path path;
        std::string cause;
    };
    const Case cases[] = {
        {fifo, "это канал (FIFO), а не файл"},
        {Projects() / "folder.vlt", "это папка, а не файл"},
        {Projects() / "device.vlt", "это устройство, а не файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        dialogs_.messages.clear();
        dialogs_.answers = {IDNO};  // the save question
        OpenProject(c.path);
        ASSERT_EQ(dialogs_.messages.size(), 2u) << dialogs_.Texts();
        EXPECT_EQ(dialogs_.messages[1].text, "Не удалось открыть файл «" + c.path.string() + "»: " + c.cause);
        EXPECT_EQ(ProjectFileName, file.string());
        EXPECT_EQ(Value(1), "15");
        EXPECT_TRUE(form_->Modified());
    }
}

// Another program's lock on a project: one that any user who may read the file can take (flock,
// exclusive or shared, or a read lock) lets it open at once; a writer's (a record lock of the
// open file, or a classic one) makes Open wait, then refuse with the writer named, and the
// project in the window stays as it was.
TEST_F(ProjectFile, OnlyAWritersLockKeepsAProjectFromOpening) {
    OpenWindow();
    const fs::path current = Projects() / "p.vlt";
    WriteFile(current, "[Main Parameters]\nB1=13\n");
    const fs::path other = Projects() / "other.vlt";
    WriteFile(other, "[Main Parameters]\nB1=14\n");
    using testsupport::LockKind;
    struct Case {
        const char* what;
        LockKind kind;
        bool opens;
    };
    const Case cases[] = {
        {"flock, exclusive", LockKind::FlockExclusive, true},
        {"flock, shared", LockKind::FlockShared, true},
        {"a read lock", LockKind::RecordRead, true},
        {"a write lock of the open file", LockKind::RecordWrite, false},
        {"a classic write lock", LockKind::ClassicWrite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenProject(current);
        ASSERT_EQ(ProjectFileName, current.string());
        dialogs_.messages.clear();
        const testsupport::HeldLock lock(other, c.kind, std::chrono::seconds(10));
        ASSERT_TRUE(lock.Held());
        const auto start = std::chrono::steady_clock::now();
        OpenProject(other);
        const auto waited = std::chrono::steady_clock::now() - start;
        if (c.opens) {
            EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
            EXPECT_EQ(ProjectFileName, other.string());
            EXPECT_EQ(Value(1), "14");
            EXPECT_LT(waited, std::chrono::milliseconds(1000));
        } else {
            ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
            EXPECT_EQ(dialogs_.messages[0].text, "Не удалось открыть файл «" + other.string() +
                                                     "»: файл сейчас записывает другая программа, попробуйте ещё раз");
            EXPECT_EQ(ProjectFileName, current.string());
            EXPECT_EQ(Value(1), "13");
            EXPECT_GE(waited, std::chrono::milliseconds(1500));
        }
        EXPECT_FALSE(form_->Modified());
        EXPECT_EQ(ReadFile(other), "[Main Parameters]\nB1=14\n");
    }
}

// The save question on New, Open, Exit and closing the window, with each answer.
TEST_F(ProjectFile, SaveQuestionOnEveryCommandThatLosesChanges) {
    enum Command { kNew, kOpen, kExit, kClose };
    const char* const names[] = {"New", "Open", "Exit", "Close"};
    for (Command command : {kNew, kOpen, kExit, kClose}) {
        for (int answer : {IDYES, IDNO, IDCANCEL}) {
            SCOPED_TRACE(std::string(names[command]) + " " + std::to_string(answer));
            Application->ResetTerminated();
            dialogs_.messages.clear();
            OpenWindow();
            const fs::path file = Projects() / "current.vlt";
            const fs::path other = Projects() / "other.vlt";
            WriteFile(file, "[Main Parameters]\nB1=13\n");
            WriteFile(other, "[Main Parameters]\nB1=14\n");
            OpenProject(file);
            TypeValue(1, "15");
            ASSERT_TRUE(form_->Modified());

            dialogs_.answers = {answer};
            dialogs_.files = {other.string()};
            switch (command) {
                case kNew: form_->mmNewProject->trigger(); break;
                case kOpen: form_->mmOpenProject->trigger(); break;
                case kExit: form_->mmExit->trigger(); break;
                case kClose: form_->close(); break;
            }
            ASSERT_FALSE(dialogs_.messages.empty());
            const MessageRequest& question = dialogs_.messages.back();
            EXPECT_EQ(question.text, "Текущий файл проекта не был сохранен.\nСохранить?");
            EXPECT_EQ(question.caption, "Запрос на сохранение");
            EXPECT_EQ(question.flags, MB_YESNOCANCEL | MB_ICONQUESTION);
            EXPECT_TRUE(question.owned);
            EXPECT_EQ(Read(file, "B1"), answer == IDYES ? "15" : "13");

            const bool goesOn = answer != IDCANCEL;
            switch (command) {
                case kNew:
                    EXPECT_EQ(Value(1), goesOn ? "12" : "15");
                    EXPECT_EQ(ProjectFileName, goesOn ? "" : file.string());
                    break;
                case kOpen:
                    EXPECT_EQ(Value(1), goesOn ? "14" : "15");
                    EXPECT_EQ(ProjectFileName, goesOn ? other.string() : file.string());
                    EXPECT_EQ(dialogs_.files.empty(), goesOn);
                    break;
                case kExit: EXPECT_EQ(Application->Terminated(), goesOn); break;
                case kClose: EXPECT_EQ(form_->isVisible(), !goesOn); break;
            }
            const bool keepsChanges = answer == IDCANCEL || (answer == IDNO && (command == kExit || command == kClose));
            EXPECT_EQ(form_->Modified(), keepsChanges);
            EXPECT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
            CloseWindow();
        }
    }
}

TEST_F(ProjectFile, NothingIsAskedUntilTheGridIsEdited) {
    OpenWindow();
    form_->close();  // a new project, unchanged
    EXPECT_FALSE(form_->isVisible());
    OpenWindow();
    OpenProject(Projects() / "none.vlt");
    form_->mmNewProject->trigger();
    form_->mmExit->trigger();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
}

// Every command that reads the grid first ends the edit in progress as leaving the cell does:
// a refused text is reported and put back before the command's own dialog, then the command
// goes on with what the cell holds.
TEST_F(ProjectFile, CommandsEndTheEditInProgressFirst) {
    enum Command { kCtrlS, kSaveAs, kNew, kOpen, kExit, kClose };
    const std::string question = "message: Текущий файл проекта не был сохранен.\nСохранить?";
    const std::string saveDialog = "file dialog: Введите имя файла проекта для сохранения";
    const std::string refused = "message: Значение выходит за пределы допустимого диапазона!\n[B1] Диаметр ножки : 99";
    struct Case {
        const char* name;
        Command command;
        const char* typed;
        const char* kept;  // row 1 afterwards
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"Ctrl+S", kCtrlS, "16", "16", {}},
        {"Ctrl+S refused", kCtrlS, "99", "13", {refused}},
        {"Save As", kSaveAs, "15", "15", {saveDialog}},
        {"Save As refused", kSaveAs, "99", "13", {refused, saveDialog}},
        {"New refused", kNew, "99", "13", {refused, question}},
        {"Open refused", kOpen, "99", "13", {refused, question}},
        {"Exit refused", kExit, "99", "13", {refused, question}},
        {"Close refused", kClose, "99", "13", {refused, question}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        const fs::path file = Projects() / "current.vlt";
        WriteFile(file, "[Main Parameters]\nB1=13\n");
        OpenProject(file);
        TypeInto(1, c.typed);
        dialogs_.log.clear();
        dialogs_.answers = {IDCANCEL};  // the save question: nothing more happens
        switch (c.command) {
            case kCtrlS: Press(Qt::Key_S, Qt::ControlModifier); break;
            case kSaveAs: form_->mmSaveProjectAs->trigger(); break;
            case kNew: form_->mmNewProject->trigger(); break;
            case kOpen: form_->mmOpenProject->trigger(); break;
            case kExit: form_->mmExit->trigger(); break;
            case kClose: form_->close(); break;
        }
        EXPECT_EQ(dialogs_.log, c.log);
        EXPECT_EQ(Value(1), c.kept);
        EXPECT_EQ(Read(file, "B1"), c.command == kCtrlS ? c.kept : "13");
        EXPECT_EQ(form_->Modified(), c.command != kCtrlS);
        EXPECT_FALSE(Application->Terminated());
        CloseWindow();
    }
}

}  // namespace
}  // namespace apptest
