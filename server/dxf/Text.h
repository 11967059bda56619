// Text in drawings: AutoCAD 2004 drawings hold 8-bit text in the code page 1251 and write every
// character outside it as "\U+XXXX". Inside the server, text is UTF-8 in that same form (only
// characters of the code page, the rest as escapes), so a text reads back exactly as written.
#pragma once

#include <string>
#include <string_view>

namespace drawsrv {

// UTF-8 with every character outside code page 1251 written as "\U+XXXX" (the drawing's form);
// an escape of a character the code page has becomes that character.
std::string ToDrawingText(std::string_view utf8);
std::string ToDrawingText(const std::wstring& wide);

// Appends UTF-8 text as code page 1251 bytes; characters outside it become "\U+XXXX".
void AppendCp1251(std::string& out, std::string_view utf8);

enum class CodePage { Cp1251, Cp1252, Utf8 };
// A DXF header's $DWGCODEPAGE value ("ANSI_1251", ...) as a code page; unknown ones as 1252.
CodePage CodePageFromName(std::string_view name);
// Bytes of a file in a code page as UTF-8 in the drawing's form.
std::string DecodeText(std::string_view bytes, CodePage codePage);

}  // namespace drawsrv
