#include "server/dxf/Xdata.h"

namespace drawsrv::dxf {

void WriteOwnRecord(TagWriter& w, const char* name) {
    w.Text(1001, kAppName);
    w.Text(1000, name);
}

bool IsOwnRecord(const std::vector<Tag>& xdata, std::size_t i, std::string_view name) {
    return i + 1 < xdata.size() && xdata[i].code == 1001 && Trimmed(xdata[i].value) == kAppName &&
           xdata[i + 1].code == 1000 && Trimmed(xdata[i + 1].value) == name;
}

bool HasOwnRecord(const std::vector<Tag>& xdata, std::string_view name) {
    for (std::size_t i = 0; i + 1 < xdata.size(); ++i)
        if (IsOwnRecord(xdata, i, name)) return true;
    return false;
}

}  // namespace drawsrv::dxf
