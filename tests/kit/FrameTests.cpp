// The automation conventions and the sheet frame: the report of a failed call, the wait, a
// sheet opened from its template and saved at once under its output name, and the end of a
// sheet.
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>

#include "tests/kit/KitFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace kittest {
namespace {

// What a drawing file holds, as comparable text: kind and text of every entity in order.
std::string Contents(const inspect::DocumentInfo& document) {
    std::string all;
    for (const EntityInfo& e : document.entities)
        all += std::string(inspect::KindName(e.kind)) + ":" + e.text.text + "\n";
    return all;
}

// The journal records of the command line, in order.
std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    for (const std::string& call : inspect::Journal())
        if (call.rfind("SendCommand", 0) == 0) commands.push_back(call);
    return commands;
}

bool AnyCommandHolds(const std::string& text) {
    for (const std::string& c : Commands())
        if (c.find(text) != std::string::npos) return true;
    return false;
}

// Every regular file below a folder.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

using FrameTest = KitTest;

TEST_F(FrameTest, ComErrorDescriptionIsShownOnceAndOnlyWhenPending) {
    ShowComErrorInfo();
    EXPECT_EQ(MessageCount(), 0u);

    ReportComError(E_FAIL, L"Контур штриховки не замкнут");
    ShowComErrorInfo();
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_EQ(MessageTexts()[0], "Контур штриховки не замкнут");

    // The error object was taken: a second report has nothing to show.
    ShowComErrorInfo();
    EXPECT_EQ(MessageCount(), 1u);
}

TEST_F(FrameTest, WaitAsksTheStateObjectUntilQuiescent) {
    WaitForAcad();
    EXPECT_EQ(Trace(), "W");
}

struct SheetCase {
    int type;
    int format;
    const char* templateName;
    const char* outputName;
};

class OpenSheetTest : public KitTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(OpenSheetTest, OpensTheFormatsTemplateAndSavesItUnderTheSheetsName) {
    const SheetCase c = GetParam();
    TemplatesDir = TemplatesFolder();
    const std::string templatePath = TemplatesDir + c.templateName;
    const std::string outputPath = Folder().string() + "/" + c.outputName;
    inspect::ClearJournal();

    _tag_DRAWINGPARAMS job;
    job.type = c.type;
    job.format = c.format;
    IAcadDocumentPtr document;
    OpenSheet(&job, std::addressof(document));

    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
    // The first document steps go without a wait; each command and the active document after one.
    EXPECT_EQ(Trace(),
              "get_Documents Documents.Close Documents.Add W SendCommand W SendCommand W SendCommand "
              "W get_ActiveDocument W SendCommand");
    const std::vector<std::string> commands = Commands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0], "SendCommand SDI 0 ");
    EXPECT_EQ(commands[1], "SendCommand SDI 0 ");
    EXPECT_EQ(commands[2], "SendCommand vbastmt Application.Documents.Open(\"" + templatePath + "\")\n");
    EXPECT_EQ(commands[3], "SendCommand vbastmt ThisDrawing.SaveAs(\"" + outputPath + "\")\n");

    ASSERT_TRUE(document);
    auto handed = inspect::DocumentOf(document.get());
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->fileName, outputPath);
    EXPECT_TRUE(handed->active);
    // Nothing stands under the sheet's name until the sheet's end puts the whole drawing there.
    EXPECT_FALSE(fs::exists(outputPath));
    SaveAndCloseSheet(std::addressof(document));
    ASSERT_TRUE(fs::is_regular_file(outputPath));
    EXPECT_EQ(Contents(inspect::LoadDxfFile(outputPath)), Contents(inspect::LoadDxfFile(templatePath)));
    EXPECT_EQ(FilesBelow(Folder()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sheets, OpenSheetTest,
                         ::testing::Values(SheetCase{6, 3, "a3.dxf", "drw_6.dxf"},
                                           SheetCase{100, 1, "a1.dxf", "drw_composition.dxf"},
                                           SheetCase{101, -1, "spec.dxf", "drw_spec.dxf"},
                                           SheetCase{18, 4, "a4.dxf", "drw_18.dxf"}));

// The drawing goes to the project's folder: a quotation mark in its name stays part of the
// path, and a project named without a folder stands in the working folder, its drawings too.
TEST_F(FrameTest, SheetIsSavedInTheProjectsFolder) {
    TemplatesDir = TemplatesFolder();
    struct Case {
        const char* what;
        std::string folder;       // below the test's folder, made there
        std::string project;      // the project's name, from the working folder (the test's)
        std::string statementPath;
    };
    const Case cases[] = {
        {"a quotation mark", "Проект \"Велтор\"", (Folder() / "Проект \"Велтор\"" / "project.vlt").string(),
         Folder().string() + "/Проект \"\"Велтор\"\"/drw_8.dxf"},
        {"no folder", "", "project.vlt", "drw_8.dxf"},
    };
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Folder() / c.folder;
        fs::create_directories(folder);
        fs::current_path(Folder());
        ProjectFileName = c.project;
        inspect::ClearJournal();

        _tag_DRAWINGPARAMS job;
        job.type = 8;
        job.format = 4;
        IAcadDocumentPtr document;
        OpenSheet(&job, std::addressof(document));
        EXPECT_TRUE(AnyCommandHolds("SaveAs(\"" + c.statementPath + "\")\n"));
        SaveAndCloseSheet(std::addressof(document));
        fs::current_path(before);

        EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
        EXPECT_TRUE(fs::is_regular_file(folder / "drw_8.dxf"));
        fs::remove(folder / "drw_8.dxf");
    }
    EXPECT_TRUE(FilesBelow(Folder()).empty());
}

