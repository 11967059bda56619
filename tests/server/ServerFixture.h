// The drawing server for its own tests: a fresh application per test, connected as the program
// connects (registry, CoCreateInstance), with helpers for points, arrays and error objects.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acad/AutoCAD_TLB.h"
#include "server/Inspect.h"

namespace servertest {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A blank drawing made the working document, and its model space.
    void NewDrawing();
    // Sends a command text to the working document.
    HRESULT Send(const std::wstring& text);
    HRESULT SaveAs(const std::filesystem::path& file);  // through "vbastmt ThisDrawing.SaveAs"
    // SaveAs, then Save of the working document: the file holds the drawing.
    HRESULT SaveAsAndSave(const std::filesystem::path& file);
    HRESULT Open(const std::filesystem::path& file);    // through "vbastmt Application.Documents.Open"
    inspect::DocumentInfo Active();

    IAcadApplicationPtr app;
    IAcadDocumentsPtr documents;
    IAcadDocumentPtr doc;
    IAcadModelSpacePtr space;
};

// The pending error object's description (UTF-8), "" when there is none; the object is taken.
std::string TakeError();

Variant Points(const std::vector<double>& xyz);
// A dispatch array (lower bound 0) of the entities, as the kit builds it.
SafeArray* DispatchArray(const std::vector<IDispatch*>& items);

template <class I>
IDispatch* AsDispatch(const ComPtr<I>& p) {
    return static_cast<IDispatch*>(p.get());
}

// Compares two drawings' entities: kinds, colours and every coordinate to `tolerance`.
void ExpectSameEntities(const inspect::DocumentInfo& expected, const inspect::DocumentInfo& actual,
                        double tolerance = 1e-9);

// Runs ezdxf's audit and LibreCAD's conversion on the file when they are installed, and renders
// it to PNG beside it (for looking at).
void CheckWithOtherPrograms(const std::filesystem::path& dxf);

}  // namespace servertest
