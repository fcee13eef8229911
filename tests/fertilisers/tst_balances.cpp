// Stock balances of the natural and mineral lists and the contents copied from the catalogue.
#include "FertFixture.h"

#include "fertilisers/Balances.h"

#include <QTest>

using namespace kes;
using namespace kes::test;

using Applications = QList<QPair<double, double>>; // dose per ha, area in ha
// Registers the list of (dose per ha, area in ha) pairs as a meta-type, so a data row can carry it
// through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Applications)

class TstBalances : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void naturalBalance_data();
    void naturalBalance();
    void onlyTheClientsYearCounts();
    void zeroQuantityGivesEmptyShare();
    void saldoOfEveryRowFromStoredValues();
    void mineralBalance_data();
    // Minerals have no sold column, so saldo = quantity − applied and share = applied / quantity ×
    // 100.
    void mineralBalance();
    void contentsFromCatalogue();
    void listDatasetRefreshed();
};

// Each row traces applied = sum of dose × area, saldo = quantity − applied − sold and share =
// (applied + sold) / quantity × 100. For the first row, 20 × 1.5 + 20 × 2.25 = 75, then 100 − 75 −
// 10 = 15, and (75 + 10) / 100 gives 85 %.
void TstBalances::naturalBalance_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<Applications>("applications");
    QTest::addColumn<double>("sold");
    QTest::addColumn<double>("applied");
    QTest::addColumn<double>("saldo");
    QTest::addColumn<QVariant>("share");

    QTest::newRow("used 75, sold 10") << 100.0 << Applications{{20, 1.5}, {20, 2.25}} << 10.0 << 75.0 << 15.0 << QVariant(85.0);
    QTest::newRow("96 used or sold") << 100.0 << Applications{{20, 4.3}} << 10.0 << 86.0 << 4.0 << QVariant(96.0);
    // 10.51 t/ha on 10 ha gives 105.1, more than the 100 held, so the saldo goes negative and the
    // share passes 100 instead of being capped.
    QTest::newRow("over-used") << 100.0 << Applications{{10.51, 10}} << 0.0 << 105.1 << -5.1 << QVariant(105.1);
    // With a non-zero quantity and nothing used, the share is the number 0, not the null share
    // that a zero quantity gives.
    QTest::newRow("nothing applied") << 40.0 << Applications{} << 0.0 << 0.0 << 40.0 << QVariant(0.0);
    // Each application is rounded on its own: 3 x 0.13, not round(0.375).
    QTest::newRow("rounded per application") << 1.0 << Applications{{0.125, 1}, {0.125, 1}, {0.125, 1}} << 0.0 << 0.39
                                             << 0.61 << QVariant(39.0);
    // Sold alone counts toward the share: 7.5 of 30 is 25 %, with 22.5 left.
    QTest::newRow("only sold") << 30.0 << Applications{} << 7.5 << 0.0 << 22.5 << QVariant(25.0);
}

// Builds one list row of code 11001 for the farm, one plot per application sized to its area, and
// a contract only when something is sold. It then recalculates just that code and reads back the
// stored columns.
void TstBalances::naturalBalance()
{
    QFETCH(double, quantity);
    QFETCH(Applications, applications);
    QFETCH(double, sold);
    FertFixture f;
    f.listRow(11001, quantity);
    for (const auto &[dose, area] : applications)
        f.naturalApplication(f.plot(area), 11001, dose);
    // A zero sale adds no contract at all, so the sold column must come out 0 when there are no
    // contract lines.
    if (sold != 0)
        f.sale(11001, sold);

    recalc_nn(f.dm(), Farm, Year2024, QStringLiteral("11001"));

    QTEST(f.natural(11001, QStringLiteral("col_inv")).toDouble(), "applied");
    // Sold is compared with the input itself, because the recalculation takes col_p from the
    // contract quantity.
    QCOMPARE(f.natural(11001, QStringLiteral("col_p")).toDouble(), sold);
    QTEST(f.natural(11001, QStringLiteral("saldo")).toDouble(), "saldo");
    QTEST(f.natural(11001, QStringLiteral("Proc_saldo")), "share");
}

