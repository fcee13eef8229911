/*
 * A filter installed on the whole application sees every key press. It acts only on Enter or
 * Return pressed inside its own window, and only when no popup is open and no focused ancestor has
 * the "enterInside" property set. It first commits the focused control's pending value, then moves
 * the focus forward along the focus chain the way Tab does.
 */
#include "EnterAsTab.h"

#include "DBEdit.h"
#include "LookupComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kes {

EnterAsTab *EnterAsTab::install(QWidget *window)
{
    // The filter is parented to the window, so it is deleted along with the window, and Qt then
    // removes it from the application.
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
    // Shift is not checked, so Shift+Enter also moves the focus forward.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != m_window || QApplication::activePopupWidget())
        return false;
    // The control with the focus decides (an ignored key travels on to its parents).
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_window)
        return false;
    for (QWidget *p = focus; p; p = p->parentWidget())
        if (p->property("enterInside").toBool())
            return false;
    // A pending value reaches its field before the focus moves on.
    if (auto *edit = qobject_cast<DBEdit *>(focus))
        edit->commit();
    else if (auto *combo = qobject_cast<LookupComboBox *>(focus))
        combo->acceptText();
    else if (auto *inner = qobject_cast<LookupComboBox *>(focus->parentWidget()))
        inner->acceptText(); // the line edit inside a drop-down
    // The walk skips controls that Tab would not stop at, and controls that forward their focus to
    // a proxy. Returning to the starting control means no other control qualifies.
    QWidget *next = focus->nextInFocusChain();
    while (next && next != focus
           && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled() || !next->isVisibleTo(m_window) || next->focusProxy()))
        next = next->nextInFocusChain();
    if (next && next != focus)
        next->setFocus(Qt::TabFocusReason);
    else
        focus->clearFocus();
    // Consuming the key means neither the focused control nor its parents receive this Enter.
    return true;
}

} // namespace kes
