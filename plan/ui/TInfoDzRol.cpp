/*
 * Builds a form over the current row of the shared plan dataset. Each input is a bound edit or
 * lookup box, stored in a hash under its lower-case field name, so edit() and choice() find it
 * whatever the spelling. The dataset's afterEdit signal enables the save button, and from then on
 * updateSave re-checks the required fields while the row is in edit. Saving commits the edits,
 * checks the two areas, posts the row, recomputes the plot and its fertilisers, and refreshes the
 * plan and fertiliser lists before accepting. done() cancels whatever edit is still open and
 * removes the manure filter.
 */
#include "TInfoDzRol.h"

#include "DBEdit.h"
#include "DBLookupComboBox.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "Messages.h"
#include "UiErrors.h"
#include "Utils_prog.h"
#include "plan/PlanCommands.h"
#include "plan/PlotComputation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

TInfoDzRol::TInfoDzRol(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_plan(dm.t_plan_nawozovy)
{
    setObjectName(QStringLiteral("InfoDzRol"));
    setWindowTitle(QStringLiteral("Informacje o działce rolnej"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *plot = new QGridLayout;
    int row = 0;
    // row is captured by reference and reset to zero before each grid, so every grid numbers its
    // own lines from the top.
    auto line = [&](QGridLayout *grid, const QString &caption, QWidget *control) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    line(plot, QStringLiteral("Działka rolna"), addEdit(QStringLiteral("rol_dz")));
    line(plot, QStringLiteral("Nr działki/działek ewiden."), addEdit(QStringLiteral("nom_dz")));
    line(plot, QStringLiteral("Powierzchnia, na której zastosowano nawóz"), addEdit(QStringLiteral("pow_h")));
    line(plot, QStringLiteral("Powierzchnia działki rolne (ha)"), addEdit(QStringLiteral("pow_h_real")));
    line(plot, QStringLiteral("Kategoria gleby"), addChoice(QStringLiteral("kat_gleby")));
    line(plot, QStringLiteral("Zasiew z listy rozporządzenia"), addChoice(QStringLiteral("uprawa")));
    line(plot, QStringLiteral("Plon w t/ha"), addEdit(QStringLiteral("plon_t")));
    line(plot, QStringLiteral("Rodzaj rośliny"), addChoice(QStringLiteral("rodz_rosliny")));
    plot->setColumnStretch(1, 1);
    layout->addLayout(plot);

    auto *soil = new QGroupBox(QStringLiteral("INFORMACJE O GLEBIE"), this);
    auto *soilGrid = new QGridLayout(soil);
    row = 0;
    line(soilGrid, QStringLiteral("Kwasowość (pH)"), addChoice(QStringLiteral("Kwas_pH")));
    line(soilGrid, QStringLiteral("Zawartość P2O5"), addChoice(QStringLiteral("Zaw_P2O5")));
    line(soilGrid, QStringLiteral("Zawartość K2O"), addChoice(QStringLiteral("Zaw_K2O")));
    line(soilGrid, QStringLiteral("Zawartość Mg"), addChoice(QStringLiteral("Zaw_Mg")));
    soilGrid->setColumnStretch(1, 1);
    layout->addWidget(soil);

    auto *previous = new QGroupBox(QStringLiteral("PRZEDPLON"), this);
    auto *prevGrid = new QGridLayout(previous);
    row = 0;
    line(prevGrid, QStringLiteral("Rodzaj przedplonu"), addChoice(QStringLiteral("rod_przed")));
    // Kept in a variable because its drop-down and close-up signals switch the natural-fertiliser
    // filter.
    DBLookupComboBox *manure = addChoice(QStringLiteral("ob_przed"));
    line(prevGrid, QStringLiteral("Obornik pod przedplon "), manure);
    line(prevGrid, QStringLiteral("Dawka obornika (t/ha)"), addEdit(QStringLiteral("col_tn_przed")));
    prevGrid->setColumnStretch(1, 1);
    layout->addWidget(previous);
    // Only manure (after-effect group 3) can have been applied under the previous crop.
    connect(manure, &LookupComboBox::dropDown, this, [this] {
        m_dm.t_list_natural->setFilter(QStringLiteral("id_group_ob_przed = 3"));
        m_dm.t_list_natural->setFiltered(true);
    });
    // The filter is also removed on save and in done(), so the shared natural list is not left
    // filtered once the dialog is gone.
    connect(manure, &LookupComboBox::closeUp, this, &TInfoDzRol::removeManureFilter);

    b_InfoDzRol_save = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    b_InfoDzRol_save->setObjectName(QStringLiteral("b_InfoDzRol_save"));
    b_InfoDzRol_save->setAutoDefault(false);
    b_InfoDzRol_save->setEnabled(false);
    connect(b_InfoDzRol_save, &QPushButton::clicked, this, [this] {
        try {
            b_InfoDzRol_saveClick();
        } catch (const std::exception &e) {
            showUiError(e);
        }
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_InfoDzRol_save);
    layout->addLayout(buttons);

    // Some names are written in mixed case, but edit() and choice() lower-case their argument, so
    // these still reach the controls. The three previous-crop fields are not listed and may stay
    // empty.
    m_required = {QStringLiteral("rol_dz"), QStringLiteral("nom_dz"), QStringLiteral("pow_h"), QStringLiteral("pow_h_real"),
                  QStringLiteral("kat_gleby"), QStringLiteral("uprawa"), QStringLiteral("plon_t"), QStringLiteral("rodz_rosliny"),
                  QStringLiteral("kwas_ph"), QStringLiteral("zaw_p2o5"), QStringLiteral("zaw_k2o"), QStringLiteral("zaw_mg")};
    // A required field has either a text edit or a lookup box, and whichever exists is connected
    // to updateSave.
    for (const QString &f : std::as_const(m_required)) {
        if (DBEdit *e = edit(f))
            connect(e, &QLineEdit::textChanged, this, &TInfoDzRol::updateSave);
        if (DBLookupComboBox *c = choice(f))
            connect(c, &QComboBox::currentTextChanged, this, &TInfoDzRol::updateSave);
    }
    // Editing the row enables the button; the required inputs decide from then on.
    connect(m_plan, &Dataset::afterEdit, this, [this] { b_InfoDzRol_save->setEnabled(true); });
    kes::EnterAsTab::install(this);
}

DBEdit *TInfoDzRol::addEdit(const QString &field)
{
    auto *e = new DBEdit(this);
    e->setObjectName(QStringLiteral("DBEdit_") + field);
    e->bind(m_plan, field);
    m_edits.insert(field.toLower(), e);
    return e;
}

DBLookupComboBox *TInfoDzRol::addChoice(const QString &field, const QStringList &listFields)
{
    auto *c = new DBLookupComboBox(this);
    c->setObjectName(QStringLiteral("DBLookupComboBox_") + field);
    c->bind(m_plan, field, listFields);
    c->setMinimumWidth(320);
    m_choices.insert(field.toLower(), c);
    return c;
}

bool TInfoDzRol::requiredFilled() const
{
    for (const QString &f : m_required) {
        // The other kind of lookup returns null for this field and is skipped, so each field is
        // judged by its one control.
        if (DBEdit *e = edit(f); e && e->text().trimmed().isEmpty())
            return false;
        if (DBLookupComboBox *c = choice(f); c && c->currentText().trimmed().isEmpty())
            return false;
    }
    return true;
}

void TInfoDzRol::updateSave()
{
    // While the row is not in edit, the button is left as it is.
    if (m_plan->isEditing())
        b_InfoDzRol_save->setEnabled(requiredFilled());
}

void TInfoDzRol::removeManureFilter()
{
    // Acts only when the filter is set, so repeated calls from close-up, save and done() are
    // harmless.
    if (m_dm.t_list_natural->filtered()) {
        m_dm.t_list_natural->setFiltered(false);
        m_dm.t_list_natural->setFilter(QString());
    }
}

void TInfoDzRol::b_InfoDzRol_saveClick()
{
    removeManureFilter();
    // A value still being typed reaches its field first.
    b_InfoDzRol_save->setFocus();
    // If an edit's text cannot be committed to its field, the save stops and the dialog stays
    // open.
    for (DBEdit *e : std::as_const(m_edits))
        if (!e->commit())
            return;
    // The areas as typed; a text that is not a number stops the save with the error shown.
    const double fertilised = parseFloat(edit(QStringLiteral("pow_h"))->text());
    const double whole = parseFloat(edit(QStringLiteral("pow_h_real"))->text());
    // Equal areas pass. For example, 3.5 ha fertilised on a 3.0 ha plot stops here, and the cursor
    // goes to the fertilised area.
    if (fertilised > whole) {
        m_dm.messages().information(
            QStringLiteral("Powierzchnia, na której zastosowano nawóz nie może być większa powierzchnia samej działki!!!"));
        edit(QStringLiteral("pow_h"))->setFocus();
        return;
    }
    // Only a changed or new row is written. An unchanged row just closes, and done() then cancels
    // its edit state.
    if (m_plan->isEditing() && (m_plan->isModified() || m_plan->state() == Dataset::Insert)) {
        m_plan->post();
        // The id is read after post, so a newly inserted row is computed under the id it was
        // stored with.
        const QString id = m_plan->value(QStringLiteral("id")).toString();
        try {
            recalcPlot(m_dm, id);
        } catch (const PlotInputError &e) {
            // The plot is stored; its figures stay as they were until it can be computed.
            m_dm.messages().information(e.message());
        }
        // A changed fertilised area changes what each fertiliser applied on the plot has
        // used and has left.
        plan::recalcPlotFertilisers(m_dm.db(), id.toLongLong());
        // The plan and any open fertiliser lists are reloaded, so the plot's figures and each
        // fertiliser's remainder show the new computation.
        m_plan->refresh();
        for (Dataset *list : {m_dm.t_list_natural, m_dm.t_list_mineral})
            if (list && list->isOpen())
                list->refresh();
        // The optional callback runs only when a row was actually written.
        if (afterSave)
            afterSave();
    }
    accept();
}

void TInfoDzRol::done(int result)
{
    // Any close, including cancel, drops the row's unposted changes.
    if (m_plan->isEditing())
        m_plan->cancel();
    removeManureFilter();
    QDialog::done(result);
}

void TInfoDzRol::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The enabled state is set again on each showing from the row's current edit state and inputs.
    b_InfoDzRol_save->setEnabled(m_plan->isEditing() && requiredFilled());
    // Centred over the parent's top-level window when the dialog has a parent.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

} // namespace kes::ui
