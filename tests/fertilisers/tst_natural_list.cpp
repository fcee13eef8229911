// Generation of the farm's natural-fertiliser list from the herd, mixed rows, kept rows.
#include "FertFixture.h"

#include "fertilisers/NaturalList.h"

#include <QTest>
#include <algorithm>

using namespace kes;
using namespace kes::test;

namespace {
// Checks fert::generateNaturalListCommand, which rebuilds a farm's t_list_natural rows for
// Year2024 from its herd rows and the t_list_natural_sprav catalogue. Each test fills a
// FertFixture and runs generation through generate, which selects the client with four mixing
// flags and answers the confirmation yes. Results are read back with listRow, codes and natural.
// The expected codes follow a scheme: one row per herd group and system, 2000x for mixed rows,
// 40001 and 40002 for the operation rows, and codes starting with 9 for user rows, which survive
// regeneration with recomputed balances.
struct Row
{
    QString name;
    double quantity, nitrogen, perTonne, J, W;
    int kind, group;
};

// When the code does not match exactly one row, returns a sentinel row named with the actual count
// and with kind and group -1. A failing comparison then prints the count instead of reading a
// missing row.
Row listRow(FertFixture &f, qint64 code)
{
    const auto rows = f.db().selectAll(
        QStringLiteral("select * from t_list_natural where id = ? and id_info = ? and id_year = ?"), {code, Farm, Year2024});
    if (rows.size() != 1)
        return {QStringLiteral("<%1 rows>").arg(rows.size()), 0, 0, 0, 0, 0, -1, -1};
    const QVariantMap &r = rows.first();
    return {r.value(QStringLiteral("name")).toString(), r.value(QStringLiteral("col_natural")).toDouble(),
            r.value(QStringLiteral("col_azot")).toDouble(), r.value(QStringLiteral("col_Azot_tn")).toDouble(),
            r.value(QStringLiteral("J")).toDouble(), r.value(QStringLiteral("W")).toDouble(),
            r.value(QStringLiteral("id_natural_fert")).toInt(), r.value(QStringLiteral("id_group_ob_przed")).toInt()};
}

// Codes come back ordered by id, so expected lists must be given in ascending numeric order.
QList<qint64> codes(FertFixture &f, int client = Farm)
{
    QList<qint64> out;
    for (const auto &r : f.db().selectAll(
             QStringLiteral("select id from t_list_natural where id_info = ? and id_year = ? order by id"), {client, Year2024}))
        out << r.value(QStringLiteral("id")).toLongLong();
    return out;
}

// QVERIFY and QCOMPARE here return only from this helper; after a failure the calling test keeps
// running, although the failure is recorded.
void generate(FertFixture &f, bool obMix = false, bool gncaMix = false, bool pomiotMix = false, bool odchMix = false)
{
    // The flags are passed through unchanged. mixedManure shows the first flag turning manure into
    // 20001, and droppingsNeverInSlurry shows the last three producing 20003, 20004 and 20005.
    f.selectClient(Farm, Year2024, obMix, gncaMix, pomiotMix, odchMix);
    // Queues a yes for the confirmation question that generation asks first.
    f.messages().answers = {true};
    QVERIFY(fert::generateNaturalListCommand(f.dm()));
    QCOMPARE(f.messages().errors, QStringList());
}
} // namespace

class TstNaturalList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void perGroupRows_data();
    void perGroupRows();
    void dairyRowAndContents();
    void mixedManure();
    void mixedSharesWeightedByTonnage();
    void mixedQuantityIsTheSumOfItsComponents();
    void droppingsNeverInSlurry_data();
    void droppingsNeverInSlurry();
    void keptRowsSurviveRegeneration();
    void keptRowWithAGeneratedCode();
    void failedGenerationLeavesTheListAsItWas();
    void answeringNoGeneratesNothing();
    void noProductionGivesTheOperationRows();
    void deletedCatalogueEntryKeepsTheContents();
};

