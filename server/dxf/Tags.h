// The DXF tag stream: group code and value pairs, written and read without any knowledge of
// entities. Text values are code page 1251 in the file and UTF-8 (drawing form) outside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/dxf/Text.h"
#include "server/geometry/Geometry.h"

namespace drawsrv::dxf {

class TagWriter {
public:
    TagWriter() { out_.reserve(1 << 16); }
    void Int(int code, long long value);
    void Real(int code, double value);
    // x under `code`, y under code + 10, z (0) under code + 20.
    void Point(int code, geo::Vec2 p);
    // A text value: code page 1251, characters outside it as "\U+XXXX", control characters
    // as "^" + letter (a literal "^" as "^ ") so that no value can break the tag stream.
    void Text(int code, std::string_view utf8);
    void Handle(int code, unsigned long handle);  // hexadecimal
    std::string& Buffer() { return out_; }

private:
    void Code(int code);
    std::string out_;
};

struct Tag {
    int code = 0;
    std::string_view value;  // raw bytes of the file, without the line end
    std::size_t line = 0;    // line number of the group code, from 1
};

// Splits a DXF text file into tags. Throws ServerError describing the line at fault when the
// stream is malformed (a group code that is not an integer, a value missing at the end, a
// binary DXF file).
std::vector<Tag> ReadTags(std::string_view file);

// Values of tags; each throws ServerError naming the line when the value is not of its kind.
double RealValue(const Tag& tag);
long IntValue(const Tag& tag);
unsigned long HandleValue(const Tag& tag);  // 0 when empty
// The value with surrounding blanks removed (for names and markers).
std::string_view Trimmed(std::string_view v);
// A name in upper case (ASCII letters only), as names are compared in files.
std::string Upper(std::string_view name);
// A text value decoded from the file's code page, control-character escapes resolved.
std::string TextValue(const Tag& tag, CodePage codePage);

}  // namespace drawsrv::dxf
