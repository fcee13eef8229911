// Entries of the farm's lists made by the user, the deletion guard, catalogue codes and
// the colour marks of the balances.
#include "FertFixture.h"

#include "Utils_prog.h"
#include "fertilisers/BalanceColours.h"
#include "fertilisers/Balances.h"
#include "fertilisers/Catalogues.h"
#include "fertilisers/NaturalList.h"
#include "fertilisers/Purchases.h"

#include <QTest>

using namespace kes;
using namespace kes::test;

// Exercises the fertiliser-list helpers of fert:: against a FertFixture database. A test that
// touches the database fills a Dataset row, calls a helper such as copyNaturalEntry,
// saveNaturalRow, saveMineralRow or a delete helper, and then reads the stored rows back with
// plain SQL. Questions to the user are answered by filling f.messages().answers before the call.
// The asked, shown and errors lists record what reached the user. The data-driven slots feed the
// pure predicates (naturalSaveEnabled, naturalRowTint, saldoWarning, shareInRange) one row at a
// time, and every database test builds its own fixture, so no state passes between tests.
class TstPurchases : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveEnabled_data();
    void saveEnabled();
    void handEntryFromCatalogue();
    void editingTheQuantityRecomputes();
    void freeTextEntryGetsACode();
    void nitrogenBeyondAnyNumberIsRefused();
    void pickingAnEntryKeepsAnExistingCode();
    void boughtMineralFromCatalogue();
    void unknownMineralAddedToCatalogue_data();
    void unknownMineralAddedToCatalogue();
    void unknownMineralWithAnEmptyContent();
    void deletionGuard();
    void catalogueCodes();
    void colours_data();
    void colours();
};

// Saving needs both a quantity and a nitrogen-per-tonne figure. A null variant counts as missing,
// but the two columns treat zero differently.
void TstPurchases::saveEnabled_data()
{
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("perTonne");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both given") << QVariant(30.0) << QVariant(5.0) << true;
    QTest::newRow("no quantity") << QVariant() << QVariant(5.0) << false;
    QTest::newRow("nitrogen 0") << QVariant(30.0) << QVariant(0.0) << false;
    // At two decimals 0.004 shows as 0,00 and counts as no nitrogen, while 0.005 rounds up to 0,01
    // and is accepted. The check therefore follows the displayed value, not the raw one.
    QTest::newRow("nitrogen shown as 0,00") << QVariant(30.0) << QVariant(0.004) << false;
    QTest::newRow("nitrogen shown as 0,01") << QVariant(30.0) << QVariant(0.005) << true;
    QTest::newRow("no nitrogen") << QVariant(30.0) << QVariant() << false;
    // Only a null quantity blocks saving: a quantity of 0.0 counts as given, unlike a nitrogen
    // figure of 0.
    QTest::newRow("quantity 0 is given") << QVariant(0.0) << QVariant(5.0) << true;
}

// QTEST compares the predicate's result with the row's "enabled" column.
void TstPurchases::saveEnabled()
{
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, perTonne);
    QTEST(fert::naturalSaveEnabled(quantity, perTonne), "enabled");
}

