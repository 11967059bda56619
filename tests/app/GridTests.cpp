#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "platform/ui/SysUtils.h"
#include "tests/app/WindowFixture.h"

namespace apptest {
namespace {

const std::string kRange = "Значение выходит за пределы допустимого диапазона!\n";
const std::string kNotANumber = "Значение не является числом!\n";

using Grid = WindowTest;

TEST_F(Grid, RangesIncludingBoundsFromOtherRows) {
    OpenWindow();
    struct Step {
        int row;
        const char* typed;
        const char* after;      // the cell's text afterwards
        const char* message;    // "" when accepted, else the message's first line
    };
    const Step steps[] = {
        {1, "12", "12", ""},
        {1, "11,9", "12", "range"},  // the text the cell had when it was selected returns
        {1, "17", "12", "range"},
        {1, "16", "16", ""},
        {1, "13,5", "13,5", ""},
        {2, "250", "250", ""},
        {3, "251", "200", "range"},
        {3, "250", "250", ""},
        {3, "210", "210", ""},
        {4, "209", "200", "range"},
        {4, "210", "210", ""},
        {4, "250", "250", ""},
        {4, "251", "250", "range"},
        {5, "120", "120", ""},
        {5, "180,5", "120", "range"},
        {17, "80", "80", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.row) + ": " + step.typed);
        dialogs_.messages.clear();
        SelectCell(step.row == 1 ? 2 : 1);  // select the row afresh, as a user moving to it
        TypeValue(step.row, step.typed);
        EXPECT_EQ(Value(step.row), step.after);
        if (*step.message == '\0') {
            EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
        } else {
            ASSERT_EQ(dialogs_.messages.size(), 1u);
            EXPECT_EQ(dialogs_.messages[0].text,
                      kRange + form_->vleMainParameters->Cell(0, step.row) + " : " + step.typed);
            EXPECT_EQ(dialogs_.messages[0].caption, "Квелмар \"Велтор\"");
        }
    }
    // Changing the bound rows does not test rows 3 and 4 again.
    dialogs_.messages.clear();
    TypeValue(2, "220");
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(Value(4), "250");
}

TEST_F(Grid, NotANumberPutsTheSavedTextBack) {
    OpenWindow();
    for (const char* typed : {"abc", "12.5", "", "1 2"}) {
        SCOPED_TRACE(typed);
        dialogs_.messages.clear();
        SelectCell(2);
        TypeValue(1, typed);
        EXPECT_EQ(Value(1), "12");
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].text, kNotANumber + "[B1] Диаметр ножки : " + typed);
    }
}

TEST_F(Grid, ABoundRowThatIsNotANumberGoesToTheExceptionReport) {
    OpenWindow();
    form_->vleMainParameters->SetCell(1, 2, "xyz");  // as a project file may hold it
    SelectCell(3);
    TypeValue(3, "250");
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_EQ(dialogs_.messages[0].text, "'xyz' is not a valid floating point value");
    EXPECT_EQ(dialogs_.messages[0].flags & MB_ICONERROR, MB_ICONERROR);
    EXPECT_EQ(Value(3), "250");  // untested, it stays
    // The window goes on working.
    dialogs_.messages.clear();
    TypeValue(1, "99");
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(Value(1), "12");
}

TEST_F(Grid, TypingMarksTheProjectModified) {
    OpenWindow();
    EXPECT_FALSE(form_->Modified());
    TypeValue(6, "14");
    EXPECT_TRUE(form_->Modified());
}

TEST_F(Grid, OptionRowsArePickedNotTestedAndShowTheirPictures) {
    OpenWindow();
    SelectCell(18);
    EXPECT_TRUE(ShowsPicture("v1_triangle.bmp"));
    PickValue(18, "Квадратная");
    EXPECT_EQ(Value(18), "Квадратная");
    EXPECT_TRUE(ShowsPicture("v1_rectangle.bmp"));  // at once, while the list is still open
    EXPECT_TRUE(form_->Modified());
    PickValue(19, "Нет");
    PickValue(20, "Нет");
    SelectCell(18);
    EXPECT_TRUE(ShowsPicture("v1_rectangle.bmp"));
    PickValue(18, "Треугольная");
    EXPECT_TRUE(ShowsPicture("v1_triangle.bmp"));
    EXPECT_EQ(Value(19), "Нет");
    EXPECT_EQ(Value(20), "Нет");
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
}

TEST_F(Grid, SelectingARowShowsItsHintAndPicture) {
    OpenWindow();
    struct Case {
        int row;
        const char* picture;
        const char* hint;
    };
    const Case cases[] = {
        {1, "b1.bmp", " Диаметр ножки крепления \n Min: 12, Max: 16"},
        {4, "b4.bmp", " Текущее расстояние между ножками разных баз \n Min: [B3], Max: [B2]"},
        {17, "b17.bmp", " Ширина базы закрепления зажима \n Min: 60, Max: 80"},
        {18, "v1_triangle.bmp", " Форма зажима"},
        {19, "v3.bmp", " Рассчитывать отверстие в прижимной части зажима"},
        {20, "v2.bmp", " Рассчитывать скосы в базах ножек"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        SelectCell(c.row, c.row % 2);  // either column
        EXPECT_EQ(HintText(), c.hint);
        EXPECT_TRUE(ShowsPicture(c.picture)) << PictureName();
    }
}

TEST_F(Grid, MissingPictureFallsBackToTheGeneralOne) {
    std::filesystem::remove(Graphics() / "b5.bmp");
    OpenWindow();
    SelectCell(5);
    EXPECT_TRUE(ShowsPicture("hint.bmp")) << PictureName();
    SelectCell(6);
    EXPECT_TRUE(ShowsPicture("b6.bmp"));
    std::filesystem::remove(Graphics() / "hint.bmp");
    SelectCell(5);
    EXPECT_TRUE(ShowsPicture("b6.bmp"));  // nothing to show: the picture stays
    EXPECT_EQ(HintText(), " Расстояние между ножками одной базы \n Min: 120, Max: 180");
}

TEST_F(Grid, APictureThatCannotBeLoadedIsReported) {
    WriteFile(Graphics() / "b8.bmp", "not a bitmap");
    OpenWindow();
    SelectCell(8);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "Bitmap image is not valid");
    EXPECT_EQ(HintText(), " Ширина зажима \n Min: 200, Max: 240");
}

TEST_F(Grid, EnteringTheGridSavesTheSelectedCell) {
    OpenWindow();
    form_->vleMainParameters->SetCell(1, 7, "15");
    SelectCell(7);
    form_->vleMainParameters->SetCell(1, 7, "14");  // changed after it was selected
    form_->bCreateDrawings->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->bCreateDrawings->hasFocus(); }));
    form_->vleMainParameters->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->vleMainParameters->hasFocus() || form_->vleMainParameters->isAncestorOf(QApplication::focusWidget()); }));
    EXPECT_EQ(form_->SavedCellText(), "14");
    // Selecting an option row leaves the saved text alone.
    SelectCell(18);
    EXPECT_EQ(form_->SavedCellText(), "14");
}

}  // namespace
}  // namespace apptest