void TstNaturalList::perGroupRows_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("system");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("afterEffect");
    QTest::addColumn<double>("J");
    QTest::addColumn<double>("W");

    // Each row gives herd group, system, expected code, name, kind, after-effect group, and the J
    // and W shares taken from the catalogue; the test fixes each exact code, five-digit and
    // six-digit alike.
    QTest::newRow("deep litter") << int(Dairy) << "gl_ob" << qint64(11001) << "Obornik z obory głębokiej (Bydło mleczne)" << 11 << 3 << 0.3 << 0.6;
    QTest::newRow("group 11 appended") << int(Beef) << "gl_ob" << qint64(110011) << "Obornik z obory głębokiej (Bydło opasowe)" << 11 << 3 << 0.7 << 0.6;
    QTest::newRow("shallow litter") << int(Pigs) << "pl_ob" << qint64(12002) << "Obornik z obory płytkiej (Trzoda chlewna)" << 12 << 3 << 0.4 << 0.5;
    QTest::newRow("liquid manure") << int(Dairy) << "pl_ob_g" << qint64(13001) << "Gnojówka z obory płytkiej (Bydło mleczne)" << 13 << 5 << 0.5 << 0.7;
    QTest::newRow("open system") << int(Sheep) << "so" << qint64(220014) << "Obornik z sytemu otwartego (Owce)" << 11 << 3 << 0.4 << 0.5;
    QTest::newRow("slurry") << int(Dairy) << "bz" << qint64(14001) << "Gnojowica z obory bezściółkowej (Bydło mleczne)" << 14 << 4 << 0.45 << 0.65;
    QTest::newRow("poultry droppings") << int(Poultry) << "bz" << qint64(150012) << "Pomiot (Drób)" << 15 << 1 << 0.55 << 0.7;
    QTest::newRow("other droppings") << int(Horses) << "bz" << qint64(150013) << "Odchody (Konie)" << 16 << 1 << 0.5 << 0.6;
}

void TstNaturalList::perGroupRows()
{
    QFETCH(int, group);
    QFETCH(QString, system);
    QFETCH(qint64, code);
    FertFixture f;
    f.herdRow(group, system, 30, 100);
    f.herdRow(group, system, 10, 33.33);
    f.herdRow(group, system, 0, 0); // no production: takes no part
    generate(f);

    // Sorting is needed because six-digit codes such as 110011 sort after 40001 and 40002.
    QList<qint64> expected{code, 40001, 40002};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(codes(f), expected);
    const Row r = listRow(f, code);
    QTEST(r.name, "name");
    // The two productive rows add up: 30 + 10 = 40 t and 100 + 33.33 = 133.33 N, and 133.33 / 40 =
    // 3.333 rounds to the 3.33 per tonne.
    QCOMPARE(r.quantity, 40.0);
    QCOMPARE(r.nitrogen, 133.33);
    QCOMPARE(r.perTonne, 3.33);
    QTEST(r.kind, "kind");
    QTEST(r.group, "afterEffect");
    QTEST(r.J, "J");
    QTEST(r.W, "W");
}

void TstNaturalList::dairyRowAndContents()
{
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    generate(f);

    const Row r = listRow(f, 11001);
    QCOMPARE(r.name, QStringLiteral("Obornik z obory głębokiej (Bydło mleczne)"));
    QCOMPARE(r.quantity, 100.0);
    QCOMPARE(r.nitrogen, 500.0);
    QCOMPARE(r.perTonne, 5.0);
    QCOMPARE(r.J, 0.3);
    QCOMPARE(r.W, 0.6);
    QCOMPARE(r.kind, 11);
    QCOMPARE(r.group, 3);
    // The contents are copied from catalogue entry 11001.
    QCOMPARE(f.natural(11001, QStringLiteral("col_P2O5")).toDouble(), 2.8);
    QCOMPARE(f.natural(11001, QStringLiteral("col_K2O")).toDouble(), 6.5);
    QCOMPARE(f.natural(11001, QStringLiteral("col_Mg")).toDouble(), 1.5);
    QCOMPARE(f.natural(11001, QStringLiteral("col_CaO")).toDouble(), 4.3);
    // Balances are computed with the list.
    QCOMPARE(f.natural(11001, QStringLiteral("saldo")).toDouble(), 100.0);
    // Nothing is applied, so saldo is the whole 100 t and the used share is 0; operation row 40001
    // has no share at all.
    QCOMPARE(f.natural(11001, QStringLiteral("Proc_saldo")).toDouble(), 0.0);
    QVERIFY(f.natural(40001, QStringLiteral("Proc_saldo")).isNull());
    QCOMPARE(listRow(f, 40001).name, QStringLiteral("Wymieszanie nawozu z glebą"));
    QCOMPARE(listRow(f, 40002).name, QStringLiteral("Przyoranie słomy"));
    QCOMPARE(listRow(f, 40002).kind, 0);
    // The scratch table is left empty.
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_natural_calc_hl")).toInt(), 0);
}

