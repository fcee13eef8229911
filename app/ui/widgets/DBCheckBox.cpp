/*
 * Check box that shows its field as ticked or not and writes the matching tick value on every
 * click. The link's commit callback is empty because a click leaves nothing pending.
 */
#include "DBCheckBox.h"

#include "UiErrors.h"
#include "Utils_prog.h"

namespace kes {

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent), m_link(new FieldLink(this, [this](bool) { load(); }, [] {}))
{
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::onClicked);
}

void DBCheckBox::bind(Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DBCheckBox::setValues(const QVariant &checked, const QVariant &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    load();
}

void DBCheckBox::load()
{
    // The box is ticked only when the field equals the ticked value; the unticked value, an empty
    // value or any other value shows as unticked.
    setChecked(valuesEqual(m_link->value(), m_checked));
}

void DBCheckBox::onClicked(bool checked)
{
    // Unbound, the box works as a plain check box.
    if (!m_link->isBound())
        return;
    // Qt has already toggled the box, so reloading undoes the click.
    if (!m_link->hasRecord() || m_link->isFieldReadOnly()) {
        load(); // nothing to store the click in
        return;
    }
    try {
        m_link->write(checked ? m_checked : m_unchecked);
    } catch (const std::exception &e) {
        showUiError(e);
        load();
    }
}

} // namespace kes
