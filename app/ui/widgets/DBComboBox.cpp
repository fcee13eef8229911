/*
 * Combo box whose load() selects the item whose key, or whose text when there are no keys, equals
 * the field. onActivated() writes the chosen key back at once through the FieldLink and reloads if
 * the write cannot be made.
 */
#include "DBComboBox.h"

#include "UiErrors.h"
#include "Utils_prog.h"

namespace kes {

DBComboBox::DBComboBox(QWidget *parent)
    : QComboBox(parent), m_link(new FieldLink(this, [this](bool) { load(); }, [] {}))
{
    connect(this, &QComboBox::activated, this, &DBComboBox::onActivated);
}

void DBComboBox::bind(Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DBComboBox::setItems(const QStringList &items, const QVariantList &keys)
{
    clear();
    addItems(items);
    m_keys = keys;
    load();
}

QVariant DBComboBox::value() const
{
    const int i = currentIndex();
    if (i < 0)
        return QVariant();
    // When the key list is shorter than the item list, items past its end give an empty value.
    return m_keys.isEmpty() ? QVariant(itemText(i)) : m_keys.value(i);
}

void DBComboBox::load()
{
    const QVariant v = m_link->value();
    int found = -1;
    // The first match wins, and with no match index -1 leaves the box blank. Example: with items
    // "Tak" and "Nie", keys 1 and 0, and a field value of 0, index 1 is selected.
    for (int i = 0; i < count() && found < 0; ++i)
        if (valuesEqual(m_keys.isEmpty() ? QVariant(itemText(i)) : m_keys.value(i), v))
            found = i;
    setCurrentIndex(found);
}

void DBComboBox::onActivated(int)
{
    if (!m_link->isBound())
        return;
    // Reloading puts back the item the field still holds.
    if (!m_link->hasRecord() || m_link->isFieldReadOnly()) {
        load(); // nothing to store the choice in
        return;
    }
    try {
        m_link->write(value());
    } catch (const std::exception &e) {
        showUiError(e);
        load();
    }
}

} // namespace kes
