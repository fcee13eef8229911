/*
 * Builds the herd test fixture on a bare migrated schema. One SQL batch seeds the animal groups,
 * the animal types, the years and the two clients. The herd reactions are then installed before
 * the datasets are opened. selectClient switches the current client and year by writing t_info and
 * refreshing the datasets, and newRow starts one herd row of a given type.
 */
#include "HerdFixture.h"

#include "herd/HerdReactions.h"

namespace kes::test {

HerdFixture::HerdFixture()
{
    // The schema must exist before the seed batch inserts into its tables.
    m_prog.migrate();
    db().execBatch(QStringLiteral(R"(
        insert into t_group_animal (id, name, chk_pom_odch) values (901, 'Bydło testowe', 0), (902, 'Owce testowe', 0);
        insert into t_type_animal (id, id_group_animal, name, coef_DJP, gl_ob_prod_sz, gl_ob_zaw, pl_ob_prod_sz, pl_ob_zaw,
                                   pl_ob_g_prod_sz, pl_ob_g_zaw, bz_gpo_sz, bz_gpo_zaw, So_od_prod_sz, So_od_zaw,
                                   G_c, P_c, Bz_c, So_c, time_p)
        values (901, 901, 'Krowy testowe', 0.8, 10.5, 5.1, 8, 5, 2.5, 3.1, 18, 4.2, 9, 5.5, 1, 1, 1, 1, 12),
               (902, 902, 'Owce testowe', 2.3439, null, null, 1.2, 4, 0, 0, null, null, null, null, 0, 1, 1, 0, 6),
               (903, 901, 'Cielęta testowe', 2.3445, 2.3445, 1, null, null, null, null, null, null, null, null, 1, 0, 0, 0, 6.5);
        insert into t_year (id, year) values (901, '2023'), (902, '2024'), (903, '2031');
        insert into t_info (id, name_firm, id_year, Ob_s_view) values (1, 'Gospodarstwo Testowe', 902, 0),
                                                                    (2, 'Gospodarstwo Drugie', 902, 0);
    )"));
    // The reactions go in before connect_table opens the datasets.
    kes::herd::installHerdReactions(dm());
    dm().connect_table();
}

void HerdFixture::selectClient(int client, int year, bool simplified)
{
    // The choice is written straight to t_info, so the client dataset must be refreshed and
    // relocated to see it.
    db().exec(QStringLiteral("update t_info set id_year = ?, Ob_s_view = ? where id = ?"), {year, simplified ? 1 : 0, client});
    dm().t_info_n_natur->refresh();
    dm().t_info_n_natur->locate(QStringLiteral("id"), client);
    // A refresh that stays on the same client does not move the details: follow at once.
    dm().t_obrot_stada->refresh();
}

void HerdFixture::newRow(int type)
{
    // The type is set on the row that append has just inserted.
    herd().append();
    herd().setValue(QStringLiteral("id_type_animal"), type);
}

} // namespace kes::test
