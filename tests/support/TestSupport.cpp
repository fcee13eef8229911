/*
 * Gives each test a temporary program folder that holds a copy of a database template built once
 * per process, plus helpers that write files for tests. TempProgram points ProgramFolder's root
 * and log folder at its own temporary folder while it lives and clears them when it is destroyed.
 * It creates the data module only on first use and reads the log back without time stamps.
 */
#include "support/TestSupport.h"

#include "DatabaseBuilder.h"
#include "ProgramFolder.h"
#include "Update_DB.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace kes::test {

QString projectDataDir() { return QStringLiteral(KESTROLAN_SOURCE_DATA_DIR); }

QString writtenFile(const QString &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    // A failed open or a short write aborts the whole test process instead of returning a path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString fileWithHeaderOf(const QString &headerOf, const QString &dir, const QString &name, const QByteArray &lines)
{
    QFile header(headerOf);
    if (!header.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(headerOf));
    // readLine keeps the header's trailing newline, so `lines` starts on a line of its own.
    return writtenFile(dir, name, header.readLine() + lines);
}

namespace {
// One built copy per content kind per test process; each TempProgram copies it.
QString templateFile(TempProgram::Content content)
{
    // The static folder lives until the process ends, so each content kind is built at most once
    // and every later call returns the same file.
    static QTemporaryDir cache;
    const QString path = cache.filePath(content == TempProgram::SchemaOnly ? QStringLiteral("schema.db") : QStringLiteral("seed.db"));
    if (!QFile::exists(path))
        kes::buildDatabase(projectDataDir(), path, kes::ProgramFolder::databaseKey(), content == TempProgram::SchemaAndSeed);
    return path;
}
} // namespace

TempProgram::TempProgram(Content content)
{
    kes::ProgramFolder::setRoot(m_dir.path());
    kes::ProgramFolder::setLogDir(m_dir.path());
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    // NoDatabase leaves the Data folder empty.
    if (content != NoDatabase)
        QFile::copy(templateFile(content), databaseFile());
}

TempProgram::~TempProgram()
{
    // The data module is destroyed while ProgramFolder still points here; m_dir is removed only
    // after this body runs.
    m_dm.reset();
    kes::ProgramFolder::setRoot(QString());
    kes::ProgramFolder::setLogDir(QString());
}

QString TempProgram::databaseFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("Data/db.db")); }

kes::TDM &TempProgram::dm()
{
    if (!m_dm)
        m_dm = std::make_unique<kes::TDM>(m_messages);
    return *m_dm;
}

void TempProgram::migrate() { kes::Update_data_DB(dm()); }

QStringList TempProgram::logMessages() const
{
    QFile f(kes::ProgramFolder::logFile());
    QStringList out;
    // A missing log file yields an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line.section(QLatin1Char(' '), 2); // drop "dd.mm.yyyy hh:mm:ss"
    return out;
}

} // namespace kes::test
