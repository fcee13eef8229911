#include "EnterAsTab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kes::ui {

EnterAsTab *EnterAsTab::install(QWidget *window)
{
    auto *filter = new EnterAsTab(window);
    qApp->installEventFilter(filter);
    return filter;
}

EnterAsTab::EnterAsTab(QWidget *window) : QObject(window), m_window(window) {}

bool EnterAsTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != m_window || QApplication::activePopupWidget())
        return false;
    for (QWidget *p = w; p; p = p->parentWidget())
        if (p->property("enterInside").toBool())
            return false;
    // The control with the focus sees the key first only through this filter: move on.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_window)
        return false;
    focus->clearFocus(); // a pending value reaches its field when the control is left
    QWidget *next = focus->nextInFocusChain();
    while (next && next != focus && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisible()))
        next = next->nextInFocusChain();
    (next ? next : focus)->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace kes::ui
