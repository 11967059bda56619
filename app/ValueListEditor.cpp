#include "app/ValueListEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "platform/ui/Forms.h"
#include "platform/ui/QtText.h"

namespace {

bool IsInside(const QWidget* widget, const QWidget* container) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (widget == container) return true;
    return false;
}

// Only the value column is ever selected or current: a cell of the key column stands for the
// value cell of its row, whether a click, a key or the program chose it.
class ValueColumnSelection : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        QItemSelectionModel::setCurrentIndex(ValueCell(index), command);
    }
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        QItemSelectionModel::select(ValueCell(index), command);
    }
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        QItemSelection values;
        for (const QItemSelectionRange& range : selection)
            values.select(ValueCell(range.topLeft()), ValueCell(range.bottomRight()));
        QItemSelectionModel::select(values, command);
    }

private:
    static QModelIndex ValueCell(const QModelIndex& index) {
        return index.isValid() && index.column() == 0 ? index.siblingAtColumn(1) : index;
    }
};

// A cell's text stands this far in from its left edge (the grid's style sets it so).
constexpr int kTextInset = 1;

// The editor of an option row: a value changes only when it is picked from the opened list
// (a click, Alt+Down or F4, then Enter or a click). The keys that would step through the items
// move between the rows instead, letters change nothing, and the wheel scrolls the grid.
//
// It shows its text as the cell does, whole: one pixel in from the left in the cell's font, the
// cell's highlight while it has the keyboard. The value column is too narrow for a drop-down
// button beside "Треугольная", so its drop-down mark is a small arrow in the top right corner,
// above the lower-case letters with which every option ends; a click anywhere opens the list.
class PickListBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool focused = hasFocus();
        painter.fillRect(rect(), palette().color(focused ? QPalette::Highlight : QPalette::Base));
        const QColor ink = palette().color(focused ? QPalette::HighlightedText : QPalette::Text);
        painter.setPen(ink);
        painter.drawText(rect().adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, currentText());
        // A triangle 5 pixels wide and 3 high, one pixel in from the right edge.
        const int right = width() - 2;
        const int top = 2;
        const QPoint arrow[] = {{right - 4, top}, {right, top}, {right - 2, top + 2}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPolygon(arrow, 3);
    }
    void focusInEvent(QFocusEvent* event) override {
        QComboBox::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        update();
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
        switch (event->key()) {
            case Qt::Key_F4:
                QComboBox::keyPressEvent(event);
                return;
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (alt) {
                    showPopup();
                    return;
                }
                event->ignore();  // to the grid, which moves to the next row
                return;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Escape:
                event->ignore();
                return;
            default:
                event->accept();
                return;
        }
    }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// The cell editors: a line edit for typed values, a read-only pick list for the options.
// Each typed change and each pick hands the text back; leaving the edit validates it.
constexpr const char* kHandedBack = "veltorHandedBack";
// More characters than the widest cell can show.
constexpr qsizetype kShownLength = 256;

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TValueListEditor* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const int row = index.row() + 1;
        const int col = index.column();
        const TValueListEditor::TItemProp& props = grid_->ItemProps(index.row());
        if (props.pickList) {
            auto* combo = new PickListBox(parent);
            combo->setEditable(!props.readOnly);
            for (const std::string& item : props.pickItems) combo->addItem(Q(item));
            connect(combo, &QComboBox::activated, this, [this, combo, row, col](int) {
                emit const_cast<CellDelegate*>(this)->commitData(combo);
                grid_->EditTextChanged(col, row, S(combo->currentText()));
            });
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            connect(line, &QLineEdit::textEdited, this,
                    [this, row, col](const QString& text) { grid_->EditTextChanged(col, row, S(text)); });
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        editor->setProperty(kHandedBack, index.data(Qt::EditRole).toString());
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            const int at = combo->findText(text);
            if (at >= 0) combo->setCurrentIndex(at);
            else if (combo->isEditable()) combo->setEditText(text);
            else combo->setCurrentIndex(-1);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
        // A line edit holds at most its maximum length of a longer text: what it holds is what
        // leaving it unchanged hands back, which is nothing.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) editor->setProperty(kHandedBack, line->text());
    }

    // A cell shows the start of its text on one line, neither wrapped nor elided: only that
    // start is laid out, so that a value of millions of characters paints as fast as a short one.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.size() <= kShownLength) return;
        qsizetype cut = kShownLength;
        if (option->text.at(cut).isLowSurrogate()) --cut;
        option->text.truncate(cut);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A pick list that shows no item yet hands back nothing.
            if (combo->currentIndex() < 0 && !combo->isEditable()) return;
            text = combo->currentText();
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            text = line->text();
        }
        // Only an edited text is handed back and validated: leaving a cell unchanged, or
        // leaving it a second time (Enter, then the focus leaving the closed editor), is not an
        // edit.
        if (editor->property(kHandedBack).toString() == text) return;
        editor->setProperty(kHandedBack, text);
        model->setData(index, text, Qt::EditRole);
        grid_->EditFinished(index.column(), index.row() + 1);
    }

    // Tab leaves the grid: only the value column is edited, so there is no next cell to go to.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool backward = key->key() == Qt::Key_Backtab ||
                                  (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier) != 0);
            if (key->key() == Qt::Key_Tab || backward) {
                if (auto* editor = qobject_cast<QWidget*>(object)) {
                    grid_->LeaveByTab(editor, !backward);
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TValueListEditor* grid_;
};

}  // namespace

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent) {
    setItemDelegate(new CellDelegate(this));
    QItemSelectionModel* previous = selectionModel();
    setSelectionModel(new ValueColumnSelection(model(), this));
    delete previous;
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    ShowHighlight(false);
    // The value cell's editor opens as soon as the cell becomes current, as the grid always
    // shows its editor, and at once on a click on the current cell (mousePressEvent), so that
    // keys typed right after the click reach it; an option row's list opens only when asked for.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!current.isValid() || !OnSelectCell) return;
                RunHandler([&] {
                    bool canSelect = true;
                    OnSelectCell(this, current.column(), current.row() + 1, canSelect);
                });
            });
    // The grid is entered when the focus comes to it from another control of its window. The
    // focus leaving for a dialog (or another program) and coming back is no entering.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == nullptr || now->window() != window()) return;
        const bool entered = IsInside(now, this) && !IsInside(lastFocus_, this);
        if (IsInside(now, this) != IsInside(lastFocus_, this)) ShowHighlight(IsInside(now, this));
        lastFocus_ = now;
        if (entered && OnEnter) RunHandler([&] { OnEnter(this); });
    });
}

