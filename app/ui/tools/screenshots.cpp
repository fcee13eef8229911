// Developer tool: opens the main window on the program folder given by KESTROLAN_HOME
// (a scratch copy of the shipped database), and saves a PNG of the window on each page.
//   kestrolan-screenshots <output folder> [width height] [--demo]
// --demo adds a sample client with a small herd (the worked farm of data/README.md) to the
// scratch database first.
#include "AboutDialog.h"
#include "BackupDialogs.h"
#include "Clock.h"
#include "BoxMessages.h"
#include "ClientDialogs.h"
#include "DataModule.h"
#include "MainForm.h"
#include "Startup.h"
#include "widgets/Translations.h"
#include "Wiring.h"
#include "fertilisers/NaturalList.h"
#include "TContractAdd.h"
#include "fertilisers/Contracts.h"
#include "reports/ReportRunner.h"
#include "reports/ui/TPreviewReport.h"
#include "group_change_shots.h"
#include "import_shots.h"
#include "storage/Plita.h"
#include "db/Database.h"
#include "fertilisers/Balances.h"
#include "plan/PlotComputation.h"
#include "plan/PlotFigures.h"
#ifdef HAVE_KESTROLAN_REPORTS_UI
#include "reports/PrintRun.h"
#include "reports/ReportPainter.h"
#endif
#include "widgets/UiErrors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <functional>
#include <cstdio>

