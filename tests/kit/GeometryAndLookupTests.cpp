// Plane geometry (mirrored points, crossings of lines and of a line with a circle) and the
// lookup of another sheet's named sizes in the run's job list.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "platform/ui/SysUtils.h"

namespace {

TEST(PlaneGeometry, PointIsMirroredAboutEitherAxis) {
    double out[2];
    ReflectPoint(3, 7, 10, 5, out, true);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 3);
    ReflectPoint(3, 7, 10, 5, out, false);
    EXPECT_EQ(out[0], 17);
    EXPECT_EQ(out[1], 7);
}

struct LinesCase {
    double l[8];
    double x, y;
};

TEST(PlaneGeometry, LinesCrossWhereBothEquationsHold) {
    const LinesCase cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, 5, 5},
        {{3, 0, 3, 5, 0, 1, 1, 3}, 3, 7},   // the first line vertical
        {{0, 1, 1, 3, 3, 0, 3, 5}, 3, 7},   // the second line vertical
        {{0, 0, 1, 0, 2, 5, 3, 7}, -0.5, 0},
        {{3, 0, 3, 5, 4, 0, 4, 1}, 0, 0},   // both vertical
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l[0] << "," << c.l[1] << " " << c.l[4] << "," << c.l[5]);
        double out[2];
        IntersectLines(c.l[0], c.l[1], c.l[2], c.l[3], c.l[4], c.l[5], c.l[6], c.l[7], out);
        EXPECT_NEAR(out[0], c.x, 1e-12);
        EXPECT_NEAR(out[1], c.y, 1e-12);
    }
}

TEST(PlaneGeometry, ParallelLinesHaveNoCrossing) {
    double out[2];
    IntersectLines(0, 0, 10, 5, 0, 1, 10, 6, out);
    EXPECT_TRUE(std::isnan(out[0]) && std::isnan(out[1]));
}

struct CircleCase {
    double line[4];
    double cx, cy, r;
    int quadrant;
    double x, y;
};

TEST(PlaneGeometry, LineMeetsTheCircleInTheRequestedQuadrant) {
    const double root2 = std::sqrt(2.0);
    const CircleCase cases[] = {
        {{3, -10, 3, 10}, 0, 0, 5, 1, 3, 4},
        {{3, -10, 3, 10}, 0, 0, 5, 4, 3, -4},
        {{3, -10, 3, 10}, 0, 0, 5, 2, 0, 0},
        {{3, -10, 3, 10}, 0, 0, 5, 3, 0, 0},
        // Points on the axes belong to the quadrant that ends there.
        {{-10, 0, 10, 0}, 0, 0, 5, 2, -5, 0},
        {{-10, 0, 10, 0}, 0, 0, 5, 4, 5, 0},
        {{-10, 0, 10, 0}, 0, 0, 5, 1, 0, 0},
        {{-10, 0, 10, 0}, 0, 0, 5, 3, 0, 0},
        {{0, 0, 1, 1}, 0, 0, root2, 3, -1, -1},
        {{0, 0, 1, 1}, 0, 0, root2, 1, 1, 1},
        // A slot edge of a screw head: the left edge at x0 - 1 of a circle of radius 4.
        {{99, 58, 99, 42}, 100, 50, 4, 2, 99, 50 + std::sqrt(15.0)},
        {{99, 58, 99, 42}, 100, 50, 4, 3, 99, 50 - std::sqrt(15.0)},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line[0] << "," << c.line[1] << " quadrant " << c.quadrant);
        double out[2];
        IntersectLineCircle(c.line[0], c.line[1], c.line[2], c.line[3], c.cx, c.cy, c.r, c.quadrant, out);
        EXPECT_NEAR(out[0], c.x, 1e-12);
        EXPECT_NEAR(out[1], c.y, 1e-12);
    }
}

TEST(PlaneGeometry, LineThatMissesTheCircleHasNoCrossing) {
    double out[2];
    IntersectLineCircle(6, -10, 6, 10, 0, 0, 5, 1, out);
    EXPECT_TRUE(std::isnan(out[0]) && std::isnan(out[1]));
    IntersectLineCircle(-10, 6, 10, 7, 0, 0, 5, 1, out);
    EXPECT_TRUE(std::isnan(out[0]) && std::isnan(out[1]));
}

// The run's job list for one test: jobs appended in order, the list emptied afterwards.
class SheetLookup : public ::testing::Test {
protected:
    ~SheetLookup() override { DrawingJobs.clear(); }
    _tag_DRAWINGPARAMS* Job(int type) {
        jobs_.push_back(std::make_unique<_tag_DRAWINGPARAMS>());
        jobs_.back()->type = type;
        DrawingJobs.push_back(jobs_.back().get());
        return jobs_.back().get();
    }

private:
    std::vector<std::unique_ptr<_tag_DRAWINGPARAMS>> jobs_;
};

TEST_F(SheetLookup, OutsideARunEveryLookupIsZero) {
    ASSERT_TRUE(DrawingJobs.empty());
    EXPECT_EQ(GetSheetValue("D1R4"), 0.0);
}

TEST_F(SheetLookup, SizeIsReadFromTheFirstJobOfTheKeysSheet) {
    _tag_DRAWINGPARAMS* notYetRun = Job(0);
    notYetRun->dimensionParams["D1R4"] = 99;  // a job that has not run is never matched
    _tag_DRAWINGPARAMS* handwheel = Job(1);
    handwheel->dimensionParams["D1R4"] = 48;
    _tag_DRAWINGPARAMS* guideRod = Job(13);
    guideRod->dimensionParams["D13R2"] = 7.5;
    Job(1)->dimensionParams["D1R4"] = 11;  // a later job of the same sheet is not read

    EXPECT_EQ(GetSheetValue("D1R4"), 48);
    EXPECT_EQ(GetSheetValue("D13R2"), 7.5);
}

TEST_F(SheetLookup, AbsentKeyOfAnExistingJobIsLeftThereAsZero) {
    _tag_DRAWINGPARAMS* leg = Job(8);
    leg->dimensionParams["D8R1"] = 60;
    EXPECT_EQ(GetSheetValue("D8R9"), 0.0);
    ASSERT_EQ(leg->dimensionParams.count("D8R9"), 1u);
    EXPECT_EQ(leg->dimensionParams["D8R9"], 0.0);
    EXPECT_EQ(leg->dimensionParams.size(), 2u);
}

TEST_F(SheetLookup, SheetWithoutAJobGivesZeroAndInsertsNothing) {
    _tag_DRAWINGPARAMS* leg = Job(8);
    _tag_DRAWINGPARAMS* notYetRun = Job(0);
    EXPECT_EQ(GetSheetValue("D7R1"), 0.0);
    EXPECT_TRUE(leg->dimensionParams.empty());
    EXPECT_TRUE(notYetRun->dimensionParams.empty());
}

TEST_F(SheetLookup, KeyWithoutASheetNumberIsAConversionError) {
    Job(13);
    EXPECT_THROW(GetSheetValue("D13"), EConvertError);
    EXPECT_THROW(GetSheetValue("DR1"), EConvertError);
    EXPECT_THROW(GetSheetValue("DxR1"), EConvertError);
}

}  // namespace
