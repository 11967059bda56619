// The clamp fixing base (sheet 10): its plan outline on the assembly drawing, handed back for
// the assembly's hidden-part removal.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The plate's closed rectangular outline into the caller's empty holder; nothing else is drawn.
// `basePoint` (x, y) is the middle of the plate's left edge.
void DrawClampFixingBaseOutline(IAcadModelSpacePtr* modelSpace, const double* basePoint, IAcadPolylinePtr* outline);
