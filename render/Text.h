// Drawing texts as they are shown: the lines of a multiline text with its codes read.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace render {

// The shown lines of a text in the drawing's form (UTF-8): "\P" breaks the line, "\U+XXXX" is
// that character, "\\", "\{", "\}" are the characters, "\~" a non-breaking blank, "%%c", "%%d"
// and "%%p" the diameter, degree and plus-minus signs; grouping braces and the formatting codes
// ("\A1;", "\H2.5;", "\fArial|b0;", "\L", ...) are dropped, since the renderer draws every text
// in one font.
std::vector<QString> ShownTextLines(const std::string& drawingText);

}  // namespace render
