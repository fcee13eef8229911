/*
 * Measures and paints a horizontal header whose titles are split on '|' into levels. visibleCells
 * collects the shown sections in visual order, forEachGroup finds runs of neighbours sharing upper
 * titles, and rowHeights gives each level a row tall enough for its wrapped text. updateHeight
 * sums those rows into m_height, which sizeHint then reports; a header with a height source copies
 * the source's height instead of measuring. Text heights are cached by width and text until the
 * font or style changes, and holdHeight defers measuring until released.
 */
#include "GridHeader.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace kes {

namespace {
constexpr int kPadding = 3;
constexpr int kMarker = 8; // width kept for a sort marker
// Caps a measured title at six lines, however long its text.
constexpr int kMaxLines = 6;
} // namespace

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setDefaultAlignment(Qt::AlignCenter);
    setHighlightSections(false);
    // Width, order and count of sections change how titles wrap and group, so each one measures
    // again.
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::updateHeight);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::updateHeight);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::updateHeight);
}

void GridHeader::setModel(QAbstractItemModel *model)
{
    // Drops every connection from the previous model before the new one is set.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::headerDataChanged, this, &GridHeader::updateHeight);
        // A reset that reloads only the rows (every move of a master resets its details)
        // leaves the titles as they were: measured again only when one of them changed.
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            if (titles() != m_titles)
                updateHeight();
        });
    }
    // Measures at once for the new model, even when it is null.
    updateHeight();
}

void GridHeader::setSortMarkers(const QHash<int, Qt::SortOrder> &markers)
{
    m_markers = markers;
    viewport()->update();
}

void GridHeader::setHeightSource(GridHeader *source)
{
    m_source = source;
    if (source)
        connect(source, &GridHeader::heightChanged, this, &GridHeader::updateHeight);
    updateHeight();
}

QVector<GridHeader::Cell> GridHeader::visibleCells() const
{
    QVector<Cell> cells;
    if (!model())
        return cells;
    for (int v = 0; v < count(); ++v) {
        const int l = logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        // A title such as "Sales|Q1" gives the levels ["Sales", "Q1"]; x is the section's position
        // in the viewport, so it follows scrolling.
        cells.append({l, sectionViewportPosition(l), sectionSize(l),
                      model()->headerData(l, orientation(), Qt::DisplayRole).toString().split(QLatin1Char('|'))});
    }
    return cells;
}

void GridHeader::forEachGroup(const QVector<Cell> &cells, int level, const std::function<void(const Cell &, int)> &group)
{
    // Example at level 0 for cells with levels [A,x], [A,y], [B,z] and [w]: the first two form one
    // group with their widths added, [B,z] is a group alone, and [w] is skipped because its own
    // title sits at this level.
    for (int i = 0; i < cells.size();) {
        if (cells[i].levels.size() <= level + 1) {
            ++i;
            continue;
        }
        int width = 0;
        int j = i;
        while (j < cells.size() && cells[j].levels.size() > level + 1
               && cells[j].levels.mid(0, level + 1) == cells[i].levels.mid(0, level + 1))
            width += cells[j++].width;
        group(cells[i], width);
        i = j;
    }
}

int GridHeader::levelCount(const QVector<Cell> &cells) const
{
    // At least one level, even with no cells.
    int n = 1;
    for (const Cell &c : cells)
        n = std::max(n, int(c.levels.size()));
    return n;
}

int GridHeader::textHeight(const QString &text, int width) const
{
    // Width is part of the key because the same title wraps to a different height at another
    // width.
    const QPair<int, QString> key{width, text};
    if (const auto known = m_textHeights.constFind(key); known != m_textHeights.cend())
        return *known;
    const QFontMetrics fm = fontMetrics();
    // The text width leaves padding on both sides and room for a sort marker, and is never below
    // 8; the tall rect keeps the height from being cut.
    const int h = fm.boundingRect(QRect(0, 0, std::max(width - 2 * kPadding - kMarker, 8), 100000),
                                  Qt::AlignCenter | Qt::TextWordWrap, text)
                      .height();
    // Example: with a line spacing of 15 a title is at most 90 high, 96 with the padding.
    const int height = std::min(h, kMaxLines * fm.lineSpacing()) + 2 * kPadding;
    m_textHeights.insert(key, height);
    return height;
}

// Heights of the title rows: one per level; the last row holds the lowest titles.
QVector<int> GridHeader::rowHeights(const QVector<Cell> &cells) const
{
    const int levels = levelCount(cells);
    // Every row is at least one line of text with padding.
    const int minimum = fontMetrics().height() + 2 * kPadding;
    QVector<int> rows(levels, minimum);
    // Upper levels: groups of neighbours with the same leading titles.
    for (int level = 0; level < levels - 1; ++level) {
        forEachGroup(cells, level, [&](const Cell &first, int width) {
            // A group's title is measured across the whole width of its group.
            rows[level] = std::max(rows[level], textHeight(first.levels[level], width));
        });
    }
    // The lowest title of a column spans the rows below its own level.
    for (const Cell &c : cells) {
        // A column's lowest title fills the rows from its own level down, so the last row grows
        // only by what those rows above lack. Example: three levels, rows 20 and 20 above, a
        // one-level title needing 60: the last row becomes at least 20.
        const int own = int(c.levels.size()) - 1;
        int above = 0;
        for (int r = own; r < levels - 1; ++r)
            above += rows[r];
        rows[levels - 1] = std::max(rows[levels - 1], textHeight(c.levels.last(), c.width) - above);
    }
    return rows;
}

