// The clamp spring (sheet 12): its two assembly views, on the clamp guide rods left and right
// of the centre.
#pragma once

#include "acad/AutoCAD_TLB.h"

// `point` (x, y): the spring's axis and its lower end. Left of the centre the rod lies in
// front of the spring: every coil line stops at the rod's nearer edge.
void DrawLeftSpringView(IAcadModelSpacePtr* modelSpace, const double* point);
// Right of the centre the spring lies in front of the rod: the front lines are whole and the
// rod's edges are drawn where the turns leave them visible.
void DrawRightSpringView(IAcadModelSpacePtr* modelSpace, const double* point);
