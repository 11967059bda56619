#include "app/Munit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionMenuItem>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/jobs/JobTable.h"
#include "app/data/DesignParams.h"
#include "app/data/ParameterTable.h"
#include "platform/ui/ComObj.h"
#include "platform/ui/Forms.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/QtText.h"
#include "platform/ui/SysUtils.h"

namespace {

constexpr int kRows = kParameterRowCount;
constexpr int kNumberRows = kNumberRowCount;
constexpr int kShapeRow = 18;

// The project file's keys, row by row, as the table gives them.
const std::array<const char*, kRows> kProjectKeys = [] {
    std::array<const char*, kRows> keys{};
    for (int i = 0; i < kRows; ++i) keys[i] = kParameterRows[i].projectKey;
    return keys;
}();
const char* const kProjectSection = "Main Parameters";

// Row 18's first option: the triangular clamp.
bool IsTriangular(const std::string& shape) { return shape == kParameterRows[kShapeRow - 1].options[0]; }

const char* const kSaveQuestion = "Текущий файл проекта не был сохранен.\nСохранить?";
const char* const kRunSaveQuestion = "Для продолжения необходимо сохранить текущий файл проекта.\nСохранить?";
const char* const kSaveCaption = "Запрос на сохранение";
const char* const kProjectFilter = "Program Project|*.vlt|All Files|*.*";

// The window's place on the screen, frame included.
const QPoint kWindowPlace(192, 114);

// The picture loader's error.
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A button that takes Enter and the keypad's Enter while it has the focus, as it takes Space:
// Qt's buttons do so only in dialogs. A held key runs the command once.
class TButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != 0) {
            QPushButton::keyPressEvent(event);
            return;
        }
        event->accept();
        if (!event->isAutoRepeat()) click();
    }
};

// The menu bar's look: the caption marked from the keyboard (F10, Alt, the arrows) is drawn
// highlighted as an open menu's caption is, so that the menu bar shows that it has the keys.
class MenuBarStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && (option->state & State_Selected) && widget != nullptr && widget->hasFocus()) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem marked(*item);
                marked.state |= State_Sunken;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The menu bar, which F10 moves into as Alt pressed and released alone does: the first menu's
// caption marked, the arrows, Return and Escape working as after Alt; F10 again leaves it.
class TMainMenu : public QMenuBar {
public:
    explicit TMainMenu(QWidget* parent) : QMenuBar(parent) {
        // The menu bar owns its style, as the grid does.
        auto* style = new MenuBarStyle;
        setStyle(style);
        style->setParent(this);
    }

    void EnterByKeyboard() {
        // Alt pressed and released with no other key between, as the menu bar watches for it.
        // (A key event of a modifier key reports that modifier turned over: Alt pressed alone
        // reports Alt held.)
        QKeyEvent altPressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        eventFilter(window(), &altPressed);
        eventFilter(window(), &altReleased);
    }
};

// The room a label has for its text, as the label reserves it when it computes the size a text
// needs (a little more than it keeps when it paints): its contents less its margin, and less its
// indent on the sides the text is aligned to; a framed label without an indent of its own keeps
// the width of an 'x'.
QSize TextRoom(const QLabel& label) {
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * label.margin();
    indent = std::max(indent, 0);
    const Qt::Alignment align = label.alignment();
    const QRect contents = label.contentsRect();
    return QSize(contents.width() - 2 * label.margin() - (align & (Qt::AlignLeft | Qt::AlignRight) ? indent : 0),
                 contents.height() - 2 * label.margin() - (align & (Qt::AlignTop | Qt::AlignBottom) ? indent : 0));
}

// Whether every line of `text` stands whole in the label's room, laid out as the label lays it
// out: a line's height is that of the tallest font in it (a fallback font's may be taller), and
// each line starts on a whole pixel, so the lines stand further apart than the font's line
// spacing says.
bool ShownWhole(const QLabel& label, const QSize& room, const QString& text) {
    const QRect laidOut =
        label.fontMetrics().boundingRect(QRect(QPoint(0, 0), room), static_cast<int>(label.alignment()), text);
    return laidOut.height() <= room.height();
}

