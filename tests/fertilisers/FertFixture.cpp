/*
 * Test fixture that migrates a database and seeds its reference tables with fixed rows:
 * nitrogen-by-time factors, animal groups and types, natural and mineral fertiliser catalogues,
 * two years and two clients. It then connects the data module's tables and selects a client.
 * Helper methods insert per-client rows (herd production, plots, natural and mineral applications,
 * sales contracts, natural and mineral list rows). Other helpers read single columns back from
 * t_list_natural and t_list_mineral_nitr_fert. After a direct edit to t_info, selectClient must
 * run again so the data module's cached tables are refreshed.
 */
#include "FertFixture.h"

namespace kes::test {

FertFixture::FertFixture()
{
    // Migration runs first so every table the batch below deletes from or inserts into already
    // exists.
    m_prog.migrate();
    // Each reference table is cleared before its insert so the seeded ids are the only rows
    // present; t_year and t_info are inserted without a preceding delete.
    db().execBatch(QStringLiteral(R"(
        delete from t_nitr_fert_by_time;
        insert into t_nitr_fert_by_time (id, name_ist_nitr, term_autumn_Ob, term_spring_Ob, term_autumn_Gn, term_spring_Gn,
                                         term_autumn_G_P_Od, term_spring_G_P_Od, term_autumn_Fr_s, term_spring_Fr_s,
                                         term_autumn_Fr_c, term_spring_Fr_c, term_autumn_I, term_spring_I)
        values (1, 'Bydło', 0.3, 0.6, 0.5, 0.7, 0.45, 0.65, 0.35, 0.55, 0.5, 0.6, 0.25, 0.45),
               (2, 'Trzoda', 0.4, 0.5, 0.5, 0.6, 0.5, 0.6, 0.4, 0.5, 0.5, 0.6, 0.3, 0.4),
               (3, 'Opasy', 0.7, 0.6, 0.5, 0.6, 0.5, 0.6, 0.4, 0.5, 0.5, 0.6, 0.3, 0.4),
               (4, 'Drób', 0.3, 0.5, 0.5, 0.6, 0.55, 0.7, 0.4, 0.5, 0.5, 0.6, 0.3, 0.4);
        delete from t_group_animal;
        insert into t_group_animal (id, name, chk_pom_odch, od_type, id_term_s)
        values (1, 'Bydło mleczne', 0, null, 1), (2, 'Trzoda chlewna', 0, null, 2), (11, 'Bydło opasowe', 0, null, 3),
               (12, 'Drób', 1, 3, 4), (13, 'Konie', 1, 1, 2), (14, 'Owce', 0, null, 2);
        delete from t_type_animal;
        insert into t_type_animal (id, id_group_animal, name, coef_DJP)
        values (101, 1, 'Krowy', 1), (102, 2, 'Tuczniki', 0.14), (111, 11, 'Opasy', 0.8), (112, 12, 'Brojlery', 0.004),
               (113, 13, 'Konie', 1.2), (114, 14, 'Owce', 0.1);
        delete from t_list_natural_sprav;
        insert into t_list_natural_sprav (id, name, N, P, K2O, MgO, Ca, id_natural_fert, id_group_ob_przed, id_term, id_type)
        values (11001, 'Obornik z obory głębokiej (Bydło mleczne)', 0, 2.8, 6.5, 1.5, 4.3, 11, 3, 1, 1),
               (12001, 'Obornik z obory płytkiej (Bydło mleczne)', 0, 3.2, 7.1, 1.1, 5.0, 12, 2, 1, 1),
               (11002, 'Obornik z obory głębokiej (Trzoda chlewna)', 0, 4.0, 5.0, 2.0, null, 11, 3, 2, 1),
               (14001, 'Gnojowica z obory bezściółkowej (Bydło mleczne)', 0, 1.5, 4.5, 0.7, 1.8, 14, 4, 1, 2),
               (40001, 'Wymieszanie nawozu z glebą', 0, 0, 0, 0, 0, 0, 0, 0, 0),
               (40002, 'Przyoranie słomy', 0, 0, 0, 0, 0, 0, 0, 0, 0);
        delete from t_list_mineral_sprav;
        insert into t_list_mineral_sprav (id, Name, N, K20, Mg, P2O5, CaO)
        values (1, 'Saletra amonowa 34', 34, 0, 0, 0, 0), (2, 'Polifoska 6', 6, 30, 0, 20, 0);
        insert into t_year (id, year) values (901, '2023'), (902, '2024');
        insert into t_info (id, name_firm, id_year, chk_visible, Ob_mix, Gnca_mix, Pomiot_mix, Odch_mix)
        values (1, 'Gospodarstwo Testowe', 902, 1, 0, 0, 0, 0), (2, 'Gospodarstwo Drugie', 902, 1, 0, 0, 0, 0);
    )"));
    // selectClient refreshes and locates on data module tables, so the tables are connected before
    // it is called.
    dm().connect_table();
    // Uses the default arguments declared in the header.
    selectClient();
}

void FertFixture::selectClient(int client, int year, bool obMix, bool gncaMix, bool pomiotMix, bool odchMix)
{
    // The bool flags are bound as 0 or 1, the same form as the seeded mix columns.
    db().exec(QStringLiteral("update t_info set id_year = ?, Ob_mix = ?, Gnca_mix = ?, Pomiot_mix = ?, Odch_mix = ? "
                             "where id = ?"),
              {year, int(obMix), int(gncaMix), int(pomiotMix), int(odchMix), client});
    // Refresh comes before locate so the cursor lands on the row just updated by the direct SQL;
    // the two list tables are refreshed for the same reason.
    dm().t_info_n_natur->refresh();
    dm().t_info_n_natur->locate(QStringLiteral("id"), client);
    dm().t_list_natural->refresh();
    dm().t_list_mineral->refresh();
}

void FertFixture::herdRow(int group, const QString &system, double tonnes, double nitrogen, int client, int year)
{
    // The system name is pasted into column names rather than bound, so it is checked against this
    // list; Q_ASSERT only fires in debug builds.
    static const QStringList systems{QStringLiteral("gl_ob"), QStringLiteral("pl_ob"), QStringLiteral("pl_ob_g"),
                                     QStringLiteral("bz"), QStringLiteral("so")};
    Q_ASSERT(systems.contains(system));
    // The animal type id is derived as 100 + group: group 1 gives 101 ('Krowy'), group 11 gives
    // 111 ('Opasy'), matching the seeded t_type_animal ids.
    db().exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, %1_prod_og, %1_og_v_naw) "
                             "values (?, ?, ?, ?, ?)")
                  .arg(system),
              {client, year, 100 + group, tonnes, nitrogen});
}