void TstPurchases::handEntryFromCatalogue()
{
    FertFixture f;
    Dataset &list = *f.dm().t_list_natural;
    list.append();
    // Fills the appended row from catalogue entry 11001. The returned value, 1 here, must be
    // handed back to saveNaturalRow in the same edit.
    const QVariant term = fert::copyNaturalEntry(f.dm(), 11001);
    QCOMPARE(term.toInt(), 1);
    // Copying the entry alone leaves quantity and nitrogen per tonne empty, so saving is still
    // disabled.
    QVERIFY(!fert::naturalSaveEnabled(list.value(QStringLiteral("col_natural")), list.value(QStringLiteral("col_Azot_tn"))));
    list.setValue(QStringLiteral("col_natural"), 30);
    list.setValue(QStringLiteral("col_Azot_tn"), 5);
    QVERIFY(fert::naturalSaveEnabled(list.value(QStringLiteral("col_natural")), list.value(QStringLiteral("col_Azot_tn"))));
    fert::saveNaturalRow(f.dm(), term);

    // chk_add = 1 marks the row saved from the dataset; exactly one such row must exist.
    const auto rows = f.db().selectAll(QStringLiteral("select * from t_list_natural where chk_add = 1"));
    QCOMPARE(rows.size(), 1);
    const QVariantMap &r = rows.first();
    const qint64 code = r.value(QStringLiteral("id")).toLongLong();
    // The generated code must lie between 9 and 959999, and its decimal text must begin with 9.
    QVERIFY(code >= 9 && code <= 959999);
    QVERIFY(QString::number(code).startsWith(QLatin1Char('9')));
    QCOMPARE(r.value(QStringLiteral("name")).toString(), QStringLiteral("Obornik z obory głębokiej (Bydło mleczne)"));
    // col_azot is quantity times nitrogen per tonne: 30 × 5 = 150. With nothing applied yet, saldo
    // equals the whole quantity of 30 and Proc_saldo is 0.
    QCOMPARE(r.value(QStringLiteral("col_azot")).toDouble(), 150.0);
    QCOMPARE(r.value(QStringLiteral("saldo")).toDouble(), 30.0);
    QCOMPARE(r.value(QStringLiteral("Proc_saldo")).toDouble(), 0.0);
    // The nutrient contents, the group ids and the J and W values come from catalogue entry 11001,
    // not from anything the test typed.
    QCOMPARE(r.value(QStringLiteral("col_P2O5")).toDouble(), 2.8);
    QCOMPARE(r.value(QStringLiteral("col_K2O")).toDouble(), 6.5);
    QCOMPARE(r.value(QStringLiteral("col_Mg")).toDouble(), 1.5);
    QCOMPARE(r.value(QStringLiteral("col_CaO")).toDouble(), 4.3);
    QCOMPARE(r.value(QStringLiteral("id_natural_fert")).toInt(), 11);
    QCOMPARE(r.value(QStringLiteral("id_group_ob_przed")).toInt(), 3);
    QCOMPARE(r.value(QStringLiteral("J")).toDouble(), 0.3);
    QCOMPARE(r.value(QStringLiteral("W")).toDouble(), 0.6);
    // The row is stamped with the fixture's current client and year.
    QCOMPARE(r.value(QStringLiteral("id_info")).toInt(), int(Farm));
    QCOMPARE(r.value(QStringLiteral("id_year")).toInt(), int(Year2024));
    // The hand-entered row survives a generation with its contents.
    f.messages().answers = {true};
    QVERIFY(fert::generateNaturalListCommand(f.dm()));
    QCOMPARE(f.natural(code, QStringLiteral("col_P2O5")).toDouble(), 2.8);
}

// After a plot has used part of a saved entry, changing its quantity must recompute nitrogen,
// balance and share, while the applied amount and the chk_add mark stay as they were.
void TstPurchases::editingTheQuantityRecomputes()
{
    FertFixture f;
    Dataset &list = *f.dm().t_list_natural;
    list.append();
    // J 0.45 and W 0.65 checked below come from this catalogue entry, not from the test.
    const QVariant term = fert::copyNaturalEntry(f.dm(), 14001); // slurry: G_P_Od shares
    list.setValue(QStringLiteral("col_natural"), 30);
    list.setValue(QStringLiteral("col_Azot_tn"), 4.5);
    fert::saveNaturalRow(f.dm(), term);
    // The code is read back from the dataset, which holds the generated id after the save.
    const qint64 code = list.value(QStringLiteral("id")).toLongLong();
    QCOMPARE(list.value(QStringLiteral("J")).toDouble(), 0.45);
    QCOMPARE(list.value(QStringLiteral("W")).toDouble(), 0.65);
    // Applies 10 of the entry to plot 1, so the balance has something to subtract after the edit.
    f.naturalApplication(f.plot(1), code, 10);

    QVERIFY(list.locate(QStringLiteral("id"), code));
    list.edit();
    list.setValue(QStringLiteral("col_natural"), 40);
    // No catalogue entry was picked in this edit, so an empty value is passed in place of the
    // copy's result.
    fert::saveNaturalRow(f.dm(), {});
    // 40 × 4.5 = 180 kg of nitrogen, saldo is 40 − 10 = 30, and Proc_saldo is 10 / 40 = 25 per
    // cent. The applied 10 stays in col_inv.
    QCOMPARE(f.natural(code, QStringLiteral("col_azot")).toDouble(), 180.0);
    QCOMPARE(f.natural(code, QStringLiteral("col_inv")).toDouble(), 10.0);
    QCOMPARE(f.natural(code, QStringLiteral("saldo")).toDouble(), 30.0);
    QCOMPARE(f.natural(code, QStringLiteral("Proc_saldo")).toDouble(), 25.0);
    QCOMPARE(f.natural(code, QStringLiteral("chk_add")).toInt(), 1);
}

