#pragma once
// Editors and painting of grid cells: a lookup field is chosen from its reference with a
// drop-down that filters as one types, a pick-list column from its items, a check box
// column is toggled by a click anywhere in the cell or by the space bar. A choice in a
// drop-down reaches the field at once. A value repeating the row above is drawn blank.
#include <QStyledItemDelegate>

namespace kes {

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

Q_SIGNALS:
    // A lookup column's list is about to drop down / has closed.
    void dropDown(const QString &field);
    void closeUp(const QString &field);
};

} // namespace kes
