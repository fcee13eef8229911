/*
 * Tests moving one client's farm between program databases through a file. buildFarm fills a
 * client's tables for given years with linked rows, and canonical turns those rows into id-free
 * text so a farm can be compared before export and after import. initTestCase exports one farm
 * once and keeps its canonical rows; every later test builds its own migrated Program and reads
 * that file. The tests cover reading the file's header, adding the farm with new ids, replacing
 * only the file's years of an existing farm, and refusing bad files or inconsistent rows. dumpAll
 * snapshots every table to show that a refused import wrote nothing.
 */
#include "Backup.h"
#include "Clock.h"
#include "DataModule.h"
#include "FarmTransfer.h"
#include "ProgramFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kes;

namespace {

// Shorthand for db.scalar, so that the many single-value checks below stay on one line.
QVariant one(Database &db, const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params); }

// Year ids differ from one database to another, so rows are always linked through the year's text
// rather than a fixed number.
qint64 yearId(Database &db, const QString &year) { return one(db, "select id from t_year where year = ?", {year}).toLongLong(); }

// A farm with rows in every table of a client, over two years, and its internal links:
// plots with natural and mineral applications, contracts with lines, storage, register lines.
qint64 buildFarm(Database &db, const QString &code, const QString &name, const QStringList &years, int size = 2)
{
    // Takes the commune with the smallest id among those of voivodeship code 2. The call to
    // first() needs the migrated data to hold at least one such commune.
    const QVariantMap commune = db.selectAll("select id, code_woj, code_pow from t_Gmina where code_woj = 2 order by id limit 1").first();
    // The client row carries the last of the given years as its id_year.
    db.exec("insert into t_info (code_firm, name_firm, adress_firm, id_woj, id_pow, id_place, id_year, chk_visible, Ob_mix) "
            "values (?, ?, 'Wólka 5', ?, ?, ?, ?, 1, 1)",
            {code, name, commune.value("code_woj"), commune.value("code_pow"), commune.value("id"), yearId(db, years.last())});
    // Read right after the insert, this is the client id that every per-client row below uses as
    // id_info.
    const qint64 client = db.lastInsertId();
    // Every plot of the farm gets this one crop.
    const qint64 crop = one(db, "select min(id) from t_culture").toLongLong();
    for (const QString &y : years) {
        const qint64 year = yearId(db, y);
        // Writes size herd rows per year, with animal types 1 to size. For size 2 these are types
        // 1 and 2, with stan_na_pocz 10 and 11 and stan_sr 10.5 and 11.5.
        for (int i = 0; i < size; ++i) {
            db.exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_na_pocz, stan_sr) values (?, ?, ?, ?, ?)",
                    {client, year, i + 1, 10 + i, 10.5 + i});
            // The identifier is "PL", then the year, then the index, so year 2024 with index 1
            // gives "PL20241".
            db.exec("insert into List_os_3 (num_ident, Gatunek, data_p, id_info, id_year) values (?, 'bydło', '2024-01-02', ?, ?)",
                    {QString("PL%1%2").arg(y).arg(i), client, year});
        }
        db.exec("insert into t_obrot_stada_2 (nom_ident, id_year, id_info, id_type_animal, stan_sr) values ('PL1', ?, ?, 1, 0.5)",
                {year, client});
        // Natural fertilisers carry fixed codes 11001 and 9123, repeated in every year. Plots and
        // contract lines point at these codes, which is why canonical keeps id for t_list_natural.
        db.exec("insert into t_list_natural (id, name, col_natural, id_natural_fert, id_group_ob_przed, id_info, id_year) "
                "values (11001, 'Obornik', 120.5, 11, 3, ?, ?)",
                {client, year});
        db.exec("insert into t_list_natural (id, name, col_natural, id_natural_fert, id_group_ob_przed, chk_add, id_info, id_year) "
                "values (9123, 'Własny', 3, 14, 4, 1, ?, ?)",
                {client, year});
        // Mineral fertilisers get their ids from the table. Each id is captured right after its
        // insert so that the applications below can point at it.
        db.exec("insert into t_list_mineral_nitr_fert (Name, N, col, id_info, id_year) values ('Saletrzak', 27, 500, ?, ?)", {client, year});
        const qint64 mineral1 = db.lastInsertId();
        db.exec("insert into t_list_mineral_nitr_fert (Name, N, col, id_info, id_year) values ('Mocznik 46', 46, 200, ?, ?)", {client, year});
        const qint64 mineral2 = db.lastInsertId();
        // Builds size plots, named "Działka A", "Działka B" and so on, with areas 2.5, 3.5 and so
        // on. Each plot points at natural code 11001 as its preceding fertiliser.
        for (int p = 0; p < size; ++p) {
            db.exec("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h, id_uprawa, plon_t, id_type_plant, id_kat_gleby, "
                    "id_z_P2O5, id_z_K2O, id_z_Mg, id_z_pH, id_rod_przed, id_ob_przed) values (?, ?, ?, ?, ?, 6, 1, 1, 1, 1, 1, 1, 0, 11001)",
                    {client, year, QString("Działka %1").arg(QChar('A' + p)), 2.5 + p, crop});
            const qint64 plot = db.lastInsertId();
            // Each plot gets one natural and one mineral application. With size 2 over two years
            // that makes 4 of each, which the later checks count on.
            db.exec("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, data_add_natural, id_term, id_naw_natural, "
                    "col_naw_natur_tn) values (?, '10.09.2024', 1, 11001, 20)",
                    {plot});
            // Even plots use the first mineral fertiliser and odd plots the second, so both
            // mineral rows of a year are referenced.
            db.exec("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, data_add_mineral, id_naw_mineral, "
                    "col_naw_mineral_tn_ga, id_term) values (?, '01.04.2025', ?, 150, 2)",
                    {plot, p % 2 ? mineral2 : mineral1});
        }
        // The contract number "1/" followed by the year is unique per year, so canonical can name
        // links to the contract by it.
        db.exec("insert into t_contract (id_info, id_year, nom_contract, name_client, sale) values (?, ?, ?, 'Sąsiad', 1)",
                {client, year, QString("1/%1").arg(y)});
        const qint64 contract = db.lastInsertId();
        // Each contract gets two lines, one per natural code. Over two years that makes 4 lines.
        db.exec("insert into t_contract_detail (id_contract, id_naw, col_naw, id_year) values (?, 11001, 30, ?)", {contract, year});
        db.exec("insert into t_contract_detail (id_contract, id_naw, col_naw, id_year) values (?, 9123, 2, ?)", {contract, year});
        // One storage row per year.
        db.exec("insert into t_plita_obornika (id_info, id_year, G1, X1_1) values (?, ?, 4.5, 12.25)", {client, year});
    }
    return client;
}

