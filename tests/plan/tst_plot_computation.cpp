// The plot computations on the fixture's reference rows: nitrogen figures, nutrient needs,
// the nitrogen check, the balance of the register and the refusal of a plot whose inputs
// are missing. Expected figures are worked out in the comments of each case.
#include "PlanFixture.h"

#include "plan/PlotComputation.h"
#include "plan/PlotFigures.h"

#include <QTest>

using namespace kes;
using namespace kes::test;

namespace {
QVariantMap row(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap m;
    for (const auto &[k, v] : values)
        m.insert(QLatin1String(k), v);
    return m;
}

const QStringList NitrogenFields{QStringLiteral("Field_1"), QStringLiteral("Field_2"), QStringLiteral("Field_3"),
                                 QStringLiteral("Field_4"), QStringLiteral("Field_6"), QStringLiteral("Field_7")};
} // namespace

class TestPlotComputation : public QObject
{
    Q_OBJECT

    // One database for the cases: each case works on a plot of its own.
    std::unique_ptr<PlanFixture> m_f;

private Q_SLOTS:
    void initTestCase() { m_f = std::make_unique<PlanFixture>(); }

    void nitrogenFigures_data()
    {
        QTest::addColumn<QVariantMap>("plot");
        // Field_1 .. Field_4, Field_6, Field_7 (Field_5 is replaced by the balance).
        QTest::addColumn<QList<double>>("expected");

        // Light soil 2: reserve 1.0 x 50 = 50; need 8 x 25 = 200; maximum 200 - 200 x 0.1 = 180;
        // share 200 / 180 = 111.11 %; to apply 200 - 50 = 150, on 2.5 ha 375.
        QTest::newRow("wheat, no cap") << QVariantMap() << QList<double>{50, 200, 180, 111.11, 150, 375};
        // The cap 150 replaces the need 200: share 83.33 %, to apply 100, on 2.5 ha 250.
        QTest::newRow("wheat, capped at 150") << row({{"id_uprawa", 102}}) << QList<double>{50, 150, 180, 83.33, 100, 250};
        // Heavy soil 4 (70) and a legume previous crop (40) give 110 against a need of
        // 1 x 25 = 25: nothing to apply, never negative.
        QTest::newRow("supply above the need")
            << row({{"plon_t", 1.0}, {"id_kat_gleby", 4}, {"id_rod_przed", 2}}) << QList<double>{70, 25, 200, 12.5, 0, 0};
        // Need 3.3331 x 25 = 83.3275, to apply 33.3275 -> 33.33 per ha; on 3 ha the unrounded
        // 99.9825 -> 99.98 (not 33.33 x 3 = 99.99).
        QTest::newRow("Field_7 from the unrounded difference")
            << row({{"plon_t", 3.3331}, {"pow_h", 3.0}}) << QList<double>{50, 83.33, 180, 46.29, 33.33, 99.98};
        // Legume 103 on medium soil 3: maximum 60 - 0 - 20 = 40; need 3 x 10 = 30, share 75 %;
        // supply 60 -> nothing to apply.
        QTest::newRow("legume lowers the maximum by 20")
            << row({{"id_uprawa", 103}, {"plon_t", 3.0}, {"id_kat_gleby", 3}}) << QList<double>{60, 30, 40, 75, 0, 0};
        // Perennial plant kind (0.5) on very light soil 1: reserve 20; maximum 200 - 40 = 160.
        QTest::newRow("plant kind factor, very light soil")
            << row({{"id_type_plant", 3}, {"id_kat_gleby", 1}}) << QList<double>{20, 200, 160, 125, 180, 450};
        // Last year's manure 1100 at 30 t: 15 % of 30 x 5 = 22.5 kg N; supply 72.5, to apply
        // 127.5, on 2.5 ha 318.75.
        QTest::newRow("previous-crop manure")
            << row({{"id_ob_przed", 1100}, {"col_tn_przed", 30.0}}) << QList<double>{50, 200, 180, 111.11, 127.5, 318.75};
        // The same code of another client, or of the client's other year, is no manure.
        QTest::newRow("manure of another client ignored")
            << row({{"id_ob_przed", 1200}, {"col_tn_przed", 30.0}}) << QList<double>{50, 200, 180, 111.11, 150, 375};
        QTest::newRow("manure of another year ignored")
            << row({{"id_ob_przed", 1300}, {"col_tn_przed", 30.0}}) << QList<double>{50, 200, 180, 111.11, 150, 375};
        // An empty plant kind and previous crop count as 0.
        QTest::newRow("empty plant kind counts as 0")
            << row({{"id_type_plant", QVariant()}}) << QList<double>{0, 200, 180, 111.11, 200, 500};
    }
    void nitrogenFigures()
    {
        QFETCH(QVariantMap, plot);
        QFETCH(QList<double>, expected);
        PlanFixture &f = *m_f;
        const qint64 id = f.addPlot(plot);
        recalcPlot(f.dm(), QString::number(id));
        for (int i = 0; i < NitrogenFields.size(); ++i)
            QCOMPARE(f.plot(id, NitrogenFields[i]).toDouble(), expected[i]);
    }

