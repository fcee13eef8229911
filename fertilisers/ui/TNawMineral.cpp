#include "TNawMineral.h"

#include "DBDateEdit.h"
#include "DBEdit.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "UiErrors.h"
#include "Utils_prog.h"
#include "fertilisers/Purchases.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

TNawMineral::TNawMineral(kes::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_list(dm.t_list_mineral)
{
    setObjectName(QStringLiteral("NawMineral"));
    setWindowTitle(QStringLiteral("Nawozy mineralne"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;

    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("DBComboBox_Name"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(360);
    m_name->setMaxVisibleItems(15);
    for (const QVariantMap &e : dm.db().selectAll(QStringLiteral("select id, Name from t_list_mineral_sprav order by Name")))
        m_name->addItem(e.value(QStringLiteral("Name")).toString(), e.value(QStringLiteral("id")));
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Nazwa mineralnego nawozu"), this), row, 0);
    grid->addWidget(m_name, row++, 1);
    const QList<QPair<const char *, const char *>> fields{
        {"N", "Poziom azotu (kg N/100kg)"},
        {"K20", "Poziom potasu (kg K2O/100kg)"},
        {"Mg", "Poziom magnezu (kg Mg/100kg)"},
        {"P2O5", "Poziom fosforu (kg P2O5/100kg)"},
        {"CaO", "Poziom wapna (kg CaO/100kg)"},
        {"col", "Ilość nawozu mineralnego (kg)"},
        {"price", "Cena"},
        {"saller_name", "Sprzedawca"}};
    for (const auto &[field, label] : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(addEdit(QLatin1String(field)), row++, 1);
    }
    m_date = new DBDateEdit(this);
    m_date->setObjectName(QStringLiteral("DateTimePicker_data_buy"));
    m_date->setAllowEmpty(true);
    m_date->setLimits(QDate(2000, 1, 1), QDate(2100, 12, 31));
    grid->addWidget(new QLabel(QStringLiteral("Data zakupu"), this), row, 0);
    grid->addWidget(m_date, row++, 1, Qt::AlignLeft);
    layout->addLayout(grid);

    m_save = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    m_save->setObjectName(QStringLiteral("b_save_and_close"));
    m_save->setAutoDefault(false);
    m_save->setDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &TNawMineral::b_saveClick);
    connect(m_name, &QComboBox::activated, this, &TNawMineral::entryChosen);
    connect(m_name, &QComboBox::editTextChanged, this, &TNawMineral::nameTyped);
    kes::EnterAsTab::install(this);
    m_list->disableControls();
    m_controlsDisabled = true;
    loadName();
}

TNawMineral::~TNawMineral()
{
    if (m_controlsDisabled)
        m_list->enableControls();
}

DBEdit *TNawMineral::addEdit(const QString &field)
{
    auto *e = new DBEdit(this);
    e->setObjectName(QStringLiteral("DBEdit_") + field);
    e->bind(m_list, field);
    if (field != QStringLiteral("saller_name"))
        e->setDisplayFormat(QStringLiteral("#0.#0"));
    m_edits.insert(field.toLower(), e);
    return e;
}

void TNawMineral::loadName()
{
    m_loading = true;
    m_name->setCurrentIndex(-1);
    m_name->setEditText(m_list->isOpen() && !m_list->isEmpty() ? m_list->displayText(QStringLiteral("Name")) : QString());
    m_loading = false;
}

void TNawMineral::nameTyped(const QString &text)
{
    if (m_loading || !m_list->isOpen())
        return;
    try {
        if (m_list->value(QStringLiteral("Name")).toString() != text)
            m_list->setValue(QStringLiteral("Name"), text.isEmpty() ? QVariant() : QVariant(text));
        if (text.isEmpty())
            fert::clearMineralContents(m_dm);
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

void TNawMineral::entryChosen(int index)
{
    if (index < 0)
        return;
    const QVariant id = m_name->itemData(index);
    if (!id.isNull())
        fert::copyMineralEntry(m_dm, id.toLongLong());
}

void TNawMineral::b_saveClick()
{
    m_save->setFocus();
    for (DBEdit *e : std::as_const(m_edits))
        if (!e->commit())
            return;
    if (!m_date->commit())
        return;
    const QDate date = m_date->value();
    try {
        if (!fert::saveMineralRow(m_dm, date.isValid() ? dateToText(date) : QString()))
            return;
    } catch (const std::exception &e) {
        showUiError(e);
        return;
    }
    accept();
}

void TNawMineral::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The purchase date of the row.
    QDate date;
    if (m_list->isOpen() && !m_list->isEmpty() && !m_list->isNull(QStringLiteral("data_buy"))) {
        try {
            date = textToDate(m_list->value(QStringLiteral("data_buy")).toString());
        } catch (const std::exception &) {
        }
    }
    m_date->setValue(date);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TNawMineral::done(int result)
{
    if (m_list->isEditing())
        m_list->cancel();
    if (m_controlsDisabled) {
        m_controlsDisabled = false;
        m_list->enableControls();
    }
    // The plan's applications show the mineral fertiliser's name and nitrogen by lookup.
    for (Dataset *ds : {m_dm.t_plan_nawozovy, m_dm.t_plan_nawozovy_mineral})
        if (ds && ds->isOpen() && !ds->isEditing())
            ds->refresh();
    QDialog::done(result);
}

} // namespace kes::ui
