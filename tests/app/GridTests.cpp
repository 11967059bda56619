#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <filesystem>

#include "app/data/DesignParams.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/SysUtils.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/TimeBounds.h"

namespace apptest {
namespace {

const std::string kRange = "Значение выходит за пределы допустимого диапазона!\n";
const std::string kNotANumber = "Значение не является числом!\n";

using Grid = WindowTest;

// With VELTOR_SHOTS naming a folder, a picture of the screen showing the dialog is saved there.
void SaveShot(QWidget* dialog, const char* name) {
    const QString folder = qEnvironmentVariable("VELTOR_SHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(200);  // painted
    QPixmap shot = dialog->screen()->grabWindow(0);
    if (shot.isNull()) shot = dialog->grab();
    shot.save(folder + "/" + name + ".png");
}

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

// A value of millions of characters (a project file may hold one) paints as fast as a short one,
// and its editor, which holds fewer characters, never hands a cut text back: leaving it
// unchanged changes nothing.
TEST_F(Grid, AHugeValuePaintsQuicklyAndItsEditorNeverCutsIt) {
    OpenWindow();
    const std::string value = "12," + std::string(2000000, '0');  // a number in range
    const std::filesystem::path file = Projects() / "huge.vlt";
    WriteFile(file, "[Main Parameters]\r\nB1=" + value + "\r\n");
    const auto start = std::chrono::steady_clock::now();
    dialogs_.files = {file.string()};
    form_->mmOpenProject->trigger();
    SelectCell(1);
    for (int i = 0; i < 8; ++i) form_->vleMainParameters->viewport()->repaint();
    EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::kLinearStepBound);
    ASSERT_NE(form_->vleMainParameters->indexWidget(form_->vleMainParameters->model()->index(0, 1)), nullptr);
    Press(Qt::Key_Return);
    EXPECT_EQ(Value(1), value);
    EXPECT_FALSE(form_->Modified());
    // A command ends the edit the same way: Save writes the value whole.
    SelectCell(1);
    form_->mmSaveProject->trigger();
    EXPECT_EQ(TIniFile(file.string()).ReadString("Main Parameters", "B1", ""), value);
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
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
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return form_->vleMainParameters->hasFocus() ||
               form_->vleMainParameters->isAncestorOf(QApplication::focusWidget());
    }));
    EXPECT_EQ(form_->SavedCellText(), "14");
    // Selecting an option row leaves the saved text alone.
    SelectCell(18);
    EXPECT_EQ(form_->SavedCellText(), "14");
}

// The option rows keep their values while the keyboard and the wheel move through the grid.
TEST_F(Grid, ArrowsAndTheWheelMoveThroughTheOptionRowsWithoutChangingThem) {
    OpenWindow();
    TValueListEditor* grid = form_->vleMainParameters;
    const std::vector<std::string> before = {Value(17), Value(18), Value(19), Value(20)};
    SelectCell(17);
    struct Step {
        Qt::Key key;
        int row;  // current afterwards
        const char* picture;
    };
    const Step steps[] = {
        {Qt::Key_Down, 18, "v1_triangle.bmp"}, {Qt::Key_Down, 19, "v3.bmp"},   {Qt::Key_Down, 20, "v2.bmp"},
        {Qt::Key_Down, 20, "v2.bmp"},          {Qt::Key_Up, 19, "v3.bmp"},     {Qt::Key_Up, 18, "v1_triangle.bmp"},
        {Qt::Key_PageDown, 20, "v2.bmp"},      {Qt::Key_Up, 19, "v3.bmp"},     {Qt::Key_Up, 18, "v1_triangle.bmp"},
        {Qt::Key_Up, 17, "b17.bmp"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.key) + " to row " + std::to_string(step.row));
        Press(step.key);
        EXPECT_EQ(grid->currentRow() + 1, step.row);
        EXPECT_TRUE(ShowsPicture(step.picture)) << PictureName();
        EXPECT_EQ((std::vector<std::string>{Value(17), Value(18), Value(19), Value(20)}), before);
        EXPECT_FALSE(form_->Modified());
    }
    // In an option row, letters change nothing and the wheel over the editor scrolls the grid.
    SelectCell(18);
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(17, 1)));
    ASSERT_NE(combo, nullptr);
    Press(Qt::Key_K);
    // The editor passes the wheel on to the grid under it (Qt hands an ignored wheel event of
    // the window system to the parent).
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(Value(18), "Треугольная");
    EXPECT_FALSE(form_->Modified());
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
}

