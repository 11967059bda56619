// The texts and symbols written on the sheets: boxed texts and the title block, linear, radius
// and diameter dimensions with their overridden texts, the thickness leader and the roughness
// sign.
#include <cmath>
#include <numbers>

#include "drawing_kit/Drawengine.h"
#include "drawing_kit/KitSteps.h"
#include "platform/ui/SysUtils.h"

using kit::Tested;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kDimensionColor = acBlue;
constexpr double kLinearTextHeight = 2.5;
constexpr double kLinearTextGap = 0.625;
constexpr double kLeaderLength = 10.0;
// The diameter sign as the server's text escape, followed by its blank.
constexpr const char* kDiameterSign = "\\U+2205 ";

// The title-block cells the program writes; the point is the cell's top-left corner.
struct TitleCell {
    double dx, dy;  // from the title block's corner
    double boxHeight, textWidth;
};
constexpr TitleCell kScaleCell{167, -20, 15, 18};
constexpr TitleCell kNameCell{65, -15, 25, 70};
constexpr double kTitleTextHeight = 4;

const char* PartName(int type) {
    switch (type) {
        case 1: return "Маховик";
        case 2: return "Стержень";
        case 3: return "База зажима";
        case 4: return "Прижимная часть зажима";
        case 5: return "Центральный направляющий стержень";
        case 6: return "База ножек с левой резьбой";
        case 8: return "Ножка";
        case 9: return "Лапка";
        case 10: return "База закрепления зажима";
        case 11: return "Маховик зажима";
        case 12: return "Пружина зажима";
        case 13: return "Направляющий стержень зажима";
        case 15: return "Упор";
        case 18: return "Скоба крепления";
        case 100: return "Велтор";
        default: return "Название не определено";
    }
}

// The scale as the title block shows it: 2:1, 1:1, 1:2; a scale below 1 as 1 to the next
// whole number at or above its inverse (0.3 gives 1:4).
std::string ScaleText(double scale) {
    if (scale >= 1.0) return FloatToStr(scale) + ":1";
    return "1:" + FloatToStr(std::ceil(1.0 / scale));
}

// The direction from the centre c to the point p, from the whole-number parts of the two
// differences, placed in the quadrant where p lies by the exact coordinates.
double DirectionAngle(TSnapPoint c, TSnapPoint p) {
    const double dx = std::fabs(std::trunc(p.x - c.x));
    const double dy = std::fabs(std::trunc(p.y - c.y));
    // Within 1 across the direction is taken as vertical, or, when the point is also within 1
    // up or down, as pointing along +x.
    double theta;
    if (dx != 0.0)
        theta = std::atan(dy / dx);
    else
        theta = dy != 0.0 ? kPi / 2 : 0.0;
    if (p.x >= c.x) return p.y >= c.y ? theta : 2 * kPi - theta;
    return p.y >= c.y ? kPi - theta : kPi + theta;
}

Variant PointOn(TSnapPoint p) { return PointArray(p.x, p.y); }

