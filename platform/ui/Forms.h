// The application object: its title, the program file, message boxes owned by the main window,
// termination, the message loop and the exception report.
#pragma once

#include <exception>
#include <string>

class QApplication;
class QWidget;

class TApplication {
public:
    // Creates the Qt application for the process (once) and initialises COM for the thread.
    void Initialize(int& argc, char** argv);
    // Ends the Qt application (after the last window is gone).
    void Finalize();

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // Full path of the program file. Tests may point it elsewhere to give the program another
    // folder (pictures, templates, projects).
    std::string ExeName() const;
    void SetExeName(const std::string& path) { exeName_ = path; }

    // The window the message loop serves; message boxes are owned by it.
    void SetMainForm(QWidget* form);

    // A message box owned by the main window: IDYES, IDNO, IDCANCEL or IDOK.
    int MessageBox(const std::string& text, const std::string& caption, int flags);

    // Asks the message loop to end; a loop that has not started yet ends as soon as it starts.
    // The main window then closes without asking again.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Clears the request (tests that run several windows in one process).
    void ResetTerminated() { terminated_ = false; }

    // Runs the message loop until termination or the main window closes.
    void Run();

    // The exception report: an error box captioned with the title holding the message.
    void ShowException(const std::exception& error);
    // Reports the exception being handled (call inside a catch block); a thrown object that is
    // not a std::exception is reported with an empty message.
    void HandleException();

private:
    QApplication* qtApplication_ = nullptr;
    std::string title_;
    std::string exeName_;
    QWidget* mainForm_ = nullptr;
    bool terminated_ = false;
};

extern TApplication* Application;

// Runs an event handler; an exception leaving it goes to the exception report and the message
// loop goes on.
template <class Handler>
void RunHandler(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        Application->HandleException();
    }
}
