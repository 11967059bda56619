// The window on the screen: its place at any scale, where the keyboard focus is shown, the run
// button's and the menu's keys, and the texts of the value column shown whole.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "app/data/ParameterTable.h"
#include "tests/app/WindowFixture.h"

namespace apptest {
namespace {

const QPoint kPlace(192, 114);

using WindowPlace = WindowTest;

// In one direction: where the frame fits the area, it stands within it, as near to its place as
// that allows (at most one pixel nearer the middle: what the rounding of a scaled frame's
// margins may hide); where it is larger, at the area's left or top edge.
void ExpectPlacedOnAxis(const char* axis, int start, int length, int areaStart, int areaLength, int wanted) {
    SCOPED_TRACE(axis);
    if (length > areaLength) {
        EXPECT_EQ(start, areaStart);
        return;
    }
    const int nearest = std::min(wanted, areaStart + areaLength - length);
    EXPECT_GE(start, areaStart);
    EXPECT_LE(start, nearest);
    EXPECT_GE(start, nearest - 1);
}

// Runs in whatever screen and scale the process has (the test below starts it on others). The
// line printed is read by the test that started it.
TEST_F(WindowPlace, StandsAtItsPlaceOrJustWithinTheScreen) {
    OpenWindow();
    const QRect frame = form_->frameGeometry();
    const QRect area = form_->screen()->availableGeometry();
    std::printf("window frame %d %d %d %d area %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height(),
                area.x(), area.y(), area.width(), area.height());
    std::fflush(stdout);
    EXPECT_GT(frame.height(), form_->height()) << "the frame is not known";
    ExpectPlacedOnAxis("x", frame.x(), frame.width(), area.x(), area.width(), kPlace.x());
    ExpectPlacedOnAxis("y", frame.y(), frame.height(), area.y(), area.height(), kPlace.y());
}

// A screen of 1280 × 1024 at a scale of 1 keeps the place; at 2 the window moves just enough; a
// screen of 1920 × 1080 at 3 holds the window's width but not its height.
TEST_F(WindowPlace, AtEveryScaleTheWindowStandsWithinTheScreenWhereItFits) {
    struct Case {
        QSize screen;
        const char* scale;
        QRect area;
        const char* where;
    };
    const Case cases[] = {
        {QSize(1280, 1024), "1", QRect(0, 0, 1280, 1024), "at its place"},
        // 192, 114 would put the right and the bottom edge past the screen's.
        {QSize(1280, 1024), "2", QRect(0, 0, 640, 512), "in the bottom right corner"},
        {QSize(1920, 1080), "3", QRect(0, 0, 640, 360), "at the right edge and the top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("scale ") + c.scale);
        const auto [exitCode, output] =
            RunOnScreen(Folder(), "WindowPlace.StandsAtItsPlaceOrJustWithinTheScreen", c.screen, c.scale);
        EXPECT_EQ(exitCode, 0) << output;
        const QRegularExpressionMatch line =
            QRegularExpression(R"(window frame (-?\d+) (-?\d+) (\d+) (\d+) area (-?\d+) (-?\d+) (\d+) (\d+))")
                .match(QString::fromStdString(output));
        ASSERT_TRUE(line.hasMatch()) << output;
        auto at = [&](int i) { return line.captured(i).toInt(); };
        const QRect frame(at(1), at(2), at(3), at(4));
        EXPECT_EQ(QRect(at(5), at(6), at(7), at(8)), c.area);
        SCOPED_TRACE(c.where);
        if (c.where == std::string("at its place")) {
            EXPECT_EQ(frame.topLeft(), kPlace);
        } else if (c.where == std::string("in the bottom right corner")) {
            EXPECT_EQ(frame.bottomRight(), c.area.bottomRight());
        } else {
            EXPECT_GT(frame.height(), c.area.height());
            EXPECT_EQ(frame.top(), 0);
            EXPECT_LE(frame.right(), c.area.right());
            EXPECT_GE(frame.right(), c.area.right() - 1);
        }
    }
}

// Qt reports a scaled frame's margins rounded to whole logical pixels. For every frame that
// could lie behind the reported numbers, the place found keeps it within the screen, in device
// pixels, in each direction it fits, and no more than one logical pixel short of the edge.
TEST(FramePlace, KeepsTheFrameWithinTheScreenWhateverTheRoundingHid) {
    const QSize screen(1920, 1080);  // device pixels
    const QSize client(632, 452);    // logical pixels
    struct Margins {
        int left, top, right, bottom;
    };
    // Device pixels: openbox's (the title bar on top), the offscreen platform's, none, wider ones.
    const Margins frames[] = {{1, 20, 1, 1}, {2, 2, 2, 2}, {0, 0, 0, 0}, {4, 28, 4, 4}, {5, 23, 6, 7}};
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0}) {
        for (const Margins& m : frames) {
            SCOPED_TRACE("scale " + std::to_string(ratio) + " margins " + std::to_string(m.left) + " " +
                         std::to_string(m.top) + " " + std::to_string(m.right) + " " + std::to_string(m.bottom));
            auto logical = [ratio](int device) { return qRound(device / ratio); };
            const QMargins reported(logical(m.left), logical(m.top), logical(m.right), logical(m.bottom));
            const QSize frame = client.grownBy(reported);
            const QRect area(0, 0, logical(screen.width()), logical(screen.height()));
            const QPoint place = FramePlace(kPlace, area, frame, reported, ratio);
            struct Axis {
                const char* name;
                int start, wanted, deviceLength, deviceScreen;
            };
            const Axis axes[] = {
                {"x", place.x(), kPlace.x(), qRound(client.width() * ratio) + m.left + m.right, screen.width()},
                {"y", place.y(), kPlace.y(), qRound(client.height() * ratio) + m.top + m.bottom, screen.height()},
            };
            for (const Axis& a : axes) {
                SCOPED_TRACE(a.name);
                if (a.deviceLength > a.deviceScreen) {
                    EXPECT_EQ(a.start, 0);
                    continue;
                }
                EXPECT_GE(a.start, 0);
                EXPECT_LE(qRound(a.start * ratio) + a.deviceLength, a.deviceScreen);
                const int best =
                    std::min(a.wanted, static_cast<int>(std::floor((a.deviceScreen - a.deviceLength) / ratio)));
                EXPECT_GE(a.start, best - 1);
            }
        }
    }
}

using FocusMark = WindowTest;

// The pixels of a widget as it is drawn now.
QImage Shot(QWidget* widget) { return widget->grab().toImage(); }

// How many pixels of the image have the colour.
int PixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour) ++count;
    return count;
}

