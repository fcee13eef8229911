// Times the start of the data layer and the cost of commits:
//   1. building a database from the shipped schema and seed, opening it and running the
//      whole migration chain;
//   2. 10,000 inserts through a table dataset inside one transaction;
//   3. 10,000 inserts through a table dataset, each committing on its own.
// Run: build/bin/bench_core [data folder]
#include "DataModule.h"
#include "DatabaseBuilder.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "db/Dataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace kes;

namespace {
double insertRows(Database &db, bool oneTransaction)
{
    db.exec("delete from t_obrot_stada");
    Dataset ds(&db, "bench", "t_obrot_stada");
    ds.open();
    QElapsedTimer t;
    t.start();
    std::unique_ptr<Transaction> tx;
    if (oneTransaction)
        tx = std::make_unique<Transaction>(db);
    for (int i = 0; i < 10000; ++i) {
        ds.append();
        ds.setValue("id_info", 1);
        ds.setValue("id_year", 15);
        ds.setValue("id_type_animal", i % 100);
        ds.setValue("przelotow", i * 0.5);
        ds.post();
    }
    if (tx)
        tx->commit();
    return t.nsecsElapsed() / 1e6;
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

    QElapsedTimer t;
    t.start();
    buildDatabase(dataDir, ProgramFolder::databaseFile(), ProgramFolder::databaseKey());
    const double build = t.nsecsElapsed() / 1e6;
    t.restart();
    TDM dm(messages);
    Update_data_DB(dm);
    const double openMigrate = t.nsecsElapsed() / 1e6;

    const double inOne = insertRows(dm.db(), true);
    const double each = insertRows(dm.db(), false);
    std::printf("build from schema and seed: %8.1f ms\n", build);
    std::printf("open + migration chain:     %8.1f ms\n", openMigrate);
    std::printf("10000 inserts, 1 transaction: %8.1f ms\n", inOne);
    std::printf("10000 inserts, each commits:  %8.1f ms\n", each);
    return 0;
}
