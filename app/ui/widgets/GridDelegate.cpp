/*
 * Chooses, fills and reads back cell editors from the column description a DatasetModel gives: a
 * plain combo box for a pick-list column, a LookupComboBox for a field with a lookup, and the base
 * class editor otherwise. createEditor picks the editor, setEditorData loads it from the index,
 * and setModelData writes back only a value that differs. Check box columns get no editor: paint
 * centres the indicator in the cell and editorEvent toggles it. Cells the model marks with
 * HiddenDuplicateRole are drawn with no text.
 */
#include "GridDelegate.h"

#include "DatasetModel.h"
#include "LookupComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace kes {

namespace {
// Null for an index of any other model, which sends every caller to the base class behaviour.
const DatasetModel *gridModel(const QModelIndex &index) { return qobject_cast<const DatasetModel *>(index.model()); }

// Null when the model is not a DatasetModel, has no dataset, or the column's field has no lookup.
const Dataset::Lookup *lookupOf(const QModelIndex &index)
{
    const DatasetModel *m = gridModel(index);
    return m && m->dataset() ? m->dataset()->lookup(m->column(index.column()).field) : nullptr;
}
} // namespace

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const DatasetModel *m = gridModel(index);
    if (!m)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const GridColumn &c = m->column(index.column());
    // Emitting a signal needs a non-const object, and createEditor is const, so the lambdas
    // capture a non-const pointer.
    auto *self = const_cast<GridDelegate *>(this);
    // The pick list is tested before the lookup, so a column with both gets the plain combo box.
    if (!c.pickList.isEmpty()) {
        auto *box = new QComboBox(parent);
        box->addItems(c.pickList);
        box->setMaxVisibleItems(c.dropDownRows);
        // activated fires only on a choice by the user, so the value is committed at once, while
        // the setCurrentIndex call in setEditorData commits nothing.
        connect(box, &QComboBox::activated, self, [self, box] { Q_EMIT self->commitData(box); });
        return box;
    }
    if (const Dataset::Lookup *lk = lookupOf(index)) {
        auto *box = new LookupComboBox(parent);
        box->setList(lk->reference, lk->referenceKey, {lk->referenceResult});
        box->setDropDownRows(c.dropDownRows);
        // Copied so that the lambdas keep the field name itself rather than a reference into the
        // model's column.
        const QString field = c.field;
        connect(box, &LookupComboBox::keyValueChosen, self, [self, box] { Q_EMIT self->commitData(box); });
        connect(box, &LookupComboBox::dropDown, self, [self, field] { Q_EMIT self->dropDown(field); });
        connect(box, &LookupComboBox::closeUp, self, [self, field] { Q_EMIT self->closeUp(field); });
        return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The lookup editor is tested first so that it never takes the plain combo box path below; it
    // gets the stored key and the shown text together.
    if (auto *lookup = qobject_cast<LookupComboBox *>(editor)) {
        lookup->setKeyValue(index.data(DatasetModel::LookupKeyRole), index.data(Qt::EditRole).toString());
        return;
    }
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // A text not in the list gives -1 from findText, which leaves the box with no current
        // item.
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *lookup = qobject_cast<LookupComboBox *>(editor)) {
        lookup->acceptText();
        const QVariant old = index.data(DatasetModel::LookupKeyRole);
        const QVariant key = lookup->keyValue();
        // Two nulls count as equal, and a null against a non-null always counts as a change, even
        // where QVariant's == would match them, for example a null value against an empty string,
        // so clearing a key or setting one from null is written.
        const bool same = (old.isNull() && key.isNull()) || (!old.isNull() && !key.isNull() && old == key);
        if (!same)
            model->setData(index, key, DatasetModel::LookupKeyRole);
        return;
    }
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // Compared as text in EditRole; an unchanged choice writes nothing.
        if (box->currentText() != index.data(Qt::EditRole).toString())
            model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    // A text opened and left as it was is not written back (it would start editing the row for
    // nothing); a value typed again is an entry like any other, and its field reacts to it.
    const auto *line = qobject_cast<QLineEdit *>(editor);
    // setText in setEditorData clears the line edit's modified flag and any keystroke sets it, so
    // retyping the same text still writes; an editor without a "text" property gives an invalid
    // variant and always goes to the base class.
    if (const QVariant typed = editor->property("text");
        typed.isValid() && typed.toString() == index.data(Qt::EditRole).toString() && !(line && line->isModified()))
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Blanking the text here also reaches the base size hint and the check box path in paint,
    // since both build their option through this method.
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(DatasetModel::HiddenDuplicateRole).toBool())
        option->text.clear();
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const DatasetModel *m = gridModel(index);
    if (!m || !m->column(index.column()).checkBox) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A check box column: the box in the middle of the cell.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QVariant state = index.data(Qt::CheckStateRole);
    // Without the indicator flag and the text, CE_ItemViewItem draws only background, selection
    // and focus.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    // A cell with no check state gets the background only.
    if (!state.isValid())
        return;
    QStyleOptionViewItem box = opt;
    // The style sizes the indicator only for an item that has one (the option drawn above
    // has none, so that the box is not drawn twice at the left).
    QStyleOptionViewItem sized = opt;
    sized.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &sized, opt.widget);
    // Example: a 13 by 13 indicator in a cell at x 100 with width 60 is centred on x 129, so it
    // starts at x 123.
    box.rect = QRect(QPoint(0, 0), indicator.size());
    box.rect.moveCenter(option.rect.center());
    // Both state bits are cleared first; a partial check state is drawn as off.
    box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off))
                | (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    const DatasetModel *m = gridModel(index);
    if (m && m->column(index.column()).checkBox) {
        // Returning false lets the view handle the event as if this were not a check box cell.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        // The toggle happens on release of the left button, and only inside this cell's rect.
        const bool click = event->type() == QEvent::MouseButtonRelease
                           && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                           && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (event->type() == QEvent::MouseButtonDblClick)
            return true; // a double click toggles once, not twice
        // Other events, such as other keys, pass on to the view unhandled.
        if (!click && !space)
            return false;
        // A partial state counts as unchecked, so it becomes Checked.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // setData's result is returned, so a write the model refuses reports the event as
        // unhandled.
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace kes
