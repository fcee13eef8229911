/*
 * Builds the part every row dialog shares: an editable name box listing a catalogue, edits bound
 * to the list's current row, and a save button, while the subclass supplies entryChosen, nameSet,
 * store and closing. Typing in the name box writes the text into the row's name field, except
 * while loadName fills the box. Picking an entry hands its position to entryChosen. Saving commits
 * the edits one by one, then calls store, and accepts only when both succeed. Every close goes
 * through done, which cancels a row still in edit before closing runs.
 */
#include "ListRowDialog.h"

#include "DBEdit.h"
#include "DataModule.h"
#include "UiErrors.h"

#include <QComboBox>
#include <QPushButton>

namespace kes::ui {

ListRowDialog::ListRowDialog(kes::TDM &dm, kes::Dataset *list, const Shape &shape, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_list(list), m_nameField(shape.nameField)
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.title);
    setModal(true);

    m_name = new QComboBox(this);
    m_name->setObjectName(shape.nameBoxName);
    m_name->setEditable(true);
    // NoInsert keeps typed text out of the drop-down list; the text reaches the row through
    // nameTyped instead.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(shape.nameWidth);
    m_name->setMaxVisibleItems(15);
    // One item per catalogue row, in the order selectAll returns them, with the row's id as item
    // data, so the index entryChosen gets is a position in that list.
    for (const QVariantMap &e : dm.db().selectAll(shape.catalogue))
        m_name->addItem(e.value(shape.nameField).toString(), e.value(QStringLiteral("id")));

    m_save = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    m_save->setObjectName(QStringLiteral("b_save_and_close"));
    // Neither auto-default nor default, so Enter pressed in a field never clicks save.
    m_save->setAutoDefault(false);
    m_save->setDefault(false);

    connect(m_save, &QPushButton::clicked, this, &ListRowDialog::b_saveClick);
    connect(m_name, &QComboBox::activated, this, [this](int index) { entryChosen(index); });
    connect(m_name, &QComboBox::editTextChanged, this, &ListRowDialog::nameTyped);
}

DBEdit *ListRowDialog::addEdit(const QString &field, bool asText)
{
    auto *e = new DBEdit(this);
    e->setObjectName(QStringLiteral("DBEdit_") + field);
    e->bind(m_list, field);
    if (!asText)
        e->setDisplayFormat(QStringLiteral("#0.#0"));
    // Keys are lower-cased here and in edit(), so edit("N") and edit("n") find the same control.
    m_edits.insert(field.toLower(), e);
    return e;
}

void ListRowDialog::loadName()
{
    // The flag makes nameTyped ignore the editTextChanged signals raised below, so showing the
    // name never writes it back into the row.
    m_loading = true;
    // Index -1 clears any picked entry; with a closed or empty list the box is left blank.
    m_name->setCurrentIndex(-1);
    m_name->setEditText(m_list->isOpen() && !m_list->isEmpty() ? m_list->displayText(m_nameField) : QString());
    m_loading = false;
}

void ListRowDialog::nameTyped(const QString &text)
{
    if (m_loading || !m_list->isOpen())
        return;
    try {
        // Compared as text, so retyping the current name writes nothing; an empty box is stored as
        // a null value rather than an empty string.
        if (m_list->value(m_nameField).toString() != text)
            m_list->setValue(m_nameField, text.isEmpty() ? QVariant() : QVariant(text));
        // nameSet runs even when the value was unchanged, and its exceptions are shown by the same
        // handler.
        nameSet(text);
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

void ListRowDialog::b_saveClick()
{
    // Also guards calls made from code while the button is disabled.
    if (!m_save->isEnabled())
        return;
    // Takes the focus away from the field being typed in before any edit is committed.
    m_save->setFocus();
    // The first edit that fails to commit stops the save: store is not called and the dialog stays
    // open.
    for (DBEdit *e : std::as_const(m_edits))
        if (!e->commit())
            return;
    try {
        if (!store())
            return;
    } catch (const std::exception &e) {
        showUiError(e);
        return;
    }
    // accept goes through done, so closing still runs after a successful store.
    accept();
}

void ListRowDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void ListRowDialog::done(int result)
{
    // Whatever is still unsaved goes with the dialog.
    if (m_list->isEditing())
        m_list->cancel();
    // Runs on every way out, both after a save and after a cancel.
    closing();
    QDialog::done(result);
}

} // namespace kes::ui
