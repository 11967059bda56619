// The clamp base (sheet 3), a flat plate in the outline of the clamp. Its sheet procedure
// DrawClampBaseSheet picks the drawing by the clamp shape; it has no assembly part view.
#pragma once

#include "app/data/DesignParams.h"

// Sheet 3 for the triangular clamp: the plate in plan at half size, three corner holes and
// two small holes on its axis.
void DrawClampBaseTriangular(_tag_DRAWINGPARAMS* job);
// Sheet 3 for the square clamp: four corner holes and the same two small holes.
void DrawClampBaseSquare(_tag_DRAWINGPARAMS* job);
