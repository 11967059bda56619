// A main window in an installation folder of its own (Graphics/ with a picture per name,
// Projects/), connected to the drawing server, with every dialog answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QSize>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Munit.h"
#include "platform/ui/Dialogs.h"

namespace apptest {

// Answers message boxes and file dialogs from queues and records what was asked.
class ScriptedDialogs : public DialogSeam {
public:
    int Message(const MessageRequest& request) override;
    bool FileDialog(const FileDialogRequest& request, std::string* fileName) override;

    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<int> answers;         // for boxes with a choice; empty: IDCANCEL (IDNO for Yes/No)
    std::deque<std::string> files;   // chosen names; empty queue or "": cancelled
    // Every box and file dialog in the order shown: "message: " + text, "file dialog: " + title.
    std::vector<std::string> log;
    // Texts of the messages, joined, for failure output.
    std::string Texts() const;
};

// Runs one test of this program again, in a process of its own on an offscreen screen of
// `screen` at the scale `scale`; its exit code and output. The platform reads its screens from a
// file, named relative to the working folder `folder` so that no character of the folder's path
// can break the platform's option list.
std::pair<int, std::string> RunOnScreen(const std::filesystem::path& folder, const char* test, QSize screen,
                                        const char* scale);

// The picture files of the installation, each a small bitmap of its own colour.
std::vector<std::string> PictureNames();
QColor PictureColour(const std::string& name);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (FormCreate runs) and shows it.
    void OpenWindow();
    void CloseWindow();

    std::filesystem::path Folder() const { return folder_; }
    std::filesystem::path Graphics() const { return folder_ / "Graphics"; }
    std::filesystem::path Projects() const { return folder_ / "Projects"; }

    // Through the real widgets. Rows are numbered as the grid's events number them (row 0 = the
    // title row); column 1 is the value column.
    void SelectCell(int row, int col = 1);
    // Selects the value cell and replaces its text by typing, without leaving the edit.
    void TypeInto(int row, const std::string& text);
    // The same, then leaves the edit with Enter.
    void TypeValue(int row, const std::string& text);
    // A key pressed where the focus is (in the grid's editor while a cell is edited).
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Runs a command with the real dialogs instead of the scripted ones; `answer` gets the first
    // dialog the command shows, reads it and closes it. False when no dialog was shown.
    bool WithRealDialog(const std::function<void()>& command, const std::function<void(QWidget*)>& answer);
    // Lets a real dialog run its loop after a test asked the application to end.
    static void AllowDialogLoops();
    // Picks an item from the pick list of an option row.
    void PickValue(int row, const std::string& item);
    void ClickButton();
    void PressShortcut(int key);
    std::string Value(int row) const;
    std::string HintText() const;
    // The name of the picture iHint shows, and whether its pixels are that picture's.
    std::string PictureName() const;
    bool ShowsPicture(const std::string& name) const;

    std::filesystem::path folder_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TfrmMain> form_;
};

// Writes a text file.
void WriteFile(const std::filesystem::path& file, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& file);

}  // namespace apptest
