#pragma once
// The migration chain: brings the schema and the program's own catalogue rows of the
// database up to the current version ("1.7") at every start. Each step runs only when
// the stored version equals its starting version and ends by storing its target version.
#include <QString>

namespace kes {

class TDM;

inline constexpr const char *CurrentDbVersion = "1.7";

// Runs steps A to G, after a backup of the database when any step will run (no backup, no
// step: the version stays and the reason has been shown). Failures of guarded batches are logged (step A1: shown); a failure
// of an unguarded batch (A3, B2) ends the run and is thrown to the caller.
void Update_data_DB(TDM &dm);

// The stored version; "" for NULL or a table without rows.
QString readDbVersion(TDM &dm);

namespace migration {
// One function per step, exposed so that tests can build databases of older versions.
void stepA(TDM &dm);
void stepB(TDM &dm);
void stepC(TDM &dm);
void stepD(TDM &dm);
void stepE(TDM &dm);
void stepF(TDM &dm);
void stepG(TDM &dm);
} // namespace migration

} // namespace kes
