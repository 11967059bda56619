// The clamp's pressing part (sheet 4): its sheet procedure DrawClampPressingPartSheet picks the
// drawing by the clamp shape; the assembly drawing takes the part's plan as two regions.
#pragma once

#include "acad/AutoCAD_TLB.h"
#include "app/data/DesignParams.h"

// Sheet 4 for the triangular clamp: the plan with both outlines and the holes, and the section.
void DrawClampPressingPartTriangular(_tag_DRAWINGPARAMS* job);
// Sheet 4 for the square clamp.
void DrawClampPressingPartSquare(_tag_DRAWINGPARAMS* job);

// The half of the triangular part's plan below its symmetry line, at full size, as two regions
// handed back in the caller's empty holders: the inner outline (corner radius 12) and the outer
// one (radius 16), each closed along the symmetry line and, with the central hole drawn (V2),
// dipping there into a half circle about the hole. `basePoint` (x, y) is the right end of the
// inner outline on the symmetry line. No curve stays in the drawing.
void MakeTriangularPressingPartRegions(IAcadModelSpacePtr* modelSpace, const double* basePoint,
                                       IAcadRegionPtr* innerRegion, IAcadRegionPtr* outerRegion);
// The same for the square part, below its horizontal centre line; `basePoint` is the right end
// of the inner outline on that line. Reads the sheet-4 job's "D4R1", "D4R5" and "D4R6".
void MakeSquarePressingPartRegions(IAcadModelSpacePtr* modelSpace, const double* basePoint,
                                   IAcadRegionPtr* innerRegion, IAcadRegionPtr* outerRegion);