void TstNaturalList::mixedManure()
{
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    generate(f, true);

    // With the first flag set, the dairy manure appears only as mixed row 20001 and never as
    // 11001.
    QCOMPARE(codes(f), (QList<qint64>{20001, 40001, 40002}));
    const Row r = listRow(f, 20001);
    QCOMPARE(r.name, QStringLiteral("Obornik mieszany"));
    QCOMPARE(r.quantity, 100.0);
    QCOMPARE(r.nitrogen, 500.0);
    QCOMPARE(r.perTonne, 5.0);
    // The mixed row gets kind 19 but keeps its single component's J, W and contents, since a
    // weighted mean of one value is that value.
    QCOMPARE(r.kind, 19);
    QCOMPARE(r.group, 3);
    QCOMPARE(r.J, 0.3);
    QCOMPARE(r.W, 0.6);
    QCOMPARE(f.natural(20001, QStringLiteral("col_P2O5")).toDouble(), 2.8);
    QCOMPARE(f.natural(20001, QStringLiteral("col_K2O")).toDouble(), 6.5);
    QCOMPARE(f.natural(20001, QStringLiteral("col_Mg")).toDouble(), 1.5);
    QCOMPARE(f.natural(20001, QStringLiteral("col_CaO")).toDouble(), 4.3);
}

void TstNaturalList::mixedSharesWeightedByTonnage()
{
    FertFixture f;
    f.herdRow(Pigs, QStringLiteral("gl_ob"), 60, 300);  // autumn 0.4, spring 0.5
    f.herdRow(Beef, QStringLiteral("gl_ob"), 40, 160);  // autumn 0.7, spring 0.6
    generate(f, true);

    const Row r = listRow(f, 20001);
    // Shares are weighted by tonnage: J = (60 × 0.4 + 40 × 0.7) / 100 = 0.52 and W = (60 × 0.5 +
    // 40 × 0.6) / 100 = 0.54; per tonne is (300 + 160) / 100 = 4.6.
    QCOMPARE(r.J, 0.52);
    QCOMPARE(r.W, 0.54);
    QCOMPARE(r.quantity, 100.0);
    QCOMPARE(r.perTonne, 4.6);
    // Plain average over the components that have a catalogue entry (11002 only; 110011 has
    // none); its empty calcium gives 0, never empty.
    QCOMPARE(f.natural(20001, QStringLiteral("col_P2O5")).toDouble(), 4.0);
    QCOMPARE(f.natural(20001, QStringLiteral("col_Mg")).toDouble(), 2.0);
    QVERIFY(!f.natural(20001, QStringLiteral("col_CaO")).isNull());
    QCOMPARE(f.natural(20001, QStringLiteral("col_CaO")).toDouble(), 0.0);

    // No component in the catalogue at all: contents 0.
    FertFixture g;
    g.herdRow(Beef, QStringLiteral("gl_ob"), 40, 160);
    generate(g, true);
    for (const char *c : {"col_P2O5", "col_K2O", "col_Mg", "col_CaO"}) {
        QVERIFY(!g.natural(20001, QLatin1String(c)).isNull());
        QCOMPARE(g.natural(20001, QLatin1String(c)).toDouble(), 0.0);
    }
}

