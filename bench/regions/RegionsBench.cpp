// The hidden-part removal of the assembly's top view, as region geometry alone: the 24 regions of
// the plan (rods as rectangles, leg bases with their holes, the clamp fixing base, the pressing
// part as a rounded triangle with its inner outline, the clamp handwheels as circles and lower
// half discs) added back to front, each new one copied and subtracted from all before it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "server/geometry/Geometry.h"
#include "tests/support/Shapes.h"

using namespace geo;
using namespace testshapes;

namespace {

constexpr double kPi = std::numbers::pi;

// A rod end with chamfered corners.
Shape Chamfered(double x0, double x1, double yc, double half, double chamfer, bool left) {
    const double xe = left ? x0 : x1, xi = left ? x0 + chamfer : x1 - chamfer;
    if (left)
        return ShapeFromLoop({{{{xe, yc - half + chamfer}, 0},
                               {{xi, yc - half}, 0},
                               {{x1, yc - half}, 0},
                               {{x1, yc + half}, 0},
                               {{xi, yc + half}, 0},
                               {{xe, yc + half - chamfer}, 0}}});
    return ShapeFromLoop({{{{x0, yc - half}, 0},
                           {{xi, yc - half}, 0},
                           {{xe, yc - half + chamfer}, 0},
                           {{xe, yc + half - chamfer}, 0},
                           {{xi, yc + half}, 0},
                           {{x0, yc + half}, 0}}});
}
// A triangle of corner centres (counter-clockwise) rounded by r: straight sides tangent to the arcs.
Shape RoundedTriangle(const Vec2 (&c)[3], double r) {
    Loop loop;
    auto normal = [&](int i) {  // outward normal of the side from corner i to corner i + 1
        const Vec2 d = c[(i + 1) % 3] - c[i];
        return Vec2{d.y, -d.x} * (1.0 / Length(d));
    };
    for (int i = 0; i < 3; ++i) {
        const Vec2 nIn = normal((i + 2) % 3), nOut = normal(i);
        const double turn = std::atan2(Cross(nIn, nOut), Dot(nIn, nOut));
        loop.vertices.push_back({c[i] + nIn * r, std::tan(turn / 4)});
        loop.vertices.push_back({c[i] + nOut * r, 0.0});
    }
    return ShapeFromLoop(loop);
}

// The 24 regions in the order they enter the visible-region list (default parameters,
// triangular clamp: X0 = 120, XR = 340, XC = 230, YT = 216).
std::vector<Shape> AssemblyRegions() {
    const double X0 = 120, XR = 340, XC = 230, YT = 216;
    const double rodAxis = 36, rodHalf = 6;  // side rods at YT ± D10R4/2, diameter 12
    const Transform aboutAxis = MirrorTransform({X0, YT}, {XC, YT});
    const Transform aboutMiddle = MirrorTransform({XC, YT + 48}, {XC, YT});

    const Shape upperRod = Rect(X0, YT + rodAxis - rodHalf, XR, YT + rodAxis + rodHalf);
    // Central guide rod: left, right and middle sections, thread bands, end chamfers.
    const Shape left = Rect(X0 + 2, YT - 10, X0 + 30, YT + 10), right = Rect(XR - 30, YT - 10, XR - 2, YT + 10);
    const Shape middle = Rect(X0 + 30, YT - 8, XR - 30, YT + 8);
    const Shape threadLeft = Rect(X0 + 4, YT - 9, X0 + 26, YT + 9), threadRight = Rect(XR - 26, YT - 9, XR - 4, YT + 9);
    const Shape chamferLeft = Chamfered(X0, X0 + 2, YT, 10, 1.5, true),
                chamferRight = Chamfered(XR - 2, XR, YT, 10, 1.5, false);
    const Shape base = Rect(XC - 30, YT - 48, XC + 30, YT + 48);  // clamp fixing base
    // Left leg base with a rounded end, its two holes; the right one is its mirror image.
    const Shape legBase = ShapeFromLoop({{{{117, 146}, 0}, {{143, 146}, 0}, {{143, 273}, 1.0}, {{117, 273}, 0}}});
    const Shape holeUp = Disc({130, YT + 36}, 6), holeDown = Disc({130, YT - 36}, 6);
    // Pressing part, drawn on and below the axis only: the lower half of a rounded triangle with
    // its central hole, and of its inner outline 10 inside it.
    const Vec2 corners[3] = {{284.67, 114.39}, {284.67, 317.61}, {108.67, 216}};
    const Shape below = Rect(0, 0, 600, YT);
    const Shape outer = Boolean(Boolean(RoundedTriangle(corners, 36), Disc({230, YT}, 10), BoolOp::Subtraction), below,
                                BoolOp::Intersection);
    const Shape inner = Boolean(RoundedTriangle(corners, 26), below, BoolOp::Intersection);
    const Vec2 wheelA{284.67, 114.39}, wheelB{108.67, 216};

    return {
        upperRod, left, right, middle, threadLeft, threadRight, chamferLeft, chamferRight,
        TransformShape(upperRod, aboutAxis), base, legBase, TransformShape(legBase, aboutMiddle),
        holeUp, holeDown, TransformShape(holeUp, aboutMiddle), TransformShape(holeDown, aboutMiddle),
        outer, inner,
        Disc(wheelA, 30), Disc(wheelA, 24), Disc(wheelA, 8),
        LowerHalfDisc(wheelB, 30), LowerHalfDisc(wheelB, 24), LowerHalfDisc(wheelB, 8),
    };
}

// Adds each region on top: a copy of it is subtracted from every region already in the list.
std::vector<Shape> Stack(const std::vector<Shape>& regions) {
    std::vector<Shape> list;
    list.reserve(regions.size());
    for (const Shape& top : regions) {
        for (Shape& below : list) {
            Shape copy = top;
            below = Boolean(below, copy, BoolOp::Subtraction);
        }
        list.push_back(top);
    }
    return list;
}

void ReportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The whole step: making the 24 regions (unions, mirrors) and the 276 copies and subtractions.
void BM_AssemblyTopView(benchmark::State& state) {
    std::size_t vertices = 0;
    for (auto _ : state) {
        const std::vector<Shape> list = Stack(AssemblyRegions());
        vertices = 0;
        for (const Shape& s : list)
            for (const Loop& l : s.loops) vertices += l.vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["result_vertices"] = static_cast<double>(vertices);
    ReportMemory(state);
}
BENCHMARK(BM_AssemblyTopView)->Unit(benchmark::kMillisecond);

// One subtraction of the kind that dominates: a circle out of the pressing part's band.
void BM_SubtractCircleFromRoundedTriangle(benchmark::State& state) {
    const Vec2 corners[3] = {{284.67, 114.39}, {284.67, 317.61}, {108.67, 216}};
    const Shape band = Boolean(RoundedTriangle(corners, 36), RoundedTriangle(corners, 26), BoolOp::Subtraction);
    const Shape wheel = Disc({284.67, 114.39}, 30);
    for (auto _ : state) benchmark::DoNotOptimize(Boolean(band, wheel, BoolOp::Subtraction));
    ReportMemory(state);
}
BENCHMARK(BM_SubtractCircleFromRoundedTriangle)->Unit(benchmark::kMicrosecond);

}  // namespace
