// TComboGrid (unit CmbGrid): the grid's kinds, editor and drop-down list; its input and painting
// are in CmbGridInput.cpp and CmbGridPaint.cpp.
#include "widgets/combogrid/CmbGrid.h"

#include "widgets/combogrid/ComboInplaceEdit.h"
#include "widgets/combogrid/InplaceListBox.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>

#include <stdexcept>

namespace rowquill {

int DropButtonWidth() {
    // Measured on the first call only; a style that reports no positive width gives 16, and later
    // style changes are not picked up.
    static const int width = [] {
        QStyleOptionSlider opt;
        opt.orientation = Qt::Horizontal;
        const int w = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent, &opt);
        return w > 0 ? w : 16;
    }();
    return width;
}

TComboGrid::TComboGrid(QWidget* parent)
    : TStringGrid(parent), numberFormat_(SystemFormatSettings()) {
    // Another control taking the focus cancels an open drop-down list.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now)
            CancelMode(now);
    });
    // Moving the current cell clears the focus mark a button release left, repainting that cell.
    connect(this, &TStringGrid::currentCellChanged, this, [this](int, int) {
        if (markCol_ >= 0)
            InvalidateCell(markCol_, markRow_);
        markCol_ = markRow_ = -1;
    });
}

TComboGrid::~TComboGrid() = default;

TCellKind& TComboGrid::ColumnKind(int ACol) {
    if (ACol < 0)
        throw std::out_of_range("ColumnKind: negative column index");
    // Growing fills new slots with null and only ACol gets a record: with 2 kinds and ACol 5 the
    // list becomes 6 long, and slots 2 to 4 stay empty, which KindIfAny reports as null.
    if (static_cast<int>(kinds_.size()) < ACol + 1)
        kinds_.resize(ACol + 1);
    // Records live on the heap, so a resize moves only the pointers and earlier references stay
    // valid.
    auto& slot = kinds_[ACol];
    if (!slot) {
        slot = std::make_unique<TCellKind>();
        slot->OwnerGrid = this;
    }
    return *slot;
}

const TCellKind* TComboGrid::KindIfAny(int ACol) const {
    if (ACol < 0 || ACol >= static_cast<int>(kinds_.size()))
        return nullptr;
    return kinds_[ACol].get();
}

void TComboGrid::ReplaceKinds(const std::vector<TCellKind>& kinds) {
    // Clearing destroys the old records, so references handed out by ColumnKind dangle from here
    // on.
    kinds_.clear();
    for (const TCellKind& k : kinds) {
        auto record = std::make_unique<TCellKind>(k);
        // The copy constructor leaves OwnerGrid unset, so it is pointed back here.
        record->OwnerGrid = this;
        kinds_.push_back(std::move(record));
    }
    InvalidateGrid();
}

TComboInplaceEdit* TComboGrid::ComboEditor() const {
    return qobject_cast<TComboInplaceEdit*>(InplaceEditor());
}

void TComboGrid::SetNumberFormat(const FormatSettings& fs) {
    numberFormat_ = fs;
    InvalidateGrid();
}

QString TComboGrid::DisplayText(int ACol, int ARow) {
    const QString text = ShownText(ACol, ARow);
    const TCellKind& k = ColumnKind(ACol);
    // Entry 1 is a text column's display format (entry 0 is its edit mask); an empty cell, a
    // missing format or a text StrToFloat rejects shows unchanged. ColumnKind makes the record if
    // none exists.
    if (k.CellType != ckText || k.ItemList.size() < 2 || k.ItemList[1].Text.empty() ||
        text.isEmpty())
        return text;
    const std::optional<double> value = StrToFloat(text.toStdString(), numberFormat_);
    if (!value)
        return text;
    const std::string format = toUtf8(k.ItemList[1].Text, encoding());
    return QString::fromStdString(FormatFloat(format, *value, numberFormat_));
}

void TComboGrid::CancelMode(QWidget* cause) {
    TComboInplaceEdit* editor = ComboEditor();
    if (!editor || !editor->List() || !editor->List()->isVisible())
        return;
    if (cause == editor || cause == editor->List())
        return;
    editor->List()->hide();
}

void TComboGrid::RaiseGridBtnClick(int ACol, int ARow) {
    if (OnGridBtnClick)
        OnGridBtnClick(this, ACol, ARow);
}

TInplaceEdit* TComboGrid::CreateEditor() {
    auto* editor = new TComboInplaceEdit(this);
    // The editor is made after the first CanEditShow; it starts with the current column's kind.
    if (ColCount() > 0)
        editor->SetCellKind(&ColumnKind(std::max(Col(), 0)));
    return editor;
}

bool TComboGrid::CanEditShow() {
    const bool platform = TStringGrid::CanEditShow();
    const TCellKind& k = ColumnKind(std::max(Col(), 0));
    // The editor's kind is refreshed on every call, so it follows the current column before
    // anything is decided.
    if (TComboInplaceEdit* editor = ComboEditor())
        editor->SetCellKind(&k);
    // Button, check and read-only columns never edit in place; the cell is repainted so its own
    // drawing shows where the editor was.
    if (!k.Editable || IsKindCellType(k.CellType)) {
        HideEditor();
        InvalidateCell(Col(), Row());
        return false;
    }
    return platform || (!EditorMode() && (Options() & goAlwaysShowEditor));
}

QString TComboGrid::GetEditMask(int ACol, int ARow) {
    const TCellKind& k = ColumnKind(std::max(Col(), 0));
    // ItemText gives empty for an empty list, so such a column uses the inherited mask; the mask
    // is read from the current column, not ACol.
    if (k.CellType == ckText && !k.ItemText(0).empty())
        return decode(k.ItemText(0));
    return TStringGrid::GetEditMask(ACol, ARow);
}

int TComboGrid::GetEditLimit() {
    const TCellKind& k = ColumnKind(std::max(Col(), 0));
    if (k.CellType == ckText)
        return k.EditLimit;
    return TStringGrid::GetEditLimit();
}

void TComboGrid::TopLeftChanged() {
    TStringGrid::TopLeftChanged();
    // A current cell scrolled out of view has an empty rectangle, so the editor is hidden;
    // otherwise it is shown again at the new place when allowed.
    if (CellRect(Col(), Row()).isEmpty())
        HideEditor();
    else if (CanEditShow())
        ShowEditor();
}

} // namespace rowquill
