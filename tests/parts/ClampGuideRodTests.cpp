// The clamp guide rod's sheet 13 and its assembly view, against the real drawing server.
#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/ClampGuideRod.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

TEST(ClampGuideRodSheet, DrawsTheDefaultRodAsThePartGivesIt) {
    testsupport::DrawingSession session("clamp_guide_rod_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampGuideRodSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 13);
    EXPECT_EQ(job->baseX, 100);
    EXPECT_EQ(job->baseY, 120);
    EXPECT_EQ(job->dimensionParams, (TDimensionParams{{"D13R1", 37}, {"D13R2", 8}, {"D13R3", 12}, {"D13R4", 2}}));

    const auto e = SheetEntities(session, "drw_13.dxf", 4);
    ASSERT_EQ(KindsOf(e),
              "Polyline Polyline Polyline Polyline Polyline Polyline "
              "Dimension Dimension Dimension Dimension Polyline MText MText MText");
    ExpectPolyline(e[0], {{106, 198}, {108, 196}, {108, 124}, {112, 124}, {112, 120}, {88, 120}, {88, 124},
                          {92, 124}, {92, 196}, {94, 198}, {106, 198}});
    EXPECT_EQ(e[0].color, 256);
    ExpectPolyline(e[1], {{92, 196}, {108, 196}});
    ExpectPolyline(e[2], {{92, 124}, {108, 124}});
    ExpectPolyline(e[3], {{94, 198}, {94, 124}});
    ExpectPolyline(e[4], {{106, 198}, {106, 124}});
    EXPECT_EQ(e[3].color, 5);
    EXPECT_EQ(e[4].color, 5);
    ExpectPolyline(e[5], {{100, 203}, {100, 115}});
    EXPECT_EQ(e[5].color, 3);
    ExpectLinearDimension(e[6], {100, 198}, {100, 124}, {123, 161}, false, " 37");
    ExpectLinearDimension(e[7], {92, 196}, {108, 196}, {100, 213}, true, " \\U+2205 8");
    ExpectLinearDimension(e[8], {88, 120}, {112, 120}, {100, 105}, true, " \\U+2205 12");
    ExpectLinearDimension(e[9], {100, 120}, {100, 124}, {123, 110}, false, " 2");
    EXPECT_NEAR(e[10].polyline.vertices[1].p.x, 92, 1e-9);
    EXPECT_NEAR(e[10].polyline.vertices[1].p.y, 178, 1e-9);
    EXPECT_EQ(e[11].text.text, "Rz25");
    EXPECT_EQ(e[12].text.text, "2:1");
    EXPECT_EQ(e[13].text.text, "Направляющий стержень зажима");
}

TEST(ClampGuideRodSheet, DrawsAHalfMillimetreLengthAtItsSizeAndKeepsTheChamferFixed) {
    testsupport::DrawingSession session("clamp_guide_rod_fractional");
    B10 = 17;
    B13 = 6;
    B14 = 24;
    session.RunJob(DrawClampGuideRodSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const double length = 2 * 6 + 24 + 8.5 + 3;  // 47.5
    EXPECT_EQ(GetSheetValue("D13R1"), length);
    EXPECT_EQ(GetSheetValue("D13R2"), 8);
    const auto e = SheetEntities(session, "drw_13.dxf", 4);
    ASSERT_GE(e.size(), 7u);
    const double T = 120 + 2 * length + 4;
    ExpectPolyline(e[1], {{92, T - 2}, {108, T - 2}});
    ExpectPolyline(e[4], {{106, T}, {106, 124}});
    EXPECT_EQ(e[6].dimension.textOverride, " 48");
}

TEST(ClampGuideRodView, DrawsTheRodStandingOnThePointWithItsChamferHalved) {
    testsupport::DrawingSession session("clamp_guide_rod_view");
    AssemblyDrawing a1;
    for (const Pt at : {Pt{0, 0}, Pt{421, 233.5}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        double point[2] = {at.x, at.y};
        DrawClampGuideRodView(a1.ModelSpace(), point);
        const auto e = a1.TakeDrawn();
        ASSERT_EQ(KindsOf(e), "Polyline Polyline Polyline Polyline Polyline Polyline");
        auto moved = [&](std::vector<Pt> list) {
            for (Pt& p : list) p = {p.x + at.x, p.y + at.y};
            return list;
        };
        ExpectPolyline(e[0], moved({{3, 39}, {4, 38}, {4, 2}, {6, 2}, {6, 0}, {-6, 0}, {-6, 2}, {-4, 2}, {-4, 38},
                                    {-3, 39}, {3, 39}}));
        ExpectPolyline(e[1], moved({{-4, 38}, {4, 38}}));
        ExpectPolyline(e[2], moved({{-4, 2}, {4, 2}}));
        ExpectPolyline(e[3], moved({{-3, 39}, {-3, 2}}));
        ExpectPolyline(e[4], moved({{3, 39}, {3, 2}}));
        ExpectPolyline(e[5], moved({{0, 44}, {0, -5}}));
        EXPECT_EQ(e[3].color, 5);
        EXPECT_EQ(e[4].color, 5);
        EXPECT_EQ(e[5].color, 3);
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
