// "Да" in a save question keeps the work: when the save then does not happen (its dialog is
// cancelled, or the write is refused), the command that asked ends and changes nothing.
#include <QPushButton>

#include <filesystem>

#include "app/data/DesignParams.h"
#include "platform/ui/Forms.h"
#include "tests/app/WindowFixture.h"

namespace fs = std::filesystem;

namespace apptest {
namespace {

const std::string kQuestion = "message: Текущий файл проекта не был сохранен.\nСохранить?";
const std::string kRunQuestion = "message: Для продолжения необходимо сохранить текущий файл проекта.\nСохранить?";
const std::string kSaveDialog = "file dialog: Введите имя файла проекта для сохранения";

using SaveQuestion = WindowTest;

TEST_F(SaveQuestion, YesWithASaveThatDidNotHappenEndsTheCommand) {
    enum Command { kClose, kExit, kOpen, kNew, kRun };
    enum Failure { kDialogCancelled, kWriteRefused, kNamedWriteRefused };
    const char* const commandNames[] = {"close box", "Exit", "Open", "New", "run"};
    const char* const failureNames[] = {"save dialog cancelled", "write refused", "named project, write refused"};
    for (Command command : {kClose, kExit, kOpen, kNew, kRun}) {
        for (Failure failure : {kDialogCancelled, kWriteRefused, kNamedWriteRefused}) {
            // The run asks only when the project has no file yet.
            if (command == kRun && failure == kNamedWriteRefused) continue;
            SCOPED_TRACE(std::string(commandNames[command]) + ", " + failureNames[failure]);
            Application->ResetTerminated();
            ProjectFileName.clear();
            OpenWindow();
            // A file standing where a folder is needed: no write gets through it.
            const fs::path blocked = Folder() / "plain";
            WriteFile(blocked, "a file, not a folder");
            const fs::path unwritable = blocked / "p.vlt";
            std::string name;  // the project's name before the command
            if (failure == kNamedWriteRefused) {
                // The project's folder is removed while the project is open.
                const fs::path folder = Folder() / "gone";
                fs::create_directories(folder);
                const fs::path file = folder / "p.vlt";
                WriteFile(file, "[Main Parameters]\nB1=13\n");
                dialogs_.files = {file.string()};
                form_->mmOpenProject->trigger();
                ASSERT_EQ(ProjectFileName, file.string());
                fs::remove_all(folder);
                name = file.string();
            }
            TypeValue(5, "130");
            ASSERT_TRUE(form_->Modified());
            const std::string before1 = Value(1);

            dialogs_.log.clear();
            dialogs_.fileDialogs.clear();
            dialogs_.answers = {IDYES};
            // The save dialog's answer; a command that went on would take the other file.
            const fs::path other = Projects() / "other.vlt";
            WriteFile(other, "[Main Parameters]\nB5=140\n");
            dialogs_.files = {failure == kDialogCancelled ? std::string() : unwritable.string(), other.string()};
            switch (command) {
                case kClose: form_->close(); break;
                case kExit: form_->mmExit->trigger(); break;
                case kOpen: form_->mmOpenProject->trigger(); break;
                case kNew: form_->mmNewProject->trigger(); break;
                case kRun: ClickButton(); break;
            }

            std::vector<std::string> expected = {command == kRun ? kRunQuestion : kQuestion};
            if (failure != kNamedWriteRefused) expected.push_back(kSaveDialog);
            ASSERT_EQ(dialogs_.log.size(), expected.size() + (failure == kDialogCancelled ? 0 : 1))
                << ::testing::PrintToString(dialogs_.log);
            for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dialogs_.log[i], expected[i]);
            // A refused write is reported, naming the file.
            if (failure != kDialogCancelled) {
                const std::string target = failure == kNamedWriteRefused ? name : unwritable.string();
                EXPECT_EQ(dialogs_.log.back().rfind("message: Unable to write to " + target, 0), 0u)
                    << dialogs_.log.back();
            }
            EXPECT_TRUE(dialogs_.answers.empty());
            EXPECT_EQ(dialogs_.files.size(), failure == kNamedWriteRefused ? 2u : 1u);

            // The command changed nothing.
            EXPECT_EQ(Value(5), "130");
            EXPECT_EQ(Value(1), before1);
            EXPECT_EQ(ProjectFileName, name);
            EXPECT_TRUE(form_->Modified());
            EXPECT_TRUE(form_->isVisible());
            EXPECT_FALSE(Application->Terminated());
            EXPECT_FALSE(form_->bCreateDrawings->isDown());
            EXPECT_FALSE(fs::exists(unwritable));
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder()))
                EXPECT_NE(entry.path().extension(), ".dxf") << entry.path();
            CloseWindow();
        }
    }
}

}  // namespace
}  // namespace apptest
