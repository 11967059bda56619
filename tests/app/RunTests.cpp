#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <utility>

#include "app/jobs/JobTable.h"
#include "app/data/DesignParams.h"
#include "assembly/AssemblySheets.h"
#include "parts/SheetProcedures.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TimeBounds.h"

namespace fs = std::filesystem;

namespace apptest {
namespace {

// What a sheet procedure saw while it ran.
struct Observation {
    int position;             // its place in the table
    std::size_t index;        // its job's place in DrawingJobs
    std::size_t jobCount;
    std::string hint;
    VARIANT_BOOL visible;
    _tag_DRAWINGPARAMS* job;
    bool earlierJobsKept;  // every earlier job still in the list with what its procedure stored
    double b1, b4, v1, v2, v3;
};
std::vector<Observation> observations;
QLabel* observedHint = nullptr;
int throwAt = -1;               // the position whose procedure throws
std::set<int> savedPositions;   // the positions whose procedure saves its drawing
bool anotherRunWrites = false;  // the file of each job's drawing is written meanwhile, as by another run

template <int Position>
void ObservingProc(_tag_DRAWINGPARAMS* job) {
    Observation o{};
    o.position = Position;
    o.jobCount = DrawingJobs.size();
    o.index = DrawingJobs.size();
    for (std::size_t i = 0; i < DrawingJobs.size(); ++i)
        if (DrawingJobs[i] == job) o.index = i;
    o.hint = observedHint->text().toStdString();
    o.visible = VARIANT_TRUE;
    if (AcadApp) AcadApp->get_Visible(&o.visible);
    o.job = job;
    o.earlierJobsKept = o.index < DrawingJobs.size();
    for (std::size_t i = 0; i < o.index && i < DrawingJobs.size(); ++i)
        o.earlierJobsKept = o.earlierJobsKept && DrawingJobs[i]->type == static_cast<int>(i) + 1 &&
                            DrawingJobs[i]->dimensionParams.size() == 1;
    o.b1 = B1;
    o.b4 = B4;
    o.v1 = V1;
    o.v2 = V2;
    o.v3 = V3;
    // The job reaches its procedure with a zero header and empty maps; it keeps what it stores.
    EXPECT_EQ(job->type, 0);
    EXPECT_TRUE(job->dimensionParams.empty());
    EXPECT_FALSE(job->saved);
    job->type = Position;
    job->dimensionParams["D" + std::to_string(Position) + "R1"] = Position;
    job->saved = savedPositions.contains(Position);
    if (anotherRunWrites)
        fs::copy_file(testsupport::SourceDir() / "templates" / "a4.dxf",
                      fs::path(ProjectFileName).parent_path() / DrawingFileName(Position),
                      fs::copy_options::overwrite_existing);
    observations.push_back(o);
    if (Position == throwAt) throw std::runtime_error("sheet procedure failed");
}

// Whether the label shows every line of its text whole, read from its pixels: made larger, the
// same label has ink only within the rectangle its contents have at its own size, and there the
// same pixels as at its own size. (A band of one pixel along the frame is left to the frame,
// which a scaled label draws partly inside its contents.)
bool ShowsItsTextWhole(QLabel& label) {
    const QSize size = label.size();
    const QSize larger(400, 400);
    const QImage shown = label.grab().toImage();
    label.resize(size + larger);
    const QImage large = label.grab().toImage();
    const QRect largeContents = label.contentsRect();
    label.resize(size);
    const qreal ratio = shown.devicePixelRatio();
    auto device = [ratio](const QRect& r) {
        return QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                     qRound(r.height() * ratio));
    };
    const QRect inside = device(label.contentsRect().adjusted(1, 1, -1, -1));
    const QRect room = device(largeContents.adjusted(1, 1, -1, -1));
    const QPoint empty(size.width() + larger.width() / 2, size.height() + larger.height() / 2);
    const QRgb background = large.pixel(qRound(empty.x() * ratio), qRound(empty.y() * ratio));
    for (int y = room.top(); y <= room.bottom(); ++y)
        for (int x = room.left(); x <= room.right(); ++x) {
            const QRgb ink = large.pixel(x, y);
            if (inside.contains(x, y) ? shown.pixel(x, y) != ink : ink != background) return false;
        }
    return true;
}

// The hint line after a run, read back: the count of drawings saved, the folder (its lines
// joined), the count of sheets not saved (0 without that line).
struct RunSummary {
    int saved = -1;
    std::string folder;
    int failed = 0;
    bool shownWhole = false;  // every line of it whole, from the hint line's pixels
};
RunSummary ReadRunSummary(QLabel& hint) {
    RunSummary summary;
    summary.shownWhole = ShowsItsTextWhole(hint);
    QString folder;
    for (const QString& line : hint.text().split('\n')) {
        const QString text = line.mid(1);  // after the blank that begins every line
        EXPECT_TRUE(line.startsWith(' ')) << line.toStdString();
        // The folder stands after the count where it fits there, else on lines of its own.
        if (text.startsWith("Создано чертежей: ") && text.contains(" в папке")) {
            summary.saved = text.section(' ', 2, 2).toInt();
            folder += text.section(" в папке", 1).mid(1);
        } else if (text.startsWith("Не удалось создать: ")) {
            summary.failed = text.section(' ', 3, 3).toInt();
        } else {
            folder += text;
        }
    }
    EXPECT_TRUE(folder.startsWith("«") && folder.endsWith("»")) << hint.text().toStdString();
    summary.folder = folder.mid(1, folder.size() - 2).toStdString();
    return summary;
}

// Whether a summary's folder is `folder`: whole, or cut short in its middle where the hint line
// has too few lines for it.
bool NamesFolder(const std::string& shown, const std::string& folder) {
    if (shown == folder) return true;
    const std::size_t cut = shown.find("…");
    if (cut == std::string::npos) return false;
    const std::string head = shown.substr(0, cut);
    const std::string tail = shown.substr(cut + std::string("…").size());
    return head.size() + tail.size() < folder.size() && folder.starts_with(head) && folder.ends_with(tail);
}

template <int... P>
std::vector<TDrawProc> ObservingTable(std::integer_sequence<int, P...>) {
    return {&ObservingProc<P + 1>...};
}

class Run : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        observations.clear();
        throwAt = -1;
        savedPositions.clear();
        anotherRunWrites = false;
        table_ = ObservingTable(std::make_integer_sequence<int, 16>());
        SetJobTableForTests(&table_);
    }
    void TearDown() override {
        SetJobTableForTests(nullptr);
        WindowTest::TearDown();
    }
    void OpenNamedProject() {
        OpenWindow();
        observedHint = form_->stParametersHint;
        dialogs_.files = {(Projects() / "run.vlt").string()};
        form_->mmSaveProjectAs->trigger();
        ASSERT_FALSE(ProjectFileName.empty());
    }
    VARIANT_BOOL Visible() {
        VARIANT_BOOL visible = VARIANT_TRUE;
        AcadApp->get_Visible(&visible);
        return visible;
    }
    void ExpectCompleteRun() {
        ASSERT_EQ(observations.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i) {
            SCOPED_TRACE(i);
            const Observation& o = observations[i];
            EXPECT_EQ(o.position, static_cast<int>(i) + 1);
            EXPECT_EQ(o.index, i);
            EXPECT_EQ(o.jobCount, 16u);
            EXPECT_EQ(o.hint, "Обрабатывается чертеж: № " + std::to_string(i + 1) + " из 16 ...");
            EXPECT_EQ(o.visible, VARIANT_FALSE);
            EXPECT_TRUE(o.earlierJobsKept);
            if (i > 0) {
                EXPECT_NE(o.job, observations[i - 1].job);
            }
        }
        EXPECT_TRUE(DrawingJobs.empty());
        // The observing sheets save no drawing.
        const RunSummary summary = ReadRunSummary(*form_->stParametersHint);
        EXPECT_EQ(summary.saved, 0);
        EXPECT_EQ(summary.failed, 16);
        EXPECT_TRUE(NamesFolder(summary.folder, fs::path(ProjectFileName).parent_path().string())) << summary.folder;
        EXPECT_TRUE(summary.shownWhole) << HintText();
        EXPECT_EQ(Visible(), VARIANT_TRUE);
    }
    std::vector<TDrawProc> table_;
};

