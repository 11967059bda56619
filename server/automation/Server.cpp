#include "server/Server.h"

#include "acad/AutoCAD_TLB.h"
#include "server/automation/ComObjects.h"

void RegisterDrawingServer() {
    CoRegisterClass(AcadProgId, CLSID_AcadApplication,
                    [](REFIID riid, void** ppv) { return drawsrv::CreateApplication(riid, ppv); });
}

void UnregisterDrawingServer() { CoUnregisterClass(AcadProgId); }
