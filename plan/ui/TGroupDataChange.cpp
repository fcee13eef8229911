/*
 * Bulk editing of the fertiliser register for the client and year that are current in
 * t_info_n_natur, as a modal dialog with two tabs. The first tab adds one application to every
 * plot selected in DBGrid_plots. The second changes or deletes the applications selected in
 * Grid_applications. Each tab holds a natural and a mineral TApplicationControls, and a radio
 * button shows one of them; every edit in the controls emits changed, which re-evaluates the
 * buttons in updateButtons. A command passes the control values and the selected ids to a plan::
 * function, then refreshAfterChange reloads the datasets and the table and report shows the
 * outcome.
 */
#include "TGroupDataChange.h"

#include "Clock.h"
#include "DataModule.h"
#include "EnterAsTab.h"
#include "GridColumns.h"
#include "Messages.h"
#include "UiErrors.h"
#include "Utils_prog.h"
#include "fertilisers/BalanceColours.h"
#include "plan/GroupChange.h"
#include "widgets/DBDateEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/FieldText.h"
#include "widgets/GridView.h"
#include "widgets/LookupComboBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kes::ui {

using plan::FertiliserKind;

namespace {

// One hint serves as the caption of both tabs; choosing several rows in either grid depends on
// Ctrl-click.
const char *const SelectHint = "Wybierz te, które chcesz zmienić (trzymając przycisk Ctrl wybierz żądane pozycje myszką)";
// IncompletePlot is the row background of plots failing plan::plotComplete, EvenPlot the
// background of application rows with an even id_plan_nawozovy, and ShareInRange the colour of a
// usage share that fert::shareInRange accepts.
const QColor IncompletePlot{255, 221, 221};
const QColor EvenPlot{228, 255, 223};
const QColor ShareInRange{43, 110, 21};

// For example, 170.5 against 170 passes and 170 itself does not, so the limits are exclusive;
// invalid or null values always fail.
bool greater(const QVariant &v, double limit)
{
    // An empty value never passes a greater-than test.
    return v.isValid() && !v.isNull() && v.toDouble() > limit;
}

// The common warning style of the flagged columns in both grids: bold text in GridColors::warning.
void boldWarning(CellStyle &s)
{
    s.bold = true;
    s.color = GridColors::warning;
}

// Wraps slot bodies so that an exception derived from std::exception is shown as a UI error
// instead of escaping into Qt's event loop; other exception types still propagate.
void guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

// A label in the parent's font with bold added, used as a section title in the left column.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The farm's fertilisers of a kind with what is left of each and the share used.
kes::DBGrid *fertiliserList(Dataset *list, bool natural, const QString &name, QWidget *parent)
{
    // A read-only grid that selects whole rows; the name column is "name" for the natural list and
    // "Name" for the mineral one because the two datasets spell the field differently.
    auto *grid = new kes::DBGrid(parent);
    grid->setObjectName(name);
    GridColumn saldo = col(QStringLiteral("saldo"), QStringLiteral("Resztki"), QStringLiteral("#0.#0"), 80);
    // Only the remainder that fert::saldoWarning flags is drawn bold in the warning colour.
    saldo.paint = [](const Dataset &ds, int row, CellStyle &s) {
        if (fert::saldoWarning(ds.valueAt(row, QStringLiteral("saldo"))))
            boldWarning(s);
    };
    GridColumn share = col(QStringLiteral("Proc_saldo"), QStringLiteral("% wykorzy- stania"), QStringLiteral("#0.#0%"), 80);
    // The share is always bold; only its colour shows whether it is in range.
    share.paint = [](const Dataset &ds, int row, CellStyle &s) {
        s.bold = true;
        s.color = fert::shareInRange(ds.valueAt(row, QStringLiteral("Proc_saldo"))) ? ShareInRange : GridColors::warning;
    };
    grid->setDataset(list, {col(natural ? QStringLiteral("name") : QStringLiteral("Name"), QStringLiteral("Nazwa nawozu"), {}, 200),
                            saldo, share});
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setMinimumHeight(90);
    return grid;
}

// Column indexes of Grid_applications; AppFields, applicationTitles and the width table must
// follow this order, and ColumnCount sizes all three.
enum AppColumn { cRolDz, cPowH, cUprawa, cPlon, cTerm, cDate, cNaw, cColNaw, cTnAll, cNAll, cField8, cFact, cFull, ColumnCount };

// Describes how one table column is filled: the key in an application row's map and the display
// format, which is empty for plain text.
struct AppField
{
    const char *field;
    const char *format;
    bool perPlot; // shown only on the first of a plot's consecutive rows
};
// Listed in AppColumn order; a non-empty format also right-aligns the cell in openApplications.
const AppField AppFields[ColumnCount] = {
    {"rol_dz", "", false},     {"pow_h", "#0.#0", true},  {"uprawa", "", true},      {"plon_t", "#0.#0", true},
    {"name_term", "", false},  {"data_add", "", false},   {"naw", "", false},        {"col_naw", "#0.#0", false},
    {"Tn_all", "", false},     {"N_all", "#0.#0", true},  {"Field_8", "#0.#0%", true}, {"chk_fact_data", "", false},
    {"chk_full_data", "", false}};

// Only the quantity and nitrogen titles depend on the kind, so showChangeKind resets the headers
// whenever the kind changes.
QStringList applicationTitles(bool natural)
{
    return {QStringLiteral("Ozn. działki rolnej"),
            QStringLiteral("Pow. (ha)"),
            QStringLiteral("Uprawa"),
            QStringLiteral("Plon rośliny (t/ha)"),
            QStringLiteral("Termin naw."),
            QStringLiteral("Data zast. nawozu (kolor czerwony rzeczywisty termin)"),
            QStringLiteral("Nawóz"),
            natural ? QStringLiteral("Ilość w t/ha lub m3/ha") : QStringLiteral("Ilość w kg/ha"),
            natural ? QStringLiteral("Ilość nawozu z. na działce w t lub m3") : QStringLiteral("Ilość nawozu z. na działce w kg"),
            natural ? QStringLiteral("Azot naturalny (kg N/ha)") : QStringLiteral("Azot mineralny (kg N/ha)"),
            QStringLiteral("% pokrycia zap."),
            QStringLiteral("Rzecz. termin stosow. naw."),
            QStringLiteral("Wydr. pełną datę")};
}

// Blank text, or text that textToDate rejects by throwing, gives an invalid QDate, which
// applicationPeriod then receives as "no stored date".
QDate storedDate(const QVariant &text)
{
    try {
        if (!text.toString().trimmed().isEmpty())
            return textToDate(text.toString());
    } catch (const std::exception &) {
    }
    return {};
}

} // namespace