// A client's rows in a form that does not depend on ids: keys dropped, years by their text,
// links by the row they point at (plot name, contract number, fertiliser name with the year).
// Each row becomes one text; a table's rows are sorted.
QMap<QString, QStringList> canonical(Database &db, qint64 client)
{
    // Reads the client's rows from the database into the same FarmData shape that readFile
    // produces from a file.
    const FarmData data = farm::read(db, client);
    // A null value becomes "<null>", so a null never compares equal to an empty text.
    auto text = [](const QVariant &v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); };
    QHash<QString, QHash<qint64, QString>> names;
    // Maps each row id of a table to "value|year", for example a plot id to "Działka A|2024".
    // Links are then compared by what they point at, so the new ids an import assigns do not
    // matter.
    auto name = [&](const char *table, const char *column) {
        const FarmTable *t = data.table(table);
        for (const QVariantList &row : t->rows)
            names[table].insert(row.at(t->column("id")).toLongLong(),
                                row.at(t->column(column)).toString() + "|" + data.yearById.value(row.at(t->column("id_year")).toLongLong()));
    };
    name("t_plan_nawozovy", "rol_dz");
    name("t_contract", "nom_contract");
    name("t_list_mineral_nitr_fert", "Name");
    // Each entry lists the table, the link column, and the table the link points into.
    const QList<QStringList> links = {{"t_contract_detail", "id_contract", "t_contract"},
                                      {"t_plan_nawozovy_natural_detail", "id_plan_nawozovy", "t_plan_nawozovy"},
                                      {"t_plan_nawozovy_mineral_detail", "id_plan_nawozovy", "t_plan_nawozovy"},
                                      {"t_plan_nawozovy_mineral_detail", "id_naw_mineral", "t_list_mineral_nitr_fert"}};
    QMap<QString, QStringList> out;
    for (const FarmTable &t : data.tables) {
        QStringList rows;
        for (const QVariantList &row : t.rows) {
            QStringList r;
            for (int i = 0; i < t.columns.size(); ++i) {
                const QString c = t.columns.at(i);
                // Drops the row's own key, id_1 and the client link. t_list_natural keeps its id
                // because that id is the code other rows point at.
                if (c == "id_1" || (c == "id" && t.name != "t_list_natural") || c == "id_info")
                    continue;
                QString v = text(row.at(i));
                // The year id becomes "|" followed by the year's text. The leading bar lets the
                // replace test pick out the 2023 rows with contains("|2023").
                if (c == "id_year")
                    v = "|" + data.yearById.value(row.at(i).toLongLong());
                for (const QStringList &l : links)
                    if (t.name == l.at(0) && c == l.at(1))
                        v = names.value(l.at(2)).value(row.at(i).toLongLong(), "<brak>");
                r << v;
            }
            // Fields are joined with the 0x1f unit separator, so that a value containing an
            // ordinary separator cannot shift columns.
            rows << r.join(QChar(0x1f));
        }
        // Sorting makes the comparison independent of insert order and ids.
        rows.sort();
        out.insert(t.name, rows);
    }
    return out;
}