// The hint line after a run: how many drawings were saved and in which folder, and how many
// sheets were not. Every line begins with a blank, as the hints do. The folder's name follows the
// count where it fits on that line; else it has lines of its own, broken after a '/' where a line
// is full, and is cut short in its middle where even so it would push the last line out of the
// hint line: the count's line and the failures' line always stand whole.
QString RunSummary(std::size_t saved, std::size_t count, const std::string& folder, const QLabel& hintLine) {
    const QFontMetrics metrics = hintLine.fontMetrics();
    const QSize room = TextRoom(hintLine);
    auto fits = [&](const QString& text) { return metrics.horizontalAdvance(QLatin1Char(' ') + text) <= room.width(); };
    auto broken = [&](const QString& text) {
        QStringList lines;
        QString line;
        for (const QChar c : text) {
            if (!line.isEmpty() && !c.isLowSurrogate() && !fits(line + c)) {
                const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
                const qsizetype cut = slash >= 0 && slash + 1 < line.size() ? slash + 1 : line.size();
                lines.append(line.left(cut));
                line.remove(0, cut);
                if (!line.isEmpty() && !fits(line + c)) lines.append(std::exchange(line, QString()));
            }
            line += c;
        }
        lines.append(line);
        return lines;
    };
    auto joined = [](const QStringList& lines) { return QLatin1Char(' ') + lines.join(QStringLiteral("\n ")); };
    const std::size_t failed = count - std::min(saved, count);
    const QString quoted = QStringLiteral("«") + Q(folder) + QStringLiteral("»");
    const QString head = Q("Создано чертежей: " + IntToStr(static_cast<int>(saved)) + " в папке");
    QStringList failures;
    if (failed > 0) failures.append(Q("Не удалось создать: " + IntToStr(static_cast<int>(failed))));
    if (fits(head + QLatin1Char(' ') + quoted)) return joined(QStringList{head + QLatin1Char(' ') + quoted} + failures);

    // The folder gets the lines that the line pitch leaves beside the count's and the failures',
    // fewer where a line in a fallback font stands taller.
    int wholeLines = 0;
    for (QString probe = QStringLiteral("x"); ShownWhole(hintLine, room, probe); probe += QStringLiteral("\nx"))
        ++wholeLines;
    QStringList lines = broken(quoted);
    for (int folderLines = std::max(1, wholeLines - 1 - static_cast<int>(failures.size()));; --folderLines) {
        for (int width = room.width() * folderLines; lines.size() > folderLines && width > 0;
             width -= metrics.averageCharWidth())
            lines = broken(metrics.elidedText(quoted, Qt::ElideMiddle, width));
        if (folderLines == 1 || ShownWhole(hintLine, room, joined(QStringList{head} + lines + failures))) break;
    }
    return joined(QStringList{head} + lines + failures);
}

// The grid's cells hold their text one pixel in from the left edge: Qt's item views keep three
// pixels on either side, and the value column (66 pixels) then cuts "Треугольная".
class GridStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // An item view's text margin is this metric plus one.
        if (metric == PM_FocusFrameHMargin) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

QPoint FramePlace(QPoint wanted, const QRect& area, const QSize& frame, const QMargins& margins, qreal ratio) {
    // A margin of m device pixels is reported as qRound(m / ratio) logical pixels, so the frame
    // may reach up to almost one device pixel further on each side than its reported margin:
    // those pixels are kept free of the screen's edge as well.
    auto hidden = [ratio](int margin) {
        return std::max(0.0, std::ceil((margin + 0.5) * ratio) - 1.0 - margin * ratio);
    };
    auto spare = [ratio](double devicePixels) { return static_cast<int>(std::ceil(devicePixels / ratio - 1e-9)); };
    const int width = frame.width() + spare(hidden(margins.left()) + hidden(margins.right()));
    const int height = frame.height() + spare(hidden(margins.top()) + hidden(margins.bottom()));
    // In each direction the frame fits, as near to its place as keeps it within the area; where
    // it is larger than the area, at the area's left or top edge.
    return QPoint(std::max(area.left(), std::min(wanted.x(), area.x() + area.width() - width)),
                  std::max(area.top(), std::min(wanted.y(), area.y() + area.height() - height)));
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    CreateComponents();
    CreateMenu();
    PlaceOnScreen();
    RunHandler([this] { FormCreate(this); });
}

