// Code page 1251 (Windows Cyrillic): the 8-bit code page of project files and of drawing text.
// Text inside the program is UTF-8; these convert at the files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The byte of a code point in code page 1251 (ASCII as itself), or 0 when the code page has no
// such character.
unsigned char Cp1251Byte(char32_t cp);
// The code point of a byte; 0 for 0x98, the one byte the code page leaves unassigned.
char32_t Cp1251CodePoint(unsigned char byte);

// Code page 1251 bytes as UTF-8; the unassigned byte becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 as code page 1251 bytes, or nullopt when a character is not in the code page (a broken
// UTF-8 sequence counts as U+FFFD); `missing` then receives the first such character.
std::optional<std::string> Utf8ToCp1251(std::string_view utf8, char32_t* missing = nullptr);

// Whether the bytes are well-formed UTF-8: no broken or overlong sequences, no surrogates, nothing
// beyond U+10FFFF.
bool IsUtf8(std::string_view bytes);

// Whether two texts are the same but for the case of their Latin letters (A to Z); every other
// byte must be the same.
bool SameButForLatinCase(std::string_view a, std::string_view b);
