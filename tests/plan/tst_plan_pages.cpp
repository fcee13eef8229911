// The plan and register tabs, the plot dialog and the dose dialogs, driven headless as a
// user drives them, on the plan fixture.
#include "PlanFixture.h"

#include "DBDateEdit.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DoseDialogs.h"
#include "PlanPages.h"
#include "TInfoCalcNaw.h"
#include "TInfoDzRol.h"
#include "UiErrors.h"
#include "fertilisers/Balances.h"
#include "plan/PlanCommands.h"
#include "plan/PlotComputation.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kes;
using namespace kes::test;
using namespace kes::ui;

namespace {
// Runs `act` on the modal window that the next command opens, then closes it if still open.
void whenModal(const std::function<void(QWidget *)> &act)
{
    // A zero-delay timer fires on the next pass of an event loop, and the command's modal window
    // keeps one running while it is open, so `act` runs with that window already shown. This is
    // why whenModal is called before the command, not after it.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        // If the command opened no modal window, `act` is skipped without a word. Tests that rely
        // on it set a flag inside `act` and check that flag afterwards.
        if (!modal)
            return;
        act(modal);
        // Closing a window that `act` left open lets the command return, so the test goes on
        // instead of waiting on the open window.
        if (modal->isVisible())
            modal->close();
    });
}

// Stands in for a user editing a field. The whole current value is selected first, so typed text
// replaces it instead of being added to it.
void type(DBEdit *edit, const QString &text)
{
    // QVERIFY returns only from this helper. The failure is recorded, but the caller's next step
    // still runs.
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    // An empty text is entered as Delete on the selection, which clears the field.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    // Return is pressed after the text, as a user ends an entry.
    QTest::keyClick(edit, Qt::Key_Return);
}

void choose(DBLookupComboBox *box, const QString &text)
{
    // A null box fails here, as a missing edit does in type().
    QVERIFY(box);
    const int row = box->findText(text);
    // findText gives -1 when the text is not among the box's items, and the failing message names
    // that text.
    QVERIFY2(row >= 0, qPrintable(text));
    box->chooseRow(row);
}

// Builds a column-to-value map from inline pairs. It is used as the overrides for addPlot and as
// data-driven rows. If a key appears twice, insert keeps the last value.
QVariantMap row(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap m;
    for (const auto &[k, v] : values)
        m.insert(QLatin1String(k), v);
    return m;
}

// The register tab's panels, as the main window builds them.
struct RegisterPanels
{
    // Parent of the four panels. Each panel is its child, so all are deleted with this struct.
    QWidget window;
    // Set only in the constructor; they stay valid for the struct's lifetime.
    QWidget *Panel3, *Panel4, *Panel5, *Panel_plot;
    RegisterPanels()
    {
        auto *l = new QVBoxLayout(&window);
        // The loop runs over the addresses of the pointer members, so one body creates and stores
        // each of the four panels.
        for (QWidget **p : {&Panel3, &Panel4, &Panel5, &Panel_plot}) {
            *p = new QWidget(&window);
            // Passing the panel to the layout's constructor installs the layout on it, so every
            // panel has a layout of its own.
            new QVBoxLayout(*p);
            l->addWidget(*p);
        }
    }
};
} // namespace

