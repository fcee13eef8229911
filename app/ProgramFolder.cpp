/*
 * Resolves the program's file locations from one root folder, chosen in order: a folder set by
 * setRoot, the KESTROLAN_HOME variable, the program file's folder, or the working directory when
 * no application object exists. Every data path is built from root() at each call, so a later
 * setRoot moves them all. The log folder is set separately.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace kes {

namespace {
// Function-local statics start empty, and empty means no override, so setRoot or setLogDir with an
// empty string restores the default lookup.
QString &rootOverride()
{
    static QString dir;
    return dir;
}
QString &logOverride()
{
    static QString dir;
    return dir;
}
} // namespace

QString ProgramFolder::root()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    // A scratch program folder for developer runs and screenshots.
    const QString env = qEnvironmentVariable("KESTROLAN_HOME");
    if (!env.isEmpty())
        return env;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void ProgramFolder::setRoot(const QString &dir) { rootOverride() = dir; }

QString ProgramFolder::databaseFile() { return QDir(root()).filePath(QStringLiteral("Data/db.db")); }
QString ProgramFolder::backupDir() { return QDir(root()).filePath(QStringLiteral("Data/backup")); }
QString ProgramFolder::optionsIni() { return QDir(root()).filePath(QStringLiteral("Options.ini")); }
QString ProgramFolder::reportsDir() { return QDir(root()).filePath(QStringLiteral("reports")); }
QString ProgramFolder::exportDir() { return QDir(root()).filePath(QStringLiteral("export")); }

QString ProgramFolder::logFile()
{
    const QString dir = logOverride().isEmpty() ? QDir::currentPath() : logOverride();
    return QDir(dir).filePath(QStringLiteral("log.txt"));
}

void ProgramFolder::setLogDir(const QString &dir) { logOverride() = dir; }

QByteArray ProgramFolder::databaseKey()
{
    const QByteArray env = qgetenv("KESTROLAN_DB_KEY");
    if (!env.isEmpty())
        return env;
    return QByteArrayLiteral("_Kolmizantu_5817#");
}

} // namespace kes
