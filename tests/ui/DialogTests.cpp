#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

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

}  // namespace
