// The main window against the bare engine, side by side in one run, on a database of 500
// clients (each with herd rows, plots and fertilisers):
//   1. start-up: the data module, the window composed and shown, until it has painted the
//      client list, vs opening the file and running the same read statements bare (the
//      statements are those the start-up ran, recorded by the engine's trace);
//      the parts are printed too: opening the encrypted file (the data module), opening the
//      datasets (FormCreate) and the widget part (composing, showing and painting the
//      window), with an empty main window shown and painted beside the widget part;
//   2. switching the client with the window shown, repaint included, vs the statements the
//      switch ran, run bare.
// Each figure is the median of nine runs; the ratio is ours / bare. The start-up is also
// given in processor time, which a busy machine disturbs less than the clock.
// Run: build/bin/bench_startup
#include "BenchTiming.h"
#include "DataModule.h"
#include "MainForm.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "Wiring.h"
#include "support/TestSupport.h"
#include "widgets/UiErrors.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numeric>

using namespace kes;

using kes::bench::median;
using kes::bench::timed;

namespace {

// Read statements run on a connection while it is recorded, with their values written in.
struct Recorder
{
    QStringList statements;
    bool openingLeft = false; // the statements of the opening itself are not recorded
    static inline Recorder *atOpen = nullptr;

    static int onStatement(unsigned, void *self, void *stmt, void *)
    {
        auto *rec = static_cast<Recorder *>(self);
        auto *st = static_cast<sqlite3_stmt *>(stmt);
        if (rec->openingLeft) {
            // Database::open ends by reading the schema (the key check); the bare side opens
            // the file the same way, so what comes before and that statement are its own.
            if (QByteArray(sqlite3_sql(st)).startsWith("select count(*) from sqlite_master"))
                rec->openingLeft = false;
            return 0;
        }
        if (!sqlite3_stmt_readonly(st))
            return 0;
        if (char *text = sqlite3_expanded_sql(st)) {
            rec->statements << QString::fromUtf8(text);
            sqlite3_free(text);
        }
        return 0;
    }
    static int onOpen(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Recorder::onStatement, atOpen);
        return SQLITE_OK;
    }
    // Records the next connection opened from its opening on: the data module opens its
    // reference datasets while it is created.
    void startAtNextOpen()
    {
        statements.clear();
        openingLeft = true;
        atOpen = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Recorder::onOpen));
    }
    void opened() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Recorder::onOpen)); }
    void start(Database &db)
    {
        statements.clear();
        sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &Recorder::onStatement, this);
    }
    void stop(Database &db) { sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr); }
};

// Processor time of the whole process (every thread: the painting hands large fills to a
// pool), in ms. Beside the clock: on a busy machine it shows the work without the waiting.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Each statement prepared, run to its end and its values read, as any reader would.
void runBare(Database &db, const QStringList &statements)
{
    for (const QString &sql : statements) {
        Statement st(db, sql);
        const int n = st.columnCount();
        QVariant v;
        while (st.step())
            for (int i = 0; i < n; ++i)
                v = st.value(i);
    }
}

