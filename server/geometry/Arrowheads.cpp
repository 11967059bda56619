// Arrowheads of leaders: each kind drawn at unit size with its tip at the origin, pointing along
// +x, then placed, scaled and turned onto the leader's first segment.
#include <cmath>
#include <numbers>

#include "server/geometry/Geometry.h"

namespace geo {

namespace {

Arrowhead UnitArrowhead(int type) {
    Arrowhead s;
    const double h = 1.0 / 6.0;
    auto tail = [&](double start) { s.lines.push_back({{start, 0.0}, {-1.0, 0.0}}); };
    switch (type) {
        case 1: s.outlines.push_back({{0, 0}, {-1, h}, {-1, -h}}); break;
        case 2:
            s.outlines.push_back({{0, 0}, {-1, h}, {-1, -h}});
            tail(0.0);
            break;
        case 3:
            s.discs.push_back({{0, 0}, 0.25});
            tail(-0.25);
            break;
        case 4:
        case 5: s.lines.push_back({{-0.5, -0.5}, {0.5, 0.5}}); break;
        case 6:
        case 9:
        case 10: {
            const double spread = type == 6 ? h : (type == 9 ? 1.0 : std::tan(std::numbers::pi / 12));
            const double len = type == 9 ? 0.5 : 1.0;
            s.lines.push_back({{-len, spread * len}, {0, 0}});
            s.lines.push_back({{0, 0}, {-len, -spread * len}});
            tail(0.0);
            break;
        }
        case 7:
            s.circles.push_back({{0, 0}, 0.5});
            tail(0.0);
            break;
        case 8:
            s.circles.push_back({{0, 0}, 0.5});
            s.circles.push_back({{0, 0}, 0.25});
            tail(-0.5);
            break;
        case 11: s.discs.push_back({{0, 0}, 0.125}); break;
        case 12:
            s.circles.push_back({{0, 0}, 0.5});
            tail(-0.5);
            break;
        case 13: s.circles.push_back({{0, 0}, 0.25}); break;
        case 14:
            s.outlines.push_back({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
            tail(-0.5);
            break;
        case 15:
            s.solids.push_back({{{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}}});
            tail(-0.5);
            break;
        case 16: s.outlines.push_back({{0, 0.5774}, {-1, 0}, {0, -0.5774}}); break;
        case 17: s.solids.push_back({{{0, 0.5774}, {-1, 0}, {0, -0.5774}, {0, -0.5774}}}); break;
        case 18:
            s.lines.push_back({{-0.3536, -0.3536}, {0.3536, 0.3536}});
            s.circles.push_back({{0, 0}, 0.3536});
            break;
        default: break;  // 19: none
    }
    return s;
}

}  // namespace

Arrowhead ArrowheadAt(int type, Vec2 tip, Vec2 from, double size) {
    Vec2 u = tip - from;
    const double len = Length(u);
    if (len == 0.0) return {};
    u = u * (1.0 / len);
    const Vec2 v{-u.y, u.x};
    auto place = [&](Vec2 p) { return tip + u * (p.x * size) + v * (p.y * size); };
    Arrowhead s = UnitArrowhead(type);
    for (Segment& line : s.lines) line = {place(line.a), place(line.b)};
    for (Arrowhead::Circle& c : s.circles) c = {place(c.center), c.radius * size};
    for (Arrowhead::Circle& d : s.discs) d = {tip, d.radius * size};  // about the tip
    for (auto& outline : s.outlines)
        for (Vec2& p : outline) p = place(p);
    for (auto& solid : s.solids)
        for (Vec2& p : solid) p = place(p);
    return s;
}

}  // namespace geo