// Each private slot is one test. Each one builds its own PlanFixture, so no state carries over
// from one test to the next. Slots ending in _data supply rows to the test of the same name.
class TestPlanPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The insert button opens the plot dialog. Save stays disabled until every required field, the
    // magnesium content among them, is filled. A fertilised area larger than the plot's real area
    // is refused before anything is stored.
    void plotDialogEnablingAndAreaCheck()
    {
        PlanFixture f;
        f.openDatasets();
        setUiMessages(&f.messages());
        TPlanPage page(f.dm());
        // The tester lives until the end of the test and checks the grid's model for consistency
        // on every signal the model emits while the row is added.
        QAbstractItemModelTester tester(page.DBGrid_pn->model());
        // Proves that the queued `act` really ran. If no dialog had opened, it would stay false.
        bool checked = false;
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TInfoDzRol *>(w);
            QVERIFY(d);
            QVERIFY(!d->b_InfoDzRol_save->isEnabled());
            type(d->edit(QStringLiteral("rol_dz")), QStringLiteral("Pole 7"));
            type(d->edit(QStringLiteral("nom_dz")), QStringLiteral("12/3"));
            type(d->edit(QStringLiteral("pow_h")), QStringLiteral("5"));
            type(d->edit(QStringLiteral("pow_h_real")), QStringLiteral("4"));
            choose(d->choice(QStringLiteral("kat_gleby")), QStringLiteral("lekka"));
            choose(d->choice(QStringLiteral("uprawa")), QStringLiteral("Pszenica ozima"));
            type(d->edit(QStringLiteral("plon_t")), QStringLiteral("8"));
            choose(d->choice(QStringLiteral("rodz_rosliny")), QStringLiteral("ozima"));
            choose(d->choice(QStringLiteral("Kwas_pH")), QStringLiteral("bardzo kwaśna"));
            choose(d->choice(QStringLiteral("Zaw_P2O5")), QStringLiteral("bardzo niska"));
            choose(d->choice(QStringLiteral("Zaw_K2O")), QStringLiteral("bardzo niska"));
            QVERIFY(!d->b_InfoDzRol_save->isEnabled()); // Mg still empty
            choose(d->choice(QStringLiteral("Zaw_Mg")), QStringLiteral("bardzo niska"));
            QVERIFY(d->b_InfoDzRol_save->isEnabled());
            // Only manure is offered for the previous crop.
            DBLookupComboBox *manure = d->choice(QStringLiteral("ob_przed"));
            manure->showPopup();
            // While the popup is open, the fertiliser dataset is narrowed to the single manure
            // row. Once the popup is hidden, it holds all three rows again.
            QCOMPARE(f.dm().t_list_natural->recordCount(), 1);
            manure->hidePopup();
            QCOMPARE(f.dm().t_list_natural->recordCount(), 3);
            // 5 ha fertilised on a 4 ha plot is refused and the dialog stays open.
            d->b_InfoDzRol_save->click();
            QCOMPARE(f.messages().shown.value(0),
                     QStringLiteral("Powierzchnia, na której zastosowano nawóz nie może być większa powierzchnia samej działki!!!"));
            QVERIFY(d->isVisible());
            // The refused save wrote nothing to the table.
            QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy")).toInt(), 0);
            type(d->edit(QStringLiteral("pow_h")), QStringLiteral("4"));
            d->b_InfoDzRol_save->click();
            QVERIFY(!d->isVisible());
            checked = true;
        });
        // Opens the dialog. The queued `act` fills it in and saves it before this call returns.
        page.b_pn_insertClick();
        QVERIFY(checked);
        QCOMPARE(f.messages().errors, QStringList());
        // Stored and computed: need 200, supply 50, to apply 150 per ha and 600 on 4 ha.
        const QVariant id = f.db().scalar(QStringLiteral("select id from t_plan_nawozovy"));
        // Reading the table directly shows that the values were computed and stored, not only
        // shown in the dialog.
        QCOMPARE(f.plot(id.toLongLong(), QStringLiteral("Field_6")).toDouble(), 150.0);
        QCOMPARE(f.plot(id.toLongLong(), QStringLiteral("Field_7")).toDouble(), 600.0);
        // The page's dataset holds the new row as well.
        QCOMPARE(f.dm().t_plan_nawozovy->recordCount(), 1);
    }

    // The queued `act` types only a name. whenModal then closes the dialog, which is still open.
    // The inserted row must then be gone from both the dataset and the table.
    void plotDialogClosedUnsavedDropsRow()
    {
        PlanFixture f;
        f.openDatasets();
        setUiMessages(&f.messages());
        TPlanPage page(f.dm());
        whenModal([](QWidget *w) { type(static_cast<TInfoDzRol *>(w)->edit(QStringLiteral("rol_dz")), QStringLiteral("X")); });
        page.b_pn_insertClick();
        QCOMPARE(f.dm().t_plan_nawozovy->recordCount(), 0);
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy")).toInt(), 0);
    }

    // The fertilised area changed in the plot dialog changes what the fertilisers applied on
    // the plot have used: 20 t/ha of manure and 100 kg/ha of nitrate on 2.5 ha, then on 2 ha.
    // The nitrate's amount on the plot (shown beside its dose and printed in the register)
    // follows: 250 kg, then 200 kg.
    void plotAreaChangeRecomputesBalances()
    {
        PlanFixture f;
        // The plot's defaults give 2.5 ha: manure 1100 at 20 t/ha uses 50 t, and nitrate 1 at 100
        // kg/ha uses 250 kg.
        const qint64 plot = f.addPlot();
        f.addNatural(plot, 1100, 20, 1);
        const qint64 nitrate = f.addMineral(plot, 1, 100);
        // The amount on the plot, 100 kg/ha times 2.5 ha = 250, is written directly, so the test
        // starts from stored figures that agree with each other.
        f.db().exec(QStringLiteral("update t_plan_nawozovy_mineral_detail set col_naw_mineral_tn_pow = 250 where id = ?"), {nitrate});
        recalcPlot(f.db(), QString::number(plot));
        // Both balances are computed before the page opens, so the starting values checked below
        // come from the same functions.
        plan::recalcAllBalances(f.db(), 1, Y2024);
        // Reads col_inv from the table itself, not from a dataset, so the figures checked are the
        // stored ones.
        const auto applied = [&](const char *table, int id) {
            return f.db().scalar(QStringLiteral("select col_inv from %1 where id = ?").arg(QLatin1String(table)), {id}).toDouble();
        };
        QCOMPARE(applied("t_list_natural", 1100), 50.0);
        QCOMPARE(applied("t_list_mineral_nitr_fert", 1), 250.0);
        f.openDatasets();
        setUiMessages(&f.messages());
        TPlanPage page(f.dm());
        whenModal([](QWidget *w) {
            auto *d = qobject_cast<TInfoDzRol *>(w);
            QVERIFY(d);
            // Only the area changes: 20 t/ha times 2 ha gives 40, and 100 kg/ha times 2 ha gives
            // 200.
            type(d->edit(QStringLiteral("pow_h")), QStringLiteral("2"));
            d->b_InfoDzRol_save->click();
        });
        // A double-click opens the dialog on the current row, which is the fixture's only plot.
        page.DBGrid_pnDblClick();
        QCOMPARE(f.messages().errors, QStringList());
        QCOMPARE(f.plot(plot, QStringLiteral("pow_h")).toDouble(), 2.0);
        QCOMPARE(applied("t_list_natural", 1100), 40.0);
        QCOMPARE(applied("t_list_mineral_nitr_fert", 1), 200.0);
        // The fertiliser pages show the new figures.
        QVERIFY(f.dm().t_list_natural->locate(QStringLiteral("id"), 1100));
        QCOMPARE(f.dm().t_list_natural->value(QStringLiteral("col_inv")).toDouble(), 40.0);
        QVERIFY(f.dm().t_list_mineral->locate(QStringLiteral("id"), 1));
        QCOMPARE(f.dm().t_list_mineral->value(QStringLiteral("col_inv")).toDouble(), 200.0);
        QCOMPARE(f.db().scalar(QStringLiteral("select col_naw_mineral_tn_pow from t_plan_nawozovy_mineral_detail where id = ?"), {nitrate})
                     .toDouble(),
                 200.0);
        // The application grid's dataset shows 200 as well.
        QCOMPARE(f.dm().t_plan_nawozovy_mineral->value(QStringLiteral("col_naw_mineral_tn_pow")).toDouble(), 200.0);
    }

    // Each row leaves out either the crop or the yield. A zero counts as missing just as a null
    // does.
    void applicationNeedsCropAndYield_data()
    {
        QTest::addColumn<QVariantMap>("plot");
        QTest::newRow("yield 0") << row({{"plon_t", 0.0}});
        QTest::newRow("no yield") << row({{"plon_t", QVariant()}});
        QTest::newRow("no crop") << row({{"id_uprawa", QVariant()}});
        QTest::newRow("crop 0") << row({{"id_uprawa", 0}});
    }
    void applicationNeedsCropAndYield()
    {
        QFETCH(QVariantMap, plot);
        PlanFixture f;
        f.addPlot(plot);
        f.openDatasets();
        setUiMessages(&f.messages());
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        // Both add buttons are tried. Each one shows the warning once and leaves its dataset out
        // of edit mode.
        page.b_natural_addClick();
        page.b_mineral_addClick();
        const QString warning =
            QStringLiteral("Uwaga! Pola nie wypełnione \"Zasiew z listy rozporządzenia\" i \"Planowany plon rośliny\"");
        QCOMPARE(f.messages().shown, QStringList({warning, warning}));
        QVERIFY(!f.dm().t_plan_nawozovy_natural->isEditing());
        QVERIFY(!f.dm().t_plan_nawozovy_mineral->isEditing());
    }

    // Each row sets figures on one plot. The boundary rows show that exactly 170 kg N does not
    // count as an error while 170.5 does. A plot of another year does not make the current
    // register's print ask.
    void printCheck_data()
    {
        QTest::addColumn<QVariantMap>("plot");
        QTest::addColumn<bool>("asks");
        QTest::newRow("170.5 kg N natural") << row({{"Daw_nn_N_all", 170.5}}) << true;
        QTest::newRow("exactly 170") << row({{"Daw_nn_N_all", 170.0}}) << false;
        QTest::newRow("coverage above 100 %") << row({{"Field_8", 100.5}, {"Field_6", 50.0}}) << true;
        QTest::newRow("applied where nothing may be") << row({{"Field_8", 0.02}, {"Field_6", 0.0}}) << true;
        QTest::newRow("plain plot") << row({{"Field_8", 90.0}, {"Field_6", 50.0}, {"Daw_nn_N_all", 100.0}}) << false;
        QTest::newRow("other year in error") << row({{"Daw_nn_N_all", 200.0}, {"id_year", int(Y2023)}}) << false;
    }
    void printCheck()
    {
        QFETCH(QVariantMap, plot);
        QFETCH(bool, asks);
        PlanFixture f;
        f.addPlot(plot);
        f.openDatasets();
        setUiMessages(&f.messages());
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        QStringList printed;
        // Stands in for printing. It records the report name, year id and client id, so the test
        // can see whether a print happened and for whom.
        page.printReport = [&](const QString &name, qint64 year, qint64 client) {
            printed << QStringLiteral("%1 %2 %3").arg(name).arg(year).arg(client);
        };
        // The first answer is No, so nothing may be printed. The second call, answered Yes, prints
        // despite the warning.
        f.messages().answers = {false};
        page.ToolButton_printClick();
        QCOMPARE(f.messages().asked, asks ? QStringList{QStringLiteral("Wydruk zawiera błąd. Nadal wydrukować?")} : QStringList());
        QCOMPARE(printed, asks ? QStringList() : QStringList{QStringLiteral("Rejestr 902 1")});
        if (asks) {
            f.messages().answers = {true};
            page.ToolButton_printClick();
            QCOMPARE(printed, QStringList{QStringLiteral("Rejestr 902 1")});
        }
    }

    // The "−" button of an application grid removes the current application, recomputes its
    // plot and what was applied of that application's fertiliser; what is stored as applied
    // of every other fertiliser stays as it was (marked 999 here, so that a recompute from
    // the applications, 25 or 125, would show).
    void removingApplicationRecomputesOnlyItsFertiliser_data()
    {
        // The expected plot totals are the remaining sums: without the manure, natural N is 40 and
        // mineral N is 34 + 23 = 57. Without the nitrate, natural N is 100 + 40 = 140 and mineral
        // N is 23.
        QTest::addColumn<bool>("natural");
        QTest::addColumn<double>("naturalN");
        QTest::addColumn<double>("mineralN");
        // 2.5 ha: manure 1100 20 t/ha x 5 kg N = 100, slurry 1400 10 m3/ha x 4 = 40;
        // nitrate 1 100 kg/ha x 34 % = 34, urea 2 50 kg/ha x 46 % = 23 (kg N/ha).
        QTest::newRow("manure removed") << true << 40.0 << 57.0;
        QTest::newRow("nitrate removed") << false << 140.0 << 23.0;
    }
    void removingApplicationRecomputesOnlyItsFertiliser()
    {
        QFETCH(bool, natural);
        QFETCH(double, naturalN);
        QFETCH(double, mineralN);
        PlanFixture f;
        const qint64 plot = f.addPlot();
        f.addNatural(plot, 1100, 20, 1);
        f.addNatural(plot, 1400, 10, 2);
        f.addMineral(plot, 1, 100);
        f.addMineral(plot, 2, 50);
        recalcPlot(f.db(), QString::number(plot));
        // Sets every row of both lists to applied 999 and left 7. Any row that gets recomputed
        // shows up as a change from these values.
        f.db().execBatch(QStringLiteral("update t_list_natural set col_inv = 999, col_p = 0, saldo = 7;"
                                        "update t_list_mineral_nitr_fert set col_inv = 999, saldo = 7;"));
        f.openDatasets();
        setUiMessages(&f.messages());
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        Dataset *details = natural ? f.dm().t_plan_nawozovy_natural : f.dm().t_plan_nawozovy_mineral;
        QCOMPARE(details->recordCount(), 2);
        // Makes the manure 1100 or the nitrate 1 the current application, so the delete button
        // acts on it.
        QVERIFY(details->locate(natural ? QStringLiteral("id_naw_natural") : QStringLiteral("id_naw_mineral"), natural ? 1100 : 1));
        f.messages().answers = {true};
        // The delete asks for confirmation first. The scripted answer Yes lets it go ahead.
        page.button(natural ? QStringLiteral("b_natural_delete") : QStringLiteral("b_mineral_delete"))->click();
        QCOMPARE(f.messages().asked, QStringList{QStringLiteral("Czy na pewno chcesz usunąć informacje?")});
        QCOMPARE(details->recordCount(), 1);

        // Reads applied and left for one list row straight from the table.
        auto balance = [&](const char *table, int id) {
            const QVariantMap r = f.db().selectAll(QStringLiteral("select col_inv, saldo from %1 where id = ?").arg(QLatin1String(table)), {id}).value(0);
            return std::pair{r.value(QStringLiteral("col_inv")).toDouble(), r.value(QStringLiteral("saldo")).toDouble()};
        };
        using Balance = std::pair<double, double>; // applied, left
        // The removed fertiliser: nothing of it applied any more, its whole quantity left.
        // Its list's other rows: applied as stored, left = quantity - applied. The other
        // list is not touched at all.
        const Balance untouched{999, 7};
        QCOMPARE(balance("t_list_natural", 1100), (natural ? Balance{0, 500} : untouched));
        // Left is the quantity minus the stored 999: for the slurry, 800 − 999 = −199.
        QCOMPARE(balance("t_list_natural", 1400), (natural ? Balance{999, -199} : untouched));
        QCOMPARE(balance("t_list_mineral_nitr_fert", 1), (natural ? untouched : Balance{0, 5000}));
        // For the urea, 2000 − 999 = 1001.
        QCOMPARE(balance("t_list_mineral_nitr_fert", 2), (natural ? untouched : Balance{999, 1001}));
        // Its plot is recomputed without it, and the register shows the new figures.
        QCOMPARE(f.plot(plot, QStringLiteral("Daw_nn_N_all")).toDouble(), naturalN);
        QCOMPARE(f.plot(plot, QStringLiteral("Daw_nm_N_all")).toDouble(), mineralN);
        // The register's dataset shows the recomputed mineral total without being reopened.
        QCOMPARE(f.dm().t_plan_nawozovy->value(QStringLiteral("Daw_nm_N_all")).toDouble(), mineralN);
    }

    // Every entry of the print button's menu is triggered in turn. The captions and the report
    // names must follow the same order.
    void nutrientRegistersFromTheDropDown()
    {
        PlanFixture f;
        f.openDatasets();
        setUiMessages(&f.messages());
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        QStringList printed;
        page.printReport = [&](const QString &name, qint64 year, qint64 client) {
            printed << QStringLiteral("%1 %2 %3").arg(name).arg(year).arg(client);
        };
        QToolButton *print = page.button(QStringLiteral("ToolButton_rn_print"));
        // The print button has to carry a menu for its entries to be reached.
        QVERIFY(print && print->menu());
        QStringList captions;
        for (QAction *a : print->menu()->actions()) {
            captions << a->text();
            a->trigger();
        }
        QCOMPARE(captions, (QStringList{QStringLiteral("Rejestr fosforu"), QStringLiteral("Rejestr potasu"),
                                        QStringLiteral("Rejestr magnezu"), QStringLiteral("Rejestr wapna")}));
        // The farm has no plots: the client row gives the ids.
        QCOMPARE(printed, (QStringList{QStringLiteral("Rejestr_F 902 1"), QStringLiteral("Rejestr_P 902 1"),
                                       QStringLiteral("Rejestr_M 902 1"), QStringLiteral("Rejestr_W 902 1")}));
        QVERIFY(f.messages().shown.isEmpty());
    }

    // Plot A exceeds the limits, plot B sits exactly on them, and plot C is over 100 % coverage
    // while still having room left.
    void registerGridPaintsWarnings()
    {
        PlanFixture f;
        f.addPlot(row({{"Daw_nn_N_all", 170.5}, {"Field_8", 120.0}, {"Field_6", 0.0}}));
        f.addPlot(row({{"rol_dz", QStringLiteral("B")}, {"Daw_nn_N_all", 170.0}, {"Field_8", 100.0}, {"Field_6", 0.0}}));
        f.addPlot(row({{"rol_dz", QStringLiteral("C")}, {"Field_8", 120.0}, {"Field_6", 10.0}}));
        f.openDatasets();
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        QAbstractItemModelTester tester(page.DBGrid_rn->model());
        // A cell counts as marked only if its font is bold and its text has the warning colour.
        auto bold = [&](int r, const char *field) {
            const QModelIndex i = page.DBGrid_rn->model()->index(r, page.DBGrid_rn->columnOf(QLatin1String(field)));
            return i.data(Qt::FontRole).value<QFont>().bold() && i.data(Qt::ForegroundRole).value<QBrush>().color() == GridColors::warning;
        };
        QVERIFY(bold(0, "Daw_nn_N_all"));
        QVERIFY(bold(0, "Field_8"));
        QVERIFY(bold(0, "uprawa"));
        QVERIFY(!bold(1, "Daw_nn_N_all"));
        QVERIFY(!bold(1, "Field_8"));
        QVERIFY(!bold(1, "uprawa"));
        QVERIFY(bold(2, "Field_8"));
        QVERIFY(!bold(2, "uprawa")); // something may still be applied there
        // The plot name is shown with a leading space.
        QCOMPARE(page.DBGrid_rn->model()->index(0, page.DBGrid_rn->columnOf(QStringLiteral("rol_dz"))).data().toString(),
                 QStringLiteral(" A"));
    }

    // After the import from recorded practices the register shows the plot's new figures,
    // its applications and the fertiliser's balance without a reload.
    void registerImportRefreshesThePages()
    {
        PlanFixture f;
        const qint64 a = f.addPlot();
        f.openDatasets();
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        QVERIFY(f.dm().t_plan_nawozovy->locate(QStringLiteral("id"), a));
        QCOMPARE(f.dm().t_plan_nawozovy_natural->recordCount(), 0);
        // Stands in for the import window. It writes an application and recomputes past the page's
        // datasets, so the page has to bring in the new figures itself after the button.
        page.openRegisterImport = [&f, a] {
            // What the import writes, past the datasets.
            f.addNatural(a, 1400, 20, 1);
            recalcPlot(f.db(), QString::number(a));
            fert::recalcNatural(f.db(), 1, Y2024, 1400);
            fert::saldoNatural(f.db(), 1, Y2024);
        };
        page.button(QStringLiteral("ToolButton_rn_csv"))->click();
        // The liquid fertiliser adds 80 kg N/ha to the plot.
        QCOMPARE(f.dm().t_plan_nawozovy->value(QStringLiteral("Daw_nn_N_pl")).toDouble(), 80.0); // 20 m3/ha x 4 kg N
        QCOMPARE(f.dm().t_plan_nawozovy_natural->recordCount(), 1);
        QVERIFY(f.dm().t_list_natural->locate(QStringLiteral("id"), 1400));
        // The fertiliser's applied amount is 20 m3/ha times 2.5 ha = 50.
        QCOMPARE(f.dm().t_list_natural->value(QStringLiteral("col_inv")).toDouble(), 50.0); // on 2.5 ha
        QVERIFY(f.messages().errors.isEmpty());
    }

    void copyFromPreviousYear()
    {
        PlanFixture f;
        // The 2023 plot carries previous-crop data, a stored result and a file crop name. The copy
        // must leave all of these empty.
        const qint64 old = f.addPlot(row({{"id_year", int(Y2023)}, {"id_rod_przed", 2}, {"id_ob_przed", 1300}, {"col_tn_przed", 20.0},
                                          {"Field_6", 99.0}, {"uprawa_file", QStringLiteral("pszenica")}}));
        f.addNatural(old, 1300, 10, 1);
        // A plot of another client in the same year, which must not be copied.
        f.addPlot(row({{"id_year", int(Y2023)}, {"id_info", 2}, {"rol_dz", QStringLiteral("obcy")}}));
        f.openDatasets();
        setUiMessages(&f.messages());
        TPlanPage page(f.dm());
        f.messages().answers = {false};
        // Answered No, so nothing is loaded.
        page.b_pn_archivClick();
        QCOMPARE(f.dm().t_plan_nawozovy->recordCount(), 0);
        f.messages().answers = {true};
        page.b_pn_archivClick();
        QCOMPARE(f.messages().asked.last(), QStringLiteral("Załadować dane z poprzedniego roku?"));
        Dataset &plan = *f.dm().t_plan_nawozovy;
        QCOMPARE(plan.recordCount(), 1);
        QCOMPARE(plan.value(QStringLiteral("rol_dz")).toString(), QStringLiteral("A"));
        QCOMPARE(plan.value(QStringLiteral("pow_h")).toDouble(), 2.5);
        QCOMPARE(plan.value(QStringLiteral("id_uprawa")).toInt(), 101);
        QCOMPARE(plan.value(QStringLiteral("plon_t")).toDouble(), 8.0);
        QCOMPARE(plan.value(QStringLiteral("id_z_Mg")).toInt(), 1);
        for (const char *empty : {"id_rod_przed", "id_ob_przed", "col_tn_przed", "Field_6", "uprawa_file"})
            QVERIFY2(plan.value(QLatin1String(empty)).isNull(), empty);
        // The only application is still the old plot's own: the copy brings none with it.
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail")).toInt(), 1);
        // A second copy is refused: the year has plots.
        page.b_pn_archivClick();
        QCOMPARE(f.messages().shown.last(), QStringLiteral("Ładowanie nie jest możliwe. W bieżącym roku sprawozdawczym są już wpisy."));
        QCOMPARE(plan.recordCount(), 1);
        // Without a previous year nothing happens and nothing is said.
        QCOMPARE(plan::copyPlotsFromPreviousYear(f.db(), 3, Y2023), plan::CopyResult::NoPreviousYear);
    }

    void cropSummary()
    {
        PlanFixture f;
        f.db().exec(QStringLiteral("insert into t_culture (id, uprawa) values (106, 'Pszenica ozima')"));
        // Default crop 101 and crop 106 share the name Pszenica ozima, so their 2.5 ha and 1.25 ha
        // are added together under that name: 3.75, shown with a decimal comma. A plot without a
        // crop is counted as not placed.
        f.addPlot(row({{"pow_h", 2.5}}));
        f.addPlot(row({{"pow_h", 1.25}, {"id_uprawa", 106}}));
        f.addPlot(row({{"pow_h", 3.0}, {"id_uprawa", QVariant()}}));
        f.addPlot(row({{"pow_h", 4.0}, {"id_uprawa", 103}}));
        QCOMPARE(plan::cropSummary(f.db(), 1, Y2024),
                 QStringLiteral("Nie rozmieszczone - 3 (ha)\n\rGroch - 4 (ha)\n\rPszenica ozima - 3,75 (ha)\n\r"));
        // A year without plots: the button says so instead of showing an empty box.
        QCOMPARE(plan::cropSummary(f.db(), 1, Y2023), QString());
        f.openDatasets();
        TPlanPage page(f.dm());
        // The rows are deleted in the table only, after the dataset was opened. The message still
        // reports no plots, so it follows what is stored.
        f.db().exec(QStringLiteral("delete from t_plan_nawozovy"));
        page.ToolButton_siewClick();
        QCOMPARE(f.messages().shown.last(), QStringLiteral("W planie nawożenia tego roku nie ma działek."));
    }

    // The natural-fertiliser dialog keeps the date disabled until a term is chosen. Choosing straw
    // ploughing disables the dose and sets it to zero. Choosing manure enables the dose again.
    // Nothing is saved, because whenModal closes the dialog.
    void naturalDialogFieldOperationLocksDose()
    {
        PlanFixture f;
        f.addPlot();
        f.openDatasets();
        setUiMessages(&f.messages());
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        bool checked = false;
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TAddNaturalNaw *>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Dawka nawozu naturalnego na działke rolnej A"));
            QVERIFY(!d->dateEdit->isEnabled());
            choose(d->termChoice, QStringLiteral("jesień"));
            QVERIFY(d->dateEdit->isEnabled());
            // For autumn, the date range runs from 1 July to 30 November of the preceding calendar
            // year, and the date starts at the first day of that range.
            QCOMPARE(d->dateEdit->firstDate(), QDate(2023, 7, 1));
            QCOMPARE(d->dateEdit->lastDate(), QDate(2023, 11, 30));
            QCOMPARE(d->dateEdit->date(), QDate(2023, 7, 1));
            choose(d->fertiliserChoice, QStringLiteral("Przyoranie słomy"));
            QVERIFY(!d->doseEdit->isEnabled());
            QCOMPARE(f.dm().t_plan_nawozovy_natural->value(QStringLiteral("col_naw_natur_tn")).toDouble(), 0.0);
            choose(d->fertiliserChoice, QStringLiteral("Obornik bydlęcy"));
            QVERIFY(d->doseEdit->isEnabled());
            checked = true;
        });
        page.b_natural_addClick();
        QVERIFY(checked);
        QCOMPARE(f.messages().errors, QStringList());
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail")).toInt(), 0);
    }

    // Client 2's commune has no term dates. Choosing spring leaves the date disabled and tells the
    // user why. Save is refused, and the dialog stays open until whenModal closes it.
    void communeWithoutDatesSaysSo()
    {
        PlanFixture f;
        f.addPlot(row({{"id_info", 2}}));
        f.openDatasets();
        // Makes client 2 the current client, so the dialog works on that client's commune.
        f.dm().t_info_n_natur->locate(QStringLiteral("id"), 2);
        setUiMessages(&f.messages());
        RegisterPanels panels;
        TRegisterPage page(f.dm(), panels.Panel3, panels.Panel4, panels.Panel5, panels.Panel_plot);
        whenModal([&](QWidget *w) {
            auto *d = qobject_cast<TAddMineralNaw *>(w);
            QVERIFY(d);
            choose(d->termChoice, QStringLiteral("wiosna"));
            QVERIFY(!d->dateEdit->isEnabled());
            QVERIFY(f.messages().shown.value(0).startsWith(QStringLiteral("Gmina klienta nie ma wpisanych terminów")));
            d->b_save->click();
            QVERIFY(d->isVisible());
        });
        page.b_mineral_addClick();
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy_mineral_detail")).toInt(), 0);
    }

    void sortMarkersOrderThePlots()
    {
        PlanFixture f;
        f.addPlot(row({{"rol_dz", QStringLiteral("B")}, {"id_uprawa", 103}}));
        f.addPlot(row({{"rol_dz", QStringLiteral("A")}, {"id_uprawa", 105}}));
        f.addPlot(row({{"rol_dz", QStringLiteral("C")}, {"id_uprawa", 101}}));
        f.openDatasets();
        TPlanPage page(f.dm());
        Dataset &plan = *f.dm().t_plan_nawozovy;
        auto order = [&] {
            QStringList names;
            for (int r = 0; r < plan.recordCount(); ++r)
                names << plan.valueAt(r, QStringLiteral("rol_dz")).toString();
            return names.join(QString());
        };
        // Before any sort marker is applied, the plots stand in the order they were inserted.
        QCOMPARE(order(), QStringLiteral("BAC"));
        page.DBGrid_pn->setSortMarkers({{QStringLiteral("rol_dz"), Qt::AscendingOrder}});
        page.applySortMarkers(page.DBGrid_pn);
        QCOMPARE(order(), QStringLiteral("ABC"));
        page.DBGrid_pn->setSortMarkers({{QStringLiteral("rol_dz"), Qt::DescendingOrder}});
        page.applySortMarkers(page.DBGrid_pn);
        QCOMPARE(order(), QStringLiteral("CBA"));
        // A lookup column orders by the name it shows: Groch, Kukurydza, Pszenica ozima.
        page.DBGrid_pn->setSortMarkers({{QStringLiteral("uprawa"), Qt::AscendingOrder}});
        page.applySortMarkers(page.DBGrid_pn);
        QCOMPARE(order(), QStringLiteral("BAC"));
        page.DBGrid_pn->setSortMarkers({{QStringLiteral("uprawa"), Qt::DescendingOrder}});
        page.applySortMarkers(page.DBGrid_pn);
        QCOMPARE(order(), QStringLiteral("CAB"));
    }

    // The animal coefficient grid is read-only until Open1Click makes the coefficients editable.
    // The group name and the litter-free column stay read-only even then.
    void coefficientCatalogue()
    {
        PlanFixture f;
        f.db().execBatch(QStringLiteral(R"(
            insert into t_group_animal (id, name) values (1, 'Bydło');
            insert into t_type_animal (id, id_group_animal, name, coef_DJP, gl_ob_prod_sz, gl_ob_zaw, bz_gpo_sz, G_c, P_c, Bz_c, So_c)
            values (1, 1, 'Krowy', 1.0, 10, 5, 20, 1, 0, 0, 0);
        )"));
        f.openDatasets();
        // Both lookup datasets are reloaded, so the grid sees the inserted group and type.
        f.dm().t_type_animal->refresh();
        f.dm().t_group_animal->refresh();
        TInfoCalcNaw dialog(f.dm());
        QAbstractItemModelTester tester(dialog.DBGridEh1->model());
        auto index = [&](const char *field) { return dialog.DBGridEh1->model()->index(0, dialog.DBGridEh1->columnOf(QLatin1String(field))); };
        QCOMPARE(index("gl_ob_prod_sz").data().toString(), QStringLiteral("10"));
        // The row's Bz_c is 0 while bz_gpo_sz holds 20, and the cell is shown empty.
        QCOMPARE(index("bz_gpo_sz").data().toString(), QString()); // litter-free does not apply
        QVERIFY(!(index("coef_DJP").flags() & Qt::ItemIsEditable));
        dialog.Open1Click();
        QVERIFY(index("coef_DJP").flags() & Qt::ItemIsEditable);
        QVERIFY(!(index("group_animal_name").flags() & Qt::ItemIsEditable));
        QVERIFY(!(index("bz_gpo_sz").flags() & Qt::ItemIsEditable));
    }
};

// Creates the application and runs every test slot in order, each _data slot supplying rows to its
// test.
QTEST_MAIN(TestPlanPages)
#include "tst_plan_pages.moc"
