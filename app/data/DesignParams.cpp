#include "app/data/DesignParams.h"

double B1 = 0.0, B2 = 0.0, B3 = 0.0, B4 = 0.0, B5 = 0.0, B6 = 0.0, B7 = 0.0, B8 = 0.0, B9 = 0.0,
       B10 = 0.0, B11 = 0.0, B12 = 0.0, B13 = 0.0, B14 = 0.0, B15 = 0.0, B16 = 0.0, B17 = 0.0;
double V1 = 0.0, V2 = 0.0, V3 = 0.0;

// Constructed in this order and destroyed in the reverse one: the state object is released
// first, then the application, the two strings and the list.
std::vector<_tag_DRAWINGPARAMS*> DrawingJobs;
std::string ProjectFileName;
std::string TemplatesDir;
IAcadApplicationPtr AcadApp;
IAcadStatePtr AcadState;

std::string DrawingFileName(int type) {
    if (type == 100) return "drw_composition.dxf";
    if (type == 101) return "drw_spec.dxf";
    return "drw_" + std::to_string(type) + ".dxf";
}