// Of four applications and three sales of the same code, only those of the farm, 2024 and code
// 11001 count. That gives 10 t/ha on 2 ha = 20 applied and 5 sold, so 100 − 20 − 5 = 75.
void TstBalances::onlyTheClientsYearCounts()
{
    FertFixture f;
    f.listRow(11001, 100);
    f.listRow(11001, 100, 0, 0, OtherFarm);
    f.listRow(11002, 50);
    f.naturalApplication(f.plot(2), 11001, 10);             // counts: 20
    f.naturalApplication(f.plot(2), 11002, 10);             // another fertiliser
    f.naturalApplication(f.plot(3, OtherFarm), 11001, 10);  // another farm
    f.naturalApplication(f.plot(4, Farm, Year2023), 11001, 10); // another year
    f.sale(11001, 5);
    f.sale(11001, 6, OtherFarm);
    f.sale(11001, 7, Farm, Year2023);

    recalc_nn(f.dm(), Farm, Year2024, QStringLiteral("11001"));

    QCOMPARE(f.natural(11001, QStringLiteral("col_inv")).toDouble(), 20.0);
    QCOMPARE(f.natural(11001, QStringLiteral("col_p")).toDouble(), 5.0);
    QCOMPARE(f.natural(11001, QStringLiteral("saldo")).toDouble(), 75.0);
    // The other farm's row of the same code is untouched.
    QCOMPARE(f.natural(11001, QStringLiteral("col_inv"), OtherFarm).toDouble(), 0.0);
    // The other farm's saldo stays at the 100 it was written with, though a 6 t sale and a 30 t
    // application of its own exist.
    QCOMPARE(f.natural(11001, QStringLiteral("saldo"), OtherFarm).toDouble(), 100.0);
}

// A zero quantity gives a null share on the recalculated row and on row 40002 beside it, not a
// division by zero. The saldo still goes negative: 0 − 1 t/ha × 2 ha = −2.
void TstBalances::zeroQuantityGivesEmptyShare()
{
    FertFixture f;
    f.listRow(40001, 0);
    f.listRow(40002, 0);
    f.naturalApplication(f.plot(2), 40001, 1);
    recalc_nn(f.dm(), Farm, Year2024, QStringLiteral("40001"));
    QVERIFY(f.natural(40001, QStringLiteral("Proc_saldo")).isNull());
    QVERIFY(f.natural(40002, QStringLiteral("Proc_saldo")).isNull());
    QCOMPARE(f.natural(40001, QStringLiteral("saldo")).toDouble(), -2.0);
}

void TstBalances::saldoOfEveryRowFromStoredValues()
{
    FertFixture f;
    f.listRow(11001, 100);
    f.listRow(11002, 80);
    // Writes stored values and a stale saldo of 999 straight into row 11002, so only a
    // recomputation from col_inv and col_p can give the expected result.
    f.db().exec(QStringLiteral("update t_list_natural set col_inv = 30, col_p = 10, saldo = 999 where id = 11002"));
    // The call names code 11001, yet 11002 is recomputed too: 80 − 30 − 10 = 40 left and (30 + 10)
    // / 80 = 50 %, with the 999 overwritten. Row 11001, with nothing applied or sold, keeps 100.
    update_saldo_nn(f.dm(), Farm, Year2024, QStringLiteral("11001"));
    QCOMPARE(f.natural(11002, QStringLiteral("saldo")).toDouble(), 40.0);
    QCOMPARE(f.natural(11002, QStringLiteral("Proc_saldo")).toDouble(), 50.0);
    QCOMPARE(f.natural(11001, QStringLiteral("saldo")).toDouble(), 100.0);
}

// The first row traces the formulas: 120 kg/ha × 2 ha = 240 applied, 500 − 240 = 260 left, and 240
// / 500 = 48 %.
void TstBalances::mineralBalance_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<Applications>("applications");
    QTest::addColumn<double>("applied");
    QTest::addColumn<double>("saldo");
    QTest::addColumn<QVariant>("share");

    QTest::newRow("500 kg, 120 kg/ha on 2 ha") << 500.0 << Applications{{120, 2}} << 240.0 << 260.0 << QVariant(48.0);
    // 150 × 1.25 = 187.5 and 100 × 3.333 = 333.3 give 520.8 applied, so 479.2 is left and 52.08 %
    // is stored as 52.1.
    QTest::newRow("two plots") << 1000.0 << Applications{{150, 1.25}, {100, 3.333}} << 520.8 << 479.2 << QVariant(52.1);
    QTest::newRow("not applied") << 300.0 << Applications{} << 0.0 << 300.0 << QVariant(0.0);
    // Nothing bought gives an empty share, as a zero natural quantity does, and a saldo of −100.
    QTest::newRow("nothing bought") << 0.0 << Applications{{100, 1}} << 100.0 << -100.0 << QVariant();
}

