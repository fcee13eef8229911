#pragma once
// A check box bound to a field that stores 1 when ticked and 0 when not (or the values
// set). A click reaches the field at once; an empty value shows as not ticked.
#include "FieldLink.h"

#include <QCheckBox>

namespace kes {

class DBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit DBCheckBox(const QString &text = {}, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    const FieldLink &link() const { return *m_link; }
    void setValues(const QVariant &checked, const QVariant &unchecked);

private:
    void load();
    void onClicked(bool checked);

    FieldLink *m_link;
    QVariant m_checked = 1;
    QVariant m_unchecked = 0;
};

} // namespace kes
