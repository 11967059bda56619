#include "platform/ui/Dialogs.h"

#include <filesystem>

#include "platform/ui/Forms.h"

void ShowMessage(const std::string& text) { MessageBox(text, Application->Title(), MB_OK); }

int MessageBox(const std::string& text, const std::string& caption, int flags) {
    return CurrentDialogSeam()->Message(MessageRequest{text, caption, flags});
}

bool ExecuteFileDialog(const FileDialogRequest& request, std::string* fileName) {
    std::string chosen;
    if (!CurrentDialogSeam()->FileDialog(request, &chosen) || chosen.empty()) return false;
    if (!request.defaultExt.empty() && !std::filesystem::path(chosen).has_extension())
        chosen += "." + request.defaultExt;
    *fileName = chosen;
    return true;
}

bool TOpenDialog::Execute() {
    FileDialogRequest request;
    request.save = IsSave();
    request.title = Title;
    request.filter = Filter;
    request.initialDir = InitialDir;
    request.defaultExt = DefaultExt;
    request.overwritePrompt = OverwritePrompt;
    return ExecuteFileDialog(request, &FileName);
}
