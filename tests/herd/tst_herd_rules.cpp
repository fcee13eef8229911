// Rules of the herd page kept in core code: "Pobierz z archiwum", the drop of the average
// stock, the mismatch marking, the state rule of "Zapisz zmiany" and the small helpers.
#include "HerdFixture.h"

#include "herd/HerdArchive.h"
#include "herd/HerdRules.h"

#include <QTest>

using namespace kes;
using namespace kes::test;

// Registers ArchiveResult with the meta-type system so it can serve as a column type in
// archive_data.
Q_DECLARE_METATYPE(kes::herd::ArchiveResult)

namespace {
// Refusal is shown when the target year already holds herd rows; Question is asked on every call
// in the archive test, before any of the outcomes it covers.
const QString Refusal = QStringLiteral("Ładowanie nie jest możliwe. W bieżącym roku sprawozdawczym są już wpisy.");
const QString Question = QStringLiteral("Załadować dane z poprzedniego roku??");

// Last year's herd of the farm: cows (end 15, months 6) and sheep (end 40, months 12);
// the other farm has a row of its own that must never be copied to the first.
void lastYearsHerd(Database &db)
{
    // The first farm's rows sit in year 901 and the other farm's row in 902; the tests below read
    // these as Year2023 and Year2024.
    db.execBatch(R"(
        insert into t_obrot_stada (id_info, id_year, id_type_animal, Il_mies_grup, stan_na_pocz, stan_na_kon, stan_sr,
                                   col_DJP, gl_ob_col_sr, gl_ob_prod_og)
        values (1, 901, 901, 6, 20, 15, 8.5, 6.8, 8.5, 89.25),
               (1, 901, 902, 12, 38, 40, 39, 91.41, null, null),
               (2, 902, 903, 6.5, 3, 4, 1, 2.35, 1, 2.35);
    )");
}
} // namespace

class TestHerdRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows cover each ArchiveResult; the answer to Question is queued in messages().answers,
    // and yearHasRow puts one row into the target year before the client is selected.
    void archive_data()
    {
        QTest::addColumn<int>("client");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("yearHasRow");
        QTest::addColumn<herd::ArchiveResult>("result");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("rowsAfter");

        // Two rows are copied, the farm's cows and sheep from 901; the other farm's row is not
        // taken.
        QTest::newRow("copies last year") << int(Farm) << int(Year2024) << true << false << herd::ArchiveResult::Copied
                                          << QStringList{} << 2;
        QTest::newRow("declined") << int(Farm) << int(Year2024) << false << false << herd::ArchiveResult::Declined
                                  << QStringList{} << 0;
        // The row already present stays and nothing is copied, even though the answer was yes.
        QTest::newRow("year already has a row") << int(Farm) << int(Year2024) << true << true
                                                << herd::ArchiveResult::YearHasRows << QStringList{Refusal} << 1;
        QTest::newRow("previous year not in t_year") << int(Farm) << int(Year2031) << true << false
                                                     << herd::ArchiveResult::NoPreviousYear << QStringList{} << 0;
        // The other farm has rows in 2024 only: nothing to copy into 2024 from 2023.
        QTest::newRow("no rows last year") << int(OtherFarm) << int(Year2023) << true << false
                                           << herd::ArchiveResult::NoPreviousYear << QStringList{} << 0;
    }
    void archive()
    {
        QFETCH(int, client);
        QFETCH(int, year);
        QFETCH(bool, answer);
        QFETCH(bool, yearHasRow);
        QFETCH(herd::ArchiveResult, result);
        QFETCH(QStringList, shown);
        QFETCH(int, rowsAfter);

        HerdFixture f;
        lastYearsHerd(f.db());
        if (yearHasRow)
            f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal) values (?, ?, 901)", {client, year});
        f.selectClient(client, year);
        f.messages().answers = {answer};
        QCOMPARE(herd::loadFromArchive(f.dm()).result, result);
        QCOMPARE(f.messages().asked, QStringList{Question});
        QCOMPARE(f.messages().shown, shown);
        // recordCount is checked against a direct count of the table, so the dataset must be
        // refreshed after the copy.
        QCOMPARE(f.herd().recordCount(), rowsAfter);
        QCOMPARE(f.db().scalar("select count(*) from t_obrot_stada where id_info = ? and id_year = ?", {client, year}).toInt(),
                 rowsAfter);
    }

    void archiveCopiesTypeMonthsAndEndStockOnly()
    {
        HerdFixture f;
        lastYearsHerd(f.db());
        f.selectClient(Farm, Year2024);
        QCOMPARE(herd::loadFromArchive(f.dm()).rows, 2);
        // The dataset shows the new rows at once, ordered by type.
        QCOMPARE(f.herd().recordCount(), 2);
        const QVariantMap cows = f.db().selectAll("select * from t_obrot_stada where id_info = 1 and id_year = 902 "
                                                  "and id_type_animal = 901").value(0);
        // The new start stock is last year's end stock, 15, and the months are copied as they
        // were; every derived and housing field stays null.
        QCOMPARE(cows.value("stan_na_pocz").toInt(), 15);
        QCOMPARE(cows.value("Il_mies_grup").toDouble(), 6.0);
        for (const QString &empty : {"stan_na_kon", "stan_sr", "col_DJP", "przelotow", "gl_ob_col_sr", "gl_ob_prod_og", "pr_razem"})
            QVERIFY2(cows.value(empty).isNull(), qPrintable(empty));
        // A second copy is refused: the year has rows now.
        QCOMPARE(herd::loadFromArchive(f.dm()).result, herd::ArchiveResult::YearHasRows);
        // Two copied rows plus the three from lastYearsHerd; the refused second copy added
        // nothing.
        QCOMPARE(f.db().scalar("select count(*) from t_obrot_stada").toInt(), 5);
    }

    void dropAverageStock_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("production");
        QTest::addColumn<double>("expected");
        // 12.5 x 10.5 = 131.25
        QTest::newRow("deep litter, applies") << int(Cows) << "gl_ob_col_sr" << true << "gl_ob_prod_og" << 131.25;
        // Shallow litter for Cows: 12.5 x 2.5 = 31.25 in the liquid-manure line.
        QTest::newRow("shallow litter, applies") << int(Cows) << "pl_ob_col_sr" << true << "pl_ob_g_prod_og" << 31.25;
        QTest::newRow("deep litter, does not apply") << int(Sheep) << "gl_ob_col_sr" << false << "gl_ob_prod_og" << 0.0;
        QTest::newRow("open system, does not apply") << int(Calves) << "so_col_sr" << false << "so_prod_og" << 0.0;
        QTest::newRow("not a housing column") << int(Cows) << "stan_na_pocz" << false << "gl_ob_prod_og" << 0.0;
    }
    void dropAverageStock()
    {
        QFETCH(int, type);
        QFETCH(QString, column);
        QFETCH(bool, dropped);
        QFETCH(QString, production);
        QFETCH(double, expected);

        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(type);
        // The row is posted first, so dropAverageStock works on a stored row in Browse state and
        // must leave it there, with its change already in the table.
        f.herd().setValue("stan_na_pocz", 12);
        f.herd().post();
        const QVariantMap before = f.db().selectAll("select * from t_obrot_stada").value(0);

        // carriedValue parses text with a comma decimal, so "12,50" gives 12.5.
        const std::optional<double> carried = herd::carriedValue("12,50");
        QVERIFY(carried);
        QCOMPARE(herd::dropAverageStock(f.herd(), column, *carried), dropped);
        QCOMPARE(f.herd().state(), Dataset::Browse);
        const QVariantMap after = f.db().selectAll("select * from t_obrot_stada").value(0);
        if (!dropped) {
            // When the drop does not apply the whole stored row is compared, so no field may have
            // changed.
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(after.value(column).toDouble(), 12.5);
        QCOMPARE(after.value(production).toDouble(), expected);
    }

    void carriedValue()
    {
        // Integer text parses too; empty and non-numeric text give an empty optional.
        QCOMPARE(herd::carriedValue("12,50"), std::optional<double>(12.5));
        QCOMPARE(herd::carriedValue("7"), std::optional<double>(7.0));
        QVERIFY(!herd::carriedValue(""));
        QVERIFY(!herd::carriedValue("Krowy"));
    }

    // Each row stores stan_sr and the four counts straight into the table; the mark is set when
    // the counts, with nulls as zero, do not sum to the average, and not set when all five are
    // null.
    void mismatch_data()
    {
        QTest::addColumn<QVariant>("average");
        QTest::addColumn<QVariantList>("counts"); // deep, shallow, litter-free, open
        QTest::addColumn<bool>("marked");
        const QVariant none;
        QTest::newRow("6 + 4 = 10") << QVariant(10.0) << QVariantList{6.0, 4.0, none, none} << false;
        QTest::newRow("6 + 3 != 10") << QVariant(10.0) << QVariantList{6.0, 3.0, none, none} << true;
        QTest::newRow("a hundredth short") << QVariant(10.0) << QVariantList{6.0, 3.99, none, none} << true;
        QTest::newRow("all four") << QVariant(10.0) << QVariantList{1.0, 2.0, 3.0, 4.0} << false;
        QTest::newRow("nothing divided yet") << QVariant(10.0) << QVariantList{none, none, none, none} << true;
        QTest::newRow("empty everything") << none << QVariantList{none, none, none, none} << false;
        // 6.1 + 4.2 is 10.299999999999999 in binary; the stored average is 10.3.
        QTest::newRow("decimals") << QVariant(10.3) << QVariantList{6.1, 4.2, none, none} << false;
    }
    void mismatch()
    {
        QFETCH(QVariant, average);
        QFETCH(QVariantList, counts);
        QFETCH(bool, marked);

        HerdFixture f;
        f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_sr, gl_ob_col_sr, pl_ob_col_sr, "
                    "bz_col_sr, so_col_sr) values (1, 902, 901, ?, ?, ?, ?, ?)",
                    QVariantList{average} + counts);
        f.selectClient(Farm, Year2024);
        QCOMPARE(f.herd().recordCount(), 1);
        // Row 0 is the only record, so the check reads the row just inserted.
        QCOMPARE(herd::averageStockMismatch(f.herd(), 0), marked);
    }

    void housingEditablePerType()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(Sheep);
        // For Sheep only shallow litter and litter-free are editable, the two systems for which
        // the other tests find coefficients; stan_sr, not a housing count, is refused.
        QVERIFY(!herd::housingEditable(f.herd(), 0, "gl_ob_col_sr"));
        QVERIFY(herd::housingEditable(f.herd(), 0, "pl_ob_col_sr"));
        QVERIFY(herd::housingEditable(f.herd(), 0, "bz_col_sr"));
        QVERIFY(!herd::housingEditable(f.herd(), 0, "so_col_sr"));
        QVERIFY(!herd::housingEditable(f.herd(), 0, "stan_sr"));
        // No type yet: no system is known to apply.
        QVERIFY(!herd::housingEditable(QVariant()));
    }

    void saveChangesFollowsState()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        // With no row the dataset is in browse state, so the button is off; it turns on in insert
        // and edit states.
        QVERIFY(!herd::saveChangesEnabled(f.herd().state()));
        f.newRow(Cows);
        QVERIFY(herd::saveChangesEnabled(f.herd().state()));
        // In insert state the click does nothing: new rows are stored by the animal dialog.
        herd::saveChanges(f.herd());
        QCOMPARE(f.herd().state(), Dataset::Insert);
        f.herd().post();
        QVERIFY(!herd::saveChangesEnabled(f.herd().state()));
        // Changing a posted row puts the dataset in edit state, which enables the button, and
        // saveChanges then posts it.
        f.herd().setValue("stan_na_pocz", 3);
        QVERIFY(herd::saveChangesEnabled(f.herd().state()));
        herd::saveChanges(f.herd());
        QCOMPARE(f.herd().state(), Dataset::Browse);
        QCOMPARE(f.db().scalar("select stan_na_pocz from t_obrot_stada").toInt(), 3);
        QVERIFY(!herd::saveChangesEnabled(Dataset::Inactive));
    }

    void typeMonthsDefault()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        f.newRow(Calves);
        f.herd().setValue("stan_na_pocz", 4);
        herd::applyTypeMonths(f.dm(), f.herd());
        // Calves default to 6.5 months; with start 4 and no other counts the end stock is 4 as
        // well.
        QCOMPARE(f.herd().value("Il_mies_grup").toDouble(), 6.5);
        // The turnover follows the new months at once: 6.5 x (0 + (4 - 4) / 2) / 12 = 0.
        QCOMPARE(f.herd().value("stan_sr").toDouble(), 0.0);
        f.herd().setValue("id_type_animal", int(Cows));
        herd::applyTypeMonths(f.dm(), f.herd());
        QCOMPARE(f.herd().value("Il_mies_grup").toDouble(), 12.0);
        // At 12 months the whole-year rule gives (4 + 4) / 2 = 4.
        QCOMPARE(f.herd().value("stan_sr").toDouble(), 4.0);
    }

    void reportParams()
    {
        HerdFixture f;
        f.selectClient(Farm, Year2024);
        auto empty = herd::herdReportParams(f.herd());
        // Without a current row both ids come back as 0.
        QCOMPARE(empty.idYear, 0);
        QCOMPARE(empty.idInfo, 0);
        f.newRow(Cows);
        f.herd().post();
        auto params = herd::herdReportParams(f.herd());
        QCOMPARE(params.idYear, qint64(Year2024));
        QCOMPARE(params.idInfo, qint64(Farm));
    }

    void groupKindEditable()
    {
        // Ids 16 and 17 lie between accepted ids yet are refused, so the accepted ids do not form
        // one range; a null id is refused too.
        for (int id : {12, 13, 14, 15, 18, 19, 29})
            QVERIFY(herd::groupFertiliserKindEditable(id));
        for (int id : {1, 11, 16, 17, 20, 30})
            QVERIFY(!herd::groupFertiliserKindEditable(id));
        QVERIFY(!herd::groupFertiliserKindEditable(QVariant()));
    }
};

// The slots run without a display, as the herd rules need none.
QTEST_GUILESS_MAIN(TestHerdRules)
#include "tst_herd_rules.moc"
