#include "tools/make_pictures/Pictures.h"

#include <QImage>
#include <QString>

#include "render/Renderer.h"
#include "tools/make_pictures/DrawingRun.h"

namespace fs = std::filesystem;

namespace pictures {

std::vector<std::string> PictureFiles() {
    std::vector<std::string> names;
    for (int i = 1; i <= 17; ++i) names.push_back("b" + std::to_string(i) + ".bmp");
    for (const char* n : {"v1_triangle.bmp", "v1_rectangle.bmp", "v2.bmp", "v3.bmp", "hint.bmp"}) names.push_back(n);
    return names;
}

std::vector<std::string> RenderSheets(const fs::path& folder) {
    std::vector<std::string> problems;
    fs::create_directories(folder);
    for (int shape = 0; shape < 2; ++shape) {
        Parameters p = DefaultParameters();
        p.v[0] = shape == 0 ? 1.0 : 0.0;
        const fs::path runFolder = folder / (shape == 0 ? "run_triangular" : "run_square");
        DrawingRun run(runFolder, p);
        for (const std::string& m : run.Messages()) problems.push_back(m);
        for (const auto& entry : fs::directory_iterator(runFolder)) {
            if (entry.path().extension() != ".dxf") continue;
            const inspect::DocumentInfo sheet = run.Sheet(entry.path().filename().string());
            const render::Bounds b = render::DocumentBounds(sheet);
            const double pxPerMm = 4.0;
            const QSize size(static_cast<int>(b.Width() * pxPerMm) + 8, static_cast<int>(b.Height() * pxPerMm) + 8);
            const QImage image = render::RenderDocument(sheet, size, b);
            const fs::path png = runFolder / (entry.path().stem().string() + ".png");
            if (!image.save(QString::fromStdString(png.string()), "PNG")) problems.push_back("cannot write " + png.string());
        }
    }
    return problems;
}

std::vector<std::string> MakePictures(const fs::path& folder) {
    (void)folder;
    return {"not yet"};
}

}  // namespace pictures
