#pragma once
// A lookup drop-down bound to a field. Bound to a lookup field of the dataset it lists
// that field's reference and stores the key column; bound to a key column it lists the
// dataset given with setList. A choice reaches the field before keyValueChosen is
// emitted, so handlers of that signal see the new value and what its reactions set.
#include "FieldLink.h"
#include "LookupComboBox.h"

namespace kes {

class DBLookupComboBox : public LookupComboBox
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    // For a lookup field, `listFields` (default: the lookup's result) are fields of its reference.
    void bind(Dataset *dataset, const QString &field, const QStringList &listFields = {}, const QStringList &titles = {});
    const FieldLink &link() const { return *m_link; }
    // The column the key is stored in.
    QString keyColumn() const;

private:
    void load();
    void store(const QVariant &key);

    FieldLink *m_link;
};

} // namespace kes
