#include "tests/kit/KitFixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace kittest {

namespace {

// The test's name as a folder name ("Suite.Name/0" -> "kit_Suite_Name_0").
std::string OutputName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kit_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/' || c == '.') c = '_';
    return name;
}

const char* const kTemplates[] = {"a4.dxf", "a3.dxf", "a1.dxf", "spec.dxf"};

}  // namespace

void KitTest::SetUp() {
    session_ = std::make_unique<testsupport::DrawingSession>(OutputName());
    ASSERT_TRUE(AcadApp) << "the drawing server did not start";
    ASSERT_TRUE(AcadState);
    inspect::ClearJournal();
}

void KitTest::TearDown() {
    blankModelSpace_.Reset();
    blank_.Reset();
    session_.reset();
}

std::vector<std::string> KitTest::MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& m : session_->Dialogs().messages)
        texts.push_back(m.text);
    return texts;
}

IAcadModelSpacePtr* KitTest::BlankModelSpace() {
    if (!blankModelSpace_) {
        IAcadDocumentsPtr documents;
        EXPECT_TRUE(SUCCEEDED(AcadApp->get_Documents(&documents)));
        EXPECT_TRUE(SUCCEEDED(documents->Add(TNoParam(), &blank_)));
        EXPECT_TRUE(SUCCEEDED(blank_->get_ModelSpace(&blankModelSpace_)));
        inspect::ClearJournal();
    }
    return std::addressof(blankModelSpace_);
}

std::vector<EntityInfo> KitTest::DrawnAll() const {
    auto doc = inspect::DocumentOf(blank_.get());
    return doc ? doc->entities : std::vector<EntityInfo>{};
}

std::vector<EntityInfo> KitTest::Drawn(Kind kind) const {
    std::vector<EntityInfo> of;
    for (const EntityInfo& e : DrawnAll())
        if (e.kind == kind) of.push_back(e);
    return of;
}

std::vector<std::string> KitTest::Calls() { return inspect::Journal(); }

std::string KitTest::Trace() {
    std::string trace;
    for (const std::string& call : inspect::Journal()) {
        std::string member = call.substr(0, call.find(' '));
        if (member == "get_IsQuiescent") member = "W";
        if (!trace.empty()) trace += ' ';
        trace += member;
    }
    return trace;
}

std::string KitTest::TemplatesFolder() {
    const fs::path installed = testsupport::SourceDir() / "templates";
    for (const char* name : kTemplates)
        EXPECT_TRUE(fs::is_regular_file(installed / name)) << "template missing: " << (installed / name);
    return installed.string() + "/";
}

inspect::Point TextMiddle(const EntityInfo& text) {
    const double c = std::cos(text.text.rotation), s = std::sin(text.text.rotation);
    const double dx = text.text.width / 2, dy = -text.text.boxHeight / 2;
    return {text.text.topLeft.x + c * dx - s * dy, text.text.topLeft.y + s * dx + c * dy};
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace kittest
