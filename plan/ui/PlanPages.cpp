/*
 * Builds two pages of the fertilisation plan UI. TPlanPage is a widget with a toolbar and a
 * read-only grid over the plan dataset (dm.t_plan_nawozovy). TRegisterPage is a QObject that fills
 * three caller-supplied panels with a register grid and the natural and mineral application grids,
 * and puts a form of nitrogen figures in a fourth. Every toolbar button, menu action and grid
 * double-click goes through run, which turns a thrown std::exception into showUiError. Handlers
 * read the client and year from the t_info_n_natur row, call plan:: commands, then refresh the
 * datasets those commands changed. Optional std::function members such as openPlotImport or
 * printReport are tested before use, so an unset one makes its button do nothing or show a
 * message.
 */
#include "PlanPages.h"

#include "DataModule.h"
#include "DoseDialogs.h"
#include "GridColumns.h"
#include "Messages.h"
#include "TInfoDzRol.h"
#include "UiErrors.h"
#include "Utils_prog.h"
#include "plan/PlanCommands.h"
#include "plan/PlotComputation.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/DBGrid.h"

#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
// The test is strict: a value exactly at the limit is not flagged, so a Field_8 of 100 stays plain
// while 100.01 is flagged.
bool greater(const QVariant &v, double limit)
{
    // An empty value never passes a greater-than test.
    return v.isValid() && !v.isNull() && v.toDouble() > limit;
}

// The one style shared by every register warning cell: bold text in GridColors::warning.
void boldWarning(CellStyle &s)
{
    s.bold = true;
    s.color = GridColors::warning;
}

// Copies the label's own font and only turns on bold, so family and size still follow the
// inherited font.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The record navigator of both tabs, on the plan dataset.
void addNavigator(QToolBar *bar, Dataset *plan)
{
    // Adds each button navigatorButtons builds for the given dataset, then a separator before the
    // buttons the page adds after it.
    for (QToolButton *b : navigatorButtons(bar, plan, navigatorWithoutEdit()))
        bar->addWidget(b);
    bar->addSeparator();
}

// The client and year the plan shows.
qint64 clientId(TDM &dm) { return dm.t_info_n_natur->isEmpty() ? 0 : dm.t_info_n_natur->value(QStringLiteral("id")).toLongLong(); }
// Same source and fallback as clientId: 0 when the client dataset is empty, and that 0 is what the
// plan:: commands then receive.
qint64 clientYear(TDM &dm)
{
    return dm.t_info_n_natur->isEmpty() ? 0 : dm.t_info_n_natur->value(QStringLiteral("id_year")).toLongLong();
}

// Prints the named report for a year and client. The current plan row's id_year and id_info are
// preferred, and the client row is used when no plan row exists.
void printPlanReport(TDM &dm, const PrintReport &print, const QString &name)
{
    // An unset print callback shows a message instead of failing silently.
    if (!print) {
        dm.messages().information(QStringLiteral("Drukowanie raportów nie jest dostępne."));
        return;
    }
    Dataset *plan = dm.t_plan_nawozovy;
    // Example: with an open plan whose current row has id_year 7 and id_info 42, the call is
    // print(name, 7, 42); with an empty plan it falls back to clientYear and clientId.
    if (plan->isOpen() && !plan->isEmpty())
        print(name, plan->value(QStringLiteral("id_year")).toLongLong(), plan->value(QStringLiteral("id_info")).toLongLong());
    else
        print(name, clientYear(dm), clientId(dm));
}
} // namespace

// ------------------------------------------------------------------ plan tab

