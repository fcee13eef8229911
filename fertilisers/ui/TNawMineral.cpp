/*
 * Builds the mineral-fertiliser purchase dialog on ListRowDialog, bound to the mineral list
 * dataset, with a name combo filled from the mineral catalogue query. The constructor lays out the
 * name, one edit per content, quantity, price and seller field, and a purchase-date editor, then
 * disables the list's controls. Either closing() or the destructor enables them again, and the
 * m_controlsDisabled flag makes sure only one of them does it. store() commits the date first and
 * passes it to the row save as text, while showEvent loads that date from the current row each
 * time the dialog is shown.
 */
#include "TNawMineral.h"

#include "DBDateEdit.h"
#include "DBEdit.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "Utils_prog.h"
#include "fertilisers/Purchases.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

TNawMineral::TNawMineral(kes::TDM &dm, QWidget *parent)
    : ListRowDialog(dm, dm.t_list_mineral,
                    {QStringLiteral("NawMineral"), QStringLiteral("Nawozy mineralne"), QStringLiteral("Name"),
                     QStringLiteral("DBComboBox_Name"),
                     QStringLiteral("select id, Name from t_list_mineral_sprav order by Name"), 360},
                    parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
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
        // The second argument to addEdit is true only for saller_name, so the seller field is
        // created differently from the other seven fields in the list.
        grid->addWidget(addEdit(QLatin1String(field), QLatin1String(field) == QLatin1String("saller_name")), row++, 1);
    }
    m_date = new DBDateEdit(this);
    m_date->setObjectName(QStringLiteral("DateTimePicker_data_buy"));
    // The date may stay empty, and an empty date is stored as an empty text (see store).
    m_date->setAllowEmpty(true);
    m_date->setLimits(QDate(2000, 1, 1), QDate(2100, 12, 31));
    grid->addWidget(new QLabel(QStringLiteral("Data zakupu"), this), row, 0);
    grid->addWidget(m_date, row++, 1, Qt::AlignLeft);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    kes::EnterAsTab::install(this);
    // Disabling and the flag go together so that closing() and the destructor enable the controls
    // again exactly once between them.
    m_list->disableControls();
    m_controlsDisabled = true;
    loadName();
}

TNawMineral::~TNawMineral()
{
    // This covers a dialog destroyed without closing() having run; after closing() the flag is
    // already false.
    if (m_controlsDisabled)
        m_list->enableControls();
}

void TNawMineral::nameSet(const QString &text)
{
    // Only an emptied name acts here; any other typed text leaves the contents as they are.
    if (text.isEmpty())
        fert::clearMineralContents(m_dm);
}

void TNawMineral::entryChosen(int index)
{
    // A combo with nothing selected reports -1.
    if (index < 0)
        return;
    const QVariant id = m_name->itemData(index);
    // An item without an id in its data copies nothing.
    if (!id.isNull())
        fert::copyMineralEntry(m_dm, id.toLongLong());
}

bool TNawMineral::store()
{
    // If the date cannot be committed, nothing is saved and store reports failure.
    if (!m_date->commit())
        return false;
    const QDate date = m_date->value();
    // An invalid date, which includes an empty one, is passed as an empty text rather than a
    // formatted date.
    return fert::saveMineralRow(m_dm, date.isValid() ? dateToText(date) : QString());
}

void TNawMineral::showEvent(QShowEvent *event)
{
    ListRowDialog::showEvent(event);
    // The purchase date of the row.
    QDate date;
    // The date stays null, and the editor empty, when the list is closed or empty or the field is
    // null; an unreadable text throws, and the exception is swallowed with the same result.
    if (m_list->isOpen() && !m_list->isEmpty() && !m_list->isNull(QStringLiteral("data_buy"))) {
        try {
            date = textToDate(m_list->value(QStringLiteral("data_buy")).toString());
        } catch (const std::exception &) {
        }
    }
    m_date->setValue(date);
}

void TNawMineral::closing()
{
    // The flag is cleared before enabling so that the destructor does not enable the controls a
    // second time.
    if (m_controlsDisabled) {
        m_controlsDisabled = false;
        m_list->enableControls();
    }
    // The plan's applications show the mineral fertiliser's name and nitrogen by lookup.
    for (Dataset *ds : {m_dm.t_plan_nawozovy, m_dm.t_plan_nawozovy_mineral})
        if (ds && ds->isOpen() && !ds->isEditing())
            ds->refresh();
}

} // namespace kes::ui
