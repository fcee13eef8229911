/*
 * Starts the real program twice in a temporary home to check that a running copy's lock turns the
 * second start away with a warning and exit code 0, and that a lock left by a killed copy does not
 * block the next one. The environment points the program at the temporary folder, sends its
 * messages to stdout and uses the offscreen platform, so the warning can be read from the process
 * output.
 */
#include "SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

    static QProcessEnvironment env(const QString &home)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("KESTROLAN_HOME", home);
        e.insert("KESTROLAN_MESSAGES", "stdout");
        e.insert("QT_QPA_PLATFORM", "offscreen");
        return e;
    }

private Q_SLOTS:
    void secondStartIsRefusedWhileFirstRuns()
    {
        QTemporaryDir home;
        QDir(home.path()).mkpath("Data");
        // The directory part of KESTROLAN_PROGRAM, found by dropping its last path section,
        // supplies the database the program expects under Data.
        QVERIFY(QFile::copy(QStringLiteral(KESTROLAN_PROGRAM).section('/', 0, -2) + "/Data/db.db", home.filePath("Data/db.db")));
        {
            kes::SingleInstance before("Kestrolan"); // clears a lock left by an earlier run
            QVERIFY(before.acquire());
        }
        // Once that scope ends, no lock file is left.
        QVERIFY(!QFile::exists(kes::SingleInstance::lockPath("Kestrolan")));
        QProcess first;
        first.setProcessEnvironment(env(home.path()));
        first.setWorkingDirectory(home.path());
        first.start(KESTROLAN_PROGRAM);
        QVERIFY(first.waitForStarted());
        // The first copy takes the lock before anything else.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kes::SingleInstance::lockPath("Kestrolan")), 20000);

        QProcess second;
        second.setProcessEnvironment(env(home.path()));
        second.setWorkingDirectory(home.path());
        second.start(KESTROLAN_PROGRAM);
        // The second copy must exit by itself within 15 s with status 0, after printing the
        // warning, while the first keeps running.
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QString::fromUtf8(second.readAllStandardOutput()).contains(QString::fromUtf8("Program jest już uruchomiony. Bądź ostrożny!")));
        QCOMPARE(first.state(), QProcess::Running);
        first.kill(); // a crash: the lock stays behind
        first.waitForFinished();

        // The lock of a copy that is gone does not block the next start.
        kes::SingleInstance next("Kestrolan");
        QVERIFY(next.acquire());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
