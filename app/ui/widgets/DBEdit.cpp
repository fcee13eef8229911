#include "DBEdit.h"

#include "EditMask.h"
#include "FieldText.h"
#include "ReadOnlyLook.h"
#include "UiErrors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace kes {

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent), m_link(new FieldLink(this, [this](bool force) { load(force); }, [this] { commit(); }))
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
    applyLook();
}

void DBEdit::bind(Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DBEdit::setUpperCase(bool on)
{
    m_upper = on;
    load(false);
}

void DBEdit::setEditMask(const QString &mask)
{
    m_mask = mask;
    setInputMask(qtInputMask(mask));
    // What text() gives with nothing typed: the literals only. Such a text is an empty value.
    QLineEdit probe;
    probe.setInputMask(inputMask());
    m_emptyMaskText = probe.text();
    load(true);
}

void DBEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    load(true);
}

void DBEdit::load(bool force)
{
    if (m_dirty && !force)
        return;
    m_boundReadOnly = m_link->isBound() && m_link->isFieldReadOnly();
    m_noRecord = m_link->isBound() && !m_link->hasRecord();
    const QVariant v = m_link->value();
    QString text = hasFocus() || m_format.isEmpty() ? editValue(v) : displayValue(v, m_format);
    if (m_upper)
        text = text.toUpper(); // an upper-case edit shows every text so, as typing makes it
    if (text != this->text())
        setText(text);
    m_dirty = false;
    applyLook();
}

void DBEdit::onTextEdited(const QString &text)
{
    if (m_upper && text != text.toUpper()) {
        const int pos = cursorPosition();
        setText(text.toUpper());
        setCursorPosition(pos);
    }
    m_link->noteInput(m_dirty);
}

QVariant DBEdit::typedValue() const
{
    const QString t = text();
    if (t.isEmpty() || (!m_mask.isEmpty() && t == m_emptyMaskText))
        return QVariant();
    return t;
}

bool DBEdit::commit()
{
    if (!m_link->commitPending(m_dirty, [this] { return typedValue(); }))
        return false;
    load(true);
    return true;
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_format.isEmpty())
        load(false); // the full value while typing
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (!commit()) {
        // The field refused the text: back into the edit to correct it.
        QTimer::singleShot(0, this, [this] {
            setFocus();
            selectAll();
        });
        return;
    }
    if (!m_format.isEmpty())
        load(true);
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape && m_dirty) {
        load(true);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::setReadOnly(bool readOnly)
{
    m_ownReadOnly = readOnly;
    applyLook();
}

void DBEdit::changeEvent(QEvent *event)
{
    // Set through a QLineEdit pointer: taken as the control's own state.
    if (event->type() == QEvent::ReadOnlyChange && !m_settingReadOnly) {
        m_ownReadOnly = isReadOnly();
        applyLook();
    }
    QLineEdit::changeEvent(event);
}

void DBEdit::applyLook()
{
    // Without a record nothing can be typed, but the edit keeps its normal look.
    const bool readOnly = m_ownReadOnly || m_boundReadOnly || m_noRecord;
    if (readOnly != isReadOnly()) {
        m_settingReadOnly = true;
        QLineEdit::setReadOnly(readOnly);
        m_settingReadOnly = false;
    }
    applyReadOnlyLook(this, m_ownReadOnly || m_boundReadOnly);
}

} // namespace kes
