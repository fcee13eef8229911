#pragma once
// Shared test support: a temporary program folder with a fresh copy of a database
// built from the project's schema (and seed), and a message stub that records what
// the user would have seen and answers questions from a script.
#include "DataModule.h"
#include "Messages.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace kes::test {

class ScriptedMessages : public kes::Messages
{
public:
    void information(const QString &text) override { shown << text; }
    bool confirm(const QString &text) override
    {
        asked << text;
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    void error(const QString &text) override { errors << text; }

    QStringList shown;
    QStringList asked;
    QStringList errors;
    QList<bool> answers;
    bool defaultAnswer = true;
};

class TempProgram
{
public:
    enum Content { SchemaOnly, SchemaAndSeed, NoDatabase };
    explicit TempProgram(Content content = SchemaAndSeed);
    ~TempProgram();

    QString dir() const { return m_dir.path(); }
    QString databaseFile() const;
    ScriptedMessages &messages() { return m_messages; }
    // The data module over the folder's database, created on first use.
    kes::TDM &dm();
    kes::Database &db() { return dm().db(); }
    // Runs the migration chain.
    void migrate();
    // Lines of log.txt (without time stamps).
    QStringList logMessages() const;

private:
    QTemporaryDir m_dir;
    ScriptedMessages m_messages;
    std::unique_ptr<kes::TDM> m_dm;
};

// Path of the project's data folder (schema and seed).
QString projectDataDir();

// Writes `bytes` to `dir`/`name` and returns its path.
QString writtenFile(const QString &dir, const QString &name, const QByteArray &bytes);
// Writes `dir`/`name`: the header line of the file `headerOf` followed by `lines`; returns
// its path (an import file of the sample's layout with lines of the test's own).
QString fileWithHeaderOf(const QString &headerOf, const QString &dir, const QString &name, const QByteArray &lines);

} // namespace kes::test
