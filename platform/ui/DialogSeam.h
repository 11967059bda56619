// The seam every message box and file dialog goes through: the real Qt dialogs, or an answerer
// that tests install. It stands below the application object and the dialog functions, and knows
// neither: the window that owns boxes and dialogs is handed to it.
#pragma once

#include <string>

class QWidget;

// Buttons and icons of a message box (the values of the Windows flags the program used).
constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_ICONERROR = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONWARNING = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageRequest {
    std::string text;
    std::string caption;
    int flags = MB_OK;
    // Owned by the application's main window (else centred on the screen).
    bool owned = false;
};

struct FileDialogRequest {
    bool save = false;        // save dialog (else open)
    std::string title;
    std::string filter;       // "Program Project|*.vlt|All Files|*.*"
    std::string initialDir;
    std::string defaultExt;   // without the dot
    bool overwritePrompt = false;
};

// What answers message boxes and file dialogs.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual int Message(const MessageRequest& request) = 0;
    // True and the chosen path in `fileName` when the user accepts.
    virtual bool FileDialog(const FileDialogRequest& request, std::string* fileName) = 0;
};

// Installs an answerer (tests); null restores the real dialogs.
void SetDialogSeam(DialogSeam* seam);
DialogSeam* CurrentDialogSeam();

// The window that owns message boxes asked for as owned, and the file dialogs (none: centred on
// the screen). The application object sets it with its main window.
void SetDialogOwner(QWidget* owner);
