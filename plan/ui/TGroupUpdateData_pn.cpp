/*
 * Applies one group change to every plot selected in the plan grid: either the same yield, crop
 * and plant kind, or the same five soil values. The two radio buttons show one of the two group
 * boxes. Every edit of the visible inputs re-runs updateButton, which asks plan::cropChangeReady
 * or plan::soilChangeReady whether "Przelicz" may be enabled. b_recalcClick collects the selected
 * plot ids and passes them with the database to plan::changePlotCrop or plan::changePlotSoil. It
 * then empties all inputs, refreshes the plan dataset and reports the outcome through the data
 * module's messages.
 */
#include "TGroupUpdateData_pn.h"

#include "DataModule.h"
#include "EnterAsTab.h"
#include "GridColumns.h"
#include "Messages.h"
#include "UiErrors.h"
#include "plan/GroupChange.h"
#include "widgets/DBGrid.h"
#include "widgets/GridView.h"
#include "widgets/LookupComboBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
// Shown above the grid, because the group change works only on rows chosen there, and several rows
// are chosen by holding Ctrl.
const char *const SelectHint = "Wybierz te, które chcesz zmienić (trzymając przycisk Ctrl wybierz żądane pozycje myszką)";
} // namespace

TGroupUpdateData_pn::TGroupUpdateData_pn(kes::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("GroupUpdateData_pn"));
    setWindowTitle(QStringLiteral("Masowa zmiana danych. Dystrybucja i edycja nawozów dla wybranych obszarów"));
    setModal(true);
    resize(1300, 640);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(SelectHint), this));

    // Bound to the data module's plan dataset. selectedPlots and selectPlots translate between
    // this dataset's row positions and its record ids.
    DBGrid_pn = new kes::DBGrid(this);
    DBGrid_pn->setObjectName(QStringLiteral("DBGrid_group_pn"));
    DBGrid_pn->setDataset(dm.t_plan_nawozovy,
                          {col(QStringLiteral("rol_dz"), QStringLiteral("Ozn. działki rolnej"), {}, 80),
                           col(QStringLiteral("pow_h_real"), QStringLiteral("Pow. działki rolne (ha)"), QStringLiteral("#0.#0"), 90),
                           col(QStringLiteral("uprawa_file"), QStringLiteral("Zasiew rzeczywisty"), {}, 110),
                           col(QStringLiteral("uprawa"), QStringLiteral("Zasiew z listy rozporządzenia"), {}, 150),
                           col(QStringLiteral("plon_t"), QStringLiteral("Plon (t/ha)"), QStringLiteral("#0.#0"), 70),
                           col(QStringLiteral("rodz_rosliny"), QStringLiteral("Rodzaj rośliny"), {}, 90),
                           col(QStringLiteral("kat_gleby"), QStringLiteral("Kategoria gleby"), {}, 190),
                           col(QStringLiteral("Kwas_pH"), QStringLiteral("Kwasowość (pH)"), {}, 175),
                           col(QStringLiteral("Zaw_P2O5"), QStringLiteral("Zawartość|P2O5"), {}, 90),
                           col(QStringLiteral("Zaw_K2O"), QStringLiteral("Zawartość|K2O"), {}, 90),
                           col(QStringLiteral("Zaw_Mg"), QStringLiteral("Zawartość|Mg"), {}, 90)});
    // Read-only whole-row multi-selection: the grid only chooses plots, and the new values come
    // from the inputs below it.
    DBGrid_pn->setReadOnly(true);
    DBGrid_pn->setRowSelect(true);
    DBGrid_pn->setMultiSelect(true);
    DBGrid_pn->setMinimumHeight(120);
    layout->addWidget(DBGrid_pn, 1);

    auto *bottom = new QHBoxLayout;
    auto *choice = new QGroupBox(QStringLiteral("  Wybierz wymagane zmiany  "), this);
    choice->setObjectName(QStringLiteral("RadioGroup_change"));
    auto *choiceLayout = new QVBoxLayout(choice);
    rb_crop = new QRadioButton(QStringLiteral("Zmienić plon i rodzaj rośliny"), choice);
    rb_crop->setObjectName(QStringLiteral("rb_crop"));
    rb_soil = new QRadioButton(QStringLiteral("Zmienić informacja o glebie"), choice);
    rb_soil->setObjectName(QStringLiteral("rb_soil"));
    // The crop change is the starting choice; the showItem call at the end of the constructor then
    // hides the soil box to match.
    rb_crop->setChecked(true);
    choiceLayout->addWidget(rb_crop);
    choiceLayout->addWidget(rb_soil);
    choiceLayout->addStretch();
    bottom->addWidget(choice);

    // Builds each lookup box over a list dataset keyed by "id" that shows one field. Choosing a
    // key re-runs updateButton, so the button follows every input and not only the yield text.
    auto lookup = [this](const QString &name, Dataset *list, const QString &field) {
        auto *box = new kes::LookupComboBox(this);
        box->setObjectName(name);
        box->setList(list, QStringLiteral("id"), {field});
        box->setMinimumWidth(240);
        connect(box, &kes::LookupComboBox::keyValueChosen, this, [this] { updateButton(); });
        return box;
    };
    gb_crop = new QGroupBox(QStringLiteral("Plon i rodzaj rośliny"), this);
    gb_crop->setObjectName(QStringLiteral("gb_crop"));
    auto *cropForm = new QFormLayout(gb_crop);
    Edit_plon = new QLineEdit(gb_crop);
    Edit_plon->setObjectName(QStringLiteral("Edit_plon"));
    Edit_plon->setMaximumWidth(120);
    connect(Edit_plon, &QLineEdit::textChanged, this, [this] { updateButton(); });
    cropForm->addRow(QStringLiteral("Plon w t/ha"), Edit_plon);
    cb_uprawa = lookup(QStringLiteral("cb_uprawa"), dm.t_Culture, QStringLiteral("uprawa"));
    cropForm->addRow(QStringLiteral("Uprawa"), cb_uprawa);
    cb_type_plant = lookup(QStringLiteral("cb_type_plant"), dm.t_type_plant, QStringLiteral("name"));
    cropForm->addRow(QStringLiteral("Rodzaj rośliny"), cb_type_plant);
    bottom->addWidget(gb_crop, 1);

    gb_soil = new QGroupBox(QStringLiteral("Informacja o glebie"), this);
    gb_soil->setObjectName(QStringLiteral("gb_soil"));
    auto *soilForm = new QFormLayout(gb_soil);
    cb_kat_gleby = lookup(QStringLiteral("cb_kat_gleby"), dm.t_soil_category, QStringLiteral("name"));
    soilForm->addRow(QStringLiteral("Kategoria gleby"), cb_kat_gleby);
    cb_pH = lookup(QStringLiteral("cb_pH"), dm.t_type_acidity, QStringLiteral("name"));
    soilForm->addRow(QStringLiteral("Kwasowość (pH)"), cb_pH);
    // The three nutrient contents draw on the same list dataset, and each box keeps its own chosen
    // key.
    cb_P2O5 = lookup(QStringLiteral("cb_P2O5"), dm.t_content_comp, QStringLiteral("name"));
    soilForm->addRow(QStringLiteral("Zawartość P2O5"), cb_P2O5);
    cb_K2O = lookup(QStringLiteral("cb_K2O"), dm.t_content_comp, QStringLiteral("name"));
    soilForm->addRow(QStringLiteral("Zawartość K2O"), cb_K2O);
    cb_Mg = lookup(QStringLiteral("cb_Mg"), dm.t_content_comp, QStringLiteral("name"));
    soilForm->addRow(QStringLiteral("Zawartość Mg"), cb_Mg);
    bottom->addWidget(gb_soil, 1);

    auto *buttons = new QVBoxLayout;
    b_recalc = new QPushButton(QStringLiteral("Przelicz"), this);
    b_recalc->setObjectName(QStringLiteral("b_recalc"));
    // Not auto-default, so Enter in the dialog does not start a group change. It starts disabled
    // until updateButton finds the visible inputs ready.
    b_recalc->setAutoDefault(false);
    b_recalc->setEnabled(false);
    buttons->addStretch();
    buttons->addWidget(b_recalc);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);

    // Only rb_crop is connected. Both buttons share a parent and are auto-exclusive, so checking
    // rb_soil unchecks rb_crop, and this one toggled signal covers both switches.
    connect(rb_crop, &QRadioButton::toggled, this, [this] {
        showItem();
        updateButton();
    });
    // An exception from the group change is shown to the user, and the dialog stays open with its
    // inputs as they were.
    connect(b_recalc, &QPushButton::clicked, this, [this] {
        try {
            b_recalcClick();
        } catch (const std::exception &e) {
            showUiError(e);
        }
    });
    showItem();
    kes::EnterAsTab::install(this);
}