// Returns every table's rows, including tables without id_info, in rowid order. Comparing two
// dumps proves that nothing in the database changed.
QMap<QString, QList<QVariantMap>> dumpAll(Database &db)
{
    QMap<QString, QList<QVariantMap>> out;
    for (const QVariantMap &t : db.selectAll("select name from sqlite_master where type = 'table' order by name"))
        out.insert(t.value("name").toString(),
                   db.selectAll(QStringLiteral("select * from \"%1\" order by rowid").arg(t.value("name").toString())));
    return out;
}

// Fixture: a migrated program folder whose clock stands still.
struct Program
{
    // The clock is fixed before the migration, so the export time and backup stamps are
    // predictable; fileShowsWhatItHolds compares the exported time to it.
    Program()
    {
        Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        prog.migrate();
    }
    // Resets the clock and the free-space probe, so a probe set by one test cannot reach the next
    // Program.
    ~Program()
    {
        Clock::reset();
        Backup::setFreeSpaceProbe({});
    }
    Database &db() { return prog.db(); }
    // Members are built before the constructor body runs, so prog exists before migrate is called
    // on it.
    test::TempProgram prog;
};

// Whole-file byte helpers, used to tamper with copies of the exported file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace

class TestFarmTransfer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    QString m_farmFile;                            // farm 123456781 over 2024 and 2025
    // Filled by initTestCase from the source database after the export. Imports are compared
    // against it.
    QMap<QString, QStringList> m_exported; // its rows, without ids