int GridHeader::neededHeight() const
{
    const QVector<Cell> cells = visibleCells();
    int h = 0;
    for (int r : rowHeights(cells))
        h += r;
    return h;
}

QStringList GridHeader::titles() const
{
    QStringList t;
    if (!model())
        return t;
    const int n = model()->columnCount(rootIndex());
    t.reserve(n);
    for (int l = 0; l < n; ++l)
        t << model()->headerData(l, orientation(), Qt::DisplayRole).toString();
    return t;
}

void GridHeader::holdHeight(bool hold)
{
    m_held = hold;
    // Releasing measures only when a change arrived while held.
    if (!hold && m_heightPending)
        updateHeight();
}

void GridHeader::updateHeight()
{
    if (m_held) {
        m_heightPending = true;
        return;
    }
    m_heightPending = false;
    // Recorded so that the modelReset handler can tell whether any title changed.
    m_titles = titles();
    // The frozen part takes the height its source settled on; asking the source for its
    // size hint would measure every title again after each reset of the rows.
    const int h = m_source ? (m_source->m_height > 0 ? m_source->m_height : m_source->sizeHint().height()) : neededHeight();
    // An unchanged height emits nothing, which also ends the chain from a source to its follower.
    if (h == m_height)
        return;
    m_height = h;
    updateGeometry();
    // Makes the table view lay out its viewport again for the new header height.
    Q_EMIT geometriesChanged();
    Q_EMIT heightChanged(h);
    viewport()->update();
}

QSize GridHeader::sizeHint() const
{
    // Once the titles are measured their height is the hint; the view asks for it at every
    // change of its geometry, and the base class would measure each section's title again
    // after every reset of the rows. Across, the header is as long as its sections.
    if (m_height > 0)
        return QSize(length(), m_height);
    return QHeaderView::sizeHint();
}

void GridHeader::changeEvent(QEvent *event)
{
    QHeaderView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Cached heights depend on the font metrics, so they are dropped before measuring again.
        m_textHeights.clear();
        updateHeight();
    }
}

void GridHeader::drawCell(QPainter &p, const QRect &rect, const QString &text, int logical, bool leaf) const
{
    QStyleOptionHeader opt;
    // The option carries no text, so the style draws only the section frame; the text is drawn
    // below.
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    opt.state |= QStyle::State_Raised;
    if (isEnabled())
        opt.state |= QStyle::State_Enabled;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);
    const QVariant background = model()->headerData(logical, orientation(), Qt::BackgroundRole);
    // The background is inset one pixel so that the section frame drawn by the style stays
    // visible.
    if (background.canConvert<QColor>() && background.value<QColor>().isValid())
        p.fillRect(rect.adjusted(1, 1, -1, -1), background.value<QColor>());

    QRect textRect = rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // Only a leaf cell looks up a marker, so a group cell over a sorted column gets none.
    const auto marker = leaf ? m_markers.constFind(logical) : m_markers.constEnd();
    if (marker != m_markers.constEnd()) {
        textRect.setRight(textRect.right() - kMarker);
        const int cx = rect.right() - kPadding - kMarker / 2;
        const int cy = rect.center().y();
        QPainterPath arrow;
        if (*marker == Qt::AscendingOrder) { // pointing down
            arrow.moveTo(cx - 4, cy - 2);
            arrow.lineTo(cx + 4, cy - 2);
            arrow.lineTo(cx, cy + 3);
        } else {
            arrow.moveTo(cx - 4, cy + 3);
            arrow.lineTo(cx + 4, cy + 3);
            arrow.lineTo(cx, cy - 2);
        }
        arrow.closeSubpath();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(arrow, palette().color(QPalette::ButtonText));
        p.restore();
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!model())
        return;
    const QString title = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // Only the lowest title is drawn, without the upper levels.
    drawCell(*painter, rect, title.split(QLatin1Char('|')).last(), logicalIndex, true);
}

void GridHeader::paintEvent(QPaintEvent *)
{
    if (!model())
        return;
    QPainter p(viewport());
    p.setFont(font());
    const QVector<Cell> cells = visibleCells();
    const QVector<int> rows = rowHeights(cells);
    const int levels = int(rows.size());
    QVector<int> tops(levels, 0);
    // Example: rows 20, 24 and 30 give tops 0, 20 and 44.
    for (int r = 1; r < levels; ++r)
        tops[r] = tops[r - 1] + rows[r - 1];
    const int bottom = viewport()->height();

    for (int level = 0; level < levels - 1; ++level) {
        forEachGroup(cells, level, [&](const Cell &first, int width) {
            drawCell(p, QRect(first.x, tops[level], width, rows[level]), first.levels[level], first.logical, false);
        });
    }
    for (const Cell &c : cells) {
        const int top = tops[int(c.levels.size()) - 1];
        // The lowest title reaches the viewport's bottom, so any extra height goes to the leaf
        // cells; a one-level column starts at top 0 and spans every row.
        drawCell(p, QRect(c.x, top, c.width, bottom - top), c.levels.last(), c.logical, true);
    }
}

} // namespace kes