void TGroupUpdateData_pn::showItem()
{
    gb_crop->setVisible(rb_crop->isChecked());
    gb_soil->setVisible(rb_soil->isChecked());
}

void TGroupUpdateData_pn::updateButton()
{
    // Only the visible group's inputs decide; values left in the hidden group are ignored. The
    // yield is passed as raw text, and the readiness check judges whether it is usable.
    if (rb_crop->isChecked())
        b_recalc->setEnabled(plan::cropChangeReady(Edit_plon->text(), cb_uprawa->keyValue(), cb_type_plant->keyValue()));
    else
        b_recalc->setEnabled(plan::soilChangeReady(
            {cb_kat_gleby->keyValue(), cb_pH->keyValue(), cb_P2O5->keyValue(), cb_K2O->keyValue(), cb_Mg->keyValue()}));
}

QList<qint64> TGroupUpdateData_pn::selectedPlots() const
{
    QList<qint64> ids;
    Dataset *plan = m_dm.t_plan_nawozovy;
    // selectedRows gives dataset row positions, and each one is turned into the record id stored
    // at that row. For example, rows 0 and 3 give the two ids held there.
    for (int row : DBGrid_pn->selectedRows())
        ids << plan->valueAt(row, QStringLiteral("id")).toLongLong();
    return ids;
}

