// The central guide rod (sheet 5): its front view on the assembly drawing and its body as
// regions for the assembly's hidden-part removal.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The rod as its sheet draws it, without dimensions or marks: outline, fourteen lines and the
// axis line. `basePoint` (x, y) is the centre of the rod's left end face.
void DrawCentralGuideRodView(IAcadModelSpacePtr* modelSpace, const double* basePoint);

// The rod's body (without the neck, the spigot and its hole) as seven regions, one per empty
// holder: left end section, middle section, right end section (no colour of their own), left
// and right inner band, left and right chamfer zone (colour 5). `basePoint` as above.
void MakeCentralGuideRodRegions(IAcadModelSpacePtr* modelSpace, const double* basePoint, IAcadRegionPtr* region1,
                                IAcadRegionPtr* region2, IAcadRegionPtr* region3, IAcadRegionPtr* region4,
                                IAcadRegionPtr* region5, IAcadRegionPtr* region6, IAcadRegionPtr* region7);
