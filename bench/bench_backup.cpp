// Backing up a database of about 200 MB with the online backup, side by side with copying
// the same file with `cp` (the bare work: reading and writing the bytes). Both run three
// times, alternating, on the same disk; the figure is the ratio of the medians.
// Run: build/bin/bench_backup [folder on the disk to measure, default: a temporary folder]
//      [size in MB, default 200]
#include "BenchTiming.h"
#include "Backup.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace kes;

using kes::bench::median;

namespace {
// Processor time (user + system) in ms of this process or of its finished children.
double cpuMs(int who)
{
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTemporaryDir dir(args.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_backup-XXXXXX")
                                     : QDir(args.at(0)).filePath(QStringLiteral("bench_backup-XXXXXX")));
    const qint64 targetBytes = qint64(args.value(1, QStringLiteral("200")).toInt()) * 1024 * 1024;
    ProgramFolder::setRoot(dir.path());
    ProgramFolder::setLogDir(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    const QString path = ProgramFolder::databaseFile();

    // An encrypted database of the target size: herd-like rows with text that does not repeat.
    std::unique_ptr<Database> db = Database::create(path, ProgramFolder::databaseKey());
    db->exec(QStringLiteral("create table t_filler (id integer primary key, id_info integer, note text, value real)"));
    {
        Transaction tx(*db);
        Statement ins(*db, QStringLiteral("insert into t_filler (id_info, note, value) values (?, ?, ?)"));
        QRandomGenerator rnd(18);
        qint64 written = 0;
        for (int i = 0; written < targetBytes; ++i) {
            QByteArray note(400, Qt::Uninitialized);
            for (char &c : note)
                c = char('a' + rnd.bounded(26));
            ins.reset();
            ins.bindAll({i % 500, QString::fromLatin1(note), rnd.generateDouble()});
            ins.step();
            written += note.size() + 40;
        }
        tx.commit();
    }
    const qint64 bytes = QFileInfo(path).size();
    std::printf("database: %.1f MB, page size %lld\n", bytes / 1048576.0, db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong());

    LogMessages messages;
    QList<double> backups, copies, backupCpu, copyCpu;
    const QString copyPath = dir.filePath(QStringLiteral("copy.db"));
    for (int run = 0; run < 3; ++run) {
        QFile::remove(copyPath);
        QElapsedTimer t;
        double cpu = cpuMs(RUSAGE_CHILDREN);
        t.start();
        const int rc = QProcess::execute(QStringLiteral("cp"), {path, copyPath});
        copies << t.nsecsElapsed() / 1e6;
        copyCpu << cpuMs(RUSAGE_CHILDREN) - cpu;
        if (rc != 0) {
            std::fprintf(stderr, "cp failed\n");
            return 1;
        }
        cpu = cpuMs(RUSAGE_SELF);
        t.restart();
        if (!Backup::beforeChange(*db, QStringLiteral("Pomiar"), messages)) {
            std::fprintf(stderr, "backup failed\n");
            return 1;
        }
        backups << t.nsecsElapsed() / 1e6;
        backupCpu << cpuMs(RUSAGE_SELF) - cpu;
        // The next backup gets a name of its own.
        for (const BackupFile &f : Backup::list())
            QFile::remove(f.path);
        std::printf("run %d: cp %.0f ms (processor %.0f ms), backup %.0f ms (processor %.0f ms)\n", run + 1, copies.last(),
                    copyCpu.last(), backups.last(), backupCpu.last());
    }
    const double cp = median(copies), backup = median(backups);
    std::printf("median wall time: cp %.0f ms, backup %.0f ms, ratio backup/cp %.2f (target <= 2)\n", cp, backup, backup / cp);
    std::printf("median processor time: cp %.0f ms, backup %.0f ms, ratio %.2f\n", median(copyCpu), median(backupCpu),
                median(backupCpu) / median(copyCpu));
    return 0;
}
