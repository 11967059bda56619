// Sheets opened from the templates as the program opens them: the title block the kit writes
// and the parts list's per-corner counts land centred in the templates' cells, clear of the
// templates' own texts; every count in the parts list's quantity column has one height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "drawing_kit/Drawengine.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

struct SheetCase {
    int type;
    int format;
    double scale;
    const char* output;
    double cx, cy;  // title block corner
    const char* scaleText;
    const char* name;
};
const SheetCase kSheets[] = {
    {8, 4, 2.0, "drw_8.dxf", 20.0, 60.0, "2:1", "Ножка"},
    {6, 3, 1.0, "drw_6.dxf", 230.0, 60.0, "1:1", "База ножек с левой резьбой"},
    {100, 1, 1.0, "drw_composition.dxf", 650.0, 60.0, "1:1", "Велтор"},
};

const SheetCase* currentSheet = nullptr;

// A sheet procedure that writes nothing but its title block.
void TitleBlockOnly(_tag_DRAWINGPARAMS* job) {
    job->type = currentSheet->type;
    job->format = currentSheet->format;
    job->scale = currentSheet->scale;
    IAcadDocumentPtr doc;
    OpenSheet(job, std::addressof(doc));
    IAcadModelSpacePtr space;
    doc->get_ModelSpace(&space);
    WriteTitleBlock(std::addressof(space), job);
    doc->Save();
    doc->Close(TNoParam(), TNoParam());
}

// The specification sheet with the four of the square clamp in its three per-corner cells.
void SpecificationCounts(_tag_DRAWINGPARAMS* job) {
    job->type = 101;
    job->format = -1;
    job->scale = 1.0;
    IAcadDocumentPtr doc;
    OpenSheet(job, std::addressof(doc));
    IAcadModelSpacePtr space;
    doc->get_ModelSpace(&space);
    for (double y : {148.0, 140.0, 132.0}) {
        const double point[2] = {175.0, y};
        AddBoxedText(std::addressof(space), point, 8.0, 10.0, "4", 3.0, acByLayer);
    }
    doc->Save();
    doc->Close(TNoParam(), TNoParam());
}

const inspect::EntityInfo* TextNamed(const inspect::DocumentInfo& doc, const std::string& text) {
    for (const inspect::EntityInfo* t : doc.OfKind(inspect::Kind::MText))
        if (t->text.text == text) return t;
    return nullptr;
}

void ExpectTextsInsideCells(const std::vector<fs::path>& files) {
    if (!EzdxfAvailable()) return;
    std::vector<std::string> argv = {"/usr/bin/python3", (SourceDir() / "tests/templates/texts_in_cells.py").string()};
    for (const fs::path& f : files) argv.push_back(f.string());
    const ToolResult check = RunTool(argv);
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

}  // namespace

TEST(SheetsFromTemplates, TitleBlockTextsStandCentredInTheScaleAndNameCells) {
    DrawingSession session("templates_title_blocks");
    std::vector<fs::path> files;
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.output);
        currentSheet = &c;
        session.RunJob(TitleBlockOnly);
        const fs::path file = session.Folder() / c.output;
        ASSERT_TRUE(fs::exists(file));
        files.push_back(file);
        const inspect::DocumentInfo doc = inspect::LoadDxfFile(file);
        const inspect::EntityInfo* scale = TextNamed(doc, c.scaleText);
        const inspect::EntityInfo* name = TextNamed(doc, c.name);
        ASSERT_NE(scale, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(scale->text.attachment, acAttachmentPointMiddleCenter);
        EXPECT_NEAR(scale->text.insertion.x, c.cx + 176.0, 1e-6);
        EXPECT_NEAR(scale->text.insertion.y, c.cy - 27.5, 1e-6);
        EXPECT_NEAR(name->text.insertion.x, c.cx + 100.0, 1e-6);
        EXPECT_NEAR(name->text.insertion.y, c.cy - 27.5, 1e-6);
        // The template's own lines and headings came along; the assembly drawing's title block
        // names its document under the product's name.
        EXPECT_NE(TextNamed(doc, "Масштаб"), nullptr);
        EXPECT_EQ(TextNamed(doc, "Сборочный чертеж") != nullptr, c.type == 100);
        EXPECT_EQ(TextNamed(doc, "ВЛТ.00.00.000 СБ") != nullptr, c.type == 100);
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ExpectTextsInsideCells(files);
}

TEST(SheetsFromTemplates, PerCornerCountsStandCentredInTheSpecificationsQuantityCells) {
    DrawingSession session("templates_specification");
    session.RunJob(SpecificationCounts);
    const fs::path file = session.Folder() / "drw_spec.dxf";
    ASSERT_TRUE(fs::exists(file));
    const inspect::DocumentInfo doc = inspect::LoadDxfFile(file);
    std::vector<double> middles;
    for (const inspect::EntityInfo* t : doc.OfKind(inspect::Kind::MText)) {
        if (std::abs(t->text.insertion.x - 180.0) > 1e-6 || t->text.insertion.y > 276.0) continue;
        // Every count of the quantity column in the height the program writes its own in.
        EXPECT_DOUBLE_EQ(t->text.height, 3.0) << t->text.text << " at " << t->text.insertion.y;
        if (t->text.text == "4") middles.push_back(t->text.insertion.y);
    }
    // The three written by the program, and the template's own quantity 4 of the legs, feet
    // and stop screws.
    for (double y : {144.0, 136.0, 128.0})
        EXPECT_EQ(std::count_if(middles.begin(), middles.end(), [&](double m) { return std::abs(m - y) < 1e-6; }), 1)
            << y;
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ExpectTextsInsideCells({file});
}