TfrmMain::~TfrmMain() {
    RunHandler([this] { FormDestroy(this); });
    // The grid's events no longer reach this window while its widgets go: an editor still open
    // loses the focus then, and what it hands back is dropped.
    vleMainParameters->OnSelectCell = nullptr;
    vleMainParameters->OnValidate = nullptr;
    vleMainParameters->OnEnter = nullptr;
    vleMainParameters->OnSetEditText = nullptr;
}

void TfrmMain::CreateComponents() {
    setWindowTitle(Q("Квелмар \"Тарвелин\""));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Liberation Sans comes nearest to the widths of the 8-point sans serif the window was laid
    // out for (the set-up installs it).
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    setFont(font);

    // The client area keeps its fixed size; the menu bar sits above it.
    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(632, 432);
    setCentralWidget(ClientArea);

    iHint = new QLabel(ClientArea);
    iHint->setGeometry(8, 8, 265, 385);
    iHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    bCreateDrawings = new TButton(Q("Рассчитать и создать чертежи"), ClientArea);
    bCreateDrawings->setGeometry(8, 400, 265, 25);
    connect(bCreateDrawings, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            EndGridEdit();
            bCreateDrawingsClick(bCreateDrawings);
        });
    });

    pcOptions = new QTabWidget(ClientArea);
    pcOptions->setGeometry(280, 0, 345, 425);

    tsMainOptions = new QWidget;
    pcOptions->addTab(tsMainOptions, Q("Параметры"));
    tsAdvancedOptions = new QWidget;
    pcOptions->addTab(tsAdvancedOptions, Q("Дополнительные возможности"));
    pcOptions->setTabVisible(1, false);
    pcOptions->setCurrentWidget(tsMainOptions);

    vleMainParameters = new TValueListEditor(tsMainOptions);
    // The grid owns its style: it is deleted with the grid, after the parts that draw with it.
    auto* gridStyle = new GridStyle;
    vleMainParameters->setStyle(gridStyle);
    gridStyle->setParent(vleMainParameters);
    vleMainParameters->setGeometry(8, 8, 321, 313);
    vleMainParameters->SetTitleCaptions("Параметр", "Значение");
    for (const ParameterRow& row : kParameterRows) vleMainParameters->InsertRow(row.key, row.startValue);
    vleMainParameters->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vleMainParameters->horizontalHeader()->setFixedHeight(18);
    vleMainParameters->setColumnWidth(0, 233);
    vleMainParameters->setColumnWidth(1, 66);
    vleMainParameters->setWordWrap(false);
    vleMainParameters->setTextElideMode(Qt::ElideNone);
    vleMainParameters->setCurrentCell(0, 1);
    vleMainParameters->OnSelectCell = [this](QObject* s, int c, int r, bool& can) {
        vleMainParametersSelectCell(s, c, r, can);
    };
    vleMainParameters->OnValidate = [this](QObject* s, int c, int r, const std::string& k, const std::string& v) {
        vleMainParametersValidate(s, c, r, k, v);
    };
    vleMainParameters->OnEnter = [this](QObject* s) { vleMainParametersEnter(s); };
    vleMainParameters->OnSetEditText = [this](QObject* s, int c, int r, const std::string& v) {
        vleMainParametersSetEditText(s, c, r, v);
    };

    stParametersHint = new QLabel(tsMainOptions);
    stParametersHint->setGeometry(8, 328, 321, 65);
    stParametersHint->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    stParametersHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    setTabOrder(bCreateDrawings, pcOptions);

    odMain.Title = "Введите имя файла проекта для загрузки";
    odMain.Filter = kProjectFilter;
    odMain.DefaultExt = "vlt";
    sdMain.Title = "Введите имя файла проекта для сохранения";
    sdMain.Filter = kProjectFilter;
    sdMain.DefaultExt = "vlt";
    sdMain.OverwritePrompt = true;
}

