/*
 * Unit tests for the program's helpers: the settings file, the dated log, season numbering, Polish
 * noun forms after a count, number formatting, rounding and parsing, handling of empty values,
 * date text and LIKE-pattern escaping. Before every slot, init points the program folder and the
 * log folder at the one temporary directory this object owns and deletes the settings and log
 * files, so each test starts with neither file. Data-driven tests pair a _data slot that builds
 * named rows with a slot that fetches one row and checks it.
 */
#include "PolishCount.h"
#include "ProgramFolder.h"
#include "Utils_prog.h"
#include "db/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace kes;

class TestUtils : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        // Both folders are set again before every test because iniInReadOnlyFolder moves the root
        // to a folder of its own.
        ProgramFolder::setRoot(m_dir.path());
        ProgramFolder::setLogDir(m_dir.path());
        // Deleting a file that does not exist just returns false, so a test that wrote nothing
        // leaves nothing to fail here.
        QFile::remove(ProgramFolder::optionsIni());
        QFile::remove(ProgramFolder::logFile());
    }

    void iniRoundTripIgnoresCase()
    {
        // With no settings file yet, a read gives empty text instead of failing.
        QCOMPARE(ReadIni("Panel3", "width"), QString(""));
        WriteIni("Panel3", "width", "120");
        WriteIni("panel3", "HEIGHT", "80");
        WriteIni("DBGrid_pn", "Columns", "a;b=c");
        // Section and key names match regardless of case, so this write updates the first width
        // entry from 120 to 140.
        WriteIni("PANEL3", "Width", "140"); // replaces, does not add
        QCOMPARE(ReadIni("panel3", "WIDTH"), QString("140"));
        QCOMPARE(ReadIni("Panel3", "height"), QString("80"));
        QCOMPARE(ReadIni("dbgrid_pn", "columns"), QString("a;b=c"));
        QCOMPARE(ReadIni("Panel3", "missing"), QString(""));
        QCOMPARE(ReadIni("Nope", "width"), QString(""));
        QFile f(ProgramFolder::optionsIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The raw file is searched for "idth=", which matches both width and Width. Exactly one
        // hit proves the write with different case replaced the old key and did not add a second
        // one.
        QCOMPARE(QString::fromUtf8(f.readAll()).count("idth="), 1);
    }

    void eraseSectionKeepsOthers()
    {
        WriteIni("A", "x", "1");
        WriteIni("B", "y", "2");
        // The section is erased under its lower-case name, so erasing also ignores case, while
        // section B must stay.
        EraseIniSection("a");
        QCOMPARE(ReadIni("A", "x"), QString(""));
        QCOMPARE(ReadIni("B", "y"), QString("2"));
    }

    void iniInReadOnlyFolder()
    {
        // The superuser is not held back by folder permissions, so the write would succeed and the
        // expected Error would never come.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir ro;
        ProgramFolder::setRoot(ro.path());
        // The owner keeps read and search rights only: the folder can be listed but no file can be
        // created in it.
        QFile::setPermissions(ro.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QCOMPARE(ReadIni("Panel3", "width"), QString(""));
        // Reading from the folder still gives empty text; only the write must throw Error.
        QVERIFY_THROWS_EXCEPTION(Error, WriteIni("Panel3", "width", "1"));
        // Write rights come back so that QTemporaryDir can delete the folder when ro goes out of
        // scope.
        QFile::setPermissions(ro.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void logAppendsCrLfLines()
    {
        // Each entry gets a timestamp and a space in front and ends with CR LF.
        WriteLog("vers = 1.6");
        WriteLog(QString::fromUtf8("zażółć; \"x\""));
        QFile f(ProgramFolder::logFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // SkipEmptyParts drops the empty piece after the final CR LF, so two entries give exactly
        // two lines.
        const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(text.endsWith("\r\n"));
        // The first line must be the whole entry after a day.month.year hour:minute:second stamp,
        // for example 01.03.2024 09:00:00 vers = 1.6.
        QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d vers = 1\\.6$").match(lines[0]).hasMatch());
        // Polish letters, the semicolon and the quotes come back unchanged, so the entry is stored
        // as UTF-8 text with no quoting or escaping.
        QVERIFY(lines[1].endsWith(QString::fromUtf8("zażółć; \"x\"")));
    }

    // A log whose last line was left without its line break (written by hand, or cut
    // short): the next entry starts a line of its own.
    void logStartsOnANewLine()
    {
        QFile f(ProgramFolder::logFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // No CR LF is written, so the file ends in the middle of a line.
        f.write("01.01.2025 10:00:00 stary wpis");
        f.close();
        WriteLog("vers = 1.7");
        WriteLog("vers = 1.7");
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The split keeps empty parts. The old line, two new entries and the empty piece after the
        // last CR LF make four, so the first new entry must begin on a line of its own.
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString("01.01.2025 10:00:00 stary wpis"));
        QVERIFY(lines[1].endsWith(" vers = 1.7"));
        QVERIFY(lines[2].endsWith(" vers = 1.7"));
        // The empty last piece shows that the file ends with CR LF. A count of four rules out an
        // extra empty line between the entries.
        QCOMPARE(lines[3], QString());
    }

    // The disk refuses part of the file (here: a file-size limit of the process): the
    // write is reported and the settings file stays whole as it was.
    void iniWriteRefusedByTheDiskKeepsTheFile()
    {
        // A small settings file exists first, so the test can check that it survives byte for
        // byte.
        WriteIni("Panel3", "width", "120");
        QFile f(ProgramFolder::optionsIni());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        struct rlimit old {};
        // The current file-size limit is saved so it can be put back after the write.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write instead fails with an error the program can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Only the soft limit is lowered, to 4096 bytes. The existing small file fits under it,
        // but a value of 20000 characters cannot.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool refused = false;
        try {
            WriteIni("DBGrid_pn", "Columns", QString(20000, QLatin1Char('x')));
        } catch (const Error &) {
            refused = true;
        }
        // The limit and the signal handler are restored before any check runs, so later tests do
        // not write under the 4096-byte limit.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(refused);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The bytes on disk equal those read before the refused write, so the old file is neither
        // cut short nor overwritten.
        QCOMPARE(f.readAll(), before);
        QCOMPARE(ReadIni("Panel3", "width"), QString("120"));
        // Hidden files count too. Only one file whose name contains "Options" may remain, so a
        // failed write leaves no partial temporary copy next to the settings file.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter("Options").size(), 1); // no leftovers
    }

    void season_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("term");
        // The term number switches from 2 to 1 between the end of June and the start of July, and
        // from 1 to 2 at the turn of the calendar year. The rows pin both sides of each switch.
        QTest::newRow("30 June") << QDate(2024, 6, 30) << 2;
        QTest::newRow("1 July") << QDate(2024, 7, 1) << 1;
        QTest::newRow("1 January") << QDate(2025, 1, 1) << 2;
        QTest::newRow("31 December") << QDate(2024, 12, 31) << 1;
    }
    void season()
    {
        QFETCH(QDate, date);
        QFETCH(int, term);
        QCOMPARE(season_calc(date), term);
    }

    // The noun takes the form its number asks for, the teens included.
    void polishCounts_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("fields");
        // Three forms are checked. 1 takes the singular. A last digit of 2, 3 or 4 takes the 2–4
        // form unless the tens digit is 1, so 2, 4, 22 and 1003 use it. Everything else takes the
        // third form: 0, 5, the teens, 21 and 112.
        QTest::newRow("0") << qint64(0) << "0 wierszy" << "0 pól";
        QTest::newRow("1") << qint64(1) << "1 wiersz" << "1 pole";
        QTest::newRow("2") << qint64(2) << "2 wiersze" << "2 pola";
        QTest::newRow("4") << qint64(4) << "4 wiersze" << "4 pola";
        QTest::newRow("5") << qint64(5) << "5 wierszy" << "5 pól";
        QTest::newRow("11") << qint64(11) << "11 wierszy" << "11 pól";
        QTest::newRow("12") << qint64(12) << "12 wierszy" << "12 pól";
        QTest::newRow("14") << qint64(14) << "14 wierszy" << "14 pól";
        QTest::newRow("21") << qint64(21) << "21 wierszy" << "21 pól";
        QTest::newRow("22") << qint64(22) << "22 wiersze" << "22 pola";
        QTest::newRow("112") << qint64(112) << "112 wierszy" << "112 pól";
        QTest::newRow("1003") << qint64(1003) << "1003 wiersze" << "1003 pola";
    }
    void polishCounts()
    {
        QFETCH(qint64, n);
        QFETCH(QString, lines);
        QFETCH(QString, fields);
        QCOMPARE(countLines(n), lines);
        QCOMPARE(countFields(n), fields);
    }

    void format_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The expected text shows the conventions the patterns follow: a decimal comma, 0 for a
        // digit that always prints, # for a digit that prints only when needed, halves rounded
        // away from zero, and trailing # zeros dropped.
        QTest::newRow("half away from zero") << "0.##" << 2.345 << "2,35";
        QTest::newRow("negative half") << "0.##" << -2.345 << "-2,35";
        QTest::newRow("trailing zeros dropped") << "0.##" << 2.5 << "2,5";
        QTest::newRow("integer") << "0.##" << 3.0 << "3";
        QTest::newRow("fixed two") << "#0.#0" << 1.5 << "1,50";
        QTest::newRow("fixed zero") << "#0.#0" << 0.0 << "0,00";
        // 9.995 rounded to two places carries into the integer part and gives 10, with no decimal
        // part left to print.
        QTest::newRow("carry") << "0.##" << 9.995 << "10";
        QTest::newRow("small") << "0.##" << 0.005 << "0,01";
        QTest::newRow("below half") << "0.##" << 0.0049 << "0";
        // -0.001 rounds to zero and is printed without a minus sign.
        QTest::newRow("negative zero") << "0.##" << -0.001 << "0";
        QTest::newRow("three places") << "0.###" << 1.0005 << "1,001";
        QTest::newRow("large") << "#0.#0" << 1234567.891 << "1234567,89";
        // A pattern with no decimal places rounds 2.5 up to 3.
        QTest::newRow("no decimals") << "0" << 2.5 << "3";
        QTest::newRow("percent suffix") << "#0.#0%" << 85.0 << "85,00%";
        QTest::newRow("percent suffix negative") << "#0.#0%" << -4.5 << "-4,50%";
        QTest::newRow("quoted prefix") << "\"ok \"0.#" << 2.25 << "ok 2,3";
        // A comma in the integer part turns on grouping by thousands, with a no-break space
        // between the groups.
        QTest::newRow("grouped thousands") << "#,##0.00" << -1234567.891 << QString("-1\u00A0234\u00A0567,89");
        // 999.5 first rounds to 1000, and only then is it grouped, so the separator appears even
        // though the value is below a thousand.
        QTest::newRow("grouping below a thousand") << "#,##0" << 999.5 << "1\u00A0000";
        QTest::newRow("tiny value, leading zeros") << "0.####" << 0.00012345 << "0,0001";
        // With # before the point, a zero integer part prints nothing, which leaves ,25.
        QTest::newRow("no integer zero") << "#.##" << 0.25 << ",25";
        // Text in single quotes is copied as it is. With no digit placeholders, only that text is
        // printed.
        QTest::newRow("only literal text") << "'brak'" << 3.0 << "brak";
    }
    void format()
    {
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatFloat(pattern, value), text);
    }

    void roundingParsesBack()
    {
        // roundTo defaults to two places: 2.345 gives 2.35 and 2.3439 gives 2.34.
        QCOMPARE(roundTo(2.345), 2.35);
        // The double nearest 1.005 lies just below it, yet the result is 1.01. The rounding
        // therefore follows the decimal digits a user sees, not the exact binary value.
        QCOMPARE(roundTo(1.005), 1.01);
        QCOMPARE(roundTo(-1.005), -1.01);
        QCOMPARE(roundTo(2.3439), 2.34);
        // Rounding reads back exactly what the formatted value shows, sign of zero included.
        QCOMPARE(roundTo(-0.004), 0.0);
        // -0.0 == 0.0 holds, so signbit is what proves the result is a positive zero.
        QVERIFY(!std::signbit(roundTo(-0.004)));
        for (int decimals : {0, 1, 2, 4}) {
            // 0 decimals give the pattern 0, and 2 decimals give 0.##.
            const QString pattern = decimals ? QStringLiteral("0.") + QString(decimals, QLatin1Char('#')) : QStringLiteral("0");
            // The values include exact binary halves, values near decimal halves, very large and
            // very small numbers. Each is also tried times 3.3 and divided by 7.
            for (double v : {0.5, -0.5, 1.005, 2.675, -2.675, 1234567.8945, 0.000049999, 99.995, -99.995, 1e15 + 0.5, 3e-7, 1e21}) {
                for (double x : {v, v * 3.3, v / 7}) {
                    // formatFloat is asked for a point as the decimal separator here. The shown
                    // text is read back, and roundTo must give exactly that double.
                    const double shown = parseFloat(formatFloat(pattern, x, QLatin1Char('.')));
                    QVERIFY2(roundTo(x, decimals) == shown, qPrintable(QString::number(x, 'g', 17)));
                }
            }
        }
        // Random figures of every size, and decimal halves with their neighbouring doubles,
        // against the digits the formatted value shows.
        QRandomGenerator rnd(7);
        // Seed 7 makes the random cases the same on every run. decimals cycles through 0 to 6.
        for (int i = 0; i < 20000; ++i) {
            const int decimals = i % 7;
            const QString pattern = decimals ? QStringLiteral("0.") + QString(decimals, QLatin1Char('#')) : QStringLiteral("0");
            // bounded(22) yields 0 to 21, so scale is a power of ten from 1e-8 to 1e13.
            const double scale = std::pow(10.0, double(rnd.bounded(22)) - 8);
            // half is a decimal tie at the last kept place. With 2 places and 1234 drawn it is
            // (1234 + 0.5) / 100 = 12.345. Its neighbouring doubles below and above test the tie
            // from both sides.
            const double half = (double(rnd.bounded(1000000)) + 0.5) / std::pow(10.0, decimals);
            for (double x : {rnd.generateDouble() * scale, -rnd.generateDouble() * scale, half, std::nextafter(half, 0.0),
                             std::nextafter(half, 1e300), -half}) {
                const double shown = parseFloat(formatFloat(pattern, x, QLatin1Char('.')));
                const double rounded = roundTo(x, decimals);
                // Here the sign must match too. A small negative value that rounds to zero must
                // give +0, as the parsed text does.
                QVERIFY2(rounded == shown && std::signbit(rounded) == std::signbit(shown),
                         qPrintable(QStringLiteral("%1 to %2 places").arg(QString::number(x, 'g', 17)).arg(decimals)));
            }
        }
        // parseFloat takes a decimal comma, and it ignores spaces around the number and between
        // groups of digits.
        QCOMPARE(parseFloat("12,5"), 12.5);
        QCOMPARE(parseFloat(" 1 250,5 "), 1250.5);
        // Trailing letters, empty text, NaN, the infinities and values beyond the double range all
        // throw ConvertError.
        for (const char *text : {"abc", "", "12,5 t", "nan", "inf", "-inf", "1e400"})
            QVERIFY_THROWS_EXCEPTION(ConvertError, parseFloat(QString::fromLatin1(text)));
        // NaN and infinity pass through roundTo unchanged instead of throwing.
        QVERIFY(std::isnan(roundTo(std::nan(""))));
        QCOMPARE(roundTo(-HUGE_VAL), -HUGE_VAL);
    }

    void emptyValues()
    {
        // A default QVariant is the empty value. It equals only another empty value, not 0 and not
        // an empty string.
        const QVariant null;
        QVERIFY(valuesEqual(null, QVariant()));
        QVERIFY(!valuesEqual(null, QVariant(0)));
        QVERIFY(!valuesEqual(QVariant(""), null));
        // Numbers compare by value even when one is an int and the other a double.
        QVERIFY(valuesEqual(QVariant(1), QVariant(1.0)));
        // An empty value sorts below every number, even -1e9, and two empty values compare as
        // equal.
        QVERIFY(compareValues(null, QVariant(-1e9)) < 0);
        QVERIFY(compareValues(QVariant(0), null) > 0);
        QCOMPARE(compareValues(null, null), 0);
        // Converting an empty value to a float, text or integer throws instead of giving 0 or
        // empty text.
        QVERIFY_THROWS_EXCEPTION(ConvertError, toFloat(null));
        QVERIFY_THROWS_EXCEPTION(ConvertError, toText(null));
        QVERIFY_THROWS_EXCEPTION(ConvertError, toInteger(null));
        QCOMPARE(toFloat(QVariant("2,5")), 2.5);
        // A refused conversion reaches the user's error box: it is told in Polish and names
        // what was refused.
        const auto refusal = [](const std::function<void()> &convert) {
            try {
                convert();
            } catch (const ConvertError &e) {
                return e.message();
            }
            return QString();
        };
        // When a field name is passed, the message names that field in Polish quotation marks.
        QCOMPARE(refusal([&] { toFloat(null, QStringLiteral("Ilość t")); }),
                 QStringLiteral("Pole \u201EIlość t\u201D jest puste, a potrzebna jest liczba."));
        QCOMPARE(refusal([] { toInteger(QVariant("12a")); }),
                 QStringLiteral("Wartość \u201E12a\u201D nie jest poprawną liczbą całkowitą."));
        QCOMPARE(refusal([] { parseFloat(QStringLiteral("abc")); }), QStringLiteral("Wartość \u201Eabc\u201D nie jest poprawną liczbą."));
    }

    void dates()
    {
        // Dates are written and read as day.month.year with a two-digit day and month; the ISO
        // form is refused.
        QCOMPARE(dateToText(QDate(2024, 3, 1)), QString("01.03.2024"));
        QCOMPARE(textToDate("31.12.2023"), QDate(2023, 12, 31));
        QVERIFY_THROWS_EXCEPTION(ConvertError, textToDate("2023-12-31"));
    }

    void likePatternIsLiteral()
    {
        QCOMPARE(likeContains("50%_a\\"), QString("%50\\%\\_a\\\\%"));
    }
};

// This runs the slots with a QCoreApplication only. The moc include supplies the Q_OBJECT code for
// a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
