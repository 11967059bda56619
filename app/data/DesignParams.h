// The data every sheet uses: the design parameters of the run, the shell globals, the drawing
// job with its two keyed maps, the snap-point record and the run's job list; the sheets of a
// run's drawings and their file names; the check that the project's folder can receive them.
#pragma once

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "acad/AutoCAD_TLB.h"

// Design parameters: lengths in millimetres (B1..B17) and options (V1..V3, exactly 1.0 or 0.0).
// Zero at program start; written from the grid at the start of each drawing run.
extern double B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, B11, B12, B13, B14, B15, B16, B17;
extern double V1, V2, V3;

struct _tag_DRAWINGPARAMS;

// Named sizes of a part in part millimetres, by key ("D1R1", ...). Keys compare byte-wise;
// indexing an absent key inserts it with 0.0.
using TDimensionParams = std::map<std::string, double>;

struct TSnapPoint {
    double x = 0.0;
    double y = 0.0;
};

// Seven sheet points; a writer sets the ones its consumer reads.
struct _tag_SNAPPOINTS {
    TSnapPoint p1, p2, p3, p4, p5, p6, p7;
};

// Attachment points of a sheet's dimensions, marks and section lines, by key.
using TSnapParams = std::map<std::string, _tag_SNAPPOINTS>;

using TDrawProc = void (*)(_tag_DRAWINGPARAMS* job);

// One drawing job. The run creates it with empty maps, a zero header and `drawProc` set; the
// sheet procedure writes the header first, then fills the maps and draws from them.
struct _tag_DRAWINGPARAMS {
    int type = 0;       // sheet number; 100 the assembly, 101 the specification sheet
    double baseX = 0.0;  // base point of the part's views, sheet millimetres
    double baseY = 0.0;
    int format = 0;      // 4 A4, 3 A3, 1 A1, -1 the specification form
    double scale = 0.0;  // sheet millimetres per part millimetre
    TDimensionParams dimensionParams;
    TSnapParams snapParams;
    TDrawProc drawProc = nullptr;
    // Set by the kit at the sheet's end once the drawing is written under the sheet's output
    // name: the sheet was opened under that name and its final save succeeded.
    bool saved = false;
};

// The jobs of the current run in run order; empty between runs.
extern std::vector<_tag_DRAWINGPARAMS*> DrawingJobs;
// Full path of the current project file (UTF-8); empty until saved or opened.
extern std::string ProjectFileName;
// Folder of the sheet templates: program folder + "/templates/".
extern std::string TemplatesDir;
// The drawing server's application object and its state object, held for the program's life.
extern IAcadApplicationPtr AcadApp;
extern IAcadStatePtr AcadState;

// The sheet numbers of a run's drawings in run order: the fourteen detail sheets, the assembly
// (100) and the specification sheet (101).
inline constexpr std::array<int, 16> kDrawingSheets = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 18, 100, 101};

// The file name a sheet's drawing is saved under in the project's folder: "drw_" + the sheet
// number + ".dxf", "drw_composition.dxf" for the assembly (100), "drw_spec.dxf" for the
// specification sheet (101).
std::string DrawingFileName(int type);

// A project folder the drawings of a run cannot be written to as named.
class EProjectFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The drawings of a run go to the folder of the project file (the working folder for a name
// without one), whose name reaches the drawing server as Unicode text in a statement: a name
// that is not UTF-8 would arrive changed (each stray byte as U+FFFD) and the drawings would go
// to another folder or to none, and a control character in it is refused by the server for
// each drawing. Raises EProjectFolderError, naming the folder with its stray bytes and control
// characters shown as escapes (\xFF, \x09, \u2028), for such a name and for a folder in which
// the drawings cannot be made (missing, not writable, on a read-only disk). Raises it as well,
// naming the project, for a project that is itself one of the run's drawings: named as one of
// them in any case of its Latin letters (one file on a disk that does not tell case apart), or
// the same file as one under its name in the folder (a symbolic or a hard link), which the run
// would write over. Does nothing for any other.
void CheckProjectFolder(const std::string& projectFileName);
