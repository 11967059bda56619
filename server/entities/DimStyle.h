// The dimension-style variables, each declared once: its name, its group code (the same in a
// DIMSTYLE record and in a dimension's overrides) and the member of geo::DimStyle it stands for,
// or the value every style of the server has. The style table, the header, a dimension's
// overrides and the reader of overrides all walk this one table.
#pragma once

#include "server/dxf/Tags.h"

namespace drawsrv {

enum class DimVarType {
    Real,
    Int,
    Aligned,  // a text alignment: true (aligned with the line) is 0 in the file, false 1
};

struct DimVar {
    const char* name;  // without the header's "$"
    int code;
    DimVarType type;
    double geo::DimStyle::*real = nullptr;     // Real
    int geo::DimStyle::*integer = nullptr;     // Int
    bool geo::DimStyle::*aligned = nullptr;    // Aligned
    double constant = 0.0;  // when no member is named: the value of every style
    // Where the variable stands in a dimension's overrides (0: a dimension never overrides it)
    // and among the header's variables (0: not a header variable).
    int overrideOrder = 0;
    int headerOrder = 0;
};

// The DIMSTYLE record's variables in the order the record lists them.
extern const DimVar kDimVars[18];

// The variables of the style's DIMSTYLE record (every one of the table, in its order).
void WriteDimStyleRecord(dxf::TagWriter& w, const geo::DimStyle& style);
// The header's dimension variables ($DIMASZ ...).
void WriteDimStyleHeader(dxf::TagWriter& w, const geo::DimStyle& style);
// A dimension's overrides as AutoCAD keeps them: 1001 ACAD, 1000 DSTYLE, 1002 {, a 1070 code and
// its value for each variable a dimension carries, 1002 }.
void WriteDimStyleOverrides(dxf::TagWriter& w, const geo::DimStyle& style);
// One override read back (`code`, its value tag); codes of no carried variable are left alone.
void ReadDimStyleOverride(geo::DimStyle& style, int code, const dxf::Tag& value);

}  // namespace drawsrv
