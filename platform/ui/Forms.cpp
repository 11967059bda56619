#include "platform/ui/Forms.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <filesystem>

#include "platform/com/Com.h"
#include "platform/ui/DialogSeam.h"

namespace {

// Qt must not see an exception pass through its event loop: anything a slot lets escape ends
// here, in the exception report, and the loop goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            Application->HandleException();
            return false;
        }
    }
};

TApplication theApplication;

}  // namespace

TApplication* Application = &theApplication;

void TApplication::Initialize(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) {
        qtApplication_ = new GuardedApplication(argc, argv);
        // The interface is Russian, and so are Qt's standard buttons and dialogs whatever the
        // system locale (which still gives the decimal separator). Without Qt's translation
        // installed they stay in English.
        auto* translator = new QTranslator(qtApplication_);
        if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    CoInitialize(nullptr);
}

void TApplication::Finalize() {
    mainForm_ = nullptr;
    delete qtApplication_;
    qtApplication_ = nullptr;
}

std::string TApplication::ExeName() const {
    if (!exeName_.empty()) return exeName_;
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationFilePath().toStdString();
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

void TApplication::SetMainForm(QWidget* form) {
    mainForm_ = form;
    SetDialogOwner(form);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
    return CurrentDialogSeam()->Message(MessageRequest{text, caption, flags, true});
}

void TApplication::Terminate() {
    terminated_ = true;
    if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(0);
}

void TApplication::Run() {
    if (terminated_ || QCoreApplication::instance() == nullptr) return;
    if (mainForm_ != nullptr && !mainForm_->isVisible()) mainForm_->show();
    QApplication::exec();
}

void TApplication::ShowException(const std::exception& error) {
    CurrentDialogSeam()->Message(MessageRequest{error.what(), title_, MB_OK | MB_ICONERROR});
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error(""));
    }
}