TEST_F(FrameTest, MissingTemplateIsReportedOnceAndNothingIsWrittenUnderTheSheetsName) {
    const fs::path empty = Folder() / "no-templates";
    fs::create_directories(empty);
    TemplatesDir = empty.string() + "/";
    const fs::path project = Folder() / "project";
    fs::create_directories(project);
    ProjectFileName = (project / "project.vlt").string();

    _tag_DRAWINGPARAMS job;
    job.type = 1;
    job.format = 4;
    job.scale = 2.0;
    IAcadDocumentPtr document;
    OpenSheet(&job, std::addressof(document));

    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_NE(MessageTexts()[0].find("a4.dxf"), std::string::npos) << MessageTexts()[0];
    EXPECT_FALSE(AnyCommandHolds("SaveAs"));
    // The procedure draws on into a document without a name, and its end writes nothing.
    ASSERT_TRUE(document);
    EXPECT_EQ(inspect::DocumentOf(document.get())->fileName, "");
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    ASSERT_TRUE(modelSpace);
    WriteTitleBlock(std::addressof(modelSpace), &job);
    SaveAndCloseSheet(std::addressof(document));
    EXPECT_EQ(MessageCount(), 1u) << Session().MessagesText();
    EXPECT_TRUE(FilesBelow(Folder()).empty());
}

TEST_F(FrameTest, UnwritableOutputFolderIsReportedOnceAndTheTemplateStaysAsItWas) {
    // A copy of the templates, so that nothing can touch the installation's.
    const fs::path templates = Folder() / "templates-copy";
    fs::create_directories(templates);
    fs::copy_file(TemplatesFolder() + "a4.dxf", templates / "a4.dxf");
    TemplatesDir = templates.string() + "/";
    const std::string before = ReadFile(templates / "a4.dxf");
    // A folder below a regular file cannot be made or written, not even by root.
    std::ofstream(Folder() / "plain-file") << "not a folder";
    ProjectFileName = (Folder() / "plain-file" / "project.vlt").string();
    inspect::ClearJournal();

    _tag_DRAWINGPARAMS job;
    job.type = 9;
    job.format = 4;
    job.scale = 2.0;
    IAcadDocumentPtr document;
    OpenSheet(&job, std::addressof(document));

    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_NE(MessageTexts()[0].find("plain-file"), std::string::npos) << MessageTexts()[0];
    ASSERT_TRUE(document);
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    ASSERT_TRUE(modelSpace);
    WriteTitleBlock(std::addressof(modelSpace), &job);
    SaveAndCloseSheet(std::addressof(document));
    EXPECT_EQ(MessageCount(), 1u) << Session().MessagesText();
    EXPECT_EQ(ReadFile(templates / "a4.dxf"), before);
    EXPECT_EQ(FilesBelow(templates).size(), 1u);
}

