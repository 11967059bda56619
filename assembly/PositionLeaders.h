// The position numbers of the assembly drawing, each on a leader with a shelf.
#pragma once

#include <string>

#include "acad/AutoCAD_TLB.h"
#include "app/data/DesignParams.h"

// One leader and its number. The record holds the anchor (p1, where the dot touches the part),
// the knee offset from the anchor (p2) and the shelf side (p3.x: 1.0 right, anything else left).
void DrawPositionLeader(IAcadModelSpacePtr* modelSpace, const _tag_SNAPPOINTS& record, const std::string& text);
