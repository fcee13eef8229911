/*
 * Builds the natural-fertiliser row dialog on ListRowDialog: a name combo filled from the natural
 * catalogue in id order, a "bought" check box bound to chk_zakup, two required edits (quantity and
 * nitrogen per tonne, labelled in red) and four content edits. The save button's state is worked
 * out again whenever the name text changes, either required edit changes, or any field of the list
 * dataset changes. The constructor also sets it once at the end. Picking a catalogue entry copies
 * it into the row and remembers m_termId, which store() then passes to the row save.
 */
#include "TNawNatural.h"

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "Utils_prog.h"
#include "fertilisers/Purchases.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
const QColor RequiredColour(191, 47, 11);

QLabel *requiredLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // This is the same colour as the square in the legend below, which marks the red labels as
    // required fields.
    l->setStyleSheet(QStringLiteral("color: rgb(191, 47, 11);"));
    return l;
}

// The number an edit shows, or an empty value for an empty or unreadable text.
QVariant typedNumber(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    // An empty or blank text gives an invalid QVariant, which is a different result from the "?"
    // given for unreadable text.
    if (text.isEmpty())
        return {};
    try {
        return parseFloat(text);
    } catch (const std::exception &) {
        // The "?" string marks text that cannot be read as a number; updateSaveButton tells this
        // case apart by its QString type.
        return QStringLiteral("?");
    }
}
} // namespace

TNawNatural::TNawNatural(kes::TDM &dm, QWidget *parent)
    : ListRowDialog(dm, dm.t_list_natural,
                    {QStringLiteral("NawNatural"), QStringLiteral("Nawozy naturalne do dyspozycji"), QStringLiteral("name"),
                     QStringLiteral("DBComboBox_name"),
                     QStringLiteral("select id, name from t_list_natural_sprav order by id"), 420},
                    parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Wybrać nawóz z listy"), this), 0, 0);
    // The combo spans columns 1 to 3 of the first row.
    grid->addWidget(m_name, 0, 1, 1, 3);

    m_bought = new DBCheckBox(QStringLiteral("Zakupione"), this);
    m_bought->setObjectName(QStringLiteral("DBCheckBox_chk_zakup"));
    m_bought->bind(m_list, QStringLiteral("chk_zakup"));
    grid->addWidget(m_bought, 1, 1);

    grid->addWidget(requiredLabel(QStringLiteral("Ilość t"), this), 2, 0);
    grid->addWidget(addEdit(QStringLiteral("col_natural")), 2, 1);
    grid->addWidget(requiredLabel(QStringLiteral("Zawartość kgN/t"), this), 2, 2);
    grid->addWidget(addEdit(QStringLiteral("col_Azot_tn")), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Zawartość K2O"), this), 3, 0);
    grid->addWidget(addEdit(QStringLiteral("col_K2O")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Zawartość Mg"), this), 3, 2);
    grid->addWidget(addEdit(QStringLiteral("col_Mg")), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Zawartość P2O5"), this), 4, 0);
    grid->addWidget(addEdit(QStringLiteral("col_P2O5")), 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Zawartość CaO"), this), 4, 2);
    grid->addWidget(addEdit(QStringLiteral("col_CaO")), 4, 3);
    layout->addLayout(grid);

    auto *bottom = new QHBoxLayout;
    auto *square = new QFrame(this);
    square->setFixedSize(12, 12);
    square->setStyleSheet(QStringLiteral("background-color: rgb(191, 47, 11);"));
    bottom->addWidget(square);
    bottom->addWidget(new QLabel(QStringLiteral("- pola wymagane"), this));
    bottom->addStretch();
    bottom->addWidget(m_save);
    layout->addLayout(bottom);

    // Name edits, typing in the two required edits, and any field change of the list (such as a
    // catalogue copy) all re-check the save button.
    connect(m_name, &QComboBox::editTextChanged, this, &TNawNatural::updateSaveButton);
    for (const char *f : {"col_natural", "col_Azot_tn"})
        connect(edit(QLatin1String(f)), &QLineEdit::textChanged, this, &TNawNatural::updateSaveButton);
    connect(m_list, &Dataset::fieldChanged, this, [this](const QString &) { updateSaveButton(); });
    kes::EnterAsTab::install(this);
    loadName();
    // This sets the starting state, because no signal has fired yet when the dialog is built.
    updateSaveButton();
}

void TNawNatural::entryChosen(int index)
{
    if (index < 0)
        return;
    const QVariant code = m_name->itemData(index);
    if (code.isNull())
        return;
    // A failure while copying leaves what was copied; the dialog says nothing of it.
    m_termId = fert::copyNaturalEntry(m_dm, code.toLongLong());
    // The copy changes the row's name, so the combo text is reloaded from the row.
    loadName();
    updateSaveButton();
}

void TNawNatural::updateSaveButton()
{
    const QVariant quantity = typedNumber(edit(QStringLiteral("col_natural")));
    const QVariant perTonne = typedNumber(edit(QStringLiteral("col_Azot_tn")));
    // If either edit holds unreadable text the button stays off; an empty value passes this test
    // and is left to naturalSaveEnabled to judge.
    const bool readable = quantity.typeId() != QMetaType::QString && perTonne.typeId() != QMetaType::QString;
    m_save->setEnabled(readable && fert::naturalSaveEnabled(quantity, perTonne));
}

bool TNawNatural::store()
{
    // Whatever the save does, store reports success to ListRowDialog.
    fert::saveNaturalRow(m_dm, m_termId);
    return true;
}

} // namespace kes::ui
