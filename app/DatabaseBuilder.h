#pragma once
// Builds the shipped database: an encrypted file holding the schema of data/schema.sql
// (the state before the migration chain) and the reference rows of data/seed/*.sql.
#include <QByteArray>
#include <QString>
#include <functional>

namespace kes {

// Creates `dbPath` (and its folder). The database is built in a temporary file beside it and
// renamed to `dbPath` only when complete, so a build stopped at any point (an error, or the
// process killed) never leaves a file that a later start would take for the shipped one.
// Throws Error when the file exists or a statement fails. `fileDone` is told each schema or
// seed file once it is in.
void buildDatabase(const QString &dataDir, const QString &dbPath, const QByteArray &key, bool withSeed = true,
                   const std::function<void(const QString &file)> &fileDone = {});

} // namespace kes
