// The twenty-two picture files of the grid.
#pragma once

#include <string>
#include <vector>

namespace picturetest {

inline std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 17; ++i) names.push_back("b" + std::to_string(i) + ".bmp");
    for (const char* name : {"v1_triangle.bmp", "v1_rectangle.bmp", "v2.bmp", "v3.bmp", "hint.bmp"})
        names.push_back(name);
    return names;
}

}  // namespace picturetest