void TfrmMain::CreateMenu() {
    auto* mainMenu = new TMainMenu(this);
    setMenuBar(mainMenu);
    MainMenu1 = mainMenu;
    // Every command but About reads the grid: it first ends the edit in progress.
    auto bind = [this](QAction* action, void (TfrmMain::*handler)(QObject*)) {
        connect(action, &QAction::triggered, this, [this, action, handler] {
            RunHandler([&] {
                if (handler != &TfrmMain::mmAboutClick) EndGridEdit();
                (this->*handler)(action);
            });
        });
    };
    mmFile = MainMenu1->addMenu(Q("Файл"));
    mmNewProject = mmFile->addAction(Q("Новый проект"));
    mmNewProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    bind(mmNewProject, &TfrmMain::mmNewProjectClick);
    mmOpenProject = mmFile->addAction(Q("Открыть проект..."));
    mmOpenProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    bind(mmOpenProject, &TfrmMain::mmOpenProjectClick);
    mmSaveProject = mmFile->addAction(Q("Сохранить проект"));
    mmSaveProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    bind(mmSaveProject, &TfrmMain::mmSaveProjectClick);
    mmSaveProjectAs = mmFile->addAction(Q("Сохранить проект как..."));
    bind(mmSaveProjectAs, &TfrmMain::mmSaveProjectAsClick);
    mmSeparator1 = mmFile->addSeparator();
    mmExit = mmFile->addAction(Q("Выход"));
    bind(mmExit, &TfrmMain::mmExitClick);
    mmHelp = MainMenu1->addMenu(Q("Справка"));
    mmAbout = mmHelp->addAction(Q("О программе..."));
    bind(mmAbout, &TfrmMain::mmAboutClick);
    // F10 moves into the menu bar, as Alt alone does.
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, mainMenu, &TMainMenu::EnterByKeyboard);
    // The window keeps its fixed size: client area plus menu bar.
    setFixedSize(632, 432 + MainMenu1->sizeHint().height());
}

void TfrmMain::PlaceOnScreen() {
    QScreen* screen = QGuiApplication::screenAt(kWindowPlace);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        move(kWindowPlace);
        return;
    }
    // Moved just enough to stand wholly within the screen's free area; a window larger than that
    // area keeps its title bar on the screen.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    move(FramePlace(kWindowPlace, screen->availableGeometry(), frame.size(), margins, screen->devicePixelRatio()));
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The control that has the keyboard focus shows it from the start, not only once Tab was
    // pressed: the run button its focus frame, the tab its mark. Qt clears this when a window
    // is shown.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TfrmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window manager's frame is known only once the window is on the screen: the place is
    // taken again with it, once.
    if (!FPlacedWithFrame && frameGeometry().size() != size()) {
        FPlacedWithFrame = true;
        PlaceOnScreen();
    }
}

std::string TfrmMain::ProgramDir() const { return ExtractFileDir(Application->ExeName()); }

// ---------------------------------------------------------------------------------------------
// Connection and set-up
// ---------------------------------------------------------------------------------------------

void TfrmMain::FormCreate(QObject*) {
    // COM for this thread; "already initialised" is success as well.
    const HRESULT init = CoInitialize(nullptr);
    FComInitialized = SUCCEEDED(init);
    if (FAILED(init)) {
        ShowMessage("Ошибка инициализации COM");
        Application->Terminate();
    } else {
        try {
            if (FAILED(CLSIDFromProgID(L"AutoCAD.Application.16", &FAcadClsid)))
                throw EOleError(
                    "Ошибка при получении CLSID объекта AutoCAD.Application.16\n"
                    "Вероятно AutoCAD 2004 не установлен на компьютере.");
            if (FAILED(CoCreateInstance(FAcadClsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication,
                                        reinterpret_cast<void**>(&AcadApp))))
                throw EOleError(
                    "Ошибка при создании объекта AutoCAD.Application.16\n"
                    "Вероятно AutoCAD 2004 не установлен на компьютере.");
            if (FAILED(AcadApp->GetAcadState(&AcadState)))
                throw EOleError("Ошибка при попытке доступа к флагу активности AutoCad 2004.");
        } catch (const EOleError& error) {
            ShowMessage(error.what());
            Application->Terminate();
        }
    }

    FModified = false;

    for (int i = 0; i < kOptionRowCount; ++i) {
        const ParameterRow& row = kParameterRows[kNumberRows + i];
        TValueListEditor::TItemProp& props = vleMainParameters->ItemProps(kNumberRows + i);
        props.pickList = true;
        props.readOnly = true;
        props.pickItems = {row.options[0], row.options[1]};
    }

    TemplatesDir = ProgramDir() + "/templates/";
    ShowHintPicture("hint.bmp");
}