void TstNaturalList::mixedQuantityIsTheSumOfItsComponents()
{
    // Sheep have deep litter only (shallow litter empty); dairy cows have both.
    FertFixture f;
    f.herdRow(Sheep, QStringLiteral("gl_ob"), 12.5, 50);
    // Inserted directly so one herd row carries both deep and shallow litter; it is read back
    // below as rows 11001 and 12001.
    f.db().exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, gl_ob_prod_og, gl_ob_og_v_naw, "
                               "pl_ob_prod_og, pl_ob_og_v_naw) values (1, 902, 101, 20, 100, 30, 150)"));
    generate(f);
    // 12.5 + 20 + 30 = 62.5 t over the three per-group rows.
    const double perGroup = listRow(f, 11001).quantity + listRow(f, 12001).quantity + listRow(f, 110014).quantity;
    QCOMPARE(perGroup, 62.5);

    generate(f, true);
    // The mixed row sums every component, including both litter kinds of one herd row: 62.5 t and
    // 50 + 100 + 150 = 300 N.
    QCOMPARE(listRow(f, 20001).quantity, 62.5);
    QCOMPARE(listRow(f, 20001).nitrogen, 300.0);
    // A droppings-only farm with every flag set still gets its mixed droppings.
    FertFixture g;
    g.herdRow(Poultry, QStringLiteral("bz"), 80, 1600);
    // Every flag is set although only droppings exist, so mixed rows appear only for kinds that
    // have production.
    generate(g, true, true, true, true);
    QCOMPARE(codes(g), (QList<qint64>{20004, 40001, 40002}));
    QCOMPARE(listRow(g, 20004).name, QStringLiteral("Pomiot mieszany"));
    QCOMPARE(listRow(g, 20004).quantity, 80.0);
}

void TstNaturalList::droppingsNeverInSlurry_data()
{
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<QList<qint64>>("expected");
    // Per group, slurry 14001 and droppings rows 150012 and 150013 stay apart although all three
    // herd rows use system bz; mixed, they map to 20003, 20004 and 20005.
    QTest::newRow("per group") << false << QList<qint64>{14001, 40001, 40002, 150012, 150013};
    QTest::newRow("mixed") << true << QList<qint64>{20003, 20004, 20005, 40001, 40002};
}

void TstNaturalList::droppingsNeverInSlurry()
{
    QFETCH(bool, mixed);
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("bz"), 200, 800);
    f.herdRow(Poultry, QStringLiteral("bz"), 50, 1000);
    f.herdRow(Horses, QStringLiteral("bz"), 20, 100);
    // Manure mixing stays off; only the other three flags follow the data row.
    generate(f, false, mixed, mixed, mixed);
    QTEST(codes(f), "expected");
    const qint64 slurry = mixed ? 20003 : 14001;
    QCOMPARE(listRow(f, slurry).quantity, 200.0);
    QCOMPARE(listRow(f, mixed ? 20004 : 150012).quantity, 50.0);
    QCOMPARE(listRow(f, mixed ? 20005 : 150013).quantity, 20.0);
    if (mixed) {
        QCOMPARE(listRow(f, 20003).name, QStringLiteral("Gnojowica mieszana"));
        QCOMPARE(listRow(f, 20005).name, QStringLiteral("Odchody mieszany"));
        // 0.45 is the dairy slurry share, unchanged because slurry is the only component of 20003.
        QCOMPARE(listRow(f, 20003).J, 0.45);
        // Slurry contents from the slurry entry alone.
        QCOMPARE(f.natural(20003, QStringLiteral("col_K2O")).toDouble(), 4.5);
    }
}

