/*
 * Builds a throwaway database holding only the schema plus a fixed set of reference rows, and
 * gives the plan tests short ways to add plots and their natural and mineral applications. The
 * constructor creates and fills the tables. addPlot, addNatural and addMineral each insert one row
 * and return its new id, so a test can hang applications on a plot it has just made. plot reads a
 * stored column back. openDatasets wires the plan reactions into the data module, connects its
 * tables and positions client 1.
 */
#include "PlanFixture.h"

#include "plan/PlanReactions.h"

namespace kes::test {

PlanFixture::PlanFixture()
{
    // The schema has to exist before the batch below can insert into its tables.
    m_prog.migrate();
    // Farm 1200 belongs to client 2 and farm 1300 to year 901, so neither falls within client 1 in
    // 2024; the commune of client 2 has null dates.
    db().execBatch(QStringLiteral(R"(
        insert into t_year (id, year) values (901, '2023'), (902, '2024');
        insert into t_Gmina (id, Code, Name, date_beg, date_end) values (1, '0000001', 'Gmina Testowa', '01.03', '31.10'),
                                                                       (2, '0000002', 'Gmina bez dat', null, null);
        insert into t_info (id, name_firm, id_year, id_place) values (1, 'Gospodarstwo Testowe', 902, 1),
                                                                    (2, 'Gospodarstwo Drugie', 902, 2);
        insert into t_soil_category (id, name, res, coef_n, coef_P2O5, coef_K2O, coef_MgO, coef_CaO, coef_calc)
        values (1, 'bardzo lekka', 40, 0.2, 1, 1, 1, 1, 0.7), (2, 'lekka', 50, 0.1, 1, 1, 1, 1, 0.7),
               (3, 'średnia', 60, 0, 1, 1, 1, 1, 0.7), (4, 'ciężka', 70, 0, 1, 1, 1, 1, 0.7),
               (13, 'lekka próchniczna', 50, 0, 1, 1, 1, 1, 0.7), (14, 'średnia próchniczna', 60, 0, 1, 1, 1, 1, 0.7),
               (15, 'ciężka próchniczna', 70, 0, 1, 1, 1, 1, 0.7), (55, 'organiczna', 80, 0, 1, 1, 1, 1, 0.7),
               (99, 'poza grupami', 30, 0, 1, 1, 1, 1, 0.7);
        insert into t_type_plant (id, name, res) values (1, 'ozima', 1.0), (2, 'jara', 1.0), (3, 'wieloletnia', 0.5);
        insert into t_group_culture_All (id, N, P2O5, K2O, MgO) values (1, 20, 8, 20, 3), (2, 22, 9, 21, 3), (3, 25, 10, 22, 4);
        insert into t_culture (id, uprawa, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef,
                               MgO_coef, id_group_culture_all)
        values (101, 'Pszenica ozima', 200, 25, 0, 0, 1, 1, 1, 1, 3),
               (102, 'Pszenica z limitem', 200, 25, 150, 0, 1, 1, 1, 1, 3),
               (103, 'Groch', 60, 10, 0, 1, 1, 1, 1, 1, 3),
               (104, 'Uprawa bez dawki', 0, 25, 0, 0, 1, 1, 1, 1, 3),
               (105, 'Kukurydza', 180, 20, 0, 0, 1, 1, 1, 1, 2);
        insert into t_content_comp (id, name, P2O5_coef, K2O_coef, MgO_g_b_l, MgO_g_l, MgO_g_s, MgO_g_c, MgO_g_o)
        values (1, 'bardzo niska', 1.5, 1.4, 1.5, 1.4, 1.3, 1.2, 1.1), (2, 'średnia', 1, 1, 1, 1, 1, 1, 1);
        insert into t_type_acidity (id, name, g_b_l, g_l, g_s, g_c) values (1, 'bardzo kwaśna', 1, 2, 3, 4), (2, 'obojętna', 0, 0, 0, 0);
        insert into t_quantity_n_after_legumes (id, name, quantity) values (1, 'zboża', 0), (2, 'motylkowe', 40);
        insert into t_group_ob_przed (id, name, N_coef, P2O5_coef, K2O_coef, MgO)
        values (3, 'obornik', 0.15, 2, 4, 0.6), (4, 'gnojowica', 0.1, 1, 2, 0.3), (5, 'gnojówka', 0.1, 0.5, 3, 0.2);
        insert into t_term (id, name_term) values (1, 'jesień'), (2, 'wiosna');
        insert into t_list_natural (id, name, col_Azot_tn, J, W, id_group_ob_przed, id_natural_fert, col_natural, id_info, id_year)
        values (1100, 'Obornik bydlęcy', 5, 0.3, 0.5, 3, 11, 500, 1, 902),
               (1400, 'Gnojowica bydlęca', 4, 0.5, 0.6, 4, 14, 800, 1, 902),
               (40001, 'Przyoranie słomy', 0, 0, 0, null, 0, 0, 1, 902),
               (1200, 'Obornik innego gospodarstwa', 6, 0.3, 0.5, 3, 11, 100, 2, 902),
               (1300, 'Obornik z roku 2023', 7, 0.3, 0.5, 3, 11, 100, 1, 901);
        insert into t_list_mineral_nitr_fert (id, Name, N, col, id_info, id_year)
        values (1, 'Saletra amonowa 34%', 34, 5000, 1, 902), (2, 'Mocznik 46%', 46, 2000, 1, 902);
    )"));
}

qint64 PlanFixture::addPlot(const QVariantMap &values)
{
    // Every column the plan row needs gets a default, so a test passes only what it varies.
    QVariantMap v{{QStringLiteral("id_info"), 1},       {QStringLiteral("id_year"), int(Y2024)},
                  {QStringLiteral("rol_dz"), QStringLiteral("A")}, {QStringLiteral("nom_dz"), QStringLiteral("101/1")},
                  {QStringLiteral("pow_h"), 2.5},       {QStringLiteral("pow_h_real"), 3.0},
                  {QStringLiteral("id_uprawa"), 101},   {QStringLiteral("plon_t"), 8.0},
                  {QStringLiteral("id_type_plant"), 1}, {QStringLiteral("id_kat_gleby"), 2},
                  {QStringLiteral("id_z_P2O5"), 1},     {QStringLiteral("id_z_K2O"), 1},
                  {QStringLiteral("id_z_Mg"), 1},       {QStringLiteral("id_z_pH"), 1}};
    // insert replaces a default under the same key and adds any other key. For example,
    // {{"plon_t", 6.0}} still yields 14 columns, with plon_t set to 6.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        v.insert(it.key(), it.value());
    QStringList cols, marks;
    QVariantList params;
    // Column names and values come from the same iteration of one map, so the n-th name always
    // lines up with the n-th bound value.
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        cols << it.key(); // fixed column names of this fixture
        marks << QStringLiteral("?");
        params << it.value();
    }
    // Only the column names are spliced into the SQL text; every value is bound through a "?"
    // placeholder.
    db().exec(QStringLiteral("insert into t_plan_nawozovy (%1) values (%2)").arg(cols.join(u','), marks.join(u',')), params);
    // The id of the row just inserted is what addNatural and addMineral take as their plot
    // argument.
    return db().lastInsertId();
}

qint64 PlanFixture::addNatural(qint64 plot, int code, double dose, int term, const QString &date)
{
    // code is the id of an entry in the natural list, such as 1100 or 40001. term follows t_term,
    // where 1 is autumn and 2 is spring.
    db().exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, col_naw_natur_tn,"
                             " id_term, data_add_natural) values (?, ?, ?, ?, ?)"),
              {plot, code, dose, term, date});
    return db().lastInsertId();
}

qint64 PlanFixture::addMineral(qint64 plot, int id, double kgPerHa, int term, const QString &date)
{
    // id refers to t_list_mineral_nitr_fert, where 1 is the 34 % product and 2 the 46 % one; the
    // dose goes into col_naw_mineral_tn_ga.
    db().exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral,"
                             " col_naw_mineral_tn_ga, id_term, data_add_mineral) values (?, ?, ?, ?, ?)"),
              {plot, id, kgPerHa, term, date});
    return db().lastInsertId();
}

QVariant PlanFixture::plot(qint64 id, const QString &column)
{
    // Column names come from the tests themselves.
    return db().scalar(QStringLiteral("select %1 from t_plan_nawozovy where id = ?").arg(column), {id});
}

void PlanFixture::openDatasets()
{
    // The plan reactions are installed on the data module before its tables are connected.
    kes::plan::installPlanReactions(dm());
    dm().connect_table();
    // Makes client 1 the current row of this dataset.
    dm().t_info_n_natur->locate(QStringLiteral("id"), 1);
}

} // namespace kes::test