TEST(JobTable, HoldsTheSixteenSheetProceduresInRunOrder) {
    const std::vector<TDrawProc> expected = {
        DrawHandwheelSheet,      DrawRodSheet,           DrawClampBaseSheet,       DrawClampPressingPartSheet,
        DrawCentralGuideRodSheet, DrawLegBaseSheet,      DrawLegSheet,             DrawFootSheet,
        DrawClampFixingBaseSheet, DrawClampHandwheelSheet, DrawClampSpringSheet,   DrawClampGuideRodSheet,
        DrawStopSheet,           DrawBracketSheet,       DrawAssemblySheet,        FillSpecificationSheet};
    EXPECT_EQ(SheetProcedureTable(), expected);
    EXPECT_EQ(JobTable(), expected);
}

TEST_F(Run, DrawsEveryJobInOrderWithProgressAndCleansUp) {
    OpenNamedProject();
    TypeValue(1, "14,5");
    PickValue(18, "Квадратная");
    PickValue(20, "Нет");
    AcadApp->put_Visible(VARIANT_TRUE);
    ClickButton();
    ExpectCompleteRun();
    EXPECT_DOUBLE_EQ(observations[0].b1, 14.5);
    EXPECT_DOUBLE_EQ(observations[0].b4, 200.0);
    EXPECT_EQ(observations[0].v1, 0.0);
    EXPECT_EQ(observations[0].v2, 1.0);
    EXPECT_EQ(observations[0].v3, 0.0);
    // A named project is neither asked about nor saved, even with unsaved changes.
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    EXPECT_TRUE(form_->Modified());

    // A second run builds its own sixteen jobs.
    observations.clear();
    ClickButton();
    ExpectCompleteRun();
}

