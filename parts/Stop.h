// The stop (sheet 15): its assembly view.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The stop's profile at scale 1 as one face hatched at pattern scale 10, with the side guide
// rod lying in its groove; `point` (x, y) is the groove's centre on the line of the lower face.
void DrawStopView(IAcadModelSpacePtr* modelSpace, const double* point);
