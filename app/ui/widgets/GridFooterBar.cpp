/*
 * Paints a fixed-height strip of footer cells under a GridView, one per visible column, showing
 * the model's footer text at the positions the view's headers give. It repaints when a section of
 * either header is resized or moved, when the horizontal scroll bar moves, and when the model
 * emits footersChanged. Nothing is drawn but the background until setModel has given a model.
 * Scrolling columns are drawn first, clipped to the right of the frozen width, then the frozen
 * columns at the frozen header's positions.
 */
#include "GridFooterBar.h"

#include "DatasetModel.h"
#include "GridHeader.h"
#include "GridView.h"

#include <QPainter>
#include <QScrollBar>

namespace kes {

GridFooterBar::GridFooterBar(GridView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto repaint = [this] { update(); };
    // Both headers are watched, since frozen columns are resized through the frozen header.
    for (QHeaderView *h : {static_cast<QHeaderView *>(view->horizontalHeader()), view->frozenView()->horizontalHeader()}) {
        connect(h, &QHeaderView::sectionResized, this, repaint);
        connect(h, &QHeaderView::sectionMoved, this, repaint);
    }
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooterBar::setModel(DatasetModel *model)
{
    // Drops every connection from the previous model, so its footersChanged no longer repaints
    // this bar.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model)
        connect(model, &DatasetModel::footersChanged, this, [this] { update(); });
    update();
}

QSize GridFooterBar::sizeHint() const { return QSize(100, fontMetrics().height() + 8); }

void GridFooterBar::drawCell(QPainter &p, int logical, const QRect &rect) const
{
    const GridColumn &c = m_model->column(logical);
    p.setPen(palette().color(QPalette::Mid));
    // The column's separator is drawn even when its footer is empty.
    p.drawLine(rect.topRight(), rect.bottomRight());
    const QString text = m_model->footerText(logical);
    if (text.isEmpty())
        return;
    QFont f = font();
    f.setBold(c.footer.bold);
    p.setFont(f);
    p.setPen(c.footer.color.isValid() ? c.footer.color : palette().color(QPalette::WindowText));
    // Text footers sit at the left; every other kind is aligned right.
    const Qt::Alignment align = c.footer.kind == GridFooter::Text ? Qt::AlignLeft : Qt::AlignRight;
    p.drawText(rect.adjusted(3, 0, -4, 0), align | Qt::AlignVCenter, text);
}

void GridFooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
    if (!m_model)
        return;
    // The viewport's left edge in this bar's coordinates when bar and view share a parent; for
    // example, a view at x 10 with its viewport 1 pixel inside and a bar at x 10 give 1.
    const int left = m_view->viewport()->geometry().left() + m_view->geometry().left() - geometry().left();
    const int frozen = m_view->frozenWidth();
    const QRect cellRow(0, 1, width(), height() - 2);
    const QHeaderView *h = m_view->horizontalHeader();
    p.save();
    // Starting the clip after the frozen width keeps scrolled cells from showing through under the
    // frozen ones.
    p.setClipRect(QRect(left + frozen, 0, width(), height()));
    for (int v = 0; v < h->count(); ++v) {
        const int l = h->logicalIndex(v);
        if (h->isSectionHidden(l) || m_view->isFrozen(l))
            continue;
        drawCell(p, l, QRect(left + h->sectionViewportPosition(l), cellRow.top(), h->sectionSize(l), cellRow.height()));
    }
    p.restore();
    const QHeaderView *fh = m_view->frozenView()->horizontalHeader();
    // frozenWidth is 0 while the frozen view is hidden, so then no frozen cells are drawn.
    for (int v = 0; v < fh->count() && frozen > 0; ++v) {
        const int l = fh->logicalIndex(v);
        if (!m_view->isFrozen(l))
            continue;
        drawCell(p, l, QRect(left + fh->sectionViewportPosition(l), cellRow.top(), fh->sectionSize(l), cellRow.height()));
    }
}

} // namespace kes
