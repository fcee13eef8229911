/*
 * Moves one client's farm data between databases through a single file. read gathers the client's
 * t_info row, the rows of each declared table that belong to it either directly through id_info or
 * through a parent row, the texts of the year ids used, and the commune code. writeFile stores all
 * of this in an encrypted temporary database and writes it behind a text preamble that holds its
 * size and SHA-256; readFile checks that preamble and loads the tables back. checkLinks and review
 * test the data against itself and against the target database. importRows then inserts it,
 * rewriting year, client, parent and link keys to the values used in the target; exportCommand and
 * importCommand wrap these steps with messages, a backup and a reload of the open datasets.
 */
#include "FarmTransfer.h"

#include "Backup.h"
#include "Clock.h"
#include "DataModule.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "db/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QVersionNumber>
#include <map>

namespace kes {

namespace {

// ------------------------------------------------------------------ table declarations

struct RefLink
{
    // Column holding the id of a catalogue row; review checks that the id exists in `table` of the
    // target database, and importRows copies the value unchanged.
    const char *column;
    const char *table;  // reference table, matched by its id
    const char *what;   // Polish name of the reference row
};

// Column holding the key of a row in another farm table of the same file. checkLinks requires that
// row to be in the file, and importRows rewrites the value to the key the row was given in the
// target; 0 or null means no link.
struct IdLink
{
    const char *column;
    const char *table;  // farm table whose key the column holds
    const char *what;
};

// One exported table. Rows with no parentColumn belong to the client through id_info; the others
// belong to it through parentColumn, which points at rows of parentTable that do.
struct TableSpec
{
    const char *name;
    const char *what;          // Polish name of the rows
    const char *parentColumn;  // nullptr: a table of the client (id_info, id_year)
    const char *parentTable;
    // Catalogue references, checked on review and copied as they are.
    std::vector<RefLink> refs;
    // Links to other farm tables, remapped on import.
    std::vector<IdLink> links;
};

// The order is a rule: a table comes after any table it points to (t_contract before
// t_contract_detail, t_plan_nawozovy and t_list_mineral_nitr_fert before the application details).
// importRows inserts in this order and fills its key map as it goes, and ReplaceYears deletes in
// reverse so that children go while their parents can still be selected.
const std::vector<TableSpec> &specs()
{
    static const std::vector<TableSpec> s = {
        {"t_obrot_stada", "obrót stada", nullptr, nullptr, {{"id_type_animal", "t_type_animal", "typ zwierząt"}}, {}},
        {"List_os_3", "rejestr zwierząt", nullptr, nullptr, {}, {}},
        {"t_obrot_stada_2", "odcinki rejestru zwierząt", nullptr, nullptr, {{"id_type_animal", "t_type_animal", "typ zwierząt"}}, {}},
        {"t_list_natural",
         "nawozy naturalne",
         nullptr,
         nullptr,
         {{"id_natural_fert", "t_natural_fert", "rodzaj nawozu naturalnego"},
          {"id_group_ob_przed", "t_group_ob_przed", "grupa nawozów naturalnych"}},
         {}},
        {"t_list_mineral_nitr_fert", "nawozy mineralne", nullptr, nullptr, {}, {}},
        {"t_contract", "umowy zbycia", nullptr, nullptr, {}, {}},
        {"t_contract_detail", "pozycje umów zbycia", "id_contract", "t_contract", {}, {}},
        {"t_plan_nawozovy",
         "działki planu nawożenia",
         nullptr,
         nullptr,
         {{"id_uprawa", "t_culture", "uprawa"},
          {"id_type_plant", "t_type_plant", "rodzaj rośliny"},
          {"id_kat_gleby", "t_soil_category", "kategoria gleby"},
          {"id_z_P2O5", "t_content_comp", "klasa zasobności"},
          {"id_z_K2O", "t_content_comp", "klasa zasobności"},
          {"id_z_Mg", "t_content_comp", "klasa zasobności"},
          {"id_z_pH", "t_type_acidity", "klasa odczynu"},
          {"id_rod_przed", "t_quantity_n_after_legumes", "rodzaj przedplonu"}},
         {}},
        {"t_plan_nawozovy_natural_detail",
         "zastosowania nawozów naturalnych",
         "id_plan_nawozovy",
         "t_plan_nawozovy",
         {{"id_term", "t_term", "termin stosowania"}},
         {}},
        {"t_plan_nawozovy_mineral_detail",
         "zastosowania nawozów mineralnych",
         "id_plan_nawozovy",
         "t_plan_nawozovy",
         {{"id_term", "t_term", "termin stosowania"}},
         {{"id_naw_mineral", "t_list_mineral_nitr_fert", "nawóz mineralny"}}},
        {"t_plita_obornika", "składowanie nawozów naturalnych", nullptr, nullptr, {}, {}},
    };
    return s;
}

// Case-insensitive linear search; returns nullptr for t_info and for any table not declared.
const TableSpec *specOf(const QString &table)
{
    for (const TableSpec &s : specs())
        if (table.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Falls back to the table name itself for unknown tables.
QString whatOf(const QString &table)
{
    if (const TableSpec *s = specOf(table))
        return QString::fromUtf8(s->what);
    return table == QLatin1String("t_info") ? QStringLiteral("dane gospodarstwa") : table;
}

// First line of every farm file, followed by '\n'; readFile calls any file without it foreign.
const char *Marker = "KESTROLAN-GOSPODARSTWO";
// Written into each preamble; readFile refuses a file whose format number is higher than this.
constexpr int Format = 1;
// Name/value pairs of the header, stored inside the payload beside the farm tables.
const char *HeaderTable = "t_kgosp_naglowek";
// Maps the source database's year ids to their texts, since the same year has different ids in
// different databases.
const char *YearTable = "t_kgosp_rok";
// Holds at most one row: the code and name of the client's commune.
const char *CommuneTable = "t_kgosp_gmina";

// Doubles embedded quotes and wraps the name, e.g. a"b becomes "a""b", so a name can be put into
// SQL text.
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The key column that the engine hands out (an INTEGER PRIMARY KEY); "" when the table has none.
QString integerKey(Database &db, const QString &table)
{
    // Counts every primary-key column; a composite key such as (a, b) gives 2 and so an empty
    // result, as does a single key whose type is not INTEGER.
    Statement st(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    QString key;
    int keys = 0;
    while (st.step()) {
        if (st.value(QStringLiteral("pk")).toInt() > 0) {
            ++keys;
            if (st.value(QStringLiteral("type")).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                key = st.value(QStringLiteral("name")).toString();
        }
    }
    return keys == 1 ? key : QString();
}

// Key column of a farm table as declared in its CREATE statement (file side).
QString integerKeyOf(const FarmTable &t)
{
    if (t.columns.contains(QStringLiteral("id_1")))
        return QStringLiteral("id_1"); // t_list_natural: id is the fertiliser code
    // Tables with neither column have no key and are left out of the key checks.
    return t.columns.contains(QStringLiteral("id")) ? QStringLiteral("id") : QString();
}

// A null value and an invalid, default-constructed one mean the same here: no value.
bool isNone(const QVariant &v) { return v.isNull() || !v.isValid(); }

// `where` is pasted into the SQL as text and `params` are bound to its placeholders. The CREATE
// statement is kept so writeFile can rebuild the same table, and each row holds its values in the
// order of `columns`, read in rowid order.
FarmTable readTable(Database &db, const QString &name, const QString &where, const QVariantList &params)
{
    FarmTable t;
    t.name = name;
    t.createSql = db.scalar(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"), {name}).toString();
    t.columns = db.columns(name);
    Statement st(db, QStringLiteral("select * from %1 where %2 order by rowid").arg(quoted(name), where));
    st.bindAll(params);
    while (st.step()) {
        QVariantList row;
        row.reserve(t.columns.size());
        for (int i = 0; i < t.columns.size(); ++i)
            row << st.value(i);
        t.rows << row;
    }
    return t;
}

// Hex text, so the result can be compared directly with the sha256= line of the preamble.
QByteArray sha256(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

QString shownName(const QString &path) { return QFileInfo(path).fileName(); }

} // namespace

// Case-insensitive; -1 when the table has no such column.
int FarmTable::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FarmTable *FarmData::table(const QString &name) const
{
    for (const FarmTable &t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// t_info is skipped because its id_year is the client's chosen year, not a year holding data. Ids
// without a text in yearById are ignored, and the result is unique and sorted by number, e.g.
// {"2024","2023"} gives "2023","2024".
QStringList FarmData::years() const
{
    QSet<QString> found;
    for (const FarmTable &t : tables) {
        if (t.name == QLatin1String("t_info"))
            continue;
        const int c = t.column(QStringLiteral("id_year"));
        if (c < 0)
            continue;
        for (const QVariantList &row : t.rows)
            if (!isNone(row.at(c)) && yearById.contains(row.at(c).toLongLong()))
                found.insert(yearById.value(row.at(c).toLongLong()));
    }
    QStringList out(found.begin(), found.end());
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return out;
}

namespace farm {

// t_info first, then the declared tables in specs order; readFile uses this list, so other tables
// in a file are ignored.
QStringList tableNames()
{
    QStringList names{QStringLiteral("t_info")};
    for (const TableSpec &s : specs())
        names << QLatin1String(s.name);
    return names;
}

// Collects the client's data from db; the result is what writeFile stores and what review uses to
// describe a client already present.
FarmData read(Database &db, qint64 clientId)
{
    FarmData data;
    data.programVersion = QStringLiteral(KESTROLAN_VERSION);
    data.dbVersion = db.scalar(QStringLiteral("select prog_ver from t_options")).toString();
    data.exported = Clock::now();
    data.clientId = clientId;

    // Exactly one row must match, otherwise there is no client to export.
    FarmTable info = readTable(db, QStringLiteral("t_info"), QStringLiteral("id = ?"), {clientId});
    if (info.rows.size() != 1)
        throw FarmTransferError(QStringLiteral("Nie znaleziono wybranego gospodarstwa w bazie danych."));
    // The commune id only has meaning in this database, so its code and name are carried as well,
    // and the importer finds its own commune by code.
    data.codeFirm = info.rows.first().at(info.column(QStringLiteral("code_firm"))).toString();
    data.nameFirm = info.rows.first().at(info.column(QStringLiteral("name_firm"))).toString();
    const QVariant place = info.rows.first().at(info.column(QStringLiteral("id_place")));
    if (!isNone(place)) {
        const QList<QVariantMap> commune = db.selectAll(QStringLiteral("select Code, Name from t_Gmina where id = ?"), {place});
        if (!commune.isEmpty()) {
            data.communeCode = commune.first().value(QStringLiteral("Code")).toString();
            data.communeName = commune.first().value(QStringLiteral("Name")).toString();
        }
    }
    data.tables << info;

    // Tables missing from db are skipped. Child tables are filtered through their parent, e.g.
    // t_contract_detail rows whose id_contract is a contract of this client.
    for (const TableSpec &s : specs()) {
        const QString name = QLatin1String(s.name);
        if (!db.tableExists(name))
            continue; // an old database may lack the storage table
        if (s.parentColumn)
            data.tables << readTable(db, name,
                                     QStringLiteral("%1 in (select id from %2 where id_info = ?)")
                                         .arg(quoted(QLatin1String(s.parentColumn)), quoted(QLatin1String(s.parentTable))),
                                     {clientId});
        else
            data.tables << readTable(db, name, QStringLiteral("id_info = ?"), {clientId});
    }

    // Includes t_info, so the client's chosen year also gets a text.
    QSet<qint64> yearIds;
    for (const FarmTable &t : std::as_const(data.tables)) {
        const int c = t.column(QStringLiteral("id_year"));
        if (c >= 0)
            for (const QVariantList &row : t.rows)
                if (!isNone(row.at(c)))
                    yearIds.insert(row.at(c).toLongLong());
    }
    // An id with no t_year row stays out of yearById; checkLinks then reports the rows that use
    // it.
    for (qint64 id : std::as_const(yearIds)) {
        const QVariant year = db.scalar(QStringLiteral("select year from t_year where id = ?"), {id});
        if (!isNone(year))
            data.yearById.insert(id, year.toString());
    }
    return data;
}

// Builds the payload as an encrypted database in a temporary folder, then writes preamble plus
// payload bytes to `path`.
void writeFile(const FarmData &data, const QString &path)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw FarmTransferError(QStringLiteral("Nie można utworzyć pliku tymczasowego."));
    const QString payloadPath = work.filePath(QStringLiteral("farm.db"));
    {
        std::unique_ptr<Database> out = Database::create(payloadPath, ProgramFolder::databaseKey());
        Transaction tx(*out);
        // The header repeats the preamble data and adds the export time, the client and the list
        // of years.
        out->exec(QStringLiteral("CREATE TABLE %1 (name TEXT PRIMARY KEY, value TEXT)").arg(QLatin1String(HeaderTable)));
        const QList<QPair<QString, QString>> header = {
            {QStringLiteral("format"), QString::number(data.format)},
            {QStringLiteral("program"), data.programVersion},
            {QStringLiteral("prog_ver"), data.dbVersion},
            {QStringLiteral("data_eksportu"), data.exported.toString(Qt::ISODate)},
            {QStringLiteral("code_firm"), data.codeFirm},
            {QStringLiteral("name_firm"), data.nameFirm},
            {QStringLiteral("id_info"), QString::number(data.clientId)},
            {QStringLiteral("lata"), data.years().join(QLatin1Char(','))},
        };
        for (const auto &kv : header)
            out->exec(QStringLiteral("insert into %1 (name, value) values (?, ?)").arg(QLatin1String(HeaderTable)), {kv.first, kv.second});
        out->exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, year TEXT)").arg(QLatin1String(YearTable)));
        for (auto it = data.yearById.begin(); it != data.yearById.end(); ++it)
            out->exec(QStringLiteral("insert into %1 (id, year) values (?, ?)").arg(QLatin1String(YearTable)), {it.key(), it.value()});
        out->exec(QStringLiteral("CREATE TABLE %1 (Code TEXT, Name TEXT)").arg(QLatin1String(CommuneTable)));
        if (!data.communeCode.isEmpty())
            out->exec(QStringLiteral("insert into %1 (Code, Name) values (?, ?)").arg(QLatin1String(CommuneTable)),
                      {data.communeCode, data.communeName});
        for (const FarmTable &t : data.tables) {
            // Each table is recreated from its original CREATE statement, so the file keeps the
            // source's columns and types.
            out->exec(t.createSql);
            QStringList cols, marks;
            for (const QString &c : t.columns) {
                cols << quoted(c);
                marks << QStringLiteral("?");
            }
            // One prepared insert per table, reset and rebound for each row.
            Statement ins(*out, QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(quoted(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
            for (const QVariantList &row : t.rows) {
                ins.reset();
                ins.bindAll(row);
                ins.step();
            }
        }
        // The closing brace after this destroys the database, so the payload file is complete
        // before it is read back as bytes.
        tx.commit();
    }

    QFile payloadFile(payloadPath);
    if (!payloadFile.open(QIODevice::ReadOnly))
        throw FarmTransferError(QStringLiteral("Nie można odczytać pliku tymczasowego."));
    const QByteArray payload = payloadFile.readAll();
    payloadFile.close();

    // Preamble: the marker line, then key=value lines, then an empty line. readFile finds the
    // payload after the first "\n\n".
    QByteArray preamble;
    preamble += QByteArray(Marker) + '\n';
    preamble += "format=" + QByteArray::number(Format) + '\n';
    preamble += "program=" + data.programVersion.toUtf8() + '\n';
    preamble += "rozmiar=" + QByteArray::number(payload.size()) + '\n';
    preamble += "sha256=" + sha256(payload) + '\n';
    preamble += '\n';

    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed save
    // leaves any earlier file at `path` as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(preamble) != preamble.size() || out.write(payload) != payload.size()
        || !out.commit())
        throw FarmTransferError(QStringLiteral("Nie można zapisać pliku „%1”: %2.").arg(shownName(path), out.errorString()));
}

// Reverses writeFile. Each failure is a FarmTransferError with a message about a foreign file, a
// damaged file, a newer program or a different key.
FarmData readFile(const QString &path)
{
    const QString name = shownName(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FarmTransferError(QStringLiteral("Nie można otworzyć pliku „%1”.").arg(name));
    const QByteArray bytes = file.readAll();
    file.close();

    const QString foreign = QStringLiteral("Plik „%1” nie jest plikiem gospodarstwa programu Kestrolan.").arg(name);
    const QString damaged = QStringLiteral("Plik „%1” jest niekompletny albo uszkodzony. Poproś o ponowne wyeksportowanie "
                                           "gospodarstwa.")
                                .arg(name);
    if (!bytes.startsWith(QByteArray(Marker) + '\n'))
        throw FarmTransferError(foreign);
    // The preamble must end within the first 4096 bytes; a longer or unterminated one counts as
    // damaged.
    const int end = bytes.indexOf("\n\n");
    if (end < 0 || end > 4096)
        throw FarmTransferError(damaged);
    QHash<QByteArray, QByteArray> fields;
    // mid(1) skips the marker line; lines without '=' or starting with it are ignored.
    for (const QByteArray &line : bytes.left(end).split('\n').mid(1)) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            fields.insert(line.left(eq), line.mid(eq + 1));
    }
    bool okFormat = false, okSize = false;
    const int format = fields.value("format").toInt(&okFormat);
    const qint64 size = fields.value("rozmiar").toLongLong(&okSize);
    const QString program = QString::fromUtf8(fields.value("program"));
    // format and rozmiar must be numbers, program must be non-empty and sha256 present; anything
    // else is damaged.
    if (!okFormat || !okSize || program.isEmpty() || !fields.contains("sha256"))
        throw FarmTransferError(damaged);
    const QVersionNumber ours = QVersionNumber::fromString(QStringLiteral(KESTROLAN_VERSION));
    // QVersionNumber compares part by part, so 2.10 counts as newer than 2.9.
    if (format > Format || QVersionNumber::fromString(program) > ours)
        throw FarmTransferError(QStringLiteral("Plik „%1” zapisała nowsza wersja programu (%2) niż ta (%3). Zaktualizuj "
                                               "program, aby wczytać to gospodarstwo.")
                                    .arg(name, program, ours.toString()));
    // The size check catches a truncated copy before the hash is computed.
    const QByteArray payload = bytes.mid(end + 2);
    if (payload.size() != size || sha256(payload) != fields.value("sha256"))
        throw FarmTransferError(damaged);

    QTemporaryDir work;
    const QString payloadPath = work.filePath(QStringLiteral("farm.db"));
    {
        QFile out(payloadPath);
        // The payload is written out as a file because Database opens files by path.
        if (!work.isValid() || !out.open(QIODevice::WriteOnly) || out.write(payload) != payload.size())
            throw FarmTransferError(QStringLiteral("Nie można utworzyć pliku tymczasowego."));
    }
    std::unique_ptr<Database> db;
    try {
        db = Database::open(payloadPath, ProgramFolder::databaseKey());
    } catch (const std::exception &) {
        // The checksum holds, so the content is as written: another key encrypted it.
        throw FarmTransferError(QStringLiteral("Pliku „%1” nie można odczytać: zaszyfrowano go innym kluczem niż bazę "
                                               "danych tego programu.")
                                    .arg(name));
    }

    FarmData data;
    try {
        // The checksum covers the bytes, but the database inside must still pass its own check and
        // contain the header and t_info.
        if (db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok")
            || !db->tableExists(QLatin1String(HeaderTable)) || !db->tableExists(QStringLiteral("t_info")))
            throw FarmTransferError(damaged);
        QHash<QString, QString> header;
        for (const QVariantMap &row : db->selectAll(QStringLiteral("select name, value from %1").arg(QLatin1String(HeaderTable))))
            header.insert(row.value(QStringLiteral("name")).toString(), row.value(QStringLiteral("value")).toString());
        // Missing header keys give an empty text or 0.
        data.format = header.value(QStringLiteral("format")).toInt();
        data.programVersion = header.value(QStringLiteral("program"));
        data.dbVersion = header.value(QStringLiteral("prog_ver"));
        data.exported = QDateTime::fromString(header.value(QStringLiteral("data_eksportu")), Qt::ISODate);
        data.codeFirm = header.value(QStringLiteral("code_firm"));
        data.nameFirm = header.value(QStringLiteral("name_firm"));
        data.clientId = header.value(QStringLiteral("id_info")).toLongLong();
        for (const QVariantMap &row : db->selectAll(QStringLiteral("select id, year from %1").arg(QLatin1String(YearTable))))
            data.yearById.insert(row.value(QStringLiteral("id")).toLongLong(), row.value(QStringLiteral("year")).toString());
        const QList<QVariantMap> commune = db->selectAll(QStringLiteral("select Code, Name from %1").arg(QLatin1String(CommuneTable)));
        if (!commune.isEmpty()) {
            data.communeCode = commune.first().value(QStringLiteral("Code")).toString();
            data.communeName = commune.first().value(QStringLiteral("Name")).toString();
        }
        for (const QString &table : tableNames()) {
            if (!db->tableExists(table))
                continue;
            // The where text "1" selects every row of the table.
            FarmTable t = readTable(*db, table, QStringLiteral("1"), {});
            data.tables << t;
        }
    } catch (const FarmTransferError &) {
        throw;
    } catch (const std::exception &) {
        throw FarmTransferError(damaged);
    }
    return data;
}

// Checks the file data against itself; returns the messages found, with no duplicates, and an
// empty list when the data is consistent.
QStringList checkLinks(const FarmData &data)
{
    QStringList problems;
    // Keeps one message per kind and table even when many rows share the fault.
    auto add = [&problems](const QString &text) {
        if (!problems.contains(text))
            problems << text;
    };
    // The owner checks below compare against clientId, so without exactly one matching t_info row
    // they cannot run, and the check stops here.
    const FarmTable *info = data.table(QStringLiteral("t_info"));
    if (!info || info->rows.size() != 1 || info->column(QStringLiteral("id")) < 0
        || info->rows.first().at(info->column(QStringLiteral("id"))).toLongLong() != data.clientId) {
        add(QStringLiteral("Plik nie zawiera dokładnie jednego gospodarstwa zgodnego z nagłówkiem."));
        return problems;
    }

    // Keys of every table, and the year of each key.
    QHash<QString, QHash<qint64, QVariant>> yearOfKey;
    // First pass: for each table with a key, map each key to that row's id_year (or an invalid
    // value when the table has none). A null or repeated key is reported.
    for (const FarmTable &t : data.tables) {
        const QString key = integerKeyOf(t);
        const int k = t.column(key);
        const int y = t.column(QStringLiteral("id_year"));
        if (k < 0 || t.name == QLatin1String("t_info"))
            continue;
        QHash<qint64, QVariant> &keys = yearOfKey[t.name];
        for (const QVariantList &row : t.rows) {
            if (isNone(row.at(k)) || keys.contains(row.at(k).toLongLong()))
                add(QStringLiteral("%1: powtórzony albo pusty identyfikator wiersza.").arg(whatOf(t.name)));
            keys.insert(row.at(k).toLongLong(), y >= 0 ? row.at(y) : QVariant());
        }
    }

    // Second pass over the declared tables: each row's year, owner, parent and links.
    for (const FarmTable &t : data.tables) {
        if (t.name == QLatin1String("t_info"))
            continue;
        const TableSpec *decl = specOf(t.name);
        if (!decl)
            continue;
        const QString what = QString::fromUtf8(decl->what);
        const int y = t.column(QStringLiteral("id_year"));
        const int owner = t.column(QStringLiteral("id_info"));
        const int parent = decl->parentColumn ? t.column(QLatin1String(decl->parentColumn)) : -1;
        for (const QVariantList &row : t.rows) {
            if (y >= 0 && !isNone(row.at(y)) && !data.yearById.contains(row.at(y).toLongLong()))
                add(QStringLiteral("%1: wiersz ma rok gospodarczy, którego nie ma w pliku.").arg(what));
            // Only top-level tables carry id_info; child rows reach the client through their
            // parent.
            if (!decl->parentColumn && (owner < 0 || row.at(owner).toLongLong() != data.clientId))
                add(QStringLiteral("%1: wiersz należy do innego gospodarstwa niż zapisane w pliku.").arg(what));
            if (decl->parentColumn) {
                const QHash<qint64, QVariant> &parents = yearOfKey.value(QLatin1String(decl->parentTable));
                // The parent must be a row of the parent table in this file, found through the key
                // map of the first pass.
                if (parent < 0 || isNone(row.at(parent)) || !parents.contains(row.at(parent).toLongLong()))
                    add(QStringLiteral("%1: wiersz wskazuje na %2, których nie ma w pliku.")
                            .arg(what, whatOf(QLatin1String(decl->parentTable))));
            }
            for (const IdLink &link : decl->links) {
                const int c = t.column(QLatin1String(link.column));
                // A null or 0 link means nothing was chosen and is not checked.
                if (c < 0 || isNone(row.at(c)) || row.at(c).toLongLong() == 0)
                    continue;
                const QHash<qint64, QVariant> &targets = yearOfKey.value(QLatin1String(link.table));
                if (!targets.contains(row.at(c).toLongLong())) {
                    add(QStringLiteral("%1: %2 o identyfikatorze %3 nie istnieje w pliku.")
                            .arg(what, QString::fromUtf8(link.what), row.at(c).toString()));
                } else if (parent >= 0) {
                    // An application uses a fertiliser of its plot's year.
                    const QVariant plotYear = yearOfKey.value(QLatin1String(decl->parentTable)).value(row.at(parent).toLongLong());
                    const QVariant linkYear = targets.value(row.at(c).toLongLong());
                    if (plotYear.toLongLong() != linkYear.toLongLong())
                        add(QStringLiteral("%1: %2 pochodzi z innego roku gospodarczego niż działka.")
                                .arg(what, QString::fromUtf8(link.what)));
                }
            }
        }
    }
    return problems;
}

// Counts rows per year text for each kind of data. A child row takes the year of its parent, and
// the std::map keyed by the numeric year returns the years in ascending order.
QList<FarmYearCounts> countByYear(const FarmData &data)
{
    std::map<int, FarmYearCounts> byYear;
    auto yearText = [&data](const QVariant &id) { return data.yearById.value(id.toLongLong()); };
    // Year of each plot and contract, for the rows that hang below them.
    QHash<QString, QHash<qint64, QString>> parentYear;
    // Key to year text for each table that has both a key and id_year, used below for the child
    // rows.
    for (const FarmTable &t : data.tables) {
        if (t.name == QLatin1String("t_info"))
            continue;
        const int y = t.column(QStringLiteral("id_year"));
        const int k = t.column(integerKeyOf(t));
        if (y >= 0 && k >= 0)
            for (const QVariantList &row : t.rows)
                parentYear[t.name].insert(row.at(k).toLongLong(), yearText(row.at(y)));
    }
    for (const FarmTable &t : data.tables) {
        if (t.name == QLatin1String("t_info"))
            continue;
        const TableSpec *decl = specOf(t.name);
        const int y = t.column(QStringLiteral("id_year"));
        const int parent = decl && decl->parentColumn ? t.column(QLatin1String(decl->parentColumn)) : -1;
        for (const QVariantList &row : t.rows) {
            QString year;
            if (parent >= 0)
                year = parentYear.value(QLatin1String(decl->parentTable)).value(row.at(parent).toLongLong());
            else if (y >= 0)
                year = yearText(row.at(y));
            // Rows whose year cannot be found are left out of every count.
            if (year.isEmpty())
                continue;
            FarmYearCounts &c = byYear[year.toInt()];
            c.year = year;
            const QString &n = t.name;
            if (n == QLatin1String("t_obrot_stada"))
                ++c.herd;
            else if (n == QLatin1String("t_list_natural"))
                ++c.natural;
            else if (n == QLatin1String("t_list_mineral_nitr_fert"))
                ++c.mineral;
            else if (n == QLatin1String("t_plan_nawozovy"))
                ++c.plots;
            else if (n == QLatin1String("t_plan_nawozovy_natural_detail"))
                ++c.naturalApplications;
            else if (n == QLatin1String("t_plan_nawozovy_mineral_detail"))
                ++c.mineralApplications;
            else if (n == QLatin1String("t_contract"))
                ++c.contracts;
            else if (n == QLatin1String("t_contract_detail"))
                ++c.contractLines;
            else if (n == QLatin1String("t_plita_obornika"))
                ++c.storage;
        }
    }
    QList<FarmYearCounts> out;
    for (const auto &kv : byYear)
        out << kv.second;
    return out;
}

// Collects everything shown to the user before import: counts per year, the checks of checkLinks,
// whether this database can take the file's tables, columns and catalogue rows, and each client
// here with the same code_firm.
FarmReview review(Database &db, const FarmData &data)
{
    FarmReview r;
    r.file = countByYear(data);
    r.problems = checkLinks(data);

    // Every table and column of the file must exist here.
    for (const FarmTable &t : data.tables) {
        // An empty table needs nothing here, so a missing table or column is only a problem when
        // the file has rows for it.
        if (t.rows.isEmpty())
            continue;
        if (!db.tableExists(t.name)) {
            r.problems << QStringLiteral("Baza danych nie ma tabeli %1 (%2); zaktualizuj program.").arg(t.name, whatOf(t.name));
            continue;
        }
        const QStringList here = db.columns(t.name);
        // Columns of the file that this database lacks are problems; extra columns here are not.
        for (const QString &c : t.columns)
            if (!here.contains(c, Qt::CaseInsensitive))
                r.problems << QStringLiteral("Baza danych nie zna kolumny %1 w tabeli %2 (%3); zaktualizuj program.")
                                  .arg(c, t.name, whatOf(t.name));
    }

    // Reference rows, by their codes.
    for (const QString &year : data.years())
        if (db.scalar(QStringLiteral("select count(*) from t_year where year = ?"), {year}).toInt() == 0)
            r.problems << QStringLiteral("Rok gospodarczy %1 z pliku nie występuje w bazie danych.").arg(year);
    // The client's chosen year, province, district and commune are checked by their codes, since
    // importRows copies or maps them. A missing column gives column -1, and QList::value then
    // returns an empty value, which skips the check.
    const FarmTable *info = data.table(QStringLiteral("t_info"));
    if (info && info->rows.size() == 1) {
        const QVariantList &row = info->rows.first();
        const QVariant selYear = row.value(info->column(QStringLiteral("id_year")));
        if (!isNone(selYear)) {
            const QString text = data.yearById.value(selYear.toLongLong());
            if (text.isEmpty() || db.scalar(QStringLiteral("select count(*) from t_year where year = ?"), {text}).toInt() == 0)
                r.problems << QStringLiteral("Wybrany rok gospodarczy gospodarstwa (%1) nie występuje w bazie danych.")
                                  .arg(text.isEmpty() ? selYear.toString() : text);
        }
        const QVariant woj = row.value(info->column(QStringLiteral("id_woj")));
        const QVariant pow = row.value(info->column(QStringLiteral("id_pow")));
        // id_woj is looked up as code_woj of t_Woj, and id_pow as code_woj plus code_pow of t_Pow;
        // 0 means not set.
        if (!isNone(woj) && woj.toLongLong() != 0
            && db.scalar(QStringLiteral("select count(*) from t_Woj where code_woj = ?"), {woj}).toInt() == 0)
            r.problems << QStringLiteral("Brak w bazie danych województwa o kodzie %1.").arg(woj.toString());
        if (!isNone(pow) && pow.toLongLong() != 0
            && db.scalar(QStringLiteral("select count(*) from t_Pow where code_woj = ? and code_pow = ?"), {woj, pow}).toInt() == 0)
            r.problems << QStringLiteral("Brak w bazie danych powiatu o kodzie %1.").arg(pow.toString());
        const QVariant place = row.value(info->column(QStringLiteral("id_place")));
        // importRows replaces id_place with the id of the commune found by code here, so a set
        // place needs a code the target knows.
        if (!isNone(place) && place.toLongLong() != 0) {
            if (data.communeCode.isEmpty())
                r.problems << QStringLiteral("Plik nie zawiera kodu gminy gospodarstwa.");
            else if (db.scalar(QStringLiteral("select count(*) from t_Gmina where Code = ?"), {data.communeCode}).toInt() == 0)
                r.problems << QStringLiteral("Brak w bazie danych gminy %1 o kodzie %2.").arg(data.communeName, data.communeCode);
        }
    }
    for (const FarmTable &t : data.tables) {
        const TableSpec *decl = specOf(t.name);
        if (!decl)
            continue;
        for (const RefLink &ref : decl->refs) {
            const int c = t.column(QLatin1String(ref.column));
            if (c < 0 || t.rows.isEmpty())
                continue;
            if (!db.tableExists(QLatin1String(ref.table))) {
                r.problems << QStringLiteral("Baza danych nie ma tabeli %1.").arg(QLatin1String(ref.table));
                continue;
            }
            // Each distinct id is queried once; the missing ones are reported sorted by id, one
            // message each.
            QSet<qint64> missing;
            QSet<qint64> checked;
            for (const QVariantList &row : t.rows) {
                // Null or empty values mean no choice was made.
                if (isNone(row.at(c)) || row.at(c).toString().isEmpty())
                    continue;
                const qint64 v = row.at(c).toLongLong();
                if (checked.contains(v))
                    continue;
                checked.insert(v);
                // 0 stands for "not chosen" where the catalogue has no row 0.
                if (db.scalar(QStringLiteral("select count(*) from %1 where id = ?").arg(quoted(QLatin1String(ref.table))), {v}).toInt() == 0
                    && v != 0)
                    missing.insert(v);
            }
            QList<qint64> sorted(missing.begin(), missing.end());
            std::sort(sorted.begin(), sorted.end());
            for (qint64 v : sorted)
                r.problems << QStringLiteral("Brak w bazie danych: %1 o kodzie %2 (%3).")
                                  .arg(QString::fromUtf8(ref.what)).arg(v).arg(QString::fromUtf8(decl->what));
        }
    }

    // Clients with the same farm number.
    for (const QVariantMap &c : db.selectAll(QStringLiteral("select id from t_info where code_firm = ? order by id"), {data.codeFirm})) {
        // Each client found is read in full, only to show its years and counts next to the file's.
        const FarmData existing = read(db, c.value(QStringLiteral("id")).toLongLong());
        ExistingFarm e;
        e.id = existing.clientId;
        e.codeFirm = existing.codeFirm;
        e.nameFirm = existing.nameFirm;
        e.years = countByYear(existing);
        r.existing << e;
    }
    return r;
}

// Returns the id of the client that received the data. It repeats the review, so stale input is
// refused, and runs all changes in one transaction.
qint64 importRows(Database &db, const FarmData &data, FarmImportMode mode, qint64 targetClient)
{
    const FarmReview r = review(db, data);
    if (!r.problems.isEmpty())
        throw FarmTransferError(r.problems.join(QLatin1Char('\n')));
    // ReplaceYears may only target a client with the file's farm number.
    if (mode == FarmImportMode::ReplaceYears) {
        bool known = false;
        for (const ExistingFarm &e : r.existing)
            known = known || e.id == targetClient;
        if (!known)
            throw FarmTransferError(QStringLiteral("Wybrane gospodarstwo nie ma numeru %1.").arg(data.codeFirm));
    }

    Transaction tx(db);
    // Source year id -> year id here, by the year's text.
    QHash<qint64, qint64> years;
    // Source year id to local year id, matched by year text, taking the lowest local id for a
    // text; source ids with no local year are left out.
    for (auto it = data.yearById.begin(); it != data.yearById.end(); ++it) {
        const QVariant id = db.scalar(QStringLiteral("select id from t_year where year = ? order by id"), {it.value()});
        if (!isNone(id))
            years.insert(it.key(), id.toLongLong());
    }
    // A null value stays null; an id missing from the map gives 0.
    auto mapYear = [&years](const QVariant &v) -> QVariant { return isNone(v) ? v : QVariant(years.value(v.toLongLong())); };

    // Source key -> new key, per farm table.
    QHash<QString, QHash<qint64, qint64>> newKeys;
    // ReplaceYears writes into the chosen client; Add replaces this with the id of a new t_info
    // row.
    qint64 client = targetClient;

    const FarmTable *info = data.table(QStringLiteral("t_info"));
    // Copies the t_info columns that exist here, except id, which the insert assigns. id_year is
    // mapped, and a set id_place becomes the id of the commune with the file's code.
    if (mode == FarmImportMode::Add) {
        QStringList cols, marks;
        QVariantList values;
        const QStringList here = db.columns(QStringLiteral("t_info"));
        for (int i = 0; i < info->columns.size(); ++i) {
            const QString &c = info->columns.at(i);
            if (c.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 || !here.contains(c, Qt::CaseInsensitive))
                continue;
            QVariant v = info->rows.first().at(i);
            if (c.compare(QLatin1String("id_year"), Qt::CaseInsensitive) == 0)
                v = mapYear(v);
            else if (c.compare(QLatin1String("id_place"), Qt::CaseInsensitive) == 0 && !isNone(v) && v.toLongLong() != 0)
                v = db.scalar(QStringLiteral("select id from t_Gmina where Code = ? order by id"), {data.communeCode});
            cols << quoted(c);
            marks << QStringLiteral("?");
            values << v;
        }
        db.exec(QStringLiteral("insert into t_info (%1) values (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        client = db.lastInsertId();
    } else {
        // The years of the file replace those years of the client, in every table of a client.
        for (const QString &yearText : data.years()) {
            const QVariant year = db.scalar(QStringLiteral("select id from t_year where year = ? order by id"), {yearText});
            for (auto it = specs().rbegin(); it != specs().rend(); ++it) {
                const QString name = QLatin1String(it->name);
                if (!db.tableExists(name))
                    continue;
                if (it->parentColumn)
                    db.exec(QStringLiteral("delete from %1 where %2 in (select id from %3 where id_info = ? and id_year = ?)")
                                .arg(quoted(name), quoted(QLatin1String(it->parentColumn)), quoted(QLatin1String(it->parentTable))),
                            {client, year});
                else
                    db.exec(QStringLiteral("delete from %1 where id_info = ? and id_year = ?").arg(quoted(name)), {client, year});
            }
        }
    }

    // Inserts in specs order, so every parent and link target already has its new key in newKeys
    // when rows pointing at it arrive.
    for (const TableSpec &decl : specs()) {
        const QString name = QLatin1String(decl.name);
        const FarmTable *t = data.table(name);
        if (!t || t->rows.isEmpty())
            continue;
        // The key is taken from this database's schema. When there is one, it is left out of the
        // insert so the engine assigns a fresh key, and the old-to-new mapping is recorded;
        // otherwise every column is copied.
        const QString key = integerKey(db, name);
        const int keyColumn = key.isEmpty() ? -1 : t->column(key);
        QList<int> used;
        QStringList cols, marks;
        const QStringList here = db.columns(name);
        // Only columns this database has are inserted.
        for (int i = 0; i < t->columns.size(); ++i) {
            if (i == keyColumn || !here.contains(t->columns.at(i), Qt::CaseInsensitive))
                continue;
            used << i;
            cols << quoted(t->columns.at(i));
            marks << QStringLiteral("?");
        }
        Statement ins(db, QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(quoted(name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (const QVariantList &row : t->rows) {
            QVariantList values;
            for (int i : std::as_const(used)) {
                const QString &c = t->columns.at(i);
                QVariant v = row.at(i);
                // id_info takes the target client and id_year the mapped year. The parent column
                // takes the parent's new key (0 if it has none), and a non-zero link takes the
                // linked row's new key; every other value is copied.
                if (c.compare(QLatin1String("id_info"), Qt::CaseInsensitive) == 0)
                    v = client;
                else if (c.compare(QLatin1String("id_year"), Qt::CaseInsensitive) == 0)
                    v = mapYear(v);
                else if (decl.parentColumn && c.compare(QLatin1String(decl.parentColumn), Qt::CaseInsensitive) == 0)
                    v = newKeys.value(QLatin1String(decl.parentTable)).value(v.toLongLong());
                else
                    for (const IdLink &link : decl.links)
                        if (c.compare(QLatin1String(link.column), Qt::CaseInsensitive) == 0 && !isNone(v) && v.toLongLong() != 0)
                            v = newKeys.value(QLatin1String(link.table)).value(v.toLongLong());
                values << v;
            }
            ins.reset();
            ins.bindAll(values);
            ins.step();
            // Recorded after each row so that later tables can translate keys that point at this
            // row.
            if (keyColumn >= 0)
                newKeys[name].insert(row.at(keyColumn).toLongLong(), db.lastInsertId());
        }
    }
    tx.commit();
    return client;
}

// Builds a default file name from the farm number and name. Characters that Windows forbids and
// control characters become '_', e.g. "12 Farm/A" gives "12 Farm_A.kgosp", and an empty result
// falls back to a fixed name.
QString fileName(const QString &codeFirm, const QString &nameFirm)
{
    QString base = (codeFirm.trimmed() + QLatin1Char(' ') + nameFirm.trimmed()).trimmed();
    for (QChar &ch : base)
        if (QStringLiteral("\\/:*?\"<>|").contains(ch) || ch.unicode() < 32)
            ch = QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("gospodarstwo");
    return base + QStringLiteral(".kgosp");
}

namespace {
// Refreshes every open dataset so the pages show rows changed directly in the database.
void reloadPages(TDM &dm)
{
    for (Dataset *ds : dm.datasets())
        if (ds->isOpen())
            ds->refresh();
}
} // namespace

// Returns true only when the file was written. Inconsistent data is refused before anything is
// written, and each failure is shown as a message, not thrown.
bool exportCommand(TDM &dm, qint64 clientId, const QString &path)
{
    try {
        const FarmData data = read(dm.db(), clientId);
        const QStringList problems = checkLinks(data);
        if (!problems.isEmpty())
            throw FarmTransferError(QStringLiteral("Dane gospodarstwa są niespójne, plik nie został zapisany:\n")
                                    + problems.join(QLatin1Char('\n')));
        writeFile(data, path);
        const QStringList years = data.years();
        dm.messages().information(QStringLiteral("Zapisano gospodarstwo %1 %2 do pliku „%3” (lata: %4).")
                                      .arg(data.codeFirm, data.nameFirm, QDir::toNativeSeparators(path),
                                           years.isEmpty() ? QStringLiteral("brak danych") : years.join(QStringLiteral(", "))));
        return true;
    } catch (const FarmTransferError &e) {
        dm.messages().information(e.message());
    } catch (const std::exception &e) {
        dm.messages().information(QStringLiteral("Nie udało się zapisać pliku gospodarstwa (%1).").arg(QString::fromUtf8(e.what())));
    }
    return false;
}

// Steps in order: post pending edits, review, backup, import, reload. Each step that fails shows a
// message and returns false before the next, so a refused import leaves no backup and no change.
bool importCommand(TDM &dm, const FarmData &data, FarmImportMode mode, qint64 targetClient)
{
    Messages &messages = dm.messages();
    try {
        // Typed input goes into the data first, so the backup holds it.
        for (Dataset *ds : dm.datasets())
            if (ds->isOpen() && ds->isEditing())
                ds->post();
    } catch (const std::exception &e) {
        messages.information(QStringLiteral("Nie można zapisać wprowadzanych zmian (%1). Gospodarstwo nie zostało "
                                            "zaimportowane.")
                                 .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // A refused import takes no backup: it changes nothing.
    try {
        const QStringList problems = review(dm.db(), data).problems;
        if (!problems.isEmpty()) {
            messages.information(QStringLiteral("Gospodarstwo nie zostało zaimportowane:\n") + problems.join(QLatin1Char('\n')));
            return false;
        }
    } catch (const std::exception &e) {
        messages.information(QStringLiteral("Gospodarstwo nie zostało zaimportowane (%1). Dane pozostały bez zmian.")
                                 .arg(QString::fromUtf8(e.what())));
        return false;
    }
    // A false result stops the import before any data is changed.
    if (!Backup::beforeChange(dm, QStringLiteral("Import gospodarstwa")))
        return false;
    qint64 client = 0;
    try {
        // importRows reviews again inside its own checks and commits all rows in one transaction.
        client = importRows(dm.db(), data, mode, targetClient);
    } catch (const FarmTransferError &e) {
        messages.information(QStringLiteral("Gospodarstwo nie zostało zaimportowane:\n") + e.message());
        return false;
    } catch (const std::exception &e) {
        messages.information(QStringLiteral("Gospodarstwo nie zostało zaimportowane (%1). Dane pozostały bez zmian.")
                                 .arg(QString::fromUtf8(e.what())));
        return false;
    }
    try {
        // The rows are already committed at this point, so a failure while reloading is reported
        // but the import still counts as done.
        reloadPages(dm);
        if (dm.t_info_n_natur->isOpen())
            dm.t_info_n_natur->locate(QStringLiteral("id"), client);
    } catch (const std::exception &e) {
        messages.error(shownText(e));
    }
    const QStringList years = data.years();
    messages.information(
        (mode == FarmImportMode::Add ? QStringLiteral("Dodano gospodarstwo %1 %2") : QStringLiteral("Zastąpiono dane gospodarstwa %1 %2"))
            .arg(data.codeFirm, data.nameFirm)
        + QStringLiteral(" (lata: %1).").arg(years.isEmpty() ? QStringLiteral("brak danych") : years.join(QStringLiteral(", "))));
    return true;
}

} // namespace farm

} // namespace kes