TEST_F(Run, AnUnnamedProjectIsSavedFirst) {
    OpenWindow();
    observedHint = form_->stParametersHint;
    struct Case {
        int answer;
        const char* file;  // "" cancels the save dialog
        bool draws;
    };
    for (const Case& c : {Case{IDNO, "", false}, Case{IDYES, "", false}, Case{IDYES, "named", true}}) {
        SCOPED_TRACE(std::to_string(c.answer) + " " + c.file);
        dialogs_.messages.clear();
        dialogs_.answers = {c.answer};
        dialogs_.files = {*c.file ? (Projects() / c.file).string() : std::string()};
        dialogs_.fileDialogs.clear();
        ClickButton();
        ASSERT_FALSE(dialogs_.messages.empty());
        EXPECT_EQ(dialogs_.messages[0].text, "Для продолжения необходимо сохранить текущий файл проекта.\nСохранить?");
        EXPECT_EQ(dialogs_.messages[0].caption, "Запрос на сохранение");
        EXPECT_EQ(dialogs_.messages[0].flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(dialogs_.messages[0].owned);
        EXPECT_EQ(dialogs_.fileDialogs.size(), c.answer == IDYES ? 1u : 0u);
        EXPECT_EQ(observations.size(), c.draws ? 16u : 0u);
        EXPECT_EQ(ProjectFileName.empty(), !c.draws);
    }
    EXPECT_TRUE(fs::exists(Projects() / "named.vlt"));
    ExpectCompleteRun();
}

// Before anything is drawn, every value is checked with the grid's own rules; the first value
// refused stops the run with the grid's message and selects its row.
TEST_F(Run, AValueTheGridWouldRefuseStopsTheRunAndSelectsItsRow) {
    const std::string range = "Значение выходит за пределы допустимого диапазона!\n";
    const std::string notANumber = "Значение не является числом!\n";
    const std::string option = "Значение не входит в список допустимых значений!\n";
    struct Case {
        const char* values;  // of the project file
        int row;
        std::string message;  // first line
        const char* value;
    };
    const Case cases[] = {
        {"B1=100", 1, range, "100"},
        {"B13=0", 13, range, "0"},
        {"B8=-200", 8, range, "-200"},
        {"B2=1e300", 2, range, "1e300"},
        {"B1=15\nB5=abc", 5, notANumber, "abc"},
        {"B2=240\nB3=250", 3, range, "250"},  // above the bound that row 2 gives
        {"B2=300\nB3=250\nB4=220", 4, range, "220"},
        {"B2=abc\nB3=250", 2, notANumber, "abc"},  // a bound that is no number is reported first
        {"B17=81\nB16=27", 16, range, "27"},       // the first row that fails
        // An option is one of its pick items letter for letter.
        {"V1=треугольная", 18, option, "треугольная"},
        {"V2=Yes", 19, option, "Yes"},
        {"V3=нет", 20, option, "нет"},
        {"B1=17\nV1=Квадрат", 1, range, "17"},
    };
    OpenNamedProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        const fs::path file = Projects() / "bad.vlt";
        WriteFile(file, std::string("[Main Parameters]\n") + c.values + "\n");
        dialogs_.files = {file.string()};
        form_->mmOpenProject->trigger();
        ASSERT_EQ(ProjectFileName, file.string()) << "the file is opened";
        EXPECT_EQ(Value(c.row), c.value);
        dialogs_.messages.clear();
        form_->vleMainParameters->setCurrentCell(0, 1);
        B1 = -1.0;
        // Hidden by hand: a run that got as far as hiding it would show it at its end.
        AcadApp->put_Visible(VARIANT_FALSE);
        ClickButton();
        ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
        EXPECT_EQ(dialogs_.messages[0].text, c.message + form_->vleMainParameters->Cell(0, c.row) + " : " + c.value);
        EXPECT_EQ(form_->vleMainParameters->currentRow() + 1, c.row);
        EXPECT_EQ(form_->vleMainParameters->currentColumn(), 1);
        EXPECT_TRUE(observations.empty());
        EXPECT_TRUE(DrawingJobs.empty());
        EXPECT_EQ(Visible(), VARIANT_FALSE);
        EXPECT_DOUBLE_EQ(B1, -1.0);  // nothing converted
    }
}

