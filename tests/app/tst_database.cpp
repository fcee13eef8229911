#include "DataModule.h"
#include "ProgramFolder.h"
#include "db/Database.h"
#include "db/Query.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
            QVERIFY(e.message().contains("unable to open database file"));
        }
        QVERIFY(!QFile::exists(prog.databaseFile()));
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
