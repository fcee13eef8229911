// Creates the shipped database Data/db.db from the schema and seed files.
//   kestrolan-mkdb <data folder> <database file> [--if-missing] [--no-seed]
#include "DatabaseBuilder.h"
#include "ProgramFolder.h"
#include "db/Errors.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Each flag is removed wherever it stands, so what remains must be exactly the data folder and
    // the database file; for example "data db.db --no-seed" leaves two arguments.
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    const bool noSeed = args.removeAll(QStringLiteral("--no-seed")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kestrolan-mkdb <data folder> <database file> [--if-missing] [--no-seed]\n");
        return 2;
    }
    // With --if-missing an existing file is left untouched and the run counts as a success (exit
    // 0).
    if (ifMissing && QFileInfo::exists(args[1])) {
        std::printf("%s exists, left as it is\n", qPrintable(args[1]));
        return 0;
    }
    try {
        // Seed data is loaded unless --no-seed was given; any exception is printed the way the log
        // writes it and ends with exit 1, while wrong usage ends with exit 2.
        kes::buildDatabase(args[0], args[1], kes::ProgramFolder::databaseKey(), !noSeed);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(kes::describeException(e)));
        return 1;
    }
    std::printf("created %s\n", qPrintable(args[1]));
    return 0;
}
