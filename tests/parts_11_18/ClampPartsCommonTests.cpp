// The shared steps of the clamp parts: a line cut at a crossing that does not exist is left out,
// never handed to the server with coordinates that are not numbers.
#include <gtest/gtest.h>

#include "parts/ClampPartsCommon.h"
#include "tests/parts_11_18/ClampPartsInspection.h"

using namespace clamptest;

TEST(ClampPartsLines, LeavesOutAPieceWhoseCrossingDoesNotExist) {
    testsupport::DrawingSession session("clamp_parts_missing_crossing");
    AssemblyDrawing a1;
    // Two parallel lines, and a line that passes a circle by.
    const TSnapPoint none = clampparts::Crossing({0, 0}, {10, 1}, {0, 5}, {10, 6});
    const TSnapPoint missed = clampparts::CircleCrossing({20, 0}, {20, 5}, {0, 0}, 6, 1);
    EXPECT_FALSE(clampparts::IsFinite(none));
    EXPECT_FALSE(clampparts::IsFinite(missed));
    clampparts::DrawLine(a1.ModelSpace(), {0, 0}, none);
    clampparts::DrawLine(a1.ModelSpace(), missed, {0, 0}, acCyan);
    EXPECT_TRUE(a1.TakeDrawn().empty());
    // A crossing that exists is drawn to.
    const TSnapPoint some = clampparts::Crossing({0, 0}, {10, 1}, {4, -5}, {4, 5});
    clampparts::DrawLine(a1.ModelSpace(), {0, 0}, some);
    const auto drawn = a1.TakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    ExpectPolyline(drawn[0], {{0, 0}, {4, 0.4}});
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