void TValueListEditor::ShowHighlight(bool shown) {
    if (shown) {
        setPalette(QPalette());
        return;
    }
    QPalette plain = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        plain.setColor(group, QPalette::Highlight, plain.color(group, QPalette::Base));
        plain.setColor(group, QPalette::HighlightedText, plain.color(group, QPalette::Text));
    }
    setPalette(plain);
}

void TValueListEditor::SetTitleCaptions(const std::string& keyTitle, const std::string& valueTitle) {
    setHorizontalHeaderLabels({Q(keyTitle), Q(valueTitle)});
}

void TValueListEditor::InsertRow(const std::string& key, const std::string& value) {
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(Q(key));
    keyItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, 0, keyItem);
    auto* valueItem = new QTableWidgetItem(Q(value));
    valueItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
    setItem(row, 1, valueItem);
    itemProps_.resize(static_cast<std::size_t>(rowCount()));
}

TValueListEditor::TItemProp& TValueListEditor::ItemProps(int index) {
    return itemProps_.at(static_cast<std::size_t>(index));
}

std::string TValueListEditor::Cell(int col, int row) const {
    if (row == 0) {
        const QTableWidgetItem* title = horizontalHeaderItem(col);
        return title != nullptr ? S(title->text()) : std::string();
    }
    const QTableWidgetItem* cell = item(row - 1, col);
    return cell != nullptr ? S(cell->text()) : std::string();
}

void TValueListEditor::SetCell(int col, int row, const std::string& text) {
    if (row == 0) {
        if (QTableWidgetItem* title = horizontalHeaderItem(col)) title->setText(Q(text));
        return;
    }
    if (QTableWidgetItem* cell = item(row - 1, col)) cell->setText(Q(text));
}

int TValueListEditor::SelectionLeft() const {
    const auto ranges = selectedRanges();
    if (!ranges.isEmpty()) return ranges.first().leftColumn();
    return currentIndex().isValid() ? currentIndex().column() : 1;
}

int TValueListEditor::SelectionTop() const {
    const auto ranges = selectedRanges();
    if (!ranges.isEmpty()) return ranges.first().topRow() + 1;
    return currentIndex().isValid() ? currentIndex().row() + 1 : 1;
}

void TValueListEditor::EditTextChanged(int col, int row, const std::string& value) {
    if (OnSetEditText) RunHandler([&] { OnSetEditText(this, col, row, value); });
}

void TValueListEditor::EditFinished(int col, int row) {
    if (OnValidate) RunHandler([&] { OnValidate(this, col, row, Cell(0, row), Cell(col, row)); });
}

void TValueListEditor::EndEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) FinishEditor(editor);
}

void TValueListEditor::LeaveByTab(QWidget* editor, bool forward) {
    FinishEditor(editor);
    focusNextPrevChild(forward);
}

void TValueListEditor::ReturnAfterMessage(int row) {
    QMetaObject::invokeMethod(
        this, [this, row] { ReturnTo(row); }, Qt::QueuedConnection);
}

void TValueListEditor::ReturnTo(int row) {
    if (!isVisible() || row < 1 || row > rowCount()) return;
    for (QAbstractButton* button : window()->findChildren<QAbstractButton*>())
        if (button->isDown()) button->setDown(false);
    const QModelIndex cell = model()->index(row - 1, 1);
    setCurrentIndex(cell);
    if (indexWidget(cell) == nullptr) edit(cell);
    if (QWidget* editor = indexWidget(cell))
        editor->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void TValueListEditor::keyboardSearch(const QString&) {}

void TValueListEditor::FinishEditor(QWidget* editor) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool TValueListEditor::IsPickCell(const QModelIndex& index) const {
    return index.isValid() && index.column() == 1 && itemProps_.at(static_cast<std::size_t>(index.row())).pickList;
}

void TValueListEditor::OpenPickList(const QModelIndex& index) {
    if (indexWidget(index) == nullptr) edit(index);
    if (auto* combo = qobject_cast<QComboBox*>(indexWidget(index))) combo->showPopup();
}

void TValueListEditor::keyPressEvent(QKeyEvent* event) {
    // An option row whose editor was closed (Enter, Escape) opens its list as its editor would.
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const bool opens = (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
                       (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up));
    if (opens && IsPickCell(currentIndex())) {
        OpenPickList(currentIndex());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TValueListEditor::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    // A click on the current value cell whose editor was closed (Enter, Escape) opens it at
    // once, not after the double-click time; an option row's list opens on the release.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && at == currentIndex() && !IsPickCell(at) &&
        indexWidget(at) == nullptr)
        edit(at);
}

void TValueListEditor::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    // A click on an option's value cell opens its list; a click on the open editor does that
    // itself. The list opens on the release so that the click cannot pick from it.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at == currentIndex() && IsPickCell(at)) OpenPickList(at);
}
