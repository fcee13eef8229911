#pragma once
// For its lifetime, the controls and grids already bound to a dataset stop following it:
// a dialog that puts a new record into the dataset shown behind it leaves the window behind
// as it was until the dialog closes. Controls created later (the dialog's own) follow as usual.
#include <QList>
#include <QPointer>

namespace kes {

class Dataset;
class DatasetModel;
class FieldLink;

class BindingFreeze
{
public:
    explicit BindingFreeze(Dataset *dataset);
    ~BindingFreeze();
    BindingFreeze(const BindingFreeze &) = delete;
    BindingFreeze &operator=(const BindingFreeze &) = delete;

    // Lets the controls follow the dataset again (they show its current record).
    void release();

private:
    QList<QPointer<FieldLink>> m_links;
    QList<QPointer<DatasetModel>> m_models;
};

} // namespace kes