    void maximumOfZeroKeepsNitrogenFigures()
    {
        PlanFixture &f = *m_f;
        const qint64 id = f.addPlot(row({{"id_uprawa", 104}}));
        f.db().exec(QStringLiteral("update t_plan_nawozovy set Field_1 = 1, Field_2 = 2, Field_3 = 3, Field_4 = 4,"
                                   " Field_6 = 6, Field_7 = 7 where id = ?"),
                    {id});
        recalcPlot(f.dm(), QString::number(id));
        for (int i = 0; i < NitrogenFields.size(); ++i)
            QCOMPARE(f.plot(id, NitrogenFields[i]).toDouble(), QList<double>({1, 2, 3, 4, 6, 7})[i]);
        // The needs are still computed (light soil: CaO 2; P2O5 10 x 80 x 1.5 = 1200).
        QCOMPARE(f.plot(id, QStringLiteral("CaO_t")).toDouble(), 2.0);
        QCOMPARE(f.plot(id, QStringLiteral("P2O5_t")).toDouble(), 1200.0);
        QCOMPARE(f.plot(id, QStringLiteral("N_bilans")).toDouble(), 20.0);
        // With Field_6 = 6 and Field_3 = 3 kept, no applications: coverage 0.
        QCOMPARE(f.plot(id, QStringLiteral("Field_8")).toDouble(), 0.0);
    }

    void soilGroups_data()
    {
        QTest::addColumn<int>("soil");
        QTest::addColumn<double>("cao");
        QTest::addColumn<double>("mgo");
        // Acidity 1 needs 1/2/3/4 t CaO on very light/light/medium/heavy soil; Mg class 1
        // multiplies the MgO uptake 4 x 8 x 10 = 320 by 1.5/1.4/1.3/1.2/1.1 (organic).
        QTest::newRow("1 very light") << 1 << 1.0 << 480.0;
        QTest::newRow("2 light") << 2 << 2.0 << 448.0;
        QTest::newRow("3 medium") << 3 << 3.0 << 416.0;
        QTest::newRow("4 heavy") << 4 << 4.0 << 384.0;
        QTest::newRow("13 light lime, very light MgO") << 13 << 2.0 << 480.0;
        QTest::newRow("14 medium lime, very light MgO") << 14 << 3.0 << 480.0;
        QTest::newRow("15 heavy lime, light MgO") << 15 << 4.0 << 448.0;
        QTest::newRow("55 no lime, organic MgO") << 55 << 0.0 << 352.0;
        QTest::newRow("99 outside every group") << 99 << 0.0 << 0.0;
    }
    void soilGroups()
    {
        QFETCH(int, soil);
        QFETCH(double, cao);
        QFETCH(double, mgo);
        PlanFixture &f = *m_f;
        const qint64 id = f.addPlot(row({{"id_kat_gleby", soil}}));
        recalcPlot(f.dm(), QString::number(id));
        QCOMPARE(f.plot(id, QStringLiteral("CaO_t")).toDouble(), cao);
        QCOMPARE(f.plot(id, QStringLiteral("MgO_t")).toDouble(), mgo);
    }

