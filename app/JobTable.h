// The sheet procedures of a drawing run, in run order: fourteen detail sheets, the assembly and
// the specification sheet. The order binds: the assembly reads the detail jobs' sizes.
#pragma once

#include <vector>

#include "app/data/DesignParams.h"

// The table the run uses: the sixteen sheet procedures, or the one a test installed.
const std::vector<TDrawProc>& JobTable();
// The sixteen sheet procedures.
const std::vector<TDrawProc>& SheetProcedureTable();
// Makes the run use another table (tests that watch a run); null restores the real one.
void SetJobTableForTests(const std::vector<TDrawProc>* table);
