// The geometry of dimension blocks in the Russian drafting convention: extension lines from the
// origins a little past the dimension line, filled arrowheads touching the extension lines (or the
// circle), the text above the dimension line and aligned with it, reading from below or from the
// right. A radius or diameter keeps its text along the dimension line even where the text stands
// outside the circle, the line drawn on out under the text, as programs that rebuild such a
// dimension from its data (rather than drawing its block) show it.
#include <cmath>

#include "server/geometry/Arcs.h"
#include "server/geometry/Geometry.h"

namespace geo {

using namespace detail;

namespace {

// Character pitch of the drafting font (ISO 3098 type B: letters 0.6 of the height wide, with
// their spacing 0.7), used to know how long a text runs.
constexpr double kTextWidthFactor = 0.7;
// Filled arrowhead: as wide as a third of its length (an included angle of about 19°).
constexpr double kArrowWidthRatio = 1.0 / 3.0;
// Arrows go inside between extension lines (or inside a circle) when the space holds two of them
// with a little line between; otherwise outside, pointing back at the line ends.
constexpr double kArrowsInsideRoom = 2.2;
// Outside arrows sit on a stub of dimension line this many arrow lengths long.
constexpr double kOutsideArrowStub = 2.0;

// Characters as shown: "\U+XXXX" is one sign.
int ShownLength(const std::wstring& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        if (text.compare(i, 3, L"\\U+") == 0 && i + 7 <= text.size())
            i += 7;
        else
            ++i;
    }
    return count;
}

double TextWidth(const std::wstring& text, double height) { return ShownLength(text) * height * kTextWidthFactor; }

// The angle of a line turned so that text along it reads from below or from the right.
double ReadableAngle(double angle) {
    double a = std::remainder(angle, kTwoPi);
    if (a > 0.5 * kPi + 1e-9) a -= kPi;
    if (a <= -0.5 * kPi + 1e-9) a += kPi;
    return a;
}

// A filled arrowhead with its tip at `tip`, pointing along `dir` (a unit vector).
std::vector<Vec2> Arrow(Vec2 tip, Vec2 dir, double size) {
    const Vec2 base = tip - dir * size;
    const Vec2 side = Perp(dir) * (0.5 * size * kArrowWidthRatio);
    return {tip, base + side, base - side};
}

Vec2 Unit(Vec2 v) {
    const double len = Length(v);
    return len > 0.0 ? v * (1.0 / len) : Vec2{1.0, 0.0};
}

// Text along a line through `on` with direction `u`, above it, its middle over the foot of `where`.
void AlignedText(DimBlock& block, Vec2 on, Vec2 u, Vec2 where, const DimStyle& style) {
    const double angle = ReadableAngle(AngleOf(u));
    const Vec2 up{-std::sin(angle), std::cos(angle)};
    const Vec2 foot = on + u * Dot(where - on, u);
    block.text.rotation = angle;
    block.text.position = style.verticalPosition == 0 ? foot : foot + up * (style.textGap + 0.5 * style.textHeight);
}

// A text outside the circle, along the dimension line's direction `u` from the centre: placed as
// a text inside would be, over the foot of `where`, and the dimension line, which already runs
// `lineHi` from the centre, drawn on out under the whole text (or, for a text on the line, up
// to a gap before it).
void TextOutside(DimBlock& block, Vec2 centre, Vec2 u, double lineHi, Vec2 where, const DimStyle& style) {
    AlignedText(block, centre, u, where, style);
    const double along = Dot(where - centre, u);
    const double half = 0.5 * TextWidth(block.text.text, style.textHeight);
    const double end = style.verticalPosition == 0 ? along - half - style.textGap : along + half;
    if (end > lineHi) block.lines.push_back({centre + u * lineHi, centre + u * end});
}

}  // namespace

std::wstring DimensionText(const std::wstring& override, double measurement) {
    const std::wstring number = std::to_wstring(static_cast<long long>(std::floor(std::fabs(measurement) + 0.5)));
    if (override.empty()) return number;
    std::wstring text;
    for (std::size_t i = 0; i < override.size();) {
        if (override.compare(i, 2, L"<>") == 0) {
            text += number;
            i += 2;
        } else {
            text += override[i++];
        }
    }
    return text;
}