// An unnamed project can hold a refused value too (row 3 stays when row 2 is lowered): the run
// reports it before it asks for the project to be saved.
TEST_F(Run, TheCheckComesBeforeTheSaveQuestion) {
    OpenWindow();
    observedHint = form_->stParametersHint;
    TypeValue(2, "250");
    TypeValue(3, "250");
    TypeValue(2, "200");
    ASSERT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    dialogs_.answers = {IDYES};
    ClickButton();
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_EQ(dialogs_.messages[0].text,
              "Значение выходит за пределы допустимого диапазона!\n[B3] Минимально допустимое раздвижене ножек разных "
              "баз : 250");
    EXPECT_TRUE(dialogs_.fileDialogs.empty());
    EXPECT_TRUE(observations.empty());
    EXPECT_EQ(form_->vleMainParameters->currentRow() + 1, 3);
}

// The edit in progress is ended first: a refused text is put back and the run draws that.
TEST_F(Run, AnEditInProgressIsEndedBeforeTheRun) {
    OpenNamedProject();
    for (const char* typed : {"14,5", "99"}) {
        SCOPED_TRACE(typed);
        observations.clear();
        dialogs_.log.clear();
        TypeInto(1, typed);
        form_->bCreateDrawings->click();  // without taking the focus from the editor
        const bool refused = std::string(typed) == "99";
        EXPECT_EQ(dialogs_.log.size(), refused ? 1u : 0u) << dialogs_.Texts();
        ASSERT_EQ(observations.size(), 16u);
        EXPECT_DOUBLE_EQ(observations[0].b1, 14.5);  // a refused text gives way to the one before it
    }
}

TEST_F(Run, AnExceptionFromASheetStillCleansUp) {
    OpenNamedProject();
    throwAt = 3;
    ClickButton();
    ASSERT_EQ(observations.size(), 3u);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "sheet procedure failed");
    EXPECT_EQ(dialogs_.messages[0].caption, "Квелмар \"Велтор\"");
    EXPECT_TRUE(DrawingJobs.empty());
    // The three sheets that ran saved nothing; the thirteen after them never ran.
    EXPECT_EQ(ReadRunSummary(*form_->stParametersHint).failed, 16);
    EXPECT_EQ(Visible(), VARIANT_TRUE);
    // The window goes on: the next run is complete.
    throwAt = -1;
    observations.clear();
    ClickButton();
    ExpectCompleteRun();
}

