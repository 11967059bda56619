// The leg base with left-hand thread (sheet 6): its outline and leg holes on the assembly
// drawing, handed back for the assembly's hidden-part removal.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The block's outline (bevelled at its right-hand corners when V3 is 1.0) and the circles of
// its two leg holes, each into the caller's empty holder; nothing else is drawn. `basePoint`
// (x, y) is the middle of the block's left end.
void DrawLegBaseView(IAcadModelSpacePtr* modelSpace, const double* basePoint, IAcadPolylinePtr* outline,
                     IAcadCirclePtr* upperHole, IAcadCirclePtr* lowerHole);