private Q_SLOTS:
    void initTestCase()
    {
        Program p;
        buildFarm(p.db(), "000000001", "INNY", {"2024"}); // ids of the exported farm do not start at 1
        const qint64 client = buildFarm(p.db(), "123456781", "KOWALSKI JAN", {"2024", "2025"});
        m_farmFile = m_files.filePath(farm::fileName("123456781", "KOWALSKI JAN"));
        QVERIFY(m_farmFile.endsWith("/123456781 KOWALSKI JAN.kgosp"));
        // Writes the farm file and shows a confirmation message. The message names the native path
        // of the file and lists both years.
        QVERIFY(farm::exportCommand(p.prog.dm(), client, m_farmFile));
        QCOMPARE(p.prog.messages().shown.last(),
                 QString("Zapisano gospodarstwo 123456781 KOWALSKI JAN do pliku „%1” (lata: 2024, 2025).").arg(QDir::toNativeSeparators(m_farmFile)));
        // Taken from the source database, not from the file, so later comparisons check the whole
        // round trip.
        m_exported = canonical(p.db(), client);
        // The farm number and name are not readable without the key.
        QVERIFY(!readAll(m_farmFile).contains("KOWALSKI"));
    }

    // Every table with an id_info column must be listed by farm::tableNames. A per-client table
    // that the transfer does not know about fails here by name.
    void everyTableOfAClientIsTransferred()
    {
        Program p;
        QStringList perClient;
        for (const QVariantMap &t : p.db().selectAll("select name from sqlite_master where type = 'table' order by name")) {
            const QString name = t.value("name").toString();
            if (p.db().columns(name).contains("id_info"))
                perClient << name;
        }
        for (const QString &name : perClient)
            QVERIFY2(farm::tableNames().contains(name), qPrintable(name));
        // 2 plots times 2 years gives 4 mineral applications, 2 lines times 2 contracts gives 4
        // contract lines, and one storage row per year gives 2.
        QCOMPARE(m_exported.value("t_plan_nawozovy_mineral_detail").size(), 4);
        QCOMPARE(m_exported.value("t_contract_detail").size(), 4);
        QCOMPARE(m_exported.value("t_plita_obornika").size(), 2);
    }

    void fileShowsWhatItHolds()
    {
        // Only the file is read here, with no database involved: the header fields and the rows
        // come from the file alone.
        const FarmData data = farm::readFile(m_farmFile);
        QCOMPARE(data.codeFirm, QString("123456781"));
        QCOMPARE(data.nameFirm, QString("KOWALSKI JAN"));
        QCOMPARE(data.years(), (QStringList{"2024", "2025"}));
        QCOMPARE(data.programVersion, QString(KESTROLAN_VERSION));
        QCOMPARE(data.exported, QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // One entry per year in the file's year order, so the last entry is 2025. With size 2,
        // each count matches one year of buildFarm.
        const QList<FarmYearCounts> counts = farm::countByYear(data);
        QCOMPARE(counts.size(), 2);
        const FarmYearCounts &c = counts.last();
        QCOMPARE(c.year, QString("2025"));
        QCOMPARE(c.herd, 2);
        QCOMPARE(c.natural, 2);
        QCOMPARE(c.mineral, 2);
        QCOMPARE(c.plots, 2);
        QCOMPARE(c.naturalApplications, 2);
        QCOMPARE(c.mineralApplications, 2);
        QCOMPARE(c.contracts, 1);
        QCOMPARE(c.contractLines, 2);
        QCOMPARE(c.storage, 1);
    }

    void importIntoAnotherDatabaseAddsTheFarmWithNewIds()
    {
        Program p;
        Database &db = p.db();
        // These farms take the low ids of this database, so the imported rows cannot keep the ids
        // they had in the file.
        buildFarm(db, "111111111", "ZIELIŃSKI", {"2023", "2024", "2025"}, 3); // ids already taken here
        buildFarm(db, "222222222", "NOWAK", {"2025"});
        // Snapshot of the first farm, used to show that the import leaves other clients unchanged.
        const auto before = canonical(db, 1);
        // Opens the data module's datasets, so that the pages can follow the import (checked at
        // the end).
        p.prog.dm().openFertiliserLists();
        p.prog.dm().connect_table();
        const FarmData data = farm::readFile(m_farmFile);
        // review lists problems and any existing farms that have the same code. Neither applies
        // here.
        const FarmReview review = farm::review(db, data);
        QVERIFY2(review.problems.isEmpty(), qPrintable(review.problems.join('\n')));
        QVERIFY(review.existing.isEmpty());
        QVERIFY(farm::importCommand(p.prog.dm(), data, FarmImportMode::Add));
        QCOMPARE(p.prog.messages().shown.last(), QString("Dodano gospodarstwo 123456781 KOWALSKI JAN (lata: 2024, 2025)."));

        const qint64 client = one(db, "select id from t_info where code_firm = '123456781'").toLongLong();
        // The new client id and plot ids differ from the file's ids: the rows are inserted with
        // new keys, not copied keys.
        QVERIFY(client != data.clientId);
        QVERIFY(one(db, "select min(id) from t_plan_nawozovy where id_info = ?", {client}).toLongLong()
                > data.table("t_plan_nawozovy")->rows.last().at(0).toLongLong());
        QCOMPARE(canonical(db, client), m_exported);
        QCOMPARE(canonical(db, 1), before);
        // Every link resolves within the new farm and its year.
        QCOMPARE(one(db, "select count(*) from t_plan_nawozovy_natural_detail d join t_plan_nawozovy p on p.id = d.id_plan_nawozovy "
                         "join t_list_natural n on n.id = d.id_naw_natural and n.id_info = p.id_info and n.id_year = p.id_year "
                         "where p.id_info = ?", {client}).toInt(), 4);
        // Each mineral application must point at a fertiliser of the same client and year. Here
        // that is 2 plots times 2 years.
        QCOMPARE(one(db, "select count(*) from t_plan_nawozovy_mineral_detail d join t_plan_nawozovy p on p.id = d.id_plan_nawozovy "
                         "join t_list_mineral_nitr_fert m on m.id = d.id_naw_mineral and m.id_info = p.id_info and m.id_year = p.id_year "
                         "where p.id_info = ?", {client}).toInt(), 4);
        // Each contract line resolves its natural code within the contract's own client and year.
        QCOMPARE(one(db, "select count(*) from t_contract_detail d join t_contract c on c.id = d.id_contract "
                         "join t_list_natural n on n.id = d.id_naw and n.id_info = c.id_info and n.id_year = c.id_year "
                         "where c.id_info = ? and d.id_year = c.id_year", {client}).toInt(), 4);
        // All 4 herd rows point at animal types that exist in this database.
        QCOMPARE(one(db, "select count(*) from t_obrot_stada h join t_type_animal t on t.id = h.id_type_animal where h.id_info = ?",
                     {client}).toInt(), 4);
        // The pages follow: the new client is the current one.
        QCOMPARE(p.prog.dm().t_info_n_natur->value("id").toLongLong(), client);
        // The detail dataset shows the new client's plots, which number 2 per year.
        QCOMPARE(p.prog.dm().t_plan_nawozovy->recordCount(), 2);
        // The import was backed up first.
        QCOMPARE(Backup::list().first().reason, QString("Import gospodarstwa"));
    }

    // The target has three years with 3 rows of each kind, while the file holds only 2024 and
    // 2025.
    void replaceTakesOnlyTheFileYearsOfThatFarm()
    {
        Program p;
        Database &db = p.db();
        const qint64 other = buildFarm(db, "000000001", "INNY", {"2024", "2025"});
        const qint64 target = buildFarm(db, "123456781", "KOWALSKI JAN (STARE DANE)", {"2023", "2024", "2025"}, 3);
        const auto otherBefore = canonical(db, other);
        const auto targetBefore = canonical(db, target);
        // The whole client row is compared, so replacing years keeps the target's own t_info row,
        // name included.
        const QVariantMap infoBefore = db.selectAll("select * from t_info where id = ?", {target}).first();

        const FarmData data = farm::readFile(m_farmFile);
        const FarmReview review = farm::review(db, data);
        // The existing farm is found by its code and listed with all three of its years.
        QCOMPARE(review.existing.size(), 1);
        QCOMPARE(review.existing.first().id, target);
        QCOMPARE(review.existing.first().years.size(), 3);
        QVERIFY(farm::importCommand(p.prog.dm(), data, FarmImportMode::ReplaceYears, target));

        QCOMPARE(canonical(db, other), otherBefore);
        QCOMPARE(db.selectAll("select * from t_info where id = ?", {target}).first(), infoBefore);
        QCOMPARE(one(db, "select count(*) from t_info").toInt(), 2);
        // 2024 and 2025 are the file's; 2023 stays as it was.
        const auto after = canonical(db, target);
        // For each table, the expected rows are the target's 2023 rows plus the rows from the
        // file. The t_info table was compared whole above.
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (it.key() == "t_info")
                continue;
            QStringList expected;
            for (const QString &row : targetBefore.value(it.key()))
                if (row.contains("|2023"))
                    expected << row;
            expected << m_exported.value(it.key());
            expected.sort();
            QCOMPARE(it.value(), expected);
        }
        // The 2023 plots of size 3 survive.
        QCOMPARE(one(db, "select count(*) from t_plan_nawozovy p join t_year y on y.id = p.id_year where p.id_info = ? and y.year = '2023'",
                     {target}).toInt(), 3);
        // 3 applications from the kept year plus 4 from the file.
        QCOMPARE(one(db, "select count(*) from t_plan_nawozovy_mineral_detail d join t_plan_nawozovy p on p.id = d.id_plan_nawozovy "
                         "join t_list_mineral_nitr_fert m on m.id = d.id_naw_mineral and m.id_info = p.id_info and m.id_year = p.id_year "
                         "where p.id_info = ?", {target}).toInt(), 3 + 4);
        // Rows of the replaced years were deleted together with their applications and contract
        // lines, so no child row is left without its parent.
        QCOMPARE(one(db, "select count(*) from t_plan_nawozovy_natural_detail where id_plan_nawozovy not in (select id from t_plan_nawozovy)")
                     .toInt(), 0);
        QCOMPARE(one(db, "select count(*) from t_contract_detail where id_contract not in (select id from t_contract)").toInt(), 0);
    }

    void badFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("another program's text") << "csv" << "nie jest plikiem gospodarstwa programu Kestrolan";
        QTest::newRow("another program's database") << "sqlite" << "nie jest plikiem gospodarstwa programu Kestrolan";
        QTest::newRow("truncated") << "truncated" << "jest niekompletny albo uszkodzony";
        QTest::newRow("damaged") << "damaged" << "jest niekompletny albo uszkodzony";
        QTest::newRow("newer program") << "newer" << "zapisała nowsza wersja programu (9.1.0)";
        QTest::newRow("newer format") << "format" << "zapisała nowsza wersja programu";
        QTest::newRow("another key") << "key" << "zaszyfrowano go innym kluczem";
    }
    void badFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The path is removed first, so a file left by an earlier data row cannot decide the
        // result.
        const QString path = m_files.filePath("zly.kgosp");
        QFile::remove(path);
        QByteArray bytes = readAll(m_farmFile);
        if (kind == "csv") {
            bytes = "id;nazwa\n1;KOWALSKI\n";
        } else if (kind == "sqlite") {
            // A valid SQLite header followed by filler: a database, but not a farm file.
            bytes = QByteArray("SQLite format 3") + '\0' + QByteArray(4080, '\1');
        } else if (kind == "truncated") {
            bytes.truncate(bytes.size() * 2 / 3);
        } else if (kind == "damaged") {
            // Flips bits in one byte 100 bytes from the end, inside the encrypted body.
            bytes[bytes.size() - 100] = char(bytes.at(bytes.size() - 100) ^ 0x5a);
        } else if (kind == "newer") {
            // These two cases rely on the program version and format marker being stored as plain
            // text in the file, while the farm's name is not.
            bytes.replace("program=" KESTROLAN_VERSION, "program=9.1.0");
        } else if (kind == "format") {
            bytes.replace("format=1", "format=2");
        } else if (kind == "key") {
            // Rewrites the same data under another key taken from the environment. The variable is
            // unset right after, so the read below uses the usual key.
            const FarmData data = farm::readFile(m_farmFile);
            qputenv("KESTROLAN_DB_KEY", "klucz innego doradcy");
            farm::writeFile(data, path);
            qunsetenv("KESTROLAN_DB_KEY");
            bytes = readAll(path);
        }
        writeAll(path, bytes);
        try {
            farm::readFile(path);
            // Reached only if readFile accepted the file.
            QFAIL("the file was read");
        } catch (const FarmTransferError &e) {
            // The message must give both the reason and the file's name.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            QVERIFY(e.message().contains("zly.kgosp"));
        }
    }

    void inconsistentOrUnknownRowsAreRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("application of a missing plot") << "t_plan_nawozovy_natural_detail" << "id_plan_nawozovy" << QVariant(99999)
                                                       << "zastosowania nawozów naturalnych: wiersz wskazuje na działki planu nawożenia, których nie ma w pliku.";
        QTest::newRow("line of a missing contract") << "t_contract_detail" << "id_contract" << QVariant(99999)
                                                    << "pozycje umów zbycia: wiersz wskazuje na umowy zbycia, których nie ma w pliku.";
        QTest::newRow("application of a missing fertiliser") << "t_plan_nawozovy_mineral_detail" << "id_naw_mineral" << QVariant(99999)
                                                             << "zastosowania nawozów mineralnych: nawóz mineralny o identyfikatorze 99999 nie istnieje w pliku.";
        // "other year" is a marker value. It is handled below by linking to a fertiliser row of
        // the other year instead of being written as is.
        QTest::newRow("fertiliser of another year") << "t_plan_nawozovy_mineral_detail" << "id_naw_mineral" << QVariant("other year")
                                                    << "zastosowania nawozów mineralnych: nawóz mineralny pochodzi z innego roku gospodarczego niż działka.";
        QTest::newRow("row of another farm") << "t_obrot_stada" << "id_info" << QVariant(77)
                                             << "obrót stada: wiersz należy do innego gospodarstwa niż zapisane w pliku.";
        QTest::newRow("year the database lacks") << "t_kgosp_rok" << "year" << QVariant("2099")
                                                 << "Rok gospodarczy 2099 z pliku nie występuje w bazie danych.";
        QTest::newRow("animal type the database lacks") << "t_obrot_stada" << "id_type_animal" << QVariant(98765)
                                                        << "Brak w bazie danych: typ zwierząt o kodzie 98765 (obrót stada).";
        QTest::newRow("crop the database lacks") << "t_plan_nawozovy" << "id_uprawa" << QVariant(98765)
                                                 << "Brak w bazie danych: uprawa o kodzie 98765 (działki planu nawożenia).";
        QTest::newRow("commune the database lacks") << "t_kgosp_gmina" << "Code" << QVariant("9999999")
                                                    << "o kodzie 9999999.";
    }
    void inconsistentOrUnknownRowsAreRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        FarmData data = farm::readFile(m_farmFile);
        // The year case renames year 2025 of the file to the given text, so that the file names a
        // year this database does not have.
        if (table == "t_kgosp_rok") {
            for (auto it = data.yearById.begin(); it != data.yearById.end(); ++it)
                if (it.value() == "2025")
                    it.value() = value.toString();
        } else if (table == "t_kgosp_gmina") {
            data.communeCode = value.toString();
        } else {
            for (FarmTable &t : data.tables) {
                if (t.name != table)
                    continue;
                const int c = t.column(column);
                if (value == QVariant("other year")) {
                    // The first application (a 2024 plot) uses a 2025 mineral row.
                    const FarmTable *mineral = data.table("t_list_mineral_nitr_fert");
                    t.rows[0][c] = mineral->rows.last().at(mineral->column("id"));
                } else {
                    // Every other case overwrites the column in the first row of the named table.
                    t.rows[0][c] = value;
                }
            }
        }
        // Through the file, as another adviser would send it.
        const QString path = m_files.filePath("niespojny.kgosp");
        // Written and read again, so the check runs on a file as another adviser would send it.
        // readFile still accepts it: the fault is found by the review and import steps.
        farm::writeFile(data, path);
        const FarmData read = farm::readFile(path);

        Program p;
        // The target already holds a farm, so a refusal must also leave existing data alone.
        buildFarm(p.db(), "111111111", "ZIELIŃSKI", {"2024"});
        const auto before = dumpAll(p.db());
        const int backups = int(Backup::list().size());
        const FarmReview review = farm::review(p.db(), read);
        // The message may be a whole problem entry or part of one.
        QVERIFY2(review.problems.contains(message) || review.problems.join('\n').contains(message), qPrintable(review.problems.join('\n')));
        QVERIFY(!farm::importCommand(p.prog.dm(), read, FarmImportMode::Add));
        QVERIFY(p.prog.messages().shown.last().startsWith("Gospodarstwo nie zostało zaimportowane:\n"));
        QVERIFY(p.prog.messages().shown.last().contains(message));
        // The lower-level importRows refuses too, not only the command that shows the message.
        QVERIFY_THROWS_EXCEPTION(FarmTransferError, farm::importRows(p.db(), read, FarmImportMode::Add));
        QCOMPARE(dumpAll(p.db()), before);
        // Neither the data nor the backup list changed, so the refusal came before the backup was
        // taken.
        QCOMPARE(int(Backup::list().size()), backups);
    }

    void noSpaceForTheBackupLeavesTheDataAlone()
    {
        Program p;
        const auto before = dumpAll(p.db());
        // Reports 10 bytes free for any path, so the backup before the import cannot be made and
        // the import stops before writing anything.
        Backup::setFreeSpaceProbe([](const QString &) { return qint64(10); });
        QVERIFY(!farm::importCommand(p.prog.dm(), farm::readFile(m_farmFile), FarmImportMode::Add));
        QVERIFY(p.prog.messages().shown.last().startsWith("Nie można utworzyć kopii zapasowej przed operacją „Import gospodarstwa”"));
        QCOMPARE(dumpAll(p.db()), before);
    }
};

QTEST_GUILESS_MAIN(TestFarmTransfer)
#include "tst_farm_transfer.moc"
