// The data layer against the bare engine, side by side in one run on the same encrypted file:
//   1. 10,000 inserts through a table dataset in one transaction (append, four values, post
//      with the row read back) vs a prepared INSERT of the same four values run 10,000 times;
//   2. 50 inserts through the dataset, each committing on its own, vs the same bare loop
//      with a commit after each row;
//   3. 500 updates of one value through the dataset vs a prepared UPDATE by rowid;
//   4. the shared query opening the same SELECT 2,000 times with a new parameter vs one
//      prepared statement reset and re-bound.
// Each pair runs alternately five times; the figures are medians, the ratio is ours / bare.
// Also printed, without a bare counterpart: building the database from the schema and seed,
// and opening it with the migration chain.
// Run: build/bin/bench_core [data folder]
#include "BenchTiming.h"
#include "DataModule.h"
#include "DatabaseBuilder.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "db/Dataset.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kes;

using kes::bench::median;
using kes::bench::timed;

namespace {

// Runs `ours` and `bare` alternately, each after its own setup, and prints the medians.
void paired(const char *what, int runs, const std::function<void()> &setup, const std::function<void()> &ours,
            const std::function<void()> &bare)
{
    QList<double> a, b;
    for (int i = 0; i < runs; ++i) {
        setup();
        a << timed(ours);
        setup();
        b << timed(bare);
    }
    const double ma = median(a), mb = median(b);
    std::printf("%-48s %9.1f ms  bare %8.1f ms  ratio %5.2fx\n", what, ma, mb, ma / mb);
}

void datasetInserts(Database &db, int rows, bool oneTransaction)
{
    Dataset ds(&db, "bench", "t_obrot_stada");
    ds.open();
    std::unique_ptr<Transaction> tx;
    if (oneTransaction)
        tx = std::make_unique<Transaction>(db);
    for (int i = 0; i < rows; ++i) {
        ds.append();
        ds.setValue("id_info", 1);
        ds.setValue("id_year", 15);
        ds.setValue("id_type_animal", i % 100);
        ds.setValue("przelotow", i * 0.5);
        ds.post();
    }
    if (tx)
        tx->commit();
}

void bareInserts(Database &db, int rows, bool oneTransaction)
{
    std::unique_ptr<Transaction> tx;
    if (oneTransaction)
        tx = std::make_unique<Transaction>(db);
    Statement st(db, "insert into t_obrot_stada (id_info, id_year, id_type_animal, przelotow) values (?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        st.reset();
        st.bindAll({1, 15, i % 100, i * 0.5});
        st.step();
    }
    if (tx)
        tx->commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString dataDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KESTROLAN_SOURCE_DATA_DIR);
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::setLogDir(dir.path());
    LogMessages messages;

    const double build = timed([&] { buildDatabase(dataDir, ProgramFolder::databaseFile(), ProgramFolder::databaseKey()); });
    std::unique_ptr<TDM> dm;
    const double openMigrate = timed([&] {
        dm = std::make_unique<TDM>(messages);
        Update_data_DB(*dm);
    });
    Database &db = dm->db();
    std::printf("build from schema and seed:    %8.1f ms\n", build);
    std::printf("open + migration chain:        %8.1f ms\n", openMigrate);

    const int runs = 5;
    auto empty = [&] { db.exec("delete from t_obrot_stada"); };
    paired("10000 dataset inserts, one transaction", runs, empty, [&] { datasetInserts(db, 10000, true); },
           [&] { bareInserts(db, 10000, true); });
    paired("50 dataset inserts, each commits", runs, empty, [&] { datasetInserts(db, 50, false); },
           [&] { bareInserts(db, 50, false); });

    auto fill = [&] {
        empty();
        bareInserts(db, 500, true);
    };
    paired("500 dataset updates, one transaction", runs, fill,
           [&] {
               Dataset ds(&db, "bench", "t_obrot_stada");
               ds.open();
               Transaction tx(db);
               for (ds.first(); !ds.eof(); ds.next())
                   ds.setValue("stan_na_pocz", ds.recNo());
               ds.checkBrowseMode();
               tx.commit();
           },
           [&] {
               // The bare side reads the rows too: the dataset has them in memory before editing.
               Transaction tx(db);
               Statement rows(db, "select rowid from t_obrot_stada order by id_info, id_year, id_type_animal, rowid");
               Statement upd(db, "update t_obrot_stada set stan_na_pocz = ? where rowid = ?");
               int n = 0;
               while (rows.step()) {
                   upd.reset();
                   upd.bindAll({n++, rows.value(0)});
                   upd.step();
               }
               tx.commit();
           });

    paired("2000 query opens of one select", runs, fill,
           [&] {
               Query q(&db);
               q.setSql("select id, przelotow from t_obrot_stada where id_type_animal = :t");
               for (int i = 0; i < 2000; ++i) {
                   q.setParam("t", i % 100);
                   q.open();
               }
           },
           [&] {
               Statement st(db, "select id, przelotow from t_obrot_stada where id_type_animal = :t");
               QList<QVariantList> rows;
               for (int i = 0; i < 2000; ++i) {
                   st.reset();
                   st.bind(1, i % 100);
                   rows.clear();
                   while (st.step())
                       rows << QVariantList{st.value(0), st.value(1)};
               }
           });
    return 0;
}
