#pragma once
// Backups of the database file Data/db.db.
//
// A backup is a consistent copy of the open database taken with SQLite's online backup
// (never a file copy of an open database) into Data/backup/, encrypted with the same key,
// named "db_YYYY-MM-DD_hh-mm-ss.db" by the clock of the program; a text file of the same
// name beside it says why it was taken. Kept are the last 10 backups plus the newest one of
// each of the last 12 calendar months; older ones are removed, oldest first, and also while
// all backups together would take more than a fifth of the disk's free space (the user is
// told when that happens; the backup just taken is never removed).
//
// Invariants:
//  - A backup is taken outside any transaction of the connection: it copies committed data
//    only (rows pending in a dataset are not in the database yet and are not copied).
//  - A backup file appears under its final name only when complete.
//  - A command that wanted a backup and did not get one must not change anything.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace kes {

class Database;
class Messages;
class TDM;

struct BackupFile
{
    QString path;
    QDateTime taken;
    qint64 size = 0;
    QString reason;
};

// What the restore list shows of a backup.
struct BackupSummary
{
    BackupFile file;
    bool readable = false; // false: the file cannot be opened with the key (damaged)
    int clients = 0;
    QString newestYear;    // newest farming year that holds any client data; "" when none
};

class Backup
{
public:
    // Takes a backup of the open database before a change. `reason` names the change in
    // Polish ("Import gospodarstwa", "Usunięcie wszystkich działek"); it is stored with the
    // backup and quoted in the messages. Returns false, after telling the user why, when no
    // backup could be taken (no free disk space, a write error, an open transaction); the
    // caller must then leave the data as they are.
    static bool beforeChange(Database &db, const QString &reason, Messages &messages);
    static bool beforeChange(TDM &dm, const QString &reason);

    // Once a day, at the first start of the day: a backup unless one was taken today.
    // A failure is shown; the program goes on.
    static void daily(TDM &dm);

    // Backups in the backup folder, newest first.
    static QList<BackupFile> list();
    static BackupSummary summarize(const BackupFile &file);

    // Replaces the open database's content by a backup: pending edits are posted, the
    // current state is backed up first, the copy is written into the open connection in one
    // step (all or nothing), the migration chain brings it up to date and every open dataset
    // is read again, so the windows keep their layout. False (with a message) when nothing
    // was replaced.
    static bool restore(TDM &dm, const QString &backupPath);

    // The rotation rule over backups sorted in any order: the ones to remove, oldest first.
    // `freeBytes` is the free space of the disk; `byFreeSpace` receives how many of the
    // returned ones go only because of the free-space rule.
    static QList<BackupFile> toRemove(QList<BackupFile> backups, const QDateTime &now, qint64 freeBytes,
                                      int *byFreeSpace = nullptr);

    // Free space of the disk holding a folder; tests replace it. An empty function restores
    // the real probe.
    static void setFreeSpaceProbe(std::function<qint64(const QString &dir)> probe);

    static constexpr int KeepLast = 10;
    static constexpr int KeepMonths = 12;
};

} // namespace kes
