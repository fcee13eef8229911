#pragma once
// The one place that resolves where the program keeps its files:
//   <root>/Data/db.db, <root>/Data/backup/, <root>/Options.ini, <root>/reports/, <root>/export/
// and log.txt in the working directory. Tests point root and the log folder
// at a temporary folder.
#include <QByteArray>
#include <QString>

namespace kes {

class ProgramFolder
{
public:
    // Folder of the program file unless set otherwise (setRoot, or the environment variable KESTROLAN_HOME).
    static QString root();
    static void setRoot(const QString &dir);

    static QString databaseFile();
    // Backups of the database, beside it.
    static QString backupDir();
    static QString optionsIni();
    static QString reportsDir();
    static QString exportDir();

    // log.txt lives in the working directory unless a folder is set.
    static QString logFile();
    static void setLogDir(const QString &dir);

    // Database password: environment variable KESTROLAN_DB_KEY, else the built-in default.
    // Never logged or shown.
    static QByteArray databaseKey();
};

} // namespace kes
