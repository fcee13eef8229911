/*
 * Binds a lookup drop-down to a dataset field through a FieldLink, whose load callback refreshes
 * the shown key and text from the current record. bind sets up the list from the field's lookup
 * definition, if it has one, and then hands the dataset and field to the link. keyColumn decides
 * where keys are read and written. store writes a chosen key back, and reloads whenever the write
 * cannot or should not happen.
 */
#include "DBLookupComboBox.h"

#include "FieldText.h"
#include "UiErrors.h"
#include "Utils_prog.h"

namespace kes {

// The link's commit callback does nothing, because store writes each choice straight away and
// nothing is held back for a later commit.
DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : LookupComboBox(parent), m_link(new FieldLink(this, [this](bool) { load(); }, [] {}))
{
    // Connected first, so the field holds the choice when other handlers run.
    connect(this, &LookupComboBox::keyValueChosen, this, &DBLookupComboBox::store);
}

void DBLookupComboBox::bind(Dataset *dataset, const QString &field, const QStringList &listFields, const QStringList &titles)
{
    if (dataset) {
        // The list is only set for a lookup field; for a key column it stays as the caller set it.
        // An empty listFields shows the lookup's single referenceResult field.
        if (const Dataset::Lookup *lk = dataset->lookup(field))
            setList(lk->reference, lk->referenceKey, listFields.isEmpty() ? QStringList{lk->referenceResult} : listFields, titles);
    }
    m_link->bind(dataset, field);
}

QString DBLookupComboBox::keyColumn() const
{
    const Dataset *ds = m_link->dataset();
    // A lookup field keeps its key in the lookup's keyField; any other field holds the key itself.
    if (const Dataset::Lookup *lk = ds ? ds->lookup(m_link->field()) : nullptr)
        return lk->keyField;
    return m_link->field();
}

void DBLookupComboBox::load()
{
    const Dataset *ds = m_link->dataset();
    if (!m_link->hasRecord()) {
        setKeyValue(QVariant());
        return;
    }
    // The key is always read from the key column, while the text is only taken for a lookup field.
    const QVariant key = ds->value(keyColumn());
    // A lookup field knows the shown text even when the list is restricted.
    const QString text = ds->lookup(m_link->field()) ? editValue(ds->value(m_link->field())) : QString();
    setKeyValue(key, text);
}

void DBLookupComboBox::store(const QVariant &key)
{
    Dataset *ds = m_link->dataset();
    if (!ds)
        return;
    // When there is no record or the key column is read-only, the choice is undone by reloading
    // the field's value.
    if (!m_link->hasRecord() || ds->isFieldReadOnly(keyColumn())) {
        load();
        return;
    }
    // An unchanged key is not written, so the field's reactions do not run again.
    if (valuesEqual(ds->value(keyColumn()), key))
        return;
    try {
        // If the write fails, the error is shown and the combo goes back to what the field holds.
        ds->setValue(keyColumn(), key);
    } catch (const std::exception &e) {
        showUiError(e);
        load();
    }
}

} // namespace kes
