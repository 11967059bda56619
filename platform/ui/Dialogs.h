// Message boxes and file dialogs of the class library, through the dialog seam.
#pragma once

#include <string>

#include "platform/ui/DialogSeam.h"

// A plain message: one OK button, captioned with the application title.
void ShowMessage(const std::string& text);
// A message box with an explicit caption and buttons; returns IDYES, IDNO, IDCANCEL or IDOK.
int MessageBox(const std::string& text, const std::string& caption, int flags);

// Shows a file dialog through the seam. A chosen name typed without an extension gets
// "." + defaultExt appended, as the dialogs do.
bool ExecuteFileDialog(const FileDialogRequest& request, std::string* fileName);

// The open and save dialogs of the class library: set the properties, then Execute; the chosen
// name is in FileName.
class TOpenDialog {
public:
    std::string Title;
    std::string Filter;
    std::string InitialDir;
    std::string DefaultExt;
    std::string FileName;
    bool OverwritePrompt = false;

    virtual ~TOpenDialog() = default;
    bool Execute();

protected:
    virtual bool IsSave() const { return false; }
};

class TSaveDialog : public TOpenDialog {
protected:
    bool IsSave() const override { return true; }
};
