// One farm computed end to end, as an adviser builds it: the herd produces manure and
// slurry, the farm's natural list holds them, three plots are planned, fertilisers are
// applied, and the register shows its warnings. Every expected figure is worked out by
// hand below from the fixture's reference rows (see PlanFixture.h).
#include "PlanFixture.h"

#include "fertilisers/Balances.h"
#include "herd/HerdReactions.h"
#include "plan/PlanCommands.h"
#include "plan/PlotComputation.h"

#include <QTest>

using namespace kes;
using namespace kes::test;

class TestFarmEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void farm()
    {
        PlanFixture f;
        Database &db = f.db();
        // ---- Herd: 40 cows on deep litter (10.5 t of manure a head, 5.1 kg N/t) and 150
        // fatteners without litter (2 m3 of slurry a head, 4 kg N/m3).
        db.execBatch(QStringLiteral(R"(
            insert into t_group_animal (id, name) values (901, 'Bydło'), (902, 'Trzoda');
            insert into t_type_animal (id, id_group_animal, name, coef_DJP, gl_ob_prod_sz, gl_ob_zaw, bz_gpo_sz, bz_gpo_zaw,
                                       G_c, P_c, Bz_c, So_c, time_p)
            values (901, 901, 'Krowy mleczne', 1.0, 10.5, 5.1, null, null, 1, 0, 0, 0, 12),
                   (902, 902, 'Tuczniki', 0.14, null, null, 2.0, 4.0, 0, 0, 1, 0, 12);
        )"));
        kes::herd::installHerdReactions(f.dm());
        f.openDatasets();
        f.dm().t_type_animal->refresh();
        Dataset &herd = *f.dm().t_obrot_stada;
        herd.append();
        herd.setValue(QStringLiteral("id_type_animal"), 901);
        herd.setValue(QStringLiteral("gl_ob_col_sr"), 40);
        herd.post();
        herd.append();
        herd.setValue(QStringLiteral("id_type_animal"), 902);
        herd.setValue(QStringLiteral("bz_col_sr"), 150);
        herd.post();
        // Manure: 40 x 10.5 = 420 t carrying 420 x 5.1 = 2142 kg N; slurry 150 x 2 = 300 m3
        // carrying 1200 kg N.
        const auto herdValue = [&](int type, const char *column) {
            return db.scalar(QStringLiteral("select %1 from t_obrot_stada where id_type_animal = ?").arg(QLatin1String(column)), {type})
                .toDouble();
        };
        QCOMPARE(herdValue(901, "gl_ob_prod_og"), 420.0);
        QCOMPARE(herdValue(901, "gl_ob_og_v_naw"), 2142.0);
        QCOMPARE(herdValue(902, "bz_prod_og"), 300.0);
        QCOMPARE(herdValue(902, "bz_og_v_naw"), 1200.0);

        // ---- The farm's natural list from the herd: manure (code 1100 + group 901, after-
        // effect group 3, autumn share 0.3, spring 0.5) and slurry (1400 + 902, group 4,
        // 0.5 / 0.6), with the quantities and contents the herd produced.
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, col_Azot_tn, J, W, id_natural_fert,"
                               " id_group_ob_przed, id_info, id_year)"
                               " select 1100901, 'Obornik bydlęcy', gl_ob_prod_og, gl_ob_og_v_naw, gl_ob_sr_zaw, 0.3, 0.5, 11, 3, 1, 902"
                               " from t_obrot_stada where id_type_animal = 901"));
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, col_Azot_tn, J, W, id_natural_fert,"
                               " id_group_ob_przed, id_info, id_year)"
                               " select 1400902, 'Gnojowica świńska', bz_prod_og, bz_og_v_naw, bz_sr_zaw, 0.5, 0.6, 14, 4, 1, 902"
                               " from t_obrot_stada where id_type_animal = 902"));

        // ---- Plots.
        // Pole 1: wheat at 8 t/ha on 10 ha of light soil 2.
        //   reserve 1.0 x 50 = 50; need 8 x 25 = 200; maximum 200 - 10 % = 180; share 111.11 %;
        //   to apply 150 kg N/ha, 1500 kg on the plot; CaO 2 t; MgO 1.4 x 4 x 80 = 448;
        //   P2O5 10 x 80 x 1.5 = 1200; K2O 22 x 80 x 1.4 = 2464; check (2000 x 1.01 - 2000) = 20.
        const qint64 p1 = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("Pole 1")}, {QStringLiteral("pow_h"), 10.0},
                                     {QStringLiteral("pow_h_real"), 10.0}});
        // Pole 2: maize (group 2) at 9 t/ha on 5 ha of medium soil 3, classes 2.
        //   reserve 60; need 9 x 20 = 180; maximum 180; share 100 %; to apply 120, 600 on the plot.
        const qint64 p2 = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("Pole 2")}, {QStringLiteral("pow_h"), 5.0},
                                     {QStringLiteral("pow_h_real"), 5.0}, {QStringLiteral("id_uprawa"), 105},
                                     {QStringLiteral("plon_t"), 9.0}, {QStringLiteral("id_kat_gleby"), 3},
                                     {QStringLiteral("id_z_P2O5"), 2}, {QStringLiteral("id_z_K2O"), 2}, {QStringLiteral("id_z_Mg"), 2}});
        // Pole 3: pea (legume) at 3 t/ha on 2 ha of heavy soil 4.
        //   reserve 70; need 30; maximum 60 - 20 = 40; share 75 %; supply 70 > need: 0 to apply.
        const qint64 p3 = f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("Pole 3")}, {QStringLiteral("pow_h"), 2.0},
                                     {QStringLiteral("pow_h_real"), 2.5}, {QStringLiteral("id_uprawa"), 103},
                                     {QStringLiteral("plon_t"), 3.0}, {QStringLiteral("id_kat_gleby"), 4}});

        // ---- Applications, each saved as the dose dialogs save them.
        auto natural = [&](qint64 plot, int code, double dose, int term) {
            f.addNatural(plot, code, dose, term);
            plan::applicationSaved(f.dm(), true, plot, code, QVariant());
        };
        auto mineral = [&](qint64 plot, int id, double kg, double area) {
            const qint64 app = f.addMineral(plot, id, kg);
            // The amount on the plot, as the dose dialog's reaction stores it.
            db.exec(QStringLiteral("update t_plan_nawozovy_mineral_detail set col_naw_mineral_tn_pow = ? where id = ?"),
                    {area * kg, app});
            plan::applicationSaved(f.dm(), false, plot, id, QVariant());
        };
        // Pole 1: 30 t/ha of manure in autumn (30 x 5.1 = 153 kg N, acting x 0.3 = 45.9) and
        // 200 kg/ha of ammonium nitrate (68 kg N, acting x 0.7 = 47.6): 93.5 acting of 150,
        // coverage 62.33 %.
        natural(p1, 1100901, 30, 1);
        mineral(p1, 1, 200, 10);
        // Pole 2: 45 m3/ha of slurry in spring (180 kg N, over the 170 limit; acting x 0.6 =
        // 108) and 100 kg/ha of urea (46 kg N, acting 32.2): 140.2 of 120, coverage 116.83 %.
        natural(p2, 1400902, 45, 2);
        mineral(p2, 2, 100, 5);
        // Pole 3: 10 t/ha of manure in spring (51 kg N, acting x 0.5 = 25.5); nothing may be
        // applied there, so the coverage is taken of the maximum: 25.5 / 40 = 63.75 %.
        natural(p3, 1100901, 10, 2);

        struct Expect
        {
            qint64 plot;
            QList<std::pair<const char *, double>> figures;
        };
        const QList<Expect> expected{
            {p1, {{"Field_1", 50}, {"Field_2", 200}, {"Field_3", 180}, {"Field_4", 111.11}, {"Field_6", 150}, {"Field_7", 1500},
                  {"CaO_t", 2}, {"MgO_t", 448}, {"P2O5_t", 1200}, {"K2O_t", 2464}, {"N_bilans", 20}, {"Daw_nn_N_st", 153},
                  {"Daw_nn_N_pl", 0}, {"Daw_nn_N_all", 153}, {"Daw_nm_N_all", 68}, {"N_nm_rosl", 47.6}, {"N_nn_s_rosl", 45.9},
                  {"Field_5", 93.5}, {"Field_8", 62.33}}},
            // Pole 2: CaO medium 3 t; MgO 3 x 9 x 10 = 270; P2O5 9 x 90 = 810; K2O 21 x 90 = 1890;
            // check: U = 22 x 90 = 1980, (1980 x 1.01 - 1980) = 19.8.
            {p2, {{"Field_1", 60}, {"Field_2", 180}, {"Field_3", 180}, {"Field_4", 100}, {"Field_6", 120}, {"Field_7", 600},
                  {"CaO_t", 3}, {"MgO_t", 270}, {"P2O5_t", 810}, {"K2O_t", 1890}, {"N_bilans", 19.8}, {"Daw_nn_N_st", 0},
                  {"Daw_nn_N_pl", 180}, {"Daw_nn_N_all", 180}, {"Daw_nm_N_all", 46}, {"N_nm_rosl", 32.2}, {"N_nn_p_rosl", 108},
                  {"Field_5", 140.2}, {"Field_8", 116.83}}},
            // Pole 3: CaO heavy 4 t; MgO 1.2 x 4 x 30 = 144; P2O5 10 x 30 x 1.5 = 450; K2O 22 x 30
            // x 1.4 = 924; check: U = 750, (750 x 1.01 - 750) = 7.5.
            {p3, {{"Field_1", 70}, {"Field_2", 30}, {"Field_3", 40}, {"Field_4", 75}, {"Field_6", 0}, {"Field_7", 0}, {"CaO_t", 4},
                  {"MgO_t", 144}, {"P2O5_t", 450}, {"K2O_t", 924}, {"N_bilans", 7.5}, {"Daw_nn_N_all", 51}, {"N_nn_s_rosl", 25.5},
                  {"Field_5", 25.5}, {"Field_8", 63.75}}},
        };
        for (const Expect &e : expected)
            for (const auto &[column, value] : e.figures)
                QVERIFY2(qFuzzyCompare(1 + f.plot(e.plot, QLatin1String(column)).toDouble(), 1 + value),
                         qPrintable(QStringLiteral("plot %1 %2 = %3, expected %4")
                                        .arg(e.plot)
                                        .arg(QLatin1String(column), f.plot(e.plot, QLatin1String(column)).toString())
                                        .arg(value)));

        // ---- Stock balances: manure 30 t x 10 ha + 10 t x 2 ha = 320 t of 420, 100 left;
        // slurry 45 x 5 = 225 of 300, 75 left; nitrate 2000 kg of 5000; urea 500 of 2000.
        auto natural_ = [&](int code, const char *column) {
            return db.scalar(QStringLiteral("select %1 from t_list_natural where id = ? and id_info = 1 and id_year = 902")
                                 .arg(QLatin1String(column)),
                             {code})
                .toDouble();
        };
        auto mineral_ = [&](int id, const char *column) {
            return db.scalar(QStringLiteral("select %1 from t_list_mineral_nitr_fert where id = ?").arg(QLatin1String(column)), {id})
                .toDouble();
        };
        QCOMPARE(natural_(1100901, "col_inv"), 320.0);
        QCOMPARE(natural_(1100901, "saldo"), 100.0);
        QCOMPARE(natural_(1400902, "col_inv"), 225.0);
        QCOMPARE(natural_(1400902, "saldo"), 75.0);
        QCOMPARE(mineral_(1, "col_inv"), 2000.0);
        QCOMPARE(mineral_(1, "saldo"), 3000.0);
        QCOMPARE(mineral_(2, "col_inv"), 500.0);
        QCOMPARE(mineral_(2, "saldo"), 1500.0);

        // ---- Register warnings: Pole 2 exceeds 170 kg N from natural fertilisers and 100 %
        // coverage; Pole 3 has nitrogen where none may be applied. The print asks.
        QVERIFY(plan::registerHasErrors(db, 1, Y2024));
        // Without Pole 2 and Pole 3 the register is clean.
        plan::removePlots(f.dm(), {p2, p3}, 1, Y2024);
        QVERIFY(!plan::registerHasErrors(db, 1, Y2024));
        // Their applications are gone and the balances follow: manure 300 t applied, slurry none.
        QCOMPARE(natural_(1100901, "col_inv"), 300.0);
        QCOMPARE(natural_(1400902, "col_inv"), 0.0);
        QCOMPARE(mineral_(2, "col_inv"), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestFarmEndToEnd)
#include "tst_farm_end_to_end.moc"
