// The main window: the parameter grid with its hint line and picture, the button of the drawing
// run, the file menu of the project and the connection to the drawing server.
#pragma once

#include <QMainWindow>

#include <memory>
#include <string>

#include "app/ValueListEditor.h"
#include "platform/com/Com.h"
#include "platform/ui/Dialogs.h"

class JobRun;
class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QMoveEvent;
class QPushButton;
class QShowEvent;
class QTabWidget;

// Where a window's frame stands so that it is at `wanted` or, in each direction where it fits,
// as near to it as keeps it wholly within `area`; in a direction where it is larger than the
// area, at the area's left or top edge. `frame` and `margins` (the frame around the client area)
// are as Qt reports them at the device pixel ratio `ratio`: rounded to logical pixels.
QPoint FramePlace(QPoint wanted, const QRect& area, const QSize& frame, const QMargins& margins, qreal ratio);

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and its components, then runs FormCreate.
    explicit TfrmMain(QWidget* parent = nullptr);
    // Runs FormDestroy.
    ~TfrmMain() override;

    // Components.
    QWidget* ClientArea = nullptr;
    QLabel* iHint = nullptr;
    QPushButton* bCreateDrawings = nullptr;
    QTabWidget* pcOptions = nullptr;
    QWidget* tsMainOptions = nullptr;
    TValueListEditor* vleMainParameters = nullptr;
    QLabel* stParametersHint = nullptr;
    QWidget* tsAdvancedOptions = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* mmFile = nullptr;
    QAction* mmNewProject = nullptr;
    QAction* mmOpenProject = nullptr;
    QAction* mmSaveProject = nullptr;
    QAction* mmSaveProjectAs = nullptr;
    QAction* mmSeparator1 = nullptr;
    QAction* mmExit = nullptr;
    QMenu* mmHelp = nullptr;
    QAction* mmAbout = nullptr;
    TOpenDialog odMain;
    TSaveDialog sdMain;

    // Window events.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);

    // Commands.
    void mmNewProjectClick(QObject* Sender);
    void mmOpenProjectClick(QObject* Sender);
    void mmSaveProjectClick(QObject* Sender);
    void mmSaveProjectAsClick(QObject* Sender);
    void mmExitClick(QObject* Sender);
    void mmAboutClick(QObject* Sender);
    void bCreateDrawingsClick(QObject* Sender);

    // Grid events; row 0 is the title row.
    void vleMainParametersSelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    void vleMainParametersValidate(QObject* Sender, int ACol, int ARow, const std::string& KeyName,
                                   const std::string& KeyValue);
    void vleMainParametersEnter(QObject* Sender);
    void vleMainParametersSetEditText(QObject* Sender, int ACol, int ARow, const std::string& Value);

    // State, for inspection.
    bool Modified() const { return FModified; }
    const std::string& SavedCellText() const { return FSavedCellText; }
    const CLSID& AcadClsid() const { return FAcadClsid; }
    // Full path of the picture iHint shows last ("" before the first).
    const std::string& HintPictureFile() const { return FHintPictureFile; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateComponents();
    void CreateMenu();
    // Stands the window at its place, or as near to it as keeps its frame wholly on the screen.
    void PlaceOnScreen();
    void ShowHintPicture(const std::string& fileName);
    // Ends the last run's summary, if the hint line shows it: the line shows the hint of row
    // `ARow` instead, as when the row is selected (nothing for a row out of the grid's range).
    void EndRunSummary(int ARow);
    // The grid's rule for a value: the message that refuses the text, or "" when it is a number
    // within the row's bounds (rows 1 to 17) or one of the row's pick items (rows 18 to 20). A
    // bound row (2 or 3) that is not a number throws the conversion error.
    std::string ValueRefusal(int ARow, const std::string& KeyName, const std::string& KeyValue) const;
    // Ends the grid's edit in progress as leaving the cell does (validated, then kept).
    void EndGridEdit();
    // Checks every row with the grid's rule; the first refused value is reported and its row
    // selected, and the answer is false.
    bool GridValuesAccepted();
    // Converts the grid's texts into the design parameters, then makes the run's jobs.
    std::unique_ptr<JobRun> BuildJobList();
    // The twenty values of the grid into the project file `fileName`, in one write.
    void WriteProjectFile(const std::string& fileName) const;
    // The save question; false when the command that asked it is to end: Cancel, or Yes and a
    // save that did not happen.
    bool QuerySave();
    std::string ProgramDir() const;

    std::string FSavedCellText;
    bool FModified = false;
    CLSID FAcadClsid{};
    std::string FHintPictureFile;
    bool FComInitialized = false;
    bool FRunning = false;
    bool FPlacedWithFrame = false;
    // The hint line shows the last run's summary.
    bool FRunSummaryShown = false;
};