// The control with the keyboard focus shows it, from the start on: the run button its focus
// frame, the tab its mark, the grid its current cell highlighted, and no other control looks
// as if it had the keys.
TEST_F(FocusMark, TheControlWithTheKeyboardShowsIt) {
    OpenWindow();
    QPushButton* button = form_->bCreateDrawings;
    QTabBar* tab = form_->pcOptions->findChild<QTabBar*>();
    TValueListEditor* grid = form_->vleMainParameters;
    ASSERT_NE(tab, nullptr);
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    auto currentCell = [&] {
        const QRect cell = grid->visualRect(grid->currentIndex());
        return grid->viewport()->grab(cell).toImage();
    };
    // Each control drawn with the focus elsewhere, for comparison.
    grid->setFocus();
    QCoreApplication::processEvents();
    const QImage buttonWithout = Shot(button);
    const QImage tabWithout = Shot(tab);
    button->setFocus();
    QCoreApplication::processEvents();
    const QImage cellWithout = currentCell();
    ASSERT_EQ(PixelsOf(cellWithout, highlight), 0) << "the current cell looks as if it had the keys";

    // The start: the run button has the focus, shown by its frame.
    CloseWindow();
    OpenWindow();
    button = form_->bCreateDrawings;
    tab = form_->pcOptions->findChild<QTabBar*>();
    grid = form_->vleMainParameters;
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_NE(Shot(button), buttonWithout);
    EXPECT_EQ(currentCell(), cellWithout);
    // Tab: the tab has it.
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tab);
    EXPECT_NE(Shot(tab), tabWithout);
    EXPECT_EQ(Shot(button), buttonWithout);
    // Tab again: the grid, whose current cell is highlighted.
    Press(Qt::Key_Tab);
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == grid);
    EXPECT_GT(PixelsOf(currentCell(), highlight), 0);
    EXPECT_EQ(Shot(tab), tabWithout);
    // A click takes the focus back to the button, and its frame shows as after the keyboard.
    ClickButton();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_NE(Shot(button), buttonWithout);
    EXPECT_EQ(currentCell(), cellWithout);
}

