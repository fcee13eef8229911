/*
 * Keeps one control in step with one dataset field. The constructor is given two callbacks: `load`
 * shows the field's value, and `flush` writes any pending input. bind() wires the dataset's
 * signals to these callbacks. A forced load follows a record or field change, a soft load follows
 * a state change or a change to the current row, and a flush runs before the record is updated or
 * posted. While the link is frozen, none of these callbacks run.
 */
#include "FieldLink.h"

#include "UiErrors.h"

namespace kes {

FieldLink::FieldLink(QObject *owner, std::function<void(bool)> load, std::function<void()> flush)
    : QObject(owner), m_load(std::move(load)), m_flush(std::move(flush))
{
}

void FieldLink::bind(Dataset *dataset, const QString &field)
{
    // Only this link's connections to the old dataset are dropped, so a rebind does not leave two
    // datasets driving the control.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        const auto force = [this] {
            if (!m_frozen)
                m_load(true);
        };
        // These events replace what the record shows, so a forced load discards the control's
        // pending input.
        for (auto signal : {&Dataset::afterOpen, &Dataset::afterClose, &Dataset::afterScroll, &Dataset::afterCancel,
                            &Dataset::afterPost, &Dataset::layoutReset})
            connect(dataset, signal, this, force);
        connect(dataset, &Dataset::stateChanged, this, [this] {
            if (!m_frozen)
                m_load(false);
        });
        connect(dataset, &Dataset::fieldChanged, this, &FieldLink::onFieldChanged);
        connect(dataset, &Dataset::rowChanged, this, &FieldLink::onRowChanged);
        // Skipped while write() is running, so a flush triggered by the link's own setValue does
        // not write again.
        for (auto signal : {&Dataset::updateRecord, &Dataset::beforePost})
            connect(dataset, signal, this, [this] {
                if (!m_writing && !m_frozen)
                    m_flush();
            });
        // When the dataset is deleted, the guarded pointer is already cleared, so the reload finds
        // no record.
        connect(dataset, &QObject::destroyed, this, force);
    }
    // Shows the new binding at once. When the dataset is null, nothing is bound.
    m_load(true);
}

void FieldLink::setFrozen(bool frozen)
{
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    if (!frozen)
        m_load(true);
}

void FieldLink::onFieldChanged(const QString &field)
{
    // Field names are compared without regard to case.
    if (!m_frozen && field.compare(m_field, Qt::CaseInsensitive) == 0)
        m_load(true);
}

void FieldLink::onRowChanged(int row)
{
    // Only a change to the current record matters. The reload is soft, so typed input survives.
    if (!m_frozen && m_dataset && row == m_dataset->recNo())
        m_load(false);
}

bool FieldLink::hasRecord() const { return m_dataset && m_dataset->isOpen() && m_dataset->recNo() >= 0; }

QVariant FieldLink::value() const
{
    if (!hasRecord() || m_field.isEmpty() || !m_dataset->hasField(m_field))
        return QVariant();
    return m_dataset->value(m_field);
}

bool FieldLink::isFieldReadOnly() const
{
    return m_dataset && !m_field.isEmpty() && m_dataset->hasField(m_field) && m_dataset->isFieldReadOnly(m_field);
}

void FieldLink::startEdit()
{
    if (hasRecord() && !m_dataset->isEditing() && !isFieldReadOnly())
        m_dataset->edit();
}

void FieldLink::write(const QVariant &value)
{
    if (!isBound())
        return;
    // The flag is reset on both paths, so a refused value does not leave the flush hooks switched
    // off.
    m_writing = true;
    try {
        m_dataset->setValue(m_field, value);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
}

void FieldLink::noteInput(bool &dirty)
{
    dirty = true;
    // Input is still marked pending while frozen, so it is written after thawing.
    if (m_frozen)
        return;
    try {
        startEdit();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

bool FieldLink::commitPending(bool &dirty, const std::function<QVariant()> &typed)
{
    // Returns true here without clearing `dirty`.
    if (!dirty || !isBound() || m_frozen)
        return true; // a frozen control keeps its input pending
    if (!hasRecord()) {
        m_load(true);
        return true;
    }
    // The typed value is read only when there is a record to write it to.
    const QVariant value = typed();
    try {
        write(value);
    } catch (const std::exception &e) {
        showInputError(e, m_dataset, m_field, value);
        // `dirty` stays set, so the refused input is kept and retried on the next commit.
        return false;
    }
    dirty = false;
    return true;
}

} // namespace kes
