// The periods in which an application may be dated, for the farming year 2024 and a commune
// whose spring starts on 1 March and whose mineral autumn ends on 31 October.
#include "PlanFixture.h"

#include "plan/ApplicationPeriod.h"

#include <QTest>

using namespace kes;
using namespace kes::plan;

// Registering the metatype is what lets FertiliserKind serve as a column type of the data table.
Q_DECLARE_METATYPE(kes::plan::FertiliserKind)

class TestApplicationPeriod : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // term 1 is autumn, 2 is spring and 0 is any other term; an invalid stored date means no date
    // has been saved yet.
    void periods_data()
    {
        QTest::addColumn<FertiliserKind>("kind");
        QTest::addColumn<int>("term");
        QTest::addColumn<QDate>("stored");
        QTest::addColumn<QDate>("earliest");
        QTest::addColumn<QDate>("latest");
        QTest::addColumn<QDate>("shown");
        const auto N = FertiliserKind::Natural;
        const auto M = FertiliserKind::Mineral;
        // Autumn of farming year 2024 lies in calendar 2023: natural fertiliser from 1 July to 30
        // November. Without a stored date, the shown date is the earliest one.
        QTest::newRow("natural autumn, new") << N << 1 << QDate() << QDate(2023, 7, 1) << QDate(2023, 11, 30) << QDate(2023, 7, 1);
        QTest::newRow("mineral autumn to the commune's end")
            << M << 1 << QDate() << QDate(2023, 7, 1) << QDate(2023, 10, 31) << QDate(2023, 7, 1);
        QTest::newRow("natural spring from the commune's start")
            << N << 2 << QDate() << QDate(2024, 3, 1) << QDate(2024, 6, 30) << QDate(2024, 3, 1);
        QTest::newRow("mineral spring") << M << 2 << QDate() << QDate(2024, 3, 1) << QDate(2024, 6, 30) << QDate(2024, 3, 1);
        // A stored date inside the period is shown in place of the earliest date.
        QTest::newRow("stored date kept") << M << 2 << QDate(2024, 4, 12) << QDate(2024, 3, 1) << QDate(2024, 6, 30)
                                          << QDate(2024, 4, 12);
        // For term 0 the period runs from 1 January of the year before to 31 December of the
        // farming year, here 2023-01-01 to 2024-12-31.
        QTest::newRow("other term: the whole span") << N << 0 << QDate(2024, 2, 2) << QDate(2023, 1, 1) << QDate(2024, 12, 31)
                                                    << QDate(2024, 2, 2);
    }
    void periods()
    {
        QFETCH(FertiliserKind, kind);
        QFETCH(int, term);
        QFETCH(QDate, stored);
        QFETCH(QDate, earliest);
        QFETCH(QDate, latest);
        QFETCH(QDate, shown);
        // The farming year goes in as 2024, with the commune's spring start and autumn end as
        // day.month strings.
        const ApplicationPeriod p = applicationPeriod(kind, term, 2024, QStringLiteral("01.03"), QStringLiteral("31.10"), stored);
        QVERIFY(p.ok());
        QCOMPARE(p.earliest, earliest);
        QCOMPARE(p.latest, latest);
        QCOMPARE(p.shown, shown);
    }

    // Without the commune's dates only the natural autumn period can be built.
    void communeWithoutDates_data()
    {
        QTest::addColumn<FertiliserKind>("kind");
        QTest::addColumn<int>("term");
        QTest::addColumn<bool>("ok");
        QTest::newRow("natural autumn") << FertiliserKind::Natural << 1 << true;
        QTest::newRow("mineral autumn") << FertiliserKind::Mineral << 1 << false;
        QTest::newRow("natural spring") << FertiliserKind::Natural << 2 << false;
        QTest::newRow("mineral spring") << FertiliserKind::Mineral << 2 << false;
    }
    void communeWithoutDates()
    {
        QFETCH(FertiliserKind, kind);
        QFETCH(int, term);
        QFETCH(bool, ok);
        // An empty string, a non-numeric one and an impossible day such as 31.02 must all be
        // handled like a commune with no dates at all.
        for (const QString &bad : {QString(), QStringLiteral("xx.yy"), QStringLiteral("31.02")}) {
            const ApplicationPeriod p = applicationPeriod(kind, term, 2024, bad, bad, QDate());
            QCOMPARE(p.ok(), ok);
            if (!ok) {
                // A refused period carries this message and leaves earliest invalid.
                QVERIFY(p.error.startsWith(QStringLiteral("Gmina klienta nie ma wpisanych terminów stosowania nawozów")));
                QVERIFY(!p.earliest.isValid());
            }
        }
    }

    // Reads the dates through the fixture's clients: client 1 lives in the commune dated
    // 01.03/31.10, and client 2 in the one with null dates.
    void communeOfClient()
    {
        kes::test::PlanFixture f;
        const CommuneDates dates = communeDatesOfClient(f.db(), 1);
        QCOMPARE(dates.springStart, QStringLiteral("01.03"));
        QCOMPARE(dates.autumnEnd, QStringLiteral("31.10"));
        QVERIFY(communeDatesOfClient(f.db(), 2).springStart.isEmpty());
        // Year id 902 has to resolve to the calendar year stored in t_year.
        QCOMPARE(farmingYear(f.db(), kes::test::Y2024), 2024);
    }
};

// These tests need no GUI, so the test main builds a non-GUI application.
QTEST_GUILESS_MAIN(TestApplicationPeriod)
#include "tst_application_period.moc"
