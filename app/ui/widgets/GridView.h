#pragma once
// The table part of a grid. Its leading columns can be frozen: a second view laid over
// the left edge shows them, sharing the model, the selection and the delegate, while the
// rest scrolls underneath.
//
// Invariants:
//  - The frozen view shows exactly the first frozenColumns() visible columns in the
//    grid's visual order, at the grid's widths, and the grid's vertical scroll position.
//  - Both headers have the same height (the frozen one follows the grid's).
//  - With no frozen columns the frozen view is hidden and holds no model.
#include <QSet>
#include <QTableView>

namespace kes {

class GridHeader;

class FrozenView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    using QTableView::edit; // the grid opens editors of frozen cells here
    bool isEditingState() const { return state() == EditingState; }
};

class GridView : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);
    using QTableView::edit;

    void setModel(QAbstractItemModel *model) override;
    void setFrozenColumns(int count);
    int frozenColumns() const { return m_frozenCount; }
    FrozenView *frozenView() const { return m_frozen; }
    GridHeader *gridHeader() const { return m_header; }
    GridHeader *frozenHeader() const { return m_frozenHeader; }
    bool isFrozen(int logicalColumn) const { return m_frozenSet.contains(logicalColumn); }
    int frozenWidth() const; // 0 when nothing is frozen
    // Brings the frozen view in line after columns were hidden, shown, moved or resized.
    void syncFrozen();

    bool isEditing() const { return state() == EditingState || m_frozen->isEditingState(); }

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void updateFrozenGeometry();
    void attachFrozen(bool attach);

    GridHeader *m_header;
    FrozenView *m_frozen;
    GridHeader *m_frozenHeader;
    int m_frozenCount = 0;
    QSet<int> m_frozenSet;
    bool m_syncing = false;
    bool m_frozenAttached = false; // the frozen part shows the grid's model
};

} // namespace kes
