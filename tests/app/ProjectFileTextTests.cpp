#include <QImage>

#include <filesystem>
#include <random>

#include "app/data/DesignParams.h"
#include "tests/app/WindowFixture.h"

namespace fs = std::filesystem;

namespace apptest {
namespace {

using ProjectFileText = WindowTest;

// A file holding a NUL byte (a picture, random bytes) is no project: Open refuses it by name and
// the grid, the project's name and its unsaved edits stay; Save As onto it is refused as well,
// and the file is left byte for byte.
TEST_F(ProjectFileText, AFileThatIsNotTextIsNeitherOpenedNorOverwritten) {
    OpenWindow();
    const fs::path project = Projects() / "p.vlt";
    WriteFile(project, "[Main Parameters]\r\nB1=13\r\n");
    dialogs_.files = {project.string()};
    form_->mmOpenProject->trigger();
    TypeValue(1, "15");

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((Projects() / "picture.png").string()), "PNG"));
    std::string random(4096, '\0');
    std::mt19937 generator(7);
    for (char& c : random) c = static_cast<char>(generator() & 0xFF);
    random[100] = '\0';
    WriteFile(Projects() / "random.vlt", random);
    WriteFile(Projects() / "nul.vlt", std::string("[Main Parameters]\r\nB1=14\0\r\n", 27));

    const std::string notText = "это не текстовый файл (в нём есть нулевые байты)";
    for (const char* name : {"picture.png", "random.vlt", "nul.vlt"}) {
        SCOPED_TRACE(name);
        const fs::path file = Projects() / name;
        const std::string before = ReadFile(file);
        dialogs_.messages.clear();
        dialogs_.answers = {IDNO};  // the save question
        dialogs_.files = {file.string()};
        form_->mmOpenProject->trigger();
        ASSERT_EQ(dialogs_.messages.size(), 2u) << dialogs_.Texts();
        EXPECT_EQ(dialogs_.messages[1].text, "Не удалось открыть файл «" + file.string() + "»: " + notText);
        EXPECT_EQ(ProjectFileName, project.string());
        EXPECT_EQ(Value(1), "15");
        EXPECT_EQ(Value(2), "200");
        EXPECT_TRUE(form_->Modified());

        dialogs_.messages.clear();
        dialogs_.files = {file.string()};
        form_->mmSaveProjectAs->trigger();
        ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
        EXPECT_EQ(dialogs_.messages[0].text,
                  "Unable to write to " + file.string() + ": " + notText + ", файл оставлен как был");
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_EQ(ProjectFileName, project.string());
        EXPECT_TRUE(form_->Modified());
    }
}

}  // namespace
}  // namespace apptest
