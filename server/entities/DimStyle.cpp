#include "server/entities/DimStyle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace drawsrv {

namespace {
using S = geo::DimStyle;
using T = DimVarType;
}  // namespace

// The drafting convention's style: filled arrows, text 2.5 high above the line and aligned with
// it, whole millimetres with a decimal comma.
const DimVar kDimVars[18] = {
    {"DIMSCALE", 40, T::Real, nullptr, nullptr, nullptr, 1.0},
    {"DIMASZ", 41, T::Real, &S::arrowSize, nullptr, nullptr, 0.0, 3, 1},
    {"DIMEXO", 42, T::Real, &S::extOffset, nullptr, nullptr, 0.0, 5, 5},
    {"DIMDLI", 43, T::Real, nullptr, nullptr, nullptr, 3.75},
    {"DIMEXE", 44, T::Real, &S::extExtension, nullptr, nullptr, 0.0, 4, 4},
    {"DIMTXT", 140, T::Real, &S::textHeight, nullptr, nullptr, 0.0, 1, 2},
    {"DIMCEN", 141, T::Real, nullptr, nullptr, nullptr, 2.5},
    {"DIMGAP", 147, T::Real, &S::textGap, nullptr, nullptr, 0.0, 2, 3},
    {"DIMTIH", 73, T::Aligned, nullptr, nullptr, &S::textInsideAlign, 0.0, 8, 7},
    {"DIMTOH", 74, T::Aligned, nullptr, nullptr, &S::textOutsideAlign, 0.0, 9, 8},
    {"DIMTAD", 77, T::Int, nullptr, &S::verticalPosition, nullptr, 0.0, 6, 6},
    {"DIMZIN", 78, T::Int, nullptr, nullptr, nullptr, 8},
    {"DIMTOFL", 172, T::Int, nullptr, nullptr, nullptr, 1},
    {"DIMDEC", 271, T::Int, nullptr, nullptr, nullptr, 0, 0, 9},
    {"DIMLUNIT", 277, T::Int, nullptr, nullptr, nullptr, 2},
    {"DIMDSEP", 278, T::Int, nullptr, nullptr, nullptr, ','},
    {"DIMTMOVE", 279, T::Int, nullptr, nullptr, nullptr, 0},
    {"DIMJUST", 280, T::Int, nullptr, &S::horizontalPosition, nullptr, 0.0, 7},
};

namespace {

double RealOf(const DimVar& v, const S& s) { return v.real ? s.*(v.real) : v.constant; }

int IntOf(const DimVar& v, const S& s) {
    if (v.integer) return s.*(v.integer);
    if (v.aligned) return s.*(v.aligned) ? 0 : 1;
    return static_cast<int>(v.constant);
}

// The variables with a place in a list (overrides or header), in that order.
std::vector<const DimVar*> InOrder(int DimVar::*order) {
    std::vector<const DimVar*> out;
    for (const DimVar& v : kDimVars)
        if (v.*order > 0) out.push_back(&v);
    std::sort(out.begin(), out.end(), [&](const DimVar* a, const DimVar* b) { return a->*order < b->*order; });
    return out;
}

const std::vector<const DimVar*>& Overridden() {
    static const std::vector<const DimVar*> list = InOrder(&DimVar::overrideOrder);
    return list;
}

}  // namespace

void WriteDimStyleRecord(dxf::TagWriter& w, const S& s) {
    for (const DimVar& v : kDimVars) {
        if (v.type == T::Real)
            w.Real(v.code, RealOf(v, s));
        else
            w.Int(v.code, IntOf(v, s));
    }
}

void WriteDimStyleHeader(dxf::TagWriter& w, const S& s) {
    static const std::vector<const DimVar*> list = InOrder(&DimVar::headerOrder);
    for (const DimVar* v : list) {
        w.Text(9, std::string("$") + v->name);
        if (v->type == T::Real)
            w.Real(40, RealOf(*v, s));
        else
            w.Int(70, IntOf(*v, s));
    }
}

void WriteDimStyleOverrides(dxf::TagWriter& w, const S& s) {
    w.Text(1001, "ACAD");
    w.Text(1000, "DSTYLE");
    w.Text(1002, "{");
    for (const DimVar* v : Overridden()) {
        w.Int(1070, v->code);
        if (v->type == T::Real)
            w.Real(1040, RealOf(*v, s));
        else
            w.Int(1070, IntOf(*v, s));
    }
    w.Text(1002, "}");
}

void ReadDimStyleOverride(S& s, int code, const dxf::Tag& value) {
    for (const DimVar* v : Overridden()) {
        if (v->code != code) continue;
        switch (v->type) {
            case T::Real: s.*(v->real) = dxf::RealValue(value); break;
            case T::Int: s.*(v->integer) = static_cast<int>(dxf::IntValue(value)); break;
            case T::Aligned: s.*(v->aligned) = dxf::IntValue(value) == 0; break;
        }
        return;
    }
}

}  // namespace drawsrv