// A second fertiliser with 200 kg and its own 50 kg/ha application checks that recalc_nm, given
// only an id and no client or year, touches just that id.
void TstBalances::mineralBalance()
{
    QFETCH(double, quantity);
    QFETCH(Applications, applications);
    FertFixture f;
    const qint64 id = f.mineralRow(QStringLiteral("Saletra amonowa 34"), quantity);
    const qint64 other = f.mineralRow(QStringLiteral("Polifoska 6"), 200);
    for (const auto &[dose, area] : applications)
        f.mineralApplication(f.plot(area), id, dose);
    f.mineralApplication(f.plot(1), other, 50);

    recalc_nm(f.dm(), QString::number(id));

    QTEST(f.mineral(id, QStringLiteral("col_inv")).toDouble(), "applied");
    QTEST(f.mineral(id, QStringLiteral("saldo")).toDouble(), "saldo");
    QTEST(f.mineral(id, QStringLiteral("Proc_saldo")), "share");
    // Another fertiliser's applications were not recomputed; its left quantity is from its stored values.
    QCOMPARE(f.mineral(other, QStringLiteral("col_inv")).toDouble(), 0.0);
    QCOMPARE(f.mineral(other, QStringLiteral("saldo")).toDouble(), 200.0);
}

// All four contents of every row are first set to 9, so a 9 still there after update_h_el_nn shows
// the catalogue was not applied to that row.
void TstBalances::contentsFromCatalogue()
{
    FertFixture f;
    f.listRow(11001, 10);                 // generated row with a catalogue code
    f.listRow(11002, 10);                 // catalogue row with an empty calcium
    f.listRow(11003, 10);                 // no catalogue entry
    f.db().exec(QStringLiteral("update t_list_natural set col_P2O5 = 9, col_K2O = 9, col_Mg = 9, col_CaO = 9"));
    f.listRow(11001, 5, 1, 0, Farm);      // a bought row with the same code keeps its contents
    f.db().exec(QStringLiteral("update t_list_natural set col_P2O5 = 7 where chk_zakup = 1"));

    for (const char *code : {"11001", "11002", "11003"})
        update_h_el_nn(f.dm(), Farm, Year2024, QLatin1String(code));

    // Only the generated row of 11001 (chk_zakup 0) takes the catalogue values 2.8, 6.5, 1.5 and
    // 4.3.
    const auto generated = f.db().selectAll(QStringLiteral(
        "select col_P2O5, col_K2O, col_Mg, col_CaO from t_list_natural where id = 11001 and chk_zakup = 0"));
    QCOMPARE(generated.size(), 1);
    QCOMPARE(generated[0].value(QStringLiteral("col_P2O5")).toDouble(), 2.8);
    QCOMPARE(generated[0].value(QStringLiteral("col_K2O")).toDouble(), 6.5);
    QCOMPARE(generated[0].value(QStringLiteral("col_Mg")).toDouble(), 1.5);
    QCOMPARE(generated[0].value(QStringLiteral("col_CaO")).toDouble(), 4.3);
    QCOMPARE(f.db().scalar(QStringLiteral("select col_P2O5 from t_list_natural where chk_zakup = 1")).toDouble(), 7.0);
    // An empty calcium in the catalogue is stored as 0, not left at 9.
    QCOMPARE(f.natural(11002, QStringLiteral("col_CaO")).toDouble(), 0.0);
    // With no catalogue entry, 11003 keeps the 9 written before.
    QCOMPARE(f.natural(11003, QStringLiteral("col_P2O5")).toDouble(), 9.0);
}

// Each dataset is refreshed and positioned on its row before recalculating, and the checks read
// that open record. So recalc_nn and recalc_nm must leave it current on the same row, showing 100
// − 25 × 1 = 75 and 500 − 120 × 2 = 260.
void TstBalances::listDatasetRefreshed()
{
    FertFixture f;
    f.listRow(11001, 100);
    f.dm().t_list_natural->refresh();
    QVERIFY(f.dm().t_list_natural->locate(QStringLiteral("id"), 11001));
    f.naturalApplication(f.plot(1), 11001, 25);
    recalc_nn(f.dm(), Farm, Year2024, QStringLiteral("11001"));
    QCOMPARE(f.dm().t_list_natural->value(QStringLiteral("saldo")).toDouble(), 75.0);

    const qint64 id = f.mineralRow(QStringLiteral("Saletra amonowa 34"), 500);
    f.dm().t_list_mineral->refresh();
    QVERIFY(f.dm().t_list_mineral->locate(QStringLiteral("id"), id));
    f.mineralApplication(f.plot(2), id, 120);
    recalc_nm(f.dm(), QString::number(id));
    QCOMPARE(f.dm().t_list_mineral->value(QStringLiteral("saldo")).toDouble(), 260.0);
}

QTEST_GUILESS_MAIN(TstBalances)
#include "tst_balances.moc"
