// Tables of group codes: an entity kind declares each of its codes once (code, kind of value, the
// member it fills), and both the reader and the writer walk that table. The structured parts
// (vertex lists, boundary paths, long texts, style overrides) are a pair of functions beside
// it. The writer adds the common entity header (handle, owner, layer, colour); the reader
// removes it before the table sees the tags. Nothing here knows an entity kind.
#pragma once

#include <numbers>
#include <string>
#include <vector>

#include "server/dxf/Tags.h"

namespace drawsrv::dxf {

// Degrees per radian: angles are radians inside, degrees in the file.
inline constexpr double kDeg = 180.0 / std::numbers::pi;

enum class FieldType {
    Marker,     // a subclass marker (100); written, skipped when read
    Real,       // a double
    Angle,      // radians inside, degrees in the file
    Int,        // an integer
    Text,       // a text value
    Point,      // x under the code, y under code + 10, z under code + 20
    ConstInt,   // an integer the server always writes the same; ignored when read
    ConstReal,  // a real the server always writes the same; ignored when read
    ConstText,  // a text the server always writes the same; ignored when read
};

template <class T>
struct Field {
    FieldType type = FieldType::Marker;
    int code = 0;
    double T::*real = nullptr;
    int T::*integer = nullptr;
    std::string T::*text = nullptr;
    geo::Vec2 T::*point = nullptr;
    const char* constantText = nullptr;  // marker name or constant text
    double constant = 0.0;
};

struct ReadContext {
    CodePage codePage = CodePage::Cp1251;
};

template <class T>
struct Codec {
    const char* name = "";
    std::vector<Field<T>> fields;
    // The structured part after the fields (may be null).
    void (*writeMore)(TagWriter&, const T&) = nullptr;
    // A tag that no field takes; it may consume the tags after it (advancing `i` to the last one
    // it used). Unknown codes are left alone.
    void (*readMore)(T&, const std::vector<Tag>& tags, std::size_t& i, const ReadContext&) = nullptr;
    // Extended data (1001 and after) of the entity.
    void (*writeXdata)(TagWriter&, const T&) = nullptr;
    void (*readXdata)(T&, const std::vector<Tag>& xdata, const ReadContext&) = nullptr;

    void Write(TagWriter& w, const T& value) const;
    // `body`: the entity's tags after its common header; `xdata` its extended data.
    void Read(T& value, const std::vector<Tag>& body, const std::vector<Tag>& xdata, const ReadContext& ctx) const;
};

// --- Building a table ---------------------------------------------------------------------
template <class T>
Field<T> FMarker(const char* name) {
    Field<T> f;
    f.type = FieldType::Marker;
    f.code = 100;
    f.constantText = name;
    return f;
}
template <class T>
Field<T> FReal(int code, double T::*m) {
    Field<T> f;
    f.type = FieldType::Real;
    f.code = code;
    f.real = m;
    return f;
}
template <class T>
Field<T> FAngle(int code, double T::*m) {
    Field<T> f = FReal(code, m);
    f.type = FieldType::Angle;
    return f;
}
template <class T>
Field<T> FInt(int code, int T::*m) {
    Field<T> f;
    f.type = FieldType::Int;
    f.code = code;
    f.integer = m;
    return f;
}
template <class T>
Field<T> FText(int code, std::string T::*m) {
    Field<T> f;
    f.type = FieldType::Text;
    f.code = code;
    f.text = m;
    return f;
}
template <class T>
Field<T> FPoint(int code, geo::Vec2 T::*m) {
    Field<T> f;
    f.type = FieldType::Point;
    f.code = code;
    f.point = m;
    return f;
}
template <class T>
Field<T> FConstInt(int code, int value) {
    Field<T> f;
    f.type = FieldType::ConstInt;
    f.code = code;
    f.constant = value;
    return f;
}
template <class T>
Field<T> FConstReal(int code, double value) {
    Field<T> f;
    f.type = FieldType::ConstReal;
    f.code = code;
    f.constant = value;
    return f;
}
template <class T>
Field<T> FConstText(int code, const char* value) {
    Field<T> f;
    f.type = FieldType::ConstText;
    f.code = code;
    f.constantText = value;
    return f;
}

// --- Reading the structured parts -----------------------------------------------------------
// Refuses the entity's data at `at`, naming the line, the entity type and what is wrong.
[[noreturn]] void Broken(const Tag& at, const char* entity, const std::string& what);
// The tag after `i`, which must carry `code`.
const Tag& Expect(const std::vector<Tag>& tags, std::size_t& i, int code, const char* entity);
// A count read from a file, refused when it cannot be true for the tags that are left.
std::size_t Count(const Tag& t, std::size_t tagsLeft, const char* entity);

// ---------------------------------------------------------------------------------------------
template <class T>
void Codec<T>::Write(TagWriter& w, const T& v) const {
    for (const Field<T>& f : fields) {
        switch (f.type) {
            case FieldType::Marker: w.Text(100, f.constantText); break;
            case FieldType::Real: w.Real(f.code, v.*(f.real)); break;
            case FieldType::Angle: w.Real(f.code, v.*(f.real) * kDeg); break;
            case FieldType::Int: w.Int(f.code, v.*(f.integer)); break;
            case FieldType::Text: w.Text(f.code, v.*(f.text)); break;
            case FieldType::Point: w.Point(f.code, v.*(f.point)); break;
            case FieldType::ConstInt: w.Int(f.code, static_cast<long long>(f.constant)); break;
            case FieldType::ConstReal: w.Real(f.code, f.constant); break;
            case FieldType::ConstText: w.Text(f.code, f.constantText); break;
        }
    }
    if (writeMore) writeMore(w, v);
    if (writeXdata) writeXdata(w, v);
}

template <class T>
void Codec<T>::Read(T& v, const std::vector<Tag>& body, const std::vector<Tag>& xdata, const ReadContext& ctx) const {
    for (std::size_t i = 0; i < body.size(); ++i) {
        const Tag& t = body[i];
        if (t.code == 100) continue;
        bool taken = false;
        for (const Field<T>& f : fields) {
            if (f.type == FieldType::Point) {
                if (t.code == f.code) {
                    (v.*(f.point)).x = RealValue(t);
                    taken = true;
                } else if (t.code == f.code + 10) {
                    (v.*(f.point)).y = RealValue(t);
                    taken = true;
                } else if (t.code == f.code + 20) {
                    taken = true;
                }
            } else if (t.code == f.code) {
                switch (f.type) {
                    case FieldType::Real: v.*(f.real) = RealValue(t); break;
                    case FieldType::Angle: v.*(f.real) = RealValue(t) / kDeg; break;
                    case FieldType::Int: v.*(f.integer) = static_cast<int>(IntValue(t)); break;
                    case FieldType::Text: v.*(f.text) = TextValue(t, ctx.codePage); break;
                    default: break;
                }
                taken = true;
            }
            if (taken) break;
        }
        if (!taken && readMore) readMore(v, body, i, ctx);
    }
    if (readXdata && !xdata.empty()) readXdata(v, xdata, ctx);
}

}  // namespace drawsrv::dxf
