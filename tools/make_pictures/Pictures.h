// The parameter pictures of the grid and how each is made.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pictures {

// Picture size: the grid's picture box.
constexpr int kWidth = 265;
constexpr int kHeight = 385;

// The twenty-two file names, "b1.bmp" ... "b17.bmp", "v1_triangle.bmp", "v1_rectangle.bmp",
// "v2.bmp", "v3.bmp", "hint.bmp".
std::vector<std::string> PictureFiles();

// Draws every picture into `folder` as 24-bit BMP files. Returns what went wrong: messages the
// drawing code showed, files that could not be written (empty when all is well).
std::vector<std::string> MakePictures(const std::filesystem::path& folder);

// Renders every sheet of a run at the start values (both clamp shapes) into `folder` as PNG.
std::vector<std::string> RenderSheets(const std::filesystem::path& folder);

}  // namespace pictures