void TstNaturalList::keptRowsSurviveRegeneration()
{
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    // 912345 and 933333 are user rows with codes starting with 9; before regeneration the first is
    // applied on a plot and the second is partly sold.
    f.listRow(912345, 30, 0, 1);
    f.listRow(933333, 20, 1, 0);
    // The doubled single quotes are SQL escaping; the stored name holds plain single quotes, as
    // the comparison below shows.
    f.db().exec(QStringLiteral("update t_list_natural set name = 'Obornik od sąsiada \"Kowalski\"; ''stary''', "
                               "col_P2O5 = 1.25, col_K2O = 2.5, col_Azot_tn = 4, J = 0.2, W = 0.4 where id = 912345"));
    const qint64 plot = f.plot(1);
    f.naturalApplication(plot, 912345, 10);
    f.sale(933333, 5);
    generate(f);
    f.herdRow(Pigs, QStringLiteral("gl_ob"), 10, 40);
    // The second run, after pigs are added, brings in 11002 and must keep both 9 rows with their
    // names, contents and J.
    generate(f);

    QCOMPARE(codes(f), (QList<qint64>{11001, 11002, 40001, 40002, 912345, 933333}));
    QCOMPARE(listRow(f, 912345).name, QStringLiteral("Obornik od sąsiada \"Kowalski\"; 'stary'"));
    QCOMPARE(f.natural(912345, QStringLiteral("col_P2O5")).toDouble(), 1.25);
    QCOMPARE(f.natural(912345, QStringLiteral("col_K2O")).toDouble(), 2.5);
    QCOMPARE(listRow(f, 912345).J, 0.2);
    QCOMPARE(listRow(f, 912345).perTonne, 4.0);
    // Their balances are recomputed.
    QCOMPARE(f.natural(912345, QStringLiteral("col_inv")).toDouble(), 10.0);
    // Balances are recomputed: 30 t less 10 applied gives saldo 20, and 5 sold of 20 gives col_p 5
    // and a share of 5 / 20 = 25 %.
    QCOMPARE(f.natural(912345, QStringLiteral("saldo")).toDouble(), 20.0);
    QCOMPARE(f.natural(933333, QStringLiteral("col_p")).toDouble(), 5.0);
    QCOMPARE(f.natural(933333, QStringLiteral("Proc_saldo")).toDouble(), 25.0);
    // The other farm's list is not touched.
    f.listRow(11001, 7, 0, 0, OtherFarm);
    generate(f);
    QCOMPARE(codes(f, OtherFarm), QList<qint64>{11001});
}

void TstNaturalList::keptRowWithAGeneratedCode()
{
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    generate(f);
    // The user marks the generated row bought, changes its contents and applies it.
    f.db().exec(QStringLiteral("update t_list_natural set chk_zakup = 1, col_natural = 40, col_P2O5 = 9 where id = 11001"));
    const qint64 plot = f.plot(2);
    f.naturalApplication(plot, 11001, 5);
    f.sale(11001, 3);
    generate(f);

    const auto kept = f.db().selectAll(QStringLiteral("select id, col_natural, col_P2O5, col_inv, col_p from t_list_natural "
                                                      "where chk_zakup = 1"));
    QCOMPARE(kept.size(), 1);
    const qint64 code = kept[0].value(QStringLiteral("id")).toLongLong();
    // The kept row gets a new code in the 9 range, at most 959999, so it no longer clashes with
    // the regenerated 11001.
    QVERIFY(code >= 9 && code <= 959999 && QString::number(code).startsWith(QLatin1Char('9')));
    // The edited P2O5 and the sale of 3 move with it to the new code.
    QCOMPARE(kept[0].value(QStringLiteral("col_P2O5")).toDouble(), 9.0);
    QCOMPARE(kept[0].value(QStringLiteral("col_inv")).toDouble(), 10.0);
    QCOMPARE(kept[0].value(QStringLiteral("col_p")).toDouble(), 3.0);
    // The generated row of the herd is there again, on its own, with nothing applied.
    QCOMPARE(f.natural(11001, QStringLiteral("count(*)")).toInt(), 1);
    QCOMPARE(f.natural(11001, QStringLiteral("col_natural")).toDouble(), 100.0);
    QCOMPARE(f.natural(11001, QStringLiteral("col_inv")).toDouble(), 0.0);
    // The fresh 11001 is rebuilt from herd and catalogue: 100 t, nothing applied and P2O5 2.8, not
    // the edited 40 t and 9.
    QCOMPARE(f.natural(11001, QStringLiteral("col_P2O5")).toDouble(), 2.8);
}

