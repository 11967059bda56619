// The automation conventions (waiting, reporting), the sheet frame (opening a sheet from its
// template under its output name, ending it), the point arrays and the common entity steps of
// the sheets, and the cross-sheet size lookup.
#include "drawing_kit/Drawengine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing_kit/KitSteps.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysUtils.h"

namespace kit {

void Tested(HRESULT result) {
    if (FAILED(result)) ShowComErrorInfo();
}

std::string RoundedSize(double value) {
    // Adding 0.0 turns the -0.0 of a small negative value into 0.
    return FloatToStr(std::trunc(value + 0.5) + 0.0);
}

DispatchList::DispatchList(const std::vector<IDispatchPtr>& objects) {
    array_ = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(objects.size()));
    array_->SetFeatures(FADF_FIXEDSIZE);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const LONG index = static_cast<LONG>(i);
        SafeArrayPutElement(array_, &index, objects[i].get());
    }
    variant_ = Variant::ArrayByRef(&array_);
}

DispatchList::~DispatchList() {
    variant_.Clear();
    SafeArrayDestroy(array_);
}

}  // namespace kit

namespace {

// The template of a sheet format in the templates folder; "" for a format without one.
std::string TemplatePath(int format) {
    switch (format) {
        case 4: return TemplatesDir + "a4.dxf";
        case 3: return TemplatesDir + "a3.dxf";
        case 1: return TemplatesDir + "a1.dxf";
        case -1: return TemplatesDir + "spec.dxf";
        default: return "";
    }
}

// The output drawing of a sheet number, in the project file's folder.
std::string OutputPath(int type) {
    const std::string name = DrawingFileName(type);
    // A project named without a folder stands in the working folder, and so do its drawings.
    const std::string folder = ExtractFileDir(ProjectFileName);
    if (folder.empty()) return name;
    return folder == "/" ? folder + name : folder + "/" + name;
}

// One statement for the command line: `call` with the path as its quoted argument, ended by
// the Enter of the command line. A quotation mark inside the path is doubled, so the path
// stays one argument whatever it holds.
std::wstring Statement(const wchar_t* call, const std::wstring& path) {
    std::wstring text = L"vbastmt ";
    text += call;
    text += L"(\"";
    for (wchar_t c : path) {
        if (c == L'"') text += L'"';
        text += c;
    }
    text += L"\")\n";
    return text;
}

// The blank working document a sheet draws into when its drawing could not be opened or named
// (already reported): it has no file, so its Save has nothing to write and nothing to report.
IAcadDocument* unnamedSheet = nullptr;

// The drawing OpenSheet last named under its sheet's output name, and the job it was opened for:
// the sheet's end marks that job saved once the drawing is written. The job is looked for among
// the run's jobs before it is marked, never read before: its run may have ended meanwhile and
// destroyed it.
IAcadDocument* namedSheet = nullptr;
_tag_DRAWINGPARAMS* namedSheetJob = nullptr;

// The job of the drawing just written, marked saved while it is still one of the run's jobs.
void MarkSheetSaved(const IAcadDocument* document) {
    if (document != namedSheet) return;
    const auto job = std::find(DrawingJobs.begin(), DrawingJobs.end(), namedSheetJob);
    if (job != DrawingJobs.end()) (*job)->saved = true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Automation conventions
// ---------------------------------------------------------------------------------------------
void WaitForAcad() {
    // Without a state object, or when the question itself fails, there is nothing to wait for.
    if (!AcadState) return;
    for (;;) {
        VARIANT_BOOL quiescent = VARIANT_FALSE;
        if (FAILED(AcadState->get_IsQuiescent(&quiescent))) return;
        if (quiescent != VARIANT_FALSE) return;
    }
}

void ShowComErrorInfo() {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) != S_OK || !info) return;
    std::wstring description;
    info->GetDescription(&description);
    ShowMessage(WideToUtf8(description));
}

// ---------------------------------------------------------------------------------------------
// The sheet frame
// ---------------------------------------------------------------------------------------------
void OpenSheet(_tag_DRAWINGPARAMS* job, IAcadDocumentPtr* document) {
    unnamedSheet = nullptr;
    namedSheet = nullptr;
    namedSheetJob = nullptr;
    std::wstring buffer;
    IAcadDocumentsPtr documents;
    if (AcadApp) AcadApp->get_Documents(&documents);
    buffer = Utf8ToWide(TemplatePath(job->format));

    // Close whatever is open and add a blank working document to type the commands into.
    IAcadDocumentPtr working;
    if (documents) {
        documents->Close();
        documents->Add(TNoParam(), &working);
    }
    bool templateOpened = false;
    if (working) {
        WaitForAcad();
        working->SendCommand(L"SDI 0 ");
        WaitForAcad();
        working->SendCommand(L"SDI 0 ");
        WaitForAcad();
        const HRESULT opened = working->SendCommand(Statement(L"Application.Documents.Open", buffer).c_str());
        templateOpened = SUCCEEDED(opened);
        kit::Tested(opened);
    }

    buffer = Utf8ToWide(OutputPath(job->type));
    WaitForAcad();
    if (AcadApp) AcadApp->get_ActiveDocument(document->OutArg());

    if (!templateOpened) {
        // The sheet's template is missing (reported above): the procedure draws into the
        // blank working document, which has no name, so nothing of it is written under the
        // sheet's output name and its final Save writes nothing.
        if (working) *document = working;
        unnamedSheet = working.get();
        return;
    }
    if (!*document) return;
    WaitForAcad();
    const HRESULT saved = (*document)->SendCommand(Statement(L"ThisDrawing.SaveAs", buffer).c_str());
    if (FAILED(saved)) {
        kit::Tested(saved);
        // The drawing still bears the template's name: its final Save would overwrite the
        // template. Close it unchanged and let the procedure draw into the blank working
        // document, whose Save writes nothing.
        WaitForAcad();
        (*document)->Close(TNoParam(), TNoParam());
        *document = working;
        unnamedSheet = working.get();
        return;
    }
    namedSheet = document->get();
    namedSheetJob = job;
}