// A row typed by hand, with no catalogue entry behind it, still gets a code beginning with 9. Its
// name, mixing typographic quotes, apostrophes, double quotes and a semicolon, comes back
// unchanged from both the table and the dataset's display text.
void TstPurchases::freeTextEntryGetsACode()
{
    FertFixture f;
    Dataset &list = *f.dm().t_list_natural;
    list.append();
    const QString name = QStringLiteral("Obornik „Kowalski” 'stary'; \"kupiony\"");
    list.setValue(QStringLiteral("name"), name);
    list.setValue(QStringLiteral("chk_zakup"), 1);
    list.setValue(QStringLiteral("col_natural"), 12.5);
    list.setValue(QStringLiteral("col_Azot_tn"), 6);
    fert::saveNaturalRow(f.dm(), {});
    const auto rows = f.db().selectAll(QStringLiteral("select id, name, col_azot, chk_zakup from t_list_natural"));
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0].value(QStringLiteral("id")).toString().startsWith(QLatin1Char('9')));
    QCOMPARE(rows[0].value(QStringLiteral("name")).toString(), name);
    // 12.5 × 6 = 75 kg of nitrogen.
    QCOMPARE(rows[0].value(QStringLiteral("col_azot")).toDouble(), 75.0);
    QCOMPARE(list.displayText(QStringLiteral("name")), name);
}

void TstPurchases::nitrogenBeyondAnyNumberIsRefused()
{
    // Two huge figures whose product is no number: nothing is stored, the row stays to be
    // corrected and is stored once it is.
    FertFixture f;
    Dataset &list = *f.dm().t_list_natural;
    list.append();
    list.setValue(QStringLiteral("name"), QStringLiteral("Obornik"));
    // 1e200 × 1e200 is beyond the range of a double, so the product is infinite.
    list.setValue(QStringLiteral("col_natural"), 1e200);
    list.setValue(QStringLiteral("col_Azot_tn"), 1e200);
    QString message;
    // saveNaturalRow reports the refusal by throwing, and its message must begin with "Azot
    // nawozu".
    try {
        fert::saveNaturalRow(f.dm(), {});
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    QVERIFY2(message.startsWith(QStringLiteral("Azot nawozu")), qPrintable(message));
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_natural")).toInt(), 0);
    // The row stays in Insert state, so the user can correct the figure without typing it again.
    QCOMPARE(list.state(), Dataset::Insert);
    // 30 × 1e200 = 3e202 is finite, so this second save goes through.
    list.setValue(QStringLiteral("col_natural"), 30);
    fert::saveNaturalRow(f.dm(), {});
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_natural")).toInt(), 1);
}

// Picking catalogue entry 12001 while editing existing row 912345 takes the catalogue's name, but
// the row keeps its code. The plot application made on that code therefore still counts, and
// col_inv stays 5.
void TstPurchases::pickingAnEntryKeepsAnExistingCode()
{
    FertFixture f;
    f.listRow(912345, 20, 1, 1);
    const qint64 plot = f.plot(1);
    f.naturalApplication(plot, 912345, 5);
    Dataset &list = *f.dm().t_list_natural;
    // Refresh so the dataset sees the row the fixture inserted directly into the table.
    list.refresh();
    QVERIFY(list.locate(QStringLiteral("id"), 912345));
    list.edit();
    const QVariant term = fert::copyNaturalEntry(f.dm(), 12001);
    list.setValue(QStringLiteral("col_Azot_tn"), 4);
    fert::saveNaturalRow(f.dm(), term);
    QCOMPARE(f.natural(912345, QStringLiteral("name")).toString(), QStringLiteral("Obornik z obory płytkiej (Bydło mleczne)"));
    QCOMPARE(f.natural(912345, QStringLiteral("col_inv")).toDouble(), 5.0);
}

// A purchase whose name is already in the mineral catalogue is saved without any question. It
// takes N 34 from the catalogue, starts with saldo equal to the 500 bought, and stores the
// purchase date text as given.
void TstPurchases::boughtMineralFromCatalogue()
{
    FertFixture f;
    Dataset &list = *f.dm().t_list_mineral;
    list.append();
    list.setValue(QStringLiteral("Name"), QStringLiteral("Saletra amonowa 34"));
    // copyMineralEntry returns true because the typed name was found in the catalogue.
    QVERIFY(fert::copyMineralEntry(f.dm(), 1));
    list.setValue(QStringLiteral("col"), 500);
    QVERIFY(fert::saveMineralRow(f.dm(), QStringLiteral("15.03.2024")));
    QCOMPARE(f.messages().asked, QStringList());
    const qint64 id = list.value(QStringLiteral("id")).toLongLong();
    QCOMPARE(f.mineral(id, QStringLiteral("N")).toDouble(), 34.0);
    QCOMPARE(f.mineral(id, QStringLiteral("saldo")).toDouble(), 500.0);
    QCOMPARE(f.mineral(id, QStringLiteral("col_inv")).toDouble(), 0.0);
    QCOMPARE(f.mineral(id, QStringLiteral("Proc_saldo")).toDouble(), 0.0);
    QCOMPARE(f.db().scalar(QStringLiteral("select data_buy from t_list_mineral_nitr_fert where id = ?"), {id}).toString(),
             QStringLiteral("15.03.2024"));
    // The catalogue still holds its 2 entries, so buying from it adds nothing.
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_mineral_sprav")).toInt(), 2);
}

// The same name is saved once with a Yes and once with a No. A third name carries double quotes, a
// semicolon, an apostrophe pair and a double dash, and must be stored as plain text.
void TstPurchases::unknownMineralAddedToCatalogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << QStringLiteral("Salmag 27") << true;
    QTest::newRow("no") << QStringLiteral("Salmag 27") << false;
    QTest::newRow("quotes and semicolon") << QStringLiteral("Nawóz \"Ala\"; 'drop' -- x") << true;
}