// ------------------------------------------------------------------ one kind's controls

TApplicationControls::TApplicationControls(kes::TDM &dm, FertiliserKind kind, QWidget *parent)
    : QGroupBox(parent), m_dm(dm), m_kind(kind)
{
    // The two kinds order their rows differently: natural begins with the term, mineral with the
    // fertiliser.
    const bool natural = kind == FertiliserKind::Natural;
    setTitle(natural ? QStringLiteral("Nawóz naturalny") : QStringLiteral("Nawóz mineralny"));
    auto *form = new QFormLayout(this);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    cb_term = new kes::LookupComboBox(this);
    cb_term->setObjectName(QStringLiteral("cb_term"));
    cb_term->setList(dm.t_term, QStringLiteral("id"), {QStringLiteral("name_term")});
    DateTimePicker = new kes::DBDateEdit(this);
    DateTimePicker->setObjectName(QStringLiteral("DateTimePicker"));
    Edit_col = new QLineEdit(this);
    Edit_col->setObjectName(QStringLiteral("Edit_col"));
    Edit_col->setMaximumWidth(120);
    cb_naw = new kes::LookupComboBox(this);
    cb_naw->setObjectName(QStringLiteral("cb_naw"));
    cb_naw->setMinimumWidth(220);
    if (natural)
        cb_naw->setList(dm.t_list_natural, QStringLiteral("id"), {QStringLiteral("name")});
    else
        cb_naw->setList(dm.t_list_mineral, QStringLiteral("id"), {QStringLiteral("Name")});
    chk_fact_data = new QCheckBox(QStringLiteral("Rzeczywisty termin stosowania nawozu"), this);
    chk_fact_data->setObjectName(QStringLiteral("chk_fact_data"));
    chk_full_data = new QCheckBox(QStringLiteral("Wydrukować pełną datę"), this);
    chk_full_data->setObjectName(QStringLiteral("chk_full_data"));
    if (natural) {
        form->addRow(QStringLiteral("Termin nawożenia"), cb_term);
        form->addRow(QStringLiteral("Data zastosowania nawozu"), DateTimePicker);
        form->addRow(QStringLiteral("Ilość w t/ha lub m3/ha"), Edit_col);
        form->addRow(QStringLiteral("Planowany rodzaj nawozu naturalnego"), cb_naw);
    } else {
        form->addRow(QStringLiteral("Planowany rodzaj nawozu mineralnego"), cb_naw);
        form->addRow(QStringLiteral("Ilość w kg/ha"), Edit_col);
        form->addRow(QStringLiteral("Termin nawożenia"), cb_term);
        form->addRow(QStringLiteral("Data zastosowania nawozu"), DateTimePicker);
    }
    form->addRow(chk_fact_data);
    form->addRow(chk_full_data);

    // termChosen runs before changed is emitted, so updateButtons already sees the new m_periodOk;
    // changed is emitted even when termChosen throws and its error is shown.
    connect(cb_term, &kes::LookupComboBox::keyValueChosen, this, [this] {
        guarded([this] { termChosen(); });
        Q_EMIT changed();
    });
    // Every other edit only emits changed; none of them affects the period or the picker limits.
    connect(cb_naw, &kes::LookupComboBox::keyValueChosen, this, &TApplicationControls::changed);
    connect(Edit_col, &QLineEdit::textChanged, this, &TApplicationControls::changed);
    connect(DateTimePicker, &QDateEdit::dateChanged, this, &TApplicationControls::changed);
    connect(chk_fact_data, &QCheckBox::toggled, this, &TApplicationControls::changed);
    connect(chk_full_data, &QCheckBox::toggled, this, &TApplicationControls::changed);
}

