#pragma once
// A tool bar whose buttons wrap onto a further row when the page is too narrow for all of
// them: every command stays on screen (a plain tool bar would hide the last ones behind an
// overflow button). Its height follows its width.
#include <QLayout>
#include <QList>
#include <QWidget>

class QToolButton;

namespace kes {

// Lays its items out left to right and starts a new row where the next one does not fit.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;
    QList<QLayoutItem *> m_items;
    int m_gap;
};

class FlowToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit FlowToolBar(QWidget *parent = nullptr);
    void addWidget(QWidget *widget);
    // A thin vertical line between groups of commands.
    void addSeparator();

private:
    FlowLayout *m_layout;
};

} // namespace kes