namespace {
// Adds two clients for the chosen year, but only while t_info is empty, so a rerun of --demo on
// the same folder adds none. The storage, contract and plan steps later find the full client by
// its code_firm.
void addDemoClient(kes::Database &db)
{
    if (db.scalar(QStringLiteral("select count(*) from t_info")).toInt() > 0)
        return;
    const QVariant year = db.scalar(QStringLiteral("select id from t_year where year = '2025'"));
    // value(0) on an empty result gives an empty map, so an unknown commune leaves the region,
    // county and place values invalid instead of failing.
    const QVariantMap gmina = db.selectAll(QStringLiteral("select id, code_woj, code_pow from t_Gmina where Name = ? limit 1"),
                                           {QStringLiteral("Białobrzegi")})
                                  .value(0);
    // Ob_mix is stored as 1 here; addDemoFertilisers reads it back as one of the generation flags.
    db.exec(QStringLiteral("insert into t_info (code_firm, name_firm, adress_firm, code_post, name_post, phone, email, id_woj, id_pow, "
                           "id_place, id_year, Ob_mix) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {QStringLiteral("123456781"), QStringLiteral("KOWALSKI JAN"), QStringLiteral("Stara Wieś 12"), QStringLiteral("26-800"),
             QStringLiteral("Białobrzegi"), QStringLiteral("+48-600-100-200"), QStringLiteral("jan.kowalski@example.pl"),
             gmina.value(QStringLiteral("code_woj")), gmina.value(QStringLiteral("code_pow")), gmina.value(QStringLiteral("id")), year});
    db.exec(QStringLiteral("insert into t_info (code_firm, name_firm, id_year) values (?, ?, ?)"),
            {QStringLiteral("000000001"), QStringLiteral("GOSPODARSTWO ROLNE ŻÓŁKIEWSKA-ŚWIĘCKA"), year});
}

// The herd of the worked farm of data/README.md, entered as an adviser would, so that the
// herd reactions compute it from the shipped figures: the whole year, no turnover, every
// head in one housing system.
void addDemoHerd(kes::TDM &dm)
{
    // Appends through the t_obrot_stada dataset rather than with SQL. It does nothing when the
    // dataset is closed or already has rows, so reruns never double the herd.
    kes::Dataset &herd = *dm.t_obrot_stada;
    if (!herd.isOpen() || !herd.isEmpty())
        return;
    // One herd line: an animal type code, a head count and the name of the housing column that
    // takes every head.
    struct Line
    {
        int type;
        int heads;
        const char *housing;
    };
    const Line lines[] = {{3, 40, "pl_ob_col_sr"},  {10, 14, "pl_ob_col_sr"}, {7, 10, "pl_ob_col_sr"}, {6, 9, "pl_ob_col_sr"},
                          {5, 12, "pl_ob_col_sr"},  {19, 300, "bz_col_sr"},   {47, 3000, "bz_col_sr"}};
    for (const Line &l : lines) {
        herd.append();
        herd.setValue(QStringLiteral("id_type_animal"), l.type);
        herd.setValue(QStringLiteral("Il_mies_grup"), 12);
        herd.setValue(QStringLiteral("stan_na_pocz"), l.heads);
        // Opening stock and the named housing column both take the head count. For example, the
        // first line puts 40 in stan_na_pocz and 40.0 in pl_ob_col_sr.
        herd.setValue(QString::fromLatin1(l.housing), double(l.heads));
        herd.post();
    }
}
// The demo farm's fertiliser lists: the natural list generated from its herd (as the
// generation command does), one bought manure and two mineral purchases.
void addDemoFertilisers(kes::TDM &dm)
{
    // The client is the current record of t_info_n_natur, which main moves to the first row before
    // calling. The step is skipped if that dataset is closed or empty, or if the natural list
    // already has rows.
    kes::Dataset &client = *dm.t_info_n_natur;
    if (!client.isOpen() || client.isEmpty() || !dm.t_list_natural->isEmpty())
        return;
    const qint64 idInfo = client.value(QStringLiteral("id")).toLongLong();
    const qint64 idYear = client.value(QStringLiteral("id_year")).toLongLong();
    // A mix column counts as set only when it equals 1; any other value, null included, reads as
    // false.
    auto flag = [&client](const char *name) { return client.value(QLatin1String(name)).toInt() == 1; };
    kes::Database &db = dm.db();
    // The bought manure has a fixed id and chk_zakup and chk_add set to 1, which keeps it out of
    // the rows the contract step picks to sell.
    db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, col_Azot_tn, J, W, id_natural_fert, "
                           "id_group_ob_przed, col_P2O5, col_K2O, col_Mg, col_CaO, col_inv, col_p, saldo, chk_zakup, chk_add, "
                           "id_info, id_year) values (912345, ?, 60, 300, 5, 0.3, 0.6, 11, 3, 3.2, 7.1, 1.1, 5, 0, 0, 60, 1, 1, ?, ?)"),
            {QStringLiteral("Obornik bydlęcy zakupiony"), idInfo, idYear});
    // The four flags are passed in the order of the mix columns named.
    kes::fert::generateNaturalList(db, idInfo, idYear, {flag("Ob_mix"), flag("Gnca_mix"), flag("Pomiot_mix"), flag("Odch_mix")});
    // Each tuple holds the name, the N, P2O5 and K2O contents, the amount bought and the price.
    // The amount is bound twice, so saldo starts equal to col.
    for (const auto &[name, n, p, k, amount, price] :
         {std::tuple{"Saletra amonowa 34", 34.0, 0.0, 0.0, 8500.0, 2.1}, std::tuple{"Polifoska 6", 6.0, 20.0, 30.0, 4000.0, 2.9}}) {
        db.exec(QStringLiteral("insert into t_list_mineral_nitr_fert (Name, N, P2O5, K20, Mg, CaO, col, price, data_buy, saller_name, "
                               "col_inv, saldo, Proc_saldo, id_info, id_year) values (?, ?, ?, ?, 0, 0, ?, ?, '15.03.2025', "
                               "'Centrala Nasienna', 0, ?, 0, ?, ?)"),
                {QString::fromUtf8(name), n, p, k, amount, price, amount, idInfo, idYear});
    }
    // The inserts went past the datasets, so both are refreshed to show the new rows.
    dm.t_list_natural->refresh();
    dm.t_list_mineral->refresh();
}

// The sample farm's storage answers (grazing animals, 120 m2 of uncovered run, a tenth of
// the manure and liquid manure sold), sized from its herd as the page sizes it.
void addDemoStorage(kes::TDM &dm)
{
    kes::Database &db = dm.db();
    // Finds the full client by code. If addDemoClient skipped because clients already existed, the
    // map is empty, client is null and the step returns.
    const QVariantMap farm = db.selectAll(QStringLiteral("select id, id_year from t_info where code_firm = '123456781'")).value(0);
    const QVariant client = farm.value(QStringLiteral("id"));
    const QVariant year = farm.value(QStringLiteral("id_year"));
    if (client.isNull() || db.scalar(QStringLiteral("select count(*) from t_plita_obornika where id_info = ?"), {client}).toInt() > 0)
        return;
    // The stored answers match the inputs given to Recalc_plita below. chk_4 in the table is
    // chk[3] in the zero-based array, with W 2, G2 120 and U1 and U2 both 10.
    db.exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year, chk_1, chk_2, chk_3, chk_4, chk_5, chk_6, chk_7, chk_8, "
                           "W, G2, G3, H1, H3, U1, U2, U3) values (?, ?, 0, 0, 0, 1, 0, 0, 0, 0, 2, 120, 0, 0, 0, 10, 10, 0)"),
            {client, year});
    kes::storage::PlitaInputs in;
    in.chk[3] = 1;
    in.G2 = 120;
    in.U1 = 10;
    in.U2 = 10;
    in.W = 2;
    // Runs after the insert, so the answers row is already in the table when the sizing is
    // computed.
    kes::storage::Recalc_plita(dm, client.toLongLong(), year.toLongLong(), in);
}