using MenuKeys = WindowTest;

// F10 moves into the menu bar as Alt pressed and released alone does: the first caption marked
// and no menu open; the arrows move between the captions, Return opens the marked menu, Escape
// closes it and then leaves the menu bar, the keys back where they were.
TEST_F(MenuKeys, F10MovesIntoTheMenuBarAsAltAloneDoes) {
    OpenWindow();
    QMenuBar* bar = form_->MainMenu1;
    QPushButton* button = form_->bCreateDrawings;
    struct Case {
        const char* name;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"Alt",
         [&] {
             QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
             QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
             QCoreApplication::processEvents();
         }},
        {"F10", [&] { Press(Qt::Key_F10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(QApplication::focusWidget(), button);
        c.enter();
        EXPECT_EQ(QApplication::focusWidget(), bar);
        EXPECT_EQ(bar->activeAction(), form_->mmFile->menuAction());
        EXPECT_FALSE(form_->mmFile->isVisible());
        // The marked caption is drawn highlighted.
        const QImage caption = bar->grab(bar->actionGeometry(form_->mmFile->menuAction())).toImage();
        EXPECT_GT(PixelsOf(caption, QApplication::palette().color(QPalette::Active, QPalette::Highlight)), 0);
        Press(Qt::Key_Right);
        EXPECT_EQ(bar->activeAction(), form_->mmHelp->menuAction());
        Press(Qt::Key_Left);
        EXPECT_EQ(bar->activeAction(), form_->mmFile->menuAction());
        Press(Qt::Key_Return);
        EXPECT_TRUE(form_->mmFile->isVisible());
        QTest::keyClick(form_->mmFile, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form_->mmFile->isVisible());
        Press(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), button);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_TRUE(dialogs_.log.empty()) << dialogs_.Texts();
    }
    // F10 again leaves the menu bar, as Alt does.
    Press(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), bar);
    Press(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), button);
}

using RunButton = WindowTest;

// Once a click has given the button the focus, Enter and the keypad's Enter run the command as
// Space does; a held Enter runs it once. The unnamed project's question shows that it ran ("Нет"
// ends it there).
TEST_F(RunButton, EnterOnTheFocusedButtonRunsItAsSpaceDoes) {
    OpenWindow();
    QPushButton* button = form_->bCreateDrawings;
    ClickButton();
    ASSERT_EQ(QApplication::focusWidget(), button);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    const std::string question = "Для продолжения необходимо сохранить текущий файл проекта.\nСохранить?";
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.messages.clear();
        QTest::keyClick(button, c.key, c.modifiers);
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
        EXPECT_EQ(dialogs_.messages[0].text, question);
        EXPECT_EQ(QApplication::focusWidget(), button);
        EXPECT_FALSE(button->isDown());
    }
    // The key held down: its repeats run nothing more.
    dialogs_.messages.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(button, &repeat);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
}

using ValueColumn = WindowTest;

// A picture of the grid with the value column widened so that nothing of a cell's text is cut,
// and where the value cell of `row` stands in it (in logical pixels); the columns are put back.
struct CellShot {
    QImage shot;
    QRect rect;
};
CellShot WidenedCellShot(TValueListEditor* grid, int row) {
    const int width = grid->columnWidth(1);
    const int keyWidth = grid->columnWidth(0);
    grid->setColumnWidth(0, 80);
    grid->setColumnWidth(1, 200);
    const QModelIndex cell = grid->model()->index(row - 1, 1);
    grid->scrollTo(cell);
    CellShot taken{grid->viewport()->grab().toImage(), grid->visualRect(cell)};
    grid->setColumnWidth(0, keyWidth);
    grid->setColumnWidth(1, width);
    return taken;
}

// Where the ink of a value cell's text ends, counted from the cell's left edge, with the column
// widened so that nothing of it is cut.
int InkRightOf(TValueListEditor* grid, int row) {
    const auto [shot, rect] = WidenedCellShot(grid, row);
    const QRgb background = shot.pixel(rect.right() - 1, rect.top() + 1);
    int right = -1;
    for (int x = rect.left(); x < rect.right(); ++x)
        for (int y = rect.top(); y < rect.bottom(); ++y)
            if (shot.pixel(x, y) != background) right = x - rect.left();
    return right;
}