// An unknown mineral name triggers exactly one question about adding it to the catalogue. With
// Yes, the typed contents become a catalogue entry. Either way the purchase itself is stored with
// saldo equal to the 1200 bought.
void TstPurchases::unknownMineralAddedToCatalogue()
{
    QFETCH(QString, name);
    QFETCH(bool, answer);
    FertFixture f;
    Dataset &list = *f.dm().t_list_mineral;
    list.append();
    list.setValue(QStringLiteral("Name"), name);
    list.setValue(QStringLiteral("N"), 27);
    list.setValue(QStringLiteral("K20"), 0);
    list.setValue(QStringLiteral("P2O5"), 0);
    list.setValue(QStringLiteral("Mg"), 2.4);
    list.setValue(QStringLiteral("CaO"), 7.5);
    list.setValue(QStringLiteral("col"), 1200);
    f.messages().answers = {answer};
    QVERIFY(fert::saveMineralRow(f.dm(), QString()));
    QCOMPARE(f.messages().asked,
             QStringList{QStringLiteral("Takiego nawozu nie ma w bazie nawozów mineralnych. Czy chcesz dodać go do katalogu?")});
    // The name is bound as a parameter, so its quotes and semicolon reach the comparison
    // unchanged.
    const auto entries = f.db().selectAll(QStringLiteral("select * from t_list_mineral_sprav where Name = ?"), {name});
    QCOMPARE(entries.size(), answer ? 1 : 0);
    if (answer) {
        QCOMPARE(entries[0].value(QStringLiteral("N")).toDouble(), 27.0);
        QCOMPARE(entries[0].value(QStringLiteral("Mg")).toDouble(), 2.4);
        QCOMPARE(entries[0].value(QStringLiteral("CaO")).toDouble(), 7.5);
    }
    QCOMPARE(f.db().scalar(QStringLiteral("select Name from t_list_mineral_nitr_fert")).toString(), name);
    QCOMPARE(f.db().scalar(QStringLiteral("select saldo from t_list_mineral_nitr_fert")).toDouble(), 1200.0);
    // The same name again is known: no question.
    f.messages().asked.clear();
    list.append();
    list.setValue(QStringLiteral("Name"), name);
    list.setValue(QStringLiteral("col"), 100);
    f.messages().answers = {false};
    QVERIFY(fert::saveMineralRow(f.dm(), QString()));
    // After a No the name is still unknown, so the second purchase asks again; after a Yes it is
    // known and asks nothing.
    QCOMPARE(f.messages().asked.size(), answer ? 0 : 1);
}