// A sale contract of the sample farm: part of its manure to a neighbour. The farm's natural
// list is written as the worked example of data/README.md gives it when it has none yet.
void addDemoContract(kes::TDM &dm)
{
    kes::Database &db = dm.db();
    const QVariantMap farm = db.selectAll(QStringLiteral("select id, id_year from t_info where code_firm = '123456781'")).value(0);
    const QVariant client = farm.value(QStringLiteral("id"));
    const QVariant year = farm.value(QStringLiteral("id_year"));
    // Returns when the farm is missing or already has a contract, so a rerun adds no second
    // contract.
    if (client.isNull() || db.scalar(QStringLiteral("select count(*) from t_contract where id_info = ?"), {client}).toInt() > 0)
        return;
    // The fallback list is used only when the farm has no natural list for the year, for example
    // when the fertilisers step skipped. Each row holds an id, name, amount, total N, N per tonne
    // and fertiliser type id, and saldo is bound to the amount, l[2].
    if (db.scalar(QStringLiteral("select count(*) from t_list_natural where id_info = ? and id_year = ?"), {client, year}).toInt() == 0) {
        const QList<QVariantList> list{
            {12001, QStringLiteral("Obornik z obory płytkiej (Bydło mleczne)"), 788.4, 2949.12, 3.74, 12},
            {13001, QStringLiteral("Gnojówka z obory płytkiej (Bydło mleczne)"), 464.6, 1634.14, 3.52, 13},
            {14003, QStringLiteral("Gnojowica z obory bezściółkowej (Świnie)"), 798.0, 3431.4, 4.3, 14},
        };
        for (const QVariantList &l : list)
            db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_azot, col_Azot_tn, id_natural_fert, "
                                   "col_inv, col_p, saldo, id_info, id_year) values (?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?)"),
                    {l[0], l[1], l[2], l[3], l[4], l[5], l[2], client, year});
    }
    // The year's text forms the contract number and signing date, for example 12/ followed by the
    // year, and deliveryPeriod derives from it the begin and end bound to both detail rows.
    const QString yearText = db.scalar(QStringLiteral("select year from t_year where id = ?"), {year}).toString();
    const kes::fert::DeliveryPeriod period = kes::fert::deliveryPeriod(yearText);
    db.exec(QStringLiteral("insert into t_contract (id_info, id_year, nom_contract, data_contract, ident_saller, name_client, "
                           "adr_client, ident_client, way_sale) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {client, year, QStringLiteral("12/%1").arg(yearText), QStringLiteral("14.03.%1").arg(yearText), QStringLiteral("ABC123456"),
             QStringLiteral("NOWAK ANNA"), QStringLiteral("Nowa Wieś 3, 26-800 Białobrzegi"), QStringLiteral("XYZ654321"),
             QStringLiteral("przelew na rachunek zbywającego w ciągu 14 dni od dostawy")});
    // lastInsertId right after the contract insert gives the id that both detail rows point to.
    const qint64 contract = db.lastInsertId();
    // Two of the farm's generated fertilisers are sold.
    QList<QVariantMap> sold = db.selectAll(QStringLiteral("select id, col_Azot_tn from t_list_natural where id_info = ? and id_year = ? "
                                                          "and col_natural > 0 and chk_zakup = 0 and chk_add = 0 "
                                                          "order by col_natural desc limit 2"),
                                           {client, year});
    // The query picks the two largest own fertilisers: a positive amount, neither bought nor
    // added, and the biggest col_natural first. With fewer than two such rows, the ids and N per
    // tonne of the fallback list replace the result, so sold[0] and sold[1] always exist below.
    if (sold.size() < 2)
        sold = {{{QStringLiteral("id"), 12001}, {QStringLiteral("col_Azot_tn"), 3.74}},
                {{QStringLiteral("id"), 14003}, {QStringLiteral("col_Azot_tn"), 4.3}}};
    // Sells 200 of the first fertiliser and 150 of the second, each with its N per tonne and the
    // same delivery period.
    db.exec(QStringLiteral("insert into t_contract_detail (id_contract, id_naw, col_naw, col_N, sale_data_beg, sale_data_end) "
                           "values (?, ?, 200, ?, ?, ?), (?, ?, 150, ?, ?, ?)"),
            {contract, sold[0].value(QStringLiteral("id")), sold[0].value(QStringLiteral("col_Azot_tn")), period.begin, period.end,
             contract, sold[1].value(QStringLiteral("id")), sold[1].value(QStringLiteral("col_Azot_tn")), period.begin, period.end});
    // Runs after the detail rows exist, so the list is recalculated with both sales in place.
    kes::fert::recalcNaturalList(db, client.toLongLong(), year.toLongLong());
}
// The sample farm's plan: six plots of arable land with their soil tests, and natural and
// mineral applications within the legal periods of its commune, computed as the dose
// dialogs compute them (plot figures, then the balance of each fertiliser). Plot C gets
// more than 170 kg N/ha of slurry and more than its need, and the peas of plot F need no
// nitrogen yet get some, so the register shows each of its warnings.
void addDemoPlan(kes::TDM &dm)
{
    kes::Database &db = dm.db();
    const QVariantMap farm = db.selectAll(QStringLiteral("select id, id_year from t_info where code_firm = '123456781'")).value(0);
    const qint64 client = farm.value(QStringLiteral("id")).toLongLong();
    const qint64 year = farm.value(QStringLiteral("id_year")).toLongLong();
    // Returns when the farm is missing (a null id converts to 0) or when its year already has
    // plots.
    if (client == 0 || db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy where id_info = ? and id_year = ?"), {client, year}).toInt() > 0)
        return;
    // Binds client then year, so every query passed to this lambda must have those two parameters
    // first and in that order.
    auto listId = [&](const QString &sql) { return db.scalar(sql, {client, year}); };
    // Manure is the largest list entry of groups 2 or 3 and slurry the largest of group 4. The two
    // minerals are matched by the N contents of 34 and 6 that the fertilisers step wrote.
    const QVariant manure = listId(QStringLiteral("select id from t_list_natural where id_info = ? and id_year = ? and id_group_ob_przed in (2, 3) "
                                                  "order by col_natural desc limit 1"));
    const QVariant slurry = listId(QStringLiteral("select id from t_list_natural where id_info = ? and id_year = ? and id_group_ob_przed = 4 "
                                                  "order by col_natural desc limit 1"));
    const QVariant nitrate = listId(QStringLiteral("select id from t_list_mineral_nitr_fert where id_info = ? and id_year = ? and N = 34 limit 1"));
    const QVariant npk = listId(QStringLiteral("select id from t_list_mineral_nitr_fert where id_info = ? and id_year = ? and N = 6 limit 1"));
    // If any of the four ids is missing, the step stops before any plot is written, because every
    // application below needs them.
    if (!manure.isValid() || !slurry.isValid() || !nitrate.isValid() || !npk.isValid())
        return;
    // kind, soil, p, k, mg, ph and previous are written, in that order, to the plant type, soil
    // category, P2O5, K2O, Mg and pH classes and the previous crop columns. area is the real area
    // and fertilised is pow_h.
    struct Plot
    {
        const char *rol, *parcels;
        double area, fertilised;
        int crop;
        double yield;
        int kind, soil, p, k, mg, ph, previous;
    };
    // crop: 10 winter wheat, 23 rape, 5 grain maize, 2 malting barley, 27 sugar beet, 15 peas
    const Plot plots[] = {{"A", "112/1, 112/2", 12.6, 12.35, 10, 7.5, 1, 3, 3, 3, 2, 5, 2},
                          {"B", "87", 8.2, 8.2, 23, 3.8, 1, 3, 2, 3, 3, 5, 1},
                          {"C", "91/4", 6.8, 6.5, 5, 9.0, 2, 2, 3, 2, 3, 4, 1},
                          {"D", "140", 4.1, 4.1, 2, 5.5, 2, 2, 3, 3, 3, 5, 1},
                          {"E", "33/7", 5.2, 5.0, 27, 60.0, 2, 4, 4, 3, 3, 6, 3},
                          {"F", "201", 2.3, 2.3, 15, 3.5, 2, 3, 3, 3, 3, 5, 1}};
    // The plots, their applications and every recalculation share one transaction, committed at
    // the end.
    kes::Transaction tx(db);
    QList<qint64> ids;
    for (const Plot &p : plots) {
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, nom_dz, pow_h_real, pow_h, id_uprawa, plon_t, "
                               "id_type_plant, id_kat_gleby, id_z_P2O5, id_z_K2O, id_z_Mg, id_z_pH, id_rod_przed) "
                               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {client, year, QString::fromUtf8(p.rol), QString::fromUtf8(p.parcels), p.area, p.fertilised, p.crop, p.yield, p.kind,
                 p.soil, p.p, p.k, p.mg, p.ph, p.previous});
        // ids keeps the order of plots, so index 0 is plot A. The lambdas below and the named
        // array all address plots by this index.
        ids << db.lastInsertId();
    }
    // Adds one natural application to the plot at index plot: the dose, term id, date text and the
    // actual flag, which goes to chk_fact_data. chk_full_data is always 1.
    auto natural = [&](int plot, const QVariant &code, double dose, int term, const char *date, int actual) {
        db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, col_naw_natur_tn, id_term, "
                               "data_add_natural, chk_full_data, chk_fact_data) values (?, ?, ?, ?, ?, 1, ?)"),
                {ids[plot], code, dose, term, QString::fromLatin1(date), actual});
    };
    // kg is the dose per hectare. The amount for the whole plot comes from mineralAmountOnPlot
    // with that plot's fertilised area, for example 150 on plot A's 12.35 ha.
    auto mineral = [&](int plot, const QVariant &id, double kg, int term, const char *date, int actual) {
        db.exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral, col_naw_mineral_tn_ga, "
                               "col_naw_mineral_tn_pow, id_term, data_add_mineral, chk_full_data, chk_fact_data) "
                               "values (?, ?, ?, ?, ?, ?, 1, ?)"),
                {ids[plot], id, kg, kes::plan::mineralAmountOnPlot(plots[plot].fertilised, kg), term, QString::fromLatin1(date), actual});
    };
    // Crop names as the farm's own records give them, and last year's manure on C and E.
    const char *named[] = {"pszenica ozima", "rzepak ozimy", "kukurydza na ziarno", "jęczmień jary", "burak cukrowy", "groch siewny"};
    // named has one name per plot in plot order, so it must stay as long as plots.
    for (int i = 0; i < ids.size(); ++i)
        db.exec(QStringLiteral("update t_plan_nawozovy set uprawa_file = ? where id = ?"), {QString::fromUtf8(named[i]), ids[i]});
    // Indexes 2 and 4 are plots C and E, which get 25 and 30 of the manure as last year's dose.
    for (const auto &[plot, dose] : {std::pair{2, 25.0}, std::pair{4, 30.0}})
        db.exec(QStringLiteral("update t_plan_nawozovy set id_ob_przed = ?, col_tn_przed = ? where id = ?"), {manure, dose, ids[plot]});
    natural(0, manure, 25, 1, "15.09.2024", 1);
    mineral(0, nitrate, 150, 2, "20.03.2025", 1);
    mineral(0, nitrate, 100, 2, "25.04.2025", 0);
    natural(1, slurry, 18, 1, "20.08.2024", 1);
    mineral(1, npk, 300, 1, "28.08.2024", 1);
    mineral(1, nitrate, 250, 2, "10.03.2025", 1);
    natural(2, slurry, 30, 2, "15.04.2025", 1);
    natural(2, slurry, 10, 2, "20.05.2025", 0);
    mineral(2, nitrate, 250, 2, "05.05.2025", 0);
    natural(3, manure, 20, 2, "25.03.2025", 1);
    mineral(3, npk, 250, 2, "01.04.2025", 1);
    natural(4, manure, 30, 1, "10.10.2024", 1);
    mineral(4, nitrate, 200, 2, "15.04.2025", 0);
    // The final argument marks an entry as actual (1) or planned (0). Plot F, index 5, gets one
    // planned nitrate dose.
    mineral(5, nitrate, 60, 2, "05.04.2025", 0);
    // Plots are recalculated one by one. A PlotInputError is printed to stderr and the loop moves
    // on, so one bad plot does not stop the others or the commit.
    for (qint64 id : ids) {
        try {
            kes::recalcPlot(db, QString::number(id));
        } catch (const kes::PlotInputError &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
    }
    // Only the manure and slurry used on the plots are recalculated here, before the natural
    // saldo; the two minerals and the mineral saldo follow the same pattern.
    for (const QVariant &code : {manure, slurry})
        kes::fert::recalcNatural(db, client, year, code.toLongLong());
    kes::fert::saldoNatural(db, client, year);
    for (const QVariant &id : {nitrate, npk})
        kes::fert::recalcMineral(db, id.toLongLong());
    kes::fert::saldoMineral(db, client, year);
    tx.commit();
}
} // namespace

