#include "tools/make_templates/SheetForms.h"

namespace sheetforms {

namespace {

// Frame lines: 20 from the left edge of the sheet (the binding margin), 5 from the others.
constexpr double kFrameLeft = 20.0;
constexpr double kFrameMargin = 5.0;

// Text sizes of the forms: cell headings, entries of the part list, the spec's own name.
constexpr double kLabelHeight = 2.5;
constexpr double kEntryHeight = 3.5;
// Quantities of the part list stand in the height the program writes its counts in.
constexpr double kQuantityHeight = 3.0;
constexpr double kFormatHeight = 2.5;  // the format column is only 6 wide
// A heading's underline lies this far below the middle of its row.
constexpr double kUnderlineDrop = 2.25;
constexpr double kDesignationHeight = 7.0;
// Left-aligned texts start this far inside their cell.
constexpr double kIndent = 1.0;

class FormBuilder {
public:
    explicit FormBuilder(SheetForm& form) : form_(form) {}

    void Line(Point a, Point b, Weight weight) { form_.lines.push_back({{a, b}, weight}); }
    void Rectangle(double x0, double y0, double x1, double y1, Weight weight) {
        form_.lines.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, weight});
    }
    // A text in the cell whose top-left corner is (x, yTop).
    void Text(double x, double yTop, double width, double height, const std::string& text, double textHeight,
              Align align = Align::Centre, bool vertical = false) {
        form_.texts.push_back({{x, yTop}, width, height, text, textHeight, align, vertical});
    }

private:
    SheetForm& form_;
};

// A title block's local frame: u to the right of its top-left corner, v downwards from it.
class BlockFrame {
public:
    BlockFrame(FormBuilder& b, Point corner) : b_(b), c_(corner) {}
    Point P(double u, double v) const { return {c_.x + u, c_.y - v}; }
    void H(double u0, double u1, double v, Weight w) { b_.Line(P(u0, v), P(u1, v), w); }
    void V(double u, double v0, double v1, Weight w) { b_.Line(P(u, v0), P(u, v1), w); }
    // A heading in the cell from (u0, v0) to (u1, v1).
    void Label(double u0, double v0, double u1, double v1, const std::string& text, Align align = Align::Centre,
               double height = kLabelHeight) {
        const double x = align == Align::Left ? c_.x + u0 + kIndent : c_.x + u0;
        const double w = align == Align::Left ? u1 - u0 - kIndent : u1 - u0;
        b_.Text(x, c_.y - v0, w, v1 - v0, text, height, align);
    }
    // A text centred in a cell of the block.
    void Label(const Cell& cell, const std::string& text, double height) {
        Label(cell.dx, cell.dy, cell.dx + cell.width, cell.dy + cell.height, text, Align::Centre, height);
    }

private:
    FormBuilder& b_;
    Point c_;
};

// The columns of changes and signatures shared by both title block forms: "Изм.", "Лист",
// "№ докум.", "Подп.", "Дата" (7, 10, 23, 15, 10 wide), rows 5 high. `changeRows` rows of
// changes lie above the heading row; the signature rows follow it.
void ChangesAndSignatures(BlockFrame& f, int changeRows, const std::vector<std::string>& signatures, double height) {
    const double headTop = 5.0 * changeRows;
    const double headBottom = headTop + 5.0;
    // Rows of changes and the heading row are split into all five columns.
    f.V(7.0, 0.0, headBottom, Weight::Main);
    for (double u : {17.0, 40.0, 55.0, 65.0}) f.V(u, 0.0, height, Weight::Main);
    for (int r = 1; r <= changeRows; ++r) f.H(0.0, 65.0, 5.0 * r, Weight::Thin);
    f.H(0.0, 65.0, headBottom, Weight::Main);
    for (double v = headBottom + 5.0; v < height - 0.5; v += 5.0) f.H(0.0, 65.0, v, Weight::Thin);

    const char* const heads[5] = {"Изм.", "Лист", "№ докум.", "Подп.", "Дата"};
    const double edges[6] = {0.0, 7.0, 17.0, 40.0, 55.0, 65.0};
    for (int i = 0; i < 5; ++i) f.Label(edges[i], headTop, edges[i + 1], headBottom, heads[i]);
    double v = headBottom;
    for (const std::string& s : signatures) {
        if (!s.empty()) f.Label(0.0, v, 17.0, v + 5.0, s, Align::Left);
        v += 5.0;
    }
}

