#pragma once
// Builds the shipped database: an encrypted file holding the schema of data/schema.sql
// (the state before the migration chain) and the reference rows of data/seed/*.sql.
#include <QByteArray>
#include <QString>

namespace kes {

// Creates `dbPath` (and its folder). Throws Error when the file exists or a statement fails;
// a half-built file is removed.
void buildDatabase(const QString &dataDir, const QString &dbPath, const QByteArray &key, bool withSeed = true);

} // namespace kes