// 0 means that no usable term exists: either none is chosen or its period check failed, even if
// the combo shows a value. Callers test term() != 0.
int TApplicationControls::term() const { return m_periodOk ? cb_term->keyValue().toInt() : 0; }

// Must be called before any term is chosen, because termChosen uses these ids to look up commune
// dates and the farming year.
void TApplicationControls::setClient(qint64 idInfo, qint64 idYear)
{
    m_idInfo = idInfo;
    m_idYear = idYear;
}

void TApplicationControls::clear(const QDate &today)
{
    // Signals are blocked so that the reset neither emits changed nor runs termChosen through the
    // term combo.
    const QSignalBlocker blockTerm(cb_term), blockNaw(cb_naw), blockCol(Edit_col), blockDate(DateTimePicker),
        blockFact(chk_fact_data), blockFull(chk_full_data);
    cb_term->setKeyValue(QVariant());
    cb_naw->setKeyValue(QVariant());
    Edit_col->clear();
    chk_fact_data->setChecked(false);
    chk_full_data->setChecked(false);
    // The wide limits are set before today's date so that setValue is not clamped by the limits of
    // an earlier term's period.
    DateTimePicker->setLimits(QDate(1900, 1, 1), QDate(2999, 12, 31));
    DateTimePicker->setValue(today);
    // The date stays disabled, and term() stays 0, until a term produces a valid period.
    DateTimePicker->setEnabled(false);
    m_periodOk = false;
}

void TApplicationControls::termChosen()
{
    // The state is reset first, so an empty term or a failed period leaves the picker disabled and
    // term() at 0.
    m_periodOk = false;
    DateTimePicker->setEnabled(false);
    const QVariant term = cb_term->keyValue();
    if (!term.isValid() || term.isNull())
        return;
    // The date of the register's current application of this kind presets the picker.
    Dataset *register_ = m_kind == FertiliserKind::Natural ? m_dm.t_plan_nawozovy_natural : m_dm.t_plan_nawozovy_mineral;
    const QString dateField = m_kind == FertiliserKind::Natural ? QStringLiteral("data_add_natural") : QStringLiteral("data_add_mineral");
    // A closed or empty register gives an invalid date, which means the period has no stored date
    // to start from.
    const QDate stored =
        register_->isOpen() && !register_->isEmpty() ? storedDate(register_->value(dateField)) : QDate();
    const plan::CommuneDates commune = plan::communeDatesOfClient(m_dm.db(), m_idInfo);
    // The period depends on the kind, the term id, the client's farming year, the commune's spring
    // start and autumn end, and any stored date.
    const plan::ApplicationPeriod p = plan::applicationPeriod(m_kind, term.toInt(), plan::farmingYear(m_dm.db(), m_idYear),
                                                              commune.springStart, commune.autumnEnd, stored);
    // A period error is shown only as information; the controls then stay in the state just reset,
    // with the date disabled.
    if (!p.ok()) {
        m_dm.messages().information(p.error);
        return;
    }
    // The limits go first so that the shown date is accepted within the new range.
    DateTimePicker->setLimits(p.earliest, p.latest);
    DateTimePicker->setValue(p.shown);
    DateTimePicker->setEnabled(true);
    m_periodOk = true;
}

// ------------------------------------------------------------------ the dialog

