#pragma once
// One farm handed over between advisers: every row of a client across all years and all
// tables that belong to a client, in one farm file "<farm number> <name>.kgosp".
//
// The farm file is a short plain-text preamble (a marker, the format and program version,
// the payload's length and SHA-256) followed by an SQLite database encrypted with the
// program's database key. The preamble tells a foreign, truncated or damaged file and a file
// of a newer program apart before anything is decrypted; the farm number, name and years
// live only inside the encrypted part (table t_kgosp_naglowek).
//
// Import runs in stages: read the file into a FarmData, review it against the database
// (reference codes matched, links checked: any problem refuses the import), then write it in
// one transaction, either as a new client (new ids everywhere, every internal link
// re-pointed) or over the years present in the file of an existing client.
//
// Links inside a farm: plot applications point at their plot (id_plan_nawozovy) and a mineral
// application at the farm's mineral row (id_naw_mineral), contract lines at their contract
// (id_contract); these are re-pointed to the new ids. Natural fertilisers are named by their
// code (t_list_natural.id, also in applications, contract lines and id_ob_przed), which is the
// same in every farm and year and stays as it is. Reference rows are matched by their codes:
// years by their text, the commune by its register code, voivodeship and district by their
// codes, catalogue rows (animal types, crops, soils, terms...) by their ids.
#include "db/Errors.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kes {

class Database;
class TDM;

// Refusal of an export or import; the message is the Polish text shown to the user.
class FarmTransferError : public Error
{
public:
    using Error::Error;
    QString className() const override { return QStringLiteral("EFarmTransfer"); }
};

struct FarmTable
{
    QString name;
    QString createSql;   // the table's CREATE statement in the source database
    QStringList columns;
    QList<QVariantList> rows;
    int column(const QString &name) const; // -1 when absent
};

struct FarmData
{
    int format = 1;
    QString programVersion;
    QString dbVersion;      // t_options.prog_ver of the source
    QDateTime exported;
    QString codeFirm;
    QString nameFirm;
    qint64 clientId = 0;    // id of the client in the source
    QHash<qint64, QString> yearById; // source t_year ids used by the rows -> year text
    QString communeCode;    // t_Gmina.Code of the client's commune, "" when none
    QString communeName;
    QList<FarmTable> tables; // t_info first, parents before their children

    const FarmTable *table(const QString &name) const;
    QStringList years() const; // calendar years of the per-year rows, ascending
};

// Counts shown for one farming year of a farm.
struct FarmYearCounts
{
    QString year;
    int herd = 0, natural = 0, mineral = 0, plots = 0, naturalApplications = 0, mineralApplications = 0, contracts = 0,
        contractLines = 0, storage = 0;
};

struct ExistingFarm
{
    qint64 id = 0;
    QString codeFirm;
    QString nameFirm;
    QList<FarmYearCounts> years;
};

struct FarmReview
{
    QList<FarmYearCounts> file;      // per year of the file
    QList<ExistingFarm> existing;    // clients of the database with the same farm number
    QStringList problems;            // non-empty: the import is refused
};

enum class FarmImportMode { Add, ReplaceYears };

namespace farm {

// Per-client tables in the order they are written (parents first); t_info is the client.
QStringList tableNames();

// Every row of a client in the program's database.
FarmData read(Database &db, qint64 clientId);
// Writes the farm file (replacing an existing file only when complete). Throws FarmTransferError.
void writeFile(const FarmData &data, const QString &path);
// Reads a farm file. Throws FarmTransferError with the message for a foreign, truncated or
// damaged file, a file of a newer program and a file encrypted with another key.
FarmData readFile(const QString &path);

// Rows of the farm that point at each other inconsistently, in Polish; empty when all is well.
QStringList checkLinks(const FarmData &data);
QList<FarmYearCounts> countByYear(const FarmData &data);

FarmReview review(Database &db, const FarmData &data);
// Writes the farm in one transaction and returns the client id written to. Throws
// FarmTransferError (the review's problems) or DatabaseError; nothing is written then.
qint64 importRows(Database &db, const FarmData &data, FarmImportMode mode, qint64 targetClient = 0);

// "<farm number> <name>.kgosp" with characters that file names cannot hold replaced.
QString fileName(const QString &codeFirm, const QString &nameFirm);

// Commands with their messages (the dialogs only choose files and options).
// Export of a client; false when nothing was written.
bool exportCommand(TDM &dm, qint64 clientId, const QString &path);
// Import after the review: backup, write, reload the pages, move to the client written.
// False when nothing was written.
bool importCommand(TDM &dm, const FarmData &data, FarmImportMode mode, qint64 targetClient = 0);

} // namespace farm

} // namespace kes
