#include "tests/app/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>

#include "app/data/DesignParams.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SysUtils.h"
#include "server/Server.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace apptest {

int ScriptedDialogs::Message(const MessageRequest& request) {
    messages.push_back(request);
    log.push_back("message: " + request.text);
    const int buttons = request.flags & 0xF;
    if (buttons == MB_OK) return IDOK;
    if (answers.empty()) return buttons == MB_YESNO ? IDNO : IDCANCEL;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedDialogs::FileDialog(const FileDialogRequest& request, std::string* fileName) {
    fileDialogs.push_back(request);
    log.push_back("file dialog: " + request.title);
    if (files.empty()) return false;
    const std::string chosen = files.front();
    files.pop_front();
    if (chosen.empty()) return false;
    *fileName = chosen;
    return true;
}

std::string ScriptedDialogs::Texts() const {
    std::string all;
    for (const MessageRequest& m : messages) all += "[" + m.caption + "] " + m.text + "\n";
    return all;
}

std::pair<int, std::string> RunOnScreen(const fs::path& folder, const char* test, QSize screen, const char* scale) {
    WriteFile(folder / "screen.json", R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": )" +
                                          std::to_string(screen.width()) + R"(, "height": )" +
                                          std::to_string(screen.height()) + "}]}");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
    environment.insert("QT_SCALE_FACTOR", scale);
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(QString::fromStdString(folder.string()));
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    if (!child.waitForFinished(120000)) return {-1, "did not end"};
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1, child.readAll().toStdString()};
}

std::vector<std::string> PictureNames() {
    std::vector<std::string> names = {"hint.bmp", "v1_triangle.bmp", "v1_rectangle.bmp", "v2.bmp", "v3.bmp"};
    for (int i = 1; i <= 17; ++i) names.push_back("b" + std::to_string(i) + ".bmp");
    return names;
}

QColor PictureColour(const std::string& name) {
    const std::size_t hash = std::hash<std::string>{}(name);
    return QColor(static_cast<int>(hash & 0xFF), static_cast<int>((hash >> 8) & 0xFF),
                  static_cast<int>((hash >> 16) & 0xFF));
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WindowTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = testsupport::FreshOutputDir(std::string("app_") + info->test_suite_name() + "_" + info->name());
    fs::create_directories(Graphics());
    fs::create_directories(Projects());
    for (const std::string& name : PictureNames()) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(PictureColour(name));
        ASSERT_TRUE(picture.save(QString::fromStdString((Graphics() / name).string()), "BMP"));
    }
    Application->SetExeName((folder_ / "veltor").string());
    Application->ResetTerminated();
    SetDecimalSeparator(',');
    SetDialogSeam(&dialogs_);
    ProjectFileName.clear();
    RegisterDrawingServer();
}

void WindowTest::TearDown() {
    CloseWindow();
    AcadState.Reset();
    AcadApp.Reset();
    ProjectFileName.clear();
    TemplatesDir.clear();
    SetDialogSeam(nullptr);
    Application->SetExeName("");
    Application->ResetTerminated();
    SetDecimalSeparator('.');
}

void WindowTest::OpenWindow() {
    form_ = std::make_unique<TfrmMain>();
    Application->SetMainForm(form_.get());
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

void WindowTest::CloseWindow() {
    if (!form_) return;
    Application->SetMainForm(nullptr);
    form_.reset();  // FormDestroy
}

void WindowTest::SelectCell(int row, int col) {
    TValueListEditor* grid = form_->vleMainParameters;
    // Selecting the current cell again is no selection: come from a neighbour, as a click would.
    if (grid->currentRow() == row - 1 && grid->currentColumn() == col) grid->setCurrentCell(row % 20, col);
    grid->setCurrentCell(row - 1, col);
    QCoreApplication::processEvents();
}

void WindowTest::TypeInto(int row, const std::string& text) {
    SelectCell(row);
    TValueListEditor* grid = form_->vleMainParameters;
    const QModelIndex cell = grid->model()->index(row - 1, 1);
    // A cell that already was current opens its editor on F2.
    if (grid->indexWidget(cell) == nullptr) QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr) << "no editor on row " << row;
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, QString::fromStdString(text));
}

void WindowTest::TypeValue(int row, const std::string& text) {
    TypeInto(row, text);
    Press(Qt::Key_Return);
    // The editor hands its text back from the event loop.
    QCoreApplication::processEvents();
}

void WindowTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : form_->vleMainParameters, key, modifiers);
    QCoreApplication::processEvents();
}

bool WindowTest::WithRealDialog(const std::function<void()>& command, const std::function<void(QWidget*)>& answer) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (answered || dialog == nullptr || !dialog->isVisible()) return;
        answered = true;
        answer(dialog);
    });
    AllowDialogLoops();
    SetDialogSeam(nullptr);
    poll.start();
    command();
    poll.stop();
    SetDialogSeam(&dialogs_);
    QCoreApplication::processEvents();
    return answered;
}

void WindowTest::AllowDialogLoops() {
    // A test that asked the application to end (with no message loop running) leaves Qt
    // refusing to run any loop, a dialog's too; running the main loop once clears that.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void WindowTest::PickValue(int row, const std::string& item) {
    SelectCell(row);
    TValueListEditor* grid = form_->vleMainParameters;
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(grid->model()->index(row - 1, 1)));
    ASSERT_NE(combo, nullptr) << "no pick list on row " << row;
    ASSERT_FALSE(combo->isEditable());
    const int at = combo->findText(QString::fromStdString(item));
    ASSERT_GE(at, 0) << item;
    // Choose it with the keyboard as the user would: open the list, move to the item, Enter.
    combo->setFocus();
    combo->showPopup();
    QWidget* popup = combo->view();
    combo->view()->setCurrentIndex(combo->model()->index(at, 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void WindowTest::ClickButton() { QTest::mouseClick(form_->bCreateDrawings, Qt::LeftButton); }

void WindowTest::PressShortcut(int key) {
    form_->activateWindow();
    QTest::keyClick(form_.get(), static_cast<Qt::Key>(key), Qt::ControlModifier);
}

std::string WindowTest::Value(int row) const { return form_->vleMainParameters->Cell(1, row); }

std::string WindowTest::HintText() const { return form_->stParametersHint->text().toStdString(); }

std::string WindowTest::PictureName() const { return fs::path(form_->HintPictureFile()).filename().string(); }

bool WindowTest::ShowsPicture(const std::string& name) const {
    const QImage shown = form_->iHint->pixmap().toImage();
    return PictureName() == name && !shown.isNull() && shown.pixelColor(2, 2) == PictureColour(name);
}

}  // namespace apptest
