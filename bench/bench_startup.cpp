// The main window against the bare engine, side by side in one run, on a database of 500
// clients (each with herd rows, plots and fertilisers):
//   1. start-up: the data module, the window composed and shown, until it has painted the
//      client list, vs opening the file and running the same read statements bare (the
//      statements are those the start-up ran, recorded by the engine's trace);
//      the parts are printed too: opening the encrypted file (the data module), opening the
//      datasets (FormCreate) and the widget part (composing, showing and painting the
//      window). Beside the widget part: the same window started over a database without
//      clients (what the window costs with nothing to show) and an empty QMainWindow;
//   2. switching the client with the window shown: the move with all it sets off before the
//      user sees the new client (datasets, grids, edits, the header line, and what the move
//      leaves to the event loop: posted layout requests, zero timers, deferred deletes),
//      vs the statements the switch ran, run bare. The painting is held back there and timed
//      apart: then the same with the painting of what the switch changed, and, for
//      comparison, with the whole window repainted after each switch.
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
#include <QPointer>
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

// Holds back the painting while the event loop delivers what a switch left for it: the
// window's update requests are taken aside and posted again by release(), so the painting
// can be timed on its own.
class PaintHeldBack : public QObject
{
public:
    void settle()
    {
        qApp->installEventFilter(this);
        QApplication::processEvents();
        qApp->removeEventFilter(this);
    }
    void release()
    {
        for (const QPointer<QObject> &w : std::as_const(m_held))
            if (w)
                QCoreApplication::postEvent(w, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        m_held.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (!m_held.contains(watched))
            m_held << watched;
        return true;
    }

private:
    QList<QPointer<QObject>> m_held;
};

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

// One start-up: the data module, the window composed, opened, shown and painted.
struct StartUp
{
    double all = 0, opening = 0, data = 0, cpu = 0;
    double widgets() const { return all - opening - data; }
    QStringList statements;
};

StartUp startUp(Messages &messages, bool record)
{
    StartUp s;
    Recorder rec;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<ui::TMainForm> form;
    QElapsedTimer t;
    if (record)
        rec.startAtNextOpen();
    const double cpuStart = cpuMs();
    t.start();
    dm = std::make_unique<TDM>(messages);
    s.opening = t.nsecsElapsed() / 1e6;
    if (record)
        rec.opened();
    form = std::make_unique<ui::TMainForm>(*dm);
    ui::wireSubsystems(*form);
    const double beforeData = t.nsecsElapsed() / 1e6;
    form->FormCreate();
    s.data = t.nsecsElapsed() / 1e6 - beforeData;
    form->resize(1366, 768);
    form->show();
    QApplication::processEvents();
    form->repaint();
    s.all = t.nsecsElapsed() / 1e6;
    s.cpu = cpuMs() - cpuStart;
    if (record) {
        rec.stop(dm->db());
        s.statements = rec.statements;
    }
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = 9;
    const int clients = 500;

    // The same build of the window over a database without clients: its own folder.
    test::TempProgram noClients;
    noClients.migrate();
    test::TempProgram prog;
    prog.migrate();
    fillClients(prog.db(), clients);
    setUiMessages(&prog.messages());
    const QString path = prog.databaseFile();

    // ---- start-up
    QList<double> ours, opening, data, widgets, bare, oursCpu, bareCpu, noClientWidgets, empty;
    QStringList startStatements;
    for (int i = 0; i < runs; ++i) {
        ProgramFolder::setRoot(prog.dir());
        const StartUp s = startUp(prog.messages(), true);
        startStatements = s.statements;
        ours << s.all;
        oursCpu << s.cpu;
        opening << s.opening;
        data << s.data;
        widgets << s.widgets();

        const double bareCpuStart = cpuMs();
        bare << timed([&] {
            auto db = Database::open(path, ProgramFolder::databaseKey());
            runBare(*db, startStatements);
        });
        bareCpu << cpuMs() - bareCpuStart;

        ProgramFolder::setRoot(noClients.dir());
        noClientWidgets << startUp(noClients.messages(), false).widgets();
        ProgramFolder::setRoot(prog.dir());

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
    std::printf("  of which composing and painting the window %9.1f ms  the same with no clients %6.1f ms  ratio %5.2fx\n",
                median(widgets), median(noClientWidgets), median(widgets) / median(noClientWidgets));
    std::printf("  an empty QMainWindow shown and painted     %9.1f ms\n", median(empty));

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
    PaintHeldBack paint;
    QList<double> switchOurs, switchPainted, switchForced, switchBare;
    QStringList switchStatements;
    for (int i = 0; i < runs; ++i) {
        Recorder rec;
        rec.start(dm.db());
        double moved = 0, painted = 0, forced = 0;
        for (int s = 0; s < switches; ++s) {
            const int row = (i * switches + s) % client.recordCount();
            QElapsedTimer t;
            t.start();
            client.moveTo(row == client.recNo() ? (row + 1) % client.recordCount() : row);
            paint.settle();
            moved += t.nsecsElapsed() / 1e6;
            paint.release();
            QApplication::processEvents();
            painted += t.nsecsElapsed() / 1e6;
            forced += timed([&] { form.repaint(); });
        }
        rec.stop(dm.db());
        switchStatements = rec.statements;
        switchOurs << moved;
        switchPainted << painted;
        switchForced << moved + forced;
        switchBare << timed([&] { runBare(dm.db(), switchStatements); });
    }
    std::printf("%d client switches, window shown (%lld read statements)\n", switches,
                static_cast<long long>(switchStatements.size()));
    std::printf("%-46s %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", "client switch, window shown", median(switchOurs),
                median(switchBare), median(switchOurs) / median(switchBare));
    std::printf("%-46s %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", "the same, repainted after each switch", median(switchPainted),
                median(switchBare), median(switchPainted) / median(switchBare));
    std::printf("  the whole window repainted instead         %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", median(switchForced),
                median(switchBare), median(switchForced) / median(switchBare));
    setUiMessages(nullptr);
    return 0;
}
