/*
 * Tests the backup module against a temporary program folder and a clock that the tests set. It
 * covers the backup taken by a migration, backups taken before a change, restore round trips and
 * refusals, daily backups, and the rotation that chooses which files to remove. A test either
 * builds a Fixture, which migrates at 08:00 (taking the migration backup) and then moves the clock
 * to 09:00, or sets the clock itself and resets it at the end. Fixture's destructor resets the
 * clock and the free-space probe so that one test cannot affect the next. Database contents are
 * compared through dump, and the messages shown to the user are read from the temporary program's
 * message list.
 */
#include "Backup.h"
#include "Clock.h"
#include "DataModule.h"
#include "ProgramFolder.h"
#include "Update_DB.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kes;

namespace {

// Every row of every table, by table name, in rowid order (tables without rowid by all columns).
QMap<QString, QList<QVariantMap>> dump(Database &db)
{
    // Lists the tables from sqlite_master by name, then reads all rows of each table in rowid
    // order. Two databases with the same rows inserted in the same order therefore compare equal.
    QMap<QString, QList<QVariantMap>> out;
    for (const QVariantMap &t : db.selectAll("select name from sqlite_master where type = 'table' order by name")) {
        const QString name = t.value("name").toString();
        out.insert(name, db.selectAll(QStringLiteral("select * from \"%1\" order by rowid").arg(name)));
    }
    return out;
}

// Parses "yyyy-MM-dd HH:mm". It is used both to set the clock and for expected times.
QDateTime at(const QString &text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm"); }

// The path is set to the time text, so rotation results can be compared as strings. The size
// defaults to 100 bytes, which the free-space rows of the rotation data rely on.
BackupFile file(const QString &taken, qint64 size = 100)
{
    BackupFile f;
    f.taken = at(taken);
    f.path = taken;
    f.size = size;
    return f;
}

// Adds a visible client for year 1 and one herd-turnover row (stan_na_pocz 12) linked to it
// through lastInsertId, so the client has dependent data.
void addClient(Database &db, const QString &code, const QString &name)
{
    db.exec("insert into t_info (code_firm, name_firm, id_year, chk_visible) values (?, ?, 1, 1)", {code, name});
    const qint64 id = db.lastInsertId();
    db.exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_na_pocz) values (?, 1, 1, 12)", {id});
}

// A program folder with a migrated database and the clock at a known moment.
struct Fixture
{
    // The migration runs at 08:00 so its backup has a known time, and the clock then moves to
    // 09:00 so that later backups are distinct from it.
    Fixture()
    {
        Clock::setNow(at("2026-03-10 08:00"));
        prog.migrate();
        Clock::setNow(at("2026-03-10 09:00"));
    }
    ~Fixture()
    {
        Clock::reset();
        Backup::setFreeSpaceProbe({});
    }
    test::TempProgram prog;
};

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first migration of an unversioned database makes exactly one backup, named after the
    // clock time. The backup opens with the program key and throws DatabaseError with any other
    // key.
    void migrationIsBackedUpBeforeTheVersionChanges()
    {
        Clock::setNow(at("2026-03-10 08:00"));
        test::TempProgram prog;
        prog.migrate();
        QList<BackupFile> files = Backup::list();
        QCOMPARE(files.size(), 1);
        QCOMPARE(QFileInfo(files.first().path).fileName(), QString("db_2026-03-10_08-00-00.db"));
        QCOMPARE(files.first().reason, QString("Aktualizacja bazy danych"));
        // The copy is the database before the upgrade: still unversioned, still encrypted.
        auto copy = Database::open(files.first().path, ProgramFolder::databaseKey());
        QVERIFY(copy->scalar("select prog_ver from t_options").isNull());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database::open(files.first().path, "another key"));
        // A current database is not backed up again.
        prog.migrate();
        QCOMPARE(Backup::list().size(), 1);
        Clock::reset();
    }

    // A backup taken while a dataset row is being edited: the copy holds the posted name, matches
    // the live database table for table, and the edit stays open.
    void backupWithPendingEditsIsConsistent()
    {
        Fixture f;
        addClient(f.prog.db(), "123456781", "KOWALSKI");
        TDM &dm = f.prog.dm();
        dm.connect_table();
        dm.t_info_n_natur->edit();
        dm.t_info_n_natur->setValue("name_firm", "NOWAK"); // typed, not posted
        QVERIFY(Backup::beforeChange(dm, "Import gospodarstwa"));
        QVERIFY(dm.t_info_n_natur->isEditing());

        const BackupFile newest = Backup::list().first();
        QCOMPARE(newest.reason, QString("Import gospodarstwa"));
        QCOMPARE(newest.taken, at("2026-03-10 09:00"));
        auto copy = Database::open(newest.path, ProgramFolder::databaseKey());
        QCOMPARE(copy->scalar("PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(copy->scalar("select name_firm from t_info").toString(), QString("KOWALSKI"));
        QCOMPARE(dump(*copy), dump(f.prog.db()));

        const BackupSummary s = Backup::summarize(newest);
        QVERIFY(s.readable);
        QCOMPARE(s.clients, 1);
        QCOMPARE(s.newestYear, f.prog.db().scalar("select year from t_year where id = 1").toString());

        // Two backups in the same second keep both.
        QVERIFY(Backup::beforeChange(dm, "Import działek"));
        // Three: the migration backup plus the two taken here, so the second backup in the same
        // second did not overwrite the first.
        QCOMPARE(Backup::list().size(), 3);
        // Cancelling discards the typed name, which was never posted.
        dm.t_info_n_natur->cancel();
    }

    void restoreRoundTripsEveryTable()
    {
        Fixture f;
        Database &db = f.prog.db();
        addClient(db, "123456781", "KOWALSKI");
        addClient(db, "000000001", "NOWAK");
        TDM &dm = f.prog.dm();
        dm.openFertiliserLists();
        dm.connect_table();
        QVERIFY(Backup::beforeChange(dm, "Import gospodarstwa"));
        const auto saved = dump(db);
        const QString savedPath = Backup::list().first().path;

        // The clock is moved so that the backup taken before the restore gets a different name
        // from the saved one.
        Clock::setNow(at("2026-03-10 10:00"));
        db.exec("delete from t_obrot_stada");
        addClient(db, "111111111", "ZIELIŃSKI");
        db.exec("update t_info set name_firm = 'ZMIENIONY' where id = 1");
        dm.t_info_n_natur->refresh();
        QCOMPARE(dm.t_info_n_natur->recordCount(), 3);

        // After the restore, the database equals the saved dump, and the datasets are refreshed to
        // the restored rows.
        QVERIFY(Backup::restore(dm, savedPath));
        QCOMPARE(dump(db), saved);
        // The datasets show the restored rows.
        QCOMPARE(dm.t_info_n_natur->recordCount(), 2);
        dm.t_info_n_natur->first();
        QCOMPARE(dm.t_info_n_natur->value("name_firm").toString(), QString("KOWALSKI"));
        QCOMPARE(dm.t_obrot_stada->recordCount(), 1);
        // The state before the restore was backed up first.
        const BackupFile before = Backup::list().first();
        QCOMPARE(before.reason, QString("Przywrócenie kopii zapasowej"));
        auto copy = Database::open(before.path, ProgramFolder::databaseKey());
        // The backup taken before the restore holds the three clients present at that moment.
        QCOMPARE(copy->scalar("select count(*) from t_info").toInt(), 3);
    }

    // Restoring the migration backup brings back the unversioned database. The restore upgrades it
    // to CurrentDbVersion and leaves t_Plita open.
    void restoreOfAnOlderVersionIsUpgraded()
    {
        Clock::setNow(at("2026-03-10 08:00"));
        test::TempProgram prog;
        prog.migrate(); // its backup holds the unversioned database
        const QString old = Backup::list().first().path;
        Clock::setNow(at("2026-03-10 09:00"));
        prog.dm().openFertiliserLists();
        prog.dm().connect_table();
        QVERIFY(Backup::restore(prog.dm(), old));
        QCOMPARE(readDbVersion(prog.dm()), QString(CurrentDbVersion));
        QVERIFY(prog.dm().t_Plita->isOpen());
        Clock::reset();
    }

    // Two bad files: a text file that is not a database, and a real backup cut short.
    void badBackupIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("truncate");
        QTest::newRow("foreign file") << QByteArray("id;name\n1;Kowalski\n") << false;
        QTest::newRow("truncated copy") << QByteArray() << true;
    }
    void badBackupIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, truncate);
        Fixture f;
        addClient(f.prog.db(), "123456781", "KOWALSKI");
        const auto before = dump(f.prog.db());
        // The bad file is placed in the backup folder under a backup-style name dated before the
        // others.
        QString path = QDir(ProgramFolder::backupDir()).filePath("db_2026-01-01_10-00-00.db");
        if (truncate) {
            QVERIFY(QFile::copy(Backup::list().first().path, path));
            QFile file(path);
            // Half the size plus 100 bytes leaves a non-empty file that is short of its full
            // contents.
            QVERIFY(file.resize(file.size() / 2 + 100));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Counted after the bad file is written, so the final check shows that a refused restore
        // adds no backup of the current state.
        const int backups = Backup::list().size();
        QVERIFY(!Backup::restore(f.prog.dm(), path));
        QVERIFY(f.prog.messages().shown.last().contains("Dane pozostały bez zmian"));
        QCOMPARE(dump(f.prog.db()), before);
        QCOMPARE(Backup::list().size(), backups);
    }

    // Another program reading the database file (a database browser) keeps the restore from
    // writing: the user is told so in Polish, and nothing changes.
    void restoreIntoALockedDatabaseSaysWhy()
    {
        Fixture f;
        addClient(f.prog.db(), "123456781", "KOWALSKI");
        QVERIFY(Backup::beforeChange(f.prog.dm(), "Kopia na żądanie"));
        const QString path = Backup::list().first().path;
        addClient(f.prog.db(), "000000001", "NOWAK");
        const auto before = dump(f.prog.db());
        // A busy timeout of 0 makes the restore fail on the lock at once instead of waiting.
        f.prog.db().setBusyTimeout(0);
        auto reader = Database::open(ProgramFolder::databaseFile(), ProgramFolder::databaseKey());
        // An open transaction followed by a select keeps a read lock on the file until the
        // rollback.
        reader->exec("begin");
        QCOMPARE(reader->scalar("select count(*) from t_info").toInt(), 2); // holds its read lock until the end
        Clock::setNow(at("2026-03-10 10:00"));
        QVERIFY(!Backup::restore(f.prog.dm(), path));
        const QString shown = f.prog.messages().shown.last();
        QVERIFY2(shown.contains("Plik bazy danych jest zablokowany przez inny program"), qPrintable(shown));
        QVERIFY(shown.contains("Dane pozostały bez zmian"));
        // The lock is released before the dump is compared.
        reader->exec("rollback");
        QCOMPARE(dump(f.prog.db()), before);
    }

    void noFreeSpaceStopsTheCommand()
    {
        Fixture f;
        const int backups = Backup::list().size();
        // The probe reports 1000 bytes free, too little for a copy, so the command is refused with
        // one message that names the operation.
        Backup::setFreeSpaceProbe([](const QString &) { return qint64(1000); });
        QVERIFY(!Backup::beforeChange(f.prog.dm(), "Import gospodarstwa"));
        QCOMPARE(f.prog.messages().shown.size(), 1);
        QVERIFY(f.prog.messages().shown.first().startsWith(
            "Nie można utworzyć kopii zapasowej przed operacją „Import gospodarstwa”: brak miejsca na dysku"));
        QVERIFY(f.prog.messages().shown.first().endsWith("Operacja nie została wykonana."));
        QCOMPARE(Backup::list().size(), backups);
        // Each backup shows up as two files in the folder, hence twice the count; no partly
        // written file is left behind.
        QCOMPARE(QDir(ProgramFolder::backupDir()).entryList(QDir::Files).size(), backups * 2); // no leftovers

        // The migration chain does not run without its backup.
        f.prog.db().exec("update t_options set prog_ver = '1.6.4'");
        // The free-space probe still reports 1000 bytes, so the backup fails and the version stays
        // at 1.6.4.
        Update_data_DB(f.prog.dm());
        QCOMPARE(readDbVersion(f.prog.dm()), QString("1.6.4"));
    }

    // While a Transaction is open, beforeChange refuses with a message saying that data is being
    // saved.
    void backupInsideATransactionIsRefused()
    {
        Fixture f;
        Transaction tx(f.prog.db());
        QVERIFY(!Backup::beforeChange(f.prog.dm(), "Usunięcie wszystkich działek"));
        QVERIFY(f.prog.messages().shown.first().contains("trwa zapis danych"));
    }

    // On the day of the migration backup no daily copy is added. The next day only the first call,
    // at 07:30, makes one, and no message is shown.
    void dailyBackupOncePerDay()
    {
        Fixture f; // the migration took one at 08:00 of this day
        Backup::daily(f.prog.dm());
        QCOMPARE(Backup::list().size(), 1);
        Clock::setNow(at("2026-03-11 07:30"));
        Backup::daily(f.prog.dm());
        Clock::setNow(at("2026-03-11 17:30"));
        Backup::daily(f.prog.dm());
        QCOMPARE(Backup::list().size(), 2);
        QCOMPARE(Backup::list().first().reason, QString("Kopia dzienna"));
        QVERIFY(f.prog.messages().shown.isEmpty());
    }

    // Each row gives the times taken, the free bytes (-1 where free space plays no part), the
    // expected removed paths oldest first, and how many go by the free-space rule.
    void rotation_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<int>("byFreeSpace");

        QStringList sameDay;
        for (int h = 0; h < 12; ++h)
            sameDay << QStringLiteral("2026-03-10 %1:00").arg(h + 8, 2, 10, QChar('0'));
        QTest::newRow("twelve in one day: the two oldest go")
            << sameDay << qint64(-1) << QStringList{"2026-03-10 08:00", "2026-03-10 09:00"} << 0;

        // One backup on the 5th and one on the 20th of each month, May 2024 to March 2026.
        QStringList monthly;
        // May 2024 to March 2026 is 23 months, giving 46 backups.
        for (QDate m(2024, 5, 1); m <= QDate(2026, 3, 1); m = m.addMonths(1))
            monthly << m.addDays(4).toString("yyyy-MM-dd") + " 12:00" << m.addDays(19).toString("yyyy-MM-dd") + " 12:00";
        // Kept: the last 10 (20 Mar 2026 back to 5 Nov 2025) and the 20th of each month back to April 2025.
        QStringList removedMonthly;
        for (const QString &t : monthly) {
            const QDate d = QDate::fromString(t.left(10), "yyyy-MM-dd");
            const bool lastTen = d >= QDate(2025, 11, 5);
            // 10 backups are kept as the last ten and 7 more as the 20th from April to October
            // 2025, so 29 are expected to go.
            const bool newestOfMonth = d.day() == 20 && d >= QDate(2025, 4, 1);
            if (!lastTen && !newestOfMonth)
                removedMonthly << t;
        }
        QTest::newRow("two a month for two years") << monthly << qint64(-1) << removedMonthly << 0;

        // A fifth of 1000 is 200, room for two 100-byte files, so the two oldest of the four go by
        // the free-space rule.
        QTest::newRow("fifth of the free space: oldest go first")
            << QStringList{"2026-03-01 10:00", "2026-03-02 10:00", "2026-03-03 10:00", "2026-03-04 10:00"} << qint64(1000)
            << QStringList{"2026-03-01 10:00", "2026-03-02 10:00"} << 2;
        // A fifth of 50 is 10, less than one file, yet the newest is kept and only the older one
        // goes.
        QTest::newRow("the newest stays even when alone too big")
            << QStringList{"2026-03-03 10:00", "2026-03-04 10:00"} << qint64(50) << QStringList{"2026-03-03 10:00"} << 1;
        // A fifth of 100000 is 20000, enough for both files, so nothing is removed.
        QTest::newRow("enough space: nothing goes")
            << QStringList{"2025-01-01 10:00", "2026-03-04 10:00"} << qint64(100000) << QStringList{} << 0;
    }
    void rotation()
    {
        QFETCH(QStringList, taken);
        QFETCH(qint64, freeBytes);
        QFETCH(QStringList, removed);
        QFETCH(int, byFreeSpace);
        QList<BackupFile> files;
        for (const QString &t : taken)
            files << file(t);
        // Expected lists are oldest first, so reversing the input checks that toRemove orders the
        // files itself.
        std::reverse(files.begin(), files.end()); // the order given does not matter
        // Starts at -1 so the comparison proves that toRemove writes the count.
        int extra = -1;
        QStringList out;
        for (const BackupFile &f : Backup::toRemove(files, at("2026-03-25 12:00"), freeBytes, &extra))
            out << f.path;
        QCOMPARE(out, removed);
        QCOMPARE(extra, byFreeSpace);
    }

    void rotationRemovesFilesAndSaysWhenSpaceIsShort()
    {
        Fixture f;
        TDM &dm = f.prog.dm();
        // Twelve backups a minute apart on top of the migration backup leave KeepLast, with no
        // message shown.
        for (int i = 0; i < 12; ++i) {
            Clock::setNow(at("2026-03-10 10:00").addSecs(60 * i));
            QVERIFY(Backup::beforeChange(dm, "Import gospodarstwa"));
        }
        QCOMPARE(Backup::list().size(), Backup::KeepLast);
        QVERIFY(f.prog.messages().shown.isEmpty());
        QCOMPARE(QDir(ProgramFolder::backupDir()).entryList(QDir::Files).size(), 2 * Backup::KeepLast);

        const qint64 one = Backup::list().first().size;
        // Ten kept plus the new backup make eleven. One goes by the keep-last rule and six by the
        // free-space rule, and the message counts the six.
        Backup::setFreeSpaceProbe([one](const QString &) { return one * 20; }); // room for 4 by the fifth rule
        Clock::setNow(at("2026-03-10 11:00"));
        QVERIFY(Backup::beforeChange(dm, "Import gospodarstwa"));
        QCOMPARE(Backup::list().size(), 4);
        QCOMPARE(Backup::list().first().taken, at("2026-03-10 11:00"));
        QCOMPARE(f.prog.messages().shown.size(), 1);
        QVERIFY(f.prog.messages().shown.first().startsWith("Usunięto najstarsze kopie zapasowe (6)"));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
