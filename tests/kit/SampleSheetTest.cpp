// One sheet with every kind of annotation the kit draws, opened from the A4 template and saved:
// the file a draftsman looks at (and every viewer must read) to judge arrows, texts and hatch.
#include <map>
#include <numbers>

#include "tests/kit/KitFixture.h"

namespace kittest {
namespace {

_tag_SNAPPOINTS Snap(TSnapPoint p1, TSnapPoint p2 = {}, TSnapPoint p3 = {}) {
    _tag_SNAPPOINTS s;
    s.p1 = p1;
    s.p2 = p2;
    s.p3 = p3;
    return s;
}

TEST_F(KitTest, SheetWithEveryAnnotationIsDrawnAndSavedWithoutAReport) {
    TemplatesDir = TemplatesFolder();
    _tag_DRAWINGPARAMS job;
    job.type = 1;
    job.format = 4;
    job.scale = 1.0;
    IAcadDocumentPtr document;
    OpenSheet(&job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);
    const std::size_t templateEntities = inspect::DocumentOf(document.get())->entities.size();

    // A hatched section with its axis, its length and height, roughness on two faces.
    IAcadPolylinePtr section = DrawPolyline(ms, {{40, 120}, {120, 120}, {120, 160}, {40, 160}, {40, 120}}, true);
    HatchPolyline(std::addressof(section), ms, 0, 1.0);
    DrawAxisLine(40, 120, 40, 160, 120, 120, 120, 160, 5, ms);
    _tag_SNAPPOINTS length = Snap({40, 160}, {120, 160}, {80, 175});
    AddLinearDimension(ms, &length, 80, true, false, "", false);
    _tag_SNAPPOINTS height = Snap({120, 120}, {120, 160}, {135, 140});
    AddLinearDimension(ms, &height, 40, false, true, "3 отв", false);
    _tag_SNAPPOINTS top = Snap({60, 160});
    DrawRoughnessSign(ms, &top, "Rz25", true);
    _tag_SNAPPOINTS side = Snap({40, 135});
    DrawRoughnessSign(ms, &side, "Rz200", false);
    _tag_SNAPPOINTS thickness = Snap({100, 140}, {140, 100});
    AddThicknessLeader(ms, &thickness, 4);

    // A hole with its centre cross and diameter, an arc with its radius.
    DrawCircle(ms, 160, 230, 10);
    DrawCentreCross(160, 230, 20, 2, ms);
    _tag_SNAPPOINTS hole = Snap({140, 250}, {160, 230});
    AddDiameterDimension(ms, &hole, 20, 1.0, "2 отв");
    DrawArc(ms, 70, 230, 15, 0, std::numbers::pi);
    _tag_SNAPPOINTS arc = Snap({70, 230}, {90, 255});
    AddRadiusDimension(ms, &arc, 15, 1.0);
    // The overall width with its text above the line, as the assembly writes it.
    _tag_SNAPPOINTS overall = Snap({40, 120}, {120, 120}, {80, 90});
    AddLinearDimension(ms, &overall, 80, true, false, "", true);

    WriteTitleBlock(ms, &job);
    SaveAndCloseSheet(std::addressof(document));

    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
    const inspect::DocumentInfo saved = inspect::LoadDxfFile(Folder() / "drw_1.dxf");
    ASSERT_GE(saved.entities.size(), templateEntities);
    std::map<Kind, int> drawn;
    for (std::size_t i = templateEntities; i < saved.entities.size(); ++i) ++drawn[saved.entities[i].kind];
    EXPECT_EQ(saved.entities.size() - templateEntities, 20u);
    EXPECT_EQ(drawn[Kind::Dimension], 5);
    EXPECT_EQ(drawn[Kind::Hatch], 1);
    EXPECT_EQ(drawn[Kind::Leader], 1);
    EXPECT_EQ(drawn[Kind::MText], 5);
}

}  // namespace
}  // namespace kittest
