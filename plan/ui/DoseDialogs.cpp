/*
 * Builds and drives the dose dialog shared by the natural and mineral variants. The constructor
 * chooses the application dataset and the two field names by kind, and binds the controls to that
 * dataset's current row. On show, the previous fertiliser and the stored date are read, and
 * termChanged() limits the date to the period of the chosen term. saveClick() checks the term, the
 * period and the fertiliser, writes the date as text, then posts the row and computes the plot in
 * one transaction. m_periodOk, set in showEvent() and termChanged(), decides whether saving may go
 * on, and done() drops an unposted edit however the dialog closes.
 */
#include "DoseDialogs.h"

#include "DBCheckBox.h"
#include "DBDateEdit.h"
#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "Messages.h"
#include "UiErrors.h"
#include "Utils_prog.h"
#include "plan/ApplicationPeriod.h"
#include "plan/PlanCommands.h"
#include "plan/PlotComputation.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
// A value counts as set only when it is valid and not null.
bool isSet(const QVariant &v) { return v.isValid() && !v.isNull(); }
} // namespace

TAddNaw::TAddNaw(TDM &dm, bool natural, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_natural(natural),
      m_app(natural ? dm.t_plan_nawozovy_natural : dm.t_plan_nawozovy_mineral),
      m_dateField(natural ? QStringLiteral("data_add_natural") : QStringLiteral("data_add_mineral")),
      m_fertField(natural ? QStringLiteral("id_naw_natural") : QStringLiteral("id_naw_mineral"))
{
    setObjectName(natural ? QStringLiteral("AddNaturalNaw") : QStringLiteral("AddMineralNaw"));
    setWindowTitle(natural ? QStringLiteral("Dawka nawozu naturalnego") : QStringLiteral("Dawka nawozu mineralnego"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // Each call puts a caption and its control on the next grid row.
    auto line = [&](const QString &caption, QWidget *control) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    termChoice = new DBLookupComboBox(this);
    termChoice->setObjectName(QStringLiteral("DBLookupComboBox_term"));
    termChoice->bind(m_app, QStringLiteral("term"));
    line(QStringLiteral("Termin nawożenia"), termChoice);
    dateEdit = new DBDateEdit(this);
    dateEdit->setObjectName(QStringLiteral("DateTimePicker1"));
    line(QStringLiteral("Data zastosowania nawozu"), dateEdit);
    chk_fact_data = new DBCheckBox(QStringLiteral("Rzeczywisty termin stosowania nawozu"), this);
    chk_fact_data->setObjectName(QStringLiteral("chk_fact_data"));
    chk_fact_data->bind(m_app, QStringLiteral("chk_fact_data"));
    grid->addWidget(chk_fact_data, row++, 1);
    chk_full_data = new DBCheckBox(QStringLiteral("Wydrukować pełną datę"), this);
    chk_full_data->setObjectName(QStringLiteral("chk_full_data"));
    chk_full_data->bind(m_app, QStringLiteral("chk_full_data"));
    grid->addWidget(chk_full_data, row++, 1);
    fertiliserChoice = new DBLookupComboBox(this);
    fertiliserChoice->setObjectName(QStringLiteral("DBLookupComboBox_fertiliser"));
    // The two fertiliser lookups name their name column differently ("name" and "Name").
    if (natural)
        fertiliserChoice->bind(m_app, QStringLiteral("naw_natural"), {QStringLiteral("name"), QStringLiteral("saldo")},
                               {QStringLiteral("Nazwa"), QStringLiteral("Saldo")});
    else
        fertiliserChoice->bind(m_app, QStringLiteral("naw_mineral"), {QStringLiteral("Name"), QStringLiteral("saldo")},
                               {QStringLiteral("Nazwa"), QStringLiteral("Saldo")});
    fertiliserChoice->setMinimumWidth(360);
    line(natural ? QStringLiteral("Planowany rodzaj nawozu naturalnego") : QStringLiteral("Planowany rodzaj nawozu mineralnego"),
         fertiliserChoice);
    doseEdit = new DBEdit(this);
    doseEdit->setObjectName(QStringLiteral("DBEdit_dose"));
    doseEdit->bind(m_app, natural ? QStringLiteral("col_naw_natur_tn") : QStringLiteral("col_naw_mineral_tn_ga"));
    line(natural ? QStringLiteral("Ilość w t/ha lub m3/ha") : QStringLiteral("Ilość w kg/ha"), doseEdit);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    b_save = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    b_save->setObjectName(QStringLiteral("b_save"));
    b_save->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_save);
    layout->addLayout(buttons);

    // Every slot runs through this, so a handler's exception is shown by showUiError() instead of
    // leaving the slot.
    auto guarded = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const std::exception &e) {
            showUiError(e);
        }
    };
    connect(b_save, &QPushButton::clicked, this, [this, guarded] { guarded([this] { saveClick(); }); });
    connect(termChoice, &LookupComboBox::keyValueChosen, this, [this, guarded] { guarded([this] { termChanged(); }); });
    connect(fertiliserChoice, &LookupComboBox::keyValueChosen, this, [this, guarded] { guarded([this] { fertiliserChosen(); }); });
    kes::EnterAsTab::install(this);
}

