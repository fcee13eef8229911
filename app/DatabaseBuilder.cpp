/*
 * Builds a new encrypted database from schema.sql and, when seeding is asked for, from every *.sql
 * file of the seed folder in file-name order. Each script runs in its own transaction. All of this
 * goes into a ".part" file beside the target, which is renamed into place only after every script
 * has succeeded. Any failure, including a failed rename, removes the partial file and rethrows,
 * and a failure inside a script is reported with that script's file name.
 */
#include "DatabaseBuilder.h"

#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kes {

namespace {
// Reads the whole file as UTF-8; an unreadable file throws Error naming the path and the reason Qt
// gives.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}
} // namespace

void buildDatabase(const QString &dataDir, const QString &dbPath, const QByteArray &key, bool withSeed,
                   const std::function<void(const QString &file)> &fileDone)
{
    // The folder is made before the existence check, so even a refused build leaves the folder in
    // place.
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    if (QFileInfo::exists(dbPath))
        throw DatabaseError(QStringLiteral("database file \"%1\" already exists").arg(dbPath));
    // The schema comes first so that the seed scripts find their tables; seed files sort by name,
    // e.g. 01_a.sql runs before 02_b.sql.
    QStringList files{QDir(dataDir).filePath(QStringLiteral("schema.sql"))};
    if (withSeed) {
        const QDir seed(QDir(dataDir).filePath(QStringLiteral("seed")));
        for (const QString &name : seed.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << seed.filePath(name);
    }
    // What a killed earlier build left behind is never used: start afresh.
    const QString partial = dbPath + QStringLiteral(".part");
    // A leftover partial file or its journal could make Database::create fail or mix old pages
    // into the build, so both are removed first.
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
    try {
        {
            auto db = Database::create(partial, key);
            for (const QString &file : files) {
                const QString text = readText(file);
                try {
                    Transaction tx(*db);
                    db->execBatch(text);
                    tx.commit();
                } catch (const Error &e) {
                    // Prefixes the message with the script's file name, e.g. "03_x.sql: ...".
                    throw Error(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), e.message()));
                }
                if (fileDone)
                    fileDone(file);
            }
        } // closed before it takes its name
        // The inner scope has already destroyed the database object, so the file is closed when it
        // is renamed.
        if (!QFile::rename(partial, dbPath))
            throw Error(QStringLiteral("Cannot rename \"%1\" to \"%2\"").arg(partial, dbPath));
    } catch (...) {
        // Covers errors from the scripts, from readText and from the rename; the target path
        // itself is never written.
        QFile::remove(partial);
        throw;
    }
}

} // namespace kes
