#include "app/ValueListEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "platform/ui/Forms.h"

namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toStdString(); }

bool IsInside(const QWidget* widget, const QWidget* container) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (widget == container) return true;
    return false;
}

// The cell editors: a line edit for typed values, a non-editable combo box for pick lists.
// Each typed change and each pick hands the text back; leaving the edit validates it.
constexpr const char* kHandedBack = "veltorHandedBack";

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TValueListEditor* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const int row = index.row() + 1;
        const int col = index.column();
        const TValueListEditor::TItemProp& props = grid_->ItemProps(index.row());
        if (props.pickList) {
            auto* combo = new QComboBox(parent);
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

private:
    TValueListEditor* grid_;
};

}  // namespace

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent) {
    setItemDelegate(new CellDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    // The value cell's editor opens as soon as the cell becomes current, as the grid always
    // shows its editor.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (!current.isValid() || !OnSelectCell) return;
                RunHandler([&] {
                    bool canSelect = true;
                    OnSelectCell(this, current.column(), current.row() + 1, canSelect);
                });
            });
    // The grid is entered when the focus comes from outside it (not from its own editors).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (OnEnter && IsInside(now, this) && !IsInside(old, this)) RunHandler([&] { OnEnter(this); });
    });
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
