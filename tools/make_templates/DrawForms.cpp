#include "tools/make_templates/DrawForms.h"

#include <numbers>
#include <stdexcept>

namespace sheetforms {

namespace {

// Lineweight of the main lines, in hundredths of a millimetre.
constexpr const wchar_t* kMainLineWeight = L"CELWEIGHT 70 ";
constexpr const wchar_t* kByLayerLineWeight = L"CELWEIGHT -1 ";

// A failed step: its name and the server's description.
class StepFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string PendingErrorDescription() {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) != S_OK || !info) return "(no description)";
    std::wstring description;
    info->GetDescription(&description);
    return WideToUtf8(description);
}

void Check(HRESULT hr, const std::string& step) {
    if (FAILED(hr)) throw StepFailed(step + ": " + PendingErrorDescription());
}

void SendCommand(IAcadDocument* doc, const std::wstring& command) {
    Check(doc->SendCommand(command.c_str()), "command \"" + WideToUtf8(command) + "\"");
}

Variant Vertices(const std::vector<Point>& points) {
    Variant v = VarArrayCreate(0, static_cast<LONG>(points.size() * 3) - 1, varDouble);
    SafeArray* a = v.Array();
    LONG i = 0;
    for (const Point& p : points) {
        a->PutDouble(i++, p.x);
        a->PutDouble(i++, p.y);
        a->PutDouble(i++, 0.0);
    }
    return v;
}

void DrawLines(IAcadModelSpace* space, const SheetForm& form, Weight weight) {
    for (const FormLine& line : form.lines) {
        if (line.weight != weight) continue;
        IAcadPolylinePtr polyline;
        Check(space->AddPolyline(Vertices(line.points), &polyline), "polyline");
    }
}

// A text is created at its cell's top-left corner, then anchored at the middle of its cell
// (middle centre) or at the middle of the cell's left edge (middle left); a vertical text is
// then turned a quarter turn about its anchor.
void DrawText(IAcadModelSpace* space, const FormText& t) {
    const double referenceWidth = t.vertical ? t.height : t.width;
    IAcadMTextPtr text;
    Check(space->AddMText(MakePoint(t.corner.x, t.corner.y), referenceWidth, Utf8ToWide(t.text).c_str(), &text),
          "text \"" + t.text + "\"");
    Check(text->put_Height(t.textHeight), "text height");
    const bool left = t.align == Align::Left;
    Check(text->put_AttachmentPoint(left ? acAttachmentPointMiddleLeft : acAttachmentPointMiddleCenter),
          "attachment point");
    const Point anchor{left ? t.corner.x : t.corner.x + t.width / 2.0, t.corner.y - t.height / 2.0};
    Check(text->put_InsertionPoint(MakePoint(anchor.x, anchor.y)), "insertion point");
    if (t.vertical) Check(text->Rotate(MakePoint(anchor.x, anchor.y), std::numbers::pi / 2.0), "rotation");
}

// Shows lineweights and tells whether the server keeps them; a server without them leaves the
// main lines plain.
bool ShowLineweights(IAcadDocument* doc) {
    if (SUCCEEDED(doc->SendCommand(L"LWDISPLAY 1 "))) return true;
    SetErrorInfo(0, nullptr);
    return false;
}

// The save statement with the path between quotation marks; a quote inside it is doubled.
std::wstring SaveStatement(const std::filesystem::path& file) {
    std::wstring path;
    for (wchar_t c : Utf8ToWide(file.string())) {
        path += c;
        if (c == L'"') path += L'"';
    }
    return L"vbastmt ThisDrawing.SaveAs(\"" + path + L"\")\n";
}

}  // namespace

bool DrawAndSave(IAcadApplication* app, const SheetForm& form, const std::filesystem::path& file, std::string* error) {
    try {
        IAcadDocumentsPtr documents;
        Check(app->get_Documents(&documents), "documents");
        Check(documents->Close(), "closing the open drawings");
        IAcadDocumentPtr doc;
        Check(documents->Add(TNoParam(), &doc), "new drawing");
        if (form.imperialMeasurement) SendCommand(doc.get(), L"MEASUREMENT 0 ");
        const bool lineweights = ShowLineweights(doc.get());

        IAcadModelSpacePtr space;
        Check(doc->get_ModelSpace(&space), "model space");
        DrawLines(space.get(), form, Weight::Thin);
        if (lineweights) SendCommand(doc.get(), kMainLineWeight);
        DrawLines(space.get(), form, Weight::Main);
        if (lineweights) SendCommand(doc.get(), kByLayerLineWeight);
        for (const FormText& t : form.texts) DrawText(space.get(), t);

        SendCommand(doc.get(), SaveStatement(file));
        Check(documents->Close(), "closing the drawing");
        return true;
    } catch (const StepFailed& e) {
        if (error) *error = form.fileName + ": " + e.what();
        return false;
    }
}

}  // namespace sheetforms