// The main title block of a drawing (185 x 55, the first form): its top and left edges where
// the frame does not already draw them, all its lines and the headings of its cells. The
// designation (120 x 15), part name (70 x 25), material and organisation cells and the scale
// value cell stay empty.
void DrawingTitleBlock(FormBuilder& b, Point corner, bool leftEdgeOnFrame) {
    BlockFrame f(b, corner);
    f.H(0.0, 185.0, 0.0, Weight::Main);
    if (!leftEdgeOnFrame) f.V(0.0, 0.0, 55.0, Weight::Main);
    ChangesAndSignatures(f, 4, {"Разраб.", "Пров.", "Т.контр.", "", "Н.контр.", "Утв."}, 55.0);

    // Designation above, material and organisation below the name cell.
    f.H(65.0, 185.0, 15.0, Weight::Main);
    f.H(65.0, 185.0, 40.0, Weight::Main);
    f.V(135.0, 15.0, 55.0, Weight::Main);
    // Letter (three cells), mass and scale, each with its heading row.
    f.H(135.0, 185.0, 20.0, Weight::Main);
    f.H(135.0, 185.0, 35.0, Weight::Main);
    f.V(150.0, 15.0, 35.0, Weight::Main);
    f.V(kScaleCell.dx, 15.0, 35.0, Weight::Main);
    f.V(140.0, 20.0, 35.0, Weight::Thin);
    f.V(145.0, 20.0, 35.0, Weight::Thin);
    // Sheet and number of sheets.
    f.V(155.0, 35.0, 40.0, Weight::Main);

    f.Label(135.0, 15.0, 150.0, 20.0, "Лит.");
    f.Label(150.0, 15.0, kScaleCell.dx, 20.0, "Масса");
    f.Label(kScaleCell.dx, 15.0, 185.0, 20.0, "Масштаб");
    f.Label(135.0, 35.0, 155.0, 40.0, "Лист", Align::Left);
    f.Label(155.0, 35.0, 185.0, 40.0, "Листов", Align::Left);
}

// The title block of a text document's first sheet (185 x 40, the second form), filled in
// with the product's designation and name.
void SpecificationTitleBlock(FormBuilder& b, Point corner) {
    BlockFrame f(b, corner);
    f.H(0.0, 185.0, 0.0, Weight::Main);
    ChangesAndSignatures(f, 2, {"Разраб.", "Пров.", "", "Н.контр.", "Утв."}, 40.0);

    f.H(65.0, 185.0, 15.0, Weight::Main);
    f.V(135.0, 15.0, 40.0, Weight::Main);
    // Letter (three cells), sheet and number of sheets with their heading row; the
    // organisation's cell below them.
    f.H(135.0, 185.0, 20.0, Weight::Main);
    f.H(135.0, 185.0, 25.0, Weight::Main);
    f.V(150.0, 15.0, 25.0, Weight::Main);
    f.V(165.0, 15.0, 25.0, Weight::Main);
    f.V(140.0, 20.0, 25.0, Weight::Thin);
    f.V(145.0, 20.0, 25.0, Weight::Thin);

    f.Label(135.0, 15.0, 150.0, 20.0, "Лит.");
    f.Label(150.0, 15.0, 165.0, 20.0, "Лист");
    f.Label(165.0, 15.0, 185.0, 20.0, "Листов");
    f.Label(kDesignationCell, "ВЛТ.00.00.000", kDesignationHeight);
    f.Label(65.0, 15.0, 135.0, 40.0, "Велтор", Align::Centre, kDesignationHeight);
}

// The additional columns along the binding margin, left of the frame, from the bottom up:
// inventory number of the original, signature and date, replaced inventory number, inventory
// number of the duplicate, signature and date. Headings read upwards.
void BindingMarginColumns(FormBuilder& b) {
    constexpr double x0 = 8.0, x1 = 13.0;
    const double edges[6] = {kFrameMargin, 30.0, 65.0, 90.0, 115.0, 150.0};
    const char* const heads[5] = {"Инв. № подл.", "Подп. и дата", "Взам. инв. №", "Инв. № дубл.", "Подп. и дата"};
    b.Line({x0, edges[0]}, {x0, edges[5]}, Weight::Main);
    b.Line({x1, edges[0]}, {x1, edges[5]}, Weight::Main);
    for (double y : edges) b.Line({x0, y}, {kFrameLeft, y}, Weight::Main);
    for (int i = 0; i < 5; ++i)
        b.Text(x0, edges[i + 1], x1 - x0, edges[i + 1] - edges[i], heads[i], kLabelHeight, Align::Centre, true);
}

// Trimmed sheet (thin), frame (main) and the binding margin's columns.
void SheetFrame(FormBuilder& b, const SheetLayout& s) {
    b.Rectangle(0.0, 0.0, s.width, s.height, Weight::Thin);
    b.Rectangle(kFrameLeft, kFrameMargin, s.frameRight, s.height - kFrameMargin, Weight::Main);
    BindingMarginColumns(b);
}