void SaveAndCloseSheet(IAcadDocumentPtr* document) {
    if (!*document) return;
    WaitForAcad();
    // A drawing that cannot be written keeps the earlier file under its name; the user is told.
    const HRESULT saved = (*document)->Save();
    if (document->get() != unnamedSheet) kit::Tested(saved);
    if (SUCCEEDED(saved)) MarkSheetSaved(document->get());
    namedSheet = nullptr;
    namedSheetJob = nullptr;
    WaitForAcad();
    (*document)->Close(TNoParam(), TNoParam());
}

IAcadModelSpacePtr SheetModelSpace(IAcadDocumentPtr* document) {
    IAcadModelSpacePtr modelSpace;
    WaitForAcad();
    if (*document) (*document)->get_ModelSpace(&modelSpace);
    return modelSpace;
}

// ---------------------------------------------------------------------------------------------
// Point arrays and the common entity steps
// ---------------------------------------------------------------------------------------------
Variant VertexArray(const std::vector<TSnapPoint>& vertices) {
    Variant array = VarArrayCreate(0, 0, varDouble);
    VarArrayRedim(array, static_cast<LONG>(vertices.size() * 3) - 1);
    SafeArray* a = array.Array();
    LONG i = 0;
    for (const TSnapPoint& v : vertices) {
        a->PutDouble(i++, v.x);
        a->PutDouble(i++, v.y);
        a->PutDouble(i++, 0.0);
    }
    return array;
}

Variant PointArray(double x, double y) { return VertexArray({{x, y}}); }

TSnapPoint PointOf(const Variant& point) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    TSnapPoint p{nan, nan};
    if (SafeArray* a = point.Array()) {
        a->GetDouble(0, &p.x);
        a->GetDouble(1, &p.y);
    }
    return p;
}

IAcadPolylinePtr DrawPolyline(IAcadModelSpacePtr* modelSpace, const std::vector<TSnapPoint>& vertices, bool tested,
                              int color) {
    IAcadPolylinePtr polyline;
    if (!*modelSpace) return polyline;
    WaitForAcad();
    const HRESULT made = (*modelSpace)->AddPolyline(VertexArray(vertices), &polyline);
    if (tested) kit::Tested(made);
    if (color >= 0 && polyline) polyline->put_color(color);
    return polyline;
}

IAcadArcPtr DrawArc(IAcadModelSpacePtr* modelSpace, double cx, double cy, double radius, double startAngle,
                    double endAngle, TSnapPoint* start, TSnapPoint* end) {
    IAcadArcPtr arc;
    if (*modelSpace) {
        WaitForAcad();
        kit::Tested((*modelSpace)->AddArc(PointArray(cx, cy), radius, startAngle, endAngle, &arc));
    }
    Variant startPoint, endPoint;
    if (arc) {
        arc->get_StartPoint(&startPoint);
        arc->get_EndPoint(&endPoint);
    }
    if (start) *start = PointOf(startPoint);
    if (end) *end = PointOf(endPoint);
    return arc;
}

IAcadCirclePtr DrawCircle(IAcadModelSpacePtr* modelSpace, double cx, double cy, double radius) {
    IAcadCirclePtr circle;
    if (!*modelSpace) return circle;
    WaitForAcad();
    kit::Tested((*modelSpace)->AddCircle(PointArray(cx, cy), radius, &circle));
    return circle;
}

// ---------------------------------------------------------------------------------------------
// Cross-sheet size lookup
// ---------------------------------------------------------------------------------------------
double GetSheetValue(const std::string& key) {
    // The sheet number stands between the leading "D" and the first "R"; a key without that
    // number ("D13", "DR1") gives an empty text, which the conversion refuses.
    const std::size_t r = key.find('R');
    const std::string number = (r == std::string::npos || r < 1) ? std::string() : key.substr(1, r - 1);
    const int sheet = StrToInt(number);
    for (_tag_DRAWINGPARAMS* job : DrawingJobs)
        if (job && job->type == sheet) return job->dimensionParams[key];
    return 0.0;
}