    void nutrientNeeds_data()
    {
        QTest::addColumn<QVariantMap>("plot");
        QTest::addColumn<QList<double>>("expected"); // P2O5_t, K2O_t, MgO_t, N_bilans

        // Uptake at 8 t: P2O5 10 x 80 x 1.5 = 1200, K2O 22 x 80 x 1.4 = 2464, MgO 1.4 x 320 = 448;
        // check: U = 25 x 80 = 2000, N = 2000, (2000 x 1.01 - 2000) = 20.
        QTest::newRow("no manure") << QVariantMap() << QList<double>{1200, 2464, 448, 20};
        // 1 t of yield and 30 t of manure before: P2O5 150 - 30 x 2 x 10 = -450, K2O 308 - 1200
        // = -892, MgO 56 - 180 = -124 (not clamped); check: U 250, manure N 0.15 x 30 x 10 = 45,
        // N = round(205.01) = 205, (205 + 45) x 1.01 - 250 = 2.5.
        QTest::newRow("manure above the uptake: negative needs")
            << row({{"plon_t", 1.0}, {"id_ob_przed", 1100}, {"col_tn_przed", 30.0}}) << QList<double>{-450, -892, -124, 2.5};
        // Class 2 multiplies by 1: P2O5 800, K2O 1760, MgO 320.
        QTest::newRow("medium classes")
            << row({{"id_z_P2O5", 2}, {"id_z_K2O", 2}, {"id_z_Mg", 2}}) << QList<double>{800, 1760, 320, 20};
        // Maize counts in group 2 apart: U = 22 x 80 = 1760, N = 1760, check 17.6.
        QTest::newRow("maize group counted apart") << row({{"id_uprawa", 105}}) << QList<double>{720 * 1.5, 1680 * 1.4, 1.4 * 240, 17.6};
    }
    void nutrientNeeds()
    {
        QFETCH(QVariantMap, plot);
        QFETCH(QList<double>, expected);
        PlanFixture &f = *m_f;
        const qint64 id = f.addPlot(plot);
        recalcPlot(f.dm(), QString::number(id));
        const QStringList fields{QStringLiteral("P2O5_t"), QStringLiteral("K2O_t"), QStringLiteral("MgO_t"), QStringLiteral("N_bilans")};
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(f.plot(id, fields[i]).toDouble(), expected[i]);
    }

    // A missing input names itself and leaves every figure as it was.
    void missingInputRefused_data()
    {
        QTest::addColumn<QVariantMap>("plot");
        QTest::addColumn<QString>("named");
        QTest::newRow("crop row missing") << row({{"id_uprawa", 999}}) << QStringLiteral("zasiew z listy rozporządzenia");
        QTest::newRow("no yield") << row({{"plon_t", QVariant()}}) << QStringLiteral("plon w t/ha");
        QTest::newRow("area 0") << row({{"pow_h", 0.0}}) << QStringLiteral("powierzchnia, na której zastosowano nawóz");
        QTest::newRow("soil row missing") << row({{"id_kat_gleby", 77}}) << QStringLiteral("kategoria gleby");
        QTest::newRow("content class missing") << row({{"id_z_K2O", 77}}) << QStringLiteral("zawartość K2O");
        QTest::newRow("acidity missing") << row({{"id_z_pH", QVariant()}}) << QStringLiteral("kwasowość (pH)");
        QTest::newRow("previous crop gone") << row({{"id_rod_przed", 77}}) << QStringLiteral("rodzaj przedplonu");
        QTest::newRow("plant kind gone") << row({{"id_type_plant", 77}}) << QStringLiteral("rodzaj rośliny");
    }
    void missingInputRefused()
    {
        QFETCH(QVariantMap, plot);
        QFETCH(QString, named);
        PlanFixture &f = *m_f;
        const qint64 id = f.addPlot(plot);
        f.db().exec(QStringLiteral("update t_plan_nawozovy set Field_1 = 1, Field_2 = 2, Field_6 = 6, Field_8 = 8, CaO_t = 9,"
                                   " MgO_t = 9, P2O5_t = 9, K2O_t = 9, N_bilans = 9, Daw_nn_N_all = 9 where id = ?"),
                    {id});
        f.addNatural(id, 1100, 30, 1);
        try {
            recalcPlot(f.dm(), QString::number(id));
            QFAIL("the plot was computed");
        } catch (const PlotInputError &e) {
            QVERIFY2(e.missing().contains(named), qPrintable(e.message()));
            QVERIFY(e.message().contains(QStringLiteral("działki rolnej A")));
        }
        const QList<std::pair<const char *, double>> kept{{"Field_1", 1}, {"Field_2", 2}, {"Field_6", 6}, {"Field_8", 8},
                                                          {"CaO_t", 9},   {"MgO_t", 9},   {"P2O5_t", 9},  {"K2O_t", 9},
                                                          {"N_bilans", 9}, {"Daw_nn_N_all", 9}};
        for (const auto &[column, value] : kept)
            QVERIFY2(f.plot(id, QLatin1String(column)).toDouble() == value, column);
    }

