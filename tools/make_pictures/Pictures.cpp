#include "tools/make_pictures/Pictures.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "drawing_kit/Drawengine.h"
#include "parts/LegBase.h"
#include "render/Renderer.h"
#include "tools/make_pictures/Composition.h"
#include "tools/make_pictures/DrawingRun.h"

namespace fs = std::filesystem;

namespace pictures {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;
// The blank edge of a picture and the gap between two panels, pixels.
constexpr double kEdge = 4.0;
constexpr double kGap = 10.0;
// The whole view above a close one takes at most this share of the picture's height.
constexpr double kOverviewShare = 0.36;
// Colour of the dimensions, leaders and roughness signs of the detail sheets.
constexpr int kAnnotationColor = 5;

const QRectF kWhole(kEdge, kEdge, kWidth - 2 * kEdge, kHeight - 2 * kEdge);

std::string Diameter(const std::string& key) { return "\\U+2205" + key; }

double Size(const std::string& key) { return GetSheetValue(key); }

render::Bounds Extent(const inspect::DocumentInfo& view) { return render::DocumentBounds(view); }

render::Bounds Joined(render::Bounds a, const render::Bounds& b) {
    a.Add(b);
    return a;
}

// Half the length of a mark's text along its line, drawing units (the drafting font's pitch:
// 0.7 of the height a character).
double HalfTextLength(const Marks& marks, const std::string& label) {
    const std::size_t chars = label.rfind("\\U+", 0) == 0 ? label.size() - 6 : label.size();
    return 0.35 * kLabelPixels * marks.Pixel() * static_cast<double>(chars);
}

// ---------------------------------------------------------------------------------------------
// The assembly drawing's layout: where its views lie and the lines the marks point at, from the
// named sizes the run's detail sheets stored (the assembly places every part by them).
// ---------------------------------------------------------------------------------------------
struct Fixture {
    // Front view: x of the rods' left end, of the middle, of the left leg's axis, of the clamp
    // base's left edge and of the clamp guide rods; y of the floor, the leg bases' top, the
    // central guide rod's axis, the fixing base's underside and top, the clamp base's top, the
    // pressing part's underside and the floor of its seats.
    double Fx0, FxM, FxL, FxB1, FxG1, FxG2;
    double Fy0, FyT, FyA, FyS, FyK, FyC, FyP, FyH;
    // Top view: x of the rods' right end and of the middle; y of the horizontal axis.
    double XR, XC, YT;
    double SR1;  // B4 as the assembly stored it
    render::Bounds frontArea, topArea;
};

Fixture ReadFixture(const DrawingRun& run) {
    Fixture f{};
    f.SR1 = run.Job(100)->dimensionParams["SR1"];
    const double D2R1 = Size("D2R1"), D5R1 = Size("D5R1"), D3R1 = Size("D3R1"), D3R2 = Size("D3R2"),
                 D3R5 = Size("D3R5");
    f.Fx0 = 120;
    f.FxM = f.Fx0 + D5R1 / 2;
    f.FxL = f.Fx0 + D2R1 / 2 - f.SR1 / 2;
    const double FxK = f.Fx0 + D2R1 / 2;
    f.FxB1 = FxK - D3R1 + D3R2;
    f.FxG1 = f.FxB1 + D3R5;
    f.FxG2 = FxK + D3R2 - D3R5;
    f.Fy0 = 366;
    f.FyT = f.Fy0 + Size("D8R1");
    f.FyA = f.FyT - Size("D6R6") / 2;
    f.FyS = f.FyA + Size("D18R1");
    f.FyK = f.FyS + Size("D10R10");
    f.FyC = f.FyK + Size("D3R8");
    f.FyP = f.FyC + B14;
    f.FyH = f.FyP + Size("D4R8") - Size("D4R9");
    f.XR = 120 + D2R1;
    f.XC = 120 + D2R1 / 2;
    f.YT = 286 - Size("D6R2") / 2;
    // The sections stand in a column from 220 + D2R1 + D1R2 on; the front view lies above the
    // floor, the top view below it.
    const double sections = 220 + D2R1 + Size("D1R2");
    f.frontArea = render::MakeBounds(30, f.Fy0 - 20, sections - 30, 590);
    f.topArea = render::MakeBounds(30, 0, sections - 30, f.Fy0 - 20);
    return f;
}

// The strokes and the step of the two cutting planes lie in the top view but mark the sections:
// the polylines whose every vertex is one of the points the records "S1" and "S2" give them.
std::function<bool(const inspect::EntityInfo&)> CuttingPlanes(_tag_DRAWINGPARAMS* assembly) {
    const _tag_SNAPPOINTS a = assembly->snapParams["S1"], b = assembly->snapParams["S2"];
    const std::vector<Point> points = {
        {a.p1.x, a.p1.y + 6}, {a.p1.x, a.p1.y - 6}, {a.p2.x, a.p2.y + 6}, {a.p2.x, a.p2.y - 6},
        {a.p3.x, a.p3.y + 6}, {a.p3.x, a.p3.y},     {a.p4.x, a.p4.y},     {a.p4.x, a.p4.y - 6},
        {b.p1.x - 6, b.p1.y}, {b.p1.x + 6, b.p1.y}, {b.p2.x - 6, b.p2.y}, {b.p2.x + 6, b.p2.y},
    };
    return [points](const inspect::EntityInfo& e) {
        if (e.kind != inspect::Kind::Polyline || e.polyline.vertices.empty()) return false;
        for (const inspect::Vertex& v : e.polyline.vertices) {
            bool known = false;
            for (const Point& p : points)
                known = known || (std::fabs(v.p.x - p.x) < 1e-6 && std::fabs(v.p.y - p.y) < 1e-6);
            if (!known) return false;
        }
        return true;
    };
}

// Roughness signs and leaders of a detail sheet: its polylines in the annotation colour.
bool Annotation(const inspect::EntityInfo& e) {
    return e.kind == inspect::Kind::Polyline && e.color == kAnnotationColor;
}

// ---------------------------------------------------------------------------------------------
// Layouts. Each takes `extra`: drawing coordinates its marked panel must show as well (where
// the marks reach).
// ---------------------------------------------------------------------------------------------
using Layout = std::function<std::vector<Panel>(const render::Bounds& extra)>;

// The front view above the top view at one scale, their x aligned as on the sheet; `extra`
// belongs to the front view (marked 0) or the top view (marked 1).
Layout FrontAndTop(const inspect::DocumentInfo& front, const inspect::DocumentInfo& top, std::size_t marked = 1) {
    return [=](const render::Bounds& extra) {
        render::Bounds f = Extent(front).Grown(3), t = Extent(top).Grown(3);
        (marked == 0 ? f : t).Add(extra);
        const render::Bounds both = Joined(f, t);
        const double scale =
            std::min(kWhole.width() / both.Width(), (kWhole.height() - kGap) / (f.Height() + t.Height()));
        const double width = both.Width() * scale;
        const double left = kEdge + (kWhole.width() - width) / 2;
        const double upper = kEdge + (kWhole.height() - (f.Height() + t.Height()) * scale - kGap) / 2;
        Panel frontPanel, topPanel;
        frontPanel.area = QRectF(left, upper, width, f.Height() * scale);
        frontPanel.focus = render::MakeBounds(both.minX, f.minY, both.maxX, f.maxY);
        frontPanel.drawing = front;
        topPanel.area = QRectF(left, frontPanel.area.bottom() + kGap, width, t.Height() * scale);
        topPanel.focus = render::MakeBounds(both.minX, t.minY, both.maxX, t.maxY);
        topPanel.drawing = top;
        return std::vector<Panel>{frontPanel, topPanel};
    };
}

// A whole view above, small, and below it a close view of `focus` (marked 1), framed in the
// whole one.
Layout OverviewAndDetail(const inspect::DocumentInfo& view, const render::Bounds& focus) {
    return [=](const render::Bounds& extra) {
        const render::Bounds whole = Extent(view).Grown(3);
        const double height = std::min(kHeight * kOverviewShare, kWhole.width() * whole.Height() / whole.Width());
        Panel overview, detail;
        overview.area = QRectF(kEdge, kEdge, kWhole.width(), height);
        overview.focus = whole;
        overview.drawing = view;
        detail.area = QRectF(kEdge, overview.area.bottom() + kGap, kWhole.width(),
                             kHeight - kEdge - overview.area.bottom() - kGap);
        detail.focus = Joined(focus, extra);
        detail.drawing = view;
        overview.frame = detail.Shown();
        return std::vector<Panel>{overview, detail};
    };
}

// Two drawings of an option, one above the other or side by side, each with its caption, both
// at the scale that shows `focus` in either.
std::vector<Panel> OptionPair(const inspect::DocumentInfo& first, const QString& firstCaption,
                              const inspect::DocumentInfo& second, const QString& secondCaption, bool sideBySide,
                              const render::Bounds& focus) {
    Panel a, b;
    if (sideBySide) {
        const double w = (kWhole.width() - kGap) / 2;
        a.area = QRectF(kEdge, kEdge, w, kWhole.height());
        b.area = QRectF(kEdge + w + kGap, kEdge, w, kWhole.height());
    } else {
        const double h = (kWhole.height() - kGap) / 2;
        a.area = QRectF(kEdge, kEdge, kWhole.width(), h);
        b.area = QRectF(kEdge, kEdge + h + kGap, kWhole.width(), h);
    }
    a.drawing = first;
    b.drawing = second;
    a.caption = firstCaption;
    b.caption = secondCaption;
    a.focus = b.focus = focus;
    return {a, b};
}

// Lays the panels out and draws the marks of panel `index`; where the marks reach beyond what
// the panel shows, lays out again with them inside (the texts keep their size in pixels, so
// their reach in drawing units changes with the scale: a few rounds settle it).
std::vector<Panel> Marked(DrawingRun& run, const Layout& layout, std::size_t index,
                          const std::function<void(Marks&)>& mark) {
    render::Bounds extra;
    std::vector<Panel> panels;
    for (int round = 0; round < 4; ++round) {
        panels = layout(extra);
        Marks marks(run, panels[index]);
        mark(marks);
        panels[index].marks = marks.Contents();
        const render::Bounds reach = Extent(panels[index].marks).Grown(3 * marks.Pixel());
        const render::Bounds shown = panels[index].Shown();
        if (reach.minX >= shown.minX && reach.maxX <= shown.maxX && reach.minY >= shown.minY &&
            reach.maxY <= shown.maxY)
            break;
        extra.Add(reach);
    }
    return panels;
}

// ---------------------------------------------------------------------------------------------
// What the pictures are drawn from
// ---------------------------------------------------------------------------------------------
// One run's drawings, read while its jobs are alive.
struct RunViews {
    Fixture fixture;
    inspect::DocumentInfo front, top;  // the assembly's two views
    inspect::DocumentInfo pressingPartPlan;
    inspect::EntityInfo hole;  // the central hole's circle on sheet 4 (kind Circle when there is one)
    bool hasHole = false;
};

// The plan of the pressing part on sheet 4, left of the section view, and its central hole:
// the circle about the point the hole's diameter is dimensioned from.
void ReadPressingPart(DrawingRun& run, RunViews& views) {
    _tag_DRAWINGPARAMS* job = run.Job(4);
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double reach = (job->dimensionParams["D4R1"] + 40) * s;
    views.pressingPartPlan =
        ViewOutlines(run.Sheet("drw_4.dxf"), render::MakeBounds(X - reach, Y - reach, X + 12, Y + reach), Annotation);
    const TSnapPoint c = job->snapParams["D4R10"].p2;
    const double r = job->dimensionParams["D4R10"] * s / 2;
    for (const inspect::EntityInfo& e : views.pressingPartPlan.entities)
        if (e.kind == inspect::Kind::Circle && std::hypot(e.circle.center.x - c.x, e.circle.center.y - c.y) < 1e-6 &&
            std::fabs(e.circle.radius - r) < 1e-6) {
            views.hole = e;
            views.hasHole = true;
        }
}

RunViews ReadViews(DrawingRun& run) {
    RunViews v;
    v.fixture = ReadFixture(run);
    const inspect::DocumentInfo assembly = run.Sheet("drw_composition.dxf");
    const auto cuttingPlanes = CuttingPlanes(run.Job(100));
    v.front = ViewOutlines(assembly, v.fixture.frontArea, cuttingPlanes);
    v.top = ViewOutlines(assembly, v.fixture.topArea, cuttingPlanes);
    ReadPressingPart(run, v);
    return v;
}

// The leg base as the assembly's plan shows it, drawn by its part view into a scratch drawing,
// with its bevels (V3 = 1) or without; and the bevel edges: the outline's slanted sides.
struct LegBasePlan {
    inspect::DocumentInfo drawing;
    std::vector<std::vector<Point>> bevels;
};

LegBasePlan DrawLegBasePlan(DrawingRun& run, double bevels) {
    const double saved = V3;
    V3 = bevels;
    DrawingRun::Scratch scratch = run.NewDrawing();
    IAcadPolylinePtr outline;
    IAcadCirclePtr upper, lower;
    const double point[2] = {0.0, 0.0};
    DrawLegBaseView(std::addressof(scratch.modelSpace), point, std::addressof(outline), std::addressof(upper),
                    std::addressof(lower));
    V3 = saved;
    LegBasePlan plan;
    plan.drawing = scratch.Contents();
    if (std::optional<inspect::EntityInfo> e = inspect::EntityOf(outline.get())) {
        const auto& v = e->polyline.vertices;
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            if (std::fabs(v[i].p.x - v[i + 1].p.x) > 1e-9 && std::fabs(v[i].p.y - v[i + 1].p.y) > 1e-9)
                plan.bevels.push_back({v[i].p, v[i + 1].p});
    }
    return plan;
}

template <class Draw>
void WithRun(const fs::path& folder, const Parameters& parameters, std::vector<std::string>& problems, Draw draw) {
    DrawingRun run(folder, parameters);
    draw(run);
    for (const std::string& m : run.Messages()) problems.push_back(folder.filename().string() + ": " + m);
}

Parameters With(int option, double value) {
    Parameters p = DefaultParameters();
    p.v[option] = value;
    return p;
}

// The legs of different leg bases spread apart, so that the largest spread, the smallest and
// the current one differ: the legs stand at the largest (B4 = B2), the smallest (B4 = B3) or
// between.
Parameters WithSpread(double B4) {
    Parameters p = DefaultParameters();
    p.b[1] = 260;
    p.b[2] = 220;
    p.b[3] = B4;
    return p;
}

// ---------------------------------------------------------------------------------------------
// The pictures of the start values
// ---------------------------------------------------------------------------------------------
using Save = std::function<void(const std::string&, const std::vector<Panel>&)>;

void LegPictures(DrawingRun& run, const RunViews& v, const Save& save) {
    const Fixture& f = v.fixture;
    const double D6R4 = Size("D6R4"), D6R6 = Size("D6R6"), D8R2 = Size("D8R2"), D9R1 = Size("D9R1"),
                 D9R4 = Size("D9R4");
    const render::Bounds leg = render::MakeBounds(f.FxL - D6R4 - 16, f.Fy0 - 4, f.FxL + D6R4 + 24, f.FyT + 6);
    save("b1.bmp", Marked(run, OverviewAndDetail(v.front, leg), 1, [&](Marks& m) {
        // Across the leg half way down, the text beside it.
        const double y = (f.FyT - D6R6 + f.Fy0 + D9R4) / 2;
        const std::string label = Diameter("B1");
        m.Linear({f.FxL - D8R2 / 2, y}, {f.FxL + D8R2 / 2, y}, {f.FxL, y}, 0.0, label,
                 Point{f.FxL + D8R2 / 2 + 6 * m.Pixel() + HalfTextLength(m, label), y});
    }));
    save("b12.bmp", Marked(run, OverviewAndDetail(v.front, leg), 1, [&](Marks& m) {
        // From the floor under the foot to the leg bases' top, left of the leg.
        const double x = f.FxL - D6R4 - 8;
        m.Linear({f.FxL - D9R1 / 2, f.Fy0}, {f.FxL - D6R4, f.FyT}, {x, (f.Fy0 + f.FyT) / 2}, kHalfPi, "B12");
    }));
    save("b5.bmp", Marked(run, FrontAndTop(v.front, v.top), 1, [&](Marks& m) {
        // In plan between the two legs of the right leg base, right of the handwheel.
        const double x = f.XC + f.SR1 / 2, D6R3 = Size("D6R3");
        m.Linear({x, f.YT + D6R3 / 2}, {x, f.YT - D6R3 / 2}, {f.XR + Size("D1R2") + 10, f.YT}, kHalfPi, "B5");
    }));
}

void RodPictures(DrawingRun& run, const RunViews& v, const Save& save) {
    const Fixture& f = v.fixture;
    const double D6R1 = Size("D6R1"), D6R4 = Size("D6R4");
    {
        // The upper side guide rod in plan, between the left leg base and the fixing base.
        const double y = f.YT + Size("D10R4") / 2, D2R2 = Size("D2R2");
        const double x1 = f.XC - f.SR1 / 2 - D6R4 + D6R1, x2 = f.XC - Size("D10R2") / 2, x = (x1 + x2) / 2;
        const render::Bounds rod = render::MakeBounds(x1 - 12, y - 22, x2 + 12, y + 22);
        save("b6.bmp", Marked(run, OverviewAndDetail(v.top, rod), 1, [&](Marks& m) {
            m.Linear({x, y - D2R2 / 2}, {x, y + D2R2 / 2}, {x, y}, kHalfPi, Diameter("B6"));
        }));
    }
    {
        // The central guide rod in front, between the left leg base and the bracket.
        const double D5R2 = Size("D5R2");
        const double x1 = f.FxL - D6R4 + D6R1, x2 = f.FxM - Size("D5R5") / 2, x = (x1 + x2) / 2;
        const render::Bounds rod = render::MakeBounds(x1 - 8, f.FyA - 24, x2 + 6, f.FyA + 24);
        save("b7.bmp", Marked(run, OverviewAndDetail(v.front, rod), 1, [&](Marks& m) {
            m.Linear({x, f.FyA - D5R2 / 2}, {x, f.FyA + D5R2 / 2}, {x, f.FyA}, kHalfPi, Diameter("B7"));
        }));
    }
}

void ClampPictures(DrawingRun& run, const RunViews& v, const Save& save) {
    const Fixture& f = v.fixture;
    {
        // The pressing part's plan from its apex to its straight side, under the clamp.
        const double D4R1 = Size("D4R1"), D4R3 = Size("D4R3"), D4R4 = Size("D4R4"), D4R6 = Size("D4R6");
        const double right = f.XC + D4R3, apex = right - D4R1, below = f.YT - D4R4 / 2 - D4R6 - 12;
        save("b8.bmp", Marked(run, FrontAndTop(v.front, v.top), 1, [&](Marks& m) {
            m.Linear({apex, f.YT}, {right, f.YT}, {(apex + right) / 2, below}, 0.0, "B8");
        }));
    }
    {
        // The right clamp handwheel in front: its diameter over it, its height beside it.
        const double D11R1 = Size("D11R1"), D11R2 = Size("D11R2"), D11R3 = Size("D11R3"), D11R4 = Size("D11R4");
        const double top = f.FyH + D11R2;
        const render::Bounds wheel =
            render::MakeBounds(f.FxG2 - D11R1 / 2 - 10, f.FyP - 8, f.FxG2 + D11R1 / 2 + 18, top + 14);
        save("b9.bmp", Marked(run, OverviewAndDetail(v.front, wheel), 1, [&](Marks& m) {
            m.Linear({f.FxG2 - D11R1 / 2, top}, {f.FxG2 + D11R1 / 2, top}, {f.FxG2, top + 8}, 0.0, Diameter("B9"));
        }));
        save("b10.bmp", Marked(run, OverviewAndDetail(v.front, wheel), 1, [&](Marks& m) {
            m.Linear({f.FxG2 + D11R1 / 2, top}, {f.FxG2 + D11R3 / 2 + D11R4, f.FyH},
                     {f.FxG2 + D11R1 / 2 + 10, (top + f.FyH) / 2}, kHalfPi, "B10");
        }));
    }
    {
        // The two plates at the clamp's left end: each one's thickness, and the room between them.
        const double xPress = f.FxG1 - Size("D4R6"), D4R8 = Size("D4R8");
        const double left = std::min(xPress, f.FxB1);
        const render::Bounds end = render::MakeBounds(left - 16, f.FyK - 8, f.FxG1 + 26, f.FyP + D4R8 + 16);
        save("b13.bmp", Marked(run, OverviewAndDetail(v.front, end), 1, [&](Marks& m) {
            const double xBase = f.FxB1 - 7, xTop = xPress - 7;
            m.Linear({f.FxB1, f.FyK}, {f.FxB1, f.FyC}, {xBase, (f.FyK + f.FyC) / 2}, kHalfPi, "B13",
                     Point{xBase, f.FyK - 5 * m.Pixel() - HalfTextLength(m, "B13")});
            m.Linear({xPress, f.FyP}, {xPress, f.FyP + D4R8}, {xTop, f.FyP + D4R8 / 2}, kHalfPi, "B13",
                     Point{xTop, f.FyP + D4R8 + 5 * m.Pixel() + HalfTextLength(m, "B13")});
        }));
        save("b14.bmp", Marked(run, OverviewAndDetail(v.front, end), 1, [&](Marks& m) {
            m.Linear({f.FxB1, f.FyC}, {xPress, f.FyP}, {left - 8, (f.FyC + f.FyP) / 2}, kHalfPi, "B14");
        }));
    }
    {
        // The fixing base in plan above the clamp: its width along the rods.
        const double D10R2 = Size("D10R2"), top = f.YT + Size("D10R1") / 2;
        const render::Bounds plate =
            render::MakeBounds(f.XC - D10R2 / 2 - 14, f.YT - 4, f.XC + D10R2 / 2 + 14, top + 18);
        save("b17.bmp", Marked(run, OverviewAndDetail(v.top, plate), 1, [&](Marks& m) {
            m.Linear({f.XC - D10R2 / 2, top}, {f.XC + D10R2 / 2, top}, {f.XC, top + 9}, 0.0, "B17");
        }));
    }
    if (v.hasHole) {
        // The central hole of the pressing part, close on the part's plan of sheet 4.
        const Point c = v.hole.circle.center;
        const double r = v.hole.circle.radius;
        const render::Bounds around = render::MakeBounds(c.x - 6 * r, c.y - 5 * r, c.x + 6 * r, c.y + 5 * r);
        save("b11.bmp", Marked(run, OverviewAndDetail(v.pressingPartPlan, around), 1, [&](Marks& m) {
            m.Linear({c.x - r, c.y}, {c.x + r, c.y}, {c.x, c.y + 2.6 * r}, 0.0, Diameter("B11"));
        }));
    }
}

void HandwheelPictures(DrawingRun& run, const RunViews& v, const Save& save) {
    // The handwheel on the central guide rod's right end, in front: its rim's diameter beside
    // it, its width over it from the hub's inner face.
    const Fixture& f = v.fixture;
    const double D1R1 = Size("D1R1"), D1R2 = Size("D1R2"), D1R4 = Size("D1R4"), H = f.XR;
    const render::Bounds wheel = render::MakeBounds(H - 16, f.FyA - D1R1 / 2 - 6, H + D1R2 + 22, f.FyA + D1R1 / 2 + 14);
    save("b15.bmp", Marked(run, OverviewAndDetail(v.front, wheel), 1, [&](Marks& m) {
        m.Linear({H + D1R2, f.FyA - D1R1 / 2}, {H + D1R2, f.FyA + D1R1 / 2}, {H + D1R2 + 10, f.FyA}, kHalfPi,
                 Diameter("B15"));
    }));
    save("b16.bmp", Marked(run, OverviewAndDetail(v.front, wheel), 1, [&](Marks& m) {
        m.Linear({H, f.FyA + D1R4 / 2}, {H + D1R2, f.FyA + D1R1 / 2}, {H + D1R2 / 2, f.FyA + D1R1 / 2 + 8}, 0.0, "B16");
    }));
}

// The clamp in plan: the fixture's top view above, the pressing part's whole plan below.
std::vector<Panel> ClampShape(const RunViews& v, const QString& caption) {
    std::vector<Panel> panels = OverviewAndDetail(v.top, Extent(v.pressingPartPlan))({});
    panels[0].frame.reset();
    panels[1].drawing = v.pressingPartPlan;
    panels[1].focus = Extent(v.pressingPartPlan).Grown(3);
    panels[1].caption = caption;
    return panels;
}

// The hole option: for each state a row of the pressing part's whole plan, captioned, and a
// close view of its middle beside it, where the hole is (drawn in the mark colour) or is not.
std::vector<Panel> HoleOption(DrawingRun& run, const RunViews& with, const RunViews& without) {
    const Point c = with.hole.circle.center;
    const double r = with.hole.circle.radius;
    const render::Bounds middle = render::MakeBounds(c.x - 3.2 * r, c.y - 3.2 * r, c.x + 3.2 * r, c.y + 3.2 * r);
    const render::Bounds plan = Joined(Extent(with.pressingPartPlan), Extent(without.pressingPartPlan)).Grown(3);
    const double rowHeight = (kWhole.height() - kGap) / 2, planWidth = 150;
    std::vector<Panel> panels;
    for (int row = 0; row < 2; ++row) {
        const RunViews& v = row == 0 ? with : without;
        Panel whole, close;
        whole.area = QRectF(kEdge, kEdge + row * (rowHeight + kGap), planWidth, rowHeight);
        whole.caption = row == 0 ? "V2: Да" : "V2: Нет";
        whole.focus = plan;
        whole.drawing = v.pressingPartPlan;
        const QRectF below = whole.DrawingArea();
        close.area = QRectF(kEdge + planWidth + kGap, below.top(), kWhole.width() - planWidth - kGap, below.height());
        close.focus = middle;
        close.drawing = v.pressingPartPlan;
        whole.frame = close.Shown();
        if (row == 0) {
            Marks marks(run, close);
            marks.Circle(c, r);
            close.marks = marks.Contents();
        }
        panels.push_back(whole);
        panels.push_back(close);
    }
    return panels;
}

}  // namespace

