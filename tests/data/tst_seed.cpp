// Checks of the shipped reference rows (data/seed) as the program sees them: a database built
// from data/schema.sql and data/seed/*.sql, taken through the migration chain to "1.7".
#include "db/Database.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <memory>

using namespace kes;

namespace {

// The "0.##" round trip of the herd reactions: two decimals, halves away from zero.
double round2(double x) { return std::round(x * 100.0) / 100.0; }

// Text with which the farm-list generator starts the name of a per-group row, by code prefix.
QString kindText(const QString &prefix, int odType)
{
    // The prefix decides the fertiliser word; the caller has already checked that the prefix is
    // one of the six known ones, so the fallback below is only reached for 2200.
    if (prefix == "1100")
        return QString::fromUtf8("Obornik z obory głębokiej (");
    if (prefix == "1200")
        return QString::fromUtf8("Obornik z obory płytkiej (");
    if (prefix == "1300")
        return QString::fromUtf8("Gnojówka z obory płytkiej (");
    if (prefix == "1400")
        return QString::fromUtf8("Gnojowica z obory bezściółkowej (");
    // Droppings groups are split by od_type: type 3 gives "Pomiot (" and any other value gives
    // "Odchody (". Group 19, for example, has od_type 3, so its entry 150019 reads "Pomiot (" plus
    // the group name and ")".
    if (prefix == "1500")
        return odType == 3 ? QString::fromUtf8("Pomiot (") : QString::fromUtf8("Odchody (");
    return QString::fromUtf8("Obornik z sytemu otwartego ("); // 2200, spelled as the generator writes it
}

// Housing-system flag of t_type_animal that a code prefix needs.
QString flagOf(const QString &prefix)
{
    // The liquid manure of prefix 1300 comes from the same shallow-litter housing as the 1200
    // manure, so both need P_c. Slurry (1400) and droppings (1500) both need litter-free housing.
    if (prefix == "1100")
        return "G_c";
    if (prefix == "1200" || prefix == "1300")
        return "P_c";
    if (prefix == "1400" || prefix == "1500")
        return "Bz_c";
    return "So_c";
}

// Returns the first value of the query as an int, so each caller's SQL must produce a single
// count.
int count(Database &db, const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toInt(); }

// A type's per-head figures as "gl q/z pl q/z plg q/z bz q/z", only for the systems whose flag is set
// (the liquid manure of shallow litter where it has a quantity): the form in which the programme's rows
// are written below.
QString storedRow(Database &db, int type)
{
    // An unknown type id gives an empty list, and value(0) then yields an empty map. Every flag
    // reads 0 and the function returns an empty string, which no programme row equals.
    const QVariantMap r = db.selectAll("select * from t_type_animal where id = ?", {type}).value(0);
    QStringList parts;
    auto add = [&](const char *key, const char *q, const char *z) {
        // Format 'g' with 10 significant digits drops trailing zeros, so a stored 23.0 prints as
        // "23" and 0.017 as "0.017". This matches the literals of the rows below, e.g. "bz 23/4".
        parts << QString("%1 %2/%3").arg(key, QString::number(r.value(q).toDouble(), 'g', 10), QString::number(r.value(z).toDouble(), 'g', 10));
    };
    if (r.value("G_c").toInt() == 1)
        add("gl", "gl_ob_prod_sz", "gl_ob_zaw");
    if (r.value("P_c").toInt() == 1) {
        add("pl", "pl_ob_prod_sz", "pl_ob_zaw");
        // The shallow-litter liquid part is listed only where it has a quantity: horses carry
        // "plg", while sheep have no shallow-litter system at all.
        if (r.value("pl_ob_g_prod_sz").toDouble() > 0)
            add("plg", "pl_ob_g_prod_sz", "pl_ob_g_zaw");
    }
    if (r.value("Bz_c").toInt() == 1)
        add("bz", "bz_gpo_sz", "bz_gpo_zaw");
    // Parts always come in the order gl, pl, plg, bz, the order in which every literal row is
    // written. The open system is never part of the text; openSystemAsDeepLitter checks it on its
    // own.
    return parts.join(' ');
}

// The programme's table of yearly natural fertiliser and nitrogen per head (Dz.U. 2018 poz. 1339, as
// transcribed), every row of each species, by the animal groups of this system that the species covers.
// Groups 9, 10, 11, 21, 31 and 32 (mules, donkeys, buffalo, pigeons, llamas, alpacas) have no row.
const QMap<int, QStringList> &programmeRows()
{
    // The function-local statics are built on the first call and shared by later calls. Each list
    // holds alternatives for a species rather than one row per type, so callers only test whether
    // a type's text is among them.
    static const QStringList cattle{
        "gl 19/3.1 pl 10.5/3.3 plg 5.8/3.4 bz 22/3.5",       // Buhaje
        "gl 18.8/2.6 pl 10/2.8 plg 6.2/2.7 bz 17.6/3.4",     // Krowy mleczne 1
        "gl 23.8/3.1 pl 14.8/3.3 plg 7.6/3.2 bz 23/4",       // Krowy mleczne 2
        "gl 26/3.7 pl 16.2/4 plg 8.4/3.8 bz 25.4/4.5",       // Krowy mleczne 3
        "gl 18.4/3 pl 8.5/3.2 plg 5.4/3.1 bz 16.4/3.4",      // Jałówki cielne
        "gl 12.4/2.8 pl 6/2.8 plg 5.8/2.7 bz 11.6/2.9",      // Jałówki powyżej 1 roku
        "gl 7.8/3.4 pl 3.6/3.5 plg 2.4/3.7 bz 6.8/4.7",      // Jałówki od 6 miesiąca do 1 roku
        "gl 2.4/3.8 pl 1.6/2.8 plg 1.4/3.2 bz 2.6/3.2",      // Cielęta do 6 miesiąca
        "gl 12/2.6 pl 5/3.1 plg 3.8/3.4 bz 10/4.5",          // Bydło opasowe od 6 miesiąca do 1 roku
        "gl 15/3 pl 7/2.7 plg 6.9/2.9 bz 14.2/3.2"};         // Bydło opasowe powyżej 1 roku
    static const QStringList pigs{"gl 5.5/3.1 pl 3.2/3.1 plg 1.9/3.3 bz 4.6/3.6", "gl 5/3.9 pl 3.7/4 plg 1.8/4.2 bz 4.6/4.3",
                                  "gl 1.5/2.4 pl 1.1/1.9 plg 0.5/0.8 bz 1.4/2.8", "gl 0.5/1.8 pl 0.3/0.9 plg 0.2/0.4 bz 0.7/2",
                                  "gl 2/4.2 pl 1.5/4.4 plg 1/4.6 bz 1.9/4.6"};
    static const QStringList horses{"gl 8.5/5 pl 5/1.7 plg 2/1.9", "gl 8.5/5.2 pl 5.5/1.9 plg 2.4/2.1", "gl 6.5/4.2 pl 5.5/1.5 plg 1.7/1.8",
                                    "gl 6/3.2 pl 4/1.4 plg 1.4/1.3", "gl 2.5/2.7 pl 2/1.3 plg 1.2/0.9", "gl 1.6/0.2 pl 1/0.8 plg 0.7/0.5"};
    static const QStringList ponies{"gl 5.4/2.5 pl 4/0.8 plg 1.5/0.9", "gl 5.4/2.6 pl 4.5/0.9 plg 1.7/1", "gl 4.5/2.1 pl 4.5/0.8 plg 1.2/0.9",
                                    "gl 4/1.6 pl 3.4/0.7 plg 1/0.7", "gl 1.7/1.4 pl 1.4/0.6 plg 0.8/0.5", "gl 1.2/0.07 pl 0.7/0.4 plg 0.7/0.3"};
    // Sheep, deer, goats and ostriches have deep-litter figures only, so their rows have a single
    // "gl" part.
    static const QStringList sheep{"gl 1.4/6.7", "gl 1.2/6.9", "gl 0.4/8.3", "gl 0.7/10.5"};
    static const QStringList fallowDeer{"gl 1.4/4.5", "gl 1.3/5.1", "gl 0.6/1.6"};
    static const QStringList redDeer{"gl 1.8/8.3", "gl 1.6/8.7", "gl 0.8/2.1"};
    // Fur animals are kept only litter-free, so their rows carry a single "bz" part.
    static const QStringList minks{"bz 0.017/13.4", "bz 0.015/16.5", "bz 0.011/9.5"};
    static const QStringList foxes{"bz 0.24/7.5", "bz 0.292/9.6", "bz 0.13/5.3"};
    static const QStringList rabbits{"pl 0.15/2.9 plg 0.13/3.1 bz 0.21/3.5", "pl 0.17/3.2 plg 0.11/3.3 bz 0.23/3.8",
                                     "pl 0.08/2.6 plg 0.05/2.8 bz 0.11/3.2"};
    static const QStringList chinchillas{"gl 0.026/2.6 bz 0.018/2.9", "gl 0.032/3.1 bz 0.021/3.5", "gl 0.023/2 bz 0.012/2.3"};
    static const QStringList poultry{"gl 0.029/20.7 bz 0.014/22.4", "gl 0.018/20.7 bz 0.014/21.6", "gl 0.008/15.7", "gl 0.017/24.7",
                                     "gl 0.026/22.8 bz 0.014/23.8", "gl 0.03/21.8 bz 0.02/32.7", "gl 0.048/41.5", "gl 0.032/40.6",
                                     "gl 0.002/1.2", "gl 0.025/3.4"};
    static const QStringList ostriches{"gl 0.8/1.75", "gl 0.5/1.5"};
    static const QStringList goats{"gl 1.2/8.4", "gl 0.8/6.9", "gl 0.4/9.4", "gl 1/8"};
    // Some species lists serve two groups: cattle for 1 and 2, minks for 12 and 15, foxes for 13
    // and 14, rabbits for 16 and 17, poultry for 19 and 29.
    static const QMap<int, QStringList> rows{{1, cattle},   {2, cattle},   {3, pigs},          {4, horses},   {5, ponies},
                                             {6, sheep},    {7, fallowDeer}, {8, redDeer},     {12, minks},   {13, foxes},
                                             {14, foxes},   {15, minks},   {16, rabbits},      {17, rabbits}, {18, chinchillas},
                                             {19, poultry}, {20, ostriches}, {28, goats},      {29, poultry}};
    return rows;
}

} // namespace

