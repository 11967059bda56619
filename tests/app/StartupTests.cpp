#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

#include "acad/AutoCAD_TLB.h"
#include "app/data/DesignParams.h"
#include "platform/ui/Forms.h"
#include "server/Server.h"
#include "tests/app/WindowFixture.h"

namespace apptest {
namespace {

const char* const kClsidMessage =
    "Ошибка при получении CLSID объекта AutoCAD.Application.16\nВероятно AutoCAD 2004 не установлен на компьютере.";
const char* const kStateMessage = "Ошибка при попытке доступа к флагу активности AutoCad 2004.";

// An automation server whose state object cannot be had: the one failure the real server does
// not produce. It counts the requests to quit.
class NoStateAcad : public ComObject<IAcadApplication> {
public:
    static inline int quits = 0;
    HRESULT put_Visible(VARIANT_BOOL) override { return S_OK; }
    HRESULT get_Visible(VARIANT_BOOL* visible) override {
        *visible = VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_Documents(IAcadDocuments**) override { return E_NOTIMPL; }
    HRESULT get_ActiveDocument(IAcadDocument**) override { return E_NOTIMPL; }
    HRESULT GetAcadState(IAcadState** state) override {
        *state = nullptr;
        return ReportComError(E_FAIL, L"no state object");
    }
    HRESULT Quit() override {
        ++quits;
        return S_OK;
    }
};

// Every start-up ends with the pick lists, the templates folder and the general picture set.
void ExpectSetUpDone(TfrmMain& form, const std::string& folder) {
    const char* const items[3][2] = {{"Треугольная", "Квадратная"}, {"Да", "Нет"}, {"Да", "Нет"}};
    for (int i = 0; i < 3; ++i) {
        const TValueListEditor::TItemProp& props = form.vleMainParameters->ItemProps(17 + i);
        EXPECT_TRUE(props.pickList);
        EXPECT_TRUE(props.readOnly);
        EXPECT_EQ(props.pickItems, (std::vector<std::string>{items[i][0], items[i][1]}));
    }
    for (int i = 0; i < 17; ++i) EXPECT_FALSE(form.vleMainParameters->ItemProps(i).pickList);
    EXPECT_EQ(TemplatesDir, folder + "/templates/");
    EXPECT_EQ(std::filesystem::path(form.HintPictureFile()).filename(), "hint.bmp");
    EXPECT_FALSE(form.Modified());
}

using Startup = WindowTest;

TEST_F(Startup, ConnectsToTheDrawingServer) {
    OpenWindow();
    EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.Texts();
    EXPECT_FALSE(Application->Terminated());
    ASSERT_TRUE(AcadApp);
    ASSERT_TRUE(AcadState);
    CLSID registered{};
    ASSERT_EQ(CLSIDFromProgID(L"AutoCAD.Application.16", &registered), S_OK);
    EXPECT_EQ(form_->AcadClsid(), registered);
    ExpectSetUpDone(*form_, Folder().string());
    EXPECT_TRUE(ShowsPicture("hint.bmp"));
}

TEST_F(Startup, WithoutTheServerSaysSoOnceAndCloses) {
    UnregisterDrawingServer();
    OpenWindow();
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_EQ(dialogs_.messages[0].text, kClsidMessage);
    EXPECT_EQ(dialogs_.messages[0].caption, "Квелмар \"Велтор\"");
    EXPECT_EQ(dialogs_.messages[0].flags, MB_OK);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(AcadApp);
    ExpectSetUpDone(*form_, Folder().string());
    // The message loop ends as soon as it starts.
    Application->Run();
    CloseWindow();
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    RegisterDrawingServer();
}

TEST_F(Startup, WithoutAStateObjectSaysSoAndQuitsTheServerAtTheEnd) {
    CoRegisterClass(AcadProgId, CLSID_AcadApplication, [](REFIID riid, void** ppv) {
        auto* app = new NoStateAcad;
        const HRESULT hr = app->QueryInterface(riid, ppv);
        app->Release();
        return hr;
    });
    NoStateAcad::quits = 0;
    OpenWindow();
    ASSERT_EQ(dialogs_.messages.size(), 1u) << dialogs_.Texts();
    EXPECT_EQ(dialogs_.messages[0].text, kStateMessage);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(AcadApp);
    EXPECT_FALSE(AcadState);
    ExpectSetUpDone(*form_, Folder().string());
    EXPECT_EQ(NoStateAcad::quits, 0);
    CloseWindow();
    EXPECT_EQ(NoStateAcad::quits, 1);
    AcadApp.Reset();
    UnregisterDrawingServer();
    RegisterDrawingServer();
}

TEST_F(Startup, WindowHasItsFixedLayoutCaptionsAndMenu) {
    OpenWindow();
    TfrmMain& f = *form_;
    EXPECT_EQ(f.windowTitle().toStdString(), "Квелмар \"Тарвелин\"");
    EXPECT_EQ(f.ClientArea->size(), QSize(632, 432));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());  // not resizable
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.iHint->geometry(), QRect(8, 8, 265, 385));
    EXPECT_EQ(f.bCreateDrawings->geometry(), QRect(8, 400, 265, 25));
    EXPECT_EQ(f.bCreateDrawings->text().toStdString(), "Рассчитать и создать чертежи");
    EXPECT_EQ(f.pcOptions->geometry(), QRect(280, 0, 345, 425));
    EXPECT_EQ(f.pcOptions->currentWidget(), f.tsMainOptions);
    EXPECT_EQ(f.pcOptions->tabText(0).toStdString(), "Параметры");
    EXPECT_EQ(f.pcOptions->tabText(1).toStdString(), "Дополнительные возможности");
    EXPECT_FALSE(f.pcOptions->isTabVisible(1));
    EXPECT_EQ(f.vleMainParameters->geometry(), QRect(8, 8, 321, 313));
    EXPECT_EQ(f.vleMainParameters->columnWidth(0), 233);
    EXPECT_EQ(f.vleMainParameters->columnWidth(1), 66);
    EXPECT_EQ(f.vleMainParameters->Cell(0, 0), "Параметр");
    EXPECT_EQ(f.vleMainParameters->Cell(1, 0), "Значение");
    EXPECT_EQ(f.vleMainParameters->ItemCount(), 20);
    EXPECT_EQ(f.stParametersHint->geometry(), QRect(8, 328, 321, 65));
    EXPECT_EQ(HintText(), "");