// Every option text stands whole in the value column: its ink ends before the cell's grid line.
TEST_F(ValueColumn, EveryOptionTextShowsWhole) {
    OpenWindow();
    TValueListEditor* grid = form_->vleMainParameters;
    grid->setCurrentCell(0, 1);                      // no option cell is selected or edited
    const int cellWidth = grid->columnWidth(1) - 1;  // the last pixel is the grid line
    ASSERT_EQ(cellWidth, 65);
    for (int row = kNumberRowCount + 1; row <= kParameterRowCount; ++row) {
        for (const char* item : kParameterRows[row - 1].options) {
            SCOPED_TRACE(item);
            grid->SetCell(1, row, item);
            const int ink = InkRightOf(grid, row);
            EXPECT_GT(ink, 0) << "nothing drawn";
            EXPECT_LT(ink, cellWidth) << "font " << QFontInfo(grid->font()).family().toStdString();
        }
    }
}

// The columns where the ink of `rect` of the image ends on the left and on the right, counted from
// the rect's left edge, in its lower half (below the drop-down mark of an option's editor): ink
// is any pixel of another colour than the one at the rect's bottom left corner.
std::pair<int, int> InkColumns(const QImage& image, const QRect& rect) {
    const QRgb background = image.pixel(rect.left(), rect.bottom());
    int left = -1;
    int right = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top() + rect.height() / 2; y <= rect.bottom(); ++y)
            if (image.pixel(x, y) != background) {
                if (left < 0) left = x - rect.left();
                right = x - rect.left();
            }
    return {left, right};
}

// Runs at whatever scale the process has (the test below starts it at 1 and 2): the editor of
// the current option row shows its text as a cell shows it, whole, with its drop-down mark in
// the top right corner.
TEST_F(ValueColumn, TheOptionEditorShowsItsTextWhole) {
    OpenWindow();
    TValueListEditor* grid = form_->vleMainParameters;
    const qreal ratio = grid->devicePixelRatioF();
    std::printf("device pixel ratio %g\n", ratio);
    for (int row = kNumberRowCount + 1; row <= kParameterRowCount; ++row) {
        for (const char* item : kParameterRows[row - 1].options) {
            SCOPED_TRACE(std::string(item) + " at " + std::to_string(ratio));
            // The text as a cell that is not current shows it, in a column wide enough for all.
            grid->setCurrentCell(0, 1);
            grid->SetCell(1, row, item);
            const auto [shot, rect] = WidenedCellShot(grid, row);
            const QRect device(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound((rect.width() - 1) * ratio),
                               qRound((rect.height() - 1) * ratio));
            const std::pair<int, int> whole = InkColumns(shot, device);
            const QModelIndex cell = grid->model()->index(row - 1, 1);

            // The editor of the row made current, with the keyboard in it.
            SelectCell(row);
            auto* editor = qobject_cast<QComboBox*>(grid->indexWidget(cell));
            ASSERT_NE(editor, nullptr);
            editor->setFocus();
            QCoreApplication::processEvents();
            ASSERT_EQ(editor->width(), 65);
            const QImage shown = editor->grab().toImage();
            EXPECT_EQ(InkColumns(shown, shown.rect()), whole) << "the text is cut or moved";
            EXPECT_LT(whole.second, shown.width() - 1);
            // The drop-down mark: ink in the top right corner.
            const QRect corner(shown.width() - qRound(7 * ratio), 0, qRound(7 * ratio), shown.height() / 3);
            const QRgb background = shown.pixel(corner.left(), 0);
            int mark = 0;
            for (int x = corner.left(); x <= corner.right(); ++x)
                for (int y = corner.top(); y <= corner.bottom(); ++y)
                    if (shown.pixel(x, y) != background) ++mark;
            EXPECT_GT(mark, 0) << "no drop-down mark";
        }
    }
}

TEST_F(ValueColumn, TheOptionEditorShowsItsTextWholeAtScalesOneAndTwo) {
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const auto [exitCode, output] =
            RunOnScreen(Folder(), "ValueColumn.TheOptionEditorShowsItsTextWhole", QSize(1280, 1024), scale);
        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_NE(output.find(std::string("device pixel ratio ") + scale + "\n"), std::string::npos) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}
}  // namespace
}  // namespace apptest
