// AutoCAD colour numbers as the colours a drawing shows on a white ground.
#pragma once

#include <QColor>

namespace render {

// Colour numbers 1 to 255 of AutoCAD's standard palette; 7 (white on the screen) is drawn
// black, and so are by-block (0), by-layer (256, every layer here has colour 7) and any other
// number.
QColor AciColor(int aci);

}  // namespace render
