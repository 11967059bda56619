// The grid as a user types into it: where the keyboard is after a refused value's message, which
// text a refusal gives back, and where keys typed right after a click go.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/data/DesignParams.h"
#include "tests/app/WindowFixture.h"

namespace apptest {
namespace {

const std::string kRange = "Значение выходит за пределы допустимого диапазона!\n";

class GridKeyboard : public WindowTest {
protected:
    TValueListEditor* Grid() const { return form_->vleMainParameters; }
    QModelIndex ValueCell(int row) const { return Grid()->model()->index(row - 1, 1); }
    bool FocusInGrid() const {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && (focus == Grid() || Grid()->isAncestorOf(focus));
    }
    void Click(int row, int col = 1) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                          Grid()->visualRect(Grid()->model()->index(row - 1, col)).center());
    }
    // Keys as the user types them, each to the widget that has the focus at that moment.
    void Type(const std::string& text) {
        for (QChar c : QString::fromStdString(text)) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, c.toLatin1());
        }
    }
    void SelectAllAndType(const std::string& text) {
        Press(Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    // Runs `command` with the real message boxes: each is answered by `answer` (OK when empty),
    // and the window is active again afterwards, as the window manager makes it.
    std::vector<std::string> WithRealMessages(const std::function<void()>& command,
                                              const std::function<void(QMessageBox*)>& answer = {}) {
        std::vector<std::string> texts;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            texts.push_back(box->text().toStdString());
            if (answer)
                answer(box);
            else
                box->accept();
        });
        AllowDialogLoops();
        SetDialogSeam(nullptr);
        poll.start();
        command();
        QTest::qWait(50);
        poll.stop();
        SetDialogSeam(&dialogs_);
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        QCoreApplication::processEvents();
        return texts;
    }
};

// Whatever ended the refused edit, once its message is closed the grid has the keyboard, on the
// row whose text was given back: typing there goes into that cell.
TEST_F(GridKeyboard, AfterARefusalsMessageTheKeyboardIsInTheGridOnItsRow) {
    struct Case {
        const char* name;
        std::function<void()> end;  // ends the edit of row 5
        bool named;                 // with a project file (Ctrl+S then only writes it)
    };
    const Case cases[] = {
        {"Enter", [&] { Press(Qt::Key_Return); }, false},
        {"Down", [&] { Press(Qt::Key_Down); }, false},
        {"a click on another row", [&] { Click(9); }, false},
        {"Ctrl+S", [&] { PressShortcut(Qt::Key_S); }, true},
        {"a menu command", [&] { form_->mmSaveProject->trigger(); }, true},
        {"closing the window", [&] { form_->close(); }, true},
        {"a press of the run button", [&] { QTest::mousePress(form_->bCreateDrawings, Qt::LeftButton); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        if (c.named) {
            dialogs_.files = {(Projects() / "focus.vlt").string()};
            form_->mmSaveProjectAs->trigger();
            ASSERT_FALSE(ProjectFileName.empty());
        }
        TypeInto(5, "999");
        // The save question of closing is cancelled.
        const auto texts = WithRealMessages(c.end, [](QMessageBox* box) {
            if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
                cancel->click();
            else
                box->accept();
        });
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], kRange + "[B5] Расстояние между ножками одной базы : 999");
        EXPECT_TRUE(form_->isVisible());
        EXPECT_EQ(Value(5), "120");
        EXPECT_TRUE(FocusInGrid()) << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "no focus");
        EXPECT_EQ(Grid()->currentRow() + 1, 5);
        EXPECT_FALSE(form_->bCreateDrawings->isDown()) << "the run button is drawn pressed";
        SelectAllAndType("150");
        Press(Qt::Key_Return);
        EXPECT_EQ(Value(5), "150");
        Press(Qt::Key_Down);
        EXPECT_EQ(Grid()->currentRow() + 1, 6);
        CloseWindow();
        ProjectFileName.clear();
    }
}

// A refusal gives back the value last accepted in the cell, and a file saved then holds it.
TEST_F(GridKeyboard, ARefusalGivesBackTheLastAcceptedValue) {
    OpenWindow();
    dialogs_.files = {(Projects() / "given_back.vlt").string()};
    form_->mmSaveProjectAs->trigger();
    struct Step {
        const char* typed;
        const char* after;
    };
    Click(1);
    for (const Step& step :
         {Step{"15", "15"}, Step{"99", "15"}, Step{"13", "13"}, Step{"abc", "13"}, Step{"11", "13"}}) {
        SCOPED_TRACE(step.typed);
        SelectAllAndType(step.typed);
        Press(Qt::Key_Return);
        EXPECT_EQ(Value(1), step.after);
        EXPECT_EQ(Grid()->currentRow(), 0);
    }
    EXPECT_EQ(dialogs_.messages.size(), 3u) << dialogs_.Texts();
    PressShortcut(Qt::Key_S);
    EXPECT_NE(ReadFile(Projects() / "given_back.vlt").find("B1=13\r\n"), std::string::npos);
}

// Keys typed at once after a click go into the clicked cell; a key on a selected value cell
// starts its edit with that key; no key jumps to another row by its text.
TEST_F(GridKeyboard, KeysTypedRightAfterAClickGoIntoTheClickedCell) {
    struct Case {
        const char* name;
        std::function<void()> before;  // how the window stands before the click
        int row;
        bool selectAll;  // Ctrl+A before the digits
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {"row 1 at the start", [] {}, 1, true, "15", "15"},
        {"another row", [] {}, 5, true, "150", "150"},
        {"the current row after Enter", [&] { TypeValue(1, "13"); }, 1, true, "14", "14"},
        {"the current row after Escape",
         [&] {
             TypeInto(9, "30");
             Press(Qt::Key_Escape);
         },
         9, true, "28", "28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        c.before();
        Click(c.row);
        if (c.selectAll) Press(Qt::Key_A, Qt::ControlModifier);
        Type(c.typed);
        EXPECT_EQ(Grid()->currentRow() + 1, c.row);
        Press(Qt::Key_Return);
        EXPECT_EQ(Value(c.row), c.after);
        EXPECT_EQ(Grid()->currentRow() + 1, c.row);
        EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
        CloseWindow();
    }
}

TEST_F(GridKeyboard, AKeyOnASelectedValueCellStartsItsEdit) {
    OpenWindow();
    TypeValue(5, "130");  // the editor is closed, row 5 stays selected
    ASSERT_EQ(Grid()->indexWidget(ValueCell(5)), nullptr);
    Type("1");  // "1" would find row 1 ("12") or row 6 by keyboard search
    EXPECT_EQ(Grid()->currentRow() + 1, 5);
    Type("60");
    Press(Qt::Key_Return);
    EXPECT_EQ(Value(5), "160");
    EXPECT_EQ(Grid()->currentRow() + 1, 5);
    // Letters on an option row change nothing and move nowhere.
    SelectCell(19);
    Press(Qt::Key_Escape);
    Type("n");
    EXPECT_EQ(Grid()->currentRow() + 1, 19);
    EXPECT_EQ(Value(19), "Да");
}

// On an option row, Escape twice and then a click opens the list.
TEST_F(GridKeyboard, AClickOnAnOptionRowAfterEscapeOpensItsList) {
    OpenWindow();
    SelectCell(18);
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    Click(18);
    auto* combo = qobject_cast<QComboBox*>(Grid()->indexWidget(ValueCell(18)));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Value(18), "Квадратная");
}

}  // namespace
}  // namespace apptest