void TfrmMain::FormDestroy(QObject*) {
    if (AcadApp) AcadApp->Quit();
    if (FComInitialized) CoUninitialize();
    FComInitialized = false;
}

void TfrmMain::mmAboutClick(QObject*) {
    ShowMessage(
        "Квелмар \"Велтор\": расчет и чертежи зажимного приспособления\n"
        "Автор: конструкторская группа \"Квелмар\"");
}

// ---------------------------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------------------------

void TfrmMain::vleMainParametersSelectCell(QObject*, int ACol, int ARow, bool& CanSelect) {
    CanSelect = true;
    if (ARow <= kNumberRows) FSavedCellText = vleMainParameters->Cell(ACol, ARow);
    if (ARow < 1 || ARow > kRows) return;
    const ParameterRow& row = kParameterRows[ARow - 1];
    stParametersHint->setText(Q(row.hint));
    FRunSummaryShown = false;
    if (ARow == kShapeRow)
        ShowHintPicture(IsTriangular(vleMainParameters->Cell(1, kShapeRow)) ? "v1_triangle.bmp" : "v1_rectangle.bmp");
    else
        ShowHintPicture(row.picture);
}

void TfrmMain::vleMainParametersValidate(QObject*, int ACol, int ARow, const std::string& KeyName,
                                         const std::string& KeyValue) {
    if (ARow < 1 || ARow > kNumberRows) return;
    const std::string refusal = ValueRefusal(ARow, KeyName, KeyValue);
    // An accepted value is what a later refusal in this cell gives back.
    if (refusal.empty()) {
        FSavedCellText = KeyValue;
        return;
    }
    ShowMessage(refusal);
    vleMainParameters->SetCell(ACol, ARow, FSavedCellText);
    vleMainParameters->ReturnAfterMessage(ARow);
}

std::string TfrmMain::ValueRefusal(int ARow, const std::string& KeyName, const std::string& KeyValue) const {
    // The message quotes a long value cut short: a project file may hold a value of any length.
    auto refused = [&](const char* reason) { return reason + KeyName + " : " + ValueForMessage(KeyValue); };
    // An option is one of its pick items, letter for letter: the run compares the exact texts.
    if (ARow > kNumberRows) {
        for (const char* item : kParameterRows[ARow - 1].options)
            if (KeyValue == item) return std::string();
        return refused("Значение не входит в список допустимых значений!\n");
    }
    double value = 0.0;
    try {
        value = StrToFloat(KeyValue);
    } catch (const EConvertError&) {
        return refused("Значение не является числом!\n");
    }
    // A bound taken from another row is the text now standing in that row.
    const ParameterRow& row = kParameterRows[ARow - 1];
    const double low = row.minRow != 0 ? StrToFloat(vleMainParameters->Cell(1, row.minRow)) : row.min;
    const double high = row.maxRow != 0 ? StrToFloat(vleMainParameters->Cell(1, row.maxRow)) : row.max;
    if (value < low || value > high) return refused("Значение выходит за пределы допустимого диапазона!\n");
    return std::string();
}

void TfrmMain::EndGridEdit() { vleMainParameters->EndEdit(); }