void TAddNaw::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set on each show, not in the constructor, so the title names the plot that is current at
    // that moment.
    setWindowTitle((m_natural ? QStringLiteral("Dawka nawozu naturalnego na działke rolnej ")
                              : QStringLiteral("Dawka nawozu mineralnego na działke rolnej "))
                   + m_dm.t_plan_nawozovy->displayText(QStringLiteral("rol_dz")));
    // A new row has no previous fertiliser. An edited row keeps the one it had, so that saving can
    // also recompute the balance of the fertiliser it replaces.
    m_previousFertiliser = m_app->state() == Dataset::Insert ? QVariant() : m_app->value(m_fertField);
    // A stored date that cannot be parsed is ignored, and the edit starts from `today`.
    const QString stored = m_app->isOpen() && !m_app->isEmpty() ? m_app->value(m_dateField).toString() : QString();
    QDate storedDate;
    try {
        if (!stored.trimmed().isEmpty())
            storedDate = textToDate(stored);
    } catch (const std::exception &) {
    }
    dateEdit->setValue(storedDate.isValid() ? storedDate : today);
    // Without a term the date stays disabled and m_periodOk stays false, so saving is refused
    // until a term is chosen.
    if (m_app->state() == Dataset::Insert || !isSet(m_app->value(QStringLiteral("id_term")))) {
        // A new application chooses its term first.
        dateEdit->setEnabled(false);
        m_periodOk = false;
    } else {
        termChanged();
    }
    // Only the natural variant overrides this. Calling it on show disables the dose at once when a
    // stored fertiliser carries none.
    if (m_natural)
        fertiliserChosen();
    // Centred on the parent's window, after the base showEvent.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TAddNaw::termChanged()
{
    // The term comes from the application row; the client (id_info) and the year come from the
    // current plot row.
    const int term = m_app->value(QStringLiteral("id_term")).toInt();
    const qint64 idInfo = m_dm.t_plan_nawozovy->value(QStringLiteral("id_info")).toLongLong();
    const qint64 idYear = m_dm.t_plan_nawozovy->value(QStringLiteral("id_year")).toLongLong();
    const int year = plan::farmingYear(m_dm.db(), idYear);
    const plan::CommuneDates commune = plan::communeDatesOfClient(m_dm.db(), idInfo);
    QDate stored;
    const QString storedText = m_app->value(m_dateField).toString();
    // An unparsable stored date is passed on as a null QDate.
    try {
        if (!storedText.trimmed().isEmpty())
            stored = textToDate(storedText);
    } catch (const std::exception &) {
    }
    const plan::ApplicationPeriod p =
        plan::applicationPeriod(m_natural ? plan::FertiliserKind::Natural : plan::FertiliserKind::Mineral, term, year,
                                commune.springStart, commune.autumnEnd, stored);
    // When no period can be set, the date is disabled, the reason is shown and m_periodOk stays
    // false, so saveClick() refuses.
    if (!p.ok()) {
        m_periodOk = false;
        dateEdit->setEnabled(false);
        m_dm.messages().information(p.error);
        return;
    }
    m_periodOk = true;
    dateEdit->setEnabled(true);
    dateEdit->setLimits(p.earliest, p.latest);
    // The date moves only when the period gives one to show; otherwise the current value stays
    // within the new limits.
    if (p.shown.isValid())
        dateEdit->setValue(p.shown);
}

