#pragma once
// A date picker ("dd.mm.yyyy", with a calendar) limited to a first and a last date.
// Bound to a field it stores the date as "dd.mm.yyyy" text when it is left or Enter is
// pressed; it also serves unbound, as a plain picker with limits.
// With empty values allowed (always when bound), the day before the first date stands for "no date" and is
// shown blank; date() is then invalid.
#include "FieldLink.h"

#include <QDateEdit>

namespace kes {

class DBDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    const FieldLink &link() const { return *m_link; }

    // The dates that can be chosen; the shown date is moved inside them.
    void setLimits(const QDate &first, const QDate &last);
    QDate firstDate() const { return m_first; }
    QDate lastDate() const { return m_last; }
    void setAllowEmpty(bool on);
    // The chosen date; invalid when empty.
    QDate value() const;
    void setValue(const QDate &date);

    bool commit();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load(bool force);
    void applyLimits();

    FieldLink *m_link;
    QDate m_first;
    QDate m_last;
    bool m_allowEmpty = false;
    bool m_dirty = false;
    bool m_loading = false;
};

} // namespace kes