// N is given but K20, P2O5, Mg and CaO are left empty. Answering Yes to the catalogue question
// stops the save with a shown message, not an error, and writes nothing anywhere.
void TstPurchases::unknownMineralWithAnEmptyContent()
{
    FertFixture f;
    Dataset &list = *f.dm().t_list_mineral;
    list.append();
    list.setValue(QStringLiteral("Name"), QStringLiteral("Mocznik 46"));
    list.setValue(QStringLiteral("N"), 46);
    list.setValue(QStringLiteral("col"), 300);
    f.messages().answers = {true};
    QVERIFY(!fert::saveMineralRow(f.dm(), QString()));
    QCOMPARE(f.messages().shown.size(), 1);
    // The shown message contains the quoted label of the potassium field.
    QVERIFY(f.messages().shown.first().contains(QStringLiteral("„Poziom potasu (kg K2O/100kg)”")));
    QCOMPARE(f.messages().errors, QStringList());
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_mineral_nitr_fert")).toInt(), 0);
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_mineral_sprav")).toInt(), 2);
    // The purchase is still being entered; answering No stores it without the catalogue.
    QCOMPARE(list.state(), Dataset::Insert);
    // With No the empty contents do not matter, because no catalogue entry is written.
    f.messages().answers = {false};
    QVERIFY(fert::saveMineralRow(f.dm(), QString()));
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_mineral_nitr_fert")).toInt(), 1);
}

// A natural entry and a mineral purchase, each applied on plot 2, cannot be deleted. Each delete
// call first asks for confirmation: No does nothing silently, Yes shows the refusal, and only
// after the plot application details are removed does Yes delete the rows.
void TstPurchases::deletionGuard()
{
    FertFixture f;
    const QString refused = QStringLiteral("Usuwanie jest zabronione, ponieważ część tego nawozu jest rozprowadzana!");
    f.listRow(912345, 20, 0, 1);
    const qint64 plot = f.plot(2);
    f.naturalApplication(plot, 912345, 3);
    const qint64 mineral = f.mineralRow(QStringLiteral("Saletra amonowa 34"), 500);
    f.mineralApplication(plot, mineral, 100);
    Dataset &natural = *f.dm().t_list_natural;
    Dataset &minerals = *f.dm().t_list_mineral;
    natural.refresh();
    minerals.refresh();
    QVERIFY(natural.locate(QStringLiteral("id"), 912345));
    QVERIFY(minerals.locate(QStringLiteral("id"), mineral));

    // No: nothing happens.
    f.messages().answers = {false, false};
    QVERIFY(!fert::deleteNaturalRow(f.dm()));
    QVERIFY(!fert::deleteMineralRow(f.dm()));
    QCOMPARE(f.messages().shown, QStringList());
    // Yes while a plot applies it: refused.
    f.messages().answers = {true, true};
    QVERIFY(!fert::deleteNaturalRow(f.dm()));
    QVERIFY(!fert::deleteMineralRow(f.dm()));
    QCOMPARE(f.messages().shown, (QStringList{refused, refused}));
    QCOMPARE(f.messages().asked.first(), QStringLiteral("Czy na pewno chcesz usunąć informacje?"));
    // The refused rows are still in the datasets.
    QCOMPARE(natural.recordCount(), 1);
    QCOMPARE(minerals.recordCount(), 1);
    // Once the applications are gone, deletion succeeds.
    f.db().exec(QStringLiteral("delete from t_plan_nawozovy_natural_detail"));
    f.db().exec(QStringLiteral("delete from t_plan_nawozovy_mineral_detail"));
    f.messages().answers = {true, true};
    QVERIFY(fert::deleteNaturalRow(f.dm()));
    QVERIFY(fert::deleteMineralRow(f.dm()));
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_natural")).toInt(), 0);
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_list_mineral_nitr_fert")).toInt(), 0);
}

