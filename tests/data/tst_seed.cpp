// Checks of the shipped reference rows (data/seed) as the program sees them: a database built
// from data/schema.sql and data/seed/*.sql, taken through the migration chain to "1.7".
#include "db/Database.h"
#include "support/TestSupport.h"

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
    if (prefix == "1100")
        return QString::fromUtf8("Obornik z obory głębokiej (");
    if (prefix == "1200")
        return QString::fromUtf8("Obornik z obory płytkiej (");
    if (prefix == "1300")
        return QString::fromUtf8("Gnojówka z obory płytkiej (");
    if (prefix == "1400")
        return QString::fromUtf8("Gnojowica z obory bezściółkowej (");
    if (prefix == "1500")
        return odType == 3 ? QString::fromUtf8("Pomiot (") : QString::fromUtf8("Odchody (");
    return QString::fromUtf8("Obornik z sytemu otwartego ("); // 2200, spelled as the generator writes it
}

// Housing-system flag of t_type_animal that a code prefix needs.
QString flagOf(const QString &prefix)
{
    if (prefix == "1100")
        return "G_c";
    if (prefix == "1200" || prefix == "1300")
        return "P_c";
    if (prefix == "1400" || prefix == "1500")
        return "Bz_c";
    return "So_c";
}

int count(Database &db, const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toInt(); }

} // namespace

