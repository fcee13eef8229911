/*
 * Event filter that turns Enter into a forward focus move inside entry dialogs, committing the
 * value of the edited control first.
 */
#include "EnterMovesFocus.h"

#include "DBEdit.h"
#include "LookupComboBox.h"

#include <QKeyEvent>
#include <QWidget>

namespace kes::herd {

void EnterMovesFocus::install(QWidget *window)
{
    // The filter is parented to the window and lives as long as it; only children that exist at
    // this call are watched.
    auto *filter = new EnterMovesFocus(window);
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(filter);
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    if (auto *edit = qobject_cast<DBEdit *>(widget))
        edit->commit();
    else if (auto *combo = qobject_cast<LookupComboBox *>(widget))
        combo->acceptText();
    else if (auto *comboEdit = qobject_cast<LookupComboBox *>(widget->parentWidget()))
        comboEdit->acceptText(); // the line edit inside the drop-down
    if (QWidget *next = widget->nextInFocusChain()) {
        QWidget *w = next;
        // Walks the focus chain, skipping controls that take no Tab focus, are disabled, are
        // hidden in the window or delegate their focus; if the walk comes back to the start, the
        // focus stays where it was.
        while (w != widget && (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(widget->window())
                               || w->focusProxy()))
            w = w->nextInFocusChain();
        w->setFocus(Qt::TabFocusReason);
    }
    return true;
}

} // namespace kes::herd