// The next natural catalogue code follows the largest code in 30000 to 39999, and 990000 is
// ignored. An empty catalogue starts at 30000, and after 30005 the next code is 30006. Once 39999
// is taken, codes continue at 300000.
void TstPurchases::catalogueCodes()
{
    FertFixture f;
    QCOMPARE(fert::nextNaturalCatalogueCode(f.db()), qint64(30000));
    f.db().exec(QStringLiteral("insert into t_list_natural_sprav (id, name) values (30005, 'A'), (990000, 'B')"));
    QCOMPARE(fert::nextNaturalCatalogueCode(f.db()), qint64(30006));
    f.db().exec(QStringLiteral("insert into t_list_natural_sprav (id, name) values (39999, 'C')"));
    QCOMPARE(fert::nextNaturalCatalogueCode(f.db()), qint64(300000));
    // A new entry of the catalogue dataset gets its code at once.
    fert::installCatalogueReactions(f.dm());
    Dataset &catalogue = *f.dm().t_list_natural_sprav;
    catalogue.append();
    catalogue.setValue(QStringLiteral("name"), QStringLiteral("Kompost"));
    catalogue.post();
    QCOMPARE(catalogue.value(QStringLiteral("id")).toLongLong(), qint64(300000));
}

// The rows pin the three marks separately. The tint depends only on bought and saldo: bought with
// saldo ≥ 0 gives Bought, not bought with saldo exactly 0 gives UsedUp, and anything else,
// including bought and over-used, gives None. saldo is red only when it is negative. The share is
// green at 96, 100, 101 and 105, but not at 85, 70, 105.1 or null.
void TstPurchases::colours_data()
{
    QTest::addColumn<QVariant>("bought");
    QTest::addColumn<QVariant>("saldo");
    QTest::addColumn<QVariant>("share");
    QTest::addColumn<int>("tint");
    QTest::addColumn<bool>("saldoRed");
    QTest::addColumn<bool>("shareGreen");
    const int none = int(fert::RowTint::None), bought = int(fert::RowTint::Bought), usedUp = int(fert::RowTint::UsedUp);
    QTest::newRow("85 per cent") << QVariant(0) << QVariant(15.0) << QVariant(85.0) << none << false << false;
    QTest::newRow("96 per cent") << QVariant(0) << QVariant(4.0) << QVariant(96.0) << none << false << true;
    QTest::newRow("95 and 105 included") << QVariant(0) << QVariant(-5.0) << QVariant(105.0) << none << true << true;
    QTest::newRow("105.1 per cent") << QVariant(0) << QVariant(-5.1) << QVariant(105.1) << none << true << false;
    QTest::newRow("used up") << QVariant(0) << QVariant(0.0) << QVariant(100.0) << usedUp << false << true;
    QTest::newRow("bought, used up") << QVariant(1) << QVariant(0.0) << QVariant(100.0) << bought << false << true;
    QTest::newRow("bought, left") << QVariant(1) << QVariant(3.0) << QVariant(70.0) << bought << false << false;
    QTest::newRow("bought, over-used") << QVariant(1) << QVariant(-1.0) << QVariant(101.0) << none << true << true;
    QTest::newRow("operation row") << QVariant(0) << QVariant(0.0) << QVariant() << usedUp << false << false;
    QTest::newRow("no balance yet") << QVariant() << QVariant() << QVariant() << none << false << false;
}

// Each row checks the three predicates independently, each on its own inputs.
void TstPurchases::colours()
{
    QFETCH(QVariant, bought);
    QFETCH(QVariant, saldo);
    QFETCH(QVariant, share);
    QTEST(int(fert::naturalRowTint(bought, saldo)), "tint");
    QTEST(fert::saldoWarning(saldo), "saldoRed");
    QTEST(fert::shareInRange(share), "shareGreen");
}

// Runs the slots under a core application, with no GUI objects.
QTEST_GUILESS_MAIN(TstPurchases)
#include "tst_purchases.moc"
