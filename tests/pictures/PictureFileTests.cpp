// The committed pictures: 24-bit bitmaps of the picture box's size that Qt loads, not blank, the
// sizes marked in red; installed next to the program; and the same pixels the picture generator
// draws from the program's drawings now.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/pictures/PictureFiles.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 265, kHeight = 385;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t Little(const std::string& b, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

QImage Load(const fs::path& file) { return QImage(QString::fromStdString(file.string())); }

bool IsMark(QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }

fs::path Graphics() { return testsupport::SourceDir() / "Graphics"; }

TEST(PictureFiles, EachIsA24BitBitmapOfThePictureBoxThatShowsItsSubject) {
    for (const std::string& name : picturetest::PictureNames()) {
        SCOPED_TRACE(name);
        const fs::path file = Graphics() / name;
        ASSERT_TRUE(fs::exists(file));
        // The Windows bitmap header: "BM", a 40-byte info header, 24 bits a pixel, uncompressed.
        const std::string b = Bytes(file);
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(Little(b, 14, 4), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(Little(b, 18, 4)), kWidth);
        EXPECT_EQ(std::abs(static_cast<std::int32_t>(Little(b, 22, 4))), kHeight);
        EXPECT_EQ(Little(b, 28, 2), 24u);
        EXPECT_EQ(Little(b, 30, 4), 0u);
        EXPECT_EQ(b.size(), 54u + static_cast<std::size_t>((kWidth * 3 + 3) / 4 * 4) * kHeight);

        const QImage image = Load(file);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
        int drawn = 0, marked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QColor c = image.pixelColor(x, y);
                drawn += c != QColor(Qt::white);
                marked += IsMark(c);
            }
        // A drawing, not a blank or a speck: several per cent of the box is drawn.
        EXPECT_GT(drawn, kWidth * kHeight * 3 / 100);
        // The pictures of the sizes and of the hole and bevel options mark what they show in
        // red; the general picture and the clamp shapes show the drawing alone.
        const bool marks = name[0] == 'b' || name == "v2.bmp" || name == "v3.bmp";
        if (marks) EXPECT_GT(marked, 100);
        else EXPECT_EQ(marked, 0);
    }
}

TEST(PictureFiles, TheBuildInstallsThemNextToTheProgram) {
    const fs::path installed = fs::path(VELTOR_BIN_DIR) / "Graphics";
    for (const std::string& name : picturetest::PictureNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(installed / name));
        EXPECT_EQ(Bytes(installed / name), Bytes(Graphics() / name));
    }
}

TEST(PictureFiles, TheGeneratorDrawsTheCommittedPicturesFromTheDrawingsOfNow) {
    const fs::path out = testsupport::FreshOutputDir("pictures_generated");
    const testsupport::ToolResult run = testsupport::RunTool({MAKE_PICTURES, out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& name : picturetest::PictureNames()) {
        SCOPED_TRACE(name);
        const QImage made = Load(out / name), committed = Load(Graphics() / name);
        ASSERT_FALSE(made.isNull());
        // A drawing changed and the pictures were not made again: build the target
        // regenerate_pictures and commit Graphics/.
        EXPECT_TRUE(made == committed) << "Graphics/" << name << " differs from what the drawings give now";
    }
    // Only the twenty-two.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(out)) files += entry.is_regular_file();
    EXPECT_EQ(files, 22);
}

TEST(PictureFiles, TheGeneratorRefusesAFolderItCannotWrite) {
    const fs::path out = testsupport::FreshOutputDir("pictures_unwritable");
    const fs::path blocked = out / "not_a_folder";
    std::ofstream(blocked) << "a file where the folder should be";
    const testsupport::ToolResult run = testsupport::RunTool({MAKE_PICTURES, blocked.string()});
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.output.empty());
}

}  // namespace
