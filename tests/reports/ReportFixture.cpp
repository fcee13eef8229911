/*
 * Builds fixtures for report tests: it puts report files into a program directory, fills a
 * database with a farm client, its plots, fertilisers, applications and herd turnover, and reads
 * rendered PDFs back through the pdftotext, pdfinfo and pdffonts command-line tools. Every insert
 * goes through insertRow, whose returned ids chain the calls: insertFarm gives the Farm whose
 * client and two years insertPlanRows and insertHerdRows attach to, and insertHerdCatalogue gives
 * the Herd types that insertHerdRows and insertManyHerdRows refer to. insertPlanRows and
 * insertHerdRows also add rows in the farm's other year, so a report can be checked to leave them
 * out.
 */
#include "ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTest>

namespace kes::test {

// Copies every file of the build's report directory into programDir/reports, creating that folder
// first. QFile::copy refuses to overwrite, so a file already there is kept, and copy failures are
// not checked.
void installReportFiles(const QString &programDir)
{
    const QDir src(QStringLiteral(KES_REPORT_FILES_DIR));
    QDir(programDir).mkpath(QStringLiteral("reports"));
    for (const QString &f : src.entryList(QDir::Files))
        QFile::copy(src.filePath(f), QDir(programDir).filePath(QStringLiteral("reports/") + f));
}

// Writes one report file, truncating any earlier content. A failed open or a short write stops the
// test at once with qFatal, instead of leaving a later report test to fail for an unclear reason.
void writeReportFile(const QString &programDir, const QString &fileName, const QByteArray &content)
{
    QDir(programDir).mkpath(QStringLiteral("reports"));
    QFile f(QDir(programDir).filePath(QStringLiteral("reports/") + fileName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        qFatal("cannot write report fixture %s", qPrintable(f.fileName()));
}

// Builds one "?" per value and binds the values in map order. For example, table t with
// {{"a",1},{"b",2}} runs "insert into t (a,b) values (?,?)" with 1 and 2. keys() and values() of a
// QVariantMap come out in the same key order, which keeps each value beside its column. Column
// names go in unquoted. Returns the new row's id as lastInsertId reports it.
qint64 insertRow(kes::Database &db, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values.values());
    return db.lastInsertId();
}

// Inserts the years 2024 (otherYear) and 2025 (the client's year), rows in t_Woj, t_Pow and
// t_Gmina with fixed ids 912 to 914, and the client. id_woj and id_pow take the codes 30 and 3,
// while id_place takes the t_Gmina row id 914.
Farm insertFarm(kes::Database &db, const QString &name)
{
    Farm f;
    f.otherYear = insertRow(db, QStringLiteral("t_year"), {{"year", "2024"}});
    f.year = insertRow(db, QStringLiteral("t_year"), {{"year", "2025"}});
    insertRow(db, QStringLiteral("t_Woj"), {{"id", 912}, {"name_woj", "WIELKOPOLSKIE"}, {"code_woj", 30}});
    insertRow(db, QStringLiteral("t_Pow"), {{"id", 913}, {"name", "gnieźnieński"}, {"code_woj", 30}, {"code_pow", 3}});
    insertRow(db, QStringLiteral("t_Gmina"), {{"id", 914}, {"Name", "Łubowo"}, {"code_woj", 30}, {"code_pow", 3}});
    f.client = insertRow(db, QStringLiteral("t_info"),
                         {{"code_firm", "123456781"},
                          {"name_firm", name},
                          {"adress_firm", "Żółwin, ul. Źródlana 7"},
                          {"code_post", "62-260"},
                          {"name_post", "Łubowo"},
                          {"id_woj", 30},
                          {"id_pow", 3},
                          {"id_place", 914},
                          {"id_year", f.year}});
    return f;
}

// The natural fertilisers get explicit codes 11001 and 14003 rather than generated ids, so the
// manure code can be reused in the other year. The mineral fertilisers and plots take generated
// ids, kept in the PlanFarm for the applications below.
PlanFarm insertPlanRows(kes::Database &db, const Farm &f)
{
    PlanFarm pf;
    pf.manure = 11001;
    pf.slurry = 14003;
    insertRow(db, QStringLiteral("t_list_natural"),
              {{"id", pf.manure}, {"name", "Obornik bydlęcy"}, {"col_natural", 400}, {"col_Azot_tn", 6}, {"J", 0.3}, {"W", 0.5},
               {"id_natural_fert", 11}, {"id_group_ob_przed", 3}, {"col_P2O5", 3}, {"col_K2O", 7}, {"col_Mg", 1.5}, {"col_CaO", 4.3},
               {"col_inv", 300}, {"col_p", 40}, {"saldo", 60}, {"Proc_saldo", 85}, {"id_info", f.client}, {"id_year", f.year}});
    insertRow(db, QStringLiteral("t_list_natural"),
              {{"id", pf.slurry}, {"name", "Gnojowica świńska"}, {"col_natural", 120}, {"col_Azot_tn", 4.3}, {"J", 0.4}, {"W", 0.6},
               {"id_natural_fert", 14}, {"id_group_ob_przed", 4}, {"col_P2O5", 2}, {"col_K2O", 2.5}, {"col_Mg", 0.5}, {"col_CaO", 1},
               {"col_inv", 50}, {"col_p", 0}, {"saldo", 70}, {"Proc_saldo", 41.67}, {"id_info", f.client}, {"id_year", f.year}});
    // The same code in the other year: not this year's fertiliser.
    insertRow(db, QStringLiteral("t_list_natural"),
              {{"id", pf.manure}, {"name", "Obornik z innego roku"}, {"col_natural", 999}, {"col_Azot_tn", 99},
               {"id_info", f.client}, {"id_year", f.otherYear}});
    pf.saltpetre = insertRow(db, QStringLiteral("t_list_mineral_nitr_fert"),
                             {{"Name", "Saletra amonowa 34"}, {"N", 34}, {"P2O5", 0}, {"K20", 0}, {"Mg", 0}, {"CaO", 0},
                              {"col", 3000}, {"col_inv", 2000}, {"saldo", 1000}, {"Proc_saldo", 66.67},
                              {"id_info", f.client}, {"id_year", f.year}});
    pf.npk = insertRow(db, QStringLiteral("t_list_mineral_nitr_fert"),
                       {{"Name", "Polifoska NPKMg 15-15-15-2"}, {"N", 15}, {"P2O5", 15}, {"K20", 15}, {"Mg", 2}, {"CaO", 0},
                        {"col", 500}, {"col_inv", 250}, {"saldo", 250}, {"Proc_saldo", 50},
                        {"id_info", f.client}, {"id_year", f.year}});
    // Adds the client and the given year to each plot's values, so callers list only plot fields.
    // The year is a parameter so that the other-year plot can use the same helper.
    auto plot = [&](qint64 year, const QVariantMap &v) {
        QVariantMap all = v;
        all.insert(QStringLiteral("id_info"), f.client);
        all.insert(QStringLiteral("id_year"), year);
        return insertRow(db, QStringLiteral("t_plan_nawozovy"), all);
    };
    pf.plotA = plot(f.year, {{"rol_dz", "A"}, {"nom_dz", "123/4, 125"}, {"pow_h_real", 10.5}, {"pow_h", 10},
                             {"uprawa_file", "Pszenica ozima"}, {"plon_t", 6}, {"id_type_plant", 1}, {"id_kat_gleby", 3},
                             {"id_z_P2O5", 2}, {"id_z_K2O", 3}, {"id_z_Mg", 4}, {"id_z_pH", 3}, {"id_rod_przed", 1},
                             {"id_ob_przed", pf.manure}, {"col_tn_przed", 25},
                             {"Field_1", 55.8}, {"Field_2", 150}, {"Field_3", 180}, {"Field_4", 83.33}, {"Field_5", 95.5},
                             {"Field_6", 94.2}, {"Field_7", 942}, {"Field_8", 101.38},
                             {"P2O5_t", 86.25}, {"K2O_t", 156}, {"MgO_t", 21}, {"CaO_t", 2.5},
                             {"Daw_nn_N_all", 180}, {"Daw_nm_N_all", 83}});
    pf.plotB = plot(f.year, {{"rol_dz", "B"}, {"nom_dz", "77"}, {"pow_h_real", 2.5}, {"pow_h", 2.5},
                             {"uprawa_file", "Kukurydza na ziarno"}, {"plon_t", 8}, {"id_type_plant", 2}, {"id_kat_gleby", 2},
                             {"Field_1", 35.4}, {"Field_2", 208}, {"Field_3", 170}, {"Field_4", 122.35}, {"Field_5", 51.6},
                             {"Field_6", 120}, {"Field_7", 300}, {"Field_8", 43},
                             {"P2O5_t", 40}, {"K2O_t", 80}, {"MgO_t", 10}, {"CaO_t", 0},
                             {"Daw_nn_N_all", 86}, {"Daw_nm_N_all", 0}});
    pf.plotC = plot(f.year, {{"rol_dz", "C"}, {"nom_dz", "301/2"}, {"pow_h_real", 0.333}, {"pow_h", 0.333},
                             {"uprawa_file", "Łąka trwała"}, {"plon_t", 5}, {"id_type_plant", 3}, {"id_kat_gleby", 6},
                             {"Field_6", 0}, {"Field_7", 0}, {"Field_8", 0},
                             {"P2O5_t", 30}, {"K2O_t", 60}, {"MgO_t", 12}, {"CaO_t", 1.2},
                             {"Daw_nn_N_all", 0}, {"Daw_nm_N_all", 0}});
    const qint64 other = plot(f.otherYear, {{"rol_dz", "Z innego roku"}, {"pow_h", 99}, {"Field_7", 9999}});
    // full and fact go to chk_full_data and chk_fact_data; the mineral helper below does the same.
    auto natural = [&](qint64 plotId, const char *date, int term, qint64 code, double dose, int full, int fact) {
        insertRow(db, QStringLiteral("t_plan_nawozovy_natural_detail"),
                  {{"id_plan_nawozovy", plotId}, {"data_add_natural", date}, {"id_term", term}, {"id_naw_natural", code},
                   {"col_naw_natur_tn", dose}, {"chk_full_data", full}, {"chk_fact_data", fact}});
    };
    // perHa and onPlot are stored as given, not derived from the plot area. Here they happen to be
    // consistent with plot A's pow_h of 10, for example 200 per ha and 2000 on the plot.
    auto mineral = [&](qint64 plotId, const char *date, int term, qint64 id, double perHa, double onPlot, int full, int fact) {
        insertRow(db, QStringLiteral("t_plan_nawozovy_mineral_detail"),
                  {{"id_plan_nawozovy", plotId}, {"data_add_mineral", date}, {"id_term", term}, {"id_naw_mineral", id},
                   {"col_naw_mineral_tn_ga", perHa}, {"col_naw_mineral_tn_pow", onPlot}, {"chk_full_data", full},
                   {"chk_fact_data", fact}});
    };
    // The applications mix date forms (dd.mm.yyyy and, on the saltpetre row, yyyy-mm-dd), flag
    // combinations and kinds. The last one sits on the other year's plot with the manure code, to
    // test year filtering of applications too.
    natural(pf.plotA, "15.09.2024", 1, pf.manure, 30, 1, 1);
    mineral(pf.plotA, "2025-03-20", 2, pf.saltpetre, 200, 2000, 0, 0);
    mineral(pf.plotA, "02.04.2025", 2, pf.npk, 100, 1000, 1, 0);
    natural(pf.plotB, "10.04.2025", 2, pf.slurry, 20, 1, 0);
    natural(other, "10.04.2024", 2, pf.manure, 50, 1, 0);
    return pf;
}

// Adds two animal groups and three types, each with time_p 12 and its own G_c, P_c, Bz_c and So_c
// flags: cows 1,1,0,0; heifers 1,0,0,0; fatteners 0,0,1,0.
Herd insertHerdCatalogue(kes::Database &db)
{
    Herd h;
    h.cattle = insertRow(db, QStringLiteral("t_group_animal"), {{"name", "Bydło"}, {"chk_pom_odch", 0}});
    h.pigs = insertRow(db, QStringLiteral("t_group_animal"), {{"name", "Trzoda chlewna"}, {"chk_pom_odch", 0}});
    auto type = [&](qint64 group, const char *name, double djp, int g, int p, int bz, int so) {
        return insertRow(db, QStringLiteral("t_type_animal"),
                         {{"id_group_animal", group}, {"name", name}, {"coef_DJP", djp}, {"G_c", g}, {"P_c", p},
                          {"Bz_c", bz}, {"So_c", so}, {"time_p", 12}});
    };
    h.cows = type(h.cattle, "Krowy mleczne", 1.0, 1, 1, 0, 0);
    h.heifers = type(h.cattle, "Jałówki 1-2 lat", 0.7, 1, 0, 0, 0);
    h.fatteners = type(h.pigs, "Tuczniki", 0.14, 0, 0, 1, 0);
    return h;
}

// Each turnover row stores its derived figures (averages, coef-based DJP, volumes) as literals;
// nothing is computed here, so the arithmetic in the comments below is what the stored numbers
// follow.
void insertHerdRows(kes::Database &db, const Herd &h, const Farm &f)
{
    // Cows: 10 + 2 births + 1 purchase - 3 sold = 10; both litter systems; the shallow-litter
    // count stored on a type where it applies, the litter-free count (not applicable) ignored.
    insertRow(db, QStringLiteral("t_obrot_stada"),
              {{"id_info", f.client}, {"id_year", f.year}, {"id_type_animal", h.cows}, {"Il_mies_grup", 12},
               {"stan_na_pocz", 10}, {"pr_z_ur", 2}, {"pr_z_przek", 0}, {"pr_z_zakup", 1}, {"pr_razem", 3},
               {"roz_przek", 0}, {"roz_sprzed", 3}, {"roz_pad", 0}, {"roz_razem", 3}, {"stan_na_kon", 10},
               {"przelotow", 10.0}, {"stan_sr", 10.0}, {"col_DJP", 10.0},
               {"gl_ob_col_sr", 6.0}, {"gl_ob_prod_og", 60.0}, {"gl_ob_og_v_naw", 300.0},
               {"pl_ob_col_sr", 4.0}, {"pl_ob_prod_og", 32.0}, {"pl_ob_og_v_naw", 160.0},
               {"pl_ob_g_prod_og", 12.5}, {"pl_ob_g_og_v_naw", 37.5}, {"bz_col_sr", 99.0}, {"bz_og_v_naw", 999.0}});
    // Heifers: 5 + 2 moved in - 1 moved out - 1 died = 5.
    insertRow(db, QStringLiteral("t_obrot_stada"),
              {{"id_info", f.client}, {"id_year", f.year}, {"id_type_animal", h.heifers}, {"Il_mies_grup", 12},
               {"stan_na_pocz", 5}, {"pr_z_ur", 0}, {"pr_z_przek", 2}, {"pr_z_zakup", 0}, {"pr_razem", 2},
               {"roz_przek", 1}, {"roz_sprzed", 0}, {"roz_pad", 1}, {"roz_razem", 2}, {"stan_na_kon", 5},
               {"przelotow", 5.0}, {"stan_sr", 5.0}, {"col_DJP", 3.5},
               {"gl_ob_col_sr", 5.0}, {"gl_ob_prod_og", 37.5}, {"gl_ob_og_v_naw", 187.25}});
    // Fatteners: 40 + 100 bought - 95 sold = 45 in 4 months; litter-free slurry.
    insertRow(db, QStringLiteral("t_obrot_stada"),
              {{"id_info", f.client}, {"id_year", f.year}, {"id_type_animal", h.fatteners}, {"Il_mies_grup", 4},
               {"stan_na_pocz", 40}, {"pr_z_ur", 0}, {"pr_z_przek", 0}, {"pr_z_zakup", 100}, {"pr_razem", 100},
               {"roz_przek", 0}, {"roz_sprzed", 95}, {"roz_pad", 0}, {"roz_razem", 95}, {"stan_na_kon", 45},
               {"przelotow", 97.5}, {"stan_sr", 32.5}, {"col_DJP", 4.55},
               {"bz_col_sr", 32.5}, {"bz_prod_og", 58.5}, {"bz_og_v_naw", 310.7}});
    // Another year of the same client stays out of the report.
    insertRow(db, QStringLiteral("t_obrot_stada"),
              {{"id_info", f.client}, {"id_year", f.otherYear}, {"id_type_animal", h.cows}, {"stan_na_pocz", 777},
               {"stan_na_kon", 777}, {"col_DJP", 777.0}});
}

// Fills count rows for volume tests. All rows share one transaction that is committed only after
// the last insert.
void insertManyHerdRows(kes::Database &db, const Herd &h, const Farm &f, int count)
{
    const qint64 types[] = {h.cows, h.heifers, h.fatteners};
    kes::Transaction tx(db);
    for (int i = 0; i < count; ++i) {
        // Types cycle by i % 3 and starting counts by i % 17 over 10 to 26. For example, i = 20
        // gives fatteners with start 13 and end 14, since 2 births minus 1 sale add one, and
        // average 13.5.
        const int start = 10 + i % 17;
        insertRow(db, QStringLiteral("t_obrot_stada"),
                  {{"id_info", f.client}, {"id_year", f.year}, {"id_type_animal", types[i % 3]}, {"Il_mies_grup", 12},
                   {"stan_na_pocz", start}, {"pr_z_ur", 2}, {"pr_razem", 2}, {"roz_sprzed", 1}, {"roz_razem", 1},
                   {"stan_na_kon", start + 1}, {"przelotow", start + 0.5}, {"stan_sr", start + 0.5},
                   {"col_DJP", (start + 0.5) * 0.7}, {"gl_ob_col_sr", start + 0.5}, {"gl_ob_prod_og", (start + 0.5) * 7.5},
                   {"gl_ob_og_v_naw", (start + 0.5) * 37.5}, {"bz_col_sr", start + 0.5}, {"bz_prod_og", 2.5},
                   {"bz_og_v_naw", 11.25}});
    }
    tx.commit();
}

namespace {
// Runs a tool and waits up to 60 seconds. A failed start, a timeout, a crash or a non-zero exit
// stops the test with qFatal and the tool's standard error; otherwise it returns standard output
// decoded as UTF-8.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

// Runs pdftotext with layout-preserving UTF-8 output, with "-" sending the text to standard
// output. A page above 0 limits extraction to that page through -f and -l; 0 or less extracts the
// whole document.
QString pdfText(const QString &path, int page)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

// pdfinfo prints a size line per page only for a page range, so -f 1 -l 9999 covers documents of
// up to 9999 pages. Width and height are taken from lines such as "Page    1 size: 595 x 842", in
// document order. If no line matches, the list is empty.
QList<QSizeF> pdfPageSizes(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                         QStringLiteral("9999"), path});
    QList<QSizeF> out;
    static const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    auto it = re.globalMatch(info);
    while (it.hasNext()) {
        const auto m = it.next();
        out << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

// Returns pdffonts' table for the file, for checks on which fonts are present or embedded.
QString pdfFonts(const QString &path) { return run(QStringLiteral("pdffonts"), {path}); }

// Collapses each run of spaces and tabs into one space but keeps line breaks. Text compared this
// way does not depend on the column padding that pdftotext -layout inserts.
QString squeezed(const QString &text)
{
    QString s = text;
    s.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return s;
}

} // namespace kes::test