qint64 FertFixture::plot(double area, int client, int year)
{
    // The plot label is always 'A'; the returned id is what the application helpers take as their
    // plot argument.
    db().exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h) values (?, ?, 'A', ?)"),
              {client, year, area});
    return db().lastInsertId();
}

void FertFixture::naturalApplication(qint64 plot, qint64 code, double dose)
{
    // Natural applications are always recorded with term 1.
    db().exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, "
                             "col_naw_natur_tn, id_term) values (?, ?, ?, 1)"),
              {plot, code, dose});
}

void FertFixture::mineralApplication(qint64 plot, qint64 id, double dose)
{
    // Mineral applications are always recorded with term 2, unlike natural ones.
    db().exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral, "
                             "col_naw_mineral_tn_ga, id_term) values (?, ?, ?, 2)"),
              {plot, id, dose});
}

qint64 FertFixture::sale(qint64 code, double tonnes, int client, int year)
{
    // Every call creates a separate contract, all with the same contract number, and the detail
    // row is attached to it through lastInsertId.
    db().exec(QStringLiteral("insert into t_contract (id_info, id_year, nom_contract) values (?, ?, '1/2024')"),
              {client, year});
    const qint64 contract = db().lastInsertId();
    db().exec(QStringLiteral("insert into t_contract_detail (id_contract, id_naw, col_naw, id_year) values (?, ?, ?, ?)"),
              {contract, code, tonnes, year});
    return contract;
}

void FertFixture::listRow(qint64 code, double quantity, int zakup, int add, int client, int year)
{
    // The quantity is bound twice, so saldo starts equal to col_natural; nitrogen, inventory and
    // col_p start at zero, and the fertiliser kind and group are fixed at 11 and 3.
    db().exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, col_Azot_tn, id_natural_fert, "
                             "id_group_ob_przed, col_inv, col_p, saldo, chk_zakup, chk_add, id_info, id_year) "
                             "values (?, 'Nawóz', ?, 0, 0, 11, 3, 0, 0, ?, ?, ?, ?, ?)"),
              {code, quantity, quantity, zakup, add, client, year});
}

qint64 FertFixture::mineralRow(const QString &name, double quantity, int client, int year)
{
    // N is fixed at 34 and saldo starts equal to the quantity, with no inventory.
    db().exec(QStringLiteral("insert into t_list_mineral_nitr_fert (Name, N, col, col_inv, saldo, id_info, id_year) "
                             "values (?, 34, ?, 0, ?, ?, ?)"),
              {name, quantity, quantity, client, year});
    return db().lastInsertId();
}

QVariant FertFixture::natural(qint64 code, const QString &column, int client, int year)
{
    // The column is interpolated into the query, so only these names pass; "count(*)" lets a test
    // count rows for a code, client and year, for example 0 once a row has been removed.
    static const QStringList allowed{
        QStringLiteral("name"), QStringLiteral("col_natural"), QStringLiteral("col_azot"), QStringLiteral("col_Azot_tn"),
        QStringLiteral("J"), QStringLiteral("W"), QStringLiteral("id_natural_fert"), QStringLiteral("id_group_ob_przed"),
        QStringLiteral("col_P2O5"), QStringLiteral("col_K2O"), QStringLiteral("col_Mg"), QStringLiteral("col_CaO"),
        QStringLiteral("col_inv"), QStringLiteral("col_p"), QStringLiteral("saldo"), QStringLiteral("Proc_saldo"),
        QStringLiteral("chk_zakup"), QStringLiteral("chk_add"), QStringLiteral("count(*)")};
    Q_ASSERT(allowed.contains(column));
    return db().scalar(QStringLiteral("select %1 from t_list_natural where id = ? and id_info = ? and id_year = ?").arg(column),
                       {code, client, year});
}

QVariant FertFixture::mineral(qint64 id, const QString &column)
{
    // This lookup filters by id alone, not by client or year as natural does.
    Q_ASSERT(QStringList({QStringLiteral("col_inv"), QStringLiteral("saldo"), QStringLiteral("Proc_saldo"),
                          QStringLiteral("N"), QStringLiteral("col"), QStringLiteral("Name")})
                 .contains(column));
    return db().scalar(QStringLiteral("select %1 from t_list_mineral_nitr_fert where id = ?").arg(column), {id});
}

} // namespace kes::test
