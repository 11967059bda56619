#include <cstdio>
#include "drawing_kit/Drawengine.h"
#include "tests/assembly/AssemblyInspection.h"
#include "tests/support/SheetChecks.h"
using namespace assemblytest;
TEST(Scratch, Pinch) {
    testsupport::DrawingSession session("assembly_scratch");
    A1Sheet sheet;
    auto ms = sheet.ModelSpace();
    IAcadRegionPtr plate, disc;
    {
        IAcadEntityPtr e[1];
        auto p = DrawPolyline(ms, {{120, 78}, {162, 78}, {162, 286}, {120, 286}, {120, 78}}, true);
        p.QueryInterface(e[0]);
        MakeUnionRegion(ms, e, 1, std::addressof(plate));
    }
    {
        IAcadEntityPtr e[1];
        auto c = DrawPolyline(ms, {{120, 182}, {170, 140}, {170, 182}, {120, 182}}, true);
        c.QueryInterface(e[0]);
        MakeUnionRegion(ms, e, 1, std::addressof(disc));
    }
    plate->Boolean(acSubtraction, disc.get());
    auto info = inspect::EntityOf(plate.get());
    for (auto& l : info->region.loops) { printf(" loop\n"); for (auto& v : l.vertices) printf("  %.9f %.9f %.6f\n", v.x, v.y, v.bulge); }
    auto f = testsupport::SheetFaults({*info}, 1);
    for (auto& x : f) printf("%s\n", x.c_str());
}