TGroupDataChange::TGroupDataChange(kes::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("GroupDataChange"));
    setWindowTitle(QStringLiteral("Zbiorcza modyfikacja danych"));
    setModal(true);
    resize(1340, 700);
    // Client and year come from the current record only when that dataset is open and non-empty;
    // otherwise the members keep their initial values.
    if (dm.t_info_n_natur->isOpen() && !dm.t_info_n_natur->isEmpty()) {
        m_idInfo = dm.t_info_n_natur->value(QStringLiteral("id")).toLongLong();
        m_idYear = dm.t_info_n_natur->value(QStringLiteral("id_year")).toLongLong();
    }
    auto *layout = new QVBoxLayout(this);
    // The wrapped captions of the controls would otherwise raise the window's minimum height
    // to their height at the narrowest width, beyond a 768-pixel screen.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(900, 560);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildAddPage(), QStringLiteral(" Dodawanie danych rejestru nawozów"));
    PageControl->addTab(buildChangePage(), QStringLiteral(" Zmiana danych rejestru nawozów"));
    layout->addWidget(PageControl);

    // All four controls get the client ids and a reset before showAddKind and showChangeKind run,
    // since those read the controls and the grids built just above.
    const QDate today = kes::Clock::today();
    for (TApplicationControls *c : {add_natural, add_mineral, change_natural, change_mineral}) {
        c->setClient(m_idInfo, m_idYear);
        c->clear(today);
    }
    showAddKind();
    // Besides switching the visible kind, this makes the first load of the applications table.
    showChangeKind();
    // Installed last, so that it covers every child widget the pages have created.
    kes::EnterAsTab::install(this);
}

// The left column of both pages: the choice between natural and mineral fertilisers, the
// controls of each kind, the page's buttons and the two lists of what is left of the
// fertilisers. Object names follow the page: rb_<page>_natural, <page>_mineral, ...
QWidget *TGroupDataChange::buildKindColumn(QWidget *page, const QString &name, const QString &action,
                                           const QList<QPushButton *> &commands, QRadioButton *&rbNatural,
                                           QRadioButton *&rbMineral, TApplicationControls *&natural,
                                           TApplicationControls *&mineral, kes::DBGrid *&naturalList,
                                           kes::DBGrid *&mineralList)
{
    // The reference parameters receive the widgets created here, so each page stores its own radio
    // buttons, controls and lists under its own member names.
    auto *left = new QVBoxLayout;
    auto *choice = new QGroupBox(QStringLiteral("  Wybierz wymagane zmiany  "), page);
    auto *choiceLayout = new QVBoxLayout(choice);
    rbNatural = new QRadioButton(action + QStringLiteral(" nawozów naturalnych"), choice);
    rbNatural->setObjectName(QStringLiteral("rb_%1_natural").arg(name));
    rbMineral = new QRadioButton(action + QStringLiteral(" nawozów mineralnych"), choice);
    rbMineral->setObjectName(QStringLiteral("rb_%1_mineral").arg(name));
    // Natural is preselected, so both pages open on the natural kind.
    rbNatural->setChecked(true);
    choiceLayout->addWidget(rbNatural);
    choiceLayout->addWidget(rbMineral);
    left->addWidget(choice);
    natural = new TApplicationControls(m_dm, FertiliserKind::Natural, page);
    natural->setObjectName(QStringLiteral("%1_natural").arg(name));
    mineral = new TApplicationControls(m_dm, FertiliserKind::Mineral, page);
    mineral->setObjectName(QStringLiteral("%1_mineral").arg(name));
    left->addWidget(natural);
    left->addWidget(mineral);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The caller creates and connects the command buttons; this column only places them,
    // right-aligned by the stretch.
    for (QPushButton *b : commands)
        buttons->addWidget(b);
    left->addLayout(buttons);
    left->addWidget(heading(QStringLiteral("Informacja o pozostałościach nawozów"), page));
    naturalList = fertiliserList(m_dm.t_list_natural, true, QStringLiteral("DBGrid_%1_natural_list").arg(name), page);
    mineralList = fertiliserList(m_dm.t_list_mineral, false, QStringLiteral("DBGrid_%1_mineral_list").arg(name), page);
    left->addWidget(naturalList, 1);
    left->addWidget(mineralList, 1);
    auto *leftBox = new QWidget(page);
    leftBox->setLayout(left);
    // The fixed width keeps the wrapped control captions from widening the column at the expense
    // of the right-hand grid.
    leftBox->setFixedWidth(380);
    return leftBox;
}

