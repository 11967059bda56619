#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "platform/ui/QtText.h"

namespace {

// The window that owns boxes and dialogs; cleared by Qt when that window goes.
QPointer<QWidget> dialogOwner;

int ButtonsOf(int flags) { return flags & 0xF; }
int IconOf(int flags) { return flags & 0xF0; }

// A file dialog that takes the typed name as one name. Qt's own dialog reads a text holding
// double quotation marks as a list of quoted names and would choose another file (a"b.vlt
// becomes b.vlt); these dialogs choose one file, so the text is the name, quotes and all.
class OneNameFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The name typed with a quotation mark, resolved; empty when the dialog chose as usual.
    const QString& TypedName() const { return typed_; }

    void accept() override {
        auto* edit = findChild<QLineEdit*>("fileNameEdit");
        const QString text = edit != nullptr ? edit->text() : QString();
        if (!text.contains('"')) {
            QFileDialog::accept();
            return;
        }
        QString path = QDir::cleanPath(QDir::isAbsolutePath(text) ? text : directory().absoluteFilePath(text));
        if (!defaultSuffix().isEmpty() && QFileInfo(path).suffix().isEmpty()) path += "." + defaultSuffix();
        const QFileInfo file(path);
        if (!file.dir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QString::fromUtf8("Папка «%1» не существует.\nПроверьте путь к файлу.")
                                     .arg(QDir::toNativeSeparators(file.absolutePath())));
            return;
        }
        if (file.isDir()) {
            QMessageBox::warning(this, windowTitle(), QString::fromUtf8("«%1» — это папка, а не файл.").arg(path));
            return;
        }
        if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) && file.exists() &&
            QMessageBox::warning(this, windowTitle(),
                                 QString::fromUtf8("%1 уже существует.\nЗаменить его?").arg(file.fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        typed_ = path;
        QDialog::accept();
    }

private:
    QString typed_;
};

// The real dialogs, over Qt.
class QtDialogs : public DialogSeam {
public:
    int Message(const MessageRequest& request) override {
        if (QApplication::instance() == nullptr) return Unattended(request);
        QMessageBox box(request.owned ? dialogOwner.data() : nullptr);
        box.setWindowTitle(Q(request.caption));
        box.setText(Q(request.text));
        switch (IconOf(request.flags)) {
            case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
            case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
            case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
            case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
            default: box.setIcon(QMessageBox::NoIcon); break;
        }
        switch (ButtonsOf(request.flags)) {
            case MB_OKCANCEL:
                box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
                box.setEscapeButton(QMessageBox::Cancel);
                break;
            case MB_YESNOCANCEL:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                box.setEscapeButton(QMessageBox::Cancel);
                break;
            case MB_YESNO:
                box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
                box.setEscapeButton(QMessageBox::No);
                break;
            default:
                box.setStandardButtons(QMessageBox::Ok);
                box.setEscapeButton(QMessageBox::Ok);
                break;
        }
        switch (box.exec()) {
            case QMessageBox::Yes: return IDYES;
            case QMessageBox::No: return IDNO;
            case QMessageBox::Cancel: return IDCANCEL;
            default: return ButtonsOf(request.flags) == MB_OK ? IDOK : IDCANCEL;
        }
    }

    bool FileDialog(const FileDialogRequest& request, std::string* fileName) override {
        if (QApplication::instance() == nullptr) return false;
        OneNameFileDialog dialog(dialogOwner, Q(request.title), Q(request.initialDir));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // The open dialog accepts names of files that do not exist yet.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(NameFilters(request.filter));
        if (!request.defaultExt.empty()) dialog.setDefaultSuffix(Q(request.defaultExt));
        if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (dialog.exec() != QDialog::Accepted) return false;
        if (!dialog.TypedName().isEmpty()) {
            *fileName = dialog.TypedName().toStdString();
            return true;
        }
        if (dialog.selectedFiles().isEmpty()) return false;
        *fileName = dialog.selectedFiles().first().toStdString();
        return true;
    }

private:
    // Without a display nobody can answer: the text goes to the error stream and the box
    // takes its safe answer.
    static int Unattended(const MessageRequest& request) {
        std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
        switch (ButtonsOf(request.flags)) {
            case MB_OK: return IDOK;
            case MB_YESNO: return IDNO;
            default: return IDCANCEL;
        }
    }

    // "Name|pattern|Name|pattern" → Qt's "Name (pattern)" list; "*.*" means every file.
    static QStringList NameFilters(const std::string& filter) {
        const QStringList parts = Q(filter).split('|');
        QStringList filters;
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
            QString pattern = parts[i + 1];
            pattern.replace(';', ' ');
            if (pattern == "*.*") pattern = "*";
            filters << parts[i] + " (" + pattern + ")";
        }
        return filters;
    }
};

QtDialogs realDialogs;
DialogSeam* installedSeam = nullptr;

}  // namespace

void SetDialogSeam(DialogSeam* seam) { installedSeam = seam; }

DialogSeam* CurrentDialogSeam() { return installedSeam != nullptr ? installedSeam : &realDialogs; }

void SetDialogOwner(QWidget* owner) { dialogOwner = owner; }
