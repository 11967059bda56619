// The assembly's small drawing operations on a sheet of their own: slotted screw heads, screws
// from the side, position leaders.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "assembly/FastenerSymbols.h"
#include "assembly/PositionLeaders.h"
#include "tests/assembly/AssemblyInspection.h"

using namespace assemblytest;

TEST(FastenerSymbols, SlottedHeadIsACircleCrossedByTwoChords) {
    testsupport::DrawingSession session("assembly_screw_heads");
    AssemblyDrawing sheet;
    struct Case {
        double d, w;
        double halfChord;  // half the length of each slot edge
    };
    const Case cases[] = {{8, 2, std::sqrt(15.0)}, {6, 1, std::sqrt(8.75)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        double centre[2] = {300, 200};
        DrawSlottedScrewHead(sheet.ModelSpace(), centre, c.d, c.w);
        const auto e = sheet.TakeDrawn();
        ASSERT_EQ(KindsOf(e), "Polyline Polyline Circle");
        ExpectPolyline(e[0], {{300 - c.w / 2, 200 + c.halfChord}, {300 - c.w / 2, 200 - c.halfChord}});
        ExpectPolyline(e[1], {{300 + c.w / 2, 200 + c.halfChord}, {300 + c.w / 2, 200 - c.halfChord}});
        ExpectPoint(e[2].circle.center, {300, 200});
        EXPECT_DOUBLE_EQ(e[2].circle.radius, c.d / 2);
        for (const auto& entity : e) EXPECT_EQ(entity.color, 256);
    }
    // A slot that cannot cut the head in two chords leaves the head a plain circle.
    for (double w : {0.0, -1.0, 8.0, 9.0}) {
        SCOPED_TRACE(w);
        double centre[2] = {300, 200};
        DrawSlottedScrewHead(sheet.ModelSpace(), centre, 8, w);
        EXPECT_EQ(KindsOf(sheet.TakeDrawn()), "Circle");
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}

TEST(FastenerSymbols, ScrewSideViewHasHeadShankThreadAndAxis) {
    testsupport::DrawingSession session("assembly_screw_side");
    AssemblyDrawing sheet;
    double tip[2] = {300, 200};
    DrawScrewSideView(sheet.ModelSpace(), tip, 10, 4, 8);
    const auto e = sheet.TakeDrawn();
    ASSERT_EQ(e.size(), 10u);
    ExpectPolyline(e[0], {{296, 212}, {304, 212}});
    ExpectPolyline(e[1], {{304, 212}, {304, 210}});
    ExpectPolyline(e[2], {{304, 210}, {296, 210}});
    ExpectPolyline(e[3], {{296, 210}, {296, 212}});
    ExpectPolyline(e[4], {{298, 210}, {298, 200}});
    ExpectPolyline(e[5], {{298, 200}, {302, 200}});
    ExpectPolyline(e[6], {{302, 200}, {302, 210}});
    ExpectPolyline(e[7], {{298.5, 210}, {298.5, 200}});
    ExpectPolyline(e[8], {{301.5, 210}, {301.5, 200}});
    ExpectPolyline(e[9], {{300, 214}, {300, 198}});
    for (int i = 0; i < 7; ++i) EXPECT_EQ(e[i].color, 256);
    EXPECT_EQ(e[7].color, 5);
    EXPECT_EQ(e[8].color, 5);
    EXPECT_EQ(e[9].color, 3);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}

TEST(PositionLeader, ShelfSideFollowsTheRecordAndAFailedLeaderIsReportedOnce) {
    testsupport::DrawingSession session("assembly_leader");
    AssemblyDrawing sheet;
    struct Case {
        double side;
        Pt shelfEnd, number;
    };
    // Anchor (300, 200), knee offset (10, 30): bend (310, 230).
    const Case cases[] = {{1.0, {318, 230}, {315, 236}}, {0.0, {302, 230}, {307, 236}}, {0.5, {302, 230}, {307, 236}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        _tag_SNAPPOINTS record;
        record.p1 = {300, 200};
        record.p2 = {10, 30};
        record.p3 = {c.side, c.side};
        DrawPositionLeader(sheet.ModelSpace(), record, "7");
        const auto e = sheet.TakeDrawn();
        ASSERT_EQ(KindsOf(e), "Leader MText");
        ASSERT_EQ(e[0].leader.points.size(), 3u);
        ExpectPoint(e[0].leader.points[2], c.shelfEnd);
        ExpectPoint(e[1].text.insertion, c.number);
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();

    // A knee the server cannot take: the leader fails once, and neither its arrowhead nor its
    // colour is tried on nothing.
    _tag_SNAPPOINTS broken;
    broken.p1 = {300, 200};
    broken.p2 = {std::numeric_limits<double>::quiet_NaN(), 30};
    broken.p3 = {1.0, 1.0};
    DrawPositionLeader(sheet.ModelSpace(), broken, "8");
    EXPECT_EQ(session.MessageCount(), 1u) << session.MessagesText();
    for (const auto& entity : sheet.TakeDrawn()) EXPECT_NE(entity.kind, Kind::Leader);
}
