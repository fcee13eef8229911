// The three CSV imports against a raw bulk insert of the same rows, side by side in one run:
//   1. animal register, 20,000 lines: reading, classification and walk, summary, transfer
//      vs 20,000 inserts into List_os_3 in one transaction;
//   2. plots, 5,000 lines: reading into load_csv and loading the plots vs 5,000 inserts
//      into load_csv in one transaction;
//   3. practices, 20,000 lines over those plots (given a crop, yield and soil data, so that
//      every plot is computed in full): reading, loading both kinds into the register with
//      the balances and the computations of every plot touched vs inserting the same 20,000
//      register rows (each with its plot, date, season, fertiliser and dose, in the order the
//      import writes them) in one transaction; and, since each load also rewrites the
//      figures of every plot it touched, vs its writes bare: per load in one transaction, the
//      load's register rows inserted and every plot updated with the figures the load leaves.
// Raw insert and import take turns (seven rounds, each run from the same starting state), so
// all see the same load of the machine; each figure is the median of its seven runs and
// the ratio is import / raw insert of those medians.
// Run: build/bin/bench_imports [pairs]   (one pair is enough under an instruction counter:
//   valgrind --tool=callgrind --toggle-collect='kes::plan::RegisterImport::*' build/bin/bench_imports 1)
#include "BenchTiming.h"
#include "DataModule.h"
#include "DatabaseBuilder.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "herd/AnimalRegisterImport.h"
#include "plan/PlotImport.h"
#include "plan/RegisterImport.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kes;

namespace {
int Pairs = 7;

struct Times
{
    double raw = 0, import = 0;
};
struct Contender
{
    std::function<void()> setup, work;
};
// The contenders in turn, each after its own setup (not timed); the median of each.
QList<double> mediansInTurn(const QList<Contender> &contenders)
{
    QList<QList<double>> times(contenders.size());
    for (int i = 0; i < Pairs; ++i)
        for (qsizetype c = 0; c < contenders.size(); ++c) {
            contenders.at(c).setup();
            times[c] << bench::timed(contenders.at(c).work);
        }
    QList<double> medians;
    for (const QList<double> &t : std::as_const(times))
        medians << bench::median(t);
    return medians;
}
// The raw insert and the import in turn.
Times pairedMedians(const std::function<void()> &rawSetup, const std::function<void()> &raw,
                    const std::function<void()> &importSetup, const std::function<void()> &import)
{
    const QList<double> m = mediansInTurn({{rawSetup, raw}, {importSetup, import}});
    return {m.at(0), m.at(1)};
}

void write(const QString &path, const QStringList &lines)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
}

// Rows of a file after its header, split at `sep`.
QList<QStringList> rowsOf(const QStringList &lines, QChar sep)
{
    QList<QStringList> rows;
    for (int i = 1; i < lines.size(); ++i)
        rows << lines.at(i).split(sep);
    return rows;
}

