#include "DataModule.h"
#include "DatabaseBuilder.h"
#include "Utils_prog.h"
#include "ProgramFolder.h"
#include "db/Database.h"
#include "db/Query.h"
#include "support/TestSupport.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <thread>

using namespace kes;

class TestDatabase : public QObject
{
    Q_OBJECT

    std::unique_ptr<Database> scratch(QTemporaryDir &dir)
    {
        auto db = Database::create(dir.filePath("s.db"), "k");
        db->execBatch("create table t (id integer primary key autoincrement, name text, val real);");
        return db;
    }

private Q_SLOTS:
    void missingFileIsNotCreated()
    {
        test::TempProgram prog(test::TempProgram::NoDatabase);
        try {
            prog.dm();
            QFAIL("opened a missing database");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Nie znaleziono pliku bazy danych „")), qPrintable(e.message()));
            QVERIFY(e.message().contains("unable to open database file"));
        }
        QVERIFY(!QFile::exists(prog.databaseFile()));
    }

    // A db.db that opens with the key but holds none of the program's tables: an empty file
    // (a copy that never finished) or another program's database under the same key.
    void emptyOrForeignDatabaseIsToldInPolish_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("empty file") << "";
        QTest::newRow("other tables") << "create table notes (id integer primary key, text text)";
    }
    void emptyOrForeignDatabaseIsToldInPolish()
    {
        QFETCH(QString, content);
        test::TempProgram prog(test::TempProgram::NoDatabase);
        if (content.isEmpty())
            QVERIFY(QFile(prog.databaseFile()).open(QIODevice::WriteOnly));
        else
            Database::create(prog.databaseFile(), ProgramFolder::databaseKey())->exec(content);
        const qint64 size = QFileInfo(prog.databaseFile()).size();
        try {
            prog.dm();
            QFAIL("a database without the program's tables was opened");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("W pliku bazy danych brak tabeli „t_nitr_fert_by_time”: plik "
                                                           "jest pusty albo nie jest bazą programu.")),
                     qPrintable(e.message()));
        }
        QCOMPARE(QFileInfo(prog.databaseFile()).size(), size); // left as it was
    }

    void fileIsEncryptedAndNeedsTheKey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("e.db");
        Database::create(path, "right")->exec("create table t (x text)");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(16);
        QVERIFY(!head.startsWith("SQLite format 3"));
        f.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database::open(path, "wrong"));
        QVERIFY(Database::open(path, "right")->tableExists("t"));
    }

    void foreignOrDamagedFileFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("foreign.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
        f.close();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database::open(path, "k"));
        QCOMPARE(QFile(path).size(), qint64(8192)); // untouched
    }

    // A failure with a cause outside the program is told in Polish, the engine's own words
    // kept after it for whoever looks into it.
    void failuresOutsideTheProgramAreTold()
    {
        QTemporaryDir dir;
        const auto message = [](const std::function<void()> &work) {
            try {
                work();
            } catch (const DatabaseError &e) {
                return e.message();
            }
            return QStringLiteral("(no error)");
        };
        const QString path = dir.filePath("e.db");
        Database::create(path, "right")->exec("create table t (x blob)");
        QString m = message([&] { Database::open(path, "wrong"); });
        QVERIFY2(m.startsWith(QStringLiteral("Plik bazy danych jest uszkodzony, nie jest bazą programu albo zaszyfrowano go "
                                             "innym hasłem. (")), qPrintable(m));

        auto db = Database::open(path, "right");
        db->exec("PRAGMA max_page_count = 8");
        m = message([&] { db->exec("insert into t (x) values (zeroblob(100000))"); });
        QVERIFY2(m.startsWith(QStringLiteral("Brak miejsca na dysku: zapis do bazy danych nie powiódł się.")), qPrintable(m));
        QVERIFY2(m.endsWith(QStringLiteral("(database or disk is full)")), qPrintable(m));

        db->exec("PRAGMA query_only = 1");
        m = message([&] { db->exec("insert into t (x) values (1)"); });
        QVERIFY2(m.startsWith(QStringLiteral("Zapis do bazy danych nie powiódł się: plik bazy danych albo jego folder jest "
                                             "tylko do odczytu.")), qPrintable(m));
        db->exec("PRAGMA query_only = 0");
        db->exec("insert into t (x) values (1)");
        QCOMPARE(db->scalar("select count(*) from t").toInt(), 1);
    }

    void boundValuesAreNeverSql()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        const QStringList nasty = {"O'Brien", "a\"b", "x; drop table t; --", "\"); delete from t; --", "%_\\"};
        for (const QString &s : nasty)
            db->exec("insert into t (name) values (?)", {s});
        QCOMPARE(db->scalar("select count(*) from t").toInt(), nasty.size());
        for (const QString &s : nasty)
            QCOMPARE(db->scalar("select count(*) from t where name = ?", {s}).toInt(), 1);
        QVERIFY(db->tableExists("t"));
    }

    void batchStopsAtFirstFailureKeepingEarlier()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db->execBatch("insert into t (name) values ('a');\n"
                                                              "insert into nowhere values (1);\n"
                                                              "insert into t (name) values ('c');"));
        QCOMPARE(db->scalar("select group_concat(name) from t").toString(), QString("a"));
    }

    void transactionRollsBackUnlessCommitted()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        {
            Transaction tx(*db);
            db->exec("insert into t (name) values ('lost')");
            {
                Transaction inner(*db);
                db->exec("insert into t (name) values ('inner')");
                inner.commit();
            }
        }
        QCOMPARE(db->scalar("select count(*) from t").toInt(), 0);
        {
            Transaction tx(*db);
            db->exec("insert into t (name) values ('kept')");
            {
                Transaction inner(*db);
                db->exec("insert into t (name) values ('undone')");
            }
            tx.commit();
        }
        QCOMPARE(db->scalar("select group_concat(name) from t").toString(), QString("kept"));
    }

    void scratchQueryNamedParametersAndBatches()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        Query q(db.get());
        q.setSql("insert into t (name, val) values (:n, :v); insert into t (name, val) values (:n, 2.5)");
        q.setParam("n", "x\"; --");
        q.setParam("v", 1.25);
        q.execSql();
        q.clearSql();
        q.addSql("select count(*) as c, sum(val) as s");
        q.addSql("from t where name = :n");
        q.setParam("n", "x\"; --");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName("C").toInt(), 2);
        QCOMPARE(q.fieldByName("s").toDouble(), 3.75);
        QVERIFY_THROWS_EXCEPTION(DatasetError, q.fieldByName("nope"));
    }

    void reportQueryIsReadOnly()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        Query q(db.get());
        q.setReadOnly(true);
        q.setSql("delete from t");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.execSql());
        db->exec("insert into t (name) values ('a')");
        q.setSql("select * from t where id = :I and :D = '7'");
        q.setParam("I", "1");
        q.setParam("D", "7");
        q.open();
        QCOMPARE(q.recordCount(), 1); // upper-case names bind
    }

    // A kept statement is lent to one user at a time: the same text asked for while it is
    // still stepping (a loop that runs its own select inside) gets a statement of its own.
    void cachedStatementIsReusedButNeverShared()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        db->exec("insert into t (name) values ('a')");
        db->exec("insert into t (name) values ('b')");
        const QString text = "select name from t order by id";
        sqlite3_stmt *first = nullptr;
        {
            Statement st = db->prepare(text);
            first = st.handle();
        }
        QStringList pairs;
        {
            Statement outer = db->prepare(text);
            QCOMPARE(outer.handle(), first); // reused, reset
            while (outer.step()) {
                Statement inner = db->prepare(text);
                QVERIFY(inner.handle() != outer.handle());
                while (inner.step())
                    pairs << outer.value(0).toString() + inner.value(0).toString();
            }
        }
        QCOMPARE(pairs, QStringList({"aa", "ab", "ba", "bb"}));
        // A statement given back half read starts from the first row, its values cleared.
        {
            Statement st = db->prepare("select name from t where id >= ? order by id");
            st.bind(1, 2);
            QVERIFY(st.step());
        }
        Statement again = db->prepare("select name from t where id >= ? order by id");
        QVERIFY(!again.step()); // "id >= null": no row
        again.reset();
        again.bind(1, 1);
        QVERIFY(again.step());
        QCOMPARE(again.value(0).toString(), QString("a"));
        // Only a text of one statement is kept: a text of two, run once by exec (which runs
        // its first), still runs both as a batch.
        const QString two = "insert into t (name) values ('x'); insert into t (name) values ('y')";
        db->exec(two);
        db->execBatch(two);
        QCOMPARE(db->scalar("select group_concat(name, '') from t where id > 2").toString(), QString("xxy"));
    }

    // Kept statements must read what a freshly prepared one would after the schema changed
    // under them: an upgrade step adding a column, a table replaced, a temporary table that
    // hides a table of the file, a backup restored into the open connection.
    void cachedStatementFollowsSchemaChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        QTest::newRow("column added") << "alter table t add column extra text default 'x'" << "a||x";
        QTest::newRow("table replaced") << "drop table t; create table t (other text); insert into t values ('o')" << "o";
        QTest::newRow("temporary table hides it") << "create temp table t (n text); insert into temp.t values ('tmp')" << "tmp";
        QTest::newRow("backup restored") << "backup" << "r|r";
    }

    void cachedStatementFollowsSchemaChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        auto db = scratch(dir);
        db->exec("insert into t (name) values ('a')");
        auto shown = [](const QList<QVariantMap> &rows) {
            QStringList out;
            for (const QVariantMap &r : rows)
                for (const QString &k : {"id", "name", "val", "extra", "other", "n", "r"})
                    if (r.contains(k) && k != "id")
                        out << r.value(k).toString();
            return out.join('|');
        };
        auto rows = [&] { return shown(db->selectAll("select * from t")); };
        // The shared query takes its field names from the kept statement: it asks first after
        // the change, before anything else has stepped that statement.
        Query q(db.get());
        q.setSql("select * from t");
        auto queried = [&] {
            q.open();
            QList<QVariantMap> maps;
            for (const QVariantList &values : q.rows()) {
                QVariantMap m;
                for (int c = 0; c < q.fieldNames().size(); ++c)
                    m.insert(q.fieldNames().at(c), values.value(c));
                maps << m;
            }
            return shown(maps);
        };
        QCOMPARE(rows(), QString("a|"));
        QCOMPARE(queried(), QString("a|"));
        QVERIFY(db->cachedStatementCount() > 0);
        if (change == "backup") {
            auto other = Database::create(dir.filePath("r.db"), "k");
            other->execBatch("create table t (r text, name text); insert into t values ('r', 'r')");
            sqlite3_backup *b = sqlite3_backup_init(db->handle(), "main", other->handle(), "main");
            QVERIFY(b);
            QCOMPARE(sqlite3_backup_step(b, -1), SQLITE_DONE);
            QCOMPARE(sqlite3_backup_finish(b), SQLITE_OK);
        } else {
            db->execBatch(change);
        }
        QCOMPARE(queried(), expected);
        QCOMPARE(rows(), expected);
    }

    // The kept statements go before the connection; one still held by its user when the
    // connection closes is finalised by that user, and the reopened file works as before.
    void cachedStatementsEndWithTheConnection()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.db");
        {
            auto db = scratch(dir);
            db->exec("insert into t (name) values ('a')");
            QCOMPARE(db->scalar("select name from t").toString(), QString("a"));
            QVERIFY(db->cachedStatementCount() > 0);
            db->clearStatementCache();
            QCOMPARE(sqlite3_next_stmt(db->handle(), nullptr), nullptr);
            Statement held = db->prepare("select name from t");
            QVERIFY(held.step());
            db.reset(); // `held` outlives its connection
        }
        auto db = Database::open(path, "k");
        QCOMPARE(db->scalar("select name from t").toString(), QString("a"));
    }

    // A text run before outside the guard is not handed to a read-only query: the guard
    // checks every statement when it is prepared.
    void cacheDoesNotBypassTheReadOnlyGuard()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        db->exec("insert into t (name) values ('a')");
        db->exec("delete from t where name = 'none'");
        Query q(db.get());
        q.setReadOnly(true);
        q.setSql("delete from t where name = 'none'");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.open());
        q.setSql("select count(*) as c from t");
        q.open();
        QCOMPARE(q.fieldByName("c").toInt(), 1);
        db->exec("delete from t");
        QCOMPARE(db->scalar("select count(*) from t").toInt(), 0);
    }

    // The statements round as the program does (half away from zero on the decimal value):
    // the engine's own round gave 217.87 and 2.67 for the first and third ties.
    void sqlRoundMatchesRoundTo_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("217.875") << "round(217.875, 2)" << QVariant(217.88);
        QTest::newRow("109.375") << "round(109.375, 2)" << QVariant(109.38);
        QTest::newRow("2.675") << "round(2.675, 2)" << QVariant(2.68);
        QTest::newRow("1.005") << "round(1.005, 2)" << QVariant(1.01);
        QTest::newRow("negative tie") << "round(-2.675, 2)" << QVariant(-2.68);
        QTest::newRow("one decimal") << "round(0.45, 1)" << QVariant(0.5);
        QTest::newRow("no decimals given") << "round(2.5)" << QVariant(3.0);
        QTest::newRow("negative half") << "round(-0.5)" << QVariant(-1.0);
        QTest::newRow("1.15") << "round(1.15, 1)" << QVariant(1.2);
        QTest::newRow("quotient") << "round(((2.0 + 1.0) / 8.0) * 100, 1)" << QVariant(37.5);
        QTest::newRow("text value") << "round('2.675', 2)" << QVariant(2.68);
        QTest::newRow("integer stays whole") << "round(7, 2)" << QVariant(7.0);
        QTest::newRow("negative decimals as 0") << "round(2.5, -1)" << QVariant(3.0);
        QTest::newRow("empty value") << "round(null, 2)" << QVariant();
        QTest::newRow("empty decimals") << "round(2.5, null)" << QVariant();
        QTest::newRow("division by zero") << "round(1 / 0, 2)" << QVariant();
        QTest::newRow("large value") << "round(123456789012345678.0, 2)" << QVariant(123456789012345678.0);
    }
    void sqlRoundMatchesRoundTo()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        QTemporaryDir dir;
        auto db = scratch(dir);
        const QVariant got = db->scalar("select " + expression);
        if (expected.isNull()) {
            QVERIFY(got.isNull());
            return;
        }
        QCOMPARE(got.typeId(), int(QMetaType::Double));
        QCOMPARE(got.toDouble(), expected.toDouble());
    }

    // Values that come out of a table: every statement and roundTo agree.
    void sqlRoundAgreesWithRoundToOnStoredValues()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        Transaction tx(*db);
        for (int i = 0; i < 2000; ++i)
            db->exec("insert into t (val) values (?)", {i * 0.125 + 0.005 * (i % 7)});
        tx.commit();
        const QList<QVariantMap> rows = db->selectAll("select val, round(val, 2) as r2, round(val * 1.1, 1) as r1 from t");
        for (const QVariantMap &r : rows) {
            const double v = r.value("val").toDouble();
            QCOMPARE(r.value("r2").toDouble(), roundTo(v, 2));
            QCOMPARE(r.value("r1").toDouble(), roundTo(v * 1.1, 1));
        }
    }

    // Another program holding the file's write lock for a moment: the statement waits for
    // it instead of failing at once; a lock held longer is reported in Polish.
    void lockedFileIsWaitedForThenReported()
    {
        QTemporaryDir dir;
        auto db = scratch(dir);
        QVERIFY(db->scalar("PRAGMA busy_timeout").toInt() >= 2000);
        auto other = Database::open(dir.filePath("s.db"), "k");
        other->exec("BEGIN EXCLUSIVE");
        other->exec("insert into t (name) values ('other')");
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            other->exec("COMMIT");
        });
        try {
            db->exec("insert into t (name) values ('mine')");
        } catch (...) {
            release.join();
            throw;
        }
        release.join();
        QCOMPARE(db->scalar("select count(*) from t").toInt(), 2);

        other->exec("BEGIN EXCLUSIVE");
        db->setBusyTimeout(100);
        try {
            db->exec("insert into t (name) values ('late')");
            QFAIL("wrote into a locked file");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().startsWith(QString::fromUtf8("Plik bazy danych jest zablokowany")), qPrintable(e.message()));
        }
        other->exec("ROLLBACK");
    }

    // The shipped database appears under its name only when complete: a build stopped
    // half-way (killed) leaves no db.db that a later start or --if-missing would accept.
    void shippedDatabaseAppearsOnlyWhenComplete()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Data/db.db");
        QDir().mkpath(dir.filePath("Data"));
        QFile stale(path + ".part"); // left by a killed earlier build
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("half a database");
        stale.close();

        QStringList seen;
        buildDatabase(test::projectDataDir(), path, "k", true, [&](const QString &file) {
            seen << QFileInfo(file).fileName();
            QVERIFY(!QFileInfo::exists(path));
        });
        QVERIFY(seen.size() > 1);
        QVERIFY(!QFileInfo::exists(path + ".part"));
        auto db = Database::open(path, "k");
        QVERIFY(db->scalar("select count(*) from t_year").toInt() > 0);
        QCOMPARE(db->scalar("PRAGMA integrity_check").toString(), QString("ok"));
        db.reset();

        // An existing database is refused and left as it is.
        const qint64 size = QFileInfo(path).size();
        QVERIFY_THROWS_EXCEPTION(Error, buildDatabase(test::projectDataDir(), path, "k"));
        QCOMPARE(QFileInfo(path).size(), size);

        // A failing seed file: nothing under the name, nothing left beside it.
        QTemporaryDir data;
        QFile::copy(test::projectDataDir() + "/schema.sql", data.filePath("schema.sql"));
        QDir().mkpath(data.filePath("seed"));
        QFile bad(data.filePath("seed/01.sql"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("insert into no_such_table values (1);");
        bad.close();
        const QString other = dir.filePath("Data/other.db");
        QVERIFY_THROWS_EXCEPTION(Error, buildDatabase(data.path(), other, "k"));
        QVERIFY(!QFileInfo::exists(other));
        QVERIFY(!QFileInfo::exists(other + ".part"));
    }

    void dataModuleOpensReferenceDatasetsAtLoad()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        TDM &dm = prog.dm();
        QVERIFY(dm.t_term->isOpen());
        QVERIFY(dm.t_Culture->isOpen());
        QVERIFY(!dm.t_info_n_natur->isOpen());
        QCOMPARE(dm.dataset("t_unit_N")->table(), QString("t_cultur"));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
