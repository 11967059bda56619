// Sheet procedures that are not built yet: each is listed in the run's job table and draws
// nothing. This file shrinks as the sheets land.
#include "assembly/AssemblySheets.h"
#include "parts/SheetProcedures.h"

void DrawAssemblySheet(_tag_DRAWINGPARAMS*) {}
void FillSpecificationSheet(_tag_DRAWINGPARAMS*) {}
