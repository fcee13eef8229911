// Group changes of plots and applications: the commands on the plan fixture, and the two
// dialogs driven headless as a user drives them.
#include "PlanFixture.h"

#include "Clock.h"
#include "DBDateEdit.h"
#include "DBGrid.h"
#include "LookupComboBox.h"
#include "TGroupDataChange.h"
#include "TGroupUpdateData_pn.h"
#include "UiErrors.h"
#include "plan/GroupChange.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace kes;
using namespace kes::test;
using namespace kes::ui;
using plan::FertiliserKind;

namespace {

// Finds the row whose displayed text matches and selects it by index through chooseRow. A missing
// box, or text the box does not hold, records a failure that names the text.
void choose(LookupComboBox *box, const QString &text)
{
    QVERIFY(box);
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    box->chooseRow(row);
}

// Shorthand for a one-value query on the fixture's database. The parameters are bound to the `?`
// placeholders, and there are none by default.
QVariant scalar(PlanFixture &f, const QString &sql, const QVariantList &params = {}) { return f.db().scalar(sql, params); }

// Counts every row of a table. The table name is pasted into the SQL as text, because a name
// cannot be bound like a value.
int count(PlanFixture &f, const QString &table)
{
    // Table names come from the tests themselves.
    return scalar(f, QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// Reads one column of one mineral application. The column is pasted into the SQL as text, and the
// application id is bound.
QVariant mineral(PlanFixture &f, qint64 application, const QString &column)
{
    return scalar(f, QStringLiteral("select %1 from t_plan_nawozovy_mineral_detail where id = ?").arg(column), {application});
}

// The same as mineral() but for the natural application table, so tests can check a natural
// application's flags, term, date and amount.
QVariant natural(PlanFixture &f, qint64 application, const QString &column)
{
    return scalar(f, QStringLiteral("select %1 from t_plan_nawozovy_natural_detail where id = ?").arg(column), {application});
}

// Fails the statement that writes an application of this plot, as a full disk or a broken
// file would.
void failWritesOfPlot(PlanFixture &f, qint64 plot)
{
    // A temp trigger lives only on this connection and aborts each insert of a natural application
    // for the given plot, with the text 'zapis odrzucony'. Inserts for other plots and mineral
    // inserts go through. The abort text is what failureKeepsThePlotsBeforeItAndSaysSo later
    // expects to find in the group message.
    f.db().exec(QStringLiteral("create temp trigger fail_natural before insert on t_plan_nawozovy_natural_detail"
                               " when new.id_plan_nawozovy = %1 begin select raise(abort, 'zapis odrzucony'); end")
                    .arg(plot));
}

} // namespace

// Each slot builds its own PlanFixture, so no rows are shared between tests. The dialog tests call
// openDatasets and setUiMessages before they build a dialog, so the dialog sees the rows and its
// messages are recorded.
class TestGroupChange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the clock to 10 April 2024, 9:00, before every slot, so the date pickers' default value
    // checked in dateWindows is fixed. cleanup puts the real clock back for whatever runs next.
    void init() { Clock::setNow(QDateTime(QDate(2024, 4, 10), QTime(9, 0))); }
    void cleanup() { Clock::reset(); }

    // ---- plot group change

    void plotDialogWithNoSelectionChangesNothing()
    {
        PlanFixture f;
        const qint64 plot = f.addPlot();
        f.openDatasets();
        setUiMessages(&f.messages());
        TGroupUpdateData_pn dialog(f.dm());
        // With every control empty the recalculate button starts disabled. It stays disabled until
        // yield, crop and plant kind are all set.
        QVERIFY(!dialog.b_recalc->isEnabled());
        dialog.Edit_plon->setText(QStringLiteral("6"));
        choose(dialog.cb_uprawa, QStringLiteral("Kukurydza"));
        QVERIFY(!dialog.b_recalc->isEnabled()); // the plant kind is still missing
        choose(dialog.cb_type_plant, QStringLiteral("jara"));
        QVERIFY(dialog.b_recalc->isEnabled());
        // An empty selection: the click must leave the plot as the fixture made it, with yield 8.0
        // and crop 101, and must show no message.
        dialog.selectPlots({});
        dialog.b_recalc->click();
        QCOMPARE(f.plot(plot, QStringLiteral("plon_t")).toDouble(), 8.0);
        QCOMPARE(f.plot(plot, QStringLiteral("id_uprawa")).toInt(), 101);
        // An empty selection is neither an error nor a question, so both message lists stay empty.
        QVERIFY(f.messages().shown.isEmpty() && f.messages().errors.isEmpty());
    }

    void plotDialogStoresTypedYieldAndComputes()
    {
        PlanFixture f;
        const qint64 a = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}});
        const qint64 b = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("B")}});
        const qint64 untouched = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("C")}});
        f.openDatasets();
        setUiMessages(&f.messages());
        TGroupUpdateData_pn dialog(f.dm());
        // The yield is typed with a decimal comma, key by key, and must be stored as 7.5.
        QTest::keyClicks(dialog.Edit_plon, QStringLiteral("7,5"));
        choose(dialog.cb_uprawa, QStringLiteral("Kukurydza"));
        choose(dialog.cb_type_plant, QStringLiteral("jara"));
        dialog.selectPlots({a, b});
        dialog.b_recalc->click();
        for (qint64 plot : {a, b}) {
            QCOMPARE(f.plot(plot, QStringLiteral("plon_t")).toDouble(), 7.5);
            // "Kukurydza" is stored as crop 105 and "jara" as plant kind 2, on each selected plot.
            QCOMPARE(f.plot(plot, QStringLiteral("id_uprawa")).toInt(), 105);
            QCOMPARE(f.plot(plot, QStringLiteral("id_type_plant")).toInt(), 2);
            // A non-null Field_2 shows the plot was recomputed after the change, not only updated.
            QVERIFY(!f.plot(plot, QStringLiteral("Field_2")).isNull()); // computed
        }
        // The unselected plot keeps the fixture's yield of 8.0, and its Field_2 stays null because
        // it was never computed.
        QCOMPARE(f.plot(untouched, QStringLiteral("plon_t")).toDouble(), 8.0);
        QVERIFY(f.plot(untouched, QStringLiteral("Field_2")).isNull());
        // The controls are emptied and the button follows them.
        QVERIFY(dialog.Edit_plon->text().isEmpty());
        QVERIFY(dialog.cb_uprawa->keyValue().isNull());
        QVERIFY(!dialog.b_recalc->isEnabled());
    }

    void plotDialogSoilItem()
    {
        PlanFixture f;
        const qint64 complete = f.addPlot();
        const qint64 noCrop = f.addPlot({{QStringLiteral("id_uprawa"), 0}});
        f.openDatasets();
        setUiMessages(&f.messages());
        TGroupUpdateData_pn dialog(f.dm());
        // Choosing the soil item shows the soil group and hides the crop group. The button again
        // starts disabled.
        dialog.rb_soil->setChecked(true);
        QVERIFY(dialog.gb_soil->isVisibleTo(&dialog) && !dialog.gb_crop->isVisibleTo(&dialog));
        QVERIFY(!dialog.b_recalc->isEnabled());
        // One soil class chosen is enough to enable the button. Soil values left unchosen are not
        // written.
        choose(dialog.cb_K2O, QStringLiteral("średnia")); // any one soil value enables
        QVERIFY(dialog.b_recalc->isEnabled());
        dialog.selectPlots({complete, noCrop});
        dialog.b_recalc->click();
        QCOMPARE(f.plot(complete, QStringLiteral("id_z_K2O")).toInt(), 2);
        QCOMPARE(f.plot(noCrop, QStringLiteral("id_z_K2O")).toInt(), 2);
        // P2O5 was not chosen, so the plot keeps the fixture's class 1.
        QCOMPARE(f.plot(complete, QStringLiteral("id_z_P2O5")).toInt(), 1); // not chosen, kept
        QVERIFY(!f.plot(complete, QStringLiteral("K2O_t")).isNull());
        // The plot with crop 0 still takes the new K2O class, but its K2O_t stays null because it
        // is not computed without a crop.
        QVERIFY(f.plot(noCrop, QStringLiteral("K2O_t")).isNull()); // no crop: not computed
    }

    void yieldThatIsNoNumberChangesNothing()
    {
        PlanFixture f;
        const qint64 plot = f.addPlot();
        // "7,5 t" does not parse as a number, so the command fails before any write. No plot is
        // done and the yield stays 8.0.
        const plan::GroupOutcome out = plan::changePlotCrop(f.db(), {plot}, QStringLiteral("7,5 t"), 105, 2);
        QVERIFY(out.failed());
        QCOMPARE(out.done, 0);
        QCOMPARE(f.plot(plot, QStringLiteral("plon_t")).toDouble(), 8.0);
        const QString message = plan::groupMessage(out, QStringLiteral("Zmieniono działki: %1 z %2."));
        // The message starts with the group error text, says nothing was changed, and echoes the
        // rejected input so the user can see what was refused.
        QVERIFY(message.startsWith(QStringLiteral("Błąd modyfikacji danych grupy. Spróbuj ponownie")));
        QVERIFY(message.contains(QStringLiteral("Nic nie zostało zmienione.")));
        QVERIFY(message.contains(QStringLiteral("7,5 t")));
    }

    // ---- adding applications

    void addSkipsPlotsWithoutCropYieldOrKind_data()
    {
        // Each row zeroes one of the three columns that an application needs on the middle plot.
        QTest::addColumn<QString>("column");
        QTest::newRow("no crop") << QStringLiteral("id_uprawa");
        QTest::newRow("no yield") << QStringLiteral("plon_t");
        QTest::newRow("no plant kind") << QStringLiteral("id_type_plant");
    }
    void addSkipsPlotsWithoutCropYieldOrKind()
    {
        QFETCH(QString, column);
        PlanFixture f;
        const qint64 a = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}});
        // The middle plot lacks only the column of the current row. The plots on either side are
        // complete.
        const qint64 lacking = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("B")}, {column, 0}});
        const qint64 c = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("C")}});
        f.openDatasets();
        setUiMessages(&f.messages());
        TGroupDataChange dialog(f.dm());
        choose(dialog.add_natural->cb_term, QStringLiteral("jesień"));
        choose(dialog.add_natural->cb_naw, QStringLiteral("Obornik bydlęcy"));
        // Term and fertiliser are chosen but the amount is still empty, so the add button stays
        // disabled.
        QVERIFY(!dialog.b_add->isEnabled()); // the amount is missing
        QTest::keyClicks(dialog.add_natural->Edit_col, QStringLiteral("20,5"));
        QVERIFY(dialog.b_add->isEnabled());
        // Ticking the actual-date box is stored as chk_fact_data 1, while chk_full_data stays 0.
        dialog.add_natural->chk_fact_data->setChecked(true);
        dialog.selectPlots({a, lacking, c});
        dialog.b_add->click();

        // Three plots were selected and two rows were written: the plot lacking crop, yield or
        // kind is skipped.
        QCOMPARE(count(f, QStringLiteral("t_plan_nawozovy_natural_detail")), 2);
        QCOMPARE(scalar(f, QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail where id_plan_nawozovy = ?"), {lacking})
                     .toInt(),
                 0);
        // The skip is silent: no message is shown and no error is recorded.
        QVERIFY(f.messages().shown.isEmpty() && f.messages().errors.isEmpty()); // skipped without a message
        const QVariantMap stored = f.db().selectAll(QStringLiteral("select * from t_plan_nawozovy_natural_detail order by id")).first();
        QCOMPARE(stored.value(QStringLiteral("col_naw_natur_tn")).toDouble(), 20.5);
        QCOMPARE(stored.value(QStringLiteral("id_term")).toInt(), 1);
        // No application existed, so the date is the first day of the autumn window for client 1,
        // which dateWindows gives as 1 July 2023.
        QCOMPARE(stored.value(QStringLiteral("data_add_natural")).toString(), QStringLiteral("01.07.2023"));
        QCOMPARE(stored.value(QStringLiteral("chk_fact_data")).toInt(), 1);
        QCOMPARE(stored.value(QStringLiteral("chk_full_data")).toInt(), 0);
        // The plots' nitrogen and the manure's balance follow: 20.5 t/ha x 2.5 ha on two plots.
        QCOMPARE(f.plot(a, QStringLiteral("Daw_nn_N_all")).toDouble(), 102.5);
        // The balance is 20.5 t/ha x 2.5 ha x 2 plots = 102.5 t. The plot's 102.5 kg N/ha is a
        // different figure that happens to match: 20.5 x 5 kg N/t, the content shown by 10 t
        // giving 50 kg N in the failure test.
        QCOMPARE(scalar(f, QStringLiteral("select col_inv from t_list_natural where id = 1100 and id_info = 1 and id_year = 902")).toDouble(),
                 102.5);
        // The controls are emptied; the applications list shows the new rows.
        QVERIFY(dialog.add_natural->Edit_col->text().isEmpty());
        // Adding empties the term, so the date picker goes back to disabled, like the add button.
        QVERIFY(!dialog.add_natural->DateTimePicker->isEnabled());
        QVERIFY(!dialog.b_add->isEnabled());
        // The applications grid is reloaded after adding and lists the two new rows.
        QCOMPARE(dialog.Grid_applications->rowCount(), 2);
    }

    void mineralAmountOnTheArea_data()
    {
        QTest::addColumn<double>("area");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("onArea");
        // The amount on the area is the typed kg/ha times the plot's area: 2.5 x 150 = 375 and
        // 0.333 x 150 = 49.95. "12,345" on 1 ha is read with a decimal comma and stored as 12.35,
        // with two decimals.
        QTest::newRow("2.5 ha") << 2.5 << QStringLiteral("150") << 375.0;
        QTest::newRow("0.333 ha") << 0.333 << QStringLiteral("150") << 49.95;
        QTest::newRow("decimal comma") << 1.0 << QStringLiteral("12,345") << 12.35;
    }
    void mineralAmountOnTheArea()
    {
        QFETCH(double, area);
        QFETCH(QString, typed);
        QFETCH(double, onArea);
        PlanFixture f;
        const qint64 plot = f.addPlot({{QStringLiteral("pow_h"), area}});
        // The command is called directly, without the dialog. The date is given as a QDate and
        // stored as dd.mm.yyyy text.
        plan::NewApplication app;
        app.kind = FertiliserKind::Mineral;
        app.term = 2;
        app.date = QDate(2024, 3, 15);
        app.fertiliser = 1;
        app.amountText = typed;
        const plan::GroupOutcome out = plan::addApplications(f.db(), 1, Y2024, {plot}, app);
        QCOMPARE(out.done, 1);
        QCOMPARE(scalar(f, QStringLiteral("select col_naw_mineral_tn_pow from t_plan_nawozovy_mineral_detail")).toDouble(), onArea);
        QCOMPARE(scalar(f, QStringLiteral("select data_add_mineral from t_plan_nawozovy_mineral_detail")).toString(),
                 QStringLiteral("15.03.2024"));
        // This is the fertiliser's only application, so its applied stock equals the amount on the
        // area.
        QCOMPARE(scalar(f, QStringLiteral("select col_inv from t_list_mineral_nitr_fert where id = 1")).toDouble(), onArea);
    }

    void failureKeepsThePlotsBeforeItAndSaysSo()
    {
        PlanFixture f;
        const qint64 a = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}});
        const qint64 b = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("B")}});
        const qint64 c = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("C")}});
        // Plot B's insert will abort. A is written before it, and C comes after it in the order
        // passed.
        failWritesOfPlot(f, b);
        plan::NewApplication app;
        app.term = 1;
        app.date = QDate(2023, 9, 1);
        app.fertiliser = 1100;
        app.amountText = QStringLiteral("10");
        const plan::GroupOutcome out = plan::addApplications(f.db(), 1, Y2024, {a, b, c}, app);
        QVERIFY(out.failed());
        // One plot is done: A keeps its row, B's failed insert is not written, and C gets no
        // application and no computed nitrogen.
        QCOMPARE(out.done, 1);
        QCOMPARE(scalar(f, QStringLiteral("select group_concat(id_plan_nawozovy) from t_plan_nawozovy_natural_detail")).toString(),
                 QString::number(a));
        // 10 t/ha of manure gives 50 kg N/ha on A.
        QCOMPARE(f.plot(a, QStringLiteral("Daw_nn_N_all")).toDouble(), 50.0);
        QVERIFY(f.plot(c, QStringLiteral("Daw_nn_N_all")).isNull());
        // The balance counts what is stored.
        QCOMPARE(scalar(f, QStringLiteral("select col_inv from t_list_natural where id = 1100 and id_info = 1 and id_year = 902")).toDouble(),
                 25.0);
        // The message joins the group error text, the count "1 z 3" filled into the given pattern,
        // the note that the rest were not changed, and the database's abort text.
        const QString message = plan::groupMessage(out, QStringLiteral("Dodano nawóz na działkach: %1 z %2 wybranych."));
        QVERIFY(message.contains(QStringLiteral("Błąd modyfikacji danych grupy. Spróbuj ponownie")));
        QVERIFY(message.contains(QStringLiteral("Dodano nawóz na działkach: 1 z 3 wybranych. Pozostałe nie zostały zmienione.")));
        QVERIFY(message.contains(QStringLiteral("zapis odrzucony")));
    }

    void plotThatCannotBeComputedKeepsItsState()
    {
        PlanFixture f;
        const qint64 a = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}});
        // A plot with no soil category cannot be computed.
        const qint64 noSoil = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("B")}, {QStringLiteral("id_kat_gleby"), QVariant()}});
        plan::NewApplication app;
        app.term = 1;
        app.date = QDate(2023, 9, 1);
        app.fertiliser = 1100;
        app.amountText = QStringLiteral("10");
        // The uncomputable plot comes first, so this also checks that processing goes on to A
        // after it.
        const plan::GroupOutcome out = plan::addApplications(f.db(), 1, Y2024, {noSoil, a}, app);
        // An uncomputable plot is not a failure. It is counted in notComputed and gets no
        // application row.
        QVERIFY(!out.failed());
        QCOMPARE(out.done, 1);
        QCOMPARE(out.notComputed.size(), 1);
        QCOMPARE(scalar(f, QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail where id_plan_nawozovy = ?"), {noSoil})
                     .toInt(),
                 0);
        QCOMPARE(scalar(f, QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail where id_plan_nawozovy = ?"), {a}).toInt(),
                 1);
        const QString message = plan::groupMessage(out, QStringLiteral("Dodano nawóz na działkach: %1 z %2 wybranych."));
        QVERIFY(message.contains(QStringLiteral("Bez zmian pozostały działki, których nie można przeliczyć")));
        // The message names the plots left unchanged, and its reason mentions the soil category,
        // matched without regard to case.
        QVERIFY(message.contains(QStringLiteral("kategori"), Qt::CaseInsensitive));
    }

    // ---- changing and removing applications

    void amountChangeUsesTheApplicationsOwnPlot()
    {
        PlanFixture f;
        const qint64 a = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}, {QStringLiteral("pow_h"), 2.5}});
        const qint64 b = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("B")}, {QStringLiteral("pow_h"), 0.333}});
        const qint64 onA = f.addMineral(a, 1, 100);
        const qint64 onB = f.addMineral(b, 1, 100);
        f.openDatasets();
        // A is made the register's current plot, so the test can show that a change to B uses B's
        // own area and not A's.
        QVERIFY(f.dm().t_plan_nawozovy->locate(QStringLiteral("id"), a)); // A is the register's current plot
        setUiMessages(&f.messages());
        TGroupDataChange dialog(f.dm());
        // Page 1 holds the change controls. The change button stays disabled until a kind and an
        // amount are given.
        dialog.PageControl->setCurrentIndex(1);
        QVERIFY(!dialog.b_change->isEnabled());
        dialog.rb_change_mineral->setChecked(true);
        QCOMPARE(dialog.Grid_applications->rowCount(), 2);
        // In the mineral list, column 7 is headed as the amount in kg/ha.
        QCOMPARE(dialog.Grid_applications->horizontalHeaderItem(7)->text(), QStringLiteral("Ilość w kg/ha"));
        QTest::keyClicks(dialog.change_mineral->Edit_col, QStringLiteral("150"));
        QVERIFY(dialog.b_change->isEnabled());
        dialog.selectApplications({onB});
        dialog.b_change->click();
        QCOMPARE(mineral(f, onB, QStringLiteral("col_naw_mineral_tn_ga")).toDouble(), 150.0);
        // 150 kg/ha x B's 0.333 ha = 49.95 kg on the area. A's row keeps its 100.
        QCOMPARE(mineral(f, onB, QStringLiteral("col_naw_mineral_tn_pow")).toDouble(), 49.95);
        QCOMPARE(mineral(f, onA, QStringLiteral("col_naw_mineral_tn_ga")).toDouble(), 100.0);
        // Plot B and the fertiliser's balance follow: 250 + 49.95 kg applied.
        QCOMPARE(f.plot(b, QStringLiteral("Daw_nm_N_all")).toDouble(), 51.0);
        // Fertiliser 1 carries 34 % N (200 kg gave 68 kg N in the farm test), so B gets 150 x 0.34
        // = 51 kg N/ha. The balance is A's 100 x 2.5 = 250 plus B's 49.95.
        QCOMPARE(scalar(f, QStringLiteral("select col_inv from t_list_mineral_nitr_fert where id = 1")).toDouble(), 299.95);
        // Unlike adding, a change leaves the typed values in place for the next selection.
        QCOMPARE(dialog.change_mineral->Edit_col->text(), QStringLiteral("150")); // the choices stay
    }

    void uncheckedBoxesKeepTheirFlags_data()
    {
        QTest::addColumn<int>("fact");
        QTest::addColumn<int>("full");
        QTest::addColumn<bool>("tickFact");
        QTest::addColumn<bool>("tickFull");
        QTest::addColumn<int>("factAfter");
        QTest::addColumn<int>("fullAfter");
        // An unticked box keeps whatever flag the row had. A ticked box sets its own flag to 1 and
        // leaves the other as it was.
        QTest::newRow("both unticked keep 1 and 0") << 1 << 0 << false << false << 1 << 0;
        QTest::newRow("both unticked keep 0 and 1") << 0 << 1 << false << false << 0 << 1;
        QTest::newRow("ticked actual date sets it") << 0 << 0 << true << false << 1 << 0;
        QTest::newRow("ticked full date sets it, actual kept") << 1 << 0 << false << true << 1 << 1;
    }
    void uncheckedBoxesKeepTheirFlags()
    {
        QFETCH(int, fact);
        QFETCH(int, full);
        QFETCH(bool, tickFact);
        QFETCH(bool, tickFull);
        QFETCH(int, factAfter);
        QFETCH(int, fullAfter);
        PlanFixture f;
        const qint64 plot = f.addPlot();
        const qint64 app = f.addNatural(plot, 1100, 10, 1);
        // The row's stored flags are set to the values of the current data row before the change.
        f.db().exec(QStringLiteral("update t_plan_nawozovy_natural_detail set chk_fact_data = ?, chk_full_data = ?"), {fact, full});
        plan::ApplicationChange change;
        change.amountText = QStringLiteral("12");
        change.setActualDate = tickFact;
        change.setFullDate = tickFull;
        // The change carries only an amount and the two ticks. Term, date and fertiliser are left
        // as they were.
        QCOMPARE(plan::changeApplications(f.db(), 1, Y2024, {app}, change).done, 1);
        QCOMPARE(natural(f, app, QStringLiteral("chk_fact_data")).toInt(), factAfter);
        QCOMPARE(natural(f, app, QStringLiteral("chk_full_data")).toInt(), fullAfter);
        QCOMPARE(natural(f, app, QStringLiteral("col_naw_natur_tn")).toDouble(), 12.0);
    }

    void changeTermFertiliserAndBalances()
    {
        PlanFixture f;
        const qint64 plot = f.addPlot();
        const qint64 app = f.addNatural(plot, 1100, 10, 1);
        // A second manure application on the same plot that is not changed. It keeps fertiliser
        // 1100 in the balance.
        f.addNatural(plot, 1100, 4, 1, QStringLiteral("02.09.2023"));
        plan::ApplicationChange change;
        change.term = 2;
        change.date = QDate(2024, 3, 20);
        change.fertiliser = 1400;
        QCOMPARE(plan::changeApplications(f.db(), 1, Y2024, {app}, change).done, 1);
        QCOMPARE(natural(f, app, QStringLiteral("id_term")).toInt(), 2);
        QCOMPARE(natural(f, app, QStringLiteral("data_add_natural")).toString(), QStringLiteral("20.03.2024"));
        QCOMPARE(natural(f, app, QStringLiteral("id_naw_natural")).toInt(), 1400);
        // Both the new and the former fertiliser's balances follow.
        const QString applied = QStringLiteral("select col_inv from t_list_natural where id = ? and id_info = 1 and id_year = 902");
        // Slurry now holds 10 x 2.5 = 25 t. Manure drops to the remaining 4 x 2.5 = 10 t, so the
        // former fertiliser is recomputed as well as the new one.
        QCOMPARE(scalar(f, applied, {1400}).toDouble(), 25.0);
        QCOMPARE(scalar(f, applied, {1100}).toDouble(), 10.0);
    }

    void removeSelectedAsksAndRecomputes()
    {
        PlanFixture f;
        const qint64 plot = f.addPlot();
        const qint64 first = f.addMineral(plot, 1, 100);
        const qint64 second = f.addMineral(plot, 2, 50);
        f.openDatasets();
        setUiMessages(&f.messages());
        TGroupDataChange dialog(f.dm());
        dialog.PageControl->setCurrentIndex(1);
        dialog.rb_change_mineral->setChecked(true);
        dialog.selectApplications({first});
        // The recorded messages answer the next question with no. The question is asked, and both
        // rows remain.
        f.messages().answers = {false};
        dialog.b_delete->click();
        QCOMPARE(f.messages().asked,
                 QStringList{QStringLiteral("Czy na pewno chcesz usunąć wybrane wpisy z rejestru nawozów mineralnych?")});
        QCOMPARE(count(f, QStringLiteral("t_plan_nawozovy_mineral_detail")), 2);
        // The application is selected again before the second click, which is answered yes.
        dialog.selectApplications({first});
        f.messages().answers = {true};
        dialog.b_delete->click();
        QCOMPARE(scalar(f, QStringLiteral("select group_concat(id) from t_plan_nawozovy_mineral_detail")).toString(),
                 QString::number(second));
        QCOMPARE(dialog.Grid_applications->rowCount(), 1);
        // Only the urea remains: 50 kg x 46 % = 23 kg N. Fertiliser 1 drops to 0 applied.
        QCOMPARE(f.plot(plot, QStringLiteral("Daw_nm_N_all")).toDouble(), 23.0); // 50 kg x 46 %
        QCOMPARE(scalar(f, QStringLiteral("select col_inv from t_list_mineral_nitr_fert where id = 1")).toDouble(), 0.0);
    }

    // ---- the date windows

    void dateWindows_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<bool>("mineralKind");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // For client 1, autumn runs from 1 July and ends 30 November for natural fertilisers but
        // 31 October for mineral ones. Spring runs from 1 March to 30 June for both.
        QTest::newRow("natural autumn") << 1 << false << QStringLiteral("jesień") << QDate(2023, 7, 1) << QDate(2023, 11, 30);
        QTest::newRow("natural spring") << 1 << false << QStringLiteral("wiosna") << QDate(2024, 3, 1) << QDate(2024, 6, 30);
        QTest::newRow("mineral autumn") << 1 << true << QStringLiteral("jesień") << QDate(2023, 7, 1) << QDate(2023, 10, 31);
        QTest::newRow("mineral spring") << 1 << true << QStringLiteral("wiosna") << QDate(2024, 3, 1) << QDate(2024, 6, 30);
        QTest::newRow("commune without dates, natural autumn") << 2 << false << QStringLiteral("jesień") << QDate(2023, 7, 1)
                                                               << QDate(2023, 11, 30);
        // Client 2 has no commune dates. Natural autumn still gets its window, but spring gets
        // none, shown by invalid dates.
        QTest::newRow("commune without dates, spring") << 2 << true << QStringLiteral("wiosna") << QDate() << QDate();
    }
    void dateWindows()
    {
        QFETCH(int, client);
        QFETCH(bool, mineralKind);
        QFETCH(QString, term);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        PlanFixture f;
        f.openDatasets();
        // The client row made current here decides which window the pickers get.
        QVERIFY(f.dm().t_info_n_natur->locate(QStringLiteral("id"), client));
        setUiMessages(&f.messages());
        TGroupDataChange dialog(f.dm());
        // Both pages limit their pickers the same way.
        for (TApplicationControls *c : mineralKind ? QList<TApplicationControls *>{dialog.add_mineral, dialog.change_mineral}
                                                   : QList<TApplicationControls *>{dialog.add_natural, dialog.change_natural}) {
            // Until a term is chosen the picker is disabled and shows today's date from the pinned
            // clock.
            QVERIFY(!c->DateTimePicker->isEnabled());
            QCOMPARE(c->DateTimePicker->value(), QDate(2024, 4, 10)); // today until a term is chosen
            choose(c->cb_term, term);
            // With no window the picker stays disabled, the term reads back as 0, and the last
            // message asks for the commune dates.
            if (!first.isValid()) {
                QVERIFY(!c->DateTimePicker->isEnabled());
                QCOMPARE(c->term(), 0);
                QVERIFY(f.messages().shown.last().contains(QStringLiteral("Uzupełnij daty gminy")));
                continue;
            }
            QVERIFY(c->DateTimePicker->isEnabled());
            QCOMPARE(c->DateTimePicker->firstDate(), first);
            QCOMPARE(c->DateTimePicker->lastDate(), last);
            // With no current application the picker starts on the window's first day.
            QCOMPARE(c->DateTimePicker->value(), first); // no current application: the first day
        }
    }

    void dateWindowStartsAtTheCurrentApplicationsDate()
    {
        PlanFixture f;
        const qint64 plot = f.addPlot();
        // An existing autumn application dated 15 October makes the picker start there instead of
        // on 1 July.
        f.addNatural(plot, 1100, 10, 1, QStringLiteral("15.10.2023"));
        f.openDatasets();
        setUiMessages(&f.messages());
        TGroupDataChange dialog(f.dm());
        choose(dialog.add_natural->cb_term, QStringLiteral("jesień"));
        QCOMPARE(dialog.add_natural->DateTimePicker->value(), QDate(2023, 10, 15));
    }

    void applicationListShowsAPlotsFiguresOnce()
    {
        PlanFixture f;
        // The plot's natural nitrogen is preset to 180 kg N/ha to trigger the warning styling.
        const qint64 a = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}, {QStringLiteral("Daw_nn_N_all"), 180.0}});
        f.addNatural(a, 1100, 10, 1);
        f.addNatural(a, 1400, 5, 2, QStringLiteral("10.03.2024"));
        f.db().exec(QStringLiteral("update t_plan_nawozovy_natural_detail set chk_fact_data = 1 where id_naw_natural = 1400"));
        f.openDatasets();
        setUiMessages(&f.messages());
        TGroupDataChange dialog(f.dm());
        QTableWidget *t = dialog.Grid_applications;
        QCOMPARE(t->rowCount(), 2);
        // Numbers are shown with a decimal comma and two decimals. The plot's area appears on its
        // first row only.
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("2,50"));
        QVERIFY(t->item(1, 1)->text().isEmpty()); // the plot's area on its first row only
        // Column 8 is the amount on the area: 10 t/ha x 2.5 ha = 25.
        QCOMPARE(t->item(0, 8)->text(), QStringLiteral("25,00")); // 10 t/ha on 2.5 ha
        // The plot's 180 kg N/ha is shown in the warning colour and in bold.
        QCOMPARE(t->item(0, 9)->foreground().color(), GridColors::warning); // 180 kg N/ha
        QVERIFY(t->item(0, 9)->font().bold());
        // The second row, whose chk_fact_data was set to 1, shows its date in the actual-date
        // colour and a tick in column 11.
        QCOMPARE(t->item(1, 5)->foreground().color(), GridColors::actualDate);
        QCOMPARE(t->item(1, 11)->text(), QStringLiteral("✔"));
    }

    // Dates are stored as dd.mm.yyyy: the list orders them by the calendar, not as text.
    void applicationListInCalendarOrder()
    {
        PlanFixture f;
        const qint64 a = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}});
        f.addNatural(a, 1100, 10, 1, QStringLiteral("05.10.2023"));
        f.addNatural(a, 1100, 5, 1, QStringLiteral("20.09.2023"));
        // The dates are inserted out of calendar order within each kind, so a text sort of
        // dd.mm.yyyy would put "02.04.2024" before "15.03.2024".
        f.addMineral(a, 1, 100, 2, QStringLiteral("02.04.2024"));
        f.addMineral(a, 1, 50, 2, QStringLiteral("15.03.2024"));
        const auto dates = [&f](FertiliserKind kind) {
            QStringList out;
            for (const QVariantMap &row : applicationList(f.db(), kind, 1, Y2024))
                out << row.value(QStringLiteral("data_add")).toString();
            return out;
        };
        // Each kind is listed separately, earliest date first.
        QCOMPARE(dates(FertiliserKind::Natural), (QStringList{QStringLiteral("20.09.2023"), QStringLiteral("05.10.2023")}));
        QCOMPARE(dates(FertiliserKind::Mineral), (QStringList{QStringLiteral("15.03.2024"), QStringLiteral("02.04.2024")}));
    }
};

// QTEST_MAIN creates the QApplication that the dialogs under test need.
QTEST_MAIN(TestGroupChange)
#include "tst_group_change.moc"