// Builds the application with Polish translations and locale, the data module and the main form.
// It optionally seeds the demo data, then grabs pages, reports and dialogs in turn. A missing
// output folder exits with 2; otherwise it returns 0.
int main(int argc, char *argv[])
{
    kes::ui::KestrolanApplication app(argc, argv);
    kes::installPolishTranslations(app);
    QStringList args = app.arguments().mid(1);
    // removeAll strips --demo wherever it appears, so the remaining arguments are positional:
    // folder, then optional width and height.
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kestrolan-screenshots <output folder> [width height] [--demo]\n");
        return 2;
    }
    const QString out = args[0];
    // Missing sizes default to 1366 by 768; a value that is not a number converts to 0.
    const int width = args.value(1, QStringLiteral("1366")).toInt();
    const int height = args.value(2, QStringLiteral("768")).toInt();
    QDir().mkpath(out);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    kes::ui::BoxMessages messages;
    // The message box sink is installed globally and also handed to the data module; the preview
    // window below reads it back through uiMessages().
    kes::setUiMessages(&messages);
    kes::TDM dm(messages);
    kes::ui::TMainForm form(dm);
    kes::ui::wireSubsystems(form);
    form.FormCreate();
    if (demo) {
        addDemoClient(dm.db());
        // t_info_n_natur is refreshed and placed on its first row, because the herd and fertiliser
        // steps read that current record.
        dm.t_info_n_natur->refresh();
        dm.t_info_n_natur->first();
        addDemoHerd(dm);
        addDemoFertilisers(dm);
        addDemoStorage(dm);
        addDemoContract(dm);
        addDemoPlan(dm);
        // The steps that wrote with SQL are refreshed into their datasets before the window is
        // shown.
        for (kes::Dataset *ds : {dm.t_list_natural, dm.t_list_mineral, dm.t_contract, dm.t_plan_nawozovy})
            ds->refresh();
    }
    form.resize(width, height);
    form.show();
    // Runs five rounds of queued events with a 20 ms pause each, about 100 ms in all, so layouts
    // and deferred paints finish before a grab. The same callable is passed to the report host and
    // the other shot functions.
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    };
    settle();
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    // One shot per page of the main page control, named by size and 1-based index, for example
    // main-1366x768-page1.png.
    for (int i = 0; i < form.PgCtrl_plan_naw->count(); ++i) {
        form.PgCtrl_plan_naw->setCurrentIndex(i);
        settle();
        form.grab(); // the first grab of a page lays out its late children
        settle();
        const QString file = QDir(out).filePath(QStringLiteral("main-%1-page%2.png").arg(size).arg(i + 1));
        form.grab().save(file);
        std::printf("%s\n", qPrintable(file));
    }
    // The plan and register pages once more with every grid scrolled to its last columns.
    for (const auto &[sheet, name] : {std::pair{form.ts_plan_naw, "plan"}, std::pair{form.TabSheet2, "register"}}) {
        form.PgCtrl_plan_naw->setCurrentWidget(sheet);
        settle();
        // Every horizontal bar on the sheet is pushed to its maximum. Afterwards all bars,
        // vertical ones too, go back to 0, so later shots start at the left and top.
        for (QScrollBar *bar : sheet->findChildren<QScrollBar *>())
            if (bar->orientation() == Qt::Horizontal)
                bar->setValue(bar->maximum());
        settle();
        const QString file = QDir(out).filePath(QStringLiteral("main-%1-%2-right.png").arg(size, QLatin1String(name)));
        form.grab().save(file);
        std::printf("%s\n", qPrintable(file));
        for (QScrollBar *bar : sheet->findChildren<QScrollBar *>())
            bar->setValue(0);
    }
    // The sub-pages of "Nawozy w gospodarstwie".
    form.PgCtrl_plan_naw->setCurrentWidget(form.TabSheet4);
    // Each sub-page gets the same double grab as the main pages.
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        form.PageControl1->setCurrentIndex(i);
        settle();
        form.grab();
        settle();
        const QString file = QDir(out).filePath(QStringLiteral("main-%1-fertilisers%2.png").arg(size).arg(i + 1));
        form.grab().save(file);
        std::printf("%s\n", qPrintable(file));
    }
    // The herd report in the preview: as wide as the page, and at 100 % (small cells).
    {
        // A report host whose preview opens the preview window at the main form's size, saves a
        // shot before and after setZoom(1.0), and writes the PDF beside them. openFolder does
        // nothing.
        struct Grabber : kes::reports::ReportHost
        {
            QWidget *parent;
            QString dir;
            QString size;
            std::function<void()> settle;
            void preview(kes::reports::ReportDocument &doc, const QString &pdfPath) override
            {
                kes::reports::TPreviewReport window(doc, pdfPath, *kes::uiMessages(), parent);
                window.resize(parent->size());
                window.show();
                settle();
                window.grab().save(QDir(dir).filePath(QStringLiteral("preview-%1.png").arg(size)));
                window.setZoom(1.0);
                settle();
                window.grab().save(QDir(dir).filePath(QStringLiteral("preview-100-%1.png").arg(size)));
                window.savePdf(QDir(dir).filePath(QStringLiteral("preview.pdf"))); // what the preview must match
                window.close();
            }
            void openFolder(const QString &) override {}
        } host;
        host.parent = &form;
        host.dir = out;
        host.size = size;
        host.settle = settle;
        // The report gets the year and client ids of the client selected on the form, passed as
        // strings.
        kes::reports::open_report(dm, host, QStringLiteral("ObrotStada"), QString::number(form.id_year_client),
                                  QString::number(form.id_client));
    }
