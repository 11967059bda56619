// Extended data (group codes 1000 and up): the server's own records, under its application
// name, and the dimension style overrides that AutoCAD keeps under "ACAD".
#pragma once

#include <string_view>
#include <vector>

#include "server/dxf/Tags.h"

namespace drawsrv::dxf {

// The server's own application name in extended data.
inline constexpr const char* kAppName = "VELTOR";

// Starts a record of the server's own data: 1001 the application name, 1000 the record's name
// ("REGION", "LEADER", "DIMENSION", "ARROW"); its values follow.
void WriteOwnRecord(TagWriter& w, const char* name);

// Whether the tags at `i` start a record of the server's own data named `name`.
bool IsOwnRecord(const std::vector<Tag>& xdata, std::size_t i, std::string_view name);

// Calls `take(first)` for every record of the server's own data named `name`, `first` being the
// index of the tag after the name (the record's first value; it may lie past the end).
template <class F>
void ForEachOwnRecord(const std::vector<Tag>& xdata, std::string_view name, F take) {
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i)
        if (IsOwnRecord(xdata, i, name)) take(i + 2);
}

bool HasOwnRecord(const std::vector<Tag>& xdata, std::string_view name);

// The style overrides of extended data: 1001 ACAD, 1000 DSTYLE, 1002 {, pairs of 1070 code and
// value, 1002 }. Calls `pair(code, tag)` for each.
template <class F>
void ReadDimStyleOverrides(const std::vector<Tag>& xdata, F pair) {
    bool inAcad = false, inStyle = false;
    for (std::size_t i = 0; i < xdata.size(); ++i) {
        const Tag& t = xdata[i];
        if (t.code == 1001) {
            inAcad = Trimmed(t.value) == "ACAD";
            inStyle = false;
        } else if (inAcad && t.code == 1000 && Trimmed(t.value) == "DSTYLE") {
            inStyle = true;
        } else if (inStyle && t.code == 1070 && i + 1 < xdata.size()) {
            const int code = static_cast<int>(IntValue(t));
            pair(code, xdata[++i]);
        } else if (inStyle && t.code == 1002 && Trimmed(t.value) == "}") {
            inStyle = false;
        }
    }
}

}  // namespace drawsrv::dxf