    void plotOutsideCurrentYearUntouched()
    {
        PlanFixture &f = *m_f;
        const qint64 old = f.addPlot(row({{"id_year", int(Y2023)}}));
        recalcPlot(f.dm(), QString::number(old));
        QVERIFY(f.plot(old, QStringLiteral("Field_2")).isNull());
        QVERIFY(f.plot(old, QStringLiteral("Field_8")).isNull());
        recalcPlot(f.dm(), QStringLiteral("12345")); // no such plot: nothing happens
        recalcPlot(f.dm(), QStringLiteral("abc"));
    }

    // One computer over several plots gives each plot the figures it gets alone, also after
    // a plot in between was refused.
    void computerOverManyPlots()
    {
        PlanFixture &f = *m_f;
        const qint64 wheat = f.addPlot();
        const qint64 noCrop = f.addPlot(row({{"id_uprawa", QVariant()}}));
        const qint64 maize = f.addPlot(row({{"id_uprawa", 105}, {"plon_t", 9.0}, {"id_kat_gleby", 3}}));
        f.addNatural(wheat, 1400, 20, 1);
        f.addNatural(maize, 1100, 15, 2);
        f.addMineral(maize, 1, 100);
        const QStringList columns = NitrogenFields + QStringList{"Field_5", "Field_8", "CaO_t", "MgO_t", "P2O5_t", "K2O_t",
                                                                 "N_bilans", "Daw_nn_N_all", "N_nm_rosl"};
        auto figures = [&](qint64 id) {
            QVariantList v;
            for (const QString &c : columns)
                v << f.plot(id, c);
            return v;
        };
        recalcPlot(f.dm(), QString::number(wheat));
        recalcPlot(f.dm(), QString::number(maize));
        const QVariantList alone[] = {figures(wheat), figures(maize)};
        f.db().exec(QStringLiteral("update t_plan_nawozovy set Field_1 = null, Field_2 = null, Field_3 = null, Field_4 = null,"
                                   " Field_5 = null, Field_6 = null, Field_7 = null, Field_8 = null, CaO_t = null,"
                                   " MgO_t = null, P2O5_t = null, K2O_t = null, N_bilans = null, Daw_nn_N_all = null,"
                                   " N_nm_rosl = null"));
        PlotComputer computer(f.db());
        int refused = 0;
        for (qint64 id : {wheat, noCrop, maize}) {
            try {
                computer.recalcPlot(id);
            } catch (const PlotInputError &) {
                ++refused;
            }
        }
        QCOMPARE(refused, 1);
        QCOMPARE(figures(wheat), alone[0]);
        QCOMPARE(figures(maize), alone[1]);
        QVERIFY(!alone[1].at(columns.indexOf("N_nm_rosl")).isNull());
        QVERIFY(f.plot(noCrop, QStringLiteral("N_bilans")).isNull());
    }

