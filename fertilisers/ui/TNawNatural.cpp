#include "TNawNatural.h"

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "UiErrors.h"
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
    l->setStyleSheet(QStringLiteral("color: rgb(191, 47, 11);"));
    return l;
}

// The number an edit shows, or an empty value for an empty or unreadable text.
QVariant typedNumber(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return {};
    try {
        return parseFloat(text);
    } catch (const std::exception &) {
        return QStringLiteral("?");
    }
}
} // namespace

TNawNatural::TNawNatural(kes::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_list(dm.t_list_natural)
{
    setObjectName(QStringLiteral("NawNatural"));
    setWindowTitle(QStringLiteral("Nawozy naturalne do dyspozycji"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;

    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("DBComboBox_name"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(420);
    m_name->setMaxVisibleItems(15);
    for (const QVariantMap &e :
         dm.db().selectAll(QStringLiteral("select id, name from t_list_natural_sprav order by id")))
        m_name->addItem(e.value(QStringLiteral("name")).toString(), e.value(QStringLiteral("id")));
    grid->addWidget(new QLabel(QStringLiteral("Wybrać nawóz z listy"), this), 0, 0);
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
    m_save = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    m_save->setObjectName(QStringLiteral("b_save_and_close"));
    m_save->setAutoDefault(false);
    m_save->setDefault(false);
    bottom->addWidget(m_save);
    layout->addLayout(bottom);

    connect(m_save, &QPushButton::clicked, this, &TNawNatural::b_saveClick);
    connect(m_name, &QComboBox::activated, this, &TNawNatural::entryChosen);
    connect(m_name, &QComboBox::editTextChanged, this, &TNawNatural::nameTyped);
    for (const char *f : {"col_natural", "col_Azot_tn"})
        connect(edit(QLatin1String(f)), &QLineEdit::textChanged, this, &TNawNatural::updateSaveButton);
    connect(m_list, &Dataset::fieldChanged, this, [this](const QString &) { updateSaveButton(); });
    kes::EnterAsTab::install(this);
    loadName();
    updateSaveButton();
}

DBEdit *TNawNatural::addEdit(const QString &field)
{
    auto *e = new DBEdit(this);
    e->setObjectName(QStringLiteral("DBEdit_") + field);
    e->bind(m_list, field);
    e->setDisplayFormat(QStringLiteral("#0.#0"));
    m_edits.insert(field.toLower(), e);
    return e;
}

void TNawNatural::loadName()
{
    m_loading = true;
    m_name->setCurrentIndex(-1);
    m_name->setEditText(m_list->isOpen() && !m_list->isEmpty() ? m_list->displayText(QStringLiteral("name")) : QString());
    m_loading = false;
}

void TNawNatural::nameTyped(const QString &text)
{
    if (m_loading || !m_list->isOpen())
        return;
    try {
        if (m_list->value(QStringLiteral("name")).toString() != text)
            m_list->setValue(QStringLiteral("name"), text.isEmpty() ? QVariant() : QVariant(text));
    } catch (const std::exception &e) {
        showUiError(e);
    }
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
    loadName();
    updateSaveButton();
}

void TNawNatural::updateSaveButton()
{
    const QVariant quantity = typedNumber(edit(QStringLiteral("col_natural")));
    const QVariant perTonne = typedNumber(edit(QStringLiteral("col_Azot_tn")));
    const bool readable = quantity.typeId() != QMetaType::QString && perTonne.typeId() != QMetaType::QString;
    m_save->setEnabled(readable && fert::naturalSaveEnabled(quantity, perTonne));
}

void TNawNatural::b_saveClick()
{
    if (!m_save->isEnabled())
        return;
    m_save->setFocus();
    for (DBEdit *e : std::as_const(m_edits))
        if (!e->commit())
            return;
    try {
        fert::saveNaturalRow(m_dm, m_termId);
    } catch (const std::exception &e) {
        showUiError(e);
        return;
    }
    accept();
}

void TNawNatural::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TNawNatural::done(int result)
{
    // Whatever is still unsaved goes with the dialog.
    if (m_list->isEditing())
        m_list->cancel();
    QDialog::done(result);
}

} // namespace kes::ui
