// The clamp guide rod (sheet 13): its assembly view.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The rod's side view at scale 1; `point` (x, y) is the centre of the collar's lower face.
void DrawClampGuideRodView(IAcadModelSpacePtr* modelSpace, const double* point);