// The sheet's end marks its own job saved once it wrote the drawing under the sheet's name, and
// only then; a job that is no longer one of the run's is not touched (nor read: it is gone).
TEST_F(FrameTest, SheetEndMarksItsJobSavedOnlyWhenItWroteTheDrawing) {
    const fs::path noTemplates = Folder() / "no-templates";
    fs::create_directories(noTemplates);
    std::ofstream(Folder() / "plain-file") << "not a folder";
    const std::string project = (Folder() / "project.vlt").string();
    struct Case {
        const char* what;
        std::string templates;
        std::string project;
        bool jobGone;  // the job is destroyed between the sheet's start and its end
        bool saved;
    };
    const Case cases[] = {
        {"written", TemplatesFolder(), project, false, true},
        {"its template missing", noTemplates.string() + "/", project, false, false},
        {"its name refused", TemplatesFolder(), (Folder() / "plain-file" / "project.vlt").string(), false, false},
        {"its job gone", TemplatesFolder(), project, true, false},
    };
    _tag_DRAWINGPARAMS other;
    DrawingJobs.push_back(&other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemplatesDir = c.templates;
        ProjectFileName = c.project;
        auto job = std::make_unique<_tag_DRAWINGPARAMS>();
        job->type = 2;
        job->format = 4;
        DrawingJobs.push_back(job.get());
        IAcadDocumentPtr document;
        OpenSheet(job.get(), std::addressof(document));
        if (c.jobGone) {
            std::erase(DrawingJobs, job.get());
            job.reset();
        }
        SaveAndCloseSheet(std::addressof(document));
        EXPECT_EQ(fs::exists(Folder() / "drw_2.dxf"), c.saved || c.jobGone);
        if (job) {
            EXPECT_EQ(job->saved, c.saved);
            std::erase(DrawingJobs, job.get());
        }
        EXPECT_FALSE(other.saved);
        fs::remove(Folder() / "drw_2.dxf");
    }
    DrawingJobs.clear();
}

TEST_F(FrameTest, SheetEndSavesAndClosesAfterAWaitEach) {
    TemplatesDir = TemplatesFolder();
    _tag_DRAWINGPARAMS job;
    job.type = 2;
    job.format = 4;
    IAcadDocumentPtr document;
    OpenSheet(&job, std::addressof(document));
    inspect::ClearJournal();

    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    EXPECT_EQ(Trace(), "W get_ModelSpace");
    ASSERT_TRUE(modelSpace);
    DrawCircle(std::addressof(modelSpace), 100, 150, 20);
    inspect::ClearJournal();
    SaveAndCloseSheet(std::addressof(document));
    EXPECT_EQ(Trace(), "W Save W Close");

    auto saved = inspect::LoadDxfFile(Folder() / "drw_2.dxf");
    ASSERT_FALSE(saved.OfKind(Kind::Circle).empty());
    EXPECT_DOUBLE_EQ(saved.OfKind(Kind::Circle).back()->circle.radius, 20);
    EXPECT_FALSE(inspect::DocumentOf(document.get())->open);
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
}

TEST_F(FrameTest, PolylineColourSharesTheWaitOfItsCreation) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    IAcadPolylinePtr square = DrawPolyline(ms, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true, acCyan);
    EXPECT_EQ(Trace(), "W AddPolyline put_color");
    const EntityInfo info = Info(square);
    EXPECT_EQ(info.color, acCyan);
    ASSERT_EQ(info.polyline.vertices.size(), 4u);
    EXPECT_EQ(info.polyline.vertices[2].p.x, 10);
    EXPECT_EQ(info.polyline.vertices[2].p.y, 10);

    inspect::ClearJournal();
    IAcadPolylinePtr line = DrawPolyline(ms, {{0, 0}, {5, 5}}, false);
    EXPECT_EQ(Trace(), "W AddPolyline");
    EXPECT_EQ(Info(line).color, acByLayer);
}

TEST_F(FrameTest, ArcEndsAreReadBackWithoutAFurtherWait) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    TSnapPoint start, end;
    IAcadArcPtr arc = DrawArc(ms, 10, 20, 5, 0, std::numbers::pi / 2, &start, &end);
    EXPECT_EQ(Trace(), "W AddArc get_StartPoint get_EndPoint");
    ASSERT_TRUE(arc);
    EXPECT_DOUBLE_EQ(start.x, 15);
    EXPECT_DOUBLE_EQ(start.y, 20);
    EXPECT_NEAR(end.x, 10, 1e-12);
    EXPECT_DOUBLE_EQ(end.y, 25);
    const EntityInfo info = Info(arc);
    EXPECT_EQ(info.arc.endPoint.x, end.x);
    EXPECT_EQ(info.arc.endPoint.y, end.y);
}

