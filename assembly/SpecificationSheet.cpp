// The specification sheet, sheet 101: the form as its template holds it, with the number of the
// parts that come once per clamp corner (three on the triangular clamp, four on the square one)
// written into the form's three quantity cells of those parts.
#include <memory>
#include <string>

#include "assembly/AssemblySheets.h"
#include "drawing_kit/Drawengine.h"

namespace {

// Top-left corners of the three quantity cells, one row of the form each.
constexpr double kQuantityCells[3][2] = {{175, 148}, {175, 140}, {175, 132}};

}  // namespace

void FillSpecificationSheet(_tag_DRAWINGPARAMS* job) {
    job->type = 101;
    job->baseX = 0;
    job->baseY = 0;
    job->format = -1;
    job->scale = 1.0;

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));

    const int legCount = V1 == 1.0 ? 3 : 4;
    const std::string quantity = std::to_string(legCount);
    for (const auto& cell : kQuantityCells)
        AddBoxedText(std::addressof(modelSpace), cell, 8.0, 10.0, quantity, 3.0, acByLayer);

    SaveAndCloseSheet(std::addressof(document));
}