bool TfrmMain::GridValuesAccepted() {
    // In row order, so that rows 2 and 3 are known to be numbers before they bound rows 3 and 4.
    for (int row = 1; row <= kRows; ++row) {
        const std::string refusal = ValueRefusal(row, vleMainParameters->Cell(0, row), vleMainParameters->Cell(1, row));
        if (refusal.empty()) continue;
        ShowMessage(refusal);
        vleMainParameters->setCurrentCell(row - 1, 1);
        vleMainParameters->ReturnAfterMessage(row);
        return false;
    }
    return true;
}

void TfrmMain::vleMainParametersEnter(QObject*) {
    FSavedCellText = vleMainParameters->Cell(vleMainParameters->SelectionLeft(), vleMainParameters->SelectionTop());
}

void TfrmMain::vleMainParametersSetEditText(QObject*, int ACol, int ARow, const std::string& Value) {
    FModified = true;
    // An edit ends the last run's summary: the hint line shows the row's hint again.
    EndRunSummary(ARow);
    if (ACol == 1 && ARow == kShapeRow) ShowHintPicture(IsTriangular(Value) ? "v1_triangle.bmp" : "v1_rectangle.bmp");
}

void TfrmMain::EndRunSummary(int ARow) {
    if (!FRunSummaryShown) return;
    stParametersHint->setText(ARow >= 1 && ARow <= kRows ? Q(kParameterRows[ARow - 1].hint) : QString());
    FRunSummaryShown = false;
}

void TfrmMain::ShowHintPicture(const std::string& fileName) {
    const std::string graphics = ProgramDir() + "/Graphics/";
    std::string path = graphics + fileName;
    if (!FileExists(path)) path = graphics + "hint.bmp";
    if (!FileExists(path)) return;
    QPixmap picture;
    if (!picture.load(Q(path))) throw EInvalidGraphic("Bitmap image is not valid");
    iHint->setPixmap(picture);
    FHintPictureFile = path;
}

// ---------------------------------------------------------------------------------------------
// The project file
// ---------------------------------------------------------------------------------------------

