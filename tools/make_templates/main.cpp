// make_templates <folder>: writes the four sheet templates (a4.dxf, a3.dxf, a1.dxf, spec.dxf)
// into the folder, drawing them through the drawing server as the program itself draws. The
// same server writes the same files, so the committed templates can be regenerated at will.
#include <cstdio>
#include <filesystem>
#include <string>

#include "acad/AutoCAD_TLB.h"
#include "server/Server.h"
#include "tools/make_templates/DrawForms.h"
#include "tools/make_templates/SheetForms.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates <output folder>\n");
        return 2;
    }
    std::error_code ec;
    const fs::path folder = fs::absolute(argv[1], ec);
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "make_templates: cannot create the folder %s\n", argv[1]);
        return 1;
    }

    RegisterDrawingServer();
    CoInitialize(nullptr);
    int status = 0;
    {
        CLSID clsid;
        IAcadApplicationPtr app;
        if (FAILED(CLSIDFromProgID(AcadProgId, &clsid)) ||
            FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication,
                                    reinterpret_cast<void**>(app.OutArg())))) {
            std::fprintf(stderr, "make_templates: the drawing server cannot be started\n");
            status = 1;
        } else {
            for (const sheetforms::SheetForm& form : sheetforms::AllForms()) {
                std::string error;
                if (!sheetforms::DrawAndSave(app.get(), form, folder / form.fileName, &error)) {
                    std::fprintf(stderr, "make_templates: %s\n", error.c_str());
                    status = 1;
                }
            }
            app->Quit();
        }
    }
    CoUninitialize();
    return status;
}
