/*
 * Tests the database migration chain run by TempProgram::migrate, whose stored version is read
 * back with readDbVersion. Each test builds a schema-only temporary program, may seed reference
 * rows or block an object, runs the chain once or twice, and then checks the stored version, the
 * log and chosen rows. The tests cover which steps run from a given starting version and that a
 * second run changes nothing. They also check that current, newer or unparsable versions are left
 * untouched, and how guarded and unguarded failures leave the version so that the next run
 * retries.
 */
#include "DataModule.h"
#include "Update_DB.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace kes;

namespace {
// The log lines a complete run writes, in order. Tests compare logMessages with the whole list or
// with its tail.
const QStringList fullChainLog = {"vers = 1.6", "vers = 1.6.1", "vers = 1.6.2", "vers = 1.6.3", "vers = 1.6.4", "vers = 1.7"};

// A small reference fixture: the rows the chain updates.
void seedTouchedRows(Database &db)
{
    // Rows carrying the ids the chain's updates target. Without them those updates match nothing
    // and the checks in the first test would fail.
    db.execBatch("insert into t_group_animal (id, name) values (12, 'Tchórze'), (20, 'Strusie'), (29, 'Drób rzeźny');"
                 "insert into t_type_animal (id, name, id_group_animal) values (3, 'a', 1), (4, 'b', 1), (104, 'c', 2), "
                 "(18, 'x', 3), (42, 'y', 19), (76, 's', 19);"
                 "insert into t_soil_category (id) values (5), (6), (7), (8), (9);"
                 "insert into t_nitr_fert_by_time (id) values (6);");
}
} // namespace