TPlanPage::TPlanPage(kes::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm), m_plan(dm.t_plan_nawozovy)
{
    // The object name lets callers find the page with findChild.
    setObjectName(QStringLiteral("PlanPage"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_plan"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    l->addWidget(bar);
    // The navigator comes first on the toolbar, so the page's own buttons follow its separator.
    addNavigator(bar, m_plan);
    // Each handler is wrapped in run, so an exception from a command becomes an error message
    // instead of leaving the Qt slot.
    connect(addButton(bar, QStringLiteral("b_pn_insert"), QStringLiteral("Dodaj"), QStringLiteral("Dodać ziemię rolną")),
            &QToolButton::clicked, this, [this] { run([this] { b_pn_insertClick(); }); });
    // The remove button has no clicked handler. With InstantPopup any press opens its menu, so
    // deleting always goes through one of the two actions below.
    QToolButton *remove = addButton(bar, QStringLiteral("b_pn_delete"), QStringLiteral("Usunąć"), QStringLiteral("Usunąć ziemię rolną"));
    auto *menu = new QMenu(remove);
    menu->setObjectName(QStringLiteral("pm_pn_delete"));
    QAction *current = menu->addAction(QStringLiteral("Usuń bieżący wpis"));
    current->setObjectName(QStringLiteral("N_delete_current"));
    QAction *all = menu->addAction(QStringLiteral("Usuń wszystkie wpisy"));
    all->setObjectName(QStringLiteral("N_delete_all"));
    remove->setMenu(menu);
    remove->setPopupMode(QToolButton::InstantPopup);
    connect(current, &QAction::triggered, this, [this] { run([this] { N_delete_currentClick(); }); });
    connect(all, &QAction::triggered, this, [this] { run([this] { N_delete_allClick(); }); });
    connect(addButton(bar, QStringLiteral("ToolButton_csv"), QStringLiteral("Ładowanie z pliku CSV"),
                      QStringLiteral("Ładowanie z pliku CSV")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton_csvClick(); }); });
    connect(addButton(bar, QStringLiteral("b_pn_archiv"), QStringLiteral("Pobierz z archiwum"), QStringLiteral("Pobierz z archiwum")),
            &QToolButton::clicked, this, [this] { run([this] { b_pn_archivClick(); }); });
    connect(addButton(bar, QStringLiteral("ToolButton_group"), QStringLiteral("Masowa zmiana danych"),
                      QStringLiteral("Masowa zmiana danych")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton_groupClick(); }); });
    connect(addButton(bar, QStringLiteral("ToolButton_siew"), QStringLiteral("Wyniki siewu"), QStringLiteral("Wyniki siewu")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton_siewClick(); }); });
    connect(addButton(bar, QStringLiteral("ToolButton_print"), QStringLiteral("Drukowanie raportu"), QStringLiteral("Raport druku")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton_printClick(); }); });

    // The plot grid is read-only. Rows are added and changed only through TInfoDzRol, opened from
    // the Dodaj button or by double-click.
    DBGrid_pn = new kes::DBGrid(this);
    DBGrid_pn->setObjectName(QStringLiteral("DBGrid_pn"));
    // The plot label column is the only bold, right-aligned column.
    GridColumn rol = col(QStringLiteral("rol_dz"), QStringLiteral("Ozn. działki rolnej"), {}, 80);
    rol.bold = true;
    rol.alignment = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> cols{rol,
                           col(QStringLiteral("nom_dz"), QStringLiteral("Num. dz. ewidencyjnych"), {}, 140),
                           sumCol(QStringLiteral("pow_h_real"), QStringLiteral("Pow. działki rolne (ha)")),
                           sumCol(QStringLiteral("pow_h"), QStringLiteral("Pow., na której zastosowano nawóz")),
                           col(QStringLiteral("uprawa_file"), QStringLiteral("Zasiew rzeczywisty"), {}, 140),
                           col(QStringLiteral("uprawa"), QStringLiteral("Zasiew z listy rozporządzenia"), {}, 180),
                           col(QStringLiteral("plon_t"), QStringLiteral("Planowany plon rośliny (t/ha)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("type_plant"), QStringLiteral("Rodzaj rośliny")),
                           col(QStringLiteral("Zaw_K2O"), QStringLiteral("Zawartość|K2O"), {}, 95),
                           col(QStringLiteral("Zaw_P2O5"), QStringLiteral("Zawartość|P2O5"), {}, 95),
                           col(QStringLiteral("Zaw_Mg"), QStringLiteral("Zawartość|Mg"), {}, 95),
                           col(QStringLiteral("Kwas_pH"), QStringLiteral("Kwasowość (pH)"), {}, 180),
                           col(QStringLiteral("kat_gleby"), QStringLiteral("Kategoria gleby"), {}, 170),
                           col(QStringLiteral("rod_przed"), QStringLiteral("Przedplon|rodzaj"), {}, 230),
                           col(QStringLiteral("ob_przed"), QStringLiteral("Przedplon|obornik"), {}, 170),
                           sumCol(QStringLiteral("col_tn_przed"), QStringLiteral("Przedplon|dawka obornika (t/ha)"))};
    // These fields are added as hidden columns, so they belong to the grid's column list without
    // being shown.
    for (const char *hidden : {"il_naw_mineral", "Field_1", "Field_2", "Field_3", "Field_4", "Field_5", "Field_6", "Field_7",
                               "N_bilans", "P2O5_t", "K2O_t", "MgO_t", "CaO_t", "pobranie_plon_kg", "zap_n_pokr", "dawka_naw_min",
                               "all_naw_doz"})
        cols << hiddenCol(QLatin1String(hidden));
    // il_naw_min is built with sumCol and then hidden, rather than with hiddenCol like the fields
    // above.
    GridColumn ilMin = sumCol(QStringLiteral("il_naw_min"), QStringLiteral("il_naw_min"));
    ilMin.visible = false;
    cols << ilMin;
    DBGrid_pn->setDataset(m_plan, cols);
    DBGrid_pn->setReadOnly(true);
    DBGrid_pn->setRowSelect(true);
    // Keeps the first four columns (rol_dz, nom_dz, pow_h_real, pow_h) in view while scrolling
    // sideways.
    DBGrid_pn->setFrozenColumns(4);
    DBGrid_pn->setSearchPanel(true);
    DBGrid_pn->setSortMarkersEnabled(true);
    connect(DBGrid_pn, &DBGrid::doubleClicked, this, [this] { run([this] { DBGrid_pnDblClick(); }); });
    // Whenever the user changes the sort markers, the dataset's order is rebuilt from them.
    connect(DBGrid_pn, &DBGrid::sortMarkersChanged, this, [this] { run([this] { applySortMarkers(DBGrid_pn); }); });
    // This handler is not wrapped in run. On each scroll it reports the current plot's id, or 0
    // for an empty plan, but only when currentPlotChanged is set.
    connect(m_plan, &Dataset::afterScroll, this, [this] {
        if (currentPlotChanged)
            currentPlotChanged(m_plan->isEmpty() ? 0 : m_plan->value(QStringLiteral("id")).toLongLong());
    });
    l->addWidget(DBGrid_pn);
}

// Creates the button with the toolbar as parent and places it there too, so callers only connect
// its signal.
QToolButton *TPlanPage::addButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

// findChild searches this page's children recursively and returns nullptr when nothing matches.
// Menu entries are QActions, so they are not found here.
QToolButton *TPlanPage::button(const QString &objectName) const { return findChild<QToolButton *>(objectName); }

// Only std::exception is caught; an exception of any other type still propagates out of the
// handler.
void TPlanPage::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

// Needs an open plan and a client row. The new row is appended before the dialog opens, so
// TInfoDzRol edits that row.
void TPlanPage::b_pn_insertClick()
{
    if (!m_plan->isOpen() || m_dm.t_info_n_natur->isEmpty())
        return;
    m_plan->append();
    TInfoDzRol dialog(m_dm, window());
    // After each save the grid footers are recalculated, so the totals include the new plot.
    dialog.afterSave = [this] { DBGrid_pn->updateFooters(); };
    dialog.exec(); // closing without saving drops the new row
}

// Opens the same dialog on the current row, so a double-click edits the plot instead of adding
// one.
void TPlanPage::DBGrid_pnDblClick()
{
    if (!m_plan->isOpen() || m_plan->isEmpty())
        return;
    TInfoDzRol dialog(m_dm, window());
    dialog.afterSave = [this] { DBGrid_pn->updateFooters(); };
    dialog.exec();
}

// Removing plots also changes the fertiliser balances, so both fertiliser lists are reloaded with
// the plan before the footers are recalculated.
void TPlanPage::refreshAfterRemoval()
{
    m_plan->refresh();
    m_dm.t_list_natural->refresh();
    m_dm.t_list_mineral->refresh();
    DBGrid_pn->updateFooters();
}

// Removes only the current plot, after a confirmation. checkBrowseMode runs before its id is read
// and passed with the client and year.
void TPlanPage::N_delete_currentClick()
{
    if (!m_plan->isOpen() || m_plan->isEmpty())
        return;
    if (!m_dm.messages().confirm(QStringLiteral("Czy na pewno chcesz usunąć bieżący wpis?")))
        return;
    m_plan->checkBrowseMode();
    plan::removePlots(m_dm, {m_plan->value(QStringLiteral("id")).toLongLong()}, clientId(m_dm), clientYear(m_dm));
    refreshAfterRemoval();
}

// Collects the id of every loaded row by index and passes them all to removePlots in one call.
void TPlanPage::N_delete_allClick()
{
    if (!m_dm.messages().confirm(QStringLiteral("Czy na pewno chcesz usunąć wszystkie wpisy?")))
        return;
    if (!m_plan->isOpen())
        return;
    m_plan->checkBrowseMode();
    QList<qint64> ids;
    for (int r = 0; r < m_plan->recordCount(); ++r)
        ids << m_plan->valueAt(r, QStringLiteral("id")).toLongLong();
    // All plots or none: a failure leaves the plan as it was, and says so.
    plan::removePlots(m_dm, ids, clientId(m_dm), clientYear(m_dm));
    refreshAfterRemoval();
}

// Pending edits of the plan are posted before the import opens. The refresh afterwards runs
// whenever the callback returns, because it gives no result.
void TPlanPage::ToolButton_csvClick()
{
    if (!openPlotImport)
        return;
    postPendingEdits({m_plan});
    openPlotImport();
    // The import replaces the year's plots with their applications: the fertilisers'
    // balances change as with a removal.
    refreshAfterRemoval();
}

// After a confirmation, copies the previous year's plots into the current year. Only the Copied
// result reloads the plan; NoPreviousYear ends silently.
void TPlanPage::b_pn_archivClick()
{
    if (!m_dm.messages().confirm(QStringLiteral("Załadować dane z poprzedniego roku?")))
        return;
    switch (plan::copyPlotsFromPreviousYear(m_dm.db(), clientId(m_dm), clientYear(m_dm))) {
    case plan::CopyResult::CurrentYearHasPlots:
        // Refused because the current reporting year already has entries, and the user is told so.
        m_dm.messages().information(QStringLiteral("Ładowanie nie jest możliwe. W bieżącym roku sprawozdawczym są już wpisy."));
        return;
    case plan::CopyResult::NoPreviousYear:
        return;
    case plan::CopyResult::Copied:
        m_plan->refresh();
        DBGrid_pn->updateFooters();
        return;
    }
}

// The group change may touch any plot, so the whole plan is reloaded and the footers are
// recalculated.
void TPlanPage::ToolButton_groupClick()
{
    if (!openGroupChange)
        return;
    openGroupChange();
    m_plan->refresh();
    DBGrid_pn->updateFooters();
}

// Shows the crop summary of the client's year in one information box.
void TPlanPage::ToolButton_siewClick()
{
    const QString summary = plan::cropSummary(m_dm.db(), clientId(m_dm), clientYear(m_dm));
    // A year without plots would otherwise show an empty box.
    m_dm.messages().information(summary.isEmpty() ? QStringLiteral("W planie nawożenia tego roku nie ma działek.") : summary);
}

// The plan tab prints the report named "plan", using the same year and client choice as
// printPlanReport.
void TPlanPage::ToolButton_printClick() { printPlanReport(m_dm, printReport, QStringLiteral("plan")); }

// The order always starts with id_year and id_info, and the grid's markers follow. Example:
// markers plon_t descending and rol_dz give {id_year, id_info, "plon_t desc", rol_dz}.
void TPlanPage::applySortMarkers(kes::DBGrid *grid)
{
    QStringList order{QStringLiteral("id_year"), QStringLiteral("id_info")};
    for (const SortMarker &m : grid->sortMarkers())
        order << (m.order == Qt::DescendingOrder ? m.field + QStringLiteral(" desc") : m.field);
    // If setOrder throws, the error is logged and the base order is restored, so the grid stays
    // usable.
    try {
        m_plan->setOrder(order);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception error, message: ") + QString::fromUtf8(e.what()));
        m_plan->setOrder({QStringLiteral("id_year"), QStringLiteral("id_info")});
    }
}

// ------------------------------------------------------------------ register tab

TRegisterPage::TRegisterPage(kes::TDM &dm, QWidget *Panel3, QWidget *Panel4, QWidget *Panel5, QWidget *besidePanel10, QObject *parent)
    : QObject(parent), m_dm(dm), m_panel3(Panel3)
{
    // Panel3, Panel4 and Panel5 must already have layouts, because widgets are added through
    // layout(). besidePanel10's layout is replaced at the end.
    setObjectName(QStringLiteral("RegisterPage"));
    auto *bar = new QToolBar(Panel3);
    bar->setObjectName(QStringLiteral("ToolBar_register"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Panel3->layout()->addWidget(bar);
    addNavigator(bar, dm.t_plan_nawozovy);
    // TRegisterPage::addButton only creates and records a button, so this helper places each
    // toolbar button on the bar itself.
    auto toolButton = [&](const QString &name, const QString &caption, const QString &hint) {
        QToolButton *b = addButton(bar, name, caption, hint);
        bar->addWidget(b);
        return b;
    };
    connect(toolButton(QStringLiteral("ToolButton_rn_group"), QStringLiteral("Masowa zmiana danych"),
                       QStringLiteral("Zbiorcza modyfikacja danych")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton_groupClick(); }); });
    // MenuButtonPopup splits the button: its main part prints the register, and its arrow opens
    // the nutrient registers.
    QToolButton *print = toolButton(QStringLiteral("ToolButton_rn_print"), QStringLiteral("Drukowanie raportu"),
                                    QStringLiteral("Drukowanie raportu"));
    connect(print, &QToolButton::clicked, this, [this] { run([this] { ToolButton_printClick(); }); });
    // The nutrient registers of the farm, from the button's drop-down.
    auto *registers = new QMenu(print);
    registers->setObjectName(QStringLiteral("pm_rn_print"));
    // Each pair holds a menu caption and the report name passed to printReport. The action is
    // named after the report, e.g. N_print_Rejestr_F.
    const QList<std::pair<QString, QString>> nutrientRegisters{{QStringLiteral("Rejestr fosforu"), QStringLiteral("Rejestr_F")},
                                                               {QStringLiteral("Rejestr potasu"), QStringLiteral("Rejestr_P")},
                                                               {QStringLiteral("Rejestr magnezu"), QStringLiteral("Rejestr_M")},
                                                               {QStringLiteral("Rejestr wapna"), QStringLiteral("Rejestr_W")}};
    for (const auto &[caption, report] : nutrientRegisters) {
        QAction *a = registers->addAction(caption);
        a->setObjectName(QStringLiteral("N_print_") + report);
        // report is captured by value, so each action keeps its own report name after the loop
        // ends.
        connect(a, &QAction::triggered, this, [this, report] { run([this, report] { printNutrientRegister(report); }); });
    }
    print->setMenu(registers);
    print->setPopupMode(QToolButton::MenuButtonPopup);
    connect(toolButton(QStringLiteral("ToolButton_rn_csv"), QStringLiteral("Ładowanie z pliku CSV_Praktyka"),
                       QStringLiteral("Ładowanie z pliku CSV_Praktyka")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton_csvClick(); }); });

    DBGrid_rn = new kes::DBGrid(Panel3);
    DBGrid_rn->setObjectName(QStringLiteral("DBGrid_rn"));
    GridColumn rol = col(QStringLiteral("rol_dz"), QStringLiteral("Ozn. działki rolnej"), {}, 80);
    // Prefixes each plot label with a space; the cell text is otherwise unchanged.
    rol.paint = [](const Dataset &, int, CellStyle &s) { s.text.prepend(QLatin1Char(' ')); };
    GridColumn crop = col(QStringLiteral("uprawa"), QStringLiteral("Zasiew z listy rozporządzenia"), {}, 180);
    // Flags the crop when cover exceeds 100% while Field_6 is present and zero. Example: Field_8
    // 120 with Field_6 0 is bold; the same row with a null Field_6 stays plain.
    crop.paint = [](const Dataset &ds, int row, CellStyle &s) {
        const QVariant f6 = ds.valueAt(row, QStringLiteral("Field_6"));
        if (greater(ds.valueAt(row, QStringLiteral("Field_8")), 100) && !f6.isNull() && f6.toDouble() == 0)
            boldWarning(s);
    };
    GridColumn natural = col(QStringLiteral("Daw_nn_N_all"),
                             QStringLiteral("Dawka azotu ogółem ze WSZYSTKICH nawozów naturalnych (max.170 kgN/ha)  "),
                             QStringLiteral("#0.#0"), 200);
    // Example: 170 kg N/ha stays plain and 170.1 is flagged, matching the max.170 in the header.
    natural.paint = [](const Dataset &ds, int row, CellStyle &s) {
        if (greater(ds.valueAt(row, QStringLiteral("Daw_nn_N_all")), 170))
            boldWarning(s);
    };
    // The same over-100 test as the crop column, applied to the cover column itself.
    GridColumn cover = col(QStringLiteral("Field_8"), QStringLiteral("% pokrycia zapotrze- bowania"), QStringLiteral("#0.#0%"), 110);
    cover.paint = [](const Dataset &ds, int row, CellStyle &s) {
        if (greater(ds.valueAt(row, QStringLiteral("Field_8")), 100))
            boldWarning(s);
    };
    QList<GridColumn> cols{rol,
                           col(QStringLiteral("nom_dz"), QStringLiteral("Numery dz. ewidencyjnych"), {}, 140),
                           col(QStringLiteral("pow_h"), QStringLiteral("Powierzchnia, na której zastosowano nawóz"), QStringLiteral("#0.#0")),
                           crop,
                           col(QStringLiteral("plon_t"), QStringLiteral("Planowany plon rośliny (t/ha)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("rod_przed"), QStringLiteral("Rodzaj przedplonu"), {}, 230),
                           col(QStringLiteral("ob_przed"), QStringLiteral("Obornik pod przedplon"), {}, 170),
                           col(QStringLiteral("col_tn_przed"), QStringLiteral("Dawka obornika (t/ha)"), QStringLiteral("#0.#0")),
                           natural,
                           col(QStringLiteral("Daw_nm_N_all"), QStringLiteral("Dawka azotu z nawozów mineralnych na 1 hektar"),
                               QStringLiteral("#0.#0"), 160),
                           cover};
    for (const char *hidden : {"kat_gleby", "Field_1", "Field_2", "Field_3", "Field_4", "Field_5", "Field_6", "Field_7", "P2O5_t",
                               "K2O_t", "MgO_t", "CaO_t"})
        cols << hiddenCol(QLatin1String(hidden));
    DBGrid_rn->setDataset(dm.t_plan_nawozovy, cols);
    DBGrid_rn->setReadOnly(true);
    DBGrid_rn->setRowSelect(true);
    // Keeps rol_dz, nom_dz and pow_h in view.
    DBGrid_rn->setFrozenColumns(3);
    DBGrid_rn->setSortMarkersEnabled(true);
    Panel3->layout()->addWidget(DBGrid_rn);
    // A double-click opens the plot dialog only when openPlotDialog is set; otherwise nothing
    // happens.
    connect(DBGrid_rn, &DBGrid::doubleClicked, this, [this] {
        run([this] {
            if (openPlotDialog)
                openPlotDialog();
        });
    });

    // Actual (not planned) application dates are green.
    auto actualDate = [](const Dataset &ds, int row, CellStyle &s) {
        // Only a value of exactly 1 colours the date; 0 or null keeps the default colour.
        if (ds.valueAt(row, QStringLiteral("chk_fact_data")).toInt() == 1)
            s.color = GridColors::actualDate;
    };
    // Builds a header row with a bold title, a stretch and + and − buttons. Both buttons come from
    // addButton, so button() can find them by object name.
    auto doseHeader = [&](QWidget *panel, const QString &title, const QString &add, const QString &remove) {
        auto *row = new QWidget(panel);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(heading(title, row));
        h->addStretch();
        QToolButton *a = addButton(row, add, QStringLiteral("+"), QStringLiteral("Dodaj"));
        QToolButton *r = addButton(row, remove, QStringLiteral("−"), QStringLiteral("Usuń"));
        h->addWidget(a);
        h->addWidget(r);
        panel->layout()->addWidget(row);
        return std::pair{a, r};
    };
    auto [natAdd, natRemove] = doseHeader(Panel4, QStringLiteral("Dawka nawozu naturalnego"), QStringLiteral("b_natural_add"),
                                          QStringLiteral("b_natural_delete"));
    connect(natAdd, &QToolButton::clicked, this, [this] { run([this] { b_natural_addClick(); }); });
    connect(natRemove, &QToolButton::clicked, this, [this] { run([this] { b_natural_deleteClick(); }); });
    DBGrid_natural_detail = new kes::DBGrid(Panel4);
    DBGrid_natural_detail->setObjectName(QStringLiteral("DBGrid_natural_detail"));
    GridColumn nDate = col(QStringLiteral("data_add_natural"), QStringLiteral("Data zastosowania nawozu"), {}, 85);
    nDate.paint = actualDate;
    // Natural applications of the current plot: date, term, fertiliser and amount per hectare.
    DBGrid_natural_detail->setDataset(dm.t_plan_nawozovy_natural,
                                      {nDate, col(QStringLiteral("term"), QStringLiteral("Termin nawożenia"), {}, 72),
                                       col(QStringLiteral("naw_natural"), QStringLiteral("Planowany rodzaj nawozu naturalnego pod uprawę"), {}, 205),
                                       col(QStringLiteral("col_naw_natur_tn"), QStringLiteral("Zastosowana ilość w t/ha lub m3/ha"),
                                           QStringLiteral("#0.#0"), 110)});
    DBGrid_natural_detail->setReadOnly(true);
    DBGrid_natural_detail->setRowSelect(true);
    Panel4->layout()->addWidget(DBGrid_natural_detail);
    connect(DBGrid_natural_detail, &DBGrid::doubleClicked, this, [this] { run([this] { DBGrid_natural_detailDblClick(); }); });

    // Same header layout as the natural panel, with its own object names for the mineral buttons.
    auto [minAdd, minRemove] = doseHeader(Panel5, QStringLiteral("Dawka nawozu mineralnego"), QStringLiteral("b_mineral_add"),
                                          QStringLiteral("b_mineral_delete"));
    connect(minAdd, &QToolButton::clicked, this, [this] { run([this] { b_mineral_addClick(); }); });
    connect(minRemove, &QToolButton::clicked, this, [this] { run([this] { b_mineral_deleteClick(); }); });
    DBGrid_mineral_detail = new kes::DBGrid(Panel5);
    DBGrid_mineral_detail->setObjectName(QStringLiteral("DBGrid_mineral_detail"));
    GridColumn mDate = col(QStringLiteral("data_add_mineral"), QStringLiteral("Data zastosowania nawozu"), {}, 85);
    mDate.paint = actualDate;
    // Column-level read-only on the kg-per-area amount; the grid itself is read-only as well.
    GridColumn perArea = col(QStringLiteral("col_naw_mineral_tn_pow"), QStringLiteral("Zastosowana ilość w kg/pow."), QStringLiteral("#0.#0"), 95);
    perArea.readOnly = true;
    // Mineral applications: date, term, fertiliser name, kg/ha and kg per area.
    DBGrid_mineral_detail->setDataset(dm.t_plan_nawozovy_mineral,
                                      {mDate, col(QStringLiteral("term"), QStringLiteral("Termin nawożenia"), {}, 72),
                                       col(QStringLiteral("naw_mineral"), QStringLiteral("Nazwa nawozu"), {}, 150),
                                       col(QStringLiteral("col_naw_mineral_tn_ga"), QStringLiteral("Zastosowana ilość w kg/ha"),
                                           QStringLiteral("#0.#0"), 85),
                                       perArea});
    DBGrid_mineral_detail->setReadOnly(true);
    DBGrid_mineral_detail->setRowSelect(true);
    Panel5->layout()->addWidget(DBGrid_mineral_detail);
    connect(DBGrid_mineral_detail, &DBGrid::doubleClicked, this, [this] { run([this] { DBGrid_mineral_detailDblClick(); }); });

    // The current plot's nitrogen figures beside the doses.
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // Each figure is a read-only DBEdit bound to one plan field, with a wrapped caption, added as
    // one form row.
    auto figure = [&](const QString &label, const QString &field, const QString &format) {
        auto *e = new kes::DBEdit(besidePanel10);
        e->setObjectName(QStringLiteral("DBEdit_plot_") + field);
        e->bind(dm.t_plan_nawozovy, field);
        e->setReadOnly(true);
        e->setDisplayFormat(format);
        e->setMaximumWidth(120);
        auto *caption = new QLabel(label, besidePanel10);
        caption->setWordWrap(true);
        // The form's rows do not grow with a wrapped caption: room for two lines.
        caption->setMinimumHeight(2 * caption->fontMetrics().lineSpacing() + 4);
        form->addRow(caption, e);
    };
    figure(QStringLiteral("Dawka azotu możliwa do zastosowania na 1 ha (kg N/ha)"), QStringLiteral("Field_6"), QStringLiteral("#0.#0"));
    figure(QStringLiteral("Dawka azotu ogółem ze wszystkich nawozów naturalnych (kg N/ha)"), QStringLiteral("Daw_nn_N_all"),
           QStringLiteral("#0.#0"));
    figure(QStringLiteral("Dawka azotu z nawozów mineralnych na 1 hektar (kg N/ha)"), QStringLiteral("Daw_nm_N_all"), QStringLiteral("#0.#0"));
    figure(QStringLiteral("Azot działający z nawozów (kg N/ha)"), QStringLiteral("Field_5"), QStringLiteral("#0.#0"));
    figure(QStringLiteral("% pokrycia zapotrzebowania"), QStringLiteral("Field_8"), QStringLiteral("#0.#0%"));
    auto *box = new QVBoxLayout;
    box->addWidget(heading(QStringLiteral("Bilans azotu działki"), besidePanel10));
    box->addLayout(form);
    box->addStretch();
    // QWidget::setLayout does not replace an existing layout, so the old one is deleted first. Its
    // widgets stay children of the panel.
    delete besidePanel10->layout();
    besidePanel10->setLayout(box);
}

// Unlike TPlanPage::addButton, this does not place the button. It records it in m_buttons so
// button() can find it.
QToolButton *TRegisterPage::addButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    m_buttons << b;
    return b;
}

