#include "tests/server/ServerFixture.h"

#include <cmath>

#include "server/Server.h"
#include "tests/support/TestSupport.h"

namespace servertest {

void ServerTest::SetUp() {
    inspect::KeepForInspection(true);
    inspect::ResetApplication();
    CoInitialize(nullptr);
    RegisterDrawingServer();
    SetErrorInfo(0, nullptr);
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(AcadProgId, &clsid), S_OK);
    void* pv = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &pv), S_OK);
    app = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(pv));
    ASSERT_EQ(app->get_Documents(&documents), S_OK);
}

void ServerTest::TearDown() {
    space.Reset();
    doc.Reset();
    documents.Reset();
    app.Reset();
    SetErrorInfo(0, nullptr);
    inspect::ResetApplication();
    CoUninitialize();
}

void ServerTest::NewDrawing() {
    ASSERT_EQ(documents->Add(TNoParam(), &doc), S_OK);
    ASSERT_EQ(doc->get_ModelSpace(&space), S_OK);
}

HRESULT ServerTest::Send(const std::wstring& text) { return doc->SendCommand(text.c_str()); }

namespace {
std::wstring Quoted(const std::filesystem::path& file) {
    std::wstring path = Utf8ToWide(file.string()), out;
    for (wchar_t c : path) {
        out.push_back(c);
        if (c == L'"') out.push_back(L'"');
    }
    return L"\"" + out + L"\"";
}
}  // namespace

HRESULT ServerTest::SaveAs(const std::filesystem::path& file) {
    return Send(L"vbastmt ThisDrawing.SaveAs(" + Quoted(file) + L")\n");
}

HRESULT ServerTest::SaveAsAndSave(const std::filesystem::path& file) {
    const HRESULT named = SaveAs(file);
    return FAILED(named) ? named : doc->Save();
}

HRESULT ServerTest::Open(const std::filesystem::path& file) {
    return Send(L"vbastmt Application.Documents.Open(" + Quoted(file) + L")\n");
}

inspect::DocumentInfo ServerTest::Active() {
    auto a = inspect::ActiveDocument();
    EXPECT_TRUE(a.has_value());
    return a.value_or(inspect::DocumentInfo{});
}

std::string TakeError() {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) != S_OK || !info) return "";
    std::wstring d;
    info->GetDescription(&d);
    return WideToUtf8(d);
}

Variant Points(const std::vector<double>& xyz) {
    Variant v = VarArrayCreate(0, static_cast<LONG>(xyz.size()) - 1, varDouble);
    for (std::size_t i = 0; i < xyz.size(); ++i) v.Array()->PutDouble(static_cast<LONG>(i), xyz[i]);
    return v;
}

SafeArray* DispatchArray(const std::vector<IDispatch*>& items) {
    SafeArray* a = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) a->PutDispatch(static_cast<LONG>(i), items[i]);
    a->SetFeatures(FADF_FIXEDSIZE);
    return a;
}

namespace {
void Near(inspect::Point a, inspect::Point b, double tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}
void SameLoops(const std::vector<inspect::Loop>& a, const std::vector<inspect::Loop>& b, double tol) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].vertices.size(), b[i].vertices.size());
        for (std::size_t k = 0; k < a[i].vertices.size(); ++k) {
            EXPECT_NEAR(a[i].vertices[k].p.x, b[i].vertices[k].p.x, tol);
            EXPECT_NEAR(a[i].vertices[k].p.y, b[i].vertices[k].p.y, tol);
            EXPECT_NEAR(a[i].vertices[k].bulge, b[i].vertices[k].bulge, tol);
        }
    }
}
}  // namespace