// Text position, colour and override text, each waited for and tested; with no dimension
// (its creation failed and was reported) there is nothing to set.
void FinishDimension(IAcadDimension* dim, TSnapPoint textPosition, const std::string& text) {
    if (!dim) return;
    WaitForAcad();
    Tested(dim->put_TextPosition(PointOn(textPosition)));
    WaitForAcad();
    Tested(dim->put_color(kDimensionColor));
    WaitForAcad();
    Tested(dim->put_TextOverride(Utf8ToWide(text).c_str()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Boxed text and title block
// ---------------------------------------------------------------------------------------------
void AddBoxedText(IAcadModelSpacePtr* modelSpace, const double* point, double boxHeight, double textWidth,
                  const std::string& text, double textHeight, int color) {
    if (!*modelSpace) return;
    IAcadMTextPtr mtext;
    WaitForAcad();
    (*modelSpace)->AddMText(PointArray(point[0], point[1]), textWidth, Utf8ToWide(text).c_str(), &mtext);
    if (!mtext) return;
    WaitForAcad();
    mtext->put_color(color);
    WaitForAcad();
    mtext->put_Height(textHeight);
    // Attached at its middle, the text keeps its place and its insertion point moves to the
    // middle of its rectangle: x is then the box's centre line.
    WaitForAcad();
    mtext->put_AttachmentPoint(acAttachmentPointMiddleCenter);
    WaitForAcad();
    Variant insertion;
    if (FAILED(mtext->get_InsertionPoint(&insertion))) return;
    const TSnapPoint middle = PointOf(insertion);
    WaitForAcad();
    mtext->put_InsertionPoint(PointArray(middle.x, point[1] - boxHeight * 0.5));
}

void WriteTitleBlock(IAcadModelSpacePtr* modelSpace, _tag_DRAWINGPARAMS* job) {
    double cx, cy;
    switch (job->format) {
        case 1: cx = 650, cy = 60; break;
        case 3: cx = 230, cy = 60; break;
        case 4: cx = 20, cy = 60; break;
        default: return;  // the specification form has no title block
    }
    const double scalePoint[2] = {cx + kScaleCell.dx, cy + kScaleCell.dy};
    AddBoxedText(modelSpace, scalePoint, kScaleCell.boxHeight, kScaleCell.textWidth, ScaleText(job->scale),
                 kTitleTextHeight, kDimensionColor);
    const double namePoint[2] = {cx + kNameCell.dx, cy + kNameCell.dy};
    AddBoxedText(modelSpace, namePoint, kNameCell.boxHeight, kNameCell.textWidth, PartName(job->type),
                 kTitleTextHeight, kDimensionColor);
}

// ---------------------------------------------------------------------------------------------
// Dimensions
// ---------------------------------------------------------------------------------------------
void AddLinearDimension(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double value, bool horizontal,
                        bool diameterSign, std::string prefix, bool textAbove) {
    if (!*modelSpace) return;
    IAcadDimRotatedPtr dim;
    WaitForAcad();
    Tested((*modelSpace)->AddDimRotated(PointOn(snap->p1), PointOn(snap->p2), PointOn(snap->p3),
                                        horizontal ? 0.0 : kPi / 2, &dim));
    if (!dim) return;
    WaitForAcad();
    Tested(dim->put_TextPosition(PointOn(snap->p3)));
    WaitForAcad();
    Tested(dim->put_color(kDimensionColor));
    WaitForAcad();
    Tested(dim->put_TextHeight(kLinearTextHeight));
    WaitForAcad();
    Tested(dim->put_TextGap(kLinearTextGap));
    if (textAbove) {
        WaitForAcad();
        Tested(dim->put_VerticalTextPosition(acAbove));
        WaitForAcad();
        Tested(dim->put_HorizontalTextPosition(acHorzCentered));
        WaitForAcad();
        Tested(dim->put_TextInsideAlign(0));
        WaitForAcad();
        Tested(dim->put_TextOutsideAlign(1));
    }
    std::string text = prefix + " ";
    if (diameterSign) text += kDiameterSign;
    text += kit::RoundedSize(value);
    const std::wstring wide = Utf8ToWide(text);
    WaitForAcad();
    Tested(dim->put_TextOverride(wide.c_str()));
}

void AddRadiusDimension(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double radius, double sheetScale) {
    if (!*modelSpace) return;
    const TSnapPoint c = snap->p1, p = snap->p2;
    const double theta = DirectionAngle(c, p);
    const double r = radius * sheetScale;
    const TSnapPoint chord{c.x + r * std::cos(theta), c.y + r * std::sin(theta)};
    IAcadDimRadialPtr dim;
    WaitForAcad();
    Tested((*modelSpace)->AddDimRadial(PointOn(c), PointOn(chord), kLeaderLength, &dim));
    FinishDimension(dim.get(), p, "R" + kit::RoundedSize(radius));
}

void AddDiameterDimension(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double diameter,
                          double sheetScale, std::string prefix) {
    if (!*modelSpace) return;
    const TSnapPoint c = snap->p2, p = snap->p1;
    const double theta = DirectionAngle(c, p);
    const double half = diameter * sheetScale * 0.5;
    const TSnapPoint near{c.x + half * std::cos(theta), c.y + half * std::sin(theta)};
    const TSnapPoint far{c.x + half * std::cos(theta + kPi), c.y + half * std::sin(theta + kPi)};
    IAcadDimDiametricPtr dim;
    WaitForAcad();
    Tested((*modelSpace)->AddDimDiametric(PointOn(near), PointOn(far), kLeaderLength, &dim));
    FinishDimension(dim.get(), p, prefix + " " + kDiameterSign + kit::RoundedSize(diameter));
}

// ---------------------------------------------------------------------------------------------
// Thickness leader and roughness sign
// ---------------------------------------------------------------------------------------------
void AddThicknessLeader(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double thickness) {
    if (!*modelSpace) return;
    const double x1 = snap->p1.x, y1 = snap->p1.y, x2 = snap->p2.x, y2 = snap->p2.y;
    // From the target to the knee, then a shelf 6 long to the right.
    const Variant points = VertexArray({{x1, y1}, {x2 - 3, y2 - 3}, {x2 + 3, y2 - 3}});
    IAcadLeaderPtr leader;
    WaitForAcad();
    Tested((*modelSpace)->AddLeader(points, nullptr, acLineWithArrow, &leader));
    if (leader) {
        WaitForAcad();
        Tested(leader->put_ArrowheadType(acArrowDotSmall));
        WaitForAcad();
        Tested(leader->put_color(kDimensionColor));
    }
    // The label stands on the shelf, centred over the label point.
    const double labelPoint[2] = {x2 - 3, y2 + 1};
    AddBoxedText(modelSpace, labelPoint, 3.0, 6.0, "S" + kit::RoundedSize(thickness), 2.5, kDimensionColor);
}

void DrawRoughnessSign(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, std::string text, bool upright) {
    if (!*modelSpace) return;
    const double x = snap->p1.x, y = snap->p1.y;
    const double angle = upright ? 0.0 : kPi / 2;
    // Short left leg, the vertex on the surface, the long right leg and the shelf.
    const Variant sign = VertexArray({{x - 2, y + 3}, {x, y}, {x + 3, y + 5}, {x + 13, y + 5}});
    const Variant vertex = PointArray(x, y);
    IAcadPolylinePtr polyline;
    WaitForAcad();
    (*modelSpace)->AddPolyline(sign, &polyline);
    if (polyline) {
        polyline->put_color(kDimensionColor);
        WaitForAcad();
        polyline->Rotate(vertex, angle);
    }
    IAcadMTextPtr mtext;
    WaitForAcad();
    (*modelSpace)->AddMText(PointArray(x + 3, y + 3.5), 12.0, Utf8ToWide(text).c_str(), &mtext);
    if (!mtext) return;
    WaitForAcad();
    mtext->put_color(kDimensionColor);
    WaitForAcad();
    mtext->put_Height(2.5);
    // Sign and text turn together about the vertex.
    WaitForAcad();
    mtext->Rotate(vertex, angle);
}
