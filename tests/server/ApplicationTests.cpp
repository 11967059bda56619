// The application, its documents and the command line, as the program drives them.
#include <filesystem>
#include <fstream>

#include "server/Server.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

class Application : public ServerTest {};

TEST_F(Application, IsOneRunningInstanceAndQuiescentBetweenCalls) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(AcadProgId, &clsid), S_OK);
    void* pv = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &pv), S_OK);
    IAcadApplicationPtr second = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(pv));
    EXPECT_EQ(second.get(), app.get());

    IAcadStatePtr state;
    ASSERT_EQ(app->GetAcadState(&state), S_OK);
    VARIANT_BOOL quiet = VARIANT_FALSE;
    ASSERT_EQ(state->get_IsQuiescent(&quiet), S_OK);
    EXPECT_EQ(quiet, VARIANT_TRUE);
    // Started by automation, it is hidden until its client shows it.
    VARIANT_BOOL visible = VARIANT_TRUE;
    ASSERT_EQ(app->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
    ASSERT_EQ(app->put_Visible(VARIANT_TRUE), S_OK);
    ASSERT_EQ(app->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);

    // The journal tells the calls in order.
    inspect::ClearJournal();
    state->get_IsQuiescent(&quiet);
    NewDrawing();
    Send(L"SDI 0 ");
    IAcadCirclePtr c;
    space->AddCircle(MakePoint(0, 0), 1, &c);
    c->put_color(6);
    const std::vector<std::string> expected = {"get_IsQuiescent", "Documents.Add", "get_ModelSpace",
                                               "SendCommand SDI 0 ", "AddCircle", "put_color 6"};
    EXPECT_EQ(inspect::Journal(), expected);
}

TEST_F(Application, NotRegisteredGivesTheClassCodes) {
    UnregisterDrawingServer();
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(AcadProgId, &clsid), CO_E_CLASSSTRING);
    void* pv = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_AcadApplication, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &pv),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(pv, nullptr);
    RegisterDrawingServer();
}

TEST_F(Application, DocumentsAddCloseAndTheActiveDocument) {
    IAcadDocumentPtr none;
    EXPECT_LT(app->get_ActiveDocument(&none), 0);
    EXPECT_NE(TakeError(), "");

    NewDrawing();
    auto active = Active();
    EXPECT_TRUE(active.open);
    EXPECT_EQ(active.fileName, "");
    EXPECT_EQ(active.variables.at("MEASUREMENT"), "1");

    IAcadDocumentPtr second;
    ASSERT_EQ(documents->Add(TNoParam(), &second), S_OK);
    EXPECT_EQ(inspect::ActiveDocument()->id, inspect::DocumentOf(second.get())->id);
    // Closing the active one makes the other active; closing with omitted arguments asks nothing.
    ASSERT_EQ(second->Close(TNoParam(), TNoParam()), S_OK);
    EXPECT_EQ(inspect::ActiveDocument()->id, inspect::DocumentOf(doc.get())->id);
    IAcadModelSpacePtr gone;
    EXPECT_LT(second->get_ModelSpace(&gone), 0);
    EXPECT_NE(TakeError().find("закрыт"), std::string::npos);

    ASSERT_EQ(documents->Close(), S_OK);
    EXPECT_FALSE(inspect::ActiveDocument().has_value());
    // Every document stays inspectable after it was closed.
    const auto all = inspect::AllDocuments();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].open);
    EXPECT_FALSE(all[1].open);
    // The model space and entities of a closed drawing refuse their calls.
    IAcadCirclePtr c;
    EXPECT_LT(space->AddCircle(MakePoint(0, 0), 1, &c), 0);
    EXPECT_NE(TakeError(), "");
}

TEST_F(Application, QuitEndsTheApplicationAndANewOneStarts) {
    NewDrawing();
    ASSERT_EQ(app->Quit(), S_OK);
    IAcadDocumentsPtr docs;
    EXPECT_LT(app->get_Documents(&docs), 0);
    EXPECT_NE(TakeError(), "");
    EXPECT_LT(Send(L"SDI 0 "), 0);
    TakeError();
    void* pv = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_AcadApplication, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &pv), S_OK);
    IAcadApplicationPtr fresh = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(pv));
    EXPECT_NE(fresh.get(), app.get());
    EXPECT_EQ(fresh->get_Documents(&docs), S_OK);
    VARIANT_BOOL visible = VARIANT_TRUE;
    ASSERT_EQ(fresh->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
}

TEST_F(Application, WithoutInspectionClosedDocumentsAndCallsAreForgotten) {
    NewDrawing();
    ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK);
    ASSERT_EQ(inspect::AllDocuments().size(), 1u);  // kept while the fixture keeps them
    inspect::KeepForInspection(false);              // and forgotten with the journal now
    EXPECT_TRUE(inspect::AllDocuments().empty());
    const auto folder = testsupport::FreshOutputDir("server_forgetting");
    // Many runs of "open a sheet, draw, save, close", as a long session makes them.
    for (int run = 0; run < 40; ++run) {
        NewDrawing();
        IAcadCirclePtr c;
        ASSERT_EQ(space->AddCircle(MakePoint(run, 0), 1, &c), S_OK);
        ASSERT_EQ(SaveAs(folder / "sheet.dxf"), S_OK) << TakeError();
        ASSERT_EQ(doc->Close(TNoParam(), TNoParam()), S_OK);
        // A closed drawing still refuses its calls and still tells what it held.
        IAcadCirclePtr late;
        EXPECT_LT(space->AddCircle(MakePoint(0, 0), 1, &late), 0);
        TakeError();
        EXPECT_EQ(inspect::DocumentOf(doc.get())->entities.size(), 1u);
        EXPECT_TRUE(inspect::AllDocuments().empty());
    }
    NewDrawing();
    ASSERT_EQ(documents->Close(), S_OK);
    EXPECT_TRUE(inspect::AllDocuments().empty());
    EXPECT_TRUE(inspect::Journal().empty());
    inspect::KeepForInspection(true);
}

