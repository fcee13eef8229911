#pragma once
#include <functional>
// Column titles of a grid on several levels: a title "upper|lower" puts "upper" once over
// the neighbouring columns whose titles begin the same way. Long titles wrap; the header
// is as tall as its titles need at the current widths. Sort markers are drawn at the
// right of a title: pointing down for ascending order, up for descending.
#include <QHash>
#include <QHeaderView>
#include <QPointer>

namespace kes {

class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setSortMarkers(const QHash<int, Qt::SortOrder> &markers); // by logical section
    const QHash<int, Qt::SortOrder> &sortMarkers() const { return m_markers; }

    // Height the titles need at the current widths.
    int neededHeight() const;
    // Takes its height from another header (the frozen part of a grid from the grid's).
    void setHeightSource(GridHeader *source);
    // While held, width changes do not measure the titles; releasing measures them once
    // (a grid applying its whole column list).
    void holdHeight(bool hold);
    QSize sizeHint() const override;

Q_SIGNALS:
    void heightChanged(int height);

protected:
    void paintEvent(QPaintEvent *event) override;
    // One section alone (the picture dragged when a column is moved): its lowest title.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    struct Cell
    {
        int logical;
        int x;
        int width;
        QStringList levels;
    };
    QVector<Cell> visibleCells() const;
    // Calls `group(first cell, width)` for each run of neighbours that share the titles
    // down to `level` (the upper titles drawn once over several columns).
    static void forEachGroup(const QVector<Cell> &cells, int level, const std::function<void(const Cell &, int)> &group);
    int levelCount(const QVector<Cell> &cells) const;
    QVector<int> rowHeights(const QVector<Cell> &cells) const;
    int textHeight(const QString &text, int width) const;
    void updateHeight();
    QStringList titles() const; // of every section, in logical order
    void drawCell(QPainter &p, const QRect &rect, const QString &text, int logical, bool leaf) const;

    QHash<int, Qt::SortOrder> m_markers;
    QPointer<GridHeader> m_source;
    int m_height = 0;
    bool m_held = false;
    bool m_heightPending = false;
    QStringList m_titles; // the titles m_height was measured for
    // Wrapped title heights by width and text: the titles stay while the rows are reloaded
    // (every move of a master reloads its detail grids); emptied when the font changes.
    mutable QHash<QPair<int, QString>, int> m_textHeights;
};

} // namespace kes
