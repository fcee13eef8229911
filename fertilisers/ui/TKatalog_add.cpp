/*
 * Builds an entry form for the catalogue's current row. The base class makes a modal dialog with
 * an empty form; each subclass adds rows with addEdit, addLookup and addChoice and then calls
 * finish, which adds the save button. Each control stores its field name in a "field" property so
 * that control() can find it regardless of case. Saving commits the edits, posts the row if it is
 * in edit and refreshes the catalogue. Closing in any other way asks whether to save a new or
 * changed row, and cancels it otherwise.
 */
#include "TKatalog_add.h"

#include "DBComboBox.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "Messages.h"
#include "UiErrors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

TKatalog_add::TKatalog_add(kes::TDM &dm, kes::Dataset *catalogue, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_catalogue(catalogue)
{
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    // The form is item 0 of the vertical layout; the add methods reach it by that index, so
    // nothing may be added before it.
    layout->addLayout(new QFormLayout);
}

QWidget *TKatalog_add::control(const QString &field) const
{
    // Linear search; the first control whose field matches without regard to case wins.
    for (QWidget *w : m_controls)
        if (w->property("field").toString().compare(field, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void TKatalog_add::addEdit(const QString &label, const QString &field)
{
    auto *e = new DBEdit(this);
    e->setObjectName(QStringLiteral("DBEdit_") + field);
    e->setProperty("field", field);
    e->bind(m_catalogue, field);
    // The name field is wider and has no number format; every other edit shows two decimals.
    if (field.compare(QStringLiteral("name"), Qt::CaseInsensitive) == 0)
        e->setMinimumWidth(380);
    else
        e->setDisplayFormat(QStringLiteral("#0.#0"));
    m_controls << e;
    static_cast<QFormLayout *>(layout()->itemAt(0)->layout())->addRow(label, e);
}

void TKatalog_add::addLookup(const QString &label, const QString &field, kes::Dataset *list, const QString &listField)
{
    // The list is opened so that the lookup has rows to show.
    if (!list->isOpen())
        list->open();
    auto *c = new DBLookupComboBox(this);
    c->setObjectName(QStringLiteral("DBLookupComboBox_") + field);
    c->setProperty("field", field);
    // The row gets the list's id, while the box shows listField.
    c->setList(list, QStringLiteral("id"), {listField});
    c->bind(m_catalogue, field);
    c->setMinimumWidth(380);
    m_controls << c;
    static_cast<QFormLayout *>(layout()->itemAt(0)->layout())->addRow(label, c);
}

void TKatalog_add::addChoice(const QString &label, const QString &field, const QStringList &items, const QVariantList &keys)
{
    auto *c = new DBComboBox(this);
    c->setObjectName(QStringLiteral("DBComboBox_") + field);
    c->setProperty("field", field);
    // Items and keys pair by position: "Staly" stores 1 and "Plynny" stores 2.
    c->setItems(items, keys);
    c->bind(m_catalogue, field);
    m_controls << c;
    static_cast<QFormLayout *>(layout()->itemAt(0)->layout())->addRow(label, c);
}

// Called after the last row, because the button row is appended below the form; EnterAsTab is
// installed once every control exists.
void TKatalog_add::finish()
{
    m_save = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    m_save->setObjectName(QStringLiteral("b_save_and_close"));
    m_save->setAutoDefault(false);
    m_save->setDefault(false);
    connect(m_save, &QPushButton::clicked, this, &TKatalog_add::b_saveClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    kes::EnterAsTab::install(this);
}

// Only DBEdit controls are committed; lookups and choice boxes are skipped.
bool TKatalog_add::commitControls()
{
    for (QWidget *w : std::as_const(m_controls))
        if (auto *e = qobject_cast<DBEdit *>(w); e && !e->commit())
            return false;
    return true;
}

bool TKatalog_add::store()
{
    try {
        // Posts only when the row is in edit, but always refreshes the catalogue.
        if (m_catalogue->isEditing())
            m_catalogue->post();
        m_catalogue->refresh();
    } catch (const std::exception &e) {
        showUiError(e);
        return false;
    }
    return true;
}

void TKatalog_add::b_saveClick()
{
    m_save->setFocus();
    if (!commitControls() || !store())
        return;
    // Tells done that the row is already stored, so no question is asked.
    m_closing = true;
    accept();
}

void TKatalog_add::done(int result)
{
    if (!m_closing && m_catalogue->isEditing()) {
        // The result is ignored; the commit only brings typed values into the row before it is
        // checked for changes.
        commitControls();
        // A new row counts as pending even when nothing was typed.
        const bool pending = m_catalogue->state() == Dataset::Insert || m_catalogue->isModified();
        if (pending && m_dm.messages().confirm(QStringLiteral("Czy chcesz zapisać wprowadzone dane?"))) {
            // When storing fails, QDialog::done is never reached.
            if (!store())
                return; // stays open with the entry in edit
        } else {
            m_catalogue->cancel();
        }
    }
    // Reset so that the next close of the same dialog asks again.
    m_closing = false;
    QDialog::done(result);
}

void TKatalog_add::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

TKatalog_add_nn::TKatalog_add_nn(kes::TDM &dm, QWidget *parent) : TKatalog_add(dm, dm.t_list_natural_sprav, parent)
{
    setObjectName(QStringLiteral("Katalog_add_nn"));
    setWindowTitle(QStringLiteral("Nawozy naturalne"));
    addEdit(QStringLiteral("Nazwa naturalnego nawozu"), QStringLiteral("name"));
    addEdit(QStringLiteral("Poziom azotu (kg N)"), QStringLiteral("N"));
    addEdit(QStringLiteral("Poziom potasu (kg K2O)"), QStringLiteral("K2O"));
    addEdit(QStringLiteral("Poziom magnezu (kg Mg)"), QStringLiteral("MgO"));
    addEdit(QStringLiteral("Poziom fosforu (kg P2O5)"), QStringLiteral("P"));
    addEdit(QStringLiteral("Poziom wapna (kg CaO)"), QStringLiteral("Ca"));
    addLookup(QStringLiteral("Stan i rok stosowania"), QStringLiteral("id_group_ob_przed"), dm.t_group_ob_przed,
              QStringLiteral("name"));
    // The keys 1 and 2 are what id_type stores.
    addChoice(QStringLiteral("Stałe / płynne"), QStringLiteral("id_type"), {QStringLiteral("Staly"), QStringLiteral("Plynny")},
              {1, 2});
    addLookup(QStringLiteral("Rodzaje nawozów i odpadów organicznych"), QStringLiteral("id_natural_fert"), dm.t_natural_fert,
              QStringLiteral("name"));
    // This list shows name_ist_nitr rather than name.
    addLookup(QStringLiteral("Źródła nawozów"), QStringLiteral("id_term"), dm.t_nitr_fert_by_time,
              QStringLiteral("name_ist_nitr"));
    finish();
}

TKatalog_add_nm::TKatalog_add_nm(kes::TDM &dm, QWidget *parent) : TKatalog_add(dm, dm.t_list_mineral_sprav, parent)
{
    setObjectName(QStringLiteral("Katalog_add_nm"));
    setWindowTitle(QStringLiteral("Nawozy mineralne"));
    // The mineral form has only number fields: no lookups and no choice.
    addEdit(QStringLiteral("Nazwa mineralnego nawozu"), QStringLiteral("Name"));
    addEdit(QStringLiteral("Poziom azotu (kg/100kg)"), QStringLiteral("N"));
    addEdit(QStringLiteral("Poziom potasu (kg/100kg)"), QStringLiteral("K20"));
    addEdit(QStringLiteral("Poziom magnezu (kg/100kg)"), QStringLiteral("Mg"));
    addEdit(QStringLiteral("Poziom fosforu (kg/100kg)"), QStringLiteral("P2O5"));
    addEdit(QStringLiteral("Poziom wapna (kg/100kg)"), QStringLiteral("CaO"));
    finish();
}

} // namespace kes::ui
