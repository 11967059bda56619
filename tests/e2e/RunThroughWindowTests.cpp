// The drawing run as the user makes it: the window of an installation, a saved project, the
// button, and the drawing files in the project's folder, each read by ezdxf without a fault and
// drawn by LibreCAD, with no message box during the run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Munit.h"
#include "app/data/DesignParams.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "server/Inspect.h"
#include "server/Server.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The sheets the run writes now, by sheet number; each engineer adds the sheets that land.
const std::vector<int> kExpectedSheets = {
    1, 2, 3, 4,
    5, 6, 8, 9, 10,
    11, 12, 13, 15, 18,
    100, 101,
};

std::string OutputName(int sheet) {
    if (sheet == 100) return "drw_composition.dxf";
    if (sheet == 101) return "drw_spec.dxf";
    return "drw_" + std::to_string(sheet) + ".dxf";
}

// Records every message box (answered OK or No) and answers file dialogs from a list.
class RecordingDialogs : public DialogSeam {
public:
    int Message(const MessageRequest& request) override {
        messages.push_back(request);
        return (request.flags & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
    bool FileDialog(const FileDialogRequest&, std::string* fileName) override {
        if (files.empty()) return false;
        *fileName = files.front();
        files.erase(files.begin());
        return true;
    }
    std::string Texts() const {
        std::string all;
        for (const auto& m : messages) all += "[" + m.caption + "] " + m.text + "\n";
        return all;
    }
    std::vector<MessageRequest> messages;
    std::vector<std::string> files;
};

// An installation of the program in a folder of its own: templates/, Graphics/, Projects/ next
// to the executable's name, the drawing server registered, the main window open.
class RunThroughWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = testsupport::FreshOutputDir(std::string("e2e_") + info->name());
        fs::copy(testsupport::SourceDir() / "templates", folder_ / "templates", fs::copy_options::recursive);
        fs::create_directories(folder_ / "Graphics");
        fs::create_directories(folder_ / "Projects");
        if (fs::exists(testsupport::SourceDir() / "Graphics"))
            fs::copy(testsupport::SourceDir() / "Graphics", folder_ / "Graphics", fs::copy_options::recursive);
        Application->SetExeName((folder_ / "veltor").string());
        Application->ResetTerminated();
        SetDialogSeam(&dialogs_);
        ProjectFileName.clear();
        RegisterDrawingServer();
        form_ = std::make_unique<TfrmMain>();
        Application->SetMainForm(form_.get());
        form_->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override {
        Application->SetMainForm(nullptr);
        form_.reset();
        AcadState.Reset();
        AcadApp.Reset();
        ProjectFileName.clear();
        TemplatesDir.clear();
        SetDialogSeam(nullptr);
        Application->SetExeName("");
        Application->ResetTerminated();
    }

    // File, Save as..., answered with a name in the Projects folder.
    void SaveProjectAs(const std::string& name) {
        dialogs_.files = {(folder_ / "Projects" / name).string()};
        form_->mmSaveProjectAs->trigger();
        QCoreApplication::processEvents();
    }

    // The button, clicked; what the run showed in message boxes is in dialogs_.
    void RunDrawings() {
        dialogs_.messages.clear();
        QTest::mouseClick(form_->bCreateDrawings, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    fs::path ProjectFolder() const { return fs::path(ProjectFileName).parent_path(); }

    // Every expected drawing is in the project's folder, loads in ezdxf without a fault and is
    // drawn by LibreCAD.
    void ExpectDrawingsWritten(const std::string& tag) {
        for (int sheet : kExpectedSheets) {
            SCOPED_TRACE("sheet " + std::to_string(sheet));
            const fs::path dxf = ProjectFolder() / OutputName(sheet);
            ASSERT_TRUE(fs::exists(dxf)) << dxf;
            if (testsupport::EzdxfAvailable()) {
                const auto audit = testsupport::EzdxfCheck(dxf);
                EXPECT_EQ(audit.exitCode, 0) << audit.output;
            }
            if (testsupport::LibreCadAvailable()) {
                const fs::path pdf = folder_ / (tag + "_" + dxf.stem().string() + ".pdf");
                const auto converted = testsupport::LibreCadToPdf(dxf, pdf);
                EXPECT_EQ(converted.exitCode, 0) << converted.output;
            }
        }
    }

    fs::path folder_;
    RecordingDialogs dialogs_;
    std::unique_ptr<TfrmMain> form_;
};

std::size_t CountOf(const inspect::DocumentInfo& document, inspect::Kind kind) {
    return document.OfKind(kind).size();
}

// The bytes of every expected drawing in the folder, by file name.
std::map<std::string, std::string> DrawingBytes(const fs::path& folder) {
    std::map<std::string, std::string> bytes;
    for (int sheet : kExpectedSheets) {
        std::ifstream in(folder / OutputName(sheet), std::ios::binary);
        bytes[OutputName(sheet)].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

}  // namespace

TEST_F(RunThroughWindow, SavedProjectRunWritesEveryDrawingForBothClampShapes) {
    SaveProjectAs("fixture.vlt");
    ASSERT_EQ(ProjectFileName, (folder_ / "Projects" / "fixture.vlt").string());
    ASSERT_TRUE(fs::exists(ProjectFileName));

    RunDrawings();
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    ExpectDrawingsWritten("triangular");
    // The grid's shape reached the sheets: three corner arcs on the clamp base.
    EXPECT_EQ(CountOf(inspect::LoadDxfFile(ProjectFolder() / "drw_3.dxf"), inspect::Kind::Arc), 3u);
    EXPECT_TRUE(DrawingJobs.empty()) << "the jobs are gone after the run";

    // The square clamp without the central hole, chosen in the grid's pick lists.
    form_->vleMainParameters->SetCell(1, 18, "Квадратная");
    form_->vleMainParameters->SetCell(1, 19, "Нет");
    RunDrawings();
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    ExpectDrawingsWritten("square");
    EXPECT_EQ(CountOf(inspect::LoadDxfFile(ProjectFolder() / "drw_3.dxf"), inspect::Kind::Arc), 4u);
    // Without the hole the pressing part's plan has only its four corner holes.
    EXPECT_EQ(CountOf(inspect::LoadDxfFile(ProjectFolder() / "drw_4.dxf"), inspect::Kind::Circle), 4u);
}

// Runs of one window session do not depend on the runs before them: the start values drawn again
// after a run of the other shape give every drawing byte for byte as the first run did.
TEST_F(RunThroughWindow, TheSameValuesDrawnAgainInTheSessionWriteTheSameFiles) {
    SaveProjectAs("fixture.vlt");
    RunDrawings();
    ASSERT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    const auto first = DrawingBytes(ProjectFolder());

    form_->vleMainParameters->SetCell(1, 18, "Квадратная");
    RunDrawings();
    ASSERT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    form_->vleMainParameters->SetCell(1, 18, "Треугольная");
    RunDrawings();
    ASSERT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();

    const auto again = DrawingBytes(ProjectFolder());
    for (const auto& [name, bytes] : first) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == again.at(name)) << "the drawing differs from the first run's";
    }
}

// In a folder that its user may write and enter but not list, every drawing is written, and the
// hint line says so: the count is of the sheets that saved, not of what a listing finds.
TEST_F(RunThroughWindow, AFolderThatCannotBeListedGetsEveryDrawingAndSaysSo) {
    SaveProjectAs("fixture.vlt");
    const fs::path folder = ProjectFolder();
    ASSERT_EQ(::chmod(folder.c_str(), 0300), 0);
    {
        const testsupport::WithoutFilePrivileges unprivileged;
        RunDrawings();
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    const std::string summary = form_->stParametersHint->text().toStdString();
    EXPECT_EQ(summary.rfind(" Создано чертежей: 16 в папке", 0), 0u) << summary;
    EXPECT_EQ(summary.find("Не удалось"), std::string::npos) << summary;
    ExpectDrawingsWritten("unlisted");
}

// Any user who may read the templates may lock them as a reader may (flock, exclusive or shared,
// or a read lock): the run draws from them all the same, every drawing, with no message.
TEST_F(RunThroughWindow, TemplatesThatAReaderLocksStopNoRun) {
    SaveProjectAs("fixture.vlt");
    using testsupport::LockKind;
    for (const LockKind kind : {LockKind::FlockExclusive, LockKind::FlockShared, LockKind::RecordRead}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::vector<std::unique_ptr<testsupport::HeldLock>> locks;
        for (const char* name : {"a1.dxf", "a3.dxf", "a4.dxf", "spec.dxf"}) {
            locks.push_back(
                std::make_unique<testsupport::HeldLock>(folder_ / "templates" / name, kind, std::chrono::minutes(5)));
            ASSERT_TRUE(locks.back()->Held()) << name;
        }
        RunDrawings();
        EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
        const std::string summary = form_->stParametersHint->text().toStdString();
        EXPECT_EQ(summary.rfind(" Создано чертежей: 16 в папке", 0), 0u) << summary;
    }
}

// A project file holding values the grid would refuse: the run stops at the first one with the
// grid's message, selects its row, and opens no drawing.
TEST_F(RunThroughWindow, AnOutOfRangeValueFromAFileOpensNoDrawing) {
    struct Case {
        const char* key;
        const char* value;
        int row;
    };
    for (const Case& c : {Case{"B1", "100", 1}, Case{"B13", "0", 13}, Case{"B8", "-200", 8}, Case{"B2", "1e300", 2}}) {
        SCOPED_TRACE(c.key);
        const fs::path file = folder_ / "Projects" / (std::string(c.key) + ".vlt");
        std::ofstream(file, std::ios::binary) << "[Main Parameters]\n" << c.key << "=" << c.value << "\n";
        dialogs_.files = {file.string()};
        form_->mmOpenProject->trigger();
        ASSERT_EQ(ProjectFileName, file.string());
        RunDrawings();
        ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
        EXPECT_EQ(dialogs_.messages[0].text, "Значение выходит за пределы допустимого диапазона!\n" +
                                                 form_->vleMainParameters->Cell(0, c.row) + " : " + c.value);
        EXPECT_EQ(form_->vleMainParameters->currentRow() + 1, c.row);
        for (const auto& entry : fs::directory_iterator(folder_ / "Projects"))
            EXPECT_NE(entry.path().filename().string().rfind("drw_", 0), 0u) << entry.path();
    }
}

int main(int argc, char** argv) {
    // The window needs no screen; LibreCAD's converter, started from here, neither.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    Application->SetTitle("Квелмар \"Велтор\"");
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}
