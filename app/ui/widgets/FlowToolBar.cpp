/*
 * Provides a layout that places visible items left to right, wraps them to a new row, and gives
 * every item in a row the row's tallest height. Both setGeometry and heightForWidth use the same
 * arrange() pass; only setGeometry actually moves the items. FlowToolBar hosts this layout and
 * declares a height that depends on its width.
 */
#include "FlowToolBar.h"

#include <QFrame>
#include <QStyle>

namespace kes {

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(2, 1, 2, 1);
}

FlowLayout::~FlowLayout()
{
    // QLayout does not delete its items itself. takeAt returns null once the list is empty, which
    // ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// Hidden items are also measured here.
QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: the rest wraps.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All items on one row.
    int width = 0, height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // A gap is added between items but not before the first one.
        width += item->sizeHint().width() + (width > 0 ? m_gap : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    // Margins are removed here, so `y` starts below the top margin and the returned height
    // includes it.
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    // Items of one row share its height, so buttons of a row line up.
    QList<QPair<QLayoutItem *, QPoint>> row;
    auto flush = [&] {
        if (apply)
            for (const auto &[item, at] : std::as_const(row))
                item->setGeometry(QRect(at, QSize(item->sizeHint().width(), rowHeight)));
        row.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // An item is never wrapped while it is first in its row, so an item wider than the area
        // sits alone on its row. QRect's right() is the last pixel, hence the +1. For example,
        // with an area 100 wide, an item 50 wide at x=60 ends at 110, past 100, so it wraps.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            flush();
            x = area.x();
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        row.append({item, QPoint(x, y)});
        x += hint.width() + m_gap;
        rowHeight = qMax(rowHeight, hint.height());
    }
    flush();
    const QMargins m = contentsMargins();
    // Two 22-pixel rows with gap 1 and margins 1 give 1+22+1+22+1 = 47. With no items the result
    // is just the top and bottom margins, 2.
    return y + rowHeight - rect.y() + m.bottom();
}

FlowToolBar::FlowToolBar(QWidget *parent) : QWidget(parent), m_layout(new FlowLayout(this))
{
    // Not Fixed: a fixed height would be the one-row height and cut off the wrapped rows.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Without height-for-width, the parent layout would not ask for the height of the wrapped
    // rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlowToolBar::addWidget(QWidget *widget)
{
    widget->setParent(this);
    m_layout->addWidget(widget);
}

void FlowToolBar::addSeparator()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // The separator's height is set by arrange() to the height of its row.
    line->setFixedWidth(6);
    m_layout->addWidget(line);
}

} // namespace kes