// QTest runs each private slot as a test, and each slot ending in _data supplies the rows for the
// slot of the same name.
class TestMigrations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyReachesCurrentInOneRun()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        seedTouchedRows(prog.db());
        // A row the catalogue does not contain. The count of 69 below shows that replacing the
        // catalogue drops it.
        prog.db().exec("insert into t_list_natural_sprav (id, name) values (999001, 'własny')");
        prog.migrate();
        QCOMPARE(readDbVersion(prog.dm()), QString("1.7"));
        QCOMPARE(prog.logMessages(), fullChainLog);
        QVERIFY(prog.messages().shown.isEmpty());
        Database &db = prog.db();
        QCOMPARE(db.scalar("select count(*) from t_list_natural_sprav").toInt(), 69); // user row removed
        QCOMPARE(db.scalar("select name from t_list_natural_sprav where id = 110019").toString(),
                 QString::fromUtf8("Obornik z obory głębokiej (Drób nieśny)"));
        // Concatenating the fields checks three values of one row in a single comparison.
        QCOMPARE(db.scalar("select P || '/' || Ca || '/' || id_term from t_list_natural_sprav where id = 150029").toString(),
                 QString("15.0/28.0/5"));
        QCOMPARE(db.scalar("select count(*) from t_list_mineral_sprav").toInt(), 63);
        QCOMPARE(db.scalar("select count(*) from t_list_mineral_sprav where id in (41, 48, 63)").toInt(), 0);
        QCOMPARE(db.scalar("select Name from t_list_mineral_sprav where id = 42").toString(), QString("Pulan  N-34"));
        QCOMPARE(db.scalar("select CaO from t_list_mineral_sprav where id = 66").toDouble(), 90.0);
        // Compared as text, so the stored form of the value is checked as well as the number.
        QCOMPARE(db.scalar("select Fertilizer_consumption from t_list_mineral_sprav where id = 3").toString(), QString("445.0"));
        QCOMPARE(db.scalar("select coef_plita_calc from t_type_animal where id = 104").toDouble(), 1.2);
        QCOMPARE(db.scalar("select coef_plita_calc from t_type_animal where id = 18").toDouble(), 1.0);
        QCOMPARE(db.scalar("select name || ':' || coef_DJP from t_type_animal where id = 18").toString(), QString("Warchlaki:0.04"));
        QCOMPARE(db.scalar("select id_group_animal from t_type_animal where id = 76").toInt(), 20);
        QCOMPARE(db.scalar("select id_group_animal from t_type_animal where id = 42").toInt(), 29);
        QCOMPARE(db.scalar("select chk_pom_odch from t_group_animal where id = 12").toInt(), 1);
        // Four of the five seeded soil categories get the coefficient.
        QCOMPARE(db.scalar("select count(*) from t_soil_category where coef_CaO = 1.0").toInt(), 4);
        QCOMPARE(db.scalar("select term_autumn_G_P_Od || '/' || term_spring_G_P_Od from t_nitr_fert_by_time where id = 6").toString(),
                 QString("0.65/0.75"));
        QVERIFY(db.tableExists("t_plita_obornika"));
        QVERIFY(db.tableExists("t_natural_calc_hl"));
        QVERIFY(prog.dm().t_Plita->isOpen()); // opened right after its table was created
        // 48 columns in all, written as the sum of the column groups.
        QCOMPARE(db.columns("t_plita_obornika").size(), 1 + 10 + 10 + 5 + 2 + 5 + 15);

        // A second run leaves everything as it is and logs nothing.
        const QVariant before = db.scalar("select group_concat(id || name) from t_list_mineral_sprav");
        // The log accumulates across runs, so still equalling fullChainLog shows that the second
        // run added no lines.
        prog.migrate();
        QCOMPARE(prog.logMessages(), fullChainLog);
        QVERIFY(prog.messages().shown.isEmpty());
        QCOMPARE(db.scalar("select group_concat(id || name) from t_list_mineral_sprav"), before);
    }

    void fromIntermediateVersionRunsOnlyLaterSteps()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        seedTouchedRows(prog.db());
        // Running the first four steps by hand stores 1.6.2, as in a database last migrated
        // partway through the chain.
        for (auto step : {migration::stepA, migration::stepB, migration::stepC, migration::stepD})
            step(prog.dm());
        QCOMPARE(readDbVersion(prog.dm()), QString("1.6.2"));
        // Id 67 is a user row and must survive. Id 41 is one the later steps remove.
        prog.db().exec("insert into t_list_mineral_sprav (id, Name, N) values (67, 'Mój nawóz', 10), (41, 'stary', 1)");
        prog.db().exec("update t_type_animal set name = 'changed' where id = 18");
        // Only the lines after this index belong to the next run.
        const int before = prog.logMessages().size();
        prog.migrate();
        QCOMPARE(prog.logMessages().mid(before), (QStringList{"vers = 1.6.3", "vers = 1.6.4", "vers = 1.7"}));
        QCOMPARE(prog.db().scalar("select name from t_type_animal where id = 18").toString(), QString("changed")); // C/D not rerun
        QCOMPARE(prog.db().scalar("select Name from t_list_mineral_sprav where id = 67").toString(), QString::fromUtf8("Mój nawóz"));
        QCOMPARE(prog.db().scalar("select count(*) from t_list_mineral_sprav where id = 41").toInt(), 0);
    }

    // Data rows: the current version, a string that is not a known version, and a version above
    // the current one.
    void otherVersionsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("current") << "1.7";
        QTest::newRow("unknown") << "2.0-beta";
        QTest::newRow("newer") << "1.8";
    }
    void otherVersionsAreLeftAlone()
    {
        QFETCH(QString, version);
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        // The version is bound as a query parameter.
        prog.db().exec("update t_options set prog_ver = ?", {version});
        prog.migrate();
        QCOMPARE(readDbVersion(prog.dm()), version);
        QVERIFY(prog.logMessages().isEmpty());
        // Step A creates this table, so its absence shows that no step ran.
        QVERIFY(!prog.db().tableExists("t_plita_obornika"));
    }

    void olderKnownVersionsStartAtA_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("1.5") << "1.5";
        QTest::newRow("1.11.2.0") << "1.11.2.0";
    }
    void olderKnownVersionsStartAtA()
    {
        QFETCH(QString, version);
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        prog.db().exec("update t_options set prog_ver = ?", {version});
        prog.migrate();
        QCOMPARE(readDbVersion(prog.dm()), QString("1.7"));
        QCOMPARE(prog.logMessages(), fullChainLog);
    }

    // With no options row, step A runs but no version can be stored. The second run therefore
    // repeats step A, whose table creation then fails and is shown to the user.
    void optionsWithoutRowsRepeatsStepA()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        prog.db().exec("delete from t_options");
        prog.migrate();
        QVERIFY(prog.db().tableExists("t_plita_obornika"));
        QVERIFY(!prog.db().tableExists("t_natural_calc_hl")); // B..G never ran
        QVERIFY(prog.logMessages().isEmpty());
        QVERIFY(prog.messages().shown.isEmpty());
        prog.migrate();
        QCOMPARE(prog.messages().shown.size(), 1);
        QVERIFY(prog.messages().shown[0].contains(" error, message: "));
        QVERIFY(prog.messages().shown[0].contains("already exists"));
        QCOMPARE(prog.logMessages().size(), 1); // A2: the column exists
        // With no row, the version reads as an empty string.
        QCOMPARE(readDbVersion(prog.dm()), QString(""));
    }

    // A database changed by hand already has one of step B's columns: the others are still
    // added, the catalogue replaced and the chain completed.
    void partlyMigratedDatabaseKeepsItsCatalogue()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        seedTouchedRows(prog.db());
        // Adding Ca and col_CaO by hand makes their later additions fail as duplicates.
        prog.db().exec("ALTER TABLE t_list_natural_sprav ADD COLUMN \"Ca\" REAL DEFAULT 0");
        prog.db().exec("ALTER TABLE t_list_natural ADD COLUMN \"col_CaO\" REAL DEFAULT 0");
        prog.migrate();
        QCOMPARE(readDbVersion(prog.dm()), QString("1.7"));
        QCOMPARE(prog.db().scalar("select count(*) from t_list_natural_sprav").toInt(), 69);
        // The columns the database did not have are still added.
        for (const char *c : {"El_1", "El_2", "El_3"})
            QVERIFY2(prog.db().columns("t_list_natural_sprav").contains(c), c);
        // The single additions of an existing column are only logged, as before.
        QCOMPARE(prog.logMessages().filter("duplicate column name").size(), 1);
    }

    // A catalogue whose new rows cannot be written keeps its old rows, and its step keeps the
    // stored version so that it runs again at the next start.
    void catalogueReplacementIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("refusedId");
        QTest::addColumn<QString>("versionLeft");
        // The refused id is one the new catalogue writes. The version left is the stored version
        // from which that step starts.
        QTest::newRow("natural, step B") << "t_list_natural_sprav" << 40001 << "1.5.1";
        QTest::newRow("mineral, step E") << "t_list_mineral_sprav" << 66 << "1.6.2";
    }
    void catalogueReplacementIsAllOrNothing()
    {
        QFETCH(QString, table);
        QFETCH(int, refusedId);
        QFETCH(QString, versionLeft);
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        Database &db = prog.db();
        seedTouchedRows(db);
        // Old rows 41 and 999001 must still be present after the refused replacement.
        db.exec("insert into " + table + " (id) values (41), (999001)");
        // The trigger aborts only the insert of the refused id, so the replacement fails midway.
        db.exec("create trigger refuse before insert on " + table + " when new.id = " + QString::number(refusedId)
                + " begin select raise(abort, 'disk refused'); end");
        // Step B's failure throws Error out of migrate. Step E's failure is logged and the later
        // steps still run.
        if (table.contains("natural"))
            QVERIFY_THROWS_EXCEPTION(Error, prog.migrate()); // unguarded: the run ends
        else
            prog.migrate(); // guarded: logged, the chain goes on
        QCOMPARE(readDbVersion(prog.dm()), versionLeft);
        QCOMPARE(db.scalar("select group_concat(id) from (select id from " + table + " order by id)").toString(),
                 QString("41,999001"));
        // Only the guarded step writes the database message to the log.
        QVERIFY(prog.logMessages().filter("disk refused").size() == (table.contains("natural") ? 0 : 1));

        db.exec("drop trigger refuse");
        // With the trigger gone, the retried step replaces the catalogue, which removes row 41.
        prog.migrate();
        QCOMPARE(readDbVersion(prog.dm()), QString("1.7"));
        QCOMPARE(db.scalar("select count(*) from " + table + " where id = 41").toInt(), 0);
    }

    // A table or column of the chain that could not be added for a reason other than its
    // existing already (here its name is taken by another object; at a user's start, the file
    // held by another program for longer than the wait) leaves the step's starting version, so
    // that the next start adds it; the version must not say the schema is complete.
    void missingAdditionKeepsTheStepsVersion_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("unblock");
        QTest::addColumn<QString>("versionLeft");
        // An index already holding the table's name makes its creation fail with an error other
        // than the table existing. Step A leaves the empty version.
        QTest::newRow("storage table, step A") << "create index t_plita_obornika on t_info (id)"
                                               << "drop index t_plita_obornika" << "";
        // Turning t_list_natural into a view makes step B's column additions fail.
        QTest::newRow("column of the farm's list, step B")
            << "alter table t_list_natural rename to t_list_natural_kept; "
               "create view t_list_natural as select * from t_list_natural_kept"
            << "drop view t_list_natural; alter table t_list_natural_kept rename to t_list_natural" << "1.5.1";
        QTest::newRow("mixture table, step G") << "create index t_natural_calc_hl on t_info (id)"
                                               << "drop index t_natural_calc_hl" << "1.6.4";
    }
    void missingAdditionKeepsTheStepsVersion()
    {
        QFETCH(QString, block);
        QFETCH(QString, unblock);
        QFETCH(QString, versionLeft);
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        Database &db = prog.db();
        seedTouchedRows(db);
        // execBatch runs several statements separated by semicolons.
        db.execBatch(block);
        prog.migrate();
        QCOMPARE(readDbVersion(prog.dm()), versionLeft);

        // Undoing the block lets the next run add what was missing and finish the chain.
        db.execBatch(unblock);
        prog.migrate();
        QCOMPARE(readDbVersion(prog.dm()), QString("1.7"));
        QVERIFY(db.tableExists("t_plita_obornika"));
        QVERIFY(db.tableExists("t_natural_calc_hl"));
        QVERIFY(db.columns("t_list_natural").contains("col_CaO"));
    }

    void unguardedFailureEndsTheRun()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        // Without this table, A2 fails and is logged, then A3 throws and ends the run before any
        // version is stored.
        prog.db().exec("drop table t_type_animal");
        QVERIFY_THROWS_EXCEPTION(Error, prog.migrate());
        QCOMPARE(readDbVersion(prog.dm()), QString(""));
        // The failure of A2 was logged before A3 stopped the run.
        QVERIFY(prog.logMessages().value(0).startsWith("ESQLiteNativeException error, message: "));
    }
};

// Builds main without a GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMigrations)
#include "tst_migrations.moc"