void ExpectSameEntities(const inspect::DocumentInfo& expected, const inspect::DocumentInfo& actual, double tol) {
    ASSERT_EQ(expected.entities.size(), actual.entities.size());
    for (std::size_t i = 0; i < expected.entities.size(); ++i) {
        const inspect::EntityInfo& e = expected.entities[i];
        const inspect::EntityInfo& a = actual.entities[i];
        SCOPED_TRACE("entity " + std::to_string(i) + " " + inspect::KindName(e.kind));
        ASSERT_EQ(e.kind, a.kind);
        EXPECT_EQ(e.color, a.color);
        EXPECT_EQ(e.lineweight, a.lineweight);
        EXPECT_EQ(e.layer, a.layer);
        switch (e.kind) {
            case inspect::Kind::Polyline:
                ASSERT_EQ(e.polyline.vertices.size(), a.polyline.vertices.size());
                for (std::size_t k = 0; k < e.polyline.vertices.size(); ++k) {
                    EXPECT_NEAR(e.polyline.vertices[k].p.x, a.polyline.vertices[k].p.x, tol);
                    EXPECT_NEAR(e.polyline.vertices[k].p.y, a.polyline.vertices[k].p.y, tol);
                    EXPECT_NEAR(e.polyline.vertices[k].bulge, a.polyline.vertices[k].bulge, tol);
                }
                break;
            case inspect::Kind::Arc:
                Near(e.arc.center, a.arc.center, tol, "centre");
                EXPECT_NEAR(e.arc.radius, a.arc.radius, tol);
                Near(e.arc.startPoint, a.arc.startPoint, tol, "start");
                Near(e.arc.endPoint, a.arc.endPoint, tol, "end");
                break;
            case inspect::Kind::Circle:
                Near(e.circle.center, a.circle.center, tol, "centre");
                EXPECT_NEAR(e.circle.radius, a.circle.radius, tol);
                break;
            case inspect::Kind::MText:
            case inspect::Kind::Text:
                Near(e.text.insertion, a.text.insertion, tol, "insertion");
                EXPECT_NEAR(e.text.width, a.text.width, tol);
                EXPECT_NEAR(e.text.height, a.text.height, tol);
                EXPECT_EQ(e.text.attachment, a.text.attachment);
                EXPECT_NEAR(e.text.rotation, a.text.rotation, tol);
                EXPECT_EQ(e.text.text, a.text.text);
                break;
            case inspect::Kind::Leader:
                ASSERT_EQ(e.leader.points.size(), a.leader.points.size());
                for (std::size_t k = 0; k < e.leader.points.size(); ++k)
                    Near(e.leader.points[k], a.leader.points[k], tol, "leader vertex");
                EXPECT_EQ(e.leader.arrowhead, a.leader.arrowhead);
                EXPECT_EQ(e.leader.leaderType, a.leader.leaderType);
                break;
            case inspect::Kind::Dimension:
                EXPECT_EQ(e.dimension.kind, a.dimension.kind);
                Near(e.dimension.textPosition, a.dimension.textPosition, tol, "text position");
                EXPECT_EQ(e.dimension.textOverride, a.dimension.textOverride);
                EXPECT_NEAR(e.dimension.textHeight, a.dimension.textHeight, tol);
                EXPECT_NEAR(e.dimension.textGap, a.dimension.textGap, tol);
                EXPECT_EQ(e.dimension.verticalPosition, a.dimension.verticalPosition);
                EXPECT_NEAR(e.dimension.measurement, a.dimension.measurement, tol);
                EXPECT_EQ(e.dimension.shownText, a.dimension.shownText);
                EXPECT_EQ(e.dimension.lines.size(), a.dimension.lines.size());
                break;
            case inspect::Kind::Hatch:
                EXPECT_EQ(e.hatch.pattern, a.hatch.pattern);
                EXPECT_NEAR(e.hatch.angle, a.hatch.angle, tol);
                EXPECT_NEAR(e.hatch.scale, a.hatch.scale, tol);
                EXPECT_NEAR(e.hatch.spacing, a.hatch.spacing, tol);
                SameLoops(e.hatch.loops, a.hatch.loops, tol);
                break;
            case inspect::Kind::Region:
                SameLoops(e.region.loops, a.region.loops, tol);
                EXPECT_NEAR(e.region.area, a.region.area, 1e-6);
                break;
        }
    }
}

void CheckWithOtherPrograms(const std::filesystem::path& dxf) {
    if (testsupport::EzdxfAvailable()) {
        const auto r = testsupport::EzdxfCheck(dxf);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        auto png = dxf;
        png.replace_extension(".png");
        const auto draw = testsupport::EzdxfDrawPng(dxf, png);
        EXPECT_EQ(draw.exitCode, 0) << draw.output;
    }
    if (testsupport::LibreCadAvailable()) {
        auto pdf = dxf;
        pdf.replace_extension(".pdf");
        const auto r = testsupport::LibreCadToPdf(dxf, pdf);
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
}

}  // namespace servertest