void TstNaturalList::failedGenerationLeavesTheListAsItWas()
{
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    generate(f);
    f.db().exec(QStringLiteral("update t_list_natural set col_natural = 55 where id = 11001"));
    // A herd row of a type without a group cannot give a code.
    f.db().exec(QStringLiteral("insert into t_type_animal (id, id_group_animal, name) values (199, null, 'Bez grupy')"));
    f.db().exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, pl_ob_prod_og, pl_ob_og_v_naw) "
                               "values (1, 902, 199, 10, 40)"));
    f.messages().answers = {true};
    // On failure generation returns false and reports one error. The list keeps its earlier rows
    // and the user's edit of 55, so nothing is changed partway, and the scratch table is left
    // empty.
    QVERIFY(!fert::generateNaturalListCommand(f.dm()));
    QCOMPARE(f.messages().errors.size(), 1);
    QVERIFY(f.messages().errors.first().startsWith(QStringLiteral("Nie udało się wygenerować listy nawozów naturalnych")));
    QCOMPARE(codes(f), (QList<qint64>{11001, 40001, 40002}));
    QCOMPARE(f.natural(11001, QStringLiteral("col_natural")).toDouble(), 55.0);
    QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_natural_calc_hl")).toInt(), 0);
}

void TstNaturalList::answeringNoGeneratesNothing()
{
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    f.messages().answers = {false};
    QVERIFY(!fert::generateNaturalListCommand(f.dm()));
    // Only the confirmation question is asked; answering no writes nothing, not even the operation
    // rows.
    QCOMPARE(f.messages().asked, QStringList{QStringLiteral("Czy naprawdę chcesz liczyć obornik w gospodarstwie?")});
    QCOMPARE(codes(f), QList<qint64>{});
}

void TstNaturalList::noProductionGivesTheOperationRows()
{
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 0, 0);
    generate(f, true, true, true, true);
    // With zero production no herd or mixed row appears, only the two operation rows, whatever the
    // flags.
    QCOMPARE(codes(f), (QList<qint64>{40001, 40002}));
}

void TstNaturalList::deletedCatalogueEntryKeepsTheContents()
{
    // An entry deleted from the catalogue leaves the farm's row with the contents it had;
    // rows whose entry is still there take the catalogue's current contents.
    FertFixture f;
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    f.herdRow(Pigs, QStringLiteral("gl_ob"), 10, 40);
    generate(f);
    // Deleting catalogue entry 11001 and changing P of 11002 lets the second run show both cases.
    f.db().exec(QStringLiteral("delete from t_list_natural_sprav where id = 11001"));
    f.db().exec(QStringLiteral("update t_list_natural_sprav set P = 4.4 where id = 11002"));
    generate(f);

    // 11001 keeps its contents from the first run; 11002 takes the new P of 4.4 and the
    // catalogue's K2O of 5.0.
    const struct
    {
        qint64 code;
        const char *column;
        double expected;
    } cases[] = {{11001, "col_P2O5", 2.8}, {11001, "col_K2O", 6.5}, {11001, "col_Mg", 1.5}, {11001, "col_CaO", 4.3},
                 {11002, "col_P2O5", 4.4}, {11002, "col_K2O", 5.0}};
    for (const auto &c : cases) {
        const QVariant v = f.natural(c.code, QLatin1String(c.column));
        // The message names code, column and value so a failing case shows which one, and a null
        // value counts as a failure rather than as 0.
        QVERIFY2(!v.isNull() && v.toDouble() == c.expected,
                 qPrintable(QStringLiteral("%1 %2: %3").arg(c.code).arg(QLatin1String(c.column), v.toString())));
    }
    // Losing its catalogue entry does not drop the row: 11001 still carries its 100 t.
    QCOMPARE(listRow(f, 11001).quantity, 100.0);
}

QTEST_GUILESS_MAIN(TstNaturalList)
#include "tst_natural_list.moc"