// After a run the hint line says how many drawings were saved, in which folder, and how many
// sheets were not: a drawing counts only when this run wrote its file. It stays until another
// row is selected or a value edited.
TEST_F(Run, TheHintLineSaysHowManyDrawingsWereSavedAndWhere) {
    SetJobTableForTests(nullptr);  // the real sheets
    fs::copy(testsupport::SourceDir() / "templates", Folder() / "templates");
    OpenNamedProject();
    const std::string folder = Projects().string();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int saved;
    };
    const Case cases[] = {
        {"every sheet", [] {}, 16},
        // A folder where sheet 3's drawing goes: its save fails, reported by the sheet.
        {"a folder in the way",
         [&] {
             fs::remove(Projects() / "drw_3.dxf");
             fs::create_directory(Projects() / "drw_3.dxf");
         },
         15},
        // The assembly's template gone: its drawing of the run before stays, and is not counted.
        {"a template missing",
         [&] {
             fs::remove(Projects() / "drw_3.dxf");
             fs::remove(Folder() / "templates" / "a1.dxf");
         },
         15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        dialogs_.messages.clear();
        ClickButton();
        EXPECT_EQ(dialogs_.messages.empty(), c.saved == 16) << dialogs_.Texts();
        const RunSummary summary = ReadRunSummary(*form_->stParametersHint);
        EXPECT_EQ(summary.saved, c.saved);
        EXPECT_EQ(summary.failed, 16 - c.saved);
        EXPECT_TRUE(NamesFolder(summary.folder, folder)) << summary.folder;
        EXPECT_TRUE(summary.shownWhole) << HintText();
    }
    EXPECT_TRUE(fs::exists(Projects() / "drw_composition.dxf"));

    // Nothing else takes it away; another row or an edit does.
    const std::string shown = HintText();
    QCoreApplication::processEvents();
    EXPECT_EQ(HintText(), shown);
    SelectCell(5);
    EXPECT_EQ(HintText(), " Расстояние между ножками одной базы \n Min: 120, Max: 180");
    ClickButton();
    ASSERT_EQ(HintText().rfind(" Создано чертежей: ", 0), 0u);
    TypeInto(5, "130");
    EXPECT_EQ(HintText(), " Расстояние между ножками одной базы \n Min: 120, Max: 180");
}

// A folder whose name does not fit the hint line's lines is cut short in its middle: the count
// of sheets not saved stays in sight.
TEST_F(Run, ALongFolderNameIsCutShortAndTheCountsStayInSight) {
    std::string deep = Projects().string();
    for (int i = 0; i < 12; ++i) deep += "/папка-номер-" + std::to_string(i);
    fs::create_directories(deep);
    OpenWindow();
    observedHint = form_->stParametersHint;
    dialogs_.files = {deep + "/p.vlt"};
    form_->mmSaveProjectAs->trigger();
    ClickButton();
    const RunSummary summary = ReadRunSummary(*form_->stParametersHint);
    EXPECT_EQ(summary.saved, 0);
    EXPECT_EQ(summary.failed, 16);
    EXPECT_TRUE(summary.shownWhole) << HintText();
    EXPECT_NE(summary.folder, deep);
    EXPECT_TRUE(NamesFolder(summary.folder, deep)) << summary.folder;
    EXPECT_EQ(summary.folder.substr(0, 5), deep.substr(0, 5));
    EXPECT_EQ(summary.folder.substr(summary.folder.size() - 9), deep.substr(deep.size() - 9));
}

