#include "server/entities/Kinds.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace drawsrv {

namespace {

// Entry i is the definition of EntityKind i.
template <std::size_t... I>
std::array<const KindDef*, sizeof...(I)> Registry(std::index_sequence<I...>) {
    return {&KindDefinition<static_cast<EntityKind>(I)>()...};
}

const std::array<const KindDef*, kEntityKinds>& All() {
    static const auto all = Registry(std::make_index_sequence<kEntityKinds>());
    return all;
}

}  // namespace

const KindDef& KindOf(EntityKind kind) { return *All()[static_cast<std::size_t>(kind)]; }

FileReadFn ReaderOf(std::string_view type) {
    for (const KindDef* k : All())
        for (const FileType& f : k->reads)
            if (type == f.name) return f.read;
    return nullptr;
}

Vec2 Turned(Vec2 v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::string HexHandle(unsigned long h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lX", h);
    return buf;
}

namespace {
// The angle K of the transform: a rotation turns angles by K, a mirror maps φ to K − φ.
double TransformAngle(const geo::Transform& t) { return std::atan2(t.d, t.a); }
}  // namespace

double MapAngle(double phi, const geo::Transform& t) {
    const double k = TransformAngle(t);
    return NormalizeAngle(t.Reflects() ? k - phi : phi + k);
}

// Of the two directions along the mirrored line, the one nearer the old one is taken.
double MapTextAngle(double rot, const geo::Transform& t) {
    if (!t.Reflects()) return MapAngle(rot, t);
    const double d = MapAngle(rot, t);
    const double flipped = NormalizeAngle(d + std::numbers::pi);
    return std::cos(d - rot) >= std::cos(flipped - rot) ? d : flipped;
}

void TransformEntity(EntityData& data, const geo::Transform& t) {
    const KindDef& kind = KindOf(static_cast<EntityKind>(data.index()));
    kind.transform(data, t);
    // A uniform scale (block references read from files) also scales the sizes.
    const double k = std::sqrt(std::fabs(t.a * t.e - t.b * t.d));
    if (std::fabs(k - 1.0) <= 1e-15) return;
    if (kind.scale) kind.scale(data, k);
}

}  // namespace drawsrv
