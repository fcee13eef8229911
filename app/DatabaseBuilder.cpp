#include "DatabaseBuilder.h"

#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kes {

namespace {
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}
} // namespace

void buildDatabase(const QString &dataDir, const QString &dbPath, const QByteArray &key, bool withSeed)
{
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    QStringList files{QDir(dataDir).filePath(QStringLiteral("schema.sql"))};
    if (withSeed) {
        const QDir seed(QDir(dataDir).filePath(QStringLiteral("seed")));
        for (const QString &name : seed.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            files << seed.filePath(name);
    }
    try {
        auto db = Database::create(dbPath, key);
        for (const QString &file : files) {
            const QString text = readText(file);
            try {
                Transaction tx(*db);
                db->execBatch(text);
                tx.commit();
            } catch (const Error &e) {
                throw Error(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), e.message()));
            }
        }
    } catch (...) {
        QFile::remove(dbPath);
        throw;
    }
}

} // namespace kes