// All test functions read one database that initTestCase builds and migrates once. The functions
// shown only run queries, so their results do not depend on the order in which they run.
class TestSeed : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TempProgram> m_prog;
    // Valid only between initTestCase and cleanupTestCase, while m_prog holds the program.
    Database &db() { return m_prog->db(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_prog = std::make_unique<test::TempProgram>();
        // The whole migration chain runs before any check. The version read back afterwards proves
        // that the chain reached its last step.
        m_prog->migrate();
        QCOMPARE(db().scalar("select prog_ver from t_options").toString(), QString("1.7"));
        // Any message the migration showed to the user fails the run, and the messages are printed
        // one per line as the failure text.
        QVERIFY2(m_prog->messages().shown.isEmpty(), qPrintable(m_prog->messages().shown.join('\n')));
    }

    // Releases the temporary program, and its database with it, after the last test function.
    void cleanupTestCase() { m_prog.reset(); }

    // ---- administrative units and years --------------------------------------------------

    void administrativeUnits()
    {
        // These fixed counts must change together with the seed's unit rows; communeDates repeats
        // the commune total.
        QCOMPARE(count(db(), "select count(*) from t_Woj"), 16);
        QCOMPARE(count(db(), "select count(*) from t_Pow"), 380);
        QCOMPARE(count(db(), "select count(*) from t_Gmina"), 2479);
        // Keys the client row stores must identify one unit each.
        QCOMPARE(count(db(), "select count(distinct code_woj) from t_Woj"), 16);
        // A district is identified by the pair of codes, so uniqueness is counted over distinct
        // pairs rather than over code_pow alone.
        QCOMPARE(count(db(), "select count(*) from (select distinct code_woj, code_pow from t_Pow)"), 380);
        QCOMPARE(count(db(), "select count(distinct Code) from t_Gmina"), 2479);
        // Every district lies in a voivodeship, every commune in a district of its voivodeship.
        QCOMPARE(count(db(), "select count(*) from t_Pow p where not exists (select 1 from t_Woj w where w.code_woj = p.code_woj)"), 0);
        QCOMPARE(count(db(), "select count(*) from t_Gmina g where not exists "
                             "(select 1 from t_Pow p where p.code_woj = g.code_woj and p.code_pow = g.code_pow)"),
                 0);
        // This is the reverse direction: every district must have at least one commune.
        QCOMPARE(count(db(), "select count(*) from t_Pow where not exists "
                             "(select 1 from t_Gmina g where g.code_woj = t_Pow.code_woj and g.code_pow = t_Pow.code_pow)"),
                 0);
        // The 7-character register code agrees with the numeric codes.
        QCOMPARE(count(db(), "select count(*) from t_Gmina where length(Code) <> 7 or "
                             "Code <> printf('%02d%02d%02d%d', code_woj, code_pow, code_gmina, code_gmina2) "
                             "or code_gmina2 not in (1, 2, 3)"),
                 0);
        // The duplicated columns id_woj and id_pow must equal the codes, and Woj must name an
        // existing voivodeship row.
        QCOMPARE(count(db(), "select count(*) from t_Gmina where Name is null or Name = '' or id_woj <> code_woj "
                             "or id_pow <> code_pow or Woj not in (select id from t_Woj)"),
                 0);
    }

    void communeDates()
    {
        // Characters 1-2 are the day and 4-5 the month of a real date, for every commune.
        const auto rows = db().selectAll("select Code, date_beg, date_end from t_Gmina");
        QCOMPARE(rows.size(), 2479);
        // The pattern allows days 01 to 31 and months 01 to 12 only. Each failure names the
        // commune's Code.
        const QRegularExpression ddmm("^(0[1-9]|[12][0-9]|3[01])\\.(0[1-9]|1[0-2])$");
        for (const QVariantMap &r : rows) {
            QVERIFY2(ddmm.match(r["date_beg"].toString()).hasMatch(), qPrintable(r["Code"].toString()));
            QVERIFY2(ddmm.match(r["date_end"].toString()).hasMatch(), qPrintable(r["Code"].toString()));
        }
        // Beyond their form, the seed uses one start date for all communes and only three end
        // dates.
        QCOMPARE(count(db(), "select count(*) from t_Gmina where date_beg <> '01.03'"), 0);
        QCOMPARE(count(db(), "select count(*) from t_Gmina where date_end not in ('15.10', '20.10', '25.10')"), 0);
    }

    // Sample communes with the end date each must carry, one per zone and special case.
    void communeZone_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("dateEnd");
        QTest::newRow("Szczyrk, annex 2") << "2402011" << "15.10";
        QTest::newRow("Żywiec, annex 2") << "2417011" << "15.10";
        QTest::newRow("Bielsko-Biała, next to annex 2") << "2461011" << "20.10";
        QTest::newRow("Bydgoszcz, kujawsko-pomorskie") << "0461011" << "25.10";
        QTest::newRow("Brodnica rural, kujawsko-pomorskie") << "0402022" << "25.10";
        QTest::newRow("Warszawa") << "1465011" << "20.10";
        QTest::newRow("Grabówka, new in 2025") << "2002162" << "20.10";
    }

    void communeZone()
    {
        QFETCH(QString, code);
        QFETCH(QString, dateEnd);
        // The code is bound as text, so an expected value differs from the stored one as soon as a
        // single digit of the code is wrong.
        QCOMPARE(db().scalar("select date_end from t_Gmina where Code = ?", {code}).toString(), dateEnd);
    }

    void years()
    {
        // 31 rows span the range inclusively, one per calendar year.
        QCOMPARE(count(db(), "select count(*) from t_year"), 31);
        // Years are compared after a cast to integer because they are stored as text; the glob
        // check below holds each of them to four digits.
        QCOMPARE(db().scalar("select min(cast(year as integer)) || '-' || max(cast(year as integer)) from t_year").toString(),
                 QString("2010-2040"));
        // The distinct count equals the row count, so no year appears twice.
        QCOMPARE(count(db(), "select count(distinct year) from t_year where year glob '[0-9][0-9][0-9][0-9]'"), 31);
        // Ids follow the calendar, so "the previous year" is found by its text and ordering by id is chronological.
        QCOMPARE(count(db(), "select count(*) from t_year a join t_year b on b.id = a.id + 1 "
                             "where cast(b.year as integer) <> cast(a.year as integer) + 1"),
                 0);
    }

    // ---- the natural-fertiliser catalogue against the animal groups ------------------------

    void catalogueMatchesGroups()
    {
        // The two excluded ids are not read as prefix plus group; the remaining 67 entries are.
        const auto entries = db().selectAll("select id, name from t_list_natural_sprav where id not in (40001, 40002)");
        QCOMPARE(entries.size(), 67);
        const QStringList prefixes{"1100", "1200", "1300", "1400", "1500", "2200"};
        for (const QVariantMap &e : entries) {
            const QString code = e["id"].toString();
            // An id such as 150019 splits into the prefix "1500" and the group 19.
            const QString prefix = code.left(4);
            // The size check makes sure a group part follows the four-digit prefix, so mid(4)
            // never yields an empty string.
            QVERIFY2(prefixes.contains(prefix) && code.size() > 4, qPrintable(code));
            const int group = code.mid(4).toInt();
            const auto g = db().selectAll("select name, chk_pom_odch, od_type from t_group_animal where id = ?", {group});
            // Exactly one group must match; with none, g[0] below would be out of range.
            QVERIFY2(g.size() == 1, qPrintable("no group for " + code));
            // The name is rebuilt the way the generator forms it and must equal the stored name
            // exactly, including the closing parenthesis.
            const QString generated = kindText(prefix, g[0]["od_type"].toInt()) + g[0]["name"].toString() + ")";
            QCOMPARE(generated, e["name"].toString());
            const QString flag = flagOf(prefix);
            // At least one type of the group must use the housing system the entry belongs to. The
            // flag is a column name, so it goes into the SQL text, and only the group id is bound.
            QVERIFY2(count(db(), QString("select count(*) from t_type_animal where id_group_animal = ? and %1 = 1").arg(flag), {group}) > 0,
                     qPrintable(code + " needs " + flag));
            // Droppings entries are valid only for groups marked as giving droppings.
            if (prefix == "1500")
                QVERIFY2(g[0]["chk_pom_odch"].toInt() == 1, qPrintable(code));
        }
    }

    // For each group the flags are combined over its types with max, so one type with a system is
    // enough to require that system's entry.
    void everyGeneratedRowHasCatalogueContents()
    {
        // The reverse direction: whatever the generator can write for a group with its default output
        // (slurry or droppings) has a catalogue entry, so no generated row stays without P, K, Mg, Ca.
        const auto groups = db().selectAll("select g.id, g.chk_pom_odch, max(t.G_c) g, max(t.P_c) p, max(t.Bz_c) b, max(t.So_c) s, "
                                           "max(t.pl_ob_g_prod_sz) liquid from t_group_animal g "
                                           "join t_type_animal t on t.id_group_animal = g.id group by g.id");
        // The 25 groups equal the "groups of the catalogue" list of namedIdsExist_data; the inner
        // join leaves out any group without types.
        QCOMPARE(groups.size(), 25);
        for (const QVariantMap &g : groups) {
            const QString id = g["id"].toString();
            QStringList codes;
            if (g["g"].toInt())
                codes << "1100" + id;
            if (g["p"].toInt())
                codes << "1200" + id;
            // The 1300 code is added only where some type has a shallow-litter liquid quantity,
            // mirroring storedRow's "plg" rule.
            if (g["liquid"].toDouble() > 0)
                codes << "1300" + id;
            if (g["b"].toInt())
                codes << (g["chk_pom_odch"].toInt() ? "1500" : "1400") + id;
            if (g["s"].toInt())
                codes << "2200" + id;
            // A group none of whose types uses any system would produce no row at all, and that
            // fails here.
            QVERIFY2(!codes.isEmpty(), qPrintable("group " + id + " produces nothing"));
            for (const QString &code : codes)
                QVERIFY2(count(db(), "select count(*) from t_list_natural_sprav where id = ?", {code.toLongLong()}) == 1,
                         qPrintable("no catalogue entry " + code));
        }
    }

    // ---- ids that the program names ------------------------------------------------------

    void namedIdsExist_data()
    {
        // Each row names a table and the ids that the program looks up there.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("milk classes of the register import") << "t_type_animal" << QList<int>{1, 3, 5, 6, 7, 8, 9, 10};
        QTest::newRow("beef classes of the register import") << "t_type_animal" << QList<int>{103, 104, 107, 108, 109, 110, 111, 112};
        QTest::newRow("types the updates rename or regroup")
            << "t_type_animal" << QList<int>{4, 13, 17, 18, 19, 40, 41, 42, 43, 44, 45, 46, 48, 67, 68, 76, 77, 123, 124, 125, 126, 127, 128, 129, 130};
        QTest::newRow("groups of the catalogue")
            << "t_group_animal" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 28, 29, 31, 32};
        QTest::newRow("equivalent rows of the catalogue and the list kinds")
            << "t_nitr_fert_by_time" << QList<int>{2, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
        QTest::newRow("cattle storage sets") << "t_container_volume_coef" << QList<int>{1, 2};
        QTest::newRow("fertiliser kinds") << "t_natural_fert" << QList<int>{0, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        QTest::newRow("after-effect groups") << "t_group_ob_przed" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("terms") << "t_term" << QList<int>{1, 2};
        QTest::newRow("soil categories") << "t_soil_category" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 55};
        QTest::newRow("plot-import content class") << "t_content_comp" << QList<int>{3};
        QTest::newRow("plot-import acidity class") << "t_type_acidity" << QList<int>{4};
        QTest::newRow("crop groups of the nitrogen check") << "t_group_culture_All" << QList<int>{1, 2};
        QTest::newRow("kinds of plant") << "t_type_plant" << QList<int>{1, 2, 3};
    }

    void namedIdsExist()
    {
        QFETCH(QString, table);
        QFETCH(QList<int>, ids);
        // The table name cannot be a bound parameter, so it is inserted into the SQL text; each id
        // must occur exactly once.
        for (int id : ids)
            QVERIFY2(count(db(), QString("select count(*) from %1 where id = ?").arg(table), {id}) == 1,
                     qPrintable(QString("%1 id %2").arg(table).arg(id)));
    }

    void registerClassesInTheirGroups()
    {
        // The register's milk classes must all sit in group 1 and its beef classes in group 2,
        // eight of each.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (1, 3, 5, 6, 7, 8, 9, 10) and id_group_animal = 1"), 8);
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (103, 104, 107, 108, 109, 110, 111, 112) and id_group_animal = 2"), 8);
        // The import averages with time_p: every class needs one, 12 for the open-ended classes.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (1, 3, 103, 104) and time_p = 12"), 4);
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (5, 6, 7, 8, 9, 10, 107, 108, 109, 110, 111, 112) "
                             "and time_p > 0 and time_p < 12"),
                 12);
    }

    void stateAfterMigration()
    {
        // The ostrich types must belong to group 20 and the eight poultry types to group 29 once
        // the migrations have run.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (76, 77) and id_group_animal = 20"), 2);
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (40, 41, 42, 43, 44, 45, 46, 48) and id_group_animal = 29"), 8);
        // All eight groups from 12 to 19 must be marked as giving droppings.
        QCOMPARE(count(db(), "select count(*) from t_group_animal where id between 12 and 19 and chk_pom_odch = 1"), 8);
        // group_concat over an id-ordered subquery fixes the order: ids 3, 4 and 104 give
        // "1.1/1.2/1.2".
        QCOMPARE(db().scalar("select group_concat(coef_plita_calc, '/') from (select coef_plita_calc from t_type_animal "
                             "where id in (3, 4, 104) order by id)")
                     .toString(),
                 QString("1.1/1.2/1.2"));
        QCOMPARE(count(db(), "select count(*) from t_type_animal where coef_plita_calc is null"), 0);
        QCOMPARE(count(db(), "select count(*) from t_soil_category where id between 5 and 8 and coef_CaO = 1.0"), 4);
        // Row 6 must carry the slurry shares that the migrations write for it.
        QCOMPARE(db().scalar("select term_autumn_G_P_Od || '/' || term_spring_G_P_Od from t_nitr_fert_by_time where id = 6").toString(),
                 QString("0.65/0.75"));
    }

    // ---- references between the tables --------------------------------------------------

    void foreignCodesResolve_data()
    {
        // Each query counts rows whose reference finds no target, so every one must return 0.
        QTest::addColumn<QString>("dangling");
        QTest::newRow("type -> group") << "select count(*) from t_type_animal t where t.id_group_animal not in (select id from t_group_animal)";
        QTest::newRow("group -> equivalent row") << "select count(*) from t_group_animal g where g.id_term_s not in (select id from t_nitr_fert_by_time)";
        QTest::newRow("group -> storage set")
            << "select count(*) from t_group_animal g where g.id_container_volume_coef not in (select id from t_container_volume_coef)";
        QTest::newRow("group without types") << "select count(*) from t_group_animal g where g.id not in (select id_group_animal from t_type_animal)";
        QTest::newRow("catalogue -> kind") << "select count(*) from t_list_natural_sprav s where s.id_natural_fert not in (select id from t_natural_fert)";
        QTest::newRow("catalogue -> after-effect group")
            << "select count(*) from t_list_natural_sprav s where s.id_group_ob_przed not in (select id from t_group_ob_przed)";
        // An id_term of 0 means that the entry names no equivalent row, so it is exempt from the
        // reference check.
        QTest::newRow("catalogue -> equivalent row")
            << "select count(*) from t_list_natural_sprav s where s.id_term <> 0 and s.id_term not in (select id from t_nitr_fert_by_time)";
        // List kind 0 likewise has no equivalent row and is exempt.
        QTest::newRow("list kinds -> equivalent row")
            << "select count(*) from t_natural_fert k where k.id <> 0 and k.id not in (select id from t_nitr_fert_by_time)";
        QTest::newRow("crop -> uptake group") << "select count(*) from t_culture c where c.id_group_culture_all not in (select id from t_group_culture_All)";
        QTest::newRow("crop -> maximum group") << "select count(*) from t_culture c where c.id_group_cultur not in (select id from t_group_culture)";
        QTest::newRow("maximum row -> group") << "select count(*) from t_max_n_all m where m.id_group_cult not in (select id from t_group_culture)";
        // The plan names soil categories only in these groups; any other id would get no lime need and no MgO.
        QTest::newRow("soil category outside the plan's groups")
            << "select count(*) from t_soil_category where id not in (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 55)";
    }

    void foreignCodesResolve()
    {
        QFETCH(QString, dangling);
        // The query from the data row runs unchanged; any dangling row makes the count non-zero.
        QCOMPARE(count(db(), dangling), 0);
    }

    // ---- values a computation needs ------------------------------------------------------

    void noNullWhereComputed_data()
    {
        // The columns are given as one space-separated string per table.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("t_type_animal") << "t_type_animal"
                                       << "id_group_animal name coef_DJP gl_ob_prod_sz gl_ob_zaw pl_ob_prod_sz pl_ob_zaw pl_ob_g_prod_sz "
                                          "pl_ob_g_zaw bz_gpo_sz bz_gpo_zaw So_od_prod_sz So_od_zaw G_c P_c Bz_c So_c time_p war_kon";
        QTest::newRow("t_group_animal") << "t_group_animal" << "name id_container_volume_coef chk_pom_odch od_type id_term_s";
        QTest::newRow("t_nitr_fert_by_time")
            << "t_nitr_fert_by_time"
            << "name_ist_nitr id_natural_fert term_autumn_Ob term_autumn_G_P_Od term_autumn_Gn term_autumn_Fr_s term_autumn_Fr_c "
               "term_autumn_I term_spring_Ob term_spring_G_P_Od term_spring_Gn term_spring_Fr_s term_spring_Fr_c term_spring_I";
        QTest::newRow("t_container_volume_coef") << "t_container_volume_coef" << "A B C D E F coef_PO coef_ZnGce coef_ZnGke coef_ZnGke_drob";
        QTest::newRow("t_group_ob_przed") << "t_group_ob_przed" << "name N_coef P2O5_coef K2O_coef MgO";
        QTest::newRow("t_natural_fert") << "t_natural_fert" << "name";
        QTest::newRow("t_soil_category") << "t_soil_category" << "name res coef_n coef_P2O5 coef_K2O coef_MgO coef_CaO coef_calc";
        QTest::newRow("t_type_plant") << "t_type_plant" << "name res";
        QTest::newRow("t_content_comp") << "t_content_comp" << "name P2O5_coef K2O_coef MgO_g_b_l MgO_g_l MgO_g_s MgO_g_c MgO_g_o";
        QTest::newRow("t_type_acidity") << "t_type_acidity" << "name g_b_l g_l g_s g_c";
        QTest::newRow("t_culture") << "t_culture"
                                   << "uprawa max_daw_n_m pobr_skladnik redukcja id_bob CaO_coef P2O5_coef K2O_coef MgO_coef "
                                      "id_group_culture_all";
        QTest::newRow("t_group_culture_All") << "t_group_culture_All" << "N P2O5 K2O MgO";
        QTest::newRow("t_quantity_n_after_legumes") << "t_quantity_n_after_legumes" << "name quantity";
        QTest::newRow("t_term") << "t_term" << "name_term";
    }

    void noNullWhereComputed()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // The table must have rows; otherwise each null count below would pass with nothing
        // checked.
        QVERIFY(count(db(), QString("select count(*) from %1").arg(table)) > 0);
        // SkipEmptyParts drops the empty pieces left by double spaces, which would otherwise form
        // the SQL "where  is null". The table and column names are inserted into the SQL text.
        for (const QString &column : columns.split(' ', Qt::SkipEmptyParts))
            QVERIFY2(count(db(), QString("select count(*) from %1 where %2 is null").arg(table, column)) == 0,
                     qPrintable(table + "." + column));
    }

    void housingFlagsMatchCoefficients_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("production");
        QTest::addColumn<QString>("content");
        // Each row pairs a housing flag with its production and nitrogen-content columns; the
        // litter-free columns carry the names bz_gpo_*.
        QTest::newRow("deep litter") << "G_c" << "gl_ob_prod_sz" << "gl_ob_zaw";
        QTest::newRow("shallow litter") << "P_c" << "pl_ob_prod_sz" << "pl_ob_zaw";
        QTest::newRow("litter-free") << "Bz_c" << "bz_gpo_sz" << "bz_gpo_zaw";
        QTest::newRow("open system") << "So_c" << "So_od_prod_sz" << "So_od_zaw";
    }

    void housingFlagsMatchCoefficients()
    {
        // A system that applies produces something with nitrogen in it; one that does not carries 0, never a
        // stale figure that a later flag change would bring to life.
        QFETCH(QString, flag);
        QFETCH(QString, production);
        QFETCH(QString, content);
        // A flag must be exactly 0 or 1, because the checks below and storedRow compare it with 1.
        QCOMPARE(count(db(), QString("select count(*) from t_type_animal where %1 not in (0, 1)").arg(flag)), 0);
        // Worked case: a type with P_c = 1 and pl_ob_zaw = 0 would count 1 and fail.
        QCOMPARE(count(db(), QString("select count(*) from t_type_animal where %1 = 1 and (%2 <= 0 or %3 <= 0)").arg(flag, production, content)), 0);
        QCOMPARE(count(db(), QString("select count(*) from t_type_animal where %1 = 0 and (%2 <> 0 or %3 <> 0)").arg(flag, production, content)), 0);
        // Types of a group may differ (pullets and broilers have no litter-free row), but no type is left
        // without any system.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where G_c + P_c + Bz_c + So_c = 0"), 0);
    }

    void coefficientRanges()
    {
        // time_p is a number of months between 1 and 12, and every type needs positive livestock
        // units.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where coef_DJP <= 0 or time_p <= 0 or time_p > 12"), 0);
        // Shallow-litter liquid figures must be zero wherever shallow litter is off, so storedRow
        // never misses a figure hidden behind a cleared flag.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where P_c = 0 and (pl_ob_g_prod_sz <> 0 or pl_ob_g_zaw <> 0)"), 0);
        // Shares of effective nitrogen are fractions, and spring never counts less than autumn.
        const char *kinds[] = {"Ob", "G_P_Od", "Gn", "Fr_s", "Fr_c", "I"};
        // Each suffix forms the pair term_autumn_<kind> and term_spring_<kind>. A failure names
        // the kind.
        for (const char *k : kinds)
            QVERIFY2(count(db(), QString("select count(*) from t_nitr_fert_by_time where term_autumn_%1 not between 0 and 1 "
                                         "or term_spring_%1 not between 0 and 1 or term_spring_%1 < term_autumn_%1")
                                     .arg(k)) == 0,
                     k);
        // A droppings group needs an od_type of 1 to 3, and every other group must have 0, the
        // value kindText never checks.
        QCOMPARE(count(db(), "select count(*) from t_group_animal where chk_pom_odch = 1 and od_type not in (1, 2, 3)"), 0);
        QCOMPARE(count(db(), "select count(*) from t_group_animal where chk_pom_odch = 0 and od_type <> 0"), 0);
        // coef_n is subtracted from the crop maximum as a share, so it must be at least 0 and
        // below 1.
        QCOMPARE(count(db(), "select count(*) from t_soil_category where coef_n < 0 or coef_n >= 1 or res < 0 or coef_calc <= 0"), 0);
        // Subtracting 20 for a legume mark must still leave a positive maximum.
        QCOMPARE(count(db(), "select count(*) from t_culture where max_daw_n_m - 20 * id_bob <= 0 or pobr_skladnik < 0"), 0);
        // A legume's maximum minus its mark gives the 30 kg N/ha of mineral nitrogen.
        QCOMPARE(count(db(), "select count(*) from t_culture where id_bob = 1 and max_daw_n_m - 20 * id_bob <> 30"), 0);
        // Lime needs fall as the pH band rises, on every soil group.
        QCOMPARE(count(db(), "select count(*) from t_type_acidity a join t_type_acidity b on b.id = a.id + 1 "
                             "where b.g_b_l > a.g_b_l or b.g_l > a.g_l or b.g_s > a.g_s or b.g_c > a.g_c"),
                 0);
    }

    // ---- the programme's figures per animal type ---------------------------------------------

    void programmeRow_data()
    {
        // One type of every group at least: its livestock units, its manure row and the factor "w".
        QTest::addColumn<int>("type");
        // The livestock units and the factor w are read as doubles, the manure figures as one
        // storedRow text.
        QTest::addColumn<double>("djp");
        QTest::addColumn<QString>("row");
        QTest::addColumn<double>("w");
        QTest::newRow("1 cows above 8000 l: Krowy mleczne 3") << 4 << 1.2 << "gl 26/3.7 pl 16.2/4 plg 8.4/3.8 bz 25.4/4.5" << 0.7;
        QTest::newRow("1 cows 6000-8000 l: Krowy mleczne 2") << 3 << 1.2 << "gl 23.8/3.1 pl 14.8/3.3 plg 7.6/3.2 bz 23/4" << 0.7;
        QTest::newRow("1 young bulls 6-12 m: fattening cattle") << 9 << 0.36 << "gl 12/2.6 pl 5/3.1 plg 3.8/3.4 bz 10/4.5" << 0.7;
        QTest::newRow("2 fattening bulls 1-1.5 y") << 110 << 0.9 << "gl 15/3 pl 7/2.7 plg 6.9/2.9 bz 14.2/3.2" << 0.7;
        QTest::newRow("3 fatteners: Tuczniki") << 19 << 0.14 << "gl 2/4.2 pl 1.5/4.4 plg 1/4.6 bz 1.9/4.6" << 0.75;
        // The update to 1.6.1 writes 0.01 for piglets (the table: 0.02); the update's figure stands.
        QTest::newRow("3 piglets, DJP of the update") << 17 << 0.01 << "gl 0.5/1.8 pl 0.3/0.9 plg 0.2/0.4 bz 0.7/2" << 1.0;
        QTest::newRow("4 mares and geldings") << 25 << 1.2 << "gl 8.5/5.2 pl 5.5/1.9 plg 2.4/2.1" << 0.6;
        QTest::newRow("5 small horses") << 30 << 0.6 << "gl 5.4/2.6 pl 4.5/0.9 plg 1.7/1" << 0.6;
        QTest::newRow("6 ewes") << 20 << 0.1 << "gl 1.2/6.9" << 0.6;
        QTest::newRow("7 fallow deer: hinds") << 32 << 0.13 << "gl 1.3/5.1" << 0.5;
        QTest::newRow("8 red deer: hinds") << 34 << 0.24 << "gl 1.6/8.7" << 0.5;
        // Other animals: 12 t at 6 kg N/t per 500 kg, a head being DJP x 500 kg.
        QTest::newRow("9 mules: other animals x 0.6") << 35 << 0.6 << "gl 7.2/6" << 0.7;
        QTest::newRow("10 donkeys: other animals x 0.5") << 36 << 0.5 << "gl 6/6" << 0.7;
        QTest::newRow("11 buffalo: other animals x 0.7") << 37 << 0.7 << "gl 8.4/6" << 0.7;
        // Polecats (group 12) and minks (group 15) both take the mink row; raccoon dogs (group 14)
        // take the fox row, as group 13 does.
        QTest::newRow("12 polecats: females") << 60 << 0.0016 << "bz 0.015/16.5" << 1.0;
        QTest::newRow("13 foxes: females") << 61 << 0.011 << "bz 0.292/9.6" << 1.0;
        QTest::newRow("14 raccoon dogs: females") << 62 << 0.016 << "bz 0.292/9.6" << 1.0;
        QTest::newRow("15 minks: females") << 63 << 0.0031 << "bz 0.015/16.5" << 1.0;
        QTest::newRow("16 nutrias: females") << 64 << 0.008 << "pl 0.17/3.2 plg 0.11/3.3 bz 0.23/3.8" << 0.6;
        QTest::newRow("17 rabbits: females") << 65 << 0.007 << "pl 0.17/3.2 plg 0.11/3.3 bz 0.23/3.8" << 0.6;
        QTest::newRow("18 chinchilla females") << 68 << 0.0012 << "gl 0.032/3.1 bz 0.021/3.5" << 1.0;
        QTest::newRow("19 laying hens") << 47 << 0.004 << "gl 0.029/20.7 bz 0.014/22.4" << 0.71;
        // With only G_c set, storedRow yields a single "gl" part.
        QTest::newRow("19 pullets: deep litter only") << 49 << 0.0014 << "gl 0.008/15.7" << 1.0;
        QTest::newRow("20 adult ostriches") << 76 << 0.2 << "gl 0.8/1.75" << 0.7;
        QTest::newRow("21 pigeons: other animals x 0.002") << 78 << 0.002 << "gl 0.024/6" << 0.7;
        QTest::newRow("28 goats") << 11 << 0.15 << "gl 1.2/8.4" << 0.6;
        QTest::newRow("29 broilers: deep litter only") << 42 << 0.0036 << "gl 0.017/24.7" << 0.71;
        QTest::newRow("29 geese") << 41 << 0.008 << "gl 0.03/21.8 bz 0.02/32.7" << 0.71;
        QTest::newRow("31 llama females: other animals x 0.28") << 123 << 0.28 << "gl 3.36/6" << 0.7;
        QTest::newRow("32 alpaca females: other animals x 0.13") << 127 << 0.13 << "gl 1.56/6" << 0.7;
    }

    void programmeRow()
    {
        QFETCH(int, type);
        QFETCH(double, djp);
        QFETCH(QString, row);
        QFETCH(double, w);
        // QCOMPARE on doubles compares fuzzily, so a stored 1.2 matches the literal 1.2 despite
        // binary rounding.
        QCOMPARE(db().scalar("select coef_DJP from t_type_animal where id = ?", {type}).toDouble(), djp);
        // The figures are compared as text, so every part, its order and the formatting of each
        // number must match.
        QCOMPARE(storedRow(db(), type), row);
        QCOMPARE(db().scalar("select war_kon from t_type_animal where id = ?", {type}).toDouble(), w);
    }

    void everyCoveredTypeOnAProgrammeRow()
    {
        // No type of a group that the programme's table covers is left with figures of its own: each
        // carries one of its species' rows, system by system.
        const auto types = db().selectAll("select id, id_group_animal from t_type_animal order by id");
        int covered = 0;
        for (const QVariantMap &t : types) {
            const int group = t["id_group_animal"].toInt();
            // Groups outside the programme's table are skipped and keep figures of their own.
            if (!programmeRows().contains(group))
                continue;
            ++covered;
            const QString stored = storedRow(db(), t["id"].toInt());
            // Membership in the species list is enough: a cow may carry any of the cattle rows,
            // but no mix of parts from two rows.
            QVERIFY2(programmeRows()[group].contains(stored), qPrintable(QString("type %1: %2").arg(t["id"].toString(), stored)));
        }
        // The count makes sure the loop checked the expected 63 types rather than passing over
        // none, and it changes whenever a covered type is added or removed.
        QCOMPARE(covered, 63);
    }

    void openSystemAsDeepLitter()
    {
        // The table has no open-system column: a type kept there takes its deep-litter figures, or its
        // shallow-litter manure where it has no deep litter.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where So_c = 1 and G_c = 1 "
                             "and (So_od_prod_sz <> gl_ob_prod_sz or So_od_zaw <> gl_ob_zaw)"),
                 0);
        // A type with both G_c and So_c set takes the deep-litter figures; one without deep litter
        // takes its shallow-litter manure instead.
        QCOMPARE(count(db(), "select count(*) from t_type_animal where So_c = 1 and G_c = 0 "
                             "and (So_od_prod_sz <> pl_ob_prod_sz or So_od_zaw <> pl_ob_zaw)"),
                 0);
    }

    void programmeEdition()
    {
        // One setting names the tables the figures come from; every document prints it.
        QCOMPARE(db().scalar("select programme_edition from t_options").toString(),
                 QString::fromUtf8("program azotanowy 2018 (Dz.U. 2018 poz. 1339; tabele jak w Dz.U. 2020 poz. 243)"));
    }

    void equivalents_data()
    {
        // The programme's nitrogen equivalents, autumn / spring, of the rows the groups and the catalogue name.
        QTest::addColumn<int>("row");
        // Each row names an id of t_nitr_fert_by_time and the kind suffix whose autumn and spring
        // shares are expected.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("shares");
        QTest::newRow("cattle manure") << 2 << "Ob" << "0.35/0.4";
        QTest::newRow("cattle slurry") << 2 << "G_P_Od" << "0.5/0.6";
        QTest::newRow("cattle liquid manure") << 2 << "Gn" << "0.55/0.75";
        QTest::newRow("cattle solid fraction") << 2 << "Fr_s" << "0.2/0.25";
        QTest::newRow("cattle liquid fraction") << 2 << "Fr_c" << "0.7/0.8";
        QTest::newRow("pig manure") << 3 << "Ob" << "0.4/0.45";
        QTest::newRow("pig slurry") << 3 << "G_P_Od" << "0.6/0.7";
        QTest::newRow("pig liquid manure") << 3 << "Gn" << "0.65/0.8";
        QTest::newRow("pig solid fraction") << 3 << "Fr_s" << "0.25/0.3";
        QTest::newRow("pig liquid fraction") << 3 << "Fr_c" << "0.75/0.85";
        QTest::newRow("slaughter-poultry manure") << 4 << "Ob" << "0.45/0.5";
        QTest::newRow("laying-poultry manure") << 5 << "Ob" << "0.4/0.45";
        QTest::newRow("poultry droppings") << 5 << "G_P_Od" << "0.65/0.75";
        QTest::newRow("ostrich manure") << 6 << "Ob" << "0.3/0.35";
        QTest::newRow("horse, sheep, goat manure") << 7 << "Ob" << "0.3/0.35";
        QTest::newRow("horse and rabbit liquid manure") << 7 << "Gn" << "0.45/0.55";
        QTest::newRow("rabbit and chinchilla droppings") << 7 << "G_P_Od" << "0.45/0.55";
        QTest::newRow("fur-animal droppings") << 9 << "G_P_Od" << "0.65/0.75";
    }

    void equivalents()
    {
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, shares);
        // The two shares are joined as text, so each must print exactly as written, e.g.
        // "0.35/0.4".
        QCOMPARE(db().scalar(QString("select term_autumn_%1 || '/' || term_spring_%1 from t_nitr_fert_by_time where id = ?").arg(column), {row})
                     .toString(),
                 shares);
    }

    void groupEquivalentRows()
    {
        // Each group points at the row of its species.
        QCOMPARE(db().scalar("select group_concat(id || ':' || id_term_s, ' ') from (select id, id_term_s from t_group_animal order by id)").toString(),
                 QString("1:2 2:2 3:3 4:7 5:7 6:7 7:7 8:7 9:7 10:7 11:7 12:9 13:9 14:9 15:9 16:7 17:7 18:7 19:5 20:6 21:6 28:7 29:4 31:7 32:7"));
    }

    void cropsAndSoils_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // The text comparison exposes the storage type: an integer prints "27", while a real
        // prints with a decimal part, as "4.0" does for the meadows.
        QTest::newRow("uptake, winter wheat") << "select pobr_skladnik from t_culture where id = 10" << "27";
        QTest::newRow("uptake, oil flax") << "select pobr_skladnik from t_culture where id = 26" << "40.3";
        QTest::newRow("uptake, fibre flax") << "select pobr_skladnik from t_culture where id = 42" << "49.5";
        QTest::newRow("uptake, tobacco") << "select pobr_skladnik from t_culture where id = 43" << "50";
        QTest::newRow("uptake, meadows (green mass)") << "select group_concat(pobr_skladnik, '/') from t_culture where id in (39, 40, 41)" << "4.0/4.0/4.0";
        // The three uptake lists are joined by id and must hold the same value, so the query
        // counts disagreements and expects "0".
        QTest::newRow("uptake lists agree")
            << "select count(*) from t_culture c join t_cultur u on u.id = c.id join t_max_n_all m on m.id = c.id "
               "where u.coef <> c.pobr_skladnik or u.coef_j_oz <> c.pobr_skladnik or m.unit_n <> c.pobr_skladnik" << "0";
        // Spring mineral nitrogen by soil category; category 55 shares the figure of category 4.
        QTest::newRow("spring Nmin by soil") << "select group_concat(res, '/') from (select res from t_soil_category where id in (1, 2, 3, 4, 55) order by id)"
                                              << "49.0/59.0/62.0/66.0/66.0";
        QTest::newRow("crop factors of Nmin") << "select group_concat(res, '/') from (select res from t_type_plant order by id)" << "0.9/0.6/0.9";
        QTest::newRow("previous crops")
            << "select group_concat(quantity, '/') from (select quantity from t_quantity_n_after_legumes order by id)"
            << "0/-21/25/30/74/77/65/60/15/30/27/33/30/20/50/10/20";
    }

    void cropsAndSoils()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // Every query here returns one value and is compared as text.
        QCOMPARE(db().scalar(sql).toString(), expected);
    }

    // ---- the worked example of data/README.md ---------------------------------------------

    void workedExampleHerd_data()
    {
        // Farm of the README: average stock on shallow litter, litter-free pigs and hens.
        QTest::addColumn<int>("type");
        // Each row gives a type, its average head count, the system's column stem and the expected
        // livestock units, production and nitrogen.
        QTest::addColumn<double>("heads");
        QTest::addColumn<QString>("system");
        QTest::addColumn<double>("djp");
        QTest::addColumn<double>("production");
        QTest::addColumn<double>("nitrogen");
        // Worked by hand in the README: 40 x 14.8 = 592 t, 592 x 3.3 = 1953.6 kg N, and so on.
        QTest::newRow("cows, manure") << 3 << 40.0 << "pl_ob" << 48.0 << 592.0 << 1953.6;
        QTest::newRow("cows, liquid manure") << 3 << 40.0 << "pl_ob_g" << 48.0 << 304.0 << 972.8;
        QTest::newRow("calves, manure") << 10 << 14.0 << "pl_ob" << 2.1 << 22.4 << 62.72;
        // Worked example: 14 calves x 1.4 t = 19.6 t, and 19.6 x 3.2 = 62.72 kg N, the same
        // nitrogen as their manure (22.4 x 2.8).
        QTest::newRow("calves, liquid manure") << 10 << 14.0 << "pl_ob_g" << 2.1 << 19.6 << 62.72;
        QTest::newRow("heifers 6-12 m, manure") << 7 << 10.0 << "pl_ob" << 3.0 << 36.0 << 126.0;
        QTest::newRow("heifers 6-12 m, liquid manure") << 7 << 10.0 << "pl_ob_g" << 3.0 << 24.0 << 88.8;
        QTest::newRow("heifers 12-18 m, manure") << 6 << 9.0 << "pl_ob" << 7.2 << 54.0 << 151.2;
        QTest::newRow("heifers 12-18 m, liquid manure") << 6 << 9.0 << "pl_ob_g" << 7.2 << 52.2 << 140.94;
        QTest::newRow("heifers 18-27 m, manure") << 5 << 12.0 << "pl_ob" << 12.0 << 102.0 << 326.4;
        QTest::newRow("heifers 18-27 m, liquid manure") << 5 << 12.0 << "pl_ob_g" << 12.0 << 64.8 << 200.88;
        // Worked example: 300 x 0.14 = 42 livestock units, 300 x 1.9 = 570 t and 570 x 4.6 = 2622
        // kg N.
        QTest::newRow("fattening pigs, slurry") << 19 << 300.0 << "bz" << 42.0 << 570.0 << 2622.0;
        QTest::newRow("laying hens, droppings") << 47 << 3000.0 << "bz" << 12.0 << 42.0 << 940.8;
    }

    void workedExampleHerd()
    {
        QFETCH(int, type);
        QFETCH(double, heads);
        QFETCH(QString, system);
        QFETCH(double, djp);
        QFETCH(double, production);
        QFETCH(double, nitrogen);
        // Litter-free columns are named bz_gpo_*, while the other stems take the suffixes _prod_sz
        // and _zaw, e.g. "pl_ob_g" gives pl_ob_g_prod_sz.
        const QString perHead = system == "bz" ? "bz_gpo_sz" : system + "_prod_sz";
        const QString content = system == "bz" ? "bz_gpo_zaw" : system + "_zaw";
        const auto row = db().selectAll(QString("select coef_DJP, %1 p, %2 z from t_type_animal where id = ?").arg(perHead, content), {type});
        QCOMPARE(row.size(), 1);
        // The herd reactions: rounded (count x coefficient + 0.001), nitrogen from the rounded production.
        const double prod = round2(heads * row[0]["p"].toDouble() + 0.001);
        QCOMPARE(round2(heads * row[0]["coef_DJP"].toDouble() + 0.001), djp);
        QCOMPARE(prod, production);
        // Nitrogen is computed from the already rounded production, as the herd reactions do, so
        // the production's rounding carries into it.
        QCOMPARE(round2(prod * row[0]["z"].toDouble() + 0.001), nitrogen);
    }

    void workedExampleList()
    {
        // The per-group rows the generator builds from that herd: names, shares and the nitrogen total
        // against the 170 kg N/ha limit.
        QCOMPARE(db().scalar("select term_autumn_Ob || '/' || term_spring_Ob from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 1)")
                     .toString(),
                 QString("0.35/0.4"));
        QCOMPARE(db().scalar("select term_autumn_Gn || '/' || term_spring_Gn from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 1)")
                     .toString(),
                 QString("0.55/0.75"));
        // Pigs (group 3) produce slurry, so their shares come from the G_P_Od column.
        QCOMPARE(db().scalar("select term_autumn_G_P_Od || '/' || term_spring_G_P_Od from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 3)")
                     .toString(),
                 QString("0.6/0.7"));
        QCOMPARE(db().scalar("select term_autumn_G_P_Od || '/' || term_spring_G_P_Od from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 19)")
                     .toString(),
                 QString("0.65/0.75"));
        // Group 19 is a droppings group of od_type 3, so its row is named "Pomiot (", and it takes
        // the G_P_Od shares.
        QCOMPARE(db().scalar("select chk_pom_odch || '/' || od_type from t_group_animal where id = 19").toString(), QString("1/3"));
        // With chk_pom_odch 0, the pigs' litter-free output is slurry, code 1400.
        QCOMPARE(db().scalar("select chk_pom_odch from t_group_animal where id = 3").toInt(), 0);
        // Manure 1953.6 + 62.72 + 126 + 151.2 + 326.4, liquid manure 972.8 + 62.72 + 88.8 + 140.94 + 200.88.
        const double manure = 1953.6 + 62.72 + 126.0 + 151.2 + 326.4;
        const double liquid = 972.8 + 62.72 + 88.8 + 140.94 + 200.88;
        QCOMPARE(round2(manure), 2619.92);
        QCOMPARE(round2(liquid), 1466.14);
        // Worked example: the manure weighs 592 + 22.4 + 36 + 54 + 102 = 806.4 t, and 2619.92 /
        // 806.4 = 3.249, which rounds to 3.25 kg N/t.
        QCOMPARE(round2(manure / 806.4), 3.25);
        // The liquid manure weighs 304 + 19.6 + 24 + 52.2 + 64.8 = 464.6 t, and 1466.14 / 464.6 =
        // 3.156, which rounds to 3.16.
        QCOMPARE(round2(liquid / 464.6), 3.16);
        const double total = manure + liquid + 2622.0 + 940.8;
        // Manure, liquid manure, pig slurry and hen droppings give 2619.92 + 1466.14 + 2622 +
        // 940.8 = 7648.86 kg N.
        QCOMPARE(round2(total), 7648.86);
        // Divided over 95 this gives 80.51 kg N/ha, under the 170 limit named above.
        QCOMPARE(round2(total / 95.0), 80.51);
    }

    void workedExamplePlot()
    {
        // Winter wheat, 6.5 t/ha, medium arable soil, middle classes, after winter rape whose straw was
        // ploughed in, with 20 t/ha of the farm's shallow-litter manure (3.25 kg N/t); the plan's formulas
        // over the seed's rows.
        const auto r = db().selectAll(
            "select s.res * p.res reserve, c.max_daw_n_m - c.max_daw_n_m * s.coef_n - 20 * c.id_bob maximum, 6.5 * c.pobr_skladnik need, "
            "q.quantity previous, a.g_s * c.CaO_coef * s.coef_CaO cao, "
            "round(round(g.P2O5 * 6.5 * 10 * cc.P2O5_coef - 20 * o.P2O5_coef * 10, 0) * s.coef_P2O5 * c.P2O5_coef, 2) p2o5, "
            "round(round(g.K2O * 6.5 * 10 * cc.K2O_coef - 20 * o.K2O_coef * 10, 0) * s.coef_K2O * c.K2O_coef, 2) k2o, "
            "round(round(cc.MgO_g_s * g.MgO * 6.5 * 10 - 20 * o.MgO * 10, 0) * s.coef_MgO * c.MgO_coef, 2) mgo "
            "from t_culture c, t_soil_category s, t_type_plant p, t_quantity_n_after_legumes q, t_type_acidity a, "
            "t_group_culture_All g, t_content_comp cc, t_group_ob_przed o "
            "where c.uprawa = 'pszenica ozima' and s.id = 3 and p.id = 1 and q.id = 2 and a.id = 4 "
            "and g.id = c.id_group_culture_all and cc.id = 3 and o.id = 3");
        // The cross join with fixed ids yields exactly one row only if a single crop is named
        // 'pszenica ozima'.
        QCOMPARE(r.size(), 1);
        const QVariantMap &v = r[0];
        // Worked example: soil category 3 has res 62.0 and plant kind 1 has res 0.9, so the
        // reserve is 62 x 0.9 = 55.8.
        QCOMPARE(round2(v["reserve"].toDouble()), 55.8);
        QCOMPARE(v["maximum"].toDouble(), 200.0);
        // Worked example: 6.5 t/ha x an uptake of 27 = 175.5 kg N.
        QCOMPARE(v["need"].toDouble(), 175.5);
        QCOMPARE(v["previous"].toDouble(), -21.0);
        // The manure supplies 20 t x 3.25 kg N/t x the factor 0.15 = 9.75, so the supply is 55.8 -
        // 21 + 9.75 = 44.55.
        const double supply = v["reserve"].toDouble() + v["previous"].toDouble() + 20 * 3.25 * 0.15;
        QCOMPARE(round2(supply), 44.55);
        // The nitrogen still needed is 175.5 - 44.55 = 130.95 kg/ha.
        QCOMPARE(round2(v["need"].toDouble() - supply), 130.95);
        QCOMPARE(v["cao"].toDouble(), 3.0);
        // In SQL the inner round gives whole kilograms before the soil and crop coefficients
        // apply, and the outer round keeps two decimals.
        QCOMPARE(v["p2o5"].toDouble(), 58.0);
        QCOMPARE(v["k2o"].toDouble(), 130.0);
        QCOMPARE(v["mgo"].toDouble(), 14.0);
    }

    void workedExampleStorage()
    {
        // Slab and tanks for the same farm, all questions answered "no", stacking height 2 m.
        const auto sets = db().selectAll("select id, coef_PO, coef_ZnGke, coef_ZnGce from t_container_volume_coef where id in (1, 3, 19) order by id");
        QCOMPARE(sets.size(), 3);
        // The livestock units of the cattle on litter come from workedExampleHerd: 48 + 2.1 + 3 +
        // 7.2 + 12 = 72.3.
        const double cattleDjpOnLitter = 48.0 + 2.1 + 3.0 + 7.2 + 12.0;
        // Cows carry the storage multiplier 1.1 of the 1.5.1 update; young stock 1.
        const double manure = round2(sets[0]["coef_PO"].toDouble() * 1.1 * 48.0) + round2(sets[0]["coef_PO"].toDouble() * (2.1 + 3.0 + 7.2 + 12.0));
        // The expected 269.85 holds with coef_ZnGke 3.5: 3.5 x 52.8 = 184.8 plus 3.5 x 24.3 =
        // 85.05.
        const double liquid = round2(sets[0]["coef_ZnGke"].toDouble() * 1.1 * 48.0) + round2(sets[0]["coef_ZnGke"].toDouble() * (2.1 + 3.0 + 7.2 + 12.0));
        QCOMPARE(round2(cattleDjpOnLitter), 72.3);
        QCOMPARE(round2(manure), 539.7);
        // The manure volume divided by the stacking height of 2 m gives the slab size.
        QCOMPARE(round2(manure / 2.0), 269.85);
        QCOMPARE(round2(liquid), 269.85);
        // The pig slurry tank is coef_ZnGce x 42 livestock units; the expected 420 requires a
        // coefficient of 10.
        QCOMPARE(round2(sets[1]["coef_ZnGce"].toDouble() * 42.0), 420.0);
        // Hens on litter-free housing give droppings, which need no tank.
        QCOMPARE(sets[2]["coef_ZnGce"].toDouble(), 0.0);
    }
};

// No widgets are used here, so the test main builds no GUI application.
QTEST_GUILESS_MAIN(TestSeed)
#include "tst_seed.moc"
