// The assembly drawing and the specification sheet, the last two jobs of a run.
#pragma once

#include "app/data/DesignParams.h"

void DrawAssemblySheet(_tag_DRAWINGPARAMS* job);       // sheet 100, drw_composition
void FillSpecificationSheet(_tag_DRAWINGPARAMS* job);  // sheet 101, drw_spec