    struct Item {
        QAction* action;
        const char* caption;
        QKeySequence shortcut;
    };
    const Item items[] = {
        {f.mmNewProject, "Новый проект", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {f.mmOpenProject, "Открыть проект...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {f.mmSaveProject, "Сохранить проект", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {f.mmSaveProjectAs, "Сохранить проект как...", QKeySequence()},
        {f.mmExit, "Выход", QKeySequence()},
        {f.mmAbout, "О программе...", QKeySequence()},
    };
    for (const Item& item : items) {
        EXPECT_EQ(item.action->text().toStdString(), item.caption);
        EXPECT_EQ(item.action->shortcut(), item.shortcut) << item.caption;
    }
    EXPECT_EQ(f.mmFile->title().toStdString(), "Файл");
    EXPECT_EQ(f.mmHelp->title().toStdString(), "Справка");
    const QList<QAction*> fileItems = f.mmFile->actions();
    ASSERT_EQ(fileItems.size(), 6);
    EXPECT_TRUE(fileItems[4]->isSeparator());
    EXPECT_EQ(fileItems[5], f.mmExit);
}

TEST_F(Startup, ShortcutsReachTheirCommands) {
    OpenWindow();
    PressShortcut(Qt::Key_S);  // no project file yet: Save runs Save As
    ASSERT_EQ(dialogs_.fileDialogs.size(), 1u);
    EXPECT_TRUE(dialogs_.fileDialogs[0].save);
    EXPECT_EQ(dialogs_.fileDialogs[0].title, "Введите имя файла проекта для сохранения");
    EXPECT_EQ(dialogs_.fileDialogs[0].filter, "Program Project|*.vlt|All Files|*.*");
    EXPECT_EQ(dialogs_.fileDialogs[0].initialDir, Folder().string() + "/Projects/");
    EXPECT_EQ(dialogs_.fileDialogs[0].defaultExt, "vlt");
    EXPECT_TRUE(dialogs_.fileDialogs[0].overwritePrompt);

    PressShortcut(Qt::Key_O);
    ASSERT_EQ(dialogs_.fileDialogs.size(), 2u);
    EXPECT_FALSE(dialogs_.fileDialogs[1].save);
    EXPECT_EQ(dialogs_.fileDialogs[1].title, "Введите имя файла проекта для загрузки");
    EXPECT_EQ(dialogs_.fileDialogs[1].initialDir, Folder().string() + "/Projects/");
    EXPECT_EQ(dialogs_.fileDialogs[1].defaultExt, "vlt");

    TypeValue(1, "14");
    ASSERT_TRUE(form_->Modified());
    dialogs_.answers = {IDNO};
    PressShortcut(Qt::Key_N);
    EXPECT_EQ(Value(1), "12");
    EXPECT_FALSE(form_->Modified());
    EXPECT_TRUE(dialogs_.answers.empty());
}

TEST_F(Startup, AboutShowsTwoLines) {
    OpenWindow();
    form_->mmAbout->trigger();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].caption, "Квелмар \"Велтор\"");
    const std::string& text = dialogs_.messages[0].text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

}  // namespace
}  // namespace apptest
