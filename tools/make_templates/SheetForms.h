// The four sheet templates as plain data: the lines and the texts of each form, in sheet
// millimetres with the origin at the lower-left corner of the trimmed sheet. Drawing them is
// the business of DrawForms.h; nothing here talks to the drawing server.
#pragma once

#include <string>
#include <vector>

namespace sheetforms {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Main lines are the thick outlines of a frame and of its forms, thin lines divide the rows.
enum class Weight { Thin, Main };

struct FormLine {
    std::vector<Point> points;  // an open run; a closed outline repeats its first point
    Weight weight = Weight::Thin;
};

enum class Align { Centre, Left };

// A text written into a cell of a form. The cell is given by its top-left corner and its size
// as it lies on the sheet; a vertical text reads from the bottom of the cell to its top.
struct FormText {
    Point corner;
    double width = 0.0;
    double height = 0.0;
    std::string text;  // UTF-8
    double textHeight = 2.5;
    Align align = Align::Centre;
    bool vertical = false;
};

struct SheetForm {
    std::string fileName;         // "a4.dxf"
    bool imperialMeasurement = false;  // MEASUREMENT 0 instead of 1
    std::vector<FormLine> lines;
    std::vector<FormText> texts;
};

// Sheet sizes and the main title block's top-left corner by format.
struct SheetLayout {
    double width = 0.0;
    double height = 0.0;
    double frameRight = 0.0;  // x of the frame's right line
    Point titleCorner;        // top-left corner of the main title block
};
SheetLayout A4Layout();
SheetLayout A3Layout();
SheetLayout A1Layout();

// The main title block's cells that the program fills in, relative to its top-left corner:
// the scale cell (18 x 15) and the part-name cell (70 x 25).
struct Cell {
    double dx = 0.0;  // right of the corner
    double dy = 0.0;  // below the corner
    double width = 0.0;
    double height = 0.0;
};
constexpr Cell kScaleCell{167.0, 20.0, 18.0, 15.0};
constexpr Cell kPartNameCell{65.0, 15.0, 70.0, 25.0};
// The height the program writes the scale and the part name in, centred in their cells.
constexpr double kTitleTextHeight = 4.0;
// The assembly drawing's own texts in the A1 title block: its designation, in the designation
// cell (120 x 15 at the corner), and its document name, under the product's name in the
// part-name cell.
constexpr Cell kDesignationCell{65.0, 0.0, 120.0, 15.0};
inline constexpr const char* kAssemblyDesignation = "ВЛТ.00.00.000 СБ";
inline constexpr const char* kAssemblyDocumentName = "Сборочный чертеж";

// The specification form: quantity column and rows.
constexpr double kSpecQuantityLeft = 175.0;
constexpr double kSpecQuantityRight = 185.0;
constexpr double kSpecRowHeight = 8.0;
// Upper edges of the rows whose quantity the program writes (the parts counted per corner of
// the clamp: three on the triangular clamp, four on the square one).
constexpr double kSpecClampCountRows[3] = {148.0, 140.0, 132.0};

SheetForm A4Form();
SheetForm A3Form();
SheetForm A1Form();
SheetForm SpecificationForm();
// The four templates in the order they are written.
std::vector<SheetForm> AllForms();

}  // namespace sheetforms
