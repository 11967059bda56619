#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "tests/support/TestSupport.h"

namespace {

class Answerer : public DialogSeam {
public:
    int Message(const MessageRequest& request) override {
        messages.push_back(request);
        return answer;
    }
    bool FileDialog(const FileDialogRequest& request, std::string* fileName) override {
        dialogs.push_back(request);
        if (chosen.empty()) return false;
        *fileName = chosen;
        return true;
    }
    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> dialogs;
    int answer = IDOK;
    std::string chosen;
};

class DialogSeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDialogSeam(&answerer);
        Application->SetTitle("Квелмар \"Велтор\"");
    }
    void TearDown() override { SetDialogSeam(nullptr); }
    Answerer answerer;
};

TEST_F(DialogSeamTest, MessagesCarryTitleCaptionButtonsAndAnswer) {
    ShowMessage("Текст");
    answerer.answer = IDNO;
    EXPECT_EQ(Application->MessageBox("Вопрос", "Запрос", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    Application->ShowException(std::runtime_error("'x' is not a valid floating point value"));
    try {
        throw 42;
    } catch (...) {
        Application->HandleException();
    }
    ASSERT_EQ(answerer.messages.size(), 4u);
    EXPECT_EQ(answerer.messages[0].text, "Текст");
    EXPECT_EQ(answerer.messages[0].caption, "Квелмар \"Велтор\"");
    EXPECT_EQ(answerer.messages[0].flags, MB_OK);
    EXPECT_FALSE(answerer.messages[0].owned);  // centred on the screen
    EXPECT_TRUE(answerer.messages[1].owned);   // owned by the main window
    EXPECT_EQ(answerer.messages[1].caption, "Запрос");
    EXPECT_EQ(answerer.messages[1].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(answerer.messages[2].text, "'x' is not a valid floating point value");
    EXPECT_EQ(answerer.messages[2].caption, "Квелмар \"Велтор\"");
    EXPECT_EQ(answerer.messages[2].flags & MB_ICONERROR, MB_ICONERROR);
    EXPECT_EQ(answerer.messages[3].text, "");
}

TEST_F(DialogSeamTest, HandlerExceptionsGoToTheReport) {
    RunHandler([] { throw std::runtime_error("boom"); });
    RunHandler([] {});
    ASSERT_EQ(answerer.messages.size(), 1u);
    EXPECT_EQ(answerer.messages[0].text, "boom");
}

TEST_F(DialogSeamTest, FileDialogsPassTheirSettingsAndAppendTheDefaultExtension) {
    TSaveDialog save;
    save.Title = "Сохранить";
    save.Filter = "Program Project|*.vlt|All Files|*.*";
    save.InitialDir = "/tmp/Projects/";
    save.DefaultExt = "vlt";
    save.OverwritePrompt = true;

    EXPECT_FALSE(save.Execute());  // cancelled
    EXPECT_EQ(save.FileName, "");

    struct Case {
        const char* chosen;
        const char* result;
    };
    for (const Case& c : {Case{"/tmp/a", "/tmp/a.vlt"}, Case{"/tmp/a.vlt", "/tmp/a.vlt"},
                          Case{"/tmp/a.txt", "/tmp/a.txt"}, Case{"/tmp/d.x/a", "/tmp/d.x/a.vlt"}}) {
        answerer.chosen = c.chosen;
        EXPECT_TRUE(save.Execute());
        EXPECT_EQ(save.FileName, c.result);
    }
    const FileDialogRequest& request = answerer.dialogs.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Сохранить");
    EXPECT_EQ(request.filter, "Program Project|*.vlt|All Files|*.*");
    EXPECT_EQ(request.initialDir, "/tmp/Projects/");
    EXPECT_EQ(request.defaultExt, "vlt");
    EXPECT_TRUE(request.overwritePrompt);

    TOpenDialog open;
    answerer.chosen = "/tmp/b";
    EXPECT_TRUE(open.Execute());
    EXPECT_FALSE(answerer.dialogs.back().save);
}

// The real dialogs, answered by pressing their buttons.
void WhenModal(std::function<void(QWidget*)> answer) {
    QTimer::singleShot(0, [answer] {
        QWidget* modal = nullptr;
        for (int i = 0; i < 200 && modal == nullptr; ++i) {
            modal = QApplication::activeModalWidget();
            if (modal == nullptr) QTest::qWait(10);
        }
        ASSERT_NE(modal, nullptr);
        answer(modal);
    });
}

TEST(RealDialogs, MessageBoxesReturnTheButtonPressed) {
    SetDialogSeam(nullptr);
    struct Case {
        int flags;
        QMessageBox::StandardButton press;  // NoButton: Escape
        int result;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::NoButton, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO},
        {MB_OK, QMessageBox::Ok, IDOK},
        {MB_OK | MB_ICONERROR, QMessageBox::NoButton, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        WhenModal([c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle().toStdString(), "Заголовок");
            EXPECT_EQ(box->text().toStdString(), "Текст\nвторая строка");
            if (c.press == QMessageBox::NoButton) QTest::keyClick(box, Qt::Key_Escape);
            else box->button(c.press)->click();
        });
        EXPECT_EQ(MessageBox("Текст\nвторая строка", "Заголовок", c.flags), c.result);
    }
}

TEST(RealDialogs, SaveDialogAppendsTheExtensionToATypedName) {
    SetDialogSeam(nullptr);
    const std::filesystem::path dir = testsupport::FreshOutputDir("ui_save_dialog");
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Сохранить проект");
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Program Project (*.vlt)", "All Files (*)"}));
        dialog->selectFile("project");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    TSaveDialog save;
    save.Title = "Сохранить проект";
    save.Filter = "Program Project|*.vlt|All Files|*.*";
    save.InitialDir = dir.string();
    save.DefaultExt = "vlt";
    save.OverwritePrompt = true;
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, (dir / "project.vlt").string());
}

TEST(RealDialogs, TypedNameWithAQuotationMarkIsTheNameUsed) {
    SetDialogSeam(nullptr);
    const std::filesystem::path dir = testsupport::FreshOutputDir("ui_save_dialog_quote");
    const std::filesystem::path other = testsupport::FreshOutputDir("ui_save_dialog_quote_start");
    struct Case {
        std::string typed;
        std::string chosen;  // "": refused, the dialog stays open
    };
    const Case cases[] = {
        {(dir / "a\"b.vlt").string(), (dir / "a\"b.vlt").string()},
        {"\"c\" d", (other / "\"c\" d.vlt").string()},  // relative to the folder shown
        {(dir / "missing" / "x\"y.vlt").string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string refusal;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(edit, nullptr);
            edit->setText(QString::fromStdString(c.typed));
            if (c.chosen.empty()) {
                WhenModal([&](QWidget* box) {
                    refusal =
                        qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text().toStdString() : "";
                    QTest::keyClick(box, Qt::Key_Escape);
                });
            }
            QTest::keyClick(edit, Qt::Key_Return);
            if (c.chosen.empty()) {
                EXPECT_TRUE(dialog->isVisible());
                dialog->reject();
            }
        });
        TSaveDialog save;
        save.Title = "Сохранить проект";
        save.Filter = "Program Project|*.vlt|All Files|*.*";
        save.InitialDir = other.string();
        save.DefaultExt = "vlt";
        save.OverwritePrompt = true;
        EXPECT_EQ(save.Execute(), !c.chosen.empty());
        EXPECT_EQ(save.FileName, c.chosen);
        if (c.chosen.empty()) {
            EXPECT_NE(refusal.find((dir / "missing").string()), std::string::npos) << refusal;
        }
    }
}

}  // namespace
