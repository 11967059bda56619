// Small steps the kit's operations share: the report of a tested result, the text of a rounded
// size, and the array of dispatch interfaces that hatch loops and regions are made from.
#pragma once

#include <string>
#include <vector>

#include "acad/AutoCAD_TLB.h"

namespace kit {

// A tested automation result: a failure code shows the server's description and the caller
// goes on with its next step.
void Tested(HRESULT result);

// A named size rounded half up (the value plus 0.5, truncated toward zero) and written in the
// general number format: 12.5 gives "13", 12.49 gives "12".
std::string RoundedSize(double value);

// A one-dimensional array (lower bound 0, fixed size) of the dispatch interfaces of the given
// entities, in their order, handed to the server as a variant that refers to it. An empty
// holder leaves its element empty.
class DispatchList {
public:
    explicit DispatchList(const std::vector<IDispatchPtr>& objects);
    ~DispatchList();
    DispatchList(const DispatchList&) = delete;
    DispatchList& operator=(const DispatchList&) = delete;
    const Variant& AsVariant() const { return variant_; }

private:
    SAFEARRAY* array_ = nullptr;
    Variant variant_;
};

// The dispatch interface of any holder (empty when the holder is empty).
template <class I>
IDispatchPtr DispatchOf(const ComPtr<I>& holder) {
    IDispatchPtr dispatch;
    if (holder) holder.QueryInterface(dispatch);
    return dispatch;
}

}  // namespace kit
