#pragma once
// Binds a control to one field of a dataset. The control is reloaded whenever the
// record, the dataset's state or the field's value changes, and its pending input is
// written before the record is stored (a value typed into a box and then saved with a
// tool button that takes no focus still reaches the record).
#include "db/Dataset.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace kes {

class FieldLink : public QObject
{
    Q_OBJECT
public:
    // `load` shows the field's value in the control. `force` is false when only the
    // dataset's state or another field changed: a control with pending input keeps it.
    // `flush` writes the control's pending input, if any, to the field.
    FieldLink(QObject *owner, std::function<void(bool force)> load, std::function<void()> flush);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    QString field() const { return m_field; }
    bool isBound() const { return m_dataset && !m_field.isEmpty(); }
    // A frozen link leaves its control as it is, whatever the dataset does; thawing shows
    // the field's value again.
    void setFrozen(bool frozen);
    bool isFrozen() const { return m_frozen; }

    // The dataset is open and has a current record (a new one included).
    bool hasRecord() const;
    // The field's value in the current record; empty without a record.
    QVariant value() const;
    bool isFieldReadOnly() const;
    // Puts the dataset in edit state when it browses a record (the user started typing).
    void startEdit();
    // The user typed into the control: its input is pending (`dirty`) and the record is put
    // in edit state; a refusal is shown.
    void noteInput(bool &dirty);
    // Sets the field (starting the edit when needed); the dataset's reactions run at once.
    // Throws what the dataset throws.
    void write(const QVariant &value);
    // Writes a control's pending input (`dirty`): nothing to do without input or binding;
    // without a record the control is reloaded instead. A value the field refuses is shown
    // and false returned, the input staying pending; otherwise `dirty` is cleared.
    bool commitPending(bool &dirty, const std::function<QVariant()> &typed);

private:
    void onFieldChanged(const QString &field);
    void onRowChanged(int row);

    QPointer<Dataset> m_dataset;
    QString m_field;
    std::function<void(bool)> m_load;
    std::function<void()> m_flush;
    bool m_writing = false;
    bool m_frozen = false;
};

} // namespace kes