void TAddNaw::saveClick()
{
    // Focus moves first so that an edit in progress leaves its control. A false from
    // doseEdit->commit() stops the save.
    b_save->setFocus();
    if (!doseEdit->commit())
        return;
    // With m_periodOk true only the term is missing, so the message tells the two cases apart.
    if (!isSet(m_app->value(QStringLiteral("id_term"))) || !m_periodOk) {
        m_dm.messages().information(
            m_periodOk ? QStringLiteral("Wybierz termin nawożenia.")
                       : QStringLiteral("Nie można ustalić okresu stosowania nawozu dla wybranego terminu. Wybierz termin "
                                        "nawożenia; dla terminu wiosennego i jesiennego nawozów mineralnych gmina klienta "
                                        "musi mieć wpisane daty."));
        return;
    }
    if (!isSet(m_app->value(m_fertField))) {
        m_dm.messages().information(QStringLiteral("Wybierz nawóz."));
        return;
    }
    // The plot id and the fertiliser are read before post(), while the row still holds them.
    const qint64 plotId = m_dm.t_plan_nawozovy->value(QStringLiteral("id")).toLongLong();
    const QVariant fertiliser = m_app->value(m_fertField);
    // Stored as text in the form textToDate() reads back in showEvent() and termChanged().
    m_app->setValue(m_dateField, dateToText(dateEdit->date()));
    {
        // After a caught PlotInputError the transaction leaves scope uncommitted. Any other
        // exception leaves saveClick() before accept(), through the slot guard.
        Transaction tx(m_dm.db());
        try {
            m_app->post();
            plan::applicationSaved(m_dm, m_natural, plotId, fertiliser, m_previousFertiliser);
            tx.commit();
        } catch (const PlotInputError &e) {
            // Nothing is stored: the plot cannot be computed until its data are complete.
            m_dm.messages().information(e.message());
        }
    }
    // The lists are refreshed and the dialog is accepted even after a PlotInputError.
    m_dm.t_plan_nawozovy->refresh();
    m_app->refresh();
    (m_natural ? m_dm.t_list_natural : m_dm.t_list_mineral)->refresh();
    accept();
}

void TAddNaw::done(int result)
{
    // Runs on every way of closing (save, Esc, the window's close), so an unposted edit never
    // stays in the dataset.
    if (m_app->isEditing())
        m_app->cancel();
    QDialog::done(result);
}

TAddNaturalNaw::TAddNaturalNaw(TDM &dm, QWidget *parent) : TAddNaw(dm, true, parent) {}

void TAddNaturalNaw::fertiliserChosen()
{
    const qint64 code = m_app->isOpen() && !m_app->isEmpty() ? m_app->value(m_fertField).toLongLong() : 0;
    // For these two codes the dose is set to 0 (only while the row is being edited) and its edit
    // is disabled. Any other code enables it again.
    const bool fieldOperation = code == 40001 || code == 40002;
    if (fieldOperation && m_app->isEditing())
        m_app->setValue(QStringLiteral("col_naw_natur_tn"), 0);
    doseEdit->setEnabled(!fieldOperation);
}

TAddMineralNaw::TAddMineralNaw(TDM &dm, QWidget *parent) : TAddNaw(dm, false, parent) {}

} // namespace kes::ui