QWidget *TGroupDataChange::buildAddPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts_add"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QString::fromUtf8(SelectHint), page));
    auto *columns = new QHBoxLayout;
    b_add = new QPushButton(QStringLiteral("Dodać"), page);
    b_add->setObjectName(QStringLiteral("b_add"));
    b_add->setAutoDefault(false);
    // Stays disabled until updateButtons finds a usable term, a chosen fertiliser and a non-blank
    // amount.
    b_add->setEnabled(false);
    columns->addWidget(buildKindColumn(page, QStringLiteral("add"), QStringLiteral("Dodawanie"), {b_add}, rb_add_natural,
                                       rb_add_mineral, add_natural, add_mineral, DBGrid_add_natural_list,
                                       DBGrid_add_mineral_list));

    DBGrid_plots = new kes::DBGrid(page);
    DBGrid_plots->setObjectName(QStringLiteral("DBGrid_plots"));
    // The column title carries the 170 kg N/ha limit that the paint rule below checks.
    GridColumn naturalN = col(QStringLiteral("Daw_nn_N_all"),
                              QStringLiteral("Dawka azotu naturalnego ogółem na 1 ha (max.170 kgN/ha)  "), QStringLiteral("#0.#0"), 150);
    naturalN.paint = [](const Dataset &ds, int row, CellStyle &s) {
        if (greater(ds.valueAt(row, QStringLiteral("Daw_nn_N_all")), 170))
            boldWarning(s);
    };
    GridColumn cover = col(QStringLiteral("Field_8"), QStringLiteral("% pokrycia zap."), QStringLiteral("#0.#0%"), 90);
    // Field_8 is shown as a percentage, and values above 100 are flagged.
    cover.paint = [](const Dataset &ds, int row, CellStyle &s) {
        if (greater(ds.valueAt(row, QStringLiteral("Field_8")), 100))
            boldWarning(s);
    };
    DBGrid_plots->setDataset(m_dm.t_plan_nawozovy,
                             {col(QStringLiteral("rol_dz"), QStringLiteral("Ozn. działki rolnej"), {}, 80),
                              col(QStringLiteral("pow_h_real"), QStringLiteral("Pow.dz. rolne (ha)"), QStringLiteral("#0.#0"), 80),
                              col(QStringLiteral("uprawa"), QStringLiteral("Uprawa"), {}, 150),
                              col(QStringLiteral("plon_t"), QStringLiteral("Plon (t/ha)"), QStringLiteral("#0.#0"), 60), naturalN, cover,
                              col(QStringLiteral("Daw_nm_N_all"), QStringLiteral("Dawka azotu mineralnego ogółem na 1 ha "),
                                  QStringLiteral("#0.#0"), 130)});
    // Plots without crop, yield or plant kind take no application.
    DBGrid_plots->model()->setRowPaintRule([](const Dataset &ds, int row, CellStyle &s) {
        // This rule only paints the background; it does not stop such plots from being selected
        // and passed to addApplications.
        if (!plan::plotComplete(ds.valueAt(row, QStringLiteral("id_uprawa")), ds.valueAt(row, QStringLiteral("plon_t")),
                                ds.valueAt(row, QStringLiteral("id_type_plant"))))
            s.background = IncompletePlot;
    });
    DBGrid_plots->setReadOnly(true);
    DBGrid_plots->setRowSelect(true);
    // Multi-select lets one add command reach several plots at once.
    DBGrid_plots->setMultiSelect(true);
    DBGrid_plots->setMinimumHeight(120);
    columns->addWidget(DBGrid_plots, 1);
    layout->addLayout(columns, 1);

    // One toggled connection is enough: with two radio buttons, checking either one toggles
    // rb_add_natural, and showAddKind reads the current state.
    connect(rb_add_natural, &QRadioButton::toggled, this, [this] { guarded([this] { showAddKind(); }); });
    for (TApplicationControls *c : {add_natural, add_mineral})
        connect(c, &TApplicationControls::changed, this, [this] { updateButtons(); });
    connect(b_add, &QPushButton::clicked, this, [this] { guarded([this] { b_addClick(); }); });
    return page;
}