    // The batch of an import gives every plot exactly what recalc_dz_pn then update_N_pn
    // give it plot by plot: the same figures to the last bit, the same kept figures and
    // messages for plots that cannot be computed, nothing for a plot of another year. It
    // also holds where codes are stored otherwise than as whole numbers (text, a fraction,
    // an old database whose reference ids are text): there the declared column types decide
    // what matches, as in the plot-by-plot statements.
    void batchMatchesPlotByPlot_data()
    {
        QTest::addColumn<QStringList>("setup");           // statements run first; %1 is the year id
        QTest::addColumn<QList<QVariantMap>>("odd");      // plots added to the common ones
        QTest::addColumn<QList<QVariantList>>("oddApps"); // natural applications: odd plot, code, dose, term
        QTest::addColumn<int>("oddRefused");

        QTest::newRow("codes stored as whole numbers") << QStringList() << QList<QVariantMap>() << QList<QVariantList>() << 0;
        // Text and a fraction in integer columns match no reference row: no soil category, no
        // acidity class, no crop (refused); an unknown previous crop and manure count as none.
        QTest::newRow("plot codes as text or a fraction")
            << QStringList()
            << QList<QVariantMap>{row({{"id_kat_gleby", "lekka"}}), row({{"id_z_pH", 1.5}}),
                                  row({{"id_uprawa", "pszenica"}}), row({{"id_rod_przed", "2x"}}),
                                  row({{"id_ob_przed", "1100x"}, {"col_tn_przed", 30.0}}), row({{"id_z_Mg", 1.0}})}
            << QList<QVariantList>{{3, 1100, 10.0, 1}} << 3;
        // A fertiliser of the farm's list whose code is text: text matches the same text, so
        // the applications and last year's manure with that code count.
        QTest::newRow("fertiliser code as text")
            << QStringList{QStringLiteral("insert into t_list_natural (id, name, col_Azot_tn, J, W, id_group_ob_przed, "
                                          "col_natural, id_info, id_year) values ('OB-1', 'Obornik kupiony', 4.5, 0.3, 0.5, 3, "
                                          "100, 1, %1)")}
            << QList<QVariantMap>{row({{"id_ob_przed", "OB-1"}, {"col_tn_przed", 20.0}}), row({{"rol_dz", "D"}})}
            << QList<QVariantList>{{0, QStringLiteral("OB-1"), 12.5, 1}, {1, QStringLiteral("OB-1"), 7.0, 2}, {1, 1400, 3.0, 2}}
            << 0;
        // A code the farm's list holds twice (a second row of another group): an application
        // counts with each row, last year's manure is the first row.
        QTest::newRow("fertiliser code twice in the list")
            << QStringList{QStringLiteral("insert into t_list_natural (id, name, col_Azot_tn, J, W, id_group_ob_przed, "
                                          "col_natural, id_info, id_year) values (1100, 'Obornik drugi', 6.5, 0.4, null, 4, "
                                          "100, 1, %1)")}
            << QList<QVariantMap>{row({{"id_ob_przed", 1100}, {"col_tn_przed", 20.0}}), row({{"rol_dz", "D"}})}
            << QList<QVariantList>{{0, 1100, 12.5, 1}, {1, 1100, 7.0, 2}, {1, 1400, 3.0, 2}}
            << 0;
        // Empty areas, doses and terms, and plots without a crop (0 or empty) that hold applications.
        QTest::newRow("empty areas and doses, no crop")
            << QStringList()
            << QList<QVariantMap>{row({{"pow_h", QVariant()}}), row({{"rol_dz", "D"}}), row({{"id_uprawa", 0}}),
                                  row({{"id_uprawa", QVariant()}, {"plon_t", 0.0}})}
            << QList<QVariantList>{{0, 1100, 12.5, 1}, {1, 1100, QVariant(), 2}, {1, 1400, 3.0, QVariant()},
                                   {2, 1100, 3.0, 2}, {3, 1400, 3.0, 2}}
            << 3;
        // An old database whose plant kinds are keyed by untyped text: the engine compares the
        // plot's code with the text as numbers, so every plot still finds its kind, and a
        // code 2.5 finds the kind keyed "2.5".
        QTest::newRow("reference ids as text")
            << QStringList{QStringLiteral("create table t_type_plant_old as select * from t_type_plant"),
                           QStringLiteral("drop table t_type_plant"),
                           QStringLiteral("create table t_type_plant (id, name, res)"),
                           QStringLiteral("insert into t_type_plant select cast(id as text), name, res from t_type_plant_old"),
                           QStringLiteral("insert into t_type_plant values ('2.5', 'próbna', 0.8)"),
                           QStringLiteral("drop table t_type_plant_old")}
            << QList<QVariantMap>{row({{"id_type_plant", 3}}), row({{"id_type_plant", 2.5}})} << QList<QVariantList>()
            << 0;
    }
    void batchMatchesPlotByPlot()
    {
        QFETCH(QStringList, setup);
        QFETCH(QList<QVariantMap>, odd);
        QFETCH(QList<QVariantList>, oddApps);
        QFETCH(int, oddRefused);
        PlanFixture &f = *m_f;
        Transaction scenario(f.db()); // rolled back: each case starts from the fixture
        for (const QString &sql : setup)
            f.db().exec(sql.contains(QLatin1String("%1")) ? sql.arg(int(Y2024)) : sql);
        QList<qint64> ids{
            f.addPlot(),
            f.addPlot(row({{"id_uprawa", 102}, {"plon_t", 7.3333}, {"pow_h", 1.37}})),
            f.addPlot(row({{"plon_t", 1.0}, {"id_kat_gleby", 4}, {"id_rod_przed", 2}})),
            f.addPlot(row({{"id_uprawa", 104}})), // maximum 0: nitrogen figures kept
            f.addPlot(row({{"id_ob_przed", 1100}, {"col_tn_przed", 30.0}, {"id_type_plant", 3}, {"id_kat_gleby", 1}})),
            f.addPlot(row({{"id_uprawa", 999}})), // crop reference row missing
            f.addPlot(row({{"id_type_plant", 77}, {"rol_dz", "B"}})), // plant kind gone
            f.addPlot(row({{"plon_t", QVariant()}, {"rol_dz", "C"}})),
            f.addPlot(row({{"id_uprawa", 105}, {"plon_t", 9.0}, {"id_kat_gleby", 3}, {"id_z_P2O5", 2}, {"id_z_pH", 2}})),
            f.addPlot(row({{"id_kat_gleby", QVariant()}, {"id_type_plant", QVariant()}})),
            f.addPlot(row({{"id_year", int(Y2023)}})), // not the current year
        };
        QList<qint64> oddIds;
        for (const QVariantMap &plot : odd)
            oddIds << f.addPlot(plot);
        for (const QVariantList &a : oddApps)
            f.db().exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural,"
                                       " col_naw_natur_tn, id_term) values (?, ?, ?, ?)"),
                        {oddIds.at(a.at(0).toInt()), a.at(1), a.at(2), a.at(3)});
        ids << oddIds;
        ids << ids.first(); // listed twice: computed once
        f.addNatural(ids[0], 1100, 30, 1);
        f.addNatural(ids[0], 1400, 25.333, 2);
        f.addNatural(ids[0], 1100, 0.05, 2);
        f.addNatural(ids[1], 1400, 17.7, 1);
        f.addNatural(ids[1], 1200, 30, 1); // another client's code
        f.addNatural(ids[3], 1100, 12, 2);
        f.addNatural(ids[5], 1100, 12, 2);
        f.addNatural(ids[8], 40001, 0, 1);
        f.addNatural(ids[8], 1100, 3.1, 2);
        f.addMineral(ids[0], 1, 133.3);
        f.addMineral(ids[8], 2, 250);
        f.addMineral(ids[8], 1, 77.7);
        f.addMineral(ids[9], 3, 100); // no such fertiliser
        for (qint64 id : ids)
            f.db().exec(QStringLiteral("update t_plan_nawozovy set Field_1 = 1, Field_2 = 2, Field_3 = 3, Field_4 = 4,"
                                       " Field_5 = 5, Field_6 = 6, Field_7 = 7, Field_8 = 8, CaO_t = 9, N_bilans = 9,"
                                       " Daw_nn_N_all = 9 where id = ?"),
                        {id});

        // Every column of the plots, doubles to the last bit.
        auto snapshot = [&] {
            QStringList out;
            for (qint64 id : ids) {
                Statement st(f.db(), QStringLiteral("select * from t_plan_nawozovy where id = ?"));
                st.bindAll({id});
                if (!st.step()) {
                    out << QStringLiteral("no plot %1").arg(id);
                    continue;
                }
                for (int c = 0; c < st.columnCount(); ++c) {
                    const QVariant v = st.value(c);
                    out << st.columnName(c) + QLatin1Char('=')
                               + (v.isNull()                             ? QStringLiteral("NULL")
                                  : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                         : v.toString());
                }
            }
            return out;
        };
        QStringList before, alone, batch, aloneRefused, batchRefused;
        before = snapshot();
        {
            Transaction tx(f.db()); // rolled back: the batch starts from the same state
            for (qint64 id : ids) {
                try {
                    recalcPlot(f.dm(), QString::number(id));
                } catch (const PlotInputError &e) {
                    aloneRefused << e.message();
                }
            }
            alone = snapshot();
        }
        QCOMPARE(snapshot(), before);
        {
            Transaction tx(f.db());
            PlotComputer computer(f.db());
            batchRefused = computer.recalcPlots(1, ids);
            batch = snapshot();
            tx.commit();
        }
        QCOMPARE(batch, alone);
        QCOMPARE(batchRefused, aloneRefused);
        QCOMPARE(batchRefused.size(), 4 + oddRefused); // no crop row, plant kind gone, no yield, no soil category
        QVERIFY(alone != before);
        // The refused plot kept its figures although it has an application.
        QCOMPARE(f.plot(ids[5], QStringLiteral("Daw_nn_N_all")).toDouble(), 9.0);
        QCOMPARE(f.plot(ids[10], QStringLiteral("Field_8")).toDouble(), 8.0);
    }

    // The register's balance; the wheat plot has Field_6 = 150 and Field_3 = 180, soil
    // coef_calc 0.7.
    void balance_data()
    {
        QTest::addColumn<QList<QVariantList>>("natural"); // code, dose, term
        QTest::addColumn<QList<QVariantList>>("mineral"); // id, kg/ha
        // Daw_nn_N_st, Daw_nn_N_pl, Daw_nn_N_all, Daw_nm_N_all, N_nm_rosl, N_nn_s_rosl,
        // N_nn_p_rosl, Field_5, Field_8
        QTest::addColumn<QList<double>>("expected");

        QTest::newRow("no applications") << QList<QVariantList>{} << QList<QVariantList>{}
                                         << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0};
        // 30 t x 5 kg N = 150 kg N; autumn share J 0.3 -> 45; coverage 45 / 150 = 30 %.
        QTest::newRow("manure in autumn") << QList<QVariantList>{{1100, 30, 1}} << QList<QVariantList>{}
                                          << QList<double>{150, 0, 150, 0, 0, 45, 0, 45, 30};
        // Spring share W 0.5 -> 75; coverage 50 %.
        QTest::newRow("manure in spring") << QList<QVariantList>{{1100, 30, 2}} << QList<QVariantList>{}
                                          << QList<double>{150, 0, 150, 0, 0, 75, 0, 75, 50};
        // Slurry 25 m3 x 4 = 100 kg N in the liquid columns only; spring W 0.6 -> 60; with the
        // manure: all 250, effective 135, coverage 90 %.
        QTest::newRow("slurry only in the liquid columns")
            << QList<QVariantList>{{1400, 25, 2}, {1100, 30, 2}} << QList<QVariantList>{}
            << QList<double>{150, 100, 250, 0, 0, 75, 60, 135, 90};
        // 200 kg of 34 % -> 68 kg N applied, 68 x 0.7 = 47.6 acting; coverage 31.73 %.
        QTest::newRow("mineral 200 kg of 34 %") << QList<QVariantList>{} << QList<QVariantList>{{1, 200}}
                                                << QList<double>{0, 0, 0, 68, 47.6, 0, 0, 47.6, 31.73};
        // Each application is rounded before summing: 0.05 t x 5 x 0.5 = 0.125 -> 0.13, twice 0.26.
        QTest::newRow("rounded per application") << QList<QVariantList>{{1100, 0.05, 2}, {1100, 0.05, 2}} << QList<QVariantList>{}
                                                 << QList<double>{0.5, 0, 0.5, 0, 0, 0.26, 0, 0.26, 0.17};
        // Another client's code and a field operation bring nothing; mineral id 3 does not exist.
        QTest::newRow("foreign and empty fertilisers") << QList<QVariantList>{{1200, 30, 1}, {40001, 0, 1}}
                                                       << QList<QVariantList>{{3, 100}}
                                                       << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void balance()
    {
        QFETCH(QList<QVariantList>, natural);
        QFETCH(QList<QVariantList>, mineral);
        QFETCH(QList<double>, expected);
        PlanFixture &f = *m_f;
        const qint64 id = f.addPlot();
        for (const QVariantList &n : natural)
            f.addNatural(id, n[0].toInt(), n[1].toDouble(), n[2].toInt());
        for (const QVariantList &m : mineral)
            f.addMineral(id, m[0].toInt(), m[1].toDouble());
        recalcPlot(f.dm(), QString::number(id));
        const QStringList fields{QStringLiteral("Daw_nn_N_st"), QStringLiteral("Daw_nn_N_pl"), QStringLiteral("Daw_nn_N_all"),
                                 QStringLiteral("Daw_nm_N_all"), QStringLiteral("N_nm_rosl"),  QStringLiteral("N_nn_s_rosl"),
                                 QStringLiteral("N_nn_p_rosl"),  QStringLiteral("Field_5"),    QStringLiteral("Field_8")};
        for (int i = 0; i < fields.size(); ++i)
            QVERIFY2(qFuzzyCompare(1 + f.plot(id, fields[i]).toDouble(), 1 + expected[i]),
                     qPrintable(fields[i] + QLatin1Char('=') + f.plot(id, fields[i]).toString()));
    }

    // The register's sums are stored as the figures an adviser adds up, not with the
    // binary remainder of the products: 10.1 m3 of slurry x 4 = 40.4 and 25.92 t of manure
    // x 5 = 129.6 make exactly the 170 kg N/ha allowed, and the register must not flag
    // the plot as over the limit (Daw_nn_N_all > 170). Both the dialogs' plot-by-plot
    // computation and an import's batch store it so.
    void naturalNitrogenAtTheLimit_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("plot by plot") << false;
        QTest::newRow("batch of an import") << true;
    }
    void naturalNitrogenAtTheLimit()
    {
        QFETCH(bool, batch);
        PlanFixture &f = *m_f;
        Transaction scenario(f.db()); // rolled back: the other cases keep the fixture
        const qint64 id = f.addPlot();
        f.addNatural(id, 1400, 10.1, 2);
        f.addNatural(id, 1100, 25.92, 2);
        f.addMineral(id, 2, 110); // 110 kg of urea 46 %: 50.6 kg N
        if (batch)
            QVERIFY(PlotComputer(f.db()).recalcPlots(1, {id}).isEmpty());
        else
            recalcPlot(f.dm(), QString::number(id));
        QCOMPARE(f.plot(id, QStringLiteral("Daw_nn_N_all")).toDouble(), 170.0);
        QCOMPARE(f.plot(id, QStringLiteral("Daw_nn_N_pl")).toDouble(), 40.4);
        QCOMPARE(f.plot(id, QStringLiteral("Daw_nn_N_st")).toDouble(), 129.6);
        QCOMPARE(f.plot(id, QStringLiteral("Daw_nm_N_all")).toDouble(), 50.6);
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy where id = ? and Daw_nn_N_all > 170"),
                               {id})
                     .toInt(),
                 0);
    }

    void coverage_data()
    {
        QTest::addColumn<QVariant>("field6");
        QTest::addColumn<QVariant>("field3");
        QTest::addColumn<double>("dose"); // t/ha of manure 1100 in spring: 2.5 kg N acting per t
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("of the dose to apply") << QVariant(120.0) << QVariant(200.0) << 36.0 << QVariant(75.0);
        QTest::newRow("of the maximum when nothing may be applied") << QVariant(0.0) << QVariant(160.0) << 16.0 << QVariant(25.0);
        QTest::newRow("maximum 0: empty coverage") << QVariant(0.0) << QVariant(0.0) << 16.0 << QVariant();
        QTest::newRow("maximum empty: empty coverage") << QVariant() << QVariant() << 16.0 << QVariant();
    }
    void coverage()
    {
        QFETCH(QVariant, field6);
        QFETCH(QVariant, field3);
        QFETCH(double, dose);
        QFETCH(QVariant, expected);
        PlanFixture &f = *m_f;
        const qint64 id = f.addPlot();
        f.db().exec(QStringLiteral("update t_plan_nawozovy set Field_6 = ?, Field_3 = ?, Field_8 = 5 where id = ?"), {field6, field3, id});
        f.addNatural(id, 1100, dose, 2);
        update_N_pn(f.dm(), QString::number(id));
        const QVariant got = f.plot(id, QStringLiteral("Field_8"));
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(got.toDouble(), expected.toDouble());
    }

    void mineralAmountOnPlot_data()
    {
        QTest::addColumn<QVariant>("area");
        QTest::addColumn<QVariant>("perHa");
        QTest::addColumn<double>("expected");
        QTest::newRow("12.35 ha x 100 kg") << QVariant(12.35) << QVariant(100.0) << 1235.0;
        QTest::newRow("0.33 ha x 15 kg: 4.9501 -> 5") << QVariant(0.33) << QVariant(15.0) << 5.0;
        QTest::newRow("1.05 x 1: 1.0501 -> 1.1") << QVariant(1.05) << QVariant(1.0) << 1.1;
        QTest::newRow("no area") << QVariant() << QVariant(100.0) << 0.0;
    }
    void mineralAmountOnPlot()
    {
        QFETCH(QVariant, area);
        QFETCH(QVariant, perHa);
        QFETCH(double, expected);
        auto v = [](const QVariant &x) { return x.isNull() ? plan::Value() : plan::Value(x.toDouble()); };
        QCOMPARE(plan::mineralAmountOnPlot(v(area), v(perHa)), expected);
    }

    // The reaction follows the amount per hectare in the dataset, before the row is posted.
    void mineralAmountReaction()
    {
        PlanFixture own;
        PlanFixture &f = own;
        const qint64 id = f.addPlot(row({{"pow_h", 12.35}, {"pow_h_real", 13.0}}));
        f.openDatasets();
        QVERIFY(f.dm().t_plan_nawozovy->locate(QStringLiteral("id"), id));
        Dataset &m = *f.dm().t_plan_nawozovy_mineral;
        m.append();
        m.setValue(QStringLiteral("col_naw_mineral_tn_ga"), 100.0);
        QCOMPARE(m.state(), Dataset::Insert);
        QCOMPARE(m.value(QStringLiteral("col_naw_mineral_tn_pow")).toDouble(), 1235.0);
        m.post();
        QCOMPARE(f.db().scalar(QStringLiteral("select col_naw_mineral_tn_pow from t_plan_nawozovy_mineral_detail")).toDouble(), 1235.0);
    }
};

QTEST_GUILESS_MAIN(TestPlotComputation)
#include "tst_plot_computation.moc"