TEST_F(FrameTest, FailedCurvesAreReportedAndTheirEndsAreNotNumbers) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    TSnapPoint start, end;
    IAcadArcPtr arc = DrawArc(ms, 0, 0, -1, 0, 1, &start, &end);
    EXPECT_FALSE(arc);
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_TRUE(std::isnan(start.x) && std::isnan(end.y));
    IAcadCirclePtr circle = DrawCircle(ms, 0, 0, 0);
    EXPECT_FALSE(circle);
    EXPECT_EQ(MessageCount(), 2u);
    // A tested polyline reports its failure, an untested one does not.
    DrawPolyline(ms, {{0, 0}}, true);
    EXPECT_EQ(MessageCount(), 3u);
    DrawPolyline(ms, {{0, 0}}, false);
    EXPECT_EQ(MessageCount(), 3u) << Session().MessagesText();
}

// A sheet drawn over an earlier run's drawing: the earlier file stays whole until the sheet's end
// replaces it with the complete drawing; a failure to do so leaves it and is reported once.
class EarlierDrawingTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        TemplatesDir = TemplatesFolder();
        job.type = 3;
        job.format = 4;
        file = Folder() / "drw_3.dxf";
        std::ofstream(file, std::ios::binary) << kEarlier;
    }
    std::string Held() const { return ReadFile(file); }
    // Opens the sheet of a job of the run, draws `circles` circles and ends it.
    void DrawSheet(int circles) {
        DrawingJobs = {&job};
        IAcadDocumentPtr document;
        OpenSheet(&job, std::addressof(document));
        // Killed here, the run would leave the earlier drawing under the name.
        afterOpen = Held();
        IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
        for (int i = 0; i < circles && modelSpace; ++i) DrawCircle(std::addressof(modelSpace), 100, 100, 1 + i * 0.01);
        SaveAndCloseSheet(std::addressof(document));
        DrawingJobs.clear();
    }
    // An earlier run's drawing under the name: any complete drawing but the sheet's template.
    const std::string kEarlier = ReadFile(testsupport::SourceDir() / "templates" / "spec.dxf");
    _tag_DRAWINGPARAMS job;
    fs::path file;
    std::string afterOpen;
};

TEST_F(EarlierDrawingTest, IsReplacedOnlyByTheCompleteDrawing) {
    DrawSheet(3);
    EXPECT_EQ(afterOpen, kEarlier);
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
    EXPECT_EQ(inspect::LoadDxfFile(file).OfKind(Kind::Circle).size(), 3u);
    EXPECT_TRUE(job.saved);
    EXPECT_EQ(FilesBelow(Folder()).size(), 1u);  // no temporary file is left
}

TEST_F(EarlierDrawingTest, FailedFinalSaveKeepsItAndIsReportedOnce) {
    // The template fits under the limit; the drawn sheet does not.
    const auto limit = fs::file_size(TemplatesDir + "a4.dxf") + 4096;
    const int result = testsupport::WithFileSizeLimit(limit, [&] {
        DrawSheet(1000);
        int failed = testsupport::Held(afterOpen == kEarlier, "the earlier drawing is left after OpenSheet");
        failed += testsupport::Held(MessageCount() == 1, "one message");
        failed += testsupport::Held(MessageCount() == 1 && MessageTexts()[0].find(file.string()) != std::string::npos,
                                    "the message names the file");
        failed += testsupport::Held(Held() == kEarlier, "the earlier drawing is left");
        failed += testsupport::Held(!job.saved, "the job is not marked saved");
        failed += testsupport::Held(FilesBelow(Folder()).size() == 1, "no temporary file is left");
        return failed;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(EarlierDrawingTest, FileTheUserMayNotWriteIsReportedLikeAnUnwritableFolderAndKept) {
    const int result = testsupport::AsUnprivilegedUser(Folder(), [&] {
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << kEarlier;
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        DrawSheet(3);
        int failed = testsupport::Held(MessageCount() == 1, "one message");
        failed += testsupport::Held(MessageCount() == 1 && MessageTexts()[0].find(file.string()) != std::string::npos,
                                    "the message names the file");
        failed += testsupport::Held(Held() == kEarlier, "the file is left");
        failed += testsupport::Held(!job.saved, "the job is not marked saved");
        failed += testsupport::Held(FilesBelow(Folder()).size() == 1, "nothing is written beside it");
        return failed;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace kittest