#ifdef HAVE_KESTROLAN_REPORTS_UI
    // The sample farm's storage and contract documents, as the print dialog writes them.
    if (demo) {
        // Has no preview and no folder opening; the print run writes its files and printed.files
        // lists them.
        struct SilentHost : kes::reports::ReportHost
        {
            void preview(kes::reports::ReportDocument &, const QString &) override {}
            void openFolder(const QString &) override {}
        } host;
        const kes::reports::PrintClient client = kes::reports::readPrintClient(dm.db(), form.id_client);
        const kes::reports::PrintOutcome printed = kes::reports::runPrintReports(
            dm, host, client,
            {{QStringLiteral("Plita"), QStringLiteral("Umowa"), QStringLiteral("Plan"), QStringLiteral("Rejestr"), QStringLiteral("Raport_PZS")},
             false, kes::reports::PrintMode::Pdf});
        // Each produced file is copied into the output folder. Any earlier copy is removed first,
        // because QFile::copy does not overwrite.
        for (const QString &file : printed.files) {
            const QString copy = QDir(out).filePath(QFileInfo(file).fileName());
            QFile::remove(copy);
            QFile::copy(file, copy);
            std::printf("%s\n", qPrintable(copy));
        }
        // The four nutrient registers, printed from the register tab's drop-down.
        struct PdfHost : kes::reports::ReportHost
        {
            QString dir;
            void preview(kes::reports::ReportDocument &doc, const QString &) override
            {
                // Names the PDF after the report and exports its prepared pages directly, instead
                // of opening a preview window.
                const QString file = QDir(dir).filePath(doc.name() + QStringLiteral(".pdf"));
                kes::reports::exportPdf(doc.prepared().pages, file, doc.title());
                std::printf("%s\n", qPrintable(file));
            }
            void openFolder(const QString &) override {}
        } pdfHost;
        pdfHost.dir = out;
        for (const char *name : {"Rejestr_F", "Rejestr_P", "Rejestr_M", "Rejestr_W"})
            kes::reports::open_report(dm, pdfHost, QLatin1String(name), client.idYear, client.id);
    }