std::vector<std::string> PictureFiles() {
    std::vector<std::string> names;
    for (int i = 1; i <= 17; ++i) names.push_back("b" + std::to_string(i) + ".bmp");
    for (const char* n : {"v1_triangle.bmp", "v1_rectangle.bmp", "v2.bmp", "v3.bmp", "hint.bmp"}) names.push_back(n);
    return names;
}

std::vector<std::string> MakePictures(const fs::path& folder) {
    std::vector<std::string> problems;
    fs::create_directories(folder);
    // The runs' drawings go to a temporary folder of their own, removed at the end.
    QTemporaryDir temporary;
    if (!temporary.isValid()) return {"no temporary folder for the drawing runs"};
    const fs::path work = temporary.path().toStdString();
    const Save save = [&](const std::string& name, const std::vector<Panel>& panels) {
        const fs::path file = folder / name;
        if (!Compose(panels, kWidth, kHeight).save(QString::fromStdString(file.string()), "BMP"))
            problems.push_back("cannot write " + file.string());
    };

    // The start values: the whole fixture, every size but the spreads, the triangular clamp, the
    // bevels with and without.
    RunViews start;
    WithRun(work / "start", DefaultParameters(), problems, [&](DrawingRun& run) {
        start = ReadViews(run);
        save("hint.bmp", FrontAndTop(start.front, start.top)({}));
        LegPictures(run, start, save);
        RodPictures(run, start, save);
        ClampPictures(run, start, save);
        HandwheelPictures(run, start, save);
        save("v1_triangle.bmp", ClampShape(start, "V1: Треугольная"));

        const LegBasePlan with = DrawLegBasePlan(run, 1.0), without = DrawLegBasePlan(run, 0.0);
        std::vector<Panel> panels = OptionPair(with.drawing, "V3: Да", without.drawing, "V3: Нет", true,
                                               Joined(Extent(with.drawing), Extent(without.drawing)).Grown(4));
        Marks marks(run, panels[0]);
        for (const auto& bevel : with.bevels) marks.Edge(bevel);
        panels[0].marks = marks.Contents();
        save("v2.bmp", panels);
        if (with.bevels.empty()) problems.push_back("the leg base's plan shows no bevels with V3 = 1");
        if (!without.bevels.empty()) problems.push_back("the leg base's plan shows bevels with V3 = 0");
    });
    if (!start.hasHole) problems.push_back("sheet 4 shows no central hole at the start values");

    // The square clamp.
    WithRun(work / "square", With(0, 0.0), problems, [&](DrawingRun& run) {
        save("v1_rectangle.bmp", ClampShape(ReadViews(run), "V1: Квадратная"));
    });

    // The pressing part with its central hole (start values) and without.
    WithRun(work / "no_hole", With(1, 0.0), problems, [&](DrawingRun& run) {
        const RunViews none = ReadViews(run);
        if (none.hasHole) problems.push_back("sheet 4 shows a central hole with V2 = 0");
        if (start.hasHole) save("v3.bmp", HoleOption(run, start, none));
    });

    // The spreads of the legs of different leg bases, in plan between the upper legs.
    struct Spread {
        const char* file;
        const char* key;
        double B4;
    };
    for (const Spread& s : {Spread{"b2.bmp", "B2", 260}, Spread{"b3.bmp", "B3", 220}, Spread{"b4.bmp", "B4", 240}}) {
        WithRun(work / s.key, WithSpread(s.B4), problems, [&](DrawingRun& run) {
            const RunViews v = ReadViews(run);
            const Fixture& f = v.fixture;
            save(s.file, Marked(run, FrontAndTop(v.front, v.top), 1, [&](Marks& m) {
                const double y = f.YT + Size("D6R3") / 2;
                m.Linear({f.XC - f.SR1 / 2, y}, {f.XC + f.SR1 / 2, y}, {f.XC, f.YT + Size("D6R2") / 2 + 12}, 0.0,
                         s.key);
            }));
        });
    }
    return problems;
}

std::vector<std::string> RenderSheets(const fs::path& folder) {
    std::vector<std::string> problems;
    fs::create_directories(folder);
    for (const auto& [name, parameters] :
         {std::pair{"triangular", DefaultParameters()}, std::pair{"square", With(0, 0.0)}}) {
        const fs::path runFolder = folder / name;
        WithRun(runFolder, parameters, problems, [&](DrawingRun& run) {
            for (const auto& entry : fs::directory_iterator(runFolder)) {
                if (entry.path().extension() != ".dxf") continue;
                const inspect::DocumentInfo sheet = run.Sheet(entry.path().filename().string());
                const render::Bounds b = render::DocumentBounds(sheet);
                constexpr double kPixelsPerMm = 4.0;
                const QSize size(static_cast<int>(b.Width() * kPixelsPerMm) + 8,
                                 static_cast<int>(b.Height() * kPixelsPerMm) + 8);
                const fs::path png = runFolder / (entry.path().stem().string() + ".png");
                if (!render::RenderDocument(sheet, size, b).save(QString::fromStdString(png.string()), "PNG"))
                    problems.push_back("cannot write " + png.string());
            }
        });
    }
    return problems;
}

}  // namespace pictures
