// The main window, installed with the committed pictures, shows each row's own picture when the
// row is selected: the clamp shape's by the value of row 18, the hole option's picture "v3.bmp"
// for row 19 and the bevel option's "v2.bmp" for row 20, and the general picture in place of a
// missing one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QString>

#include <filesystem>
#include <memory>

#include "app/Munit.h"
#include "app/data/DesignParams.h"
#include "platform/ui/Forms.h"
#include "server/Server.h"
#include "tests/pictures/PictureFiles.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class WindowPictures : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::FreshOutputDir(std::string("pictures_window_") +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "Graphics");
        fs::create_directories(folder_ / "Projects");
        for (const std::string& name : picturetest::PictureNames())
            fs::copy_file(testsupport::SourceDir() / "Graphics" / name, folder_ / "Graphics" / name);
        Application->SetExeName((folder_ / "veltor").string());
        Application->ResetTerminated();
        SetDialogSeam(&dialogs_);
        RegisterDrawingServer();
        form_ = std::make_unique<TfrmMain>();
        form_->show();
    }
    void TearDown() override {
        form_.reset();
        AcadState.Reset();
        AcadApp.Reset();
        TemplatesDir.clear();
        SetDialogSeam(nullptr);
        Application->SetExeName("");
        Application->ResetTerminated();
    }

    // Selects the value cell of a row (rows numbered as the grid's events number them).
    void Select(int row) {
        TValueListEditor* grid = form_->vleMainParameters;
        // Selecting the current cell again is no selection: come from a neighbour first.
        grid->setCurrentCell(row % 20, 1);
        grid->setCurrentCell(row - 1, 1);
        QCoreApplication::processEvents();
    }

    // Whether the picture box shows the file `name` of the installation, pixel for pixel.
    ::testing::AssertionResult Shows(const std::string& name) const {
        const std::string shown = fs::path(form_->HintPictureFile()).filename().string();
        if (shown != name) return ::testing::AssertionFailure() << "shows " << shown << ", not " << name;
        const QImage expected = QImage(QString::fromStdString((folder_ / "Graphics" / name).string()));
        const QImage pixels = form_->iHint->pixmap().toImage().convertToFormat(expected.format());
        if (pixels != expected) return ::testing::AssertionFailure() << "the pixels shown are not those of " << name;
        return ::testing::AssertionSuccess();
    }

    fs::path folder_;
    testsupport::RecordingDialogs dialogs_;
    std::unique_ptr<TfrmMain> form_;
};

TEST_F(WindowPictures, EachRowShowsItsOwnPicture) {
    EXPECT_TRUE(Shows("hint.bmp"));  // at start
    for (int row = 1; row <= 17; ++row) {
        SCOPED_TRACE(row);
        Select(row);
        EXPECT_TRUE(Shows("b" + std::to_string(row) + ".bmp"));
    }
    Select(18);
    EXPECT_TRUE(Shows("v1_triangle.bmp"));
    // The hole in the pressing part is option V2 on row 19, the bevels option V3 on row 20:
    // their pictures are named crosswise.
    Select(19);
    EXPECT_TRUE(Shows("v3.bmp"));
    Select(20);
    EXPECT_TRUE(Shows("v2.bmp"));
    // The clamp shape's picture follows the value standing in row 18.
    form_->vleMainParameters->SetCell(1, 18, "Квадратная");
    Select(18);
    EXPECT_TRUE(Shows("v1_rectangle.bmp"));
    EXPECT_EQ(dialogs_.messages.size(), 0u);
}

TEST_F(WindowPictures, AMissingPictureGivesWayToTheGeneralOne) {
    fs::remove(folder_ / "Graphics" / "b5.bmp");
    Select(5);
    EXPECT_TRUE(Shows("hint.bmp"));
    Select(6);
    EXPECT_TRUE(Shows("b6.bmp"));
}

}  // namespace