void TGroupUpdateData_pn::selectPlots(const QList<qint64> &ids)
{
    Dataset *plan = m_dm.t_plan_nawozovy;
    QItemSelectionModel *selection = DBGrid_pn->view()->selectionModel();
    // Any earlier selection is dropped first, so only the given ids end up selected. Ids that no
    // row of the dataset holds are ignored.
    selection->clearSelection();
    for (int row = 0; row < plan->recordCount(); ++row) {
        if (!ids.contains(plan->valueAt(row, QStringLiteral("id")).toLongLong()))
            continue;
        // Each matching dataset row is mapped to the grid's shown row. A negative result means the
        // grid does not show that row, so it is skipped.
        const int shown = DBGrid_pn->model()->modelRow(row);
        if (shown >= 0)
            selection->select(DBGrid_pn->model()->index(shown, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TGroupUpdateData_pn::b_recalcClick()
{
    const QList<qint64> plots = selectedPlots();
    // With no plot selected nothing happens: the inputs stay as typed and no message appears.
    if (plots.isEmpty())
        return;
    Dataset *plan = m_dm.t_plan_nawozovy;
    // Ends any open edit of the plan dataset before the group change writes to the database, so
    // the refresh below does not meet a pending row.
    plan->checkBrowseMode();
    plan::GroupOutcome outcome;
    if (rb_crop->isChecked())
        outcome = plan::changePlotCrop(m_dm.db(), plots, Edit_plon->text(), cb_uprawa->keyValue().toLongLong(),
                                       cb_type_plant->keyValue().toLongLong());
    else
        outcome = plan::changePlotSoil(m_dm.db(), plots,
                                       {cb_kat_gleby->keyValue(), cb_pH->keyValue(), cb_P2O5->keyValue(), cb_K2O->keyValue(),
                                        cb_Mg->keyValue()});
    // The inputs are emptied after every run, whether the outcome failed or not. updateButton then
    // recomputes the button from the emptied inputs.
    Edit_plon->clear();
    for (kes::LookupComboBox *box : {cb_uprawa, cb_type_plant, cb_kat_gleby, cb_pH, cb_P2O5, cb_K2O, cb_Mg})
        box->setKeyValue(QVariant());
    // Reloads the plan dataset so the grid shows the values the group change wrote.
    plan->refresh();
    updateButton();
    // plan::groupMessage fills this two-placeholder format from the outcome. A failed outcome is
    // shown as an error; otherwise a non-empty text is shown as information and an empty one not
    // at all.
    const QString message = plan::groupMessage(outcome, QStringLiteral("Zmieniono działki: %1 z %2."));
    if (outcome.failed())
        m_dm.messages().error(message);
    else if (!message.isEmpty())
        m_dm.messages().information(message);
}

} // namespace kes::ui