bool TfrmMain::QuerySave() {
    if (!FModified) return true;
    switch (Application->MessageBox(kSaveQuestion, kSaveCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            // A save that did not happen (its dialog cancelled) ends the command as Cancel does:
            // the work the user asked to keep is not lost. A refused write ends it by its error.
            mmSaveProjectClick(this);
            return !FModified;
        case IDNO: return true;
        default: return false;
    }
}

void TfrmMain::mmSaveProjectClick(QObject*) {
    if (ProjectFileName.empty()) {
        mmSaveProjectAsClick(this);
        return;
    }
    WriteProjectFile(ProjectFileName);
    FModified = false;
}

void TfrmMain::WriteProjectFile(const std::string& fileName) const {
    // The twenty keys in one write: a failed write leaves the file as it was.
    std::vector<std::pair<std::string, std::string>> values;
    for (int row = 1; row <= kRows; ++row) values.emplace_back(kProjectKeys[row - 1], vleMainParameters->Cell(1, row));
    TIniFile(fileName).WriteStrings(kProjectSection, values);
}

void TfrmMain::mmSaveProjectAsClick(QObject*) {
    sdMain.InitialDir = ProgramDir() + "/Projects/";
    if (!sdMain.Execute()) return;
    // The project takes the new name only once it is written there: after a failure the next
    // Save goes to the file it came from.
    WriteProjectFile(sdMain.FileName);
    ProjectFileName = sdMain.FileName;
    FModified = false;
}

void TfrmMain::mmOpenProjectClick(QObject*) {
    if (!QuerySave()) return;
    odMain.InitialDir = ProgramDir() + "/Projects/";
    if (!odMain.Execute()) return;
    // Every value comes from one read of the file, made before the grid changes: a file that
    // another program saves meanwhile gives one of its versions whole, and one that cannot be
    // read (a FIFO, a folder, no read access) leaves the project as it was.
    const TMemIniFile ini(odMain.FileName);
    std::array<std::string, kRows> values;
    for (int row = 1; row <= kRows; ++row) {
        // The default of B4 is the text of row 3 just read.
        const std::string fallback = row == 4 ? values[2] : kParameterRows[row - 1].startValue;
        values[row - 1] = ini.ReadString(kProjectSection, kProjectKeys[row - 1], fallback);
    }
    ProjectFileName = odMain.FileName;
    for (int row = 1; row <= kRows; ++row) vleMainParameters->SetCell(1, row, values[row - 1]);
    FModified = false;
    // The last run's summary was of another project.
    EndRunSummary(vleMainParameters->currentRow() + 1);
}

void TfrmMain::mmNewProjectClick(QObject*) {
    if (!QuerySave()) return;
    ProjectFileName.clear();
    for (int row = 1; row <= kRows; ++row) vleMainParameters->SetCell(1, row, kParameterRows[row - 1].startValue);
    FModified = false;
    EndRunSummary(vleMainParameters->currentRow() + 1);
}

void TfrmMain::mmExitClick(QObject*) {
    if (!QuerySave()) return;
    Application->Terminate();
}

void TfrmMain::FormCloseQuery(QObject*, bool& CanClose) { CanClose = QuerySave(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
    // After termination was asked the window closes without asking again.
    if (Application->Terminated()) {
        event->accept();
        return;
    }
    bool canClose = true;
    bool answered = false;
    RunHandler([&] {
        EndGridEdit();
        FormCloseQuery(this, canClose);
        answered = true;
    });
    if (answered && canClose)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------------
// The drawing run
// ---------------------------------------------------------------------------------------------

std::unique_ptr<JobRun> TfrmMain::BuildJobList() {
    for (int row = 1; row <= kNumberRows; ++row)
        *kParameterRows[row - 1].global = StrToFloat(vleMainParameters->Cell(1, row));
    // An option is 1.0 at the first text of its pick list, 0.0 at any other.
    for (int row = kNumberRows + 1; row <= kRows; ++row)
        *kParameterRows[row - 1].global =
            vleMainParameters->Cell(1, row) == kParameterRows[row - 1].options[0] ? 1.0 : 0.0;
    return std::make_unique<JobRun>(JobTable());
}

void TfrmMain::bCreateDrawingsClick(QObject*) {
    // A sheet's message box must not start a second run inside this one.
    if (FRunning) return;
    // The last run's summary goes first: a run stopped below must not seem to have drawn what
    // the one before it drew.
    EndRunSummary(vleMainParameters->currentRow() + 1);
    // A value the grid would refuse (a project file may hold one) stops the run before anything
    // is asked, saved or drawn.
    if (!GridValuesAccepted()) return;
    if (ProjectFileName.empty()) {
        if (Application->MessageBox(kRunSaveQuestion, kSaveCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        mmSaveProjectClick(this);
        if (ProjectFileName.empty()) return;
    }
    // A folder the drawings cannot be written to as named stops the run once, with its name,
    // before anything is drawn; also a folder just chosen in the save dialog. So does a project
    // that is one of its own drawings, which the run would write over.
    CheckProjectFolder(ProjectFileName);

    // The texts are converted before any job exists and before the server is hidden.
    std::unique_ptr<JobRun> jobs = BuildJobList();

    FRunning = true;
    // The jobs first, then the hint line and the server. The hint line tells what the run saved
    // and where, until another row is selected or a value edited.
    auto cleanUp = [this, &jobs] {
        const QString summary =
            RunSummary(jobs->SavedDrawings(), jobs->Jobs().size(), ExtractFileDir(ProjectFileName), *stParametersHint);
        jobs.reset();
        stParametersHint->setText(summary);
        FRunSummaryShown = true;
        stParametersHint->repaint();
        if (AcadApp) AcadApp->put_Visible(VARIANT_TRUE);
        FRunning = false;
    };
    try {
        if (AcadApp) AcadApp->put_Visible(VARIANT_FALSE);
        jobs->Run([this](std::size_t index, std::size_t count) {
            stParametersHint->setText(Q("Обрабатывается чертеж: № " + IntToStr(static_cast<int>(index) + 1) + " из " +
                                        IntToStr(static_cast<int>(count)) + " ..."));
            // The message loop does not run during the run: the hint line is painted now.
            stParametersHint->repaint();
        });
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}