QWidget *TGroupDataChange::buildChangePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts_change"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QString::fromUtf8(SelectHint), page));
    auto *columns = new QHBoxLayout;
    b_change = new QPushButton(QStringLiteral("Przelicz wybrane"), page);
    b_change->setObjectName(QStringLiteral("b_change"));
    b_change->setAutoDefault(false);
    b_change->setEnabled(false);
    b_delete = new QPushButton(QStringLiteral("Usuń wybrane"), page);
    b_delete->setObjectName(QStringLiteral("b_delete"));
    b_delete->setAutoDefault(false);
    columns->addWidget(buildKindColumn(page, QStringLiteral("change"), QStringLiteral("Dystrybucja"), {b_change, b_delete},
                                       rb_change_natural, rb_change_mineral, change_natural, change_mineral,
                                       DBGrid_change_natural_list, DBGrid_change_mineral_list));

    // A plain QTableWidget filled from m_applications; table row r is entry r of that list, which
    // the selection helpers rely on.
    Grid_applications = new QTableWidget(0, ColumnCount, page);
    Grid_applications->setObjectName(QStringLiteral("Grid_applications"));
    Grid_applications->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_applications->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid_applications->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_applications->verticalHeader()->setVisible(false);
    Grid_applications->setMinimumHeight(120);
    // Rows are kept one text line high so that the many short entries of a plot fit on screen.
    Grid_applications->verticalHeader()->setDefaultSectionSize(Grid_applications->fontMetrics().height() + 6);
    Grid_applications->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Five text lines of header height leave room for the wrapped column titles.
    Grid_applications->horizontalHeader()->setMinimumHeight(5 * Grid_applications->fontMetrics().height() + 14);
    // Widths in AppColumn order, one per column.
    const int widths[ColumnCount] = {50, 45, 100, 50, 55, 100, 125, 55, 70, 75, 70, 55, 50};
    for (int c = 0; c < ColumnCount; ++c)
        Grid_applications->setColumnWidth(c, widths[c]);
    columns->addWidget(Grid_applications, 1);
    layout->addLayout(columns, 1);

    connect(rb_change_natural, &QRadioButton::toggled, this, [this] { guarded([this] { showChangeKind(); }); });
    for (TApplicationControls *c : {change_natural, change_mineral})
        connect(c, &TApplicationControls::changed, this, [this] { updateButtons(); });
    connect(b_change, &QPushButton::clicked, this, [this] { guarded([this] { b_changeClick(); }); });
    connect(b_delete, &QPushButton::clicked, this, [this] { guarded([this] { b_deleteClick(); }); });
    return page;
}

FertiliserKind TGroupDataChange::addKind() const
{
    return rb_add_natural->isChecked() ? FertiliserKind::Natural : FertiliserKind::Mineral;
}

FertiliserKind TGroupDataChange::changeKind() const
{
    return rb_change_natural->isChecked() ? FertiliserKind::Natural : FertiliserKind::Mineral;
}

TApplicationControls *TGroupDataChange::addControls() const
{
    return addKind() == FertiliserKind::Natural ? add_natural : add_mineral;
}

TApplicationControls *TGroupDataChange::changeControls() const
{
    return changeKind() == FertiliserKind::Natural ? change_natural : change_mineral;
}

// Only the chosen kind's controls and fertiliser list are visible; the hidden kind keeps whatever
// values it holds.
void TGroupDataChange::showAddKind()
{
    const bool natural = addKind() == FertiliserKind::Natural;
    add_natural->setVisible(natural);
    DBGrid_add_natural_list->setVisible(natural);
    add_mineral->setVisible(!natural);
    DBGrid_add_mineral_list->setVisible(!natural);
    updateButtons();
}

void TGroupDataChange::showChangeKind()
{
    const bool natural = changeKind() == FertiliserKind::Natural;
    change_natural->setVisible(natural);
    DBGrid_change_natural_list->setVisible(natural);
    change_mineral->setVisible(!natural);
    DBGrid_change_mineral_list->setVisible(!natural);
    // Titles are set before the reload because the quantity and nitrogen columns differ by kind.
    Grid_applications->setHorizontalHeaderLabels(applicationTitles(natural));
    openApplications();
    updateButtons();
}

void TGroupDataChange::updateButtons()
{
    TApplicationControls *a = addControls();
    // The date is not checked because a usable term (term() != 0) already implies that the picker
    // holds a date within the period.
    b_add->setEnabled(a->term() != 0 && !a->cb_naw->keyValue().isNull() && a->cb_naw->keyValue().isValid()
                      && !a->Edit_col->text().trimmed().isEmpty());
    TApplicationControls *c = changeControls();
    // Filled like the change command but without the kind and date; ApplicationChange::any decides
    // whether anything at all would change.
    plan::ApplicationChange change;
    change.term = c->term();
    change.fertiliser = c->cb_naw->keyValue();
    change.amountText = c->Edit_col->text();
    change.setActualDate = c->chk_fact_data->isChecked();
    change.setFullDate = c->chk_full_data->isChecked();
    b_change->setEnabled(change.any());
}