// The summary counts the sheets whose own save wrote their drawing, as the kit marked them:
// drawings that another run writes into the folder meanwhile do not count, and a run that a
// sheet ended counts the sheets saved before it.
TEST_F(Run, TheSummaryCountsTheSheetsThatSavedTheirDrawing) {
    OpenNamedProject();
    std::set<int> every;
    for (int position = 1; position <= 16; ++position) every.insert(position);
    std::set<int> allButTheAssembly = every;
    allButTheAssembly.erase(15);
    struct Case {
        const char* what;
        std::set<int> saved;
        int throwsAt;
        bool anotherRunWrites;
        int count;
    };
    const Case cases[] = {
        {"every sheet", every, -1, false, 16},
        {"all but the assembly", allButTheAssembly, -1, false, 15},
        {"none, while another run writes the files", {}, -1, true, 0},
        {"two before a sheet that throws", {1, 2, 5}, 4, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        savedPositions = c.saved;
        throwAt = c.throwsAt;
        observations.clear();
        dialogs_.messages.clear();
        anotherRunWrites = c.anotherRunWrites;
        ClickButton();
        EXPECT_EQ(dialogs_.messages.size(), c.throwsAt > 0 ? 1u : 0u) << dialogs_.Texts();
        const RunSummary summary = ReadRunSummary(*form_->stParametersHint);
        EXPECT_EQ(summary.saved, c.count);
        EXPECT_EQ(summary.failed, 16 - c.count);
        EXPECT_TRUE(summary.shownWhole) << HintText();
    }
}

// The summary tells of the run just made: a new project, another project opened and the start of
// the next run take it away, the last also when that run is stopped before it draws. The hint
// line then shows the current row's hint.
TEST_F(Run, TheSummaryGoesWithANewOrOpenedProjectAndAtTheNextRun) {
    OpenNamedProject();
    const fs::path project = ProjectFileName;
    SelectCell(5);
    const std::string rowHint = HintText();
    ASSERT_EQ(rowHint, " Расстояние между ножками одной базы \n Min: 120, Max: 180");
    auto summaryShown = [&] { return HintText().rfind(" Создано чертежей: ", 0) == 0; };
    auto run = [&] {
        ClickButton();
        return summaryShown();
    };

    ASSERT_TRUE(run());
    form_->mmNewProject->trigger();
    EXPECT_EQ(HintText(), rowHint);

    // Open: a cancelled dialog changes nothing; a project opened ends the summary.
    const fs::path other = Projects() / "other" / "other.vlt";
    fs::create_directories(other.parent_path());
    WriteFile(other, "[Main Parameters]\nB1=15\n");
    dialogs_.files = {project.string()};
    form_->mmOpenProject->trigger();
    ASSERT_TRUE(run());
    dialogs_.files = {""};
    form_->mmOpenProject->trigger();
    EXPECT_TRUE(summaryShown()) << HintText();
    dialogs_.files = {other.string()};
    form_->mmOpenProject->trigger();
    ASSERT_EQ(ProjectFileName, other.string());
    EXPECT_EQ(HintText(), rowHint);

    // A run that the folder check stops: the earlier run's summary does not stay.
    ASSERT_TRUE(run());
    fs::remove_all(other.parent_path());
    dialogs_.messages.clear();
    observations.clear();
    ClickButton();
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_TRUE(observations.empty());
    EXPECT_EQ(HintText(), rowHint);
}

// Runs at whatever scale the process has (the test below starts it at 1, 2 and 3): with one
// sheet not saved, a folder whose name would take four or five lines of the hint line is cut
// short in its middle, and the count's line and the failures' line stand whole.
using RunSummaryOnScreen = Run;
TEST_F(RunSummaryOnScreen, TheCountsStandWholeBesideAFolderOfFourOrFiveLines) {
    OpenWindow();
    observedHint = form_->stParametersHint;
    QLabel& hint = *form_->stParametersHint;
    std::printf("device pixel ratio %g\n", hint.devicePixelRatioF());
    std::fflush(stdout);
    savedPositions = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    const int lineWidth = hint.contentsRect().width();
    auto linesOf = [&](const std::string& folder) {
        return hint.fontMetrics().horizontalAdvance(QString::fromStdString(" «" + folder + "»")) /
               static_cast<double>(lineWidth);
    };
    std::string deep = Projects().string();
    int runs = 0;
    for (int depth = 0; linesOf(deep) < 5.0; ++depth) {
        deep += "/каталог-" + std::to_string(depth);
        if (linesOf(deep) < 3.0) continue;
        SCOPED_TRACE(deep);
        fs::create_directories(deep);
        dialogs_.files = {deep + "/p.vlt"};
        form_->mmSaveProjectAs->trigger();
        ASSERT_EQ(ProjectFileName, deep + "/p.vlt");
        ClickButton();
        ++runs;
        const RunSummary summary = ReadRunSummary(hint);
        EXPECT_EQ(summary.saved, 15);
        EXPECT_EQ(summary.failed, 1);
        EXPECT_TRUE(summary.shownWhole) << HintText();
        EXPECT_NE(summary.folder, deep);
        EXPECT_TRUE(NamesFolder(summary.folder, deep)) << summary.folder;
    }
    EXPECT_GT(runs, 3);
}

TEST_F(Run, TheSummarysCountsStandWholeAtScalesOneToThree) {
    for (const std::string scale : {"1", "2", "3"}) {
        SCOPED_TRACE("scale " + scale);
        const auto [exitCode, output] =
            RunOnScreen(Folder(), "RunSummaryOnScreen.TheCountsStandWholeBesideAFolderOfFourOrFiveLines",
                        QSize(1920, 1080), scale.c_str());
        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_NE(output.find("device pixel ratio " + scale + "\n"), std::string::npos) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}

// A value of millions of characters (a project file may hold one) is refused within a second,
// by a message of normal size: the value is quoted cut short, with its length.
TEST_F(Run, AHugeValueIsRefusedQuicklyWithTheValueCutShortInTheMessage) {
    std::string letters;
    for (int i = 0; i < 1000000; ++i) letters += "Ж";
    struct Case {
        const char* key;
        int row;
        std::string value;
        std::string message;  // after the key text and " : "
    };
    const Case cases[] = {
        {"B1", 1, std::string(2000000, '7'), std::string(40, '7') + "… (всего 2000000 знаков)"},
        {"B8", 8, "250," + std::string(2000000, '0'), "250," + std::string(36, '0') + "… (всего 2000004 знака)"},
        {"V1", 18, letters, letters.substr(0, 80) + "… (всего 1000000 знаков)"},
    };
    const std::string reasons[] = {"Значение не является числом!\n",
                                   "Значение выходит за пределы допустимого диапазона!\n",
                                   "Значение не входит в список допустимых значений!\n"};
    OpenNamedProject();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        const fs::path file = Projects() / (std::string(c.key) + ".vlt");
        WriteFile(file, "[Main Parameters]\r\n" + std::string(c.key) + "=" + c.value + "\r\n");
        dialogs_.messages.clear();
        const auto start = std::chrono::steady_clock::now();
        dialogs_.files = {file.string()};
        form_->mmOpenProject->trigger();
        ClickButton();
        QCoreApplication::processEvents();  // the editor back on the refused row
        EXPECT_LT(std::chrono::steady_clock::now() - start, testsupport::kLinearStepBound);
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].text, reasons[i] + form_->vleMainParameters->Cell(0, c.row) + " : " + c.message);
        EXPECT_TRUE(observations.empty());
        EXPECT_EQ(Value(c.row), c.value);
    }
}