class TestSeed : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TempProgram> m_prog;
    Database &db() { return m_prog->db(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_prog = std::make_unique<test::TempProgram>();
        m_prog->migrate();
        QCOMPARE(db().scalar("select prog_ver from t_options").toString(), QString("1.7"));
        QVERIFY2(m_prog->messages().shown.isEmpty(), qPrintable(m_prog->messages().shown.join('\n')));
    }

    void cleanupTestCase() { m_prog.reset(); }

    // ---- administrative units and years --------------------------------------------------

    void administrativeUnits()
    {
        QCOMPARE(count(db(), "select count(*) from t_Woj"), 16);
        QCOMPARE(count(db(), "select count(*) from t_Pow"), 380);
        QCOMPARE(count(db(), "select count(*) from t_Gmina"), 2479);
        // Keys the client row stores must identify one unit each.
        QCOMPARE(count(db(), "select count(distinct code_woj) from t_Woj"), 16);
        QCOMPARE(count(db(), "select count(*) from (select distinct code_woj, code_pow from t_Pow)"), 380);
        QCOMPARE(count(db(), "select count(distinct Code) from t_Gmina"), 2479);
        // Every district lies in a voivodeship, every commune in a district of its voivodeship.
        QCOMPARE(count(db(), "select count(*) from t_Pow p where not exists (select 1 from t_Woj w where w.code_woj = p.code_woj)"), 0);
        QCOMPARE(count(db(), "select count(*) from t_Gmina g where not exists "
                             "(select 1 from t_Pow p where p.code_woj = g.code_woj and p.code_pow = g.code_pow)"),
                 0);
        QCOMPARE(count(db(), "select count(*) from t_Pow where not exists "
                             "(select 1 from t_Gmina g where g.code_woj = t_Pow.code_woj and g.code_pow = t_Pow.code_pow)"),
                 0);
        // The 7-character register code agrees with the numeric codes.
        QCOMPARE(count(db(), "select count(*) from t_Gmina where length(Code) <> 7 or "
                             "Code <> printf('%02d%02d%02d%d', code_woj, code_pow, code_gmina, code_gmina2) "
                             "or code_gmina2 not in (1, 2, 3)"),
                 0);
        QCOMPARE(count(db(), "select count(*) from t_Gmina where Name is null or Name = '' or id_woj <> code_woj "
                             "or id_pow <> code_pow or Woj not in (select id from t_Woj)"),
                 0);
    }

    void communeDates()
    {
        // Characters 1-2 are the day and 4-5 the month of a real date, for every commune.
        const auto rows = db().selectAll("select Code, date_beg, date_end from t_Gmina");
        QCOMPARE(rows.size(), 2479);
        const QRegularExpression ddmm("^(0[1-9]|[12][0-9]|3[01])\\.(0[1-9]|1[0-2])$");
        for (const QVariantMap &r : rows) {
            QVERIFY2(ddmm.match(r["date_beg"].toString()).hasMatch(), qPrintable(r["Code"].toString()));
            QVERIFY2(ddmm.match(r["date_end"].toString()).hasMatch(), qPrintable(r["Code"].toString()));
        }
        QCOMPARE(count(db(), "select count(*) from t_Gmina where date_beg <> '01.03'"), 0);
        QCOMPARE(count(db(), "select count(*) from t_Gmina where date_end not in ('15.10', '20.10', '25.10')"), 0);
    }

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
        QCOMPARE(db().scalar("select date_end from t_Gmina where Code = ?", {code}).toString(), dateEnd);
    }

    void years()
    {
        QCOMPARE(count(db(), "select count(*) from t_year"), 31);
        QCOMPARE(db().scalar("select min(cast(year as integer)) || '-' || max(cast(year as integer)) from t_year").toString(),
                 QString("2010-2040"));
        QCOMPARE(count(db(), "select count(distinct year) from t_year where year glob '[0-9][0-9][0-9][0-9]'"), 31);
        // Ids follow the calendar, so "the previous year" is found by its text and ordering by id is chronological.
        QCOMPARE(count(db(), "select count(*) from t_year a join t_year b on b.id = a.id + 1 "
                             "where cast(b.year as integer) <> cast(a.year as integer) + 1"),
                 0);
    }

    // ---- the natural-fertiliser catalogue against the animal groups ------------------------

    void catalogueMatchesGroups()
    {
        const auto entries = db().selectAll("select id, name from t_list_natural_sprav where id not in (40001, 40002)");
        QCOMPARE(entries.size(), 67);
        const QStringList prefixes{"1100", "1200", "1300", "1400", "1500", "2200"};
        for (const QVariantMap &e : entries) {
            const QString code = e["id"].toString();
            const QString prefix = code.left(4);
            QVERIFY2(prefixes.contains(prefix) && code.size() > 4, qPrintable(code));
            const int group = code.mid(4).toInt();
            const auto g = db().selectAll("select name, chk_pom_odch, od_type from t_group_animal where id = ?", {group});
            QVERIFY2(g.size() == 1, qPrintable("no group for " + code));
            const QString generated = kindText(prefix, g[0]["od_type"].toInt()) + g[0]["name"].toString() + ")";
            QCOMPARE(generated, e["name"].toString());
            const QString flag = flagOf(prefix);
            QVERIFY2(count(db(), QString("select count(*) from t_type_animal where id_group_animal = ? and %1 = 1").arg(flag), {group}) > 0,
                     qPrintable(code + " needs " + flag));
            if (prefix == "1500")
                QVERIFY2(g[0]["chk_pom_odch"].toInt() == 1, qPrintable(code));
        }
    }

    void everyGeneratedRowHasCatalogueContents()
    {
        // The reverse direction: whatever the generator can write for a group with its default output
        // (slurry or droppings) has a catalogue entry, so no generated row stays without P, K, Mg, Ca.
        const auto groups = db().selectAll("select g.id, g.chk_pom_odch, max(t.G_c) g, max(t.P_c) p, max(t.Bz_c) b, max(t.So_c) s, "
                                           "max(t.pl_ob_g_prod_sz) liquid from t_group_animal g "
                                           "join t_type_animal t on t.id_group_animal = g.id group by g.id");
        QCOMPARE(groups.size(), 25);
        for (const QVariantMap &g : groups) {
            const QString id = g["id"].toString();
            QStringList codes;
            if (g["g"].toInt())
                codes << "1100" + id;
            if (g["p"].toInt())
                codes << "1200" + id;
            if (g["liquid"].toDouble() > 0)
                codes << "1300" + id;
            if (g["b"].toInt())
                codes << (g["chk_pom_odch"].toInt() ? "1500" : "1400") + id;
            if (g["s"].toInt())
                codes << "2200" + id;
            QVERIFY2(!codes.isEmpty(), qPrintable("group " + id + " produces nothing"));
            for (const QString &code : codes)
                QVERIFY2(count(db(), "select count(*) from t_list_natural_sprav where id = ?", {code.toLongLong()}) == 1,
                         qPrintable("no catalogue entry " + code));
        }
    }

    // ---- ids that the program names ------------------------------------------------------

    void namedIdsExist_data()
    {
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
        for (int id : ids)
            QVERIFY2(count(db(), QString("select count(*) from %1 where id = ?").arg(table), {id}) == 1,
                     qPrintable(QString("%1 id %2").arg(table).arg(id)));
    }

    void registerClassesInTheirGroups()
    {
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
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (76, 77) and id_group_animal = 20"), 2);
        QCOMPARE(count(db(), "select count(*) from t_type_animal where id in (40, 41, 42, 43, 44, 45, 46, 48) and id_group_animal = 29"), 8);
        QCOMPARE(count(db(), "select count(*) from t_group_animal where id between 12 and 19 and chk_pom_odch = 1"), 8);
        QCOMPARE(db().scalar("select group_concat(coef_plita_calc, '/') from (select coef_plita_calc from t_type_animal "
                             "where id in (3, 4, 104) order by id)")
                     .toString(),
                 QString("1.1/1.2/1.2"));
        QCOMPARE(count(db(), "select count(*) from t_type_animal where coef_plita_calc is null"), 0);
        QCOMPARE(count(db(), "select count(*) from t_soil_category where id between 5 and 8 and coef_CaO = 1.0"), 4);
        QCOMPARE(db().scalar("select term_autumn_G_P_Od || '/' || term_spring_G_P_Od from t_nitr_fert_by_time where id = 6").toString(),
                 QString("0.65/0.75"));
    }

    // ---- references between the tables --------------------------------------------------

    void foreignCodesResolve_data()
    {
        QTest::addColumn<QString>("dangling");
        QTest::newRow("type -> group") << "select count(*) from t_type_animal t where t.id_group_animal not in (select id from t_group_animal)";
        QTest::newRow("group -> equivalent row") << "select count(*) from t_group_animal g where g.id_term_s not in (select id from t_nitr_fert_by_time)";
        QTest::newRow("group -> storage set")
            << "select count(*) from t_group_animal g where g.id_container_volume_coef not in (select id from t_container_volume_coef)";
        QTest::newRow("group without types") << "select count(*) from t_group_animal g where g.id not in (select id_group_animal from t_type_animal)";
        QTest::newRow("catalogue -> kind") << "select count(*) from t_list_natural_sprav s where s.id_natural_fert not in (select id from t_natural_fert)";
        QTest::newRow("catalogue -> after-effect group")
            << "select count(*) from t_list_natural_sprav s where s.id_group_ob_przed not in (select id from t_group_ob_przed)";
        QTest::newRow("catalogue -> equivalent row")
            << "select count(*) from t_list_natural_sprav s where s.id_term <> 0 and s.id_term not in (select id from t_nitr_fert_by_time)";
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
        QCOMPARE(count(db(), dangling), 0);
    }

    // ---- values a computation needs ------------------------------------------------------

    void noNullWhereComputed_data()
    {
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
        QVERIFY(count(db(), QString("select count(*) from %1").arg(table)) > 0);
        for (const QString &column : columns.split(' ', Qt::SkipEmptyParts))
            QVERIFY2(count(db(), QString("select count(*) from %1 where %2 is null").arg(table, column)) == 0,
                     qPrintable(table + "." + column));
    }

    void housingFlagsMatchCoefficients_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("production");
        QTest::addColumn<QString>("content");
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
        QCOMPARE(count(db(), QString("select count(*) from t_type_animal where %1 not in (0, 1)").arg(flag)), 0);
        QCOMPARE(count(db(), QString("select count(*) from t_type_animal where %1 = 1 and (%2 <= 0 or %3 <= 0)").arg(flag, production, content)), 0);
        QCOMPARE(count(db(), QString("select count(*) from t_type_animal where %1 = 0 and (%2 <> 0 or %3 <> 0)").arg(flag, production, content)), 0);
        // Within a group all types share the systems, so the catalogue check above holds for every type.
        QCOMPARE(count(db(), QString("select count(*) from (select id_group_animal from t_type_animal group by id_group_animal "
                                     "having min(%1) <> max(%1))")
                                 .arg(flag)),
                 0);
    }

    void coefficientRanges()
    {
        QCOMPARE(count(db(), "select count(*) from t_type_animal where coef_DJP <= 0 or time_p <= 0 or time_p > 12"), 0);
        QCOMPARE(count(db(), "select count(*) from t_type_animal where P_c = 0 and (pl_ob_g_prod_sz <> 0 or pl_ob_g_zaw <> 0)"), 0);
        // Shares of effective nitrogen are fractions, and spring never counts less than autumn.
        const char *kinds[] = {"Ob", "G_P_Od", "Gn", "Fr_s", "Fr_c", "I"};
        for (const char *k : kinds)
            QVERIFY2(count(db(), QString("select count(*) from t_nitr_fert_by_time where term_autumn_%1 not between 0 and 1 "
                                         "or term_spring_%1 not between 0 and 1 or term_spring_%1 < term_autumn_%1")
                                     .arg(k)) == 0,
                     k);
        QCOMPARE(count(db(), "select count(*) from t_group_animal where chk_pom_odch = 1 and od_type not in (1, 2, 3)"), 0);
        QCOMPARE(count(db(), "select count(*) from t_group_animal where chk_pom_odch = 0 and od_type <> 0"), 0);
        QCOMPARE(count(db(), "select count(*) from t_soil_category where coef_n < 0 or coef_n >= 1 or res < 0 or coef_calc <= 0"), 0);
        QCOMPARE(count(db(), "select count(*) from t_culture where max_daw_n_m - 20 * id_bob <= 0 or pobr_skladnik < 0"), 0);
        // A legume's maximum minus its mark gives the 30 kg N/ha of mineral nitrogen.
        QCOMPARE(count(db(), "select count(*) from t_culture where id_bob = 1 and max_daw_n_m - 20 * id_bob <> 30"), 0);
        // Lime needs fall as the pH band rises, on every soil group.
        QCOMPARE(count(db(), "select count(*) from t_type_acidity a join t_type_acidity b on b.id = a.id + 1 "
                             "where b.g_b_l > a.g_b_l or b.g_l > a.g_l or b.g_s > a.g_s or b.g_c > a.g_c"),
                 0);
    }

    // ---- the worked example of data/README.md ---------------------------------------------

    void workedExampleHerd_data()
    {
        // Farm of the README: average stock on shallow litter, litter-free pigs and hens.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("heads");
        QTest::addColumn<QString>("system");
        QTest::addColumn<double>("djp");
        QTest::addColumn<double>("production");
        QTest::addColumn<double>("nitrogen");
        QTest::newRow("cows, manure") << 3 << 40.0 << "pl_ob" << 48.0 << 584.0 << 2336.0;
        QTest::newRow("cows, liquid manure") << 3 << 40.0 << "pl_ob_g" << 48.0 << 304.0 << 1155.2;
        QTest::newRow("calves, manure") << 10 << 14.0 << "pl_ob" << 2.1 << 22.4 << 62.72;
        QTest::newRow("calves, liquid manure") << 10 << 14.0 << "pl_ob_g" << 2.1 << 19.6 << 62.72;
        QTest::newRow("heifers 6-12 m, manure") << 7 << 10.0 << "pl_ob" << 3.0 << 26.0 << 72.8;
        QTest::newRow("heifers 6-12 m, liquid manure") << 7 << 10.0 << "pl_ob_g" << 3.0 << 24.0 << 74.4;
        QTest::newRow("heifers 12-18 m, manure") << 6 << 9.0 << "pl_ob" << 7.2 << 54.0 << 151.2;
        QTest::newRow("heifers 12-18 m, liquid manure") << 6 << 9.0 << "pl_ob_g" << 7.2 << 52.2 << 140.94;
        QTest::newRow("heifers 18-27 m, manure") << 5 << 12.0 << "pl_ob" << 12.0 << 102.0 << 326.4;
        QTest::newRow("heifers 18-27 m, liquid manure") << 5 << 12.0 << "pl_ob_g" << 12.0 << 64.8 << 200.88;
        QTest::newRow("fattening pigs, slurry") << 19 << 300.0 << "bz" << 42.0 << 798.0 << 3431.4;
        QTest::newRow("laying hens, droppings") << 47 << 3000.0 << "bz" << 12.0 << 183.6 << 2386.8;
    }

    void workedExampleHerd()
    {
        QFETCH(int, type);
        QFETCH(double, heads);
        QFETCH(QString, system);
        QFETCH(double, djp);
        QFETCH(double, production);
        QFETCH(double, nitrogen);
        const QString perHead = system == "bz" ? "bz_gpo_sz" : system + "_prod_sz";
        const QString content = system == "bz" ? "bz_gpo_zaw" : system + "_zaw";
        const auto row = db().selectAll(QString("select coef_DJP, %1 p, %2 z from t_type_animal where id = ?").arg(perHead, content), {type});
        QCOMPARE(row.size(), 1);
        // The herd reactions: rounded (count x coefficient + 0.001), nitrogen from the rounded production.
        const double prod = round2(heads * row[0]["p"].toDouble() + 0.001);
        QCOMPARE(round2(heads * row[0]["coef_DJP"].toDouble() + 0.001), djp);
        QCOMPARE(prod, production);
        QCOMPARE(round2(prod * row[0]["z"].toDouble() + 0.001), nitrogen);
    }

    void workedExampleList()
    {
        // The per-group rows the generator builds from that herd: names, shares and the nitrogen total
        // against the 170 kg N/ha limit.
        QCOMPARE(db().scalar("select term_autumn_Ob || '/' || term_spring_Ob from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 1)")
                     .toString(),
                 QString("0.3/0.4"));
        QCOMPARE(db().scalar("select term_autumn_Gn || '/' || term_spring_Gn from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 1)")
                     .toString(),
                 QString("0.5/0.7"));
        QCOMPARE(db().scalar("select term_autumn_G_P_Od || '/' || term_spring_G_P_Od from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 3)")
                     .toString(),
                 QString("0.5/0.7"));
        QCOMPARE(db().scalar("select term_autumn_G_P_Od || '/' || term_spring_G_P_Od from t_nitr_fert_by_time where id = "
                             "(select id_term_s from t_group_animal where id = 19)")
                     .toString(),
                 QString("0.65/0.75"));
        QCOMPARE(db().scalar("select chk_pom_odch || '/' || od_type from t_group_animal where id = 19").toString(), QString("1/3"));
        QCOMPARE(db().scalar("select chk_pom_odch from t_group_animal where id = 3").toInt(), 0);
        const double total = 2949.12 + 1634.14 + 3431.4 + 2386.8;
        QCOMPARE(round2(total), 10401.46);
        QVERIFY(total / 95.0 < 170.0);
    }

    void workedExamplePlot()
    {
        // Winter wheat, 6.5 t/ha, medium arable soil, middle classes, after winter rape with 20 t/ha of the
        // farm's shallow-litter manure (3.74 kg N/t); the plan's formulas over the seed's rows.
        const auto r = db().selectAll(
            "select s.res * p.res reserve, c.max_daw_n_m - c.max_daw_n_m * s.coef_n - 20 * c.id_bob maximum, 6.5 * c.pobr_skladnik need, "
            "q.quantity previous, a.g_s * c.CaO_coef * s.coef_CaO cao, "
            "round(round(g.P2O5 * 6.5 * 10 * cc.P2O5_coef - 20 * o.P2O5_coef * 10, 0) * s.coef_P2O5 * c.P2O5_coef, 2) p2o5, "
            "round(round(g.K2O * 6.5 * 10 * cc.K2O_coef - 20 * o.K2O_coef * 10, 0) * s.coef_K2O * c.K2O_coef, 2) k2o, "
            "round(round(cc.MgO_g_s * g.MgO * 6.5 * 10 - 20 * o.MgO * 10, 0) * s.coef_MgO * c.MgO_coef, 2) mgo "
            "from t_culture c, t_soil_category s, t_type_plant p, t_quantity_n_after_legumes q, t_type_acidity a, "
            "t_group_culture_All g, t_content_comp cc, t_group_ob_przed o "
            "where c.uprawa = 'pszenica ozima' and s.id = 3 and p.id = 1 and q.id = 4 and a.id = 4 "
            "and g.id = c.id_group_culture_all and cc.id = 3 and o.id = 3");
        QCOMPARE(r.size(), 1);
        const QVariantMap &v = r[0];
        QCOMPARE(v["reserve"].toDouble(), 62.0);
        QCOMPARE(v["maximum"].toDouble(), 200.0);
        QCOMPARE(v["need"].toDouble(), 175.5);
        const double supply = v["reserve"].toDouble() + v["previous"].toDouble() + 20 * 3.74 * 0.15;
        QCOMPARE(round2(supply), 93.22);
        QCOMPARE(round2(v["need"].toDouble() - supply), 82.28);
        QCOMPARE(v["cao"].toDouble(), 3.0);
        QCOMPARE(v["p2o5"].toDouble(), 58.0);
        QCOMPARE(v["k2o"].toDouble(), 130.0);
        QCOMPARE(v["mgo"].toDouble(), 14.0);
    }

    void workedExampleStorage()
    {
        // Slab and tanks for the same farm, all questions answered "no", stacking height 2 m.
        const auto sets = db().selectAll("select id, coef_PO, coef_ZnGke, coef_ZnGce from t_container_volume_coef where id in (1, 3, 19) order by id");
        QCOMPARE(sets.size(), 3);
        const double cattleDjpOnLitter = 48.0 + 2.1 + 3.0 + 7.2 + 12.0;
        // Cows carry the storage multiplier 1.1 of the 1.5.1 update; young stock 1.
        const double manure = round2(sets[0]["coef_PO"].toDouble() * 1.1 * 48.0) + round2(sets[0]["coef_PO"].toDouble() * (2.1 + 3.0 + 7.2 + 12.0));
        const double liquid = round2(sets[0]["coef_ZnGke"].toDouble() * 1.1 * 48.0) + round2(sets[0]["coef_ZnGke"].toDouble() * (2.1 + 3.0 + 7.2 + 12.0));
        QCOMPARE(round2(cattleDjpOnLitter), 72.3);
        QCOMPARE(round2(manure), 539.7);
        QCOMPARE(round2(manure / 2.0), 269.85);
        QCOMPARE(round2(liquid), 269.85);
        QCOMPARE(round2(sets[1]["coef_ZnGce"].toDouble() * 42.0), 420.0);
        // Hens on litter-free housing give droppings, which need no tank.
        QCOMPARE(sets[2]["coef_ZnGce"].toDouble(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestSeed)
#include "tst_seed.moc"
