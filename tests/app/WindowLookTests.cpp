// The window on the screen: its place at any scale, the run button's keys and the texts of the
// value column shown whole.
#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <string>

#include "app/data/ParameterTable.h"
#include "tests/app/WindowFixture.h"

namespace apptest {
namespace {

const QPoint kPlace(192, 114);

using WindowPlace = WindowTest;

// Runs in whatever screen and scale the process has (the test below starts it on others): the
// frame stands at 192, 114 where it fits there, else as near to it as stands wholly within the
// screen's free area. The line printed is read by the test that started it.
TEST_F(WindowPlace, StandsAtItsPlaceOrJustWithinTheScreen) {
    OpenWindow();
    const QRect frame = form_->frameGeometry();
    const QRect area = form_->screen()->availableGeometry();
    std::printf("window frame %d %d %d %d area %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height(),
                area.x(), area.y(), area.width(), area.height());
    std::fflush(stdout);
    EXPECT_GT(frame.height(), form_->height()) << "the frame is not known";
    EXPECT_TRUE(area.contains(frame));
    const QPoint nearest(std::min(kPlace.x(), area.x() + area.width() - frame.width()),
                         std::min(kPlace.y(), area.y() + area.height() - frame.height()));
    EXPECT_EQ(frame.topLeft(), nearest);
}

// A screen of 1280 × 1024 at a scale of 1 keeps the place; at 2 the window moves just enough.
TEST_F(WindowPlace, AtAScaleOfTwoTheWindowStandsWithinTheScreen) {
    // The offscreen platform reads its screens from a file, named relative to the working folder
    // so that no character of the folder's path can break the platform's option list.
    WriteFile(Folder() / "screen.json",
              R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1280, "height": 1024}]})");
    struct Case {
        const char* scale;
        QRect area;
        bool moved;  // else at its place
    };
    const Case cases[] = {
        {"1", QRect(0, 0, 1280, 1024), false},
        // 192, 114 would put the right and the bottom edge past the screen's.
        {"2", QRect(0, 0, 640, 512), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("scale ") + c.scale);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
        environment.insert("QT_SCALE_FACTOR", c.scale);
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(QString::fromStdString(Folder().string()));
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=WindowPlace.StandsAtItsPlaceOrJustWithinTheScreen"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        const QRegularExpressionMatch line =
            QRegularExpression(R"(window frame (-?\d+) (-?\d+) (\d+) (\d+) area (-?\d+) (-?\d+) (\d+) (\d+))")
                .match(output);
        ASSERT_TRUE(line.hasMatch()) << output.toStdString();
        auto at = [&](int i) { return line.captured(i).toInt(); };
        const QRect frame(at(1), at(2), at(3), at(4));
        EXPECT_EQ(QRect(at(5), at(6), at(7), at(8)), c.area);
        EXPECT_TRUE(c.area.contains(frame));
        if (c.moved) {
            EXPECT_EQ(frame.bottomRight(), c.area.bottomRight());
        } else {
            EXPECT_EQ(frame.topLeft(), kPlace);
        }
    }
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

// Where the ink of a value cell's text ends, counted from the cell's left edge, with the column
// widened so that nothing of it is cut.
int InkRightOf(TValueListEditor* grid, int row) {
    const int width = grid->columnWidth(1);
    const int keyWidth = grid->columnWidth(0);
    grid->setColumnWidth(0, 80);
    grid->setColumnWidth(1, 200);
    const QModelIndex cell = grid->model()->index(row - 1, 1);
    grid->scrollTo(cell);
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect rect = grid->visualRect(cell);
    grid->setColumnWidth(0, keyWidth);
    grid->setColumnWidth(1, width);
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

}  // namespace
}  // namespace apptest
