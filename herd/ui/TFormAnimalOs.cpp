/*
 * Builds the modal animal dialog over the herd dataset t_obrot_stada. Each number is a DBEdit
 * bound to one field of the current herd row and kept in m_edits under its lower-case field name.
 * The type is picked in a lookup combo bound to type_animal_name. Picking a type runs
 * applyTypeMonths and then sets the housing boxes from that type's flags. Showing the dialog sets
 * the same boxes from the flags stored in the row. Saving commits every edit and then posts the
 * row only when it is being edited and has changed, while done() cancels whatever edit is left, on
 * accept and on reject alike.
 */
#include "TFormAnimalOs.h"

#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "ReadOnlyLook.h"
#include "UiErrors.h"
#include "herd/HerdFields.h"
#include "herd/HerdRules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kes::herd {

namespace {
QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}
} // namespace

// The dialog holds no row of its own: it works on whichever row is current in dm.t_obrot_stada
// while it is open.
TFormAnimalOs::TFormAnimalOs(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_herd(dm.t_obrot_stada)
{
    setObjectName(QStringLiteral("FormAnimalOs"));
    setWindowTitle(QStringLiteral("Obrót stada"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    m_type = new DBLookupComboBox(this);
    m_type->setObjectName(QStringLiteral("DBLookupComboBox_id_type_animal"));
    // The combo shows type_animal_name in the row, and its drop-down lists the name and
    // group_animal_name columns under the two captions given.
    m_type->bind(m_herd, QStringLiteral("type_animal_name"), {QStringLiteral("name"), QStringLiteral("group_animal_name")},
                 {QStringLiteral("Rodzaj zwierząt"), QStringLiteral("Grup zwierząt")});
    m_type->setDropDownRows(10);
    m_type->setMinimumWidth(420);
    top->addWidget(label(QStringLiteral("Rodzaj zwierząt "), this), 0, 0);
    top->addWidget(m_type, 0, 1, 1, 3);
    top->addWidget(label(QStringLiteral("Wsp. przelicznia na DJP"), this), 1, 0);
    // Passing true marks an edit read-only; addEdit also takes it out of the focus chain, so
    // Enter-as-Tab goes only through the fields the user types in.
    top->addWidget(addEdit(QStringLiteral("coef_DJP"), true), 1, 1);
    top->addWidget(label(QStringLiteral("Ilość DJP"), this), 1, 2);
    top->addWidget(addEdit(QStringLiteral("col_DJP"), true), 1, 3);
    top->addWidget(label(QStringLiteral("Okres przebywania w grupie w miesiącach"), this), 2, 0);
    top->addWidget(addEdit(QStringLiteral("Il_mies_grup"), false), 2, 1);
    top->addWidget(label(QStringLiteral("Stan na początku roku (w sztukach)"), this), 3, 0);
    top->addWidget(addEdit(QStringLiteral("stan_na_pocz"), false), 3, 1);
    layout->addLayout(top);

    auto *turnover = new QHBoxLayout;
    auto *admissions = new QGroupBox(QStringLiteral("Przychody"), this);
    auto *a = new QGridLayout(admissions);
    a->addWidget(label(QStringLiteral("urodzenia"), admissions), 0, 0);
    a->addWidget(addEdit(QStringLiteral("pr_z_ur"), false), 0, 1);
    a->addWidget(label(QStringLiteral("z przeklasowania"), admissions), 1, 0);
    a->addWidget(addEdit(QStringLiteral("pr_z_przek"), false), 1, 1);
    a->addWidget(label(QStringLiteral("zakup"), admissions), 2, 0);
    a->addWidget(addEdit(QStringLiteral("pr_z_zakup"), false), 2, 1);
    a->addWidget(label(QStringLiteral("Przychody razem"), admissions), 3, 0);
    a->addWidget(addEdit(QStringLiteral("pr_razem"), true), 3, 1);
    turnover->addWidget(admissions);
    auto *disposals = new QGroupBox(QStringLiteral("Rozchody"), this);
    auto *d = new QGridLayout(disposals);
    d->addWidget(label(QStringLiteral("na przklasowanie"), disposals), 0, 0);
    d->addWidget(addEdit(QStringLiteral("roz_przek"), false), 0, 1);
    d->addWidget(label(QStringLiteral("przedaż, uboje na własny użytek"), disposals), 1, 0);
    d->addWidget(addEdit(QStringLiteral("roz_sprzed"), false), 1, 1);
    d->addWidget(label(QStringLiteral("upadki, uboje z konieczności"), disposals), 2, 0);
    d->addWidget(addEdit(QStringLiteral("roz_pad"), false), 2, 1);
    d->addWidget(label(QStringLiteral("Rozchody razem"), disposals), 3, 0);
    d->addWidget(addEdit(QStringLiteral("roz_razem"), true), 3, 1);
    turnover->addWidget(disposals);
    layout->addLayout(turnover);

    auto *stock = new QGridLayout;
    stock->addWidget(label(QStringLiteral("Stan na koniec roku (w sztukach)"), this), 0, 0);
    stock->addWidget(addEdit(QStringLiteral("stan_na_kon"), true), 0, 1);
    stock->addWidget(label(QStringLiteral("Stan przelotowy"), this), 1, 0);
    stock->addWidget(addEdit(QStringLiteral("przelotow"), true), 1, 1);
    stock->addWidget(label(QStringLiteral("Stan średnioroczny"), this), 2, 0);
    stock->addWidget(addEdit(QStringLiteral("stan_sr"), true), 2, 1);
    layout->addLayout(stock);

    auto *housing = new QGroupBox(QStringLiteral("SYSTEM UTRZYMANIA liczba w szt. st. średniorocznego"), this);
    auto *h = new QGridLayout(housing);
    const QStringList captions{QStringLiteral("Głęboka ściółka"), QStringLiteral("Płytka ściółka"),
                               QStringLiteral("Bezściółkowo"), QStringLiteral("System otwarty")};
    // captions[i] is paired by position with housingSystems()[i], so the two lists must keep the
    // same order and length.
    for (int i = 0; i < housingSystems().size(); ++i) {
        h->addWidget(label(captions[i], housing), 0, i);
        // The count boxes are created editable here; setHousingBoxes opens or closes each of them
        // once a type's or a row's flags are known.
        h->addWidget(addEdit(housingSystems()[i].count, false), 1, i);
    }
    layout->addWidget(housing);

    m_save = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    m_save->setObjectName(QStringLiteral("b_save_and_close"));
    // Enter moves the focus in this dialog; it never presses a button by itself.
    m_save->setAutoDefault(false);
    m_save->setDefault(false);
    connect(m_save, &QPushButton::clicked, this, &TFormAnimalOs::b_saveClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_type, &LookupComboBox::keyValueChosen, this, &TFormAnimalOs::typeChosen);
    // The drop-down closes before a chosen row reaches the field: read the type after it.
    connect(m_type, &LookupComboBox::closeUp, this, [this] {
        // The zero-delay timer runs after the close-up has been handled. The row is touched only
        // while it is still in edit, so a drop-down closed on a browsing row changes nothing.
        QTimer::singleShot(0, this, [this] {
            if (m_herd->isEditing())
                applyTypeMonths(m_dm, *m_herd);
        });
    });
    // Together with the button that is never the default, Enter only moves the focus and cannot
    // save the dialog by accident.
    kes::EnterAsTab::install(this);
}

DBEdit *TFormAnimalOs::addEdit(const QString &field, bool readOnly)
{
    // Each edit is named "DBEdit_" plus its field. It is stored under the lower-case field name,
    // so edit("Coef_DJP") and edit("coef_djp") return the same control. A second edit for the same
    // field would replace the first in m_edits.
    auto *e = new DBEdit(this);
    e->setObjectName(QStringLiteral("DBEdit_") + field);
    e->bind(m_herd, field);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    m_edits.insert(field.toLower(), e);
    return e;
}

void TFormAnimalOs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QVariantMap flags;
    for (const HousingSystem &s : housingSystems())
        flags.insert(s.flag, m_herd->isOpen() && !m_herd->isEmpty() ? m_herd->value(s.flag) : QVariant());
    setHousingBoxes(flags);
    // Centres the dialog on the parent's window. For example, if the window's centre is at
    // (800,450) and the dialog is 400×300 (centre (200,150)), it moves to (600,300).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TFormAnimalOs::typeChosen()
{
    try {
        // The usual months of the type (recomputing the turnover), and its housing systems.
        applyTypeMonths(m_dm, *m_herd);
        // The flags come from animalType for the id_type_animal now in the row. applyTypeMonths
        // runs first, so if it throws, the boxes keep their previous state.
        setHousingBoxes(animalType(m_dm, m_herd->value(QStringLiteral("id_type_animal"))));
    } catch (const std::exception &e) {
        // Errors are shown and swallowed, so the dialog stays open with the row still in edit.
        showUiError(e);
    }
}

void TFormAnimalOs::setHousingBoxes(const QVariantMap &flags)
{
    for (const HousingSystem &s : housingSystems()) {
        DBEdit *box = edit(s.count);
        // A flag missing from the map gives an empty QVariant, and housingEditable decides for
        // that too.
        const bool open = housingEditable(flags.value(s.flag));
        box->setReadOnly(!open);
        box->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void TFormAnimalOs::b_saveClick()
{
    // A value still being typed reaches its field first.
    m_save->setFocus();
    // The first edit whose commit fails stops the save, leaving the dialog open and the row in
    // edit. The order in which the QHash is visited is not fixed.
    for (DBEdit *e : std::as_const(m_edits))
        if (!e->commit())
            return;
    try {
        // An unchanged row is not posted, yet accept() still follows, and done() then cancels the
        // untouched edit.
        if (m_herd->isEditing() && m_herd->isModified())
            m_herd->post();
    } catch (const std::exception &e) {
        showUiError(e);
        return;
    }
    accept();
}

void TFormAnimalOs::done(int result)
{
    // Whatever is still unsaved goes with the dialog.
    if (m_herd->isEditing())
        m_herd->cancel();
    QDialog::done(result);
}

} // namespace kes::herd
