/*
 * Date edit whose load() turns the field's date, or its "dd.MM.yyyy" text, into the shown date.
 * Input marks m_dirty, and commit() writes the text back through the FieldLink. An empty date is
 * stored as the day before the first limit, which the special value text shows blank. m_loading
 * keeps programmatic changes from counting as input.
 */
#include "DBDateEdit.h"

#include "UiErrors.h"
#include "Utils_prog.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>

namespace kes {

DBDateEdit::DBDateEdit(QWidget *parent)
    : QDateEdit(parent), m_link(new FieldLink(this, [this](bool force) { load(force); }, [this] { commit(); })),
      m_first(1900, 1, 1), m_last(2999, 12, 31)
{
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    applyLimits();
    connect(this, &QDateEdit::dateChanged, this, [this] {
        // Dates set by load(), setValue() or applyLimits() are not user input and must not mark
        // the edit dirty.
        if (m_loading)
            return;
        m_link->noteInput(m_dirty);
    });
    // A day picked in the calendar is a finished choice.
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] { commit(); });
}

void DBDateEdit::bind(Dataset *dataset, const QString &field)
{
    setAllowEmpty(true); // a record may have no date yet
    m_link->bind(dataset, field);
}

void DBDateEdit::setLimits(const QDate &first, const QDate &last)
{
    m_first = first;
    m_last = last;
    applyLimits();
}

void DBDateEdit::setAllowEmpty(bool on)
{
    m_allowEmpty = on;
    applyLimits();
}

void DBDateEdit::applyLimits()
{
    // The range is read first because setDateRange can clamp the shown date.
    const QDate keep = value();
    m_loading = true;
    // The extra day below the first date is the minimum, which Qt shows as the special value text
    // " ", that is, blank.
    setDateRange(m_allowEmpty ? m_first.addDays(-1) : m_first, m_last);
    setSpecialValueText(m_allowEmpty ? QStringLiteral(" ") : QString());
    m_loading = false;
    // The kept date is moved inside the limits. Example: limits 2000-01-01 to 2000-12-31 and a
    // kept date of 1999-06-01 give 2000-01-01.
    if (keep.isValid())
        setValue(keep < m_first ? m_first : (keep > m_last ? m_last : keep));
}

QDate DBDateEdit::value() const
{
    if (m_allowEmpty && date() < m_first)
        return QDate();
    return date();
}

void DBDateEdit::setValue(const QDate &date)
{
    m_loading = true;
    // Without empty values allowed, an invalid date leaves the shown date unchanged.
    if (!date.isValid() && m_allowEmpty)
        setDate(m_first.addDays(-1));
    else if (date.isValid())
        setDate(date);
    m_loading = false;
}

void DBDateEdit::load(bool force)
{
    // Pending input survives a reload unless the reload is forced.
    if (!m_link->isBound() || (m_dirty && !force))
        return;
    QDate d;
    const QVariant v = m_link->value();
    // Text that does not parse as "dd.MM.yyyy" gives an invalid date, and an empty or null value
    // does too, so either one shows blank.
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.isValid() && !v.isNull())
        d = QDate::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy"));
    setValue(d);
    m_dirty = false;
}

bool DBDateEdit::commit()
{
    return m_link->commitPending(m_dirty, [this] {
        const QDate d = value();
        return d.isValid() ? QVariant(dateToText(d)) : QVariant();
    });
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    QDateEdit::focusOutEvent(event);
    // Focus taken by the calendar popup does not mean the edit was left.
    if (event->reason() != Qt::PopupFocusReason)
        commit();
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    // The commit runs before the base class sees the key, so the field holds the date before
    // anything else handles Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commit();
    QDateEdit::keyPressEvent(event);
}

} // namespace kes