void rawInsert(Database &db, const QString &sql, const QList<QStringList> &rows, const QList<int> &fields,
               const QVariantList &extra)
{
    Transaction tx(db);
    Statement st(db, sql);
    for (const QStringList &r : rows) {
        st.reset();
        QVariantList values;
        for (int f : fields)
            values << r.value(f);
        values << extra;
        st.bindAll(values);
        st.step();
    }
    tx.commit();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        Pairs = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::setLogDir(dir.path());
    LogMessages messages;
    buildDatabase(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR), ProgramFolder::databaseFile(), ProgramFolder::databaseKey());
    TDM dm(messages);
    Update_data_DB(dm);
    Database &db = dm.db();
    const qint64 year = db.scalar(QStringLiteral("select id from t_year where year = '2024'")).toLongLong();
    db.exec(QStringLiteral("insert into t_info (id, code_firm, name_firm, id_year) values (1, '123456789', 'Gospodarstwo', ?)"), {year});
    db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, id_group_ob_przed, id_info, id_year) values "
                           "(1100001, 'Obornik bydlęcy', 50000, 3, 1, ?), (1400001, 'Gnojowica bydlęca', 90000, 4, 1, ?)"),
            {year, year});
    QRandomGenerator rnd(42);
    const QDate P(2022, 7, 1);

    // ---- animal register
    QStringList animal{QStringLiteral("Lp.;Numer siedziby stada;Numer identyfikacyjny zwierzęcia;Gatunek;Data przybycia do stada;"
                                      "Data ubycia ze stada;Płeć;Rasa;Data urodzenia")};
    for (int i = 0; i < 20000; ++i) {
        const QDate birth = P.addDays(-int(rnd.bounded(2500)) + 300);
        const QDate arrival = birth.addDays(rnd.bounded(3) == 0 ? int(rnd.bounded(400)) : 0);
        const QString leaving = rnd.bounded(4) == 0 ? arrival.addDays(200 + int(rnd.bounded(400))).toString(Qt::ISODate) : QString();
        animal << QStringLiteral("%1;123456789-001;PL%2;bydło;%3;%4;%5;%6;%7")
                      .arg(i + 1)
                      .arg(5000000000LL + i)
                      .arg(arrival.toString(Qt::ISODate), leaving, rnd.bounded(2) ? QStringLiteral("XX") : QStringLiteral("XY"),
                           rnd.bounded(3) ? QStringLiteral("HO") : QStringLiteral("LM"), birth.toString(Qt::ISODate));
    }
    const QString animalFile = dir.filePath(QStringLiteral("123456789_rejestr.csv"));
    write(animalFile, animal);

    // ---- plots: 5,000 lines, 2,500 plots of two parcels each
    QStringList plots{QStringLiteral("Oznaczenie,Nr działki,Powierzchnia,Uprawa,Rodzaj,P1,P2,P3,P4,P5,Identyfikator działki,"
                                     "Powierzchnia na działce,Uwagi")};
    for (int i = 0; i < 5000; ++i)
        plots << QStringLiteral("D%1,%2,\"%3,5\",Pszenica ozima,GO,T,T,N,N,1,061104_2.0012.%2,\"1,25\",")
                     .arg(i / 2)
                     .arg(100 + i)
                     .arg(1 + i % 7);
    const QString plotFile = dir.filePath(QStringLiteral("123456789_wnioski.csv"));
    write(plotFile, plots);

    // ---- practices: 20,000 lines over the 2,500 plots
    QStringList practices{QStringLiteral("Lp.;Wniosek;Rok;Oznaczenie;Pow;Praktyka;Nawóz;Dawka;Jedn;Uwagi;Data płynne;Sposób;Kod;"
                                         "Data stały;Zasiew")};
    for (int i = 0; i < 20000; ++i) {
        const bool solid = i % 3 == 0;
        const QString date = QDate(2023, 8, 1).addDays(int(rnd.bounded(300))).toString(QStringLiteral("dd.MM.yyyy"));
        practices << QStringLiteral("%1;W;2024;D%2;2,5;E;N;30;t;;%3;;%4;%5;Pszenica ozima")
                         .arg(i + 1)
                         .arg(i % 2500)
                         .arg(solid ? QString() : date, solid ? QStringLiteral("2") : QStringLiteral("1"), solid ? date : QString());
    }
    const QString practiceFile = dir.filePath(QStringLiteral("prak_2024_123456789.csv"));
    write(practiceFile, practices);

    // 1. animal register
    const auto animalRows = rowsOf(animal, QLatin1Char(';'));
    int summaryRows = 0;
    // Each run starts from empty working tables, as the raw insert does (a later import of the
    // same client and year also deletes the earlier lines first).
    const Times animalTimes = pairedMedians(
        [&] { db.exec(QStringLiteral("delete from List_os_3")); },
        [&] {
            rawInsert(db, QStringLiteral("insert into List_os_3 (num_dz, nm_pr, num_ident, Gatunek, data_p, data_w, Pl, Rasa, Data_r, "
                                         "id_info, id_year) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      animalRows, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, year});
        },
        [&] {
            db.exec(QStringLiteral("delete from List_os_3"));
            db.exec(QStringLiteral("delete from t_obrot_stada_2"));
        },
        [&] {
            herd::AnimalRegisterImport imp(dm, 1);
            summaryRows = int(imp.load(animalFile).summary.size());
            imp.transfer();
        });
    const double rawAnimal = animalTimes.raw, importAnimal = animalTimes.import;

    // 2. plots
    const auto plotRows = rowsOf(plots, QLatin1Char(','));
    int plotsLoaded = 0;
    const Times plotTimes = pairedMedians(
        [&] { db.exec(QStringLiteral("delete from load_csv")); },
        [&] {
            rawInsert(db, QStringLiteral("insert into load_csv (a1, a2, a3, a4, a5, a6) values (?, ?, ?, ?, ?, ?)"), plotRows,
                      {0, 2, 3, 10, 11, 12}, {});
        },
        [&] {
            db.exec(QStringLiteral("delete from load_csv"));
            db.exec(QStringLiteral("delete from t_plan_nawozovy"));
        },
        [&] {
            plan::PlotImport imp(dm, 1);
            imp.read(plotFile);
            plotsLoaded = imp.load();
        });
    const double rawPlots = plotTimes.raw, importPlots = plotTimes.import;

    // 3. practices. The plots get a crop, a yield and soil data first, as a user gives them
    // after the plot import, so that every plot touched is computed in full.
    db.exec(QStringLiteral(
        "update t_plan_nawozovy set plon_t = 6, id_uprawa = (select min(id) from t_culture where max_daw_n_m > 0 and "
        "id_group_culture_all is not null), id_kat_gleby = (select min(id) from t_soil_category), "
        "id_type_plant = (select min(id) from t_type_plant), id_z_P2O5 = (select min(id) from t_content_comp), "
        "id_z_K2O = (select min(id) from t_content_comp), id_z_Mg = (select min(id) from t_content_comp), "
        "id_z_pH = (select min(id) from t_type_acidity)"));
    // The rows the import writes, in the order it writes them (the liquid kind's load, then
    // the solid kind's): each line's plot, date, season, fertiliser and dose.
    QHash<QString, qint64> plotOf;
    for (const QVariantMap &p : db.selectAll(QStringLiteral("select id, rol_dz from t_plan_nawozovy")))
        plotOf.insert(p.value(QStringLiteral("rol_dz")).toString(), p.value(QStringLiteral("id")).toLongLong());
    QList<QVariantList> registerRows;
    for (const bool solid : {false, true})
        for (const QStringList &r : rowsOf(practices, QLatin1Char(';'))) {
            if ((r.at(12) == QLatin1String("2")) != solid)
                continue;
            const QString date = solid ? r.at(13) : r.at(10);
            const int month = date.mid(3, 2).toInt();
            registerRows << QVariantList{plotOf.value(r.at(3)), date, month >= 7 ? 1 : 2, solid ? 1100001 : 1400001,
                                         solid ? 20.0 : 25.0};
        }
    int loaded = 0;
    int notComputed = 0;
    const QString insertApplication = QStringLiteral(
        "insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, data_add_natural, id_term, id_naw_natural, "
        "col_naw_natur_tn, chk_fact_data) values (?, ?, ?, ?, ?, 1)");
    const auto clearRegister = [&] { db.exec(QStringLiteral("delete from t_plan_nawozovy_natural_detail")); };
    QList<plan::RegisterLoadResult> loads;
    const auto runImport = [&](const std::function<void()> &betweenLoads) {
        plan::RegisterImport imp(dm, 1);
        imp.read(practiceFile);
        QList<int> liquid, solid;
        for (const plan::PracticeRow &r : imp.rows())
            (r.pref == 2 ? solid : liquid) << r.id;
        imp.assign(liquid, 1400001, 25);
        imp.assign(solid, 1100001, 20);
        loads = {imp.load(1)};
        betweenLoads();
        loads << imp.load(2);
    };
    // The import writes more than its applications: each load also rewrites the figures of
    // every plot it touched. The same writes bare, for the second counterpart: the figures
    // each load leaves on the plots, taken from one import run beforehand.
    const QString figures = QStringLiteral(
        "Field_1, Field_2, Field_3, Field_4, Field_6, Field_7, CaO_t, MgO_t, P2O5_t, K2O_t, N_bilans, Daw_nn_N_st, "
        "Daw_nn_N_pl, Daw_nn_N_all, N_nm_rosl, Daw_nm_N_all, N_nn_s_rosl, N_nn_p_rosl, Field_5, Field_8");
    QList<QList<QVariantList>> figuresAfterLoad;
    const auto takeFigures = [&] {
        figuresAfterLoad << QList<QVariantList>();
        Statement st(db, QStringLiteral("select %1, id from t_plan_nawozovy order by id").arg(figures));
        while (st.step()) {
            QVariantList row;
            for (int i = 0; i < st.columnCount(); ++i)
                row << st.value(i);
            figuresAfterLoad.last() << row;
        }
    };
    clearRegister();
    runImport(takeFigures);
    takeFigures();
    const qsizetype liquidRows = loads.at(0).loaded;
    const QList<double> registerMedians = mediansInTurn({
        {clearRegister,
         [&] {
             Transaction tx(db);
             Statement st(db, insertApplication);
             for (const QVariantList &r : std::as_const(registerRows)) {
                 st.reset();
                 st.bindAll(r);
                 st.step();
             }
             tx.commit();
         }},
        {clearRegister, [&] { runImport([] {}); }},
        {clearRegister,
         [&] {
             QString assignments = figures;
             assignments.replace(QLatin1String(","), QLatin1String(" = ?,")).append(QLatin1String(" = ?"));
             for (int load = 0; load < 2; ++load) {
                 Transaction tx(db);
                 Statement st(db, insertApplication);
                 const qsizetype from = load == 0 ? 0 : liquidRows, to = load == 0 ? liquidRows : registerRows.size();
                 for (qsizetype i = from; i < to; ++i) {
                     st.reset();
                     st.bindAll(registerRows.at(i));
                     st.step();
                 }
                 Statement update(db, QStringLiteral("update t_plan_nawozovy set %1 where id = ?").arg(assignments));
                 for (const QVariantList &r : std::as_const(figuresAfterLoad.at(load))) {
                     update.reset();
                     update.bindAll(r);
                     update.step();
                 }
                 tx.commit();
             }
         }},
    });
    loaded = loads.at(0).loaded + loads.at(1).loaded;
    notComputed = int(loads.at(0).notComputed.size() + loads.at(1).notComputed.size());
    const double rawRegister = registerMedians.at(0), importRegister = registerMedians.at(1),
                 bareRegister = registerMedians.at(2);

    std::printf("%-46s %10s %10s %7s   (medians of %d runs each, taking turns)\n", "", "import ms", "raw ms", "ratio", Pairs);
    std::printf("%-46s %10.1f %10.1f %7.2f\n", "animal register, 20000 lines", importAnimal, rawAnimal, importAnimal / rawAnimal);
    std::printf("%-46s %10.1f %10.1f %7.2f\n", "plots, 5000 lines", importPlots, rawPlots, importPlots / rawPlots);
    std::printf("%-46s %10.1f %10.1f %7.2f\n", "register, 20000 lines (with plot computations)", importRegister, rawRegister,
                importRegister / rawRegister);
    std::printf("%-46s %10.1f %10.1f %7.2f\n", "  the same, vs its writes bare (rows and figures)", importRegister,
                bareRegister, importRegister / bareRegister);
    std::printf("(%d herd types, %d plots, %d applications written, %d plots not computed)\n", summaryRows, plotsLoaded,
                loaded, notComputed);
    return 0;
}
