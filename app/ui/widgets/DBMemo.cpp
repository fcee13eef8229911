/*
 * Edits a field's text in a multi-line editor through a FieldLink. load fills the text from the
 * field, typing marks the memo dirty through noteInput, and commit writes the text back through
 * commitPending. m_loading mutes the textChanged handler while load sets the text itself, so a
 * refresh is not counted as input.
 */
#include "DBMemo.h"

#include "FieldText.h"
#include "ReadOnlyLook.h"
#include "UiErrors.h"

#include <QFocusEvent>

namespace kes {

DBMemo::DBMemo(QWidget *parent)
    : QPlainTextEdit(parent), m_link(new FieldLink(this, [this](bool force) { load(force); }, [this] { commit(); }))
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        m_link->noteInput(m_dirty);
    });
}

void DBMemo::bind(Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DBMemo::load(bool force)
{
    // Unsaved typing is kept over a reload unless the reload is forced.
    if (m_dirty && !force)
        return;
    m_loading = true;
    const QString text = editValue(m_link->value());
    // setPlainText resets the cursor and undo history, so it is skipped when the text already
    // matches.
    if (text != toPlainText())
        setPlainText(text);
    m_loading = false;
    m_dirty = false;
    const bool fieldReadOnly = m_link->isFieldReadOnly();
    // A bound memo without a record is also read-only, but the read-only look only follows the
    // field's own read-only state.
    setReadOnly(fieldReadOnly || (m_link->isBound() && !m_link->hasRecord()));
    applyReadOnlyLook(this, fieldReadOnly);
}

bool DBMemo::commit()
{
    return m_link->commitPending(m_dirty, [this] {
        const QString text = toPlainText();
        // Empty text is stored as a null value, not an empty string.
        return text.isEmpty() ? QVariant() : QVariant(text);
    });
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Focus lost to a popup, such as the context menu, does not commit.
    if (event->reason() != Qt::PopupFocusReason)
        commit();
}

} // namespace kes
