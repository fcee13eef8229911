/*
 * Sets up a fresh schema-only program for each storage test. It fills the lookup tables with five
 * animal groups, four storage sets, two years and one client. Helpers add herd rows, read the
 * stored slab row and refresh the datasets so rows written with SQL show up in them.
 */
#include "StorageFixture.h"

namespace kes::test {

StorageFixture::StorageFixture()
{
    // The schema must exist before the batch inserts into its tables.
    m_prog.migrate();
    db().execBatch(QStringLiteral(R"(
        insert into t_group_animal (id, name, id_container_volume_coef) values
            (1, 'Bydło mleczne', 1), (2, 'Bydło mięsne', 2), (3, 'Świnie', 3), (6, 'Owce', 6), (40, 'Inne', null);
        insert into t_container_volume_coef (id, A, B, C, D, E, F, coef_PO, coef_ZnGce, coef_ZnGke, coef_ZnGke_drob) values
            (1, 0.8, 0.7, 0.6, 0.5, 0.4, 0.9, 10, 11, 2, 5),
            (2, 0.8, 0.7, 0.6, 0.5, 0.4, 0.9, 6, 6, 1, 5),
            (3, 1, 1, 1, 0.5, 0.85, 0.9, 4, 10, 3, 5),
            (6, 0.8, 0.8, 0.8, 1, 1, 0.9, 10, 0, 0, 0);
        insert into t_type_animal (id, id_group_animal, name, coef_DJP, coef_plita_calc, G_c, P_c, Bz_c, So_c) values
            (901, 1, 'Krowy', 1.0, 1, 1, 1, 1, 1),
            (902, 2, 'Buhaje', 1.0, 1.2, 1, 1, 1, 1),
            (903, 3, 'Tuczniki', 0.5, 1, 1, 1, 1, 1),
            (904, 6, 'Owce', 0.1, 1, 1, 1, 1, 1),
            (905, 40, 'Egzotyczne', 1.0, 1, 1, 1, 1, 1);
        insert into t_year (id, year) values (901, '2023'), (902, '2024');
        insert into t_info (id, code_firm, name_firm, id_year, chk_visible) values (1, '123456781', 'GOSPODARSTWO TESTOWE', 902, 1);
    )"));
    // Datasets are connected only after the lookup rows exist, and reselect then points them at
    // the client.
    dm().connect_table();
    reselect();
}

void StorageFixture::herdRow(int type, double shallow, double deep, double litterFree, double open)
{
    // Every row goes to the fixture's client and year; the four figures fill the shallow, deep,
    // litter-free and open columns in that order.
    db().exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, pl_ob_col_sr, gl_ob_col_sr, "
                             "bz_col_sr, so_col_sr) values (?, ?, ?, ?, ?, ?, ?)"),
              {StorageClient, StorageYear, type, shallow, deep, litterFree, open});
}

QVariantMap StorageFixture::storedRow()
{
    // With no row, value(0) gives an empty map; with several, the lowest id is returned.
    return db().selectAll(QStringLiteral("select * from t_plita_obornika where id_info = ? and id_year = ? order by id"),
                          {StorageClient, StorageYear})
        .value(0);
}

void StorageFixture::reselect()
{
    dm().t_info_n_natur->refresh();
    // The client row is located after the refresh so the current record is the fixture's client.
    dm().t_info_n_natur->locate(QStringLiteral("id"), StorageClient);
    dm().t_obrot_stada->refresh();
    dm().t_Plita->refresh();
}

} // namespace kes::test