SheetForm DrawingForm(const std::string& fileName, const SheetLayout& s, bool imperial) {
    SheetForm form;
    form.fileName = fileName;
    form.imperialMeasurement = imperial;
    FormBuilder b(form);
    SheetFrame(b, s);
    DrawingTitleBlock(b, s.titleCorner, s.titleCorner.x == kFrameLeft);
    return form;
}

// One entry of the specification sheet's part list. A name too long for its cell is written on
// several lines, one row of the form each ('\n' between them); the entry's other columns stand
// in its first row.
struct SpecEntry {
    int position = 0;          // 0: no position (documents, headings)
    std::string format;        // "А3"; empty for standard parts
    std::string designation;
    std::string name;
    std::string quantity;      // empty where the program writes the count
    // A section heading is centred in the name column and underlined with a thin line this
    // long: the heading's length in the drafting font.
    double underline = 0.0;
};

// Columns of the specification sheet (first form): format, zone, position, designation, name,
// quantity, note. The name column is widened by 2 so that the quantity column lies at
// 175..185; the note column gives up those 2.
constexpr double kSpecColumns[8] = {20.0, 26.0, 32.0, 40.0, 110.0, kSpecQuantityLeft, kSpecQuantityRight, 205.0};
constexpr double kSpecTop = 292.0;
// The heading row is 16 high, so that the 8-high rows under it keep the quantity rows'
// edges at 148, 140 and 132; the last row, on the title block, is 7 high.
constexpr double kSpecHeadBottom = 276.0;
constexpr double kSpecBottom = 45.0;  // top of the title block

// Upper edge of row `index` of the part list, row 0 being the first under the heading row.
double SpecRowTop(int index) { return kSpecHeadBottom - kSpecRowHeight * index; }

// The specification sheet's part list from its first row, by sections, each under its
// underlined heading: the documents, the parts made to their own drawings, the standard parts.
// A free row separates the sections. Entries keep the position numbers of the assembly drawing.
// The parts counted per corner of the clamp (one guide rod, spring and handwheel at each
// corner: three on the triangular clamp, four on the square one) are positions 11 to 13, in the
// rows at 148, 140 and 132 whose quantity the program writes; the rows above them are all
// taken, so the parts' heading has no free row under it. An entry with nothing in it is a free
// row.
const std::vector<SpecEntry>& PartList() {
    static const std::vector<SpecEntry> rows = {
        {0, "", "", "Документация", "", 28.7},
        {},
        {0, "А1", kAssemblyDesignation, kAssemblyDocumentName, ""},
        {},
        {0, "", "", "Детали", "", 15.0},
        {1, "А4", "ВЛТ.00.00.001", "Маховик", "1"},
        {2, "А3", "ВЛТ.00.00.002", "Стержень", "2"},
        {3, "А4", "ВЛТ.00.00.003", "База зажима", "1"},
        {4, "А3", "ВЛТ.00.00.004", "Прижимная часть зажима", "1"},
        {5, "А3", "ВЛТ.00.00.005", "Центральный направляющий\nстержень", "1"},
        {6, "А3", "ВЛТ.00.00.006", "База ножек с левой резьбой", "1"},
        {7, "А3", "ВЛТ.00.00.006-01", "База ножек с правой резьбой", "1"},
        {8, "А4", "ВЛТ.00.00.008", "Ножка", "4"},
        {9, "А4", "ВЛТ.00.00.009", "Лапка", "4"},
        {10, "А3", "ВЛТ.00.00.010", "База закрепления зажима", "1"},
        {11, "А4", "ВЛТ.00.00.011", "Маховик зажима", ""},
        {12, "А4", "ВЛТ.00.00.012", "Пружина зажима", ""},
        {13, "А4", "ВЛТ.00.00.013", "Направляющий стержень\nзажима", ""},
        {15, "А4", "ВЛТ.00.00.015", "Упор", "2"},
        {18, "А4", "ВЛТ.00.00.018", "Скоба крепления", "1"},
        {},
        {0, "", "", "Стандартные изделия", "", 45.5},
        {},
        {14, "", "", "Винт М4 ГОСТ 1491-80", "1"},
        {16, "", "", "Винт М4 ГОСТ 1491-80", "2"},
        {17, "", "", "Винт М4 ГОСТ 1491-80", "4"},
    };
    return rows;
}

// The lines of a name, one row each.
std::vector<std::string> NameLines(const std::string& name) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = name.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(name.substr(start, end - start));
    lines.push_back(name.substr(start));
    return lines;
}

}  // namespace

