// The bracket (sheet 18): its assembly view.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The bracket's section at scale 1, hatched as one boundary at pattern scale 10; `point`
// (x, y) is the centre of its bend.
void DrawBracketView(IAcadModelSpacePtr* modelSpace, const double* point);
