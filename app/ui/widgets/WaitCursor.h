#pragma once
// The wait cursor while a statement runs longer than a moment (migrations, generating a
// list, preparing a report). Scopes nest. A message box or a modal window that opens
// meanwhile lifts it with CursorPause, so the user can answer with the usual pointer.
#include <QApplication>
#include <QCursor>
#include <QList>

namespace kes {

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

class CursorPause
{
public:
    CursorPause()
    {
        while (const QCursor *c = QApplication::overrideCursor()) {
            m_lifted.prepend(*c);
            QApplication::restoreOverrideCursor();
        }
    }
    ~CursorPause()
    {
        for (const QCursor &c : std::as_const(m_lifted))
            QApplication::setOverrideCursor(c);
    }
    CursorPause(const CursorPause &) = delete;
    CursorPause &operator=(const CursorPause &) = delete;

private:
    QList<QCursor> m_lifted; // outermost first
};

} // namespace kes
