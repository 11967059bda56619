// The key/value list editor of the main window over a Qt table: row 0 is the title row (the
// table's header), rows 1 and on hold the items, column 0 the key and column 1 the value. Its
// events call the handlers with that numbering.
#pragma once

#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

class QObject;

class TValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    // Per-item settings: a read-only pick list instead of a typed value.
    struct TItemProp {
        bool pickList = false;
        bool readOnly = false;
        std::vector<std::string> pickItems;
    };

    explicit TValueListEditor(QWidget* parent = nullptr);

    void SetTitleCaptions(const std::string& keyTitle, const std::string& valueTitle);
    // Appends an item; its row is the new last one.
    void InsertRow(const std::string& key, const std::string& value);
    // Items, not counting the title row.
    int ItemCount() const { return rowCount(); }
    // The settings of the item at a zero-based index (item 0 is on row 1).
    TItemProp& ItemProps(int index);

    // The text of a cell; row 0 is the title row.
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);

    // The left column and top row of the selection (the current cell when nothing is selected).
    int SelectionLeft() const;
    int SelectionTop() const;

    // The events.
    std::function<void(QObject* sender, int col, int row, bool& canSelect)> OnSelectCell;
    std::function<void(QObject* sender, int col, int row, const std::string& keyName,
                       const std::string& keyValue)>
        OnValidate;
    std::function<void(QObject* sender)> OnEnter;
    std::function<void(QObject* sender, int col, int row, const std::string& value)> OnSetEditText;

    // Used by the cell editors.
    void EditTextChanged(int col, int row, const std::string& value);
    void EditFinished(int col, int row);

private:
    std::vector<TItemProp> itemProps_;
};
