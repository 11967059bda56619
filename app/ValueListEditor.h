// The key/value list editor of the main window over a Qt table: row 0 is the title row (the
// table's header), rows 1 and on hold the items, column 0 the key and column 1 the value. Its
// events call the handlers with that numbering.
#pragma once

#include <QPointer>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QMouseEvent;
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

    // Ends the edit in progress as leaving the cell does: the typed text is handed back and
    // validated, then the editor closes. Nothing happens when no cell is being edited.
    void EndEdit();

    // Used by the cell editors.
    void EditTextChanged(int col, int row, const std::string& value);
    void EditFinished(int col, int row);
    // Tab and Shift+Tab in an editor: the edit ends and the focus goes to the next (or the
    // previous) control of the window.
    void LeaveByTab(QWidget* editor, bool forward);

    // After a message about the value of `row`: once the events in hand are done (the message
    // may have come in the middle of a click, a key or a command), the keyboard is back in the
    // grid, in the editor of that row's value cell, and no button of the window is left drawn
    // pressed by a press whose release went to the message.
    void ReturnAfterMessage(int row);
    // Typed keys start an edit; they never search the rows by their text.
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsPickCell(const QModelIndex& index) const;
    // Hands the editor's text back (validated as leaving the cell does) and closes the editor.
    void FinishEditor(QWidget* editor);
    // Opens the pick list of an option row's value cell.
    void OpenPickList(const QModelIndex& index);
    void ReturnTo(int row);
    // The current cell, and the selected text of its editor, are drawn highlighted only while
    // the keys go to the grid (to it or to its editor), so that the highlight shows where typing
    // goes; else in the colours of any other cell.
    void ShowHighlight(bool shown);

    std::vector<TItemProp> itemProps_;
    // The control of this window that had the focus last: the grid is entered only when the
    // focus comes from another control of the window, not when the window is activated again.
    QPointer<QWidget> lastFocus_;
};
