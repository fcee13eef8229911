#include "Backup.h"

#include "Clock.h"
#include "DataModule.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "db/Database.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

namespace kes {

namespace {

std::function<qint64(const QString &)> &freeSpaceProbe()
{
    static std::function<qint64(const QString &)> probe;
    return probe;
}

qint64 freeSpace(const QString &dir)
{
    if (freeSpaceProbe())
        return freeSpaceProbe()(dir);
    QStorageInfo info(dir);
    return info.isValid() ? info.bytesAvailable() : -1;
}

const QRegularExpression &namePattern()
{
    static const QRegularExpression re(QStringLiteral("^db_(\\d{4}-\\d{2}-\\d{2})_(\\d{2}-\\d{2}-\\d{2})(?:_(\\d+))?\\.db$"));
    return re;
}

QString megabytes(qint64 bytes)
{
    return QLocale(QLocale::Polish, QLocale::Poland).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QString reasonFile(const QString &backupPath)
{
    QString p = backupPath;
    p.chop(3); // ".db"
    return p + QStringLiteral(".txt");
}

// Copies the main database of `source` into `dest` with the online backup, in one step.
// Throws DatabaseError; on failure the destination is left as it was.
void copyPages(sqlite3 *source, Database &dest)
{
    sqlite3_backup *backup = sqlite3_backup_init(dest.handle(), "main", source, "main");
    if (!backup)
        dest.raise(sqlite3_errcode(dest.handle()));
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // Reported as any failure of the database: the cause in Polish (a full disk, a file locked
    // by another program), the engine's words after it.
    if (rc != SQLITE_DONE)
        dest.raise(rc);
    if (finished != SQLITE_OK)
        dest.raise(finished);
}

struct Outcome
{
    bool ok = false;
    QString cause;     // why no backup was taken, in Polish
    QString removed;   // message about backups removed by the free-space rule
};

Outcome take(Database &db, const QString &reason)
{
    Outcome out;
    if (!sqlite3_get_autocommit(db.handle())) {
        out.cause = QStringLiteral("trwa zapis danych");
        return out;
    }
    const QString dir = ProgramFolder::backupDir();
    if (!QDir().mkpath(dir)) {
        out.cause = QStringLiteral("nie można utworzyć folderu %1").arg(QDir::toNativeSeparators(dir));
        return out;
    }

    const qint64 needed = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                          * db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 available = freeSpace(dir);
    // Room for the copy and its journal, with a margin the file system needs anyway.
    const qint64 margin = 1024 * 1024;
    if (available >= 0 && available < needed + margin) {
        out.cause = QStringLiteral("brak miejsca na dysku (potrzeba %1, wolne %2)").arg(megabytes(needed + margin), megabytes(available));
        return out;
    }

    const QDateTime now = Clock::now();
    const QString stem = QStringLiteral("db_") + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString name = stem + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(QDir(dir).filePath(name)); ++n)
        name = stem + QStringLiteral("_%1.db").arg(n);
    const QString finalPath = QDir(dir).filePath(name);
    const QString partPath = finalPath + QStringLiteral(".part");
    QFile::remove(partPath);
    QFile::remove(partPath + QStringLiteral("-journal"));

    try {
        {
            std::unique_ptr<Database> dest = Database::create(partPath, ProgramFolder::databaseKey());
            // The copy is a new file that only becomes a backup when complete: it needs no
            // rollback journal (whose syncs at every cache spill would cost more than the copy);
            // the one sync at the end of the copy still makes it durable.
            dest->execBatch(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL"));
            copyPages(db.handle(), *dest);
        }
        QFile note(reasonFile(finalPath));
        if (!note.open(QIODevice::WriteOnly | QIODevice::Truncate) || note.write(reason.toUtf8()) < 0)
            throw DatabaseError(QStringLiteral("nie można zapisać opisu kopii"));
        note.close();
        if (!QFile::rename(partPath, finalPath))
            throw DatabaseError(QStringLiteral("nie można nadać kopii nazwy %1").arg(name));
    } catch (const std::exception &e) {
        QFile::remove(partPath);
        QFile::remove(partPath + QStringLiteral("-journal"));
        QFile::remove(reasonFile(finalPath));
        const auto *dbError = dynamic_cast<const DatabaseError *>(&e);
        if (dbError && (dbError->code() & 0xff) == SQLITE_FULL)
            out.cause = QStringLiteral("brak miejsca na dysku");
        else
            out.cause = QStringLiteral("błąd zapisu: ") + QString::fromUtf8(e.what());
        return out;
    }
    out.ok = true;

    // Rotation; a backup that cannot be removed now goes at a later rotation.
    int byFreeSpace = 0;
    const QList<BackupFile> old = Backup::toRemove(Backup::list(), now, freeSpace(dir), &byFreeSpace);
    for (const BackupFile &f : old) {
        QFile::remove(f.path);
        QFile::remove(reasonFile(f.path));
    }
    if (byFreeSpace > 0)
        out.removed = QStringLiteral("Usunięto najstarsze kopie zapasowe (%1), ponieważ wszystkie kopie zajmowałyby więcej "
                                     "niż jedną piątą wolnego miejsca na dysku.")
                          .arg(byFreeSpace);
    return out;
}

// Newest farming year of any client data in an open database; "" when there is none.
QString newestYear(Database &db)
{
    QStringList parts{QStringLiteral("select id_year from t_info")};
    for (const char *table : {"t_obrot_stada", "t_list_natural", "t_list_mineral_nitr_fert", "t_contract", "t_plan_nawozovy",
                              "t_plita_obornika"})
        if (db.tableExists(QLatin1String(table)))
            parts << QStringLiteral("select id_year from %1").arg(QLatin1String(table));
    const QVariant v = db.scalar(QStringLiteral("select max(cast(year as integer)) from t_year where id in (%1)")
                                     .arg(parts.join(QStringLiteral(" union "))));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

void Backup::setFreeSpaceProbe(std::function<qint64(const QString &)> probe) { freeSpaceProbe() = std::move(probe); }

bool Backup::beforeChange(Database &db, const QString &reason, Messages &messages)
{
    const Outcome out = take(db, reason);
    if (!out.ok) {
        messages.information(QStringLiteral("Nie można utworzyć kopii zapasowej przed operacją „%1”: %2. "
                                            "Operacja nie została wykonana.")
                                 .arg(reason, out.cause));
        return false;
    }
    if (!out.removed.isEmpty())
        messages.information(out.removed);
    return true;
}

bool Backup::beforeChange(TDM &dm, const QString &reason) { return beforeChange(dm.db(), reason, dm.messages()); }

void Backup::daily(TDM &dm)
{
    const QDate today = Clock::today();
    for (const BackupFile &f : list())
        if (f.taken.date() == today)
            return;
    const Outcome out = take(dm.db(), QStringLiteral("Kopia dzienna"));
    if (!out.ok)
        dm.messages().information(QStringLiteral("Nie można utworzyć dziennej kopii zapasowej: %1.").arg(out.cause));
    else if (!out.removed.isEmpty())
        dm.messages().information(out.removed);
}

QList<BackupFile> Backup::list()
{
    QList<BackupFile> files;
    const QDir dir(ProgramFolder::backupDir());
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("db_*.db")}, QDir::Files)) {
        const QRegularExpressionMatch m = namePattern().match(info.fileName());
        if (!m.hasMatch())
            continue;
        BackupFile f;
        f.path = info.absoluteFilePath();
        f.taken = QDateTime(QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")),
                            QTime::fromString(m.captured(2), QStringLiteral("HH-mm-ss")));
        if (!f.taken.isValid())
            continue;
        f.size = info.size();
        QFile note(reasonFile(f.path));
        if (note.open(QIODevice::ReadOnly))
            f.reason = QString::fromUtf8(note.readAll()).trimmed();
        files << f;
    }
    // Newest first; backups of the same second by their number.
    std::sort(files.begin(), files.end(), [](const BackupFile &a, const BackupFile &b) {
        if (a.taken != b.taken)
            return a.taken > b.taken;
        return a.path.size() != b.path.size() ? a.path.size() > b.path.size() : a.path > b.path;
    });
    return files;
}

BackupSummary Backup::summarize(const BackupFile &file)
{
    BackupSummary s;
    s.file = file;
    try {
        std::unique_ptr<Database> db = Database::open(file.path, ProgramFolder::databaseKey());
        s.clients = db->scalar(QStringLiteral("select count(*) from t_info")).toInt();
        s.newestYear = newestYear(*db);
        s.readable = true;
    } catch (const std::exception &) {
        s.readable = false;
    }
    return s;
}

QList<BackupFile> Backup::toRemove(QList<BackupFile> backups, const QDateTime &now, qint64 freeBytes, int *byFreeSpace)
{
    std::stable_sort(backups.begin(), backups.end(),
                     [](const BackupFile &a, const BackupFile &b) { return a.taken > b.taken; });
    QSet<int> keep;
    for (int i = 0; i < backups.size() && i < KeepLast; ++i)
        keep.insert(i);
    const QDate thisMonth(now.date().year(), now.date().month(), 1);
    for (int m = 0; m < KeepMonths; ++m) {
        const QDate month = thisMonth.addMonths(-m);
        for (int i = 0; i < backups.size(); ++i) {
            const QDate d = backups.at(i).taken.date();
            if (d.year() == month.year() && d.month() == month.month()) {
                keep.insert(i); // the newest of that month: the list runs newest first
                break;
            }
        }
    }

    QList<int> kept(keep.begin(), keep.end());
    std::sort(kept.begin(), kept.end()); // newest first
    int extra = 0;
    if (freeBytes >= 0) {
        qint64 total = 0;
        for (int i : kept)
            total += backups.at(i).size;
        // The newest backup always stays.
        while (kept.size() > 1 && total > freeBytes / 5) {
            total -= backups.at(kept.last()).size;
            keep.remove(kept.takeLast());
            ++extra;
        }
    }
    if (byFreeSpace)
        *byFreeSpace = extra;

    QList<BackupFile> out;
    for (int i = backups.size() - 1; i >= 0; --i) // oldest first
        if (!keep.contains(i))
            out << backups.at(i);
    return out;
}

bool Backup::restore(TDM &dm, const QString &backupPath)
{
    Messages &messages = dm.messages();
    const QString shown = QFileInfo(backupPath).fileName();
    std::unique_ptr<Database> source;
    try {
        source = Database::open(backupPath, ProgramFolder::databaseKey());
        const QString check = source->scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (check != QLatin1String("ok"))
            throw DatabaseError(check);
        if (!source->tableExists(QStringLiteral("t_info")) || !source->tableExists(QStringLiteral("t_options")))
            throw DatabaseError(QStringLiteral("not a database of the program"));
    } catch (const std::exception &) {
        messages.information(QStringLiteral("Nie można przywrócić kopii „%1”: plik jest uszkodzony albo nie jest kopią "
                                            "bazy danych tego programu. Dane pozostały bez zmian.")
                                 .arg(shown));
        return false;
    }

    // Typed input still pending goes into the current data, so the backup below holds it.
    try {
        for (Dataset *ds : dm.datasets())
            if (ds->isOpen() && ds->isEditing())
                ds->post();
    } catch (const std::exception &e) {
        messages.information(QStringLiteral("Nie można zapisać wprowadzanych zmian (%1). Kopia nie została przywrócona.")
                                 .arg(QString::fromUtf8(e.what())));
        return false;
    }

    if (!beforeChange(dm.db(), QStringLiteral("Przywrócenie kopii zapasowej"), messages))
        return false;

    try {
        // All pages in memory until the one commit: a spill of a full page cache would sync the
        // journal each time. The previous cache size comes back afterwards.
        const QVariant cache = dm.db().scalar(QStringLiteral("PRAGMA cache_size"));
        const qint64 kib = source->scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                           * source->scalar(QStringLiteral("PRAGMA page_size")).toLongLong() / 1024;
        dm.db().exec(QStringLiteral("PRAGMA cache_size = %1").arg(-qMin<qint64>(kib + 1024, 1024 * 1024)));
        try {
            copyPages(source->handle(), dm.db());
        } catch (...) {
            dm.db().exec(QStringLiteral("PRAGMA cache_size = %1").arg(cache.toLongLong()));
            throw;
        }
        dm.db().exec(QStringLiteral("PRAGMA cache_size = %1").arg(cache.toLongLong()));
    } catch (const std::exception &e) {
        messages.information(QStringLiteral("Nie udało się przywrócić kopii „%1” (%2). Dane pozostały bez zmian.")
                                 .arg(shown, QString::fromUtf8(e.what())));
        return false;
    }
    source.reset();

    // A copy from before an upgrade is brought up to the program's version, then every page
    // reads its rows again; a failure here is shown, the restored data stay.
    try {
        Update_data_DB(dm);
        for (Dataset *ds : dm.datasets())
            if (ds->isOpen())
                ds->refresh();
        dm.openFertiliserLists();
        dm.connect_table();
    } catch (const std::exception &e) {
        messages.error(shownText(e));
    }
    return true;
}

} // namespace kes