void TGroupDataChange::openApplications()
{
    // The query result is kept, and the row order of the table follows this list.
    m_applications = plan::applicationList(m_dm.db(), changeKind(), m_idInfo, m_idYear);
    QTableWidget *t = Grid_applications;
    // The selection is cleared before the row count changes, so no old selection maps onto new
    // rows.
    t->clearSelection();
    t->setRowCount(int(m_applications.size()));
    QFont bold = t->font();
    bold.setBold(true);
    QString previousPlot;
    for (int r = 0; r < m_applications.size(); ++r) {
        const QVariantMap &row = m_applications.at(r);
        const QString plot = row.value(QStringLiteral("rol_dz")).toString();
        // Plots are compared only with the previous row, so one plot's rows must be consecutive;
        // for rows A, A, B the per-plot columns are shown on rows 0 and 2.
        const bool firstOfPlot = r == 0 || plot != previousPlot;
        previousPlot = plot;
        // The banding follows the parity of id_plan_nawozovy, e.g. id 14 is green and id 15 plain,
        // not the row index.
        const bool even = row.value(QStringLiteral("id_plan_nawozovy")).toLongLong() % 2 == 0;
        for (int c = 0; c < ColumnCount; ++c) {
            const AppField &f = AppFields[c];
            const QVariant value = row.value(QLatin1String(f.field));
            auto *item = new QTableWidgetItem;
            // Flags show a check mark only for the value 1; anything else stays blank.
            if (c == cFact || c == cFull) {
                item->setText(value.toInt() == 1 ? QStringLiteral("✔") : QString());
                item->setTextAlignment(Qt::Alignment(Qt::AlignCenter));
            } else if (!f.perPlot || firstOfPlot) {
                // Tn_all is shown as stored text with the point turned into a comma, e.g. "12.5 "
                // becomes "12,5"; the other columns use displayValue with the column format.
                item->setText(c == cTnAll ? value.toString().trimmed().replace(QLatin1Char('.'), QLatin1Char(','))
                                          : kes::displayValue(value, QString::fromLatin1(f.format)));
                if (*f.format || c == cTnAll)
                    item->setTextAlignment(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            }
            if (even)
                item->setBackground(EvenPlot);
            // The date is drawn in GridColors::actualDate when the application's actual-date flag
            // is 1.
            if (c == cDate && row.value(QStringLiteral("chk_fact_data")).toInt() == 1)
                item->setForeground(GridColors::actualDate);
            // Limits are flagged only on a plot's first row, the only row that shows these
            // per-plot values.
            if (((c == cNAll && greater(value, 170)) || (c == cField8 && greater(value, 100))) && firstOfPlot) {
                item->setForeground(GridColors::warning);
                item->setFont(bold);
            }
            t->setItem(r, c, item);
        }
    }
}

QList<qint64> TGroupDataChange::selectedPlots() const
{
    QList<qint64> ids;
    // The id of every selected row is read from the plan dataset at the row number the grid
    // reports.
    for (int row : DBGrid_plots->selectedRows())
        ids << m_dm.t_plan_nawozovy->valueAt(row, QStringLiteral("id")).toLongLong();
    return ids;
}

QList<qint64> TGroupDataChange::selectedApplications() const
{
    QList<int> rows;
    for (const QModelIndex &index : Grid_applications->selectionModel()->selectedRows())
        rows << index.row();
    // Sorting gives the ids in table order rather than in the order they were clicked.
    std::sort(rows.begin(), rows.end());
    QList<qint64> ids;
    for (int r : rows)
        ids << m_applications.value(r).value(QStringLiteral("id")).toLongLong();
    return ids;
}

void TGroupDataChange::selectPlots(const QList<qint64> &ids)
{
    Dataset *plan = m_dm.t_plan_nawozovy;
    QItemSelectionModel *selection = DBGrid_plots->view()->selectionModel();
    selection->clearSelection();
    // Dataset rows are mapped to grid rows; a row the model does not show (modelRow below 0) is
    // skipped.
    for (int row = 0; row < plan->recordCount(); ++row) {
        if (!ids.contains(plan->valueAt(row, QStringLiteral("id")).toLongLong()))
            continue;
        const int shown = DBGrid_plots->model()->modelRow(row);
        if (shown >= 0)
            selection->select(DBGrid_plots->model()->index(shown, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TGroupDataChange::selectApplications(const QList<qint64> &ids)
{
    QItemSelectionModel *selection = Grid_applications->selectionModel();
    selection->clearSelection();
    // Matches ids against m_applications, so it must run after openApplications has loaded the
    // current list.
    for (int r = 0; r < m_applications.size(); ++r)
        if (ids.contains(m_applications.at(r).value(QStringLiteral("id")).toLongLong()))
            selection->select(Grid_applications->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TGroupDataChange::report(const QString &message, bool failed)
{
    // An empty message means there is nothing to tell the user, and no box is shown.
    if (message.isEmpty())
        return;
    if (failed)
        m_dm.messages().error(message);
    else
        m_dm.messages().information(message);
}

void TGroupDataChange::refreshAfterChange()
{
    // The plan and register datasets are reloaded before the table, and the fertiliser lists too,
    // so the remainders reflect the change.
    m_dm.t_plan_nawozovy->refresh();
    m_dm.t_plan_nawozovy_natural->refresh();
    m_dm.t_plan_nawozovy_mineral->refresh();
    m_dm.t_list_natural->refresh();
    m_dm.t_list_mineral->refresh();
    openApplications();
    updateButtons();
}

void TGroupDataChange::b_addClick()
{
    TApplicationControls *c = addControls();
    const QList<qint64> plots = selectedPlots();
    // Nothing happens, and no message is shown, without selected plots or a usable term.
    if (plots.isEmpty() || c->term() == 0)
        return;
    // Brings the plan dataset into browse mode before the group operation writes to the database.
    m_dm.t_plan_nawozovy->checkBrowseMode();
    plan::NewApplication app;
    app.kind = c->kind();
    app.term = c->term();
    app.date = c->DateTimePicker->value();
    // A null fertiliser key would convert to 0, but b_add stays disabled while no fertiliser is
    // chosen.
    app.fertiliser = c->cb_naw->keyValue().toLongLong();
    app.amountText = c->Edit_col->text();
    app.fullDate = c->chk_full_data->isChecked();
    app.actualDate = c->chk_fact_data->isChecked();
    const plan::GroupOutcome outcome = plan::addApplications(m_dm.db(), m_idInfo, m_idYear, plots, app);
    const QDate today = kes::Clock::today();
    // Both kinds are reset after an add, unlike after a change; the emptied term then disables
    // b_add again.
    add_natural->clear(today);
    add_mineral->clear(today);
    refreshAfterChange();
    // groupMessage gets a template with %1 and %2, the plots done and the plots selected.
    report(plan::groupMessage(outcome, QStringLiteral("Dodano nawóz na działkach: %1 z %2 wybranych.")), outcome.failed());
}

void TGroupDataChange::b_changeClick()
{
    TApplicationControls *c = changeControls();
    const QList<qint64> applications = selectedApplications();
    if (applications.isEmpty())
        return;
    plan::ApplicationChange change;
    change.kind = c->kind();
    change.term = c->term();
    change.date = c->DateTimePicker->value();
    change.fertiliser = c->cb_naw->keyValue();
    change.amountText = c->Edit_col->text();
    change.setActualDate = c->chk_fact_data->isChecked();
    change.setFullDate = c->chk_full_data->isChecked();
    const plan::GroupOutcome outcome = plan::changeApplications(m_dm.db(), m_idInfo, m_idYear, applications, change);
    refreshAfterChange(); // the choices stay filled in
    report(plan::groupMessage(outcome, QStringLiteral("Zmieniono wpisy: %1 z %2 wybranych.")), outcome.failed());
}

void TGroupDataChange::b_deleteClick()
{
    const bool natural = changeKind() == FertiliserKind::Natural;
    // Confirmation comes before anything is read; the question names the register of the kind
    // chosen on this page.
    if (!m_dm.messages().confirm(natural ? QStringLiteral("Czy na pewno chcesz usunąć wybrane wpisy z rejestru nawozów naturalnych?")
                                         : QStringLiteral("Czy na pewno chcesz usunąć wybrane wpisy z rejestru nawozów mineralnych?")))
        return;
    const QList<qint64> applications = selectedApplications();
    // The kind is passed with the ids so that removal works in the register of that kind.
    const plan::GroupOutcome outcome = plan::removeApplications(m_dm.db(), m_idInfo, m_idYear, changeKind(), applications);
    refreshAfterChange();
    report(plan::groupMessage(outcome, QStringLiteral("Usunięto wpisy: %1 z %2 wybranych.")), outcome.failed());
}

// Any way of closing the dialog reloads the plan and both register datasets, so the main window
// shows what the dialog changed.
void TGroupDataChange::done(int result)
{
    m_dm.t_plan_nawozovy->refresh();
    m_dm.t_plan_nawozovy_natural->refresh();
    m_dm.t_plan_nawozovy_mineral->refresh();
    QDialog::done(result);
}

} // namespace kes::ui