// The drawings go to the project's folder by the name the drawing server receives, which is
// Unicode text: a folder whose name is not UTF-8 is refused once, naming it, and nothing is
// drawn, neither there nor in a folder whose name is the one the server would have made of it.
TEST_F(Run, AProjectFolderWhoseNameIsNotUtf8IsRefusedOnceAndNothingIsDrawn) {
    SetJobTableForTests(nullptr);  // the real sheets
    fs::copy(testsupport::SourceDir() / "templates", Folder() / "templates");
    const fs::path bad = Projects() / "bad\xff\xfeutf";
    const fs::path lookAlike = Projects() / "bad\uFFFD\uFFFDutf";
    fs::create_directories(bad);
    fs::create_directories(lookAlike);
    const std::string message = "Имя папки проекта «" + Projects().string() +
                                "/bad\\xFF\\xFEutf» не в кодировке UTF-8: чертежи не могут быть сохранены в ней. "
                                "Переименуйте папку или сохраните проект в другой.";
    OpenWindow();
    for (bool chosenAtTheQuestion : {true, false}) {
        SCOPED_TRACE(chosenAtTheQuestion ? "saved at the run's question" : "opened");
        dialogs_.messages.clear();
        if (chosenAtTheQuestion) {
            dialogs_.answers = {IDYES};
            dialogs_.files = {(bad / "p.vlt").string()};
        } else {
            dialogs_.files = {(bad / "p.vlt").string()};
            form_->mmOpenProject->trigger();
        }
        ClickButton();
        ASSERT_EQ(ProjectFileName, (bad / "p.vlt").string());
        ASSERT_FALSE(dialogs_.messages.empty());
        EXPECT_EQ(dialogs_.messages.back().text, message);
        EXPECT_EQ(dialogs_.messages.size(), chosenAtTheQuestion ? 2u : 1u) << dialogs_.Texts();
        EXPECT_EQ(std::distance(fs::directory_iterator(bad), fs::directory_iterator()), 1);  // p.vlt
        EXPECT_TRUE(fs::is_empty(lookAlike));
        EXPECT_TRUE(DrawingJobs.empty());
    }
    // The same project in a folder the server can take is drawn.
    dialogs_.messages.clear();
    fs::rename(bad, Projects() / "good");
    ProjectFileName = (Projects() / "good" / "p.vlt").string();
    ClickButton();
    EXPECT_TRUE(fs::exists(Projects() / "good" / "drw_spec.dxf")) << dialogs_.Texts();
}

}  // namespace
}  // namespace apptest
