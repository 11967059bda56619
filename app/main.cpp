// The program entry: the application object with its title, the drawing server, the main
// window and the message loop.
#include <exception>
#include <memory>

#include "app/Munit.h"
#include "platform/com/FileReplace.h"
#include "platform/ui/Forms.h"
#include "server/Server.h"

int main(int argc, char** argv) {
    // A file-size limit makes a too-large write fail with a message, not end the program.
    IgnoreFileSizeSignal();
    try {
        Application->Initialize(argc, argv);
        Application->SetTitle("Квелмар \"Велтор\"");
        RegisterDrawingServer();
        {
            auto frmMain = std::make_unique<TfrmMain>();
            Application->SetMainForm(frmMain.get());
            Application->Run();
            Application->SetMainForm(nullptr);
        }
    } catch (...) {
        Application->HandleException();
    }
    Application->Finalize();
    return 0;
}
