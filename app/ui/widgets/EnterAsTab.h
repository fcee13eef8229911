#pragma once
// Makes the Enter key move the focus to the next control, as Tab does, everywhere inside
// one window (grids included). A widget that takes Enter itself (a grid that moves across
// its cells) sets the property "enterInside" to true. Open drop-down lists keep Enter.
#include <QObject>
#include <QPointer>

class QWidget;

namespace kes {

class EnterAsTab : public QObject
{
    Q_OBJECT
public:
    // Install on the application: EnterAsTab::install(window).
    static EnterAsTab *install(QWidget *window);
    explicit EnterAsTab(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace kes
