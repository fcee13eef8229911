// Reactions of the herd dataset: turnover, end stock, average stock, livestock units and
// the housing computations, driven through the dataset as the dialog and grid drive them.
#include "HerdFixture.h"

#include "herd/HerdFields.h"
#include "herd/HerdReactions.h"
#include "herd/HerdRules.h"

#include <QSignalSpy>
#include <QTest>

using namespace kes;
using namespace kes::test;

namespace {
// Reads one field by its Latin-1 name, so the checks below can pass plain literals; the result is
// the dataset's own QVariant, null when the field holds nothing.
QVariant v(const Dataset &ds, const char *field) { return ds.value(QString::fromLatin1(field)); }
} // namespace

// Each slot builds its own HerdFixture, so no test sees rows or messages left by another; every
// data-driven slot pairs a "_data" table with a body that fetches its columns by name.
class TestHerdReactions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // roundDerived rounds to two decimals as given, while roundShifted adds 0.001 first: 2.3445
    // stays 2.34 plain but becomes 2.3455, hence 2.35, shifted; 2.3439 + 0.001 = 2.3449 still
    // gives 2.34.
    void rounding_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("derived");
        QTest::addColumn<double>("shifted");
        QTest::newRow("2.3445") << 2.3445 << 2.34 << 2.35;
        QTest::newRow("2.3439") << 2.3439 << 2.34 << 2.34;
        QTest::newRow("half") << 2.345 << 2.35 << 2.35;
        QTest::newRow("9.6") << 9.6 << 9.6 << 9.6;
        QTest::newRow("negative") << -0.4 << -0.4 << -0.4;
    }
    void rounding()
    {
        QFETCH(double, raw);
        QFETCH(double, derived);
        QFETCH(double, shifted);
        QCOMPARE(herd::roundDerived(raw), derived);
        QCOMPARE(herd::roundShifted(raw), shifted);
    }

    // Months count as a whole year when they round to 12 with halves going to the even neighbour:
    // 11.5 and 12.5 both land on 12, 13.5 lands on 14 and fails, and zero never qualifies.
    void wholeYear_data()
    {
        QTest::addColumn<double>("months");
        QTest::addColumn<bool>("whole");
        QTest::newRow("12") << 12.0 << true;
        QTest::newRow("11.6") << 11.6 << true;
        QTest::newRow("11.5 to even") << 11.5 << true;
        QTest::newRow("12.5 to even") << 12.5 << true;
        QTest::newRow("11.4") << 11.4 << false;
        QTest::newRow("12.6") << 12.6 << false;
        QTest::newRow("13.5 to even") << 13.5 << false;
        QTest::newRow("0") << 0.0 << false;
    }
    void wholeYear()
    {
        QFETCH(double, months);
        QFETCH(bool, whole);
        QCOMPARE(herd::isWholeYear(months), whole);
    }

    // Counts: start, births, moved in, bought, moved out, sold, died.
    void turnover_data()
    {
        // The expected values follow two rules seen in the rows: over a whole year the throughput
        // and average stock are (start + end) / 2, e.g. (10 + 14) / 2 = 12; otherwise the
        // throughput is disposals + (end - start) / 2 and the average is months x throughput / 12,
        // e.g. 4 + (6 - 10) / 2 = 2 and 6 x 2 / 12 = 1. col_DJP is the average times the type's
        // coefficient, 12 x 0.8 = 9.6 for Cows.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("simplified");
        QTest::addColumn<QVariant>("storedEnd");
        QTest::addColumn<double>("months");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QVariantList>("expected"); // pr_razem, roz_razem, stan_na_kon, przelotow, stan_sr, col_DJP

        // An invalid QVariant marks rows where stan_na_kon is left for the reactions to compute
        // rather than written before the counts.
        const QVariant none;
        QTest::newRow("months 12") << int(Cows) << false << none << 12.0 << QList<int>{10, 4, 0, 0, 0, 0, 0}
                                   << QVariantList{4, 0, 14, 12.0, 12.0, 9.6};
        QTest::newRow("months 6") << int(Cows) << false << none << 6.0 << QList<int>{10, 0, 0, 0, 0, 3, 1}
                                  << QVariantList{0, 4, 6, 2.0, 1.0, 0.8};
        QTest::newRow("months 11.6 count as 12") << int(Cows) << false << none << 11.6 << QList<int>{10, 4, 0, 0, 0, 0, 0}
                                                 << QVariantList{4, 0, 14, 12.0, 12.0, 9.6};
        // 11.4 x 2 / 12 = 1.9; 1.9 x 0.8 = 1.52
        QTest::newRow("months 11.4") << int(Cows) << false << none << 11.4 << QList<int>{10, 4, 0, 0, 0, 0, 0}
                                     << QVariantList{4, 0, 14, 2.0, 1.9, 1.52};
        // Admissions 1 + 2 + 3 = 6 and disposals 4 + 5 + 6 = 15 give an end stock of 20 + 6 - 15 =
        // 11, and over a whole year an average of (20 + 11) / 2 = 15.5.
        QTest::newRow("every admission and disposal")
            << int(Cows) << false << none << 12.0 << QList<int>{20, 1, 2, 3, 4, 5, 6}
            << QVariantList{6, 15, 11, 15.5, 15.5, 12.4};
        // The end stock stays as stored; everything else follows from it.
        QTest::newRow("simplified form") << int(Cows) << true << QVariant(20) << 12.0 << QList<int>{10, 4, 0, 0, 0, 3, 0}
                                         << QVariantList{4, 3, 20, 15.0, 15.0, 12.0};
        // Off a whole year the stored end stock 20 enters the throughput: 3 + (20 - 10) / 2 = 8,
        // then 6 x 8 / 12 = 4 and 4 x 0.8 = 3.2.
        QTest::newRow("simplified, months 6") << int(Cows) << true << QVariant(20) << 6.0 << QList<int>{10, 4, 0, 0, 0, 3, 0}
                                              << QVariantList{4, 3, 20, 8.0, 4.0, 3.2};
        // 1 x 2.3445 + 0.001 rounds up, 1 x 2.3439 + 0.001 does not.
        QTest::newRow("livestock units 2.3445") << int(Calves) << false << none << 12.0 << QList<int>{1, 0, 0, 0, 0, 0, 0}
                                                << QVariantList{0, 0, 1, 1.0, 1.0, 2.35};
        // Sheep are used here only for a coefficient just below the rounding boundary, against the
        // same single head as the Calves row.
        QTest::newRow("livestock units 2.3439") << int(Sheep) << false << none << 12.0 << QList<int>{1, 0, 0, 0, 0, 0, 0}
                                                << QVariantList{0, 0, 1, 1.0, 1.0, 2.34};
        // 6.7 x 3.5 / 12 = 1.95417: the average stock is rounded without the 0.001.
        QTest::newRow("average stock unshifted") << int(Cows) << false << none << 6.7 << QList<int>{0, 7, 0, 0, 0, 0, 0}
                                                 << QVariantList{7, 0, 7, 3.5, 1.95, 1.56};
        // Disposals above the stock: stored as computed.
        QTest::newRow("negative end stock") << int(Cows) << false << none << 12.0 << QList<int>{2, 0, 0, 0, 0, 5, 0}
                                            << QVariantList{0, 5, -3, -0.5, -0.5, -0.4};
    }
    // stan_na_kon is written before the months and counts, and in the simplified rows it keeps
    // that value while the counts change the other results; counts of zero are never written, so
    // the expected sums show that null counts are treated as zero.
    void turnover()
    {
        QFETCH(int, type);
        QFETCH(bool, simplified);
        QFETCH(QVariant, storedEnd);
        QFETCH(double, months);
        QFETCH(QList<int>, counts);
        QFETCH(QVariantList, expected);

        HerdFixture f;
        f.selectClient(Farm, Year2024, simplified);
        f.newRow(type);
        if (storedEnd.isValid())
            f.herd().setValue("stan_na_kon", storedEnd);
        f.herd().setValue("Il_mies_grup", months);
        const QStringList fields{"stan_na_pocz", "pr_z_ur", "pr_z_przek", "pr_z_zakup", "roz_przek", "roz_sprzed", "roz_pad"};
        for (int i = 0; i < fields.size(); ++i)
            if (counts[i] != 0)
                f.herd().setValue(fields[i], counts[i]);

        // The derived values are compared twice, in the dataset before post and in t_obrot_stada
        // after it, so a reaction that only updates the shown row or only the stored one fails one
        // of the two loops.
        const QStringList derived{"pr_razem", "roz_razem", "stan_na_kon", "przelotow", "stan_sr", "col_DJP"};
        // Shown while the row is still being edited...
        QCOMPARE(f.herd().state(), Dataset::Insert);
        for (int i = 0; i < derived.size(); ++i)
            QCOMPARE(f.herd().value(derived[i]).toDouble(), expected[i].toDouble());
        // ...and stored as shown.
        f.herd().post();
        // Only this test's row exists for Farm and Year2024, so the first selected row is the one
        // just posted.
        const QVariantMap row = f.db().selectAll("select * from t_obrot_stada where id_info = ? and id_year = ?",
                                                 {int(Farm), int(Year2024)}).value(0);
        for (int i = 0; i < derived.size(); ++i)
            QCOMPARE(row.value(derived[i]).toDouble(), expected[i].toDouble());
    }

    // Starts from append rather than newRow so that id_type_animal and Il_mies_grup are still
    // empty when the first count arrives.
    void emptyCountsAndMissingType()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.herd().append();
        // No type yet: the counts still add up, the livestock units stay unknown.
        f.herd().setValue("stan_na_pocz", 5);
        QCOMPARE(v(f.herd(), "pr_razem").toInt(), 0);
        QCOMPARE(v(f.herd(), "stan_na_kon").toInt(), 5);
        QCOMPARE(v(f.herd(), "stan_sr").toDouble(), 0.0); // no months: not a whole year
        QVERIFY(v(f.herd(), "col_DJP").isNull());
        f.herd().setValue("id_type_animal", int(Cows));
        f.herd().setValue("Il_mies_grup", 12.0);
        // With 12 months the average becomes (5 + 5) / 2 = 5 and col_DJP 5 x 0.8 = 4, so setting
        // the type and months afterwards fills in what was left unknown.
        QCOMPARE(v(f.herd(), "stan_sr").toDouble(), 5.0);
        QCOMPARE(v(f.herd(), "col_DJP").toDouble(), 4.0);
    }

    void endStockChangeUsesStoredThroughput()
    {
        HerdFixture f;
        // The third argument selects the simplified form, in which stan_na_kon is written directly
        // instead of following from the counts.
        f.selectClient(Farm, Year2024, true);
        f.newRow(Cows);
        f.herd().setValue("Il_mies_grup", 6.0);
        f.herd().setValue("roz_sprzed", 4); // throughput 4 + (0 - 0) / 2 = 4
        QCOMPARE(v(f.herd(), "przelotow").toDouble(), 4.0);
        // An end stock written directly (simplified form) recomputes only the average stock
        // and livestock units, from the throughput as stored.
        f.herd().setValue("stan_na_kon", 30);
        QCOMPARE(v(f.herd(), "przelotow").toDouble(), 4.0);
        // Six months is not a whole year, so the average is 6 x 4 / 12 = 2 from the stored
        // throughput, then 2 x 0.8 = 1.6.
        QCOMPARE(v(f.herd(), "stan_sr").toDouble(), 2.0);
        QCOMPARE(v(f.herd(), "col_DJP").toDouble(), 1.6);
        // Once the months reach 12 the whole-year rule applies, so the new end stock 10 gives (0 +
        // 10) / 2 = 5 without going through przelotow.
        f.herd().setValue("Il_mies_grup", 12.0);
        f.herd().setValue("stan_na_kon", 10);
        QCOMPARE(v(f.herd(), "stan_sr").toDouble(), 5.0);
    }

    // Each row names the count field of one housing system and the fields it drives: production is
    // heads x the per-head coefficient rounded shifted, nitrogen is the rounded production x the
    // content coefficient, and the content field is nitrogen / production, all from the type's
    // catalogue coefficients.
    void housing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("count");
        QTest::addColumn<double>("heads");
        QTest::addColumn<QVariantMap>("expected");

        // 12.5 x 10.5 = 131.25; x 5.1 = 669.375 -> 669.38; 669.38 / 131.25 = 5.1000 -> 5.1
        QTest::newRow("deep litter") << int(Cows) << "gl_ob_col_sr" << 12.5
                                     << QVariantMap{{"gl_ob_prod_og", 131.25}, {"gl_ob_og_v_naw", 669.38}, {"gl_ob_sr_zaw", 5.1}};
        // Manure 3 x 8 = 24, N 120; liquid manure 3 x 2.5 = 7.5, N 23.25, content 3.1
        QTest::newRow("shallow litter, both lines")
            << int(Cows) << "pl_ob_col_sr" << 3.0
            << QVariantMap{{"pl_ob_prod_og", 24.0}, {"pl_ob_og_v_naw", 120.0}, {"pl_ob_sr_zaw", 5.0},
                           {"pl_ob_g_prod_og", 7.5}, {"pl_ob_g_og_v_naw", 23.25}, {"pl_ob_g_sr_zaw", 3.1}};
        // 1.7 x 18 = 30.6; x 4.2 = 128.52
        QTest::newRow("litter-free") << int(Cows) << "bz_col_sr" << 1.7
                                     << QVariantMap{{"bz_prod_og", 30.6}, {"bz_og_v_naw", 128.52}, {"bz_sr_zaw", 4.2}};
        // Open system for Cows: 2 x 9 = 18 and 18 x 5.5 = 99, so the content is 99 / 18 = 5.5.
        QTest::newRow("open system") << int(Cows) << "so_col_sr" << 2.0
                                     << QVariantMap{{"so_prod_og", 18.0}, {"so_og_v_naw", 99.0}, {"so_sr_zaw", 5.5}};
        // A zero count yields zeros, not nulls, in all three derived fields, so the content is not
        // left as a division by zero.
        QTest::newRow("count 0") << int(Cows) << "gl_ob_col_sr" << 0.0
                                 << QVariantMap{{"gl_ob_prod_og", 0.0}, {"gl_ob_og_v_naw", 0.0}, {"gl_ob_sr_zaw", 0.0}};
        // Sheep in shallow litter: 10 x 1.2 = 12 and 12 x 4 = 48; liquid-manure coefficients of 0
        // give zeros in the second line instead of the refusal raised for a missing coefficient.
        QTest::newRow("liquid-manure coefficients 0")
            << int(Sheep) << "pl_ob_col_sr" << 10.0
            << QVariantMap{{"pl_ob_prod_og", 12.0}, {"pl_ob_og_v_naw", 48.0}, {"pl_ob_sr_zaw", 4.0},
                           {"pl_ob_g_prod_og", 0.0}, {"pl_ob_g_og_v_naw", 0.0}, {"pl_ob_g_sr_zaw", 0.0}};
        // 1 x 2.3445 + 0.001 -> 2.35; N 2.35 x 1 + 0.001 -> 2.35; content 1.0004 -> 1
        QTest::newRow("production shifted") << int(Calves) << "gl_ob_col_sr" << 1.0
                                            << QVariantMap{{"gl_ob_prod_og", 2.35}, {"gl_ob_og_v_naw", 2.35}, {"gl_ob_sr_zaw", 1.0}};
        // 0.33 x 10.5 = 3.465 -> 3.47; N 3.47 x 5.1 = 17.697 -> 17.7 (from the unrounded 3.465 it
        // would be 17.67); content 17.7 / 3.47 = 5.1009 -> 5.1
        QTest::newRow("nitrogen from rounded production")
            << int(Cows) << "gl_ob_col_sr" << 0.33
            << QVariantMap{{"gl_ob_prod_og", 3.47}, {"gl_ob_og_v_naw", 17.7}, {"gl_ob_sr_zaw", 5.1}};
        // Sheep have no litter-free coefficient (see missingCoefficientStoresNothing), yet a zero
        // count passes with zeros, so the coefficient only matters for a non-zero count.
        QTest::newRow("zero count needs no coefficients") << int(Sheep) << "bz_col_sr" << 0.0
                                                          << QVariantMap{{"bz_prod_og", 0.0}, {"bz_og_v_naw", 0.0}, {"bz_sr_zaw", 0.0}};
    }
    // The count is the only field written on a fresh row; every expected field must be non-null
    // and equal, and no error message may have been raised.
    void housing()
    {
        QFETCH(int, type);
        QFETCH(QString, count);
        QFETCH(double, heads);
        QFETCH(QVariantMap, expected);

        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(type);
        f.herd().setValue(count, heads);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // The field name is the failure message, so a failing row names the field at fault.
            QVERIFY2(!f.herd().isNull(it.key()), qPrintable(it.key()));
            QCOMPARE(f.herd().value(it.key()).toDouble(), it.value().toDouble());
        }
        QVERIFY(f.messages().errors.isEmpty());
    }

    // The gl, pl and bz counts accept 0 to 99999999 inclusive; so_col_sr has no such check and
    // accepts both 100000000 and negatives.
    void housingCountsKeepTheirRange_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<double>("entered");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("deep litter too many") << "gl_ob_col_sr" << 100000000.0 << false;
        QTest::newRow("deep litter negative") << "gl_ob_col_sr" << -1.0 << false;
        QTest::newRow("deep litter at the limit") << "gl_ob_col_sr" << 99999999.0 << true;
        QTest::newRow("shallow litter too many") << "pl_ob_col_sr" << 100000000.0 << false;
        QTest::newRow("litter-free negative") << "bz_col_sr" << -0.5 << false;
        QTest::newRow("open system unlimited") << "so_col_sr" << 100000000.0 << true;
        QTest::newRow("open system negative") << "so_col_sr" << -3.0 << true;
    }
    void housingCountsKeepTheirRange()
    {
        QFETCH(QString, count);
        QFETCH(double, entered);
        QFETCH(bool, accepted);

        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(Cows);
        // The count is posted at 5 first, so the refused edit has a stored value to fall back to.
        f.herd().setValue(count, 5.0);
        f.herd().post();
        // The first line of the system holds the production field the count drives; it is read
        // after post so a refusal can be shown to leave it untouched.
        const QString production = herd::housingSystem(count)->lines.first().production;
        const QVariant before = f.herd().value(production);

        // The previous value is the one stored before this edit began.
        f.herd().setValue(count, entered);
        if (accepted) {
            QCOMPARE(f.herd().value(count).toDouble(), entered);
            QVERIFY(f.messages().errors.isEmpty());
            return;
        }
        // A refused entry restores 5, leaves production as it was and adds exactly one error
        // quoting the range.
        QCOMPARE(f.herd().value(count).toDouble(), 5.0);
        QCOMPARE(f.herd().value(production), before);
        QCOMPARE(f.messages().errors.size(), 1);
        QVERIFY2(f.messages().errors.first().contains("od 0 do 99999999"), qPrintable(f.messages().errors.first()));
        // The refusal does not get in the way of the next entry.
        f.herd().setValue(count, 7.0);
        QCOMPARE(f.herd().value(count).toDouble(), 7.0);
        // Still one error: the accepted 7 raises none of its own.
        QCOMPARE(f.messages().errors.size(), 1);
    }

    // Sheep have no litter-free coefficient: the entered count is nulled, the three derived fields
    // stay null and the single error names the type "Owce testowe".
    void missingCoefficientStoresNothing()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(Sheep);
        f.herd().setValue("bz_col_sr", 3.0);
        QVERIFY(f.herd().isNull("bz_col_sr"));
        for (const char *field : {"bz_prod_og", "bz_og_v_naw", "bz_sr_zaw"})
            QVERIFY2(f.herd().isNull(field), field);
        QCOMPARE(f.messages().errors.size(), 1);
        QVERIFY(f.messages().errors.first().contains("Owce testowe"));

        // No type chosen: every coefficient is missing.
        f.herd().cancel();
        // Cancelling drops the Sheep row; the freshly appended row has no type, so even the open
        // system, which has no range check, refuses the count with its own message.
        f.herd().append();
        f.herd().setValue("so_col_sr", 4.0);
        QVERIFY(f.herd().isNull("so_col_sr"));
        QVERIFY(f.herd().isNull("so_prod_og"));
        QCOMPARE(f.messages().errors.last(), QString("Najpierw wybierz rodzaj zwierząt."));
    }

    // Housing counts are entered by hand and are not derived from the average stock: raising
    // stan_sr from (10 + 10) / 2 = 10 to (10 + 20) / 2 = 15 leaves gl_ob_col_sr and its production
    // unchanged.
    void turnoverLeavesHousingAlone()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(Cows);
        f.herd().setValue("Il_mies_grup", 12.0);
        f.herd().setValue("stan_na_pocz", 10);
        f.herd().setValue("gl_ob_col_sr", 10.0);
        const double production = f.herd().value("gl_ob_prod_og").toDouble();
        f.herd().setValue("pr_z_ur", 10); // average stock 15 now
        QCOMPARE(v(f.herd(), "stan_sr").toDouble(), 15.0);
        QCOMPARE(v(f.herd(), "gl_ob_col_sr").toDouble(), 10.0);
        QCOMPARE(v(f.herd(), "gl_ob_prod_og").toDouble(), production);
    }

    void newRowBelongsToClientAndStoringEnablesStorage()
    {
        HerdFixture f;
        f.selectClient(OtherFarm, Year2023);
        // A second install returns the same HerdReactions object, so the spy watches the one
        // instance that reacts to this dataset.
        auto *reactions = herd::installHerdReactions(f.dm());
        QCOMPARE(herd::installHerdReactions(f.dm()), reactions); // installed once
        QSignalSpy stored(reactions, &herd::HerdReactions::storageSaveEnabled);
        f.herd().append();
        QCOMPARE(v(f.herd(), "id_info").toInt(), int(OtherFarm));
        QCOMPARE(v(f.herd(), "id_year").toInt(), int(Year2023));
        QVERIFY(!f.herd().isModified()); // an untouched new row is not stored by checkBrowseMode
        f.herd().setValue("id_type_animal", int(Cows));
        // Editing alone does not emit storageSaveEnabled; the post that follows emits it exactly
        // once.
        QCOMPARE(stored.count(), 0);
        f.herd().post();
        QCOMPARE(stored.count(), 1);
        // The literal ids are those of OtherFarm and Year2023, which append wrote into the new
        // row.
        QCOMPARE(f.db().scalar("select count(*) from t_obrot_stada where id_info = 2 and id_year = 901").toInt(), 1);
    }

    void lookupsFollowTheCatalogue()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(Calves);
        QCOMPARE(v(f.herd(), "type_animal_name").toString(), QString("Cielęta testowe"));
        QCOMPARE(v(f.herd(), "group_animal_name").toString(), QString("Bydło testowe"));
        // Calves have nothing for So_od_sz, so the lookup yields an invalid QVariant rather than
        // zero.
        QCOMPARE(v(f.herd(), "So_od_sz"), QVariant());
        QCOMPARE(v(f.herd(), "G_c").toInt(), 1);
        // A coefficient changed in the catalogue is what the next entry uses.
        f.dm().t_type_animal->locate("id", int(Calves));
        f.dm().t_type_animal->setValue("gl_ob_prod_sz", 2.0);
        f.dm().t_type_animal->post();
        // The changed Calves coefficient now applies, 3 x 2.0 = 6, so the coefficient is read from
        // t_type_animal when the count is entered, not kept from when the row was created.
        f.herd().setValue("gl_ob_col_sr", 3.0);
        QCOMPARE(v(f.herd(), "gl_ob_prod_og").toDouble(), 6.0);
    }
    // A dairy herd entered on the shipped catalogue, as an adviser would: type, usual months
    // of the type, counts, then the division of the average stock among housing systems.
    void dairyHerdOnShippedCatalogue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantList>("coefficients"); // coef_DJP, time_p and P, Z of the systems used
        QTest::addColumn<QVariantMap>("entered");
        QTest::addColumn<QVariantMap>("expected");

        // The programme's row "Krowy mleczne 3": 20 x 16.2 = 324 t, 324 x 4 = 1296 kg N; 20 x 8.4 = 168 m3,
        // 168 x 3.8 = 638.4 kg N; litter-free 9 x 25.4 = 228.6 m3, 228.6 x 4.5 = 1028.7 kg N
        QTest::newRow("cows above 8000 l")
            << 4 << QVariantList{1.2, 12.0, 16.2, 4.0, 8.4, 3.8, 25.4, 4.5}
            << QVariantMap{{"stan_na_pocz", 30}, {"pr_z_zakup", 2}, {"roz_sprzed", 4}, {"pl_ob_col_sr", 20.0}, {"bz_col_sr", 9.0}}
            << QVariantMap{{"stan_na_kon", 28}, {"przelotow", 29.0}, {"stan_sr", 29.0}, {"col_DJP", 34.8},
                           {"pl_ob_prod_og", 324.0}, {"pl_ob_og_v_naw", 1296.0}, {"pl_ob_sr_zaw", 4.0},
                           {"pl_ob_g_prod_og", 168.0}, {"pl_ob_g_og_v_naw", 638.4}, {"pl_ob_g_sr_zaw", 3.8},
                           {"bz_prod_og", 228.6}, {"bz_og_v_naw", 1028.7}, {"bz_sr_zaw", 4.5}};
        // 6 months: throughput 10 + (10 - 12) / 2 = 9, average 6 x 9 / 12 = 4.5;
        // row "Jałówki powyżej 1 roku": 4.5 x 12.4 = 55.8 t, 55.8 x 2.8 = 156.24 kg N
        QTest::newRow("heifers 1 to 1.5 years")
            << 6 << QVariantList{0.8, 6.0, 12.4, 2.8}
            << QVariantMap{{"stan_na_pocz", 12}, {"pr_z_przek", 8}, {"roz_przek", 10}, {"gl_ob_col_sr", 4.5}}
            << QVariantMap{{"stan_na_kon", 10}, {"przelotow", 9.0}, {"stan_sr", 4.5}, {"col_DJP", 3.6},
                           {"gl_ob_prod_og", 55.8}, {"gl_ob_og_v_naw", 156.24}, {"gl_ob_sr_zaw", 2.8}};
        // throughput 21 + (12 - 8) / 2 = 23, average 11.5; 11.5 x 0.15 = 1.725 -> 1.73 DJP;
        // row "Cielęta do 6 miesiąca": 11.5 x 2.4 = 27.6 t, 27.6 x 3.8 = 104.88 kg N
        QTest::newRow("calves up to 6 months")
            << 10 << QVariantList{0.15, 6.0, 2.4, 3.8}
            << QVariantMap{{"stan_na_pocz", 8}, {"pr_z_ur", 25}, {"roz_przek", 20}, {"roz_pad", 1}, {"gl_ob_col_sr", 11.5}}
            << QVariantMap{{"stan_na_kon", 12}, {"przelotow", 23.0}, {"stan_sr", 11.5}, {"col_DJP", 1.73},
                           {"gl_ob_prod_og", 27.6}, {"gl_ob_og_v_naw", 104.88}, {"gl_ob_sr_zaw", 3.8}};
    }
    // Runs on a migrated TempProgram instead of HerdFixture, so the shipped t_type_animal is used;
    // its coefficients are checked first so the worked figures fail at once if the catalogue
    // differs.
    void dairyHerdOnShippedCatalogue()
    {
        QFETCH(int, type);
        QFETCH(QVariantList, coefficients);
        QFETCH(QVariantMap, entered);
        QFETCH(QVariantMap, expected);

        TempProgram prog;
        prog.migrate();
        TDM &dm = prog.dm();
        // The figures below are worked from these catalogue values.
        const QVariantMap row = dm.db().selectAll("select * from t_type_animal where id = ?", {type}).value(0);
        // The expected order is coef_DJP, time_p, then per-head and content of each line of the
        // systems present in entered, taken in the order pl_ob, bz, gl; shallow litter contributes
        // two lines.
        QStringList used{"coef_DJP", "time_p"};
        for (const QString &count : {"pl_ob_col_sr", "bz_col_sr", "gl_ob_col_sr"})
            if (entered.contains(count))
                for (const herd::HousingLine &line : herd::housingSystem(count)->lines)
                    used << line.perHead << line.content;
        QCOMPARE(used.size(), coefficients.size());
        for (int i = 0; i < used.size(); ++i)
            QCOMPARE(row.value(used[i]).toDouble(), coefficients[i].toDouble());

        // A firm for 2024 is inserted by SQL, and the reactions are installed before
        // connect_table, so the connected datasets react from the first append on.
        dm.db().exec("insert into t_info (name_firm, id_year) values ('Gospodarstwo Mleczne', "
                     "(select id from t_year where year = '2024'))");
        herd::installHerdReactions(dm);
        dm.connect_table();
        dm.t_obrot_stada->append();
        dm.t_obrot_stada->setValue("id_type_animal", type);
        // applyTypeMonths fills Il_mies_grup from the type, 12 for the cows and 6 for the heifers
        // and calves, which decides whether the whole-year rule applies.
        herd::applyTypeMonths(dm, *dm.t_obrot_stada);
        // Fields are written in this list's order, turnover counts before housing counts, not in
        // the map's key order, which QVariantMap sorts alphabetically.
        for (const QString &field : {"stan_na_pocz", "pr_z_ur", "pr_z_przek", "pr_z_zakup", "roz_przek", "roz_sprzed", "roz_pad",
                                     "gl_ob_col_sr", "pl_ob_col_sr", "bz_col_sr"})
            if (entered.contains(field))
                dm.t_obrot_stada->setValue(field, entered.value(field));
        dm.t_obrot_stada->post();
        QVERIFY(prog.messages().errors.isEmpty());
        const QVariantMap stored = dm.db().selectAll("select * from t_obrot_stada").value(0);
        // qFuzzyCompare absorbs the binary error of products such as 228.6 x 4.5.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(qFuzzyCompare(stored.value(it.key()).toDouble(), it.value().toDouble()),
                     qPrintable(QString("%1: %2").arg(it.key(), stored.value(it.key()).toString())));
    }
};

// The slots run without a display, which the dataset tests do not need.
QTEST_GUILESS_MAIN(TestHerdReactions)
#include "tst_herd_reactions.moc"