void fillClients(Database &db, int clients)
{
    Transaction tx(db);
    const QVariant year = db.scalar("select id from t_year where year = '2025'");
    const QVariantMap gmina =
        db.selectAll("select id, code_woj, code_pow from t_Gmina where Name = ? limit 1", {QStringLiteral("Białobrzegi")}).value(0);
    const QList<QVariantMap> types = db.selectAll("select id from t_type_animal order by id limit 12");
    for (int c = 0; c < clients; ++c) {
        db.exec("insert into t_info (code_firm, name_firm, adress_firm, id_woj, id_pow, id_place, id_year) values (?, ?, ?, ?, ?, ?, ?)",
                {QString::number(100000000 + c), QStringLiteral("GOSPODARSTWO %1").arg(c, 3, 10, QLatin1Char('0')),
                 QStringLiteral("Wola %1").arg(c), gmina.value("code_woj"), gmina.value("code_pow"), gmina.value("id"), year});
        const qint64 id = db.lastInsertId();
        for (const QVariantMap &t : types)
            db.exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_na_pocz, Il_mies_grup) values (?, ?, ?, 10, 12)",
                    {id, year, t.value("id")});
        for (int p = 0; p < 20; ++p)
            db.exec("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h_real, pow_h) values (?, ?, ?, ?, ?)",
                    {id, year, QStringLiteral("%1").arg(p + 1), 1.5 + p, 1.5 + p});
        db.exec("insert into t_list_mineral_nitr_fert (Name, N, col, saldo, id_info, id_year) values ('Saletra amonowa 34', 34, 1000, 1000, ?, ?)",
                {id, year});
    }
    tx.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = 9;
    const int clients = 500;

    test::TempProgram prog;
    prog.migrate();
    fillClients(prog.db(), clients);
    setUiMessages(&prog.messages());
    const QString path = prog.databaseFile();

    // ---- start-up
    QList<double> ours, opening, data, widgets, bare, empty, oursCpu, bareCpu;
    QStringList startStatements;
    for (int i = 0; i < runs; ++i) {
        Recorder rec;
        std::unique_ptr<TDM> dm;
        std::unique_ptr<ui::TMainForm> form;
        QElapsedTimer t;
        rec.startAtNextOpen();
        const double cpuStart = cpuMs();
        t.start();
        dm = std::make_unique<TDM>(prog.messages());
        const double opened = t.nsecsElapsed() / 1e6;
        rec.opened();
        form = std::make_unique<ui::TMainForm>(*dm);
        ui::wireSubsystems(*form);
        const double beforeData = t.nsecsElapsed() / 1e6;
        form->FormCreate();
        const double afterData = t.nsecsElapsed() / 1e6;
        form->resize(1366, 768);
        form->show();
        QApplication::processEvents();
        form->repaint();
        const double all = t.nsecsElapsed() / 1e6;
        oursCpu << cpuMs() - cpuStart;
        rec.stop(dm->db());
        startStatements = rec.statements;
        ours << all;
        opening << opened;
        data << afterData - beforeData;
        widgets << all - opened - (afterData - beforeData);
        form.reset();
        dm.reset();

        const double bareCpuStart = cpuMs();
        bare << timed([&] {
            auto db = Database::open(path, ProgramFolder::databaseKey());
            runBare(*db, startStatements);
        });
        bareCpu << cpuMs() - bareCpuStart;
        empty << timed([&] {
            QMainWindow w;
            w.resize(1366, 768);
            w.show();
            QApplication::processEvents();
            w.repaint();
        });
    }
    std::printf("%d clients; start-up ran %lld read statements\n", clients, static_cast<long long>(startStatements.size()));
    std::printf("%-46s %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", "start-up to the painted client list", median(ours),
                median(bare), median(ours) / median(bare));
    std::printf("  processor time, all threads                %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", median(oursCpu),
                median(bareCpu), median(oursCpu) / median(bareCpu));
    std::printf("  of which opening the file (data module)    %9.1f ms\n", median(opening));
    std::printf("  of which opening the data (FormCreate)     %9.1f ms\n", median(data));
    std::printf("  of which composing and painting the window %9.1f ms  empty main window %6.1f ms\n", median(widgets),
                median(empty));

    // ---- client switch, window shown
    TDM dm(prog.messages());
    ui::TMainForm form(dm);
    ui::wireSubsystems(form);
    form.FormCreate();
    form.resize(1366, 768);
    form.show();
    QApplication::processEvents();
    Dataset &client = *dm.t_info_n_natur;
    const int switches = 20;
    QList<double> switchOurs, switchData, switchBare;
    QStringList switchStatements;
    for (int i = 0; i < runs; ++i) {
        Recorder rec;
        rec.start(dm.db());
        QList<double> painted, moved;
        for (int s = 0; s < switches; ++s) {
            QElapsedTimer t;
            t.start();
            client.moveTo((i * switches + s) % client.recordCount() == client.recNo() ? client.recNo() + 1
                                                                                   : (i * switches + s) % client.recordCount());
            moved << t.nsecsElapsed() / 1e6;
            form.repaint();
            painted << t.nsecsElapsed() / 1e6;
        }
        rec.stop(dm.db());
        switchStatements = rec.statements;
        switchOurs << std::accumulate(painted.begin(), painted.end(), 0.0);
        switchData << std::accumulate(moved.begin(), moved.end(), 0.0);
        switchBare << timed([&] { runBare(dm.db(), switchStatements); });
    }
    std::printf("%-46s %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", "20 client switches, window shown, repainted",
                median(switchOurs), median(switchBare), median(switchOurs) / median(switchBare));
    std::printf("  of which moving the datasets               %9.1f ms  (%lld read statements)\n", median(switchData),
                static_cast<long long>(switchStatements.size()));
    setUiMessages(nullptr);
    return 0;
}