DimBlock RenderRotatedDimension(Vec2 ext1, Vec2 ext2, Vec2 /*dimLine*/, double rotation, Vec2 textPosition,
                                const std::wstring& override, const DimStyle& style) {
    // The dimension line runs at `rotation` through the text position; the caller passes the
    // dimension line location as the text position when the text was not moved.
    const Vec2 u{std::cos(rotation), std::sin(rotation)};
    const Vec2 n = Perp(u);
    const Vec2 t = textPosition;
    const Vec2 d1 = t + u * Dot(ext1 - t, u);
    const Vec2 d2 = t + u * Dot(ext2 - t, u);

    DimBlock block;
    block.measurement = std::fabs(Dot(ext2 - ext1, u));
    block.definitionPoint = d2;
    block.text.text = DimensionText(override, block.measurement);
    block.text.height = style.textHeight;

    // Extension lines, from the origins to a little past the dimension line.
    for (const auto& [origin, foot] : {std::pair{ext1, d1}, std::pair{ext2, d2}}) {
        const Vec2 dir = Distance(origin, foot) > 0.0 ? Unit(foot - origin) : n;
        block.lines.push_back({origin + dir * style.extOffset, foot + dir * style.extExtension});
    }

    // Along the dimension line, measured from the text position.
    const double x1 = Dot(d1 - t, u), x2 = Dot(d2 - t, u);
    const double lo = std::min(x1, x2), hi = std::max(x1, x2);
    const bool inside = lo <= 0.0 && 0.0 <= hi;
    const bool aligned = inside ? style.textInsideAlign : style.textOutsideAlign;
    const double angle = aligned ? ReadableAngle(rotation) : 0.0;
    const Vec2 xt{std::cos(angle), std::sin(angle)}, yt = Perp(xt);
    const double width = TextWidth(block.text.text, style.textHeight), h = style.textHeight;
    const double halfU = 0.5 * (std::fabs(Dot(u, xt)) * width + std::fabs(Dot(u, yt)) * h);
    const double halfN = 0.5 * (std::fabs(Dot(n, xt)) * width + std::fabs(Dot(n, yt)) * h);
    const Vec2 above = Dot(n, yt) >= 0.0 ? n : n * -1.0;
    block.text.rotation = angle;
    block.text.position = style.verticalPosition == 0 ? t : t + above * (style.textGap + halfN);

    // The dimension line with its arrows, drawn out to under a text that stands outside.
    const double a = style.arrowSize;
    double lineLo = lo, lineHi = hi;
    const Vec2 pLo = t + u * lo, pHi = t + u * hi;
    if (hi - lo >= kArrowsInsideRoom * a) {
        block.arrows.push_back(Arrow(pLo, u * -1.0, a));
        block.arrows.push_back(Arrow(pHi, u, a));
    } else {
        block.arrows.push_back(Arrow(pLo, u, a));
        block.arrows.push_back(Arrow(pHi, u * -1.0, a));
        lineLo -= kOutsideArrowStub * a;
        lineHi += kOutsideArrowStub * a;
    }
    if (!inside) {
        lineLo = std::min(lineLo, -halfU);
        lineHi = std::max(lineHi, halfU);
    }
    if (style.verticalPosition == 0) {
        // Text on the line: the line stops short of it on either side.
        const double gapLo = -halfU - style.textGap, gapHi = halfU + style.textGap;
        if (lineLo < gapLo) block.lines.push_back({t + u * lineLo, t + u * std::min(lineHi, gapLo)});
        if (lineHi > gapHi) block.lines.push_back({t + u * std::max(lineLo, gapHi), t + u * lineHi});
    } else {
        block.lines.push_back({t + u * lineLo, t + u * lineHi});
    }
    return block;
}

DimBlock RenderRadialDimension(Vec2 center, Vec2 chord, Vec2 textPosition, const std::wstring& override,
                               const DimStyle& style) {
    const double r = Distance(center, chord);
    if (!(r > 0.0)) throw GeometryError("Размер радиуса: точка на окружности совпадает с центром");
    const Vec2 w = Unit(chord - center);
    DimBlock block;
    block.measurement = r;
    block.definitionPoint = chord;
    block.text.text = DimensionText(override, r);
    block.text.height = style.textHeight;

    // The dimension line from the centre to the arc, the arrow touching the arc from inside (or,
    // on a circle too small to hold it, from outside).
    block.lines.push_back({center, chord});
    const bool arrowInside = r >= 0.5 * kArrowsInsideRoom * style.arrowSize;
    block.arrows.push_back(Arrow(chord, arrowInside ? w : w * -1.0, style.arrowSize));
    if (Distance(center, textPosition) > r)
        TextOutside(block, center, w, r, textPosition, style);
    else
        AlignedText(block, center, w, textPosition, style);
    return block;
}

DimBlock RenderDiametricDimension(Vec2 chord, Vec2 farChord, Vec2 textPosition, const std::wstring& override,
                                  const DimStyle& style) {
    const double diameter = Distance(chord, farChord);
    if (!(diameter > 0.0)) throw GeometryError("Размер диаметра: точки на окружности совпадают");
    const Vec2 center = (chord + farChord) * 0.5;
    DimBlock block;
    block.measurement = diameter;
    block.definitionPoint = farChord;
    block.text.text = DimensionText(override, diameter);
    block.text.height = style.textHeight;

    // The end nearer to the text carries the text; e points out through it.
    const bool chordNear = Distance(chord, textPosition) <= Distance(farChord, textPosition);
    const Vec2 nearEnd = chordNear ? chord : farChord, farEnd = chordNear ? farChord : chord;
    const Vec2 e = Unit(nearEnd - farEnd);
    const double a = style.arrowSize;
    if (diameter >= kArrowsInsideRoom * a) {
        block.lines.push_back({farEnd, nearEnd});
        block.arrows.push_back(Arrow(nearEnd, e, a));
        block.arrows.push_back(Arrow(farEnd, e * -1.0, a));
    } else {
        // Too small a circle: the arrows come from outside, on a stub beyond the far end.
        block.lines.push_back({farEnd - e * (kOutsideArrowStub * a), nearEnd});
        block.arrows.push_back(Arrow(nearEnd, e * -1.0, a));
        block.arrows.push_back(Arrow(farEnd, e, a));
    }
    // Out through the near end from the centre (not from the far end: the text and its line
    // are measured from the centre).
    if (Distance(center, textPosition) > 0.5 * diameter)
        TextOutside(block, center, Unit(nearEnd - center), 0.5 * diameter, textPosition, style);
    else
        AlignedText(block, center, e, textPosition, style);
    return block;
}

}  // namespace geo
