// Developer tool: opens the main window on the program folder given by KESTROLAN_HOME
// (a scratch copy of the shipped database), and saves a PNG of the window on each page.
//   kestrolan-screenshots <output folder> [width height] [--demo]
// --demo adds a sample client with a small herd to the scratch database first.
#include "AboutDialog.h"
#include "BoxMessages.h"
#include "ClientDialogs.h"
#include "DataModule.h"
#include "MainForm.h"
#include "Wiring.h"
#include "storage/Plita.h"
#include "widgets/UiErrors.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <cstdio>

namespace {
void addDemoClient(kes::Database &db)
{
    if (db.scalar(QStringLiteral("select count(*) from t_info")).toInt() > 0)
        return;
    const QVariant year = db.scalar(QStringLiteral("select id from t_year where year = '2025'"));
    const QVariantMap gmina = db.selectAll(QStringLiteral("select id, code_woj, code_pow from t_Gmina where Name = ? limit 1"),
                                           {QStringLiteral("Białobrzegi")})
                                  .value(0);
    db.exec(QStringLiteral("insert into t_info (code_firm, name_firm, adress_firm, code_post, name_post, phone, email, id_woj, id_pow, "
                           "id_place, id_year, Ob_mix) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {QStringLiteral("123456781"), QStringLiteral("KOWALSKI JAN"), QStringLiteral("Stara Wieś 12"), QStringLiteral("26-800"),
             QStringLiteral("Białobrzegi"), QStringLiteral("+48-600-100-200"), QStringLiteral("jan.kowalski@example.pl"),
             gmina.value(QStringLiteral("code_woj")), gmina.value(QStringLiteral("code_pow")), gmina.value(QStringLiteral("id")), year});
    db.exec(QStringLiteral("insert into t_info (code_firm, name_firm, id_year) values (?, ?, ?)"),
            {QStringLiteral("000000001"), QStringLiteral("GOSPODARSTWO ROLNE ŻÓŁKIEWSKA-ŚWIĘCKA"), year});
}

// The sample farm's herd (cows and calves on shallow litter, fattening pigs on slurry) and
// its storage answers; the storage figures are computed as the page computes them.
void addDemoHerdAndStorage(kes::TDM &dm)
{
    kes::Database &db = dm.db();
    const QVariantMap farm = db.selectAll(QStringLiteral("select id, id_year from t_info where code_firm = '123456781'")).value(0);
    const QVariant client = farm.value(QStringLiteral("id"));
    const QVariant year = farm.value(QStringLiteral("id_year"));
    if (client.isNull() || db.scalar(QStringLiteral("select count(*) from t_obrot_stada where id_info = ?"), {client}).toInt() > 0)
        return;
    // type, heads, DJP, shallow-litter heads, manure t, its N, liquid manure m3, its N, litter-free heads, slurry m3, its N
    const QList<QVariantList> herd{
        {3, 40, 48.0, 40, 584.0, 2336.0, 304.0, 1155.2, 0, 0.0, 0.0},
        {10, 14, 2.1, 14, 22.4, 62.72, 19.6, 62.72, 0, 0.0, 0.0},
        {19, 300, 42.0, 0, 0.0, 0.0, 0.0, 0.0, 300, 798.0, 3431.4},
    };
    for (const QVariantList &h : herd)
        db.exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_na_pocz, stan_na_kon, Il_mies_grup, "
                               "stan_sr, col_DJP, pl_ob_col_sr, pl_ob_prod_og, pl_ob_og_v_naw, pl_ob_g_prod_og, pl_ob_g_og_v_naw, "
                               "bz_col_sr, bz_prod_og, bz_og_v_naw) values (?, ?, ?, ?, ?, 12, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QVariantList{client, year, h[0], h[1], h[1], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8], h[9], h[10]});
    db.exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year, chk_1, chk_2, chk_3, chk_4, chk_5, chk_6, chk_7, chk_8, "
                           "W, G2, G3, H1, H3, U1, U2, U3) values (?, ?, 0, 0, 0, 1, 0, 0, 0, 0, 2, 120, 0, 0, 0, 10, 10, 0)"),
            {client, year});
    kes::storage::PlitaInputs in;
    in.chk[3] = 1;
    in.G2 = 120;
    in.U1 = 10;
    in.U2 = 10;
    in.W = 2;
    kes::storage::Recalc_plita(dm, client.toLongLong(), year.toLongLong(), in);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kestrolan-screenshots <output folder> [width height] [--demo]\n");
        return 2;
    }
    const QString out = args[0];
    const int width = args.value(1, QStringLiteral("1366")).toInt();
    const int height = args.value(2, QStringLiteral("768")).toInt();
    QDir().mkpath(out);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    kes::ui::BoxMessages messages;
    kes::setUiMessages(&messages);
    kes::TDM dm(messages);
    kes::ui::TMainForm form(dm);
    kes::ui::wireSubsystems(form);
    form.FormCreate();
    if (demo) {
        addDemoClient(dm.db());
        addDemoHerdAndStorage(dm);
        dm.t_info_n_natur->refresh();
        dm.t_info_n_natur->first();
    }
    form.resize(width, height);
    form.show();
    auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
    };
    settle();
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    for (int i = 0; i < form.PgCtrl_plan_naw->count(); ++i) {
        form.PgCtrl_plan_naw->setCurrentIndex(i);
        settle();
        form.grab(); // the first grab of a page lays out its late children
        settle();
        const QString file = QDir(out).filePath(QStringLiteral("main-%1-page%2.png").arg(size).arg(i + 1));
        form.grab().save(file);
        std::printf("%s\n", qPrintable(file));
    }
    // The sub-pages of "Nawozy w gospodarstwie".
    form.PgCtrl_plan_naw->setCurrentWidget(form.TabSheet4);
    for (int i = 0; i < form.PageControl1->count(); ++i) {
        form.PageControl1->setCurrentIndex(i);
        settle();
        form.grab();
        settle();
        const QString file = QDir(out).filePath(QStringLiteral("main-%1-fertilisers%2.png").arg(size).arg(i + 1));
        form.grab().save(file);
        std::printf("%s\n", qPrintable(file));
    }
    // The dialogs a new user meets first.
    {
        kes::ui::TAboutBox about(&form);
        about.show();
        settle();
        about.grab().save(QDir(out).filePath(QStringLiteral("about.png")));
    }
    {
        kes::ui::TAddClient add(dm, &form);
        add.show();
        settle();
        add.grab().save(QDir(out).filePath(QStringLiteral("add-client.png")));
        add.reject();
    }
    return 0;
}
