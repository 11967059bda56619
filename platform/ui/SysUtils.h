// Number and text conversions of the class library, with the locale's decimal separator.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// Raised when a text is not a number: "'%s' is not a valid floating point value" and the like,
// the text as ValueForMessage gives it.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decimal separator in use: the system locale's at start; tests may set it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Blanks around the number, a sign, digits with the decimal separator, an exponent.
double StrToFloat(const std::string& text);
// General format: shortest form, up to 15 significant digits, the decimal separator.
std::string FloatToStr(double value);
std::string IntToStr(int value);
int StrToInt(const std::string& text);

// A text as a message quotes it: whole up to kMessageValueLength characters; a longer one is cut
// there and followed by "… (всего N знаков)", so that a huge value makes a message of normal size.
constexpr std::size_t kMessageValueLength = 40;
std::string ValueForMessage(const std::string& text);

// The folder of a file name, without a trailing separator ("" when the name has no folder).
std::string ExtractFileDir(const std::string& fileName);
// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::string& fileName);