// Linear search over the recorded buttons: the first one with a matching name wins, and nullptr is
// returned when none matches.
QToolButton *TRegisterPage::button(const QString &objectName) const
{
    for (QToolButton *b : m_buttons)
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

// Same guard as TPlanPage::run: a std::exception from a command is shown, and other types
// propagate.
void TRegisterPage::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

// Only the plan is reloaded after a group change here; the plan tab also recalculates its footers.
void TRegisterPage::ToolButton_groupClick()
{
    if (!openGroupChange)
        return;
    openGroupChange();
    m_dm.t_plan_nawozovy->refresh();
}

// Posts pending edits of the natural applications and of the plan, then runs the import.
// Afterwards it reloads every affected dataset that is open.
void TRegisterPage::ToolButton_csvClick()
{
    if (!openRegisterImport)
        return;
    postPendingEdits({m_dm.t_plan_nawozovy_natural, m_dm.t_plan_nawozovy});
    openRegisterImport();
    // The plots' figures, their natural applications and the fertilisers' balances changed.
    for (Dataset *d : {m_dm.t_plan_nawozovy, m_dm.t_plan_nawozovy_natural, m_dm.t_list_natural})
        if (d->isOpen())
            d->refresh();
}

// Nutrient registers always use the client row's year and client, never the current plan row.
void TRegisterPage::printNutrientRegister(const QString &report)
{
    if (!printReport) {
        m_dm.messages().information(QStringLiteral("Drukowanie raportów nie jest dostępne."));
        return;
    }
    // The client row's year and client.
    printReport(report, clientYear(m_dm), clientId(m_dm));
}

// When the register has errors, the user must confirm before printing. Printing then goes through
// printPlanReport, which also covers an unset printReport.
void TRegisterPage::ToolButton_printClick()
{
    if (plan::registerHasErrors(m_dm.db(), clientId(m_dm), clientYear(m_dm))
        && !m_dm.messages().confirm(QStringLiteral("Wydruk zawiera błąd. Nadal wydrukować?")))
        return;
    printPlanReport(m_dm, printReport, QStringLiteral("Rejestr"));
}

// An application needs a plot with a crop and a planned yield. An empty or closed plan returns
// false without a message.
bool TRegisterPage::plotTakesApplications()
{
    Dataset *plan = m_dm.t_plan_nawozovy;
    if (!plan->isOpen() || plan->isEmpty())
        return false;
    if (plan::plotTakesApplications(plan->value(QStringLiteral("id_uprawa")), plan->value(QStringLiteral("plon_t"))))
        return true;
    m_dm.messages().information(
        QStringLiteral("Uwaga! Pola nie wypełnione \"Zasiew z listy rozporządzenia\" i \"Planowany plon rośliny\""));
    return false;
}

// Dose dialogs are modal and owned by the window holding Panel3, since this object is not a
// widget.
void TRegisterPage::openDoseDialog(bool natural)
{
    QWidget *owner = m_panel3->window();
    if (natural) {
        TAddNaturalNaw dialog(m_dm, owner);
        dialog.exec();
    } else {
        TAddMineralNaw dialog(m_dm, owner);
        dialog.exec();
    }
}

// The plot is checked first. checkBrowseMode runs on the plan before a natural row is appended,
// and the dialog then edits that new row.
void TRegisterPage::b_natural_addClick()
{
    if (!plotTakesApplications())
        return;
    m_dm.t_plan_nawozovy->checkBrowseMode();
    m_dm.t_plan_nawozovy_natural->append();
    openDoseDialog(true);
}

// Mineral twin of b_natural_addClick: the same checks, then a new mineral row for TAddMineralNaw.
void TRegisterPage::b_mineral_addClick()
{
    if (!plotTakesApplications())
        return;
    m_dm.t_plan_nawozovy->checkBrowseMode();
    m_dm.t_plan_nawozovy_mineral->append();
    openDoseDialog(false);
}

// A double-click edits the current application and does nothing on an empty list.
void TRegisterPage::DBGrid_natural_detailDblClick()
{
    if (m_dm.t_plan_nawozovy_natural->isOpen() && !m_dm.t_plan_nawozovy_natural->isEmpty())
        openDoseDialog(true);
}

void TRegisterPage::DBGrid_mineral_detailDblClick()
{
    if (m_dm.t_plan_nawozovy_mineral->isOpen() && !m_dm.t_plan_nawozovy_mineral->isEmpty())
        openDoseDialog(false);
}

// Removes the current natural or mineral application after a confirmation. A PlotInputError is
// shown as a message and the refresh still runs. Any other exception goes to run and skips the
// refresh.
void TRegisterPage::removeApplication(bool natural)
{
    Dataset *details = natural ? m_dm.t_plan_nawozovy_natural : m_dm.t_plan_nawozovy_mineral;
    if (!details->isOpen() || details->isEmpty())
        return;
    if (!m_dm.messages().confirm(QStringLiteral("Czy na pewno chcesz usunąć informacje?")))
        return;
    details->checkBrowseMode();
    const qint64 id = details->value(QStringLiteral("id")).toLongLong();
    try {
        if (natural)
            plan::removeNaturalApplication(m_dm, id);
        else
            plan::removeMineralApplication(m_dm, id);
    } catch (const PlotInputError &e) {
        m_dm.messages().information(e.message());
    }
    // The plan is reloaded because its nitrogen figures depend on the applications, then the
    // details and the matching fertiliser list.
    m_dm.t_plan_nawozovy->refresh();
    details->refresh();
    (natural ? m_dm.t_list_natural : m_dm.t_list_mineral)->refresh();
}

void TRegisterPage::b_natural_deleteClick() { removeApplication(true); }
void TRegisterPage::b_mineral_deleteClick() { removeApplication(false); }

// Reopens the natural fertiliser list. kes::Error is handled first so its logText is logged.
// Either failure is only written to the log, never shown to the user.
void TRegisterPage::TabSheet2Show()
{
    try {
        m_dm.t_list_natural->close();
        m_dm.t_list_natural->open();
    } catch (const kes::Error &e) {
        WriteLog(e.logText());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception error, message: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace kes::ui
