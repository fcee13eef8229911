#pragma once
// A choice from a fixed list bound to a field: the items are shown and the matching key
// stored (the item itself when there are no keys). A choice reaches the field at once.
#include "FieldLink.h"

#include <QComboBox>

namespace kes {

class DBComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    const FieldLink &link() const { return *m_link; }
    void setItems(const QStringList &items, const QVariantList &keys = {});
    QVariant value() const; // the key (or item) chosen; empty for none

private:
    void load();
    void onActivated(int index);

    FieldLink *m_link;
    QVariantList m_keys;
};

} // namespace kes
