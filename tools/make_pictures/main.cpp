// make_pictures <folder>: writes the twenty-two parameter pictures of the grid (b1.bmp to
// b17.bmp, v1_triangle.bmp, v1_rectangle.bmp, v2.bmp, v3.bmp, hint.bmp) into the folder, drawn
// from the program's own sheets and part views at the start values of a new project. The same
// code draws the same pixels, so the committed pictures can be made again whenever a drawing
// changes.
// make_pictures --sheets <folder>: renders every sheet of a run at the start values to PNG, for
// looking at the drawings.
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/make_pictures/Pictures.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool sheets = argc == 3 && std::string(argv[1]) == "--sheets";
    if (argc != 2 && !sheets) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n       make_pictures --sheets <output folder>\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const fs::path folder = fs::absolute(argv[argc - 1]);
    try {
        const std::vector<std::string> problems =
            sheets ? pictures::RenderSheets(folder) : pictures::MakePictures(folder);
        for (const std::string& p : problems) std::fprintf(stderr, "make_pictures: %s\n", p.c_str());
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_pictures: %s\n", e.what());
        return 1;
    }
}
