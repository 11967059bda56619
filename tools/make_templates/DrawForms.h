// Draws a sheet form through the drawing server's automation interfaces and saves it.
#pragma once

#include <filesystem>
#include <string>

#include "acad/AutoCAD_TLB.h"
#include "tools/make_templates/SheetForms.h"

namespace sheetforms {

// Draws `form` into a new drawing of `app` and saves it as `file`. On failure returns false
// and tells in `error` which step failed and what the server said.
bool DrawAndSave(IAcadApplication* app, const SheetForm& form, const std::filesystem::path& file, std::string* error);

}  // namespace sheetforms