// A value is picked from the opened list only: Alt+Down, F4 or a click opens it; Enter picks.
TEST_F(Grid, OptionValuesArePickedFromTheOpenedList) {
    enum Opener { kAltDown, kF4, kClickOnCell, kClickOnEditor };
    struct Case {
        const char* name;
        int row;
        Opener opener;
        bool afterEnter;  // the editor was closed with Enter before the list is opened
        Qt::Key pick;     // Enter picks, Escape closes the list
        const char* value;
        const char* picture;
    };
    const Case cases[] = {
        {"Alt+Down", 18, kAltDown, false, Qt::Key_Return, "Квадратная", "v1_rectangle.bmp"},
        {"F4", 19, kF4, false, Qt::Key_Return, "Нет", "v3.bmp"},
        {"F4 on the grid", 20, kF4, true, Qt::Key_Return, "Нет", "v2.bmp"},
        {"Alt+Down on the grid", 18, kAltDown, true, Qt::Key_Return, "Квадратная", "v1_rectangle.bmp"},
        {"click on the cell", 18, kClickOnCell, false, Qt::Key_Return, "Квадратная", "v1_rectangle.bmp"},
        {"click on the editor", 20, kClickOnEditor, false, Qt::Key_Return, "Нет", "v2.bmp"},
        {"Escape", 18, kAltDown, false, Qt::Key_Escape, "Треугольная", "v1_triangle.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        TValueListEditor* grid = form_->vleMainParameters;
        const QModelIndex cell = grid->model()->index(c.row - 1, 1);
        SelectCell(c.opener == kClickOnCell ? c.row - 1 : c.row);
        if (c.afterEnter) {
            Press(Qt::Key_Return);
            ASSERT_EQ(grid->indexWidget(cell), nullptr);
        }
        switch (c.opener) {
            case kAltDown: Press(Qt::Key_Down, Qt::AltModifier); break;
            case kF4: Press(Qt::Key_F4); break;
            case kClickOnCell:
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
                break;
            case kClickOnEditor: QTest::mouseClick(grid->indexWidget(cell), Qt::LeftButton); break;
        }
        auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(cell));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->view()->isVisible()) << "the list is open";
        EXPECT_FALSE(form_->Modified());
        // Moving in the open list changes nothing yet.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        EXPECT_NE(Value(c.row), c.pick == Qt::Key_Return ? c.value : "");
        QTest::keyClick(combo->view(), c.pick);
        QCoreApplication::processEvents();
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(Value(c.row), c.value);
        EXPECT_TRUE(ShowsPicture(c.picture)) << PictureName();
        EXPECT_EQ(form_->Modified(), c.pick == Qt::Key_Return);
        EXPECT_EQ(grid->currentRow() + 1, c.row);
        EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
        CloseWindow();
    }
}

// Coming back from a dialog is no entering of the grid: the saved text stays the value last
// accepted, not the text the cell shows then.
TEST_F(Grid, ADialogBetweenAnAcceptedAndARejectedEditKeepsTheSavedText) {
    OpenWindow();
    TypeValue(1, "16");  // accepted
    ASSERT_EQ(Value(1), "16");
    form_->vleMainParameters->SetCell(1, 1, "14");  // changed without an edit
    EXPECT_TRUE(WithRealDialog([&] { form_->mmAbout->trigger(); },
                               [](QWidget* about) { static_cast<QMessageBox*>(about)->accept(); }));
    // The window gets the focus back, as the window manager gives it.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    ASSERT_TRUE(form_->vleMainParameters->isAncestorOf(QApplication::focusWidget()) ||
                form_->vleMainParameters->hasFocus());
    EXPECT_EQ(form_->SavedCellText(), "16");
    // Typed straight into the cell, without selecting it again.
    TValueListEditor* grid = form_->vleMainParameters;
    if (grid->indexWidget(grid->currentIndex()) == nullptr) Press(Qt::Key_F2);
    auto* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "17");
    Press(Qt::Key_Return);
    EXPECT_EQ(Value(1), "16");
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_EQ(dialogs_.messages[0].text, kRange + "[B1] Диаметр ножки : 17");
}

// Tab and Shift+Tab leave the grid; no way of moving ever selects a key cell.
TEST_F(Grid, TabLeavesTheGridAndTheKeyColumnIsNeverSelected) {
    OpenWindow();
    TValueListEditor* grid = form_->vleMainParameters;
    auto valueColumnOnly = [&] {
        if (grid->currentColumn() != 1) return false;
        for (const QModelIndex& index : grid->selectionModel()->selectedIndexes())
            if (index.column() != 1) return false;
        return true;
    };
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;  // where the focus goes
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, form_->bCreateDrawings},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, form_->pcOptions->tabBar()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeInto(5, "150");
        Press(c.key, c.modifiers);
        EXPECT_FALSE(grid->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(Value(5), "150");  // left as leaving the cell does: handed back and kept
        EXPECT_EQ(grid->currentRow() + 1, 5);
        EXPECT_TRUE(valueColumnOnly());
    }
    // The keys that move sideways and a click on a key cell stay in the value column.
    SelectCell(5);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Home, Qt::Key_Right, Qt::Key_End, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        Press(key);
        EXPECT_TRUE(valueColumnOnly());
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(6, 0)).center());
    EXPECT_EQ(grid->currentRow() + 1, 7);
    EXPECT_TRUE(valueColumnOnly());
    EXPECT_TRUE(ShowsPicture("b7.bmp"));
}

// The standard buttons and dialogs are Russian whatever the locale (ctest runs this under the C
// locale).
using StandardDialogs = WindowTest;

TEST_F(StandardDialogs, TheSaveQuestionAndTheSaveDialogAreRussian) {
    OpenWindow();
    TypeValue(1, "13");
    QStringList buttons;
    EXPECT_TRUE(WithRealDialog([&] { form_->mmNewProject->trigger(); }, [&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) buttons << button->text().remove('&');
        SaveShot(dialog, "save_question");
        box->button(QMessageBox::Cancel)->click();
    }));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Да", "Нет", "Отмена"}));
    EXPECT_EQ(Value(1), "13");  // cancelled

    QStringList labels;
    EXPECT_TRUE(WithRealDialog([&] { form_->mmSaveProjectAs->trigger(); }, [&](QWidget* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text().remove('&');
        SaveShot(dialog, "save_dialog");
        dialog->close();
    }));
    EXPECT_TRUE(labels.contains("Имя файла:")) << labels.join(" | ").toStdString();
    EXPECT_EQ(ProjectFileName, "");
}

}  // namespace
}  // namespace apptest
