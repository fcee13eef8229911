// Manure slab and tank sizing: the statement's figures for the worked dairy example and
// for each answer, the whole-number reading of the answers, and the save command's
// refusal of a height of 0.
#include "StorageFixture.h"

#include "storage/Plita.h"

#include <QTest>

using namespace kes;
using namespace kes::storage;
using namespace kes::test;

namespace {
PlitaInputs answers(double w = 2)
{
    PlitaInputs in;
    in.W = w;
    return in;
}
} // namespace

class TestPlita : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One herd row of dairy cattle, 20 heads on shallow litter: set 1 with 10 m3 of manure
    // and 2 m3 of liquid manure per DJP, heap 2 m high.
    void dairyExample_data()
    {
        QTest::addColumn<int>("H1");
        QTest::addColumn<int>("U1");
        QTest::addColumn<int>("G2");
        QTest::addColumn<double>("slabNeeded");  // X1_10
        QTest::addColumn<double>("slabAfter");   // X1_13
        QTest::addColumn<double>("liquidNeeded"); // X1_11
        QTest::addColumn<double>("liquidAfter");  // X1_14
        QTest::newRow("no answers") << 0 << 0 << 0 << 100.0 << 100.0 << 40.0 << 40.0;
        QTest::newRow("half processed") << 50 << 0 << 0 << 75.0 << 75.0 << 40.0 << 40.0;
        QTest::newRow("processed and sold") << 50 << 20 << 0 << 75.0 << 60.0 << 40.0 << 40.0;
        QTest::newRow("uncovered run") << 0 << 0 << 100 << 100.0 << 100.0 << 55.0 << 55.0;
    }
    void dairyExample()
    {
        QFETCH(int, H1);
        QFETCH(int, U1);
        QFETCH(int, G2);
        QFETCH(double, slabNeeded);
        QFETCH(double, slabAfter);
        QFETCH(double, liquidNeeded);
        QFETCH(double, liquidAfter);
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        PlitaInputs in = answers();
        in.H1 = H1;
        in.U1 = U1;
        in.G2 = G2;
        const PlitaResults r = computePlita(f.db(), StorageClient, StorageYear, in);
        const PlitaResults expected{20, 20, 0, 3.5, 3.0, 10.0, 70, 60, 0, slabNeeded, liquidNeeded, 0,
                                    slabAfter, liquidAfter, 0};
        for (size_t i = 0; i < 15; ++i)
            QVERIFY2(qFuzzyCompare(1 + r[i], 1 + expected[i]),
                     qPrintable(QStringLiteral("X1_%1 = %2, expected %3").arg(i + 1).arg(r[i]).arg(expected[i])));
    }

    // Without a herd, or with only herd rows that yield no volume, every figure is 0,
    // the norms included; run water alone sizes no tank.
    void noVolume_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("no herd") << 0;
        QTest::newRow("group without a set") << int(Exotic);
        QTest::newRow("sheep in the open only") << int(Sheep);
    }
    void noVolume()
    {
        QFETCH(int, type);
        StorageFixture f;
        if (type)
            f.herdRow(type, 0, 0, 0, 40);
        if (type == Exotic)
            f.herdRow(type, 20, 20, 20, 20);
        PlitaInputs in = answers();
        in.chk = {1, 1, 0, 0, 0, 0, 0, 0};
        in.G2 = 100;
        in.G3 = 100;
        const PlitaResults r = computePlita(f.db(), StorageClient, StorageYear, in);
        for (size_t i = 0; i < 15; ++i)
            QCOMPARE(r[i], 0.0);
    }

    // Deep litter counts only when it goes onto the slab; the open system only when its
    // droppings do, and only for the listed groups (sheep are not among them).
    void slabStock_data()
    {
        QTest::addColumn<int>("chk1");
        QTest::addColumn<int>("chk2");
        QTest::addColumn<double>("units"); // X1_1
        QTest::newRow("shallow only") << 0 << 0 << 20.0;
        QTest::newRow("deep litter on the slab") << 1 << 0 << 30.0;
        QTest::newRow("open system on the slab") << 0 << 1 << 25.0;
        QTest::newRow("both") << 1 << 1 << 35.0;
    }
    void slabStock()
    {
        QFETCH(int, chk1);
        QFETCH(int, chk2);
        QFETCH(double, units);
        StorageFixture f;
        f.herdRow(DairyCow, 20, 10, 0, 5);
        f.herdRow(Sheep, 0, 0, 0, 40);
        PlitaInputs in = answers(1);
        in.chk[0] = chk1;
        in.chk[1] = chk2;
        const PlitaResults r = computePlita(f.db(), StorageClient, StorageYear, in);
        QCOMPARE(r[0], units);
        QCOMPARE(r[1], units);
        QCOMPARE(r[9], units * 10); // manure: 10 m3 per DJP of set 1, heap 1 m
    }

    // Beef cattle predominating: both cattle groups take set 2 with the multiplier 1; pigs
    // keep their own set.
    void beefCattleSet_data()
    {
        QTest::addColumn<int>("chk3");
        QTest::addColumn<double>("manure");
        QTest::addColumn<double>("liquid");
        QTest::newRow("dairy set, beef multiplier 1.2") << 0 << (10 * 20 + 10 * 1.2 * 10 + 4 * 5.0)
                                                        << (2 * 20 + 2 * 1.2 * 10 + 3 * 5.0);
        QTest::newRow("beef set, multiplier 1") << 1 << (6 * 20 + 6 * 10 + 4 * 5.0) << (1 * 20 + 1 * 10 + 3 * 5.0);
    }
    void beefCattleSet()
    {
        QFETCH(int, chk3);
        QFETCH(double, manure);
        QFETCH(double, liquid);
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        f.herdRow(BeefBull, 10);
        f.herdRow(Pig, 10);
        PlitaInputs in = answers(1);
        in.chk[2] = chk3;
        const PlitaResults r = computePlita(f.db(), StorageClient, StorageYear, in);
        QCOMPARE(r[0], 35.0);
        QCOMPARE(r[9], manure);
        QCOMPARE(r[10], liquid);
    }

    // Correction factors of the sets: grazing (A, B, C), litter-free poultry or partly
    // slatted pigs (D, pigs and poultry only), separation (E), roof or cover (F).
    void factors_data()
    {
        QTest::addColumn<int>("answer"); // index into chk, -1 none
        QTest::addColumn<double>("manure");
        QTest::addColumn<double>("liquid");
        QTest::addColumn<double>("slurry");
        // Cows 20 DJP shallow (set 1), pigs 5 DJP shallow and 5 DJP litter-free (set 3), heap 1 m.
        QTest::newRow("none") << -1 << 220.0 << 55.0 << 50.0;
        QTest::newRow("grazing") << 3 << (200 * 0.8 + 20) << (40 * 0.7 + 15) << 50.0;
        QTest::newRow("slatted pigs") << 4 << (200 + 20 * 0.5) << 55.0 << 50.0;
        QTest::newRow("separation") << 5 << 220.0 << 55.0 << 42.5;
        QTest::newRow("roof") << 6 << 220.0 << 49.5 << 45.0;
    }
    void factors()
    {
        QFETCH(int, answer);
        QFETCH(double, manure);
        QFETCH(double, liquid);
        QFETCH(double, slurry);
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        f.herdRow(Pig, 10, 0, 10);
        PlitaInputs in = answers(1);
        if (answer >= 0)
            in.chk[size_t(answer)] = 1;
        const PlitaResults r = computePlita(f.db(), StorageClient, StorageYear, in);
        QCOMPARE(r[9], manure);
        QCOMPARE(r[10], liquid);
        QCOMPARE(r[11], slurry);
        QCOMPARE(r[2], 5.0);
        QCOMPARE(r[8], 50.0); // slurry tank by the norm: 5 DJP x 10 m3
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("empty") << QVariant() << qint64(0);
        QTest::newRow("12.5 to even") << QVariant(12.5) << qint64(12);
        QTest::newRow("13.5 to even") << QVariant(13.5) << qint64(14);
        QTest::newRow("2.6") << QVariant(2.6) << qint64(3);
        QTest::newRow("-0.5") << QVariant(-0.5) << qint64(0);
        QTest::newRow("text with comma") << QVariant(QStringLiteral("7,5")) << qint64(8);
        QTest::newRow("past 32 bits") << QVariant(3e9) << qint64(3000000000);
        QTest::newRow("past 32 bits, negative") << QVariant(-3e9) << qint64(-3000000000);
    }
    void wholeNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, whole);
        QCOMPARE(wholeNumber(value), whole);
    }

    // A figure no whole number holds is refused, not wrapped round.
    void wholeNumberOutOfRange()
    {
        QVERIFY_THROWS_EXCEPTION(ConvertError, wholeNumber(QVariant(1e19)));
        QVERIFY_THROWS_EXCEPTION(ConvertError, wholeNumber(QVariant(-1e20)));
    }

    // A run area typed far too large sizes a far too large tank: the figure grows with
    // the area and never turns negative.
    void hugeRunArea()
    {
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        f.herdRow(Pig, 0, 0, 10);
        Dataset &plita = *f.dm().t_Plita;
        plita.append();
        plita.setValue(QStringLiteral("W"), 2);
        plita.setValue(QStringLiteral("G2"), 3e9);
        plita.setValue(QStringLiteral("G3"), 3e9);
        const PlitaInputs in = plitaInputsOf(plita);
        QCOMPARE(in.G2, qint64(3000000000));
        const PlitaResults r = computePlita(f.db(), StorageClient, StorageYear, in);
        QCOMPARE(r[10], 40.0 + 0.15 * 3e9); // liquid manure: 40 m3 of the cows (pigs litter-free)
        QCOMPARE(r[11], 50.0 + 0.15 * 3e9); // slurry: 5 DJP of pigs x 10 m3
    }

    // A typed answer is a value, never statement text: a share typed as a fraction is
    // read as a whole number and the statement runs unchanged.
    void answersReadFromRow()
    {
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        Dataset &plita = *f.dm().t_Plita;
        plita.append();
        plita.setValue(QStringLiteral("W"), 2);
        plita.setValue(QStringLiteral("H1"), 49.5); // 50 when read (halves to even)
        plita.setValue(QStringLiteral("U1"), 20.4);
        plita.setValue(QStringLiteral("chk_3"), 1);
        const PlitaInputs in = plitaInputsOf(plita);
        QCOMPARE(in.H1, 50);
        QCOMPARE(in.U1, 20);
        QCOMPARE(in.H2, 1);
        QCOMPARE(in.chk[2], 1);
        QCOMPARE(in.G2, 0);
        QCOMPARE(in.W, 2.0);
    }

    // Saving a new row stores the answers with empty shares as 0, and the results.
    void saveNewRow()
    {
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        Dataset &plita = *f.dm().t_Plita;
        QVERIFY(plita.isEmpty());
        plita.append();
        plita.setValue(QStringLiteral("W"), 2);
        plita.setValue(QStringLiteral("H1"), 50);
        plita.setValue(QStringLiteral("U1"), 20);
        QVERIFY(saveAndRecalc(f.dm(), StorageClient, StorageYear));
        QVERIFY(f.messages().shown.isEmpty());
        const QVariantMap row = f.storedRow();
        QCOMPARE(row.value(QStringLiteral("id_info")).toInt(), StorageClient);
        QCOMPARE(row.value(QStringLiteral("id_year")).toInt(), StorageYear);
        QCOMPARE(row.value(QStringLiteral("G2")).toDouble(), 0.0);
        QVERIFY(!row.value(QStringLiteral("U3")).isNull());
        QCOMPARE(row.value(QStringLiteral("X1_10")).toDouble(), 75.0);
        QCOMPARE(row.value(QStringLiteral("X1_13")).toDouble(), 60.0);
        QCOMPARE(row.value(QStringLiteral("X1_6")).toDouble(), 10.0);
        QCOMPARE(plita.state(), Dataset::Browse);
        QCOMPARE(plita.value(QStringLiteral("X1_7")).toDouble(), 70.0);
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plita_obornika")).toInt(), 1);
    }

    // A height of 0 (or none) is refused with the message and stores nothing; a stored row
    // whose height is 0 keeps its results.
    void heightZero_data()
    {
        QTest::addColumn<QVariant>("height");
        QTest::newRow("0") << QVariant(0);
        QTest::newRow("empty") << QVariant();
        QTest::newRow("0.001") << QVariant(0.001);
    }
    void heightZero()
    {
        QFETCH(QVariant, height);
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        Dataset &plita = *f.dm().t_Plita;
        plita.append();
        plita.setValue(QStringLiteral("W"), height);
        QVERIFY(!saveAndRecalc(f.dm(), StorageClient, StorageYear));
        QCOMPARE(f.messages().shown, QStringList{kHeightZeroMessage});
        QVERIFY(plita.isEditing()); // the user's values stay on the page
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plita_obornika")).toInt(), 0);

        // The same height stored and saved without editing: the earlier results stay.
        plita.cancel();
        f.db().exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year, W, X1_10) values (?, ?, ?, 12.5)"),
                    {StorageClient, StorageYear, height});
        f.reselect();
        f.messages().shown.clear();
        QVERIFY(!saveAndRecalc(f.dm(), StorageClient, StorageYear));
        QCOMPARE(f.messages().shown, QStringList{kHeightZeroMessage});
        QCOMPARE(f.storedRow().value(QStringLiteral("X1_10")).toDouble(), 12.5);
        QVERIFY_THROWS_EXCEPTION(HeightZeroError, computePlita(f.db(), StorageClient, StorageYear, answers(0)));
    }

    // Saving when the client and year have no row yet starts one with the suggested
    // height 2 (the message says so) and sizes nothing; saving again sizes the herd.
    void saveWithoutRow()
    {
        StorageFixture f;
        f.herdRow(DairyCow, 20);
        Dataset &plita = *f.dm().t_Plita;
        QVERIFY(plita.isEmpty());
        QVERIFY(!saveAndRecalc(f.dm(), StorageClient, StorageYear));
        QCOMPARE(f.messages().shown, QStringList{kHeightZeroMessage});
        QCOMPARE(plita.state(), Dataset::Insert);
        QCOMPARE(plita.value(QStringLiteral("W")).toDouble(), 2.0);
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plita_obornika")).toInt(), 0);
        QVERIFY(saveAndRecalc(f.dm(), StorageClient, StorageYear));
        QCOMPARE(f.storedRow().value(QStringLiteral("X1_10")).toDouble(), 100.0);
    }

    // Recomputing a stored row (not being edited) replaces its results with the herd's
    // current figures; rows of other years are left alone.
    void recomputeStored()
    {
        StorageFixture f;
        f.db().exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year, W, X1_1) values (?, ?, 2, 99)"),
                    {StorageClient, StorageYear});
        f.db().exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year, W, X1_1) values (?, 901, 2, 77)"),
                    {StorageClient});
        f.herdRow(DairyCow, 20);
        f.reselect();
        QVERIFY(saveAndRecalc(f.dm(), StorageClient, StorageYear));
        QCOMPARE(f.storedRow().value(QStringLiteral("X1_1")).toDouble(), 20.0);
        QCOMPARE(f.db().scalar(QStringLiteral("select X1_1 from t_plita_obornika where id_year = 901")).toDouble(), 77.0);
    }
};

QTEST_GUILESS_MAIN(TestPlita)
#include "tst_plita.moc"
