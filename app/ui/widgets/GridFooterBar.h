#pragma once
// The footer row of a grid: one cell under each column, holding its sum or text. It
// follows the columns' widths, order and horizontal scrolling; frozen columns stay put.
#include <QPointer>
#include <QWidget>

namespace kes {

class DatasetModel;
class GridView;

class GridFooterBar : public QWidget
{
    Q_OBJECT
public:
    GridFooterBar(GridView *view, QWidget *parent = nullptr);
    void setModel(DatasetModel *model);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawCell(QPainter &p, int logical, const QRect &rect) const;

    GridView *m_view;
    QPointer<DatasetModel> m_model;
};

} // namespace kes