SheetLayout A4Layout() { return {210.0, 297.0, 205.0, {20.0, 60.0}}; }
SheetLayout A3Layout() { return {420.0, 297.0, 415.0, {230.0, 60.0}}; }
// The frame's right line runs at 835 so that the title block at 650 meets it.
SheetLayout A1Layout() { return {841.0, 594.0, 835.0, {650.0, 60.0}}; }

SheetForm A4Form() { return DrawingForm("a4.dxf", A4Layout(), false); }
SheetForm A3Form() { return DrawingForm("a3.dxf", A3Layout(), false); }
// The assembly drawing's sheet: an imperial-measurement drawing (still in millimetres), so
// that its hatches at pattern scale 10 come out 1.25 apart. Only the assembly drawing uses it,
// so its title block names the document: the designation of the assembly drawing, and the
// document's name under the product's name, which the program writes in the middle of the name
// cell; the document's name stands centred in the part of the cell below that text.
SheetForm A1Form() {
    SheetForm form = DrawingForm("a1.dxf", A1Layout(), true);
    FormBuilder b(form);
    BlockFrame f(b, A1Layout().titleCorner);
    f.Label(kDesignationCell, kAssemblyDesignation, kDesignationHeight);
    // The part of the name cell below the product's name.
    const Cell& n = kPartNameCell;
    const double productNameBottom = n.dy + (n.height + kTitleTextHeight) / 2.0;
    f.Label({n.dx, productNameBottom, n.width, n.dy + n.height - productNameBottom}, kAssemblyDocumentName,
            kEntryHeight);
    return form;
}

SheetForm SpecificationForm() {
    SheetForm form;
    form.fileName = "spec.dxf";
    FormBuilder b(form);
    SheetFrame(b, A4Layout());

    // Column lines from the top of the frame down to the title block, the heading row's lower
    // edge, and the thin lines between the rows.
    for (int i = 1; i < 7; ++i) b.Line({kSpecColumns[i], kSpecTop}, {kSpecColumns[i], kSpecBottom}, Weight::Main);
    b.Line({kSpecColumns[0], kSpecHeadBottom}, {kSpecColumns[7], kSpecHeadBottom}, Weight::Main);
    for (int r = 1; SpecRowTop(r) > kSpecBottom + 0.5; ++r)
        b.Line({kSpecColumns[0], SpecRowTop(r)}, {kSpecColumns[7], SpecRowTop(r)}, Weight::Thin);

    // Headings: the three narrow columns read upwards.
    const double headHeight = kSpecTop - kSpecHeadBottom;
    const char* const heads[7] = {"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Примеч."};
    for (int i = 0; i < 7; ++i) {
        const double x = kSpecColumns[i], w = kSpecColumns[i + 1] - kSpecColumns[i];
        const bool vertical = i < 3;
        b.Text(x, kSpecTop, w, headHeight, heads[i], vertical ? kLabelHeight : kEntryHeight, Align::Centre, vertical);
    }

    // The part list.
    int row = 0;
    for (const SpecEntry& e : PartList()) {
        const double top = SpecRowTop(row);
        auto column = [&](int i, const std::string& text, double height, Align align, double rowTop) {
            if (text.empty()) return;
            double x = kSpecColumns[i], w = kSpecColumns[i + 1] - kSpecColumns[i];
            if (align == Align::Left) {
                x += kIndent;
                w -= kIndent;
            }
            b.Text(x, rowTop, w, kSpecRowHeight, text, height, align);
        };
        column(0, e.format, kFormatHeight, Align::Centre, top);
        if (e.position > 0) column(2, std::to_string(e.position), kEntryHeight, Align::Centre, top);
        column(3, e.designation, kEntryHeight, Align::Left, top);
        for (const std::string& line : NameLines(e.name))
            column(4, line, kEntryHeight, e.underline > 0.0 ? Align::Centre : Align::Left, SpecRowTop(row++));
        if (e.underline > 0.0) {
            const double middle = (kSpecColumns[4] + kSpecColumns[5]) / 2.0,
                         y = top - kSpecRowHeight / 2.0 - kUnderlineDrop;
            b.Line({middle - e.underline / 2.0, y}, {middle + e.underline / 2.0, y}, Weight::Thin);
        }
        column(5, e.quantity, kQuantityHeight, Align::Centre, top);
    }

    SpecificationTitleBlock(b, {kFrameLeft, kSpecBottom});
    return form;
}

std::vector<SheetForm> AllForms() { return {A4Form(), A3Form(), A1Form(), SpecificationForm()}; }

}  // namespace sheetforms