TEST_F(Application, SavingWhereNoFileCanBeFailsNamingThePath) {
    NewDrawing();
    const auto folder = testsupport::FreshOutputDir("server_save_fail");
    std::ofstream(folder / "plain.txt") << "x";
    for (const fs::path& target : {folder / "missing" / "a.dxf", folder / "plain.txt" / "a.dxf", folder}) {
        SCOPED_TRACE(target.string());
        EXPECT_LT(SaveAs(target), 0);
        const std::string why = TakeError();
        EXPECT_NE(why.find(target.string()), std::string::npos) << why;
        EXPECT_EQ(Active().fileName, "");
    }
}

TEST_F(Application, CommandLineSetsVariablesAndRefusesWhatItDoesNotKnow) {
    NewDrawing();
    ASSERT_EQ(Send(L"SDI 0 "), S_OK);
    ASSERT_EQ(Send(L"MEASUREMENT 0 "), S_OK);
    EXPECT_EQ(Active().variables.at("SDI"), "0");
    EXPECT_EQ(Active().variables.at("MEASUREMENT"), "0");
    ASSERT_EQ(Send(L"_measurement\n1\nsdi 1 "), S_OK);  // any case, Enter or blank, prefixes
    EXPECT_EQ(Active().variables.at("MEASUREMENT"), "1");
    EXPECT_EQ(Active().variables.at("SDI"), "1");
    ASSERT_EQ(Send(L"celweight 211\nLWDISPLAY 0 CELWEIGHT -3 "), S_OK) << TakeError();
    EXPECT_EQ(Active().variables.at("CELWEIGHT"), "-3");
    EXPECT_EQ(Active().variables.at("LWDISPLAY"), "0");

    // Each of these fails with a description and changes nothing, not even the part before
    // the fault.
    const wchar_t* refused[] = {
        L"FROBNICATE ",            L"SDI 0 FROBNICATE ",   L"SDI 7 ",
        L"SDI x ",                 L"SDI 0",               L"MEASUREMENT 0.5 ",
        L"CELWEIGHT 55 ",          L"CELWEIGHT 212 ",      L"CELWEIGHT -4 ",
        L"LWDISPLAY 2 ",
        L"vbastmt ThisDrawing.Kill(\"a\")\n",
        L"vbastmt ThisDrawing.SaveAs(\"a.dxf\")",                   // no Enter
        L"vbastmt ThisDrawing.SaveAs(\"a\nSDI 0 \")\n",             // a line break in the path
        L"vbastmt ThisDrawing.SaveAs(\"a\tb.dxf\")\n",              // a tab
        L"vbastmt ThisDrawing.SaveAs(\"a.dxf\") SDI 0\n",
        L"vbastmt ThisDrawing.SaveAs(a.dxf)\n",
        L"vbastmt ThisDrawing.SaveAs(\"\")\n",
        L"SDI 0 vbastmt ThisDrawing.SaveAs(\"unterminated)\n",
    };
    const auto cwd = fs::current_path();
    for (const wchar_t* text : refused) {
        SCOPED_TRACE(WideToUtf8(text));
        const auto before = Active();
        EXPECT_LT(Send(text), 0);
        EXPECT_NE(TakeError(), "");
        const auto after = Active();
        EXPECT_EQ(after.variables, before.variables);
        EXPECT_EQ(after.fileName, before.fileName);
        EXPECT_EQ(inspect::AllDocuments().size(), 1u);
    }
    EXPECT_FALSE(fs::exists(cwd / "a"));
    EXPECT_FALSE(fs::exists(cwd / "a.dxf"));
}

TEST_F(Application, StatementPathsKeepDoubledQuotesAndOpenFailuresSayWhy) {
    NewDrawing();
    const auto folder = testsupport::FreshOutputDir("server_quotes");
    const auto file = folder / "say \"yes\".dxf";
    ASSERT_EQ(SaveAsAndSave(file), S_OK) << TakeError();  // the fixture doubles the quotes
    ASSERT_TRUE(fs::exists(file));
    ASSERT_EQ(Open(file), S_OK) << TakeError();
    EXPECT_EQ(Active().fileName, file.string());
    EXPECT_EQ(inspect::AllDocuments().size(), 2u);

    const auto missing = folder / "missing.dxf";
    EXPECT_LT(Open(missing), 0);
    std::string why = TakeError();
    EXPECT_NE(why.find(missing.string()), std::string::npos) << why;

    // Not named .dxf: every DXF file of a test run is audited afterwards.
    const auto broken = folder / "broken.drawing";
    std::ofstream(broken) << "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\nnot a number\n";
    EXPECT_LT(Open(broken), 0);
    why = TakeError();
    EXPECT_NE(why.find(broken.string()), std::string::npos) << why;
    EXPECT_EQ(inspect::AllDocuments().size(), 2u);
}

}  // namespace
}  // namespace servertest
