#include "render/Colors.h"

#include <cmath>

namespace render {

namespace {

// The seven named colours 1 to 7 and the two greys 8 and 9.
constexpr int kNamed[9][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},   {0, 255, 255},   {0, 0, 255},
                              {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
// The brightness of the five shades of each hue (numbers ending in 0-1, 2-3, ... 8-9).
constexpr int kShadeValue[5] = {255, 204, 153, 127, 76};
// The six greys 250 to 255.
constexpr int kGreys[6] = {51, 91, 132, 173, 214, 255};

}  // namespace

QColor AciColor(int aci) {
    // 7 is white on AutoCAD's black screen and black on paper; by-block (0), by-layer (256, and
    // every layer here has colour 7) and any other number are drawn black as well.
    if (aci < 1 || aci > 255 || aci == 7) return QColor(0, 0, 0);
    if (aci <= 9) return QColor(kNamed[aci - 1][0], kNamed[aci - 1][1], kNamed[aci - 1][2]);
    if (aci >= 250) return QColor(kGreys[aci - 250], kGreys[aci - 250], kGreys[aci - 250]);
    // 10 to 249: 24 hues 15 degrees apart, each in five shades of brightness, full (even
    // numbers) or half saturated (odd numbers).
    const int hue = (aci - 10) / 10 * 15;
    const int value = kShadeValue[(aci % 10) / 2];
    const int low = aci % 2 == 0 ? 0 : value / 2;
    auto channel = [&](int offset) {
        // The hue wheel from red: full, rising, full, falling, empty, empty (60 degrees each).
        const int h = (hue + offset) % 360;
        double w = 0.0;
        if (h < 60 || h >= 300) w = 1.0;
        else if (h < 120) w = (120 - h) / 60.0;
        else if (h >= 240) w = (h - 240) / 60.0;
        return low + static_cast<int>(std::floor((value - low) * w));
    };
    return QColor(channel(0), channel(240), channel(120));
}

}  // namespace render
