/*
 * Builds a table view with a FrozenView child laid over its left edge that shows the leading
 * visible columns. Both views have GridHeaders, the frozen one taking its height from the main
 * one; the vertical scroll bars drive each other, and column widths are copied both ways with
 * m_syncing stopping each copy from coming back. syncFrozen sets the frozen columns, their order
 * and widths after a model or column change, and updateFrozenGeometry places the overlay after
 * each resize and layout. scrollTo and edit keep frozen cells in sight and open their editors in
 * the overlay.
 */
#include "GridView.h"

#include "GridHeader.h"

#include <QScrollBar>

namespace kes {

GridView::GridView(QWidget *parent)
    : QTableView(parent), m_header(new GridHeader(this)), m_frozen(new FrozenView(this)), m_frozenHeader(new GridHeader(m_frozen))
{
    setHorizontalHeader(m_header);
    m_header->setSectionsMovable(true);
    m_header->setSectionsClickable(true);
    // Title clicks set sort markers, they do not select columns.
    disconnect(m_header, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(m_header, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    verticalHeader()->hide();
    // Both views use the same row height, so their rows line up.
    const int rowHeight = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);

    m_frozen->setHorizontalHeader(m_frozenHeader);
    m_frozenHeader->setSectionsClickable(true);
    disconnect(m_frozenHeader, SIGNAL(sectionPressed(int)), m_frozen, SLOT(selectColumn(int)));
    disconnect(m_frozenHeader, SIGNAL(sectionEntered(int)), m_frozen, SLOT(_q_selectColumn(int)));
    m_frozenHeader->setHeightSource(m_header);
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(ScrollPerPixel);
    m_frozen->setFocusPolicy(Qt::ClickFocus);
    // Focus given to the frozen view goes to the grid, so keyboard handling stays in one place.
    m_frozen->setFocusProxy(this);
    // Keeps the overlay above the scrolling viewport.
    viewport()->stackUnder(m_frozen);
    m_frozen->hide();

    // valueChanged is emitted only when the value changes, so the two connections do not call each
    // other endlessly.
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // m_syncing stops the copy from coming back through the frozen header's own
        // sectionResized.
        if (isFrozen(logical) && !m_syncing) {
            m_syncing = true;
            m_frozen->setColumnWidth(logical, size);
            m_syncing = false;
        }
        updateFrozenGeometry();
    });
    connect(m_frozenHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (isFrozen(logical) && !m_syncing) {
            m_syncing = true;
            setColumnWidth(logical, size);
            m_syncing = false;
            // Widths of columns that are not frozen are not copied back to the grid.
            updateFrozenGeometry();
        }
    });
    connect(m_header, &QHeaderView::sectionMoved, this, &GridView::syncFrozen);
}

void GridView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // The frozen part takes the new model from syncFrozen, and only when columns are frozen.
    m_frozen->setModel(nullptr);
    m_frozenAttached = false;
    syncFrozen();
}

void GridView::attachFrozen(bool attach)
{
    // Without frozen columns the frozen part holds no model: it would otherwise lay its
    // rows out again at every reload and follow every move of the current cell, unseen.
    if (attach == m_frozenAttached)
        return;
    m_frozen->setModel(attach ? model() : nullptr);
    // setModel gives the frozen view a selection model of its own, so the grid's selection model
    // is set after it; a selection made in either view then shows in both.
    if (attach)
        m_frozen->setSelectionModel(selectionModel());
    m_frozenAttached = attach;
}

void GridView::setFrozenColumns(int count)
{
    m_frozenCount = count;
    syncFrozen();
}

int GridView::frozenWidth() const
{
    if (m_frozen->isHidden())
        return 0;
    int w = 0;
    // Sums the grid's widths, which syncFrozen and the width connections keep equal to the frozen
    // view's.
    for (int l : m_frozenSet)
        w += columnWidth(l);
    return w;
}

void GridView::syncFrozen()
{
    // Also stops reentry while this method changes sections of the frozen view.
    if (m_syncing || !model())
        return;
    m_syncing = true;
    m_frozenSet.clear();
    if (m_frozenCount <= 0) {
        attachFrozen(false);
        m_frozen->setVisible(false);
        m_syncing = false;
        return;
    }
    attachFrozen(true);
    QHeaderView *fh = m_frozen->horizontalHeader();
    int frozen = 0;
    for (int v = 0; v < m_header->count(); ++v) {
        const int l = m_header->logicalIndex(v);
        const int fv = fh->visualIndex(l);
        // Example: grid order of logical columns [2,0,1] and frozen order [0,1,2]: at v 0 column 2
        // moves from 2 to 0, giving [2,0,1], and later places already match.
        if (fv != v)
            fh->moveSection(fv, v);
        // Hidden grid columns are skipped and not counted, so with a count of 2 the first two
        // shown columns are frozen.
        const bool shown = !m_header->isSectionHidden(l) && frozen < m_frozenCount;
        if (shown) {
            ++frozen;
            m_frozenSet.insert(l);
            m_frozen->setColumnWidth(l, columnWidth(l));
        }
        m_frozen->setColumnHidden(l, !shown);
    }
    // Shown only when at least one column was frozen.
    m_frozen->setVisible(!m_frozenSet.isEmpty());
    m_syncing = false;
    updateFrozenGeometry();
}

void GridView::updateFrozenGeometry()
{
    if (m_frozen->isHidden())
        return;
    // Starts at the frame's inner top so that the overlay also covers the header; its height is
    // the viewport's plus the header's.
    m_frozen->setGeometry(viewport()->geometry().left(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    if (isFrozen(index.column())) {
        // A frozen cell is always in sight across; only the rows may have to scroll.
        const int across = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        // The base scroll may move across as well, so the horizontal position is put back.
        horizontalScrollBar()->setValue(across);
        return;
    }
    QTableView::scrollTo(index, hint);
    // Example: frozen width 120 and the cell's left edge at 80 give 40, and the view scrolls back
    // 40 so the cell starts at 120.
    const int hidden = frozenWidth() - visualRect(index).left();
    if (hidden > 0) // under the frozen columns
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // An editor of a frozen cell opens over the frozen view, where it can be seen.
    // (Clicks on a frozen cell reach the frozen view itself.)
    if (index.isValid() && isFrozen(index.column()) && !m_frozen->isHidden()
        && (trigger == EditKeyPressed || trigger == AnyKeyPressed || trigger == CurrentChanged))
        return m_frozen->edit(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

} // namespace kes