#endif
    // The dialogs a new user meets first.
    {
        kes::ui::TAboutBox about(&form);
        about.show();
        settle();
        about.grab().save(QDir(out).filePath(QStringLiteral("about.png")));
    }
    // The contract dialog on the first contract of the sample farm.
    if (dm.t_contract->isOpen() && !dm.t_contract->isEmpty()) {
        // The dialog works on a ContractSession for the form's client and year. It is grabbed
        // twice like the pages and then rejected.
        kes::fert::ContractSession session(dm, form.id_client, form.id_year_client);
        kes::fert::TContractAdd dialog(dm, session, &form);
        dialog.show();
        settle();
        dialog.grab();
        settle();
        dialog.grab().save(QDir(out).filePath(QStringLiteral("contract-%1.png").arg(size)));
        dialog.reject();
    }
    {
        kes::ui::TAddClient add(dm, &form);
        add.show();
        settle();
        add.grab().save(QDir(out).filePath(QStringLiteral("add-client.png")));
        add.reject();
    }
    // Backups and farm files: the dialogs over the main window, as the user sees them.
    auto overWindow = [&](QWidget &dialog, const QString &name) {
        // A dialog is its own top-level window, so form.grab() does not include it. The shot is
        // the form dimmed by a translucent black fill with the dialog's grab drawn over it, and
        // the dialog is hidden afterwards.
        dialog.show();
        settle();
        QPixmap shot = form.grab();
        const QPixmap box = dialog.grab();
        QPainter p(&shot);
        p.fillRect(shot.rect(), QColor(0, 0, 0, 60));
        // Centres with integer halves: a 1366 px wide shot and a 400 px wide box put the box at x
        // 483.
        p.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2, box);
        p.end();
        const QString file = QDir(out).filePath(QStringLiteral("%1-%2.png").arg(name, size));
        shot.save(file);
        std::printf("%s\n", qPrintable(file));
        dialog.hide();
    };
    if (demo) {
        // With fewer than three backups, four are made at shifted times: 70, 38, 9 and 2 days
        // back, each also days mod 5 hours earlier. For example, the one labelled as an import is
        // 9 days and 4 hours back.
        if (kes::Backup::list().size() < 3) {
            const QDateTime now = kes::Clock::now();
            for (int days : {70, 38, 9, 2}) {
                kes::Clock::setNow(now.addDays(-days).addSecs(-3600 * (days % 5)));
                kes::Backup::beforeChange(dm, days == 9 ? QStringLiteral("Import gospodarstwa") : QStringLiteral("Kopia dzienna"));
            }
            // Restores the real clock, so nothing after this is stamped in the past.
            kes::Clock::reset();
        }
        kes::ui::TRestoreBackup restore(dm, &form);
        overWindow(restore, QStringLiteral("restore-backup"));

        // The sample farm's records over two years, for the review of its farm file.
        kes::Database &db = dm.db();
        // Here the smallest client id is taken as the farm, not the code_firm used by the plan
        // steps.
        const qint64 client = db.scalar(QStringLiteral("select min(id) from t_info")).toLongLong();
        {
            // Any crop works for these plots; the lowest id is used.
            const qint64 crop = db.scalar(QStringLiteral("select min(id) from t_culture")).toLongLong();
            for (const char *y : {"2024", "2025"}) {
                const QVariant year = db.scalar(QStringLiteral("select id from t_year where year = ?"), {QLatin1String(y)});
                // A year that already has plots is skipped, so these records never mix with the
                // sample plan.
                if (db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy where id_info = ? and id_year = ?"), {client, year}).toInt() > 0)
                    continue; // the year's plan is the sample plan
                for (int type : {1, 2})
                    db.exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_na_pocz) values (?, ?, ?, 12)"),
                            {client, year, type});
                db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, id_natural_fert, id_group_ob_przed, id_info, id_year) "
                                       "values (11001, 'Obornik', 120, 11, 3, ?, ?)"),
                        {client, year});
                db.exec(QStringLiteral("insert into t_list_mineral_nitr_fert (Name, N, col, id_info, id_year) values ('Saletrzak', 27, 500, ?, ?)"),
                        {client, year});
                // The mineral id is read before the plot inserts change lastInsertId.
                const qint64 mineral = db.lastInsertId();
                for (const char *plot : {"A", "B", "C"}) {
                    db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h, id_uprawa, plon_t) values (?, ?, ?, 3.2, ?, 6)"),
                            {client, year, QLatin1String(plot), crop});
                    const qint64 id = db.lastInsertId();
                    db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_term, id_naw_natural, "
                                           "col_naw_natur_tn) values (?, 1, 11001, 20)"),
                            {id});
                    db.exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral, "
                                           "col_naw_mineral_tn_ga, id_term) values (?, ?, 150, 2)"),
                            {id, mineral});
                }
                db.exec(QStringLiteral("insert into t_contract (id_info, id_year, nom_contract) values (?, ?, '1')"), {client, year});
                // db.lastInsertId() is evaluated as an argument straight after the contract
                // insert, so it is the contract's id.
                db.exec(QStringLiteral("insert into t_contract_detail (id_contract, id_naw, col_naw, id_year) values (?, 11001, 30, ?)"),
                        {db.lastInsertId(), year});
                db.exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year) values (?, ?)"), {client, year});
            }
        }
        // The farm file goes into a temporary folder that is removed when files goes out of scope.
        // It is read back so the review shows the data after a write and read round trip.
        QTemporaryDir files;
        const QString farmFile = files.filePath(QStringLiteral("farm.kgosp"));
        kes::farm::writeFile(kes::farm::read(db, client), farmFile);
        const kes::FarmData data = kes::farm::readFile(farmFile);
        // The dialog gets both the read data and the result of kes::farm::review on the current
        // database.
        kes::ui::TFarmImportReview review(data, kes::farm::review(dm.db(), data), &form);
        overWindow(review, QStringLiteral("farm-import"));
    }
    // The import and group change shots run last, on the database as the steps above left it.
    if (demo)
        shootImports(dm, &form, out, settle);
    if (demo)
        shootGroupChanges(dm, &form, out, size, settle);
    return 0;
}
