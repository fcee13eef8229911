// Animal-register import: classification and walk of single animals, and whole files
// (every encoding they come in) through loading, farm check, summary, review and transfer.
#include "herd/AnimalRegisterImport.h"
#include "plan/csvparser.h"
#include "db/Database.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace kes::herd;

namespace {
// Tests the animal-register import at two levels. classifyLine and walkLine run on single
// hand-built RegisterLine values, and AnimalRegisterImport runs on whole CSV exports loaded into a
// fresh migrated TempProgram. After a load, the summary is checked against fixed figures or, for
// generated files, against ReferenceSummary run over the same working tables List_os_3 and
// t_obrot_stada_2. Review and transfer are then checked in t_obrot_stada. A failing load must
// throw CsvError or ImportCancelled and leave the working tables as the previous load left them.
const ReportingPeriod Period2024 = animalRegisterPeriod(2024); // 2022-07-01 to 2023-06-30

QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Segments as "type days start-end": start N (start stock), Z (arrival), P (move in);
// end P (move out), S (left), K (end stock).
QString describe(const QList<Segment> &segments)
{
    QStringList out;
    for (const Segment &s : segments) {
        // stan_na_pocz takes precedence over pr_z_zakup, and every other segment is written as a
        // move in. The end letter likewise prefers roz_przek over roz_sprzed.
        const QString start = s.stan_na_pocz ? QStringLiteral("N") : s.pr_z_zakup ? QStringLiteral("Z") : QStringLiteral("P");
        const QString end = s.roz_przek ? QStringLiteral("P") : s.roz_sprzed ? QStringLiteral("S") : QStringLiteral("K");
        // The totals follow their parts; a mismatch shows in the text.
        const bool totalsAgree = s.pr_razem == (s.pr_z_zakup || s.pr_z_przek) && s.roz_razem == (s.roz_przek || s.roz_sprzed);
        // A trailing "!" marks totals that disagree, so no expected text in walk_data can match
        // such a segment.
        out << QStringLiteral("%1 %2 %3-%4%5").arg(s.type).arg(s.days).arg(start, end, totalsAgree ? QString() : QStringLiteral("!"));
    }
    return out.join(QStringLiteral(", "));
}

qint64 yearId(kes::Database &db, int year)
{
    // t_year.year is compared as text, so the year is bound as a string.
    return db.scalar(QStringLiteral("select id from t_year where year = ?"), {QString::number(year)}).toLongLong();
}

// The client of the sample exports (farm 123456789, id 1) in the farming year 2024; returns the year's id.
qint64 addSampleClient(kes::Database &db)
{
    const qint64 year = yearId(db, 2024);
    // code_firm equals the farm number written into the exports, so a load of them reports
    // farmMatches.
    db.exec(QStringLiteral("insert into t_info (id, code_firm, id_year) values (1, '123456789', ?)"), {year});
    return year;
}

// KES_HERD_TEST_DATA must be a string literal, because it is pasted next to "/" at compile time.
QString sample(const char *name) { return QStringLiteral(KES_HERD_TEST_DATA "/") + QString::fromUtf8(name); }

// An export of the given data lines ("num_ident;Gatunek;arrival;leaving;sex;breed;birth") of farm 123456789.
QString writeExport(const QString &dir, const QStringList &lines)
{
    const QString path = dir + QStringLiteral("/123456789_rejestr.csv");
    QFile f(path);
    // An empty path comes back when the file cannot be created.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QStringList out{QStringLiteral("Lp.;Numer siedziby stada;Numer identyfikacyjny zwierzęcia;Gatunek;Data przybycia do stada;"
                                   "Data ubycia ze stada;Płeć;Rasa;Data urodzenia")};
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f9 = lines.at(i).split(QLatin1Char(';'));
        // Each data line gets a running Lp. and the herd number 123456789-001 in front of its
        // seven fields, giving the nine columns of the header.
        out << QStringLiteral("%1;123456789-001;%2").arg(i + 1).arg(f9.join(QLatin1Char(';')));
    }
    // Lines end in CRLF, and the text is UTF-8 without a byte-order mark.
    f.write(out.join(QStringLiteral("\r\n")).toUtf8());
    return path;
}

// The summary per animal type as one statement over the working tables after a load. A
// birth is judged on the animal's line with the latest birth date; among several lines of
// the same animal with that date (an animal that left and came back) it is the first one
// of the file. The import's summary must equal this, row for row and value for value.
const char *const ReferenceSummary = R"(
    select x.*,
      round(case when il_mes_grup_v2 = 12.00 then ((stan_na_pocz + stan_na_kon)/2.0)
            else ((roz_razem + (stan_na_kon - stan_na_pocz) / 2.00)) end, 2) przelotow_v2,
      round(case when il_mes_grup_v2 = 12.00 then ((stan_na_pocz + stan_na_kon)/2.0)
            else (((roz_razem + (stan_na_kon - stan_na_pocz) / 2.00) * il_mes_grup_v2)/12.0) end, 2) stan_sr_v2,
      round(case when il_mes_grup_v2 = 12.00 then ((stan_na_pocz + stan_na_kon)/2.0) * coef_DJP
            else ((((roz_razem + (stan_na_kon - stan_na_pocz) / 2.00) * il_mes_grup_v2)/12.0) * coef_DJP) + 0.0001
            end, 2) DJP_v2
    from (
      select s.id_type_animal, g.name group_animal, ta.name type_animal, ta.coef_DJP coef_DJP,
             sum(s.stan_na_pocz) stan_na_pocz, sum(s.pr_z_przek) pr_z_przek, sum(s.pr_razem) pr_razem,
             sum(s.roz_sprzed) roz_sprzed, sum(s.roz_przek) roz_przek, sum(s.roz_razem) roz_razem,
             sum(s.stan_na_kon) stan_na_kon, sum(s.ur) pr_z_ur,
             sum(case when s.stan_na_pocz = 0 and s.ur = 0 and s.pr_z_przek = 0 then 1 else 0 end) pr_z_zakup,
             ta.time_p il_mes_grup_v2
      from (
        select s.*,
               case when s.id_type_animal in (10, 112) and s.stan_na_pocz = 0 and l.data_p >= :P
                         and l.Data_r >= :P and date(l.Data_r, '+10 day') >= l.data_p then 1 else 0 end ur
        from t_obrot_stada_2 s
        left join (select num_ident, data_p, max(Data_r) Data_r from List_os_3
                   where id_info = :client and id_year = :year group by num_ident) l on l.num_ident = s.nom_ident
        where s.id_info = :client and s.id_year = :year) s
      join t_type_animal ta on ta.id = s.id_type_animal
      left join t_group_animal g on g.id = ta.id_group_animal
      group by s.id_type_animal) x
    order by x.id_type_animal)";

// A summary row as text, every value with its type, for comparing whole summaries.
QString rowText(const SummaryRow &s)
{
    // Null prints as "null", and any other value as type:value. A double 1.5 and a text "1.5"
    // therefore give different strings.
    auto v = [](const QVariant &x) { return x.isNull() ? QStringLiteral("null") : QStringLiteral("%1:%2").arg(x.typeName(), x.toString()); };
    // The whole row becomes one string, so a failing QCOMPARE of two lists shows the row that
    // differs.
    return QStringLiteral("%1 %2/%3 %4 | %5 %6 %7 %8 %9 | %10 %11 %12 %13 | %14 %15 %16 %17")
        .arg(s.id_type_animal)
        .arg(s.group_animal, s.type_animal)
        .arg(s.coef_DJP)
        .arg(s.stan_na_pocz)
        .arg(s.pr_z_ur)
        .arg(s.pr_z_zakup)
        .arg(s.pr_z_przek)
        .arg(s.pr_razem)
        .arg(s.roz_sprzed)
        .arg(s.roz_przek)
        .arg(s.roz_razem)
        .arg(s.stan_na_kon)
        .arg(v(s.il_mes_grup_v2), v(s.przelotow_v2), v(s.stan_sr_v2), v(s.DJP_v2));
}

// Runs ReferenceSummary with the period start bound as ISO text and the client and year bound by
// name. Each result row is converted exactly as the import's own rows are, so both lists pass
// through the same rowText.
QStringList referenceSummary(kes::Database &db, const ReportingPeriod &period, qint64 client, qint64 year)
{
    QStringList out;
    kes::Statement st(db, QString::fromUtf8(ReferenceSummary));
    st.bind(QStringLiteral("P"), period.P.toString(QStringLiteral("yyyy-MM-dd")));
    st.bind(QStringLiteral("client"), client);
    st.bind(QStringLiteral("year"), year);
    while (st.step()) {
        SummaryRow s;
        s.id_type_animal = st.value(QStringLiteral("id_type_animal")).toInt();
        s.group_animal = st.value(QStringLiteral("group_animal")).toString();
        s.type_animal = st.value(QStringLiteral("type_animal")).toString();
        s.coef_DJP = st.value(QStringLiteral("coef_DJP")).toDouble();
        s.stan_na_pocz = st.value(QStringLiteral("stan_na_pocz")).toInt();
        s.pr_z_ur = st.value(QStringLiteral("pr_z_ur")).toInt();
        s.pr_z_zakup = st.value(QStringLiteral("pr_z_zakup")).toInt();
        s.pr_z_przek = st.value(QStringLiteral("pr_z_przek")).toInt();
        s.pr_razem = st.value(QStringLiteral("pr_razem")).toInt();
        s.roz_sprzed = st.value(QStringLiteral("roz_sprzed")).toInt();
        s.roz_przek = st.value(QStringLiteral("roz_przek")).toInt();
        s.roz_razem = st.value(QStringLiteral("roz_razem")).toInt();
        s.stan_na_kon = st.value(QStringLiteral("stan_na_kon")).toInt();
        // The four rounded figures stay as QVariant, so that their result types take part in the
        // comparison.
        s.il_mes_grup_v2 = st.value(QStringLiteral("il_mes_grup_v2"));
        s.przelotow_v2 = st.value(QStringLiteral("przelotow_v2"));
        s.stan_sr_v2 = st.value(QStringLiteral("stan_sr_v2"));
        s.DJP_v2 = st.value(QStringLiteral("DJP_v2"));
        out << rowText(s);
    }
    return out;
}

// Formats the import's summary rows with the same rowText as the reference.
QStringList summaryText(const QList<SummaryRow> &rows)
{
    QStringList out;
    for (const SummaryRow &s : rows)
        out << rowText(s);
    return out;
}
} // namespace

class TestAnimalRegister : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each expected text lists the segments of one animal walked through the period. The days of a
    // full stay add up to K − P = 364, as in 83 + 182 + 99 for the calf.
    void walk_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("breed");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("arrival");
        QTest::addColumn<QDate>("leaving");
        QTest::addColumn<QString>("expected");
        const QDate P = Period2024.P;
        QTest::newRow("cow of 899 days") << "XX" << "HO" << P.addDays(-900) << P.addDays(-900) << QDate() << "3 364 N-K";
        QTest::newRow("calf of 99 days walks three classes")
            << "XX" << "HO" << P.addDays(-100) << P.addDays(-100) << QDate() << "10 83 N-P, 7 182 P-P, 6 99 P-K";
        // Born 2022-09-01 and arrived 2022-09-04, the calf is present 299 days to 2023-06-30,
        // split 179 + 120. It starts with Z because it arrived rather than being in stock at P.
        QTest::newRow("beef calf arrived 3 days after birth")
            << "XY" << "LM" << QDate(2022, 9, 1) << QDate(2022, 9, 4) << QDate() << "112 179 Z-P, 111 120 P-K";
        // The leaving date falls after K, so the animal ends in stock (K) rather than sold. 147 +
        // 217 = 364.
        QTest::newRow("arrival on P, leaving after K")
            << "XX" << "HO" << P.addDays(-400) << P << QDate(2023, 8, 1) << "6 147 Z-P, 5 217 P-K";
        // From 2022-10-01 to 2023-03-01 is 151 days, spent wholly in class 5.
        QTest::newRow("class 5 bought and sold")
            << "XX" << "HO" << QDate(2022, 10, 1).addDays(-600) << QDate(2022, 10, 1) << QDate(2023, 3, 1) << "5 151 Z-S";
        // 87 + 262 + 15 = 364 days over three classes.
        QTest::newRow("460 days on P ends in class 3")
            << "XX" << "HO" << P.addDays(-460) << P << QDate() << "6 87 Z-P, 5 262 P-P, 3 15 P-K";
        QTest::newRow("young bull moves to class 1 at 546")
            << "XY" << "HO" << P.addDays(-300) << P.addDays(-300) << QDate() << "9 65 N-P, 8 182 P-P, 1 117 P-K";
        // The breed match is case-sensitive: "ho" is not the dairy breed, so the cow goes to beef
        // class 104.
        QTest::newRow("HO in lower case is a beef breed") << "XX" << "ho" << P.addDays(-900) << P.addDays(-900) << QDate() << "104 364 N-K";
        QTest::newRow("unknown breed is beef") << "XY" << "XYZ" << P.addDays(-900) << P.addDays(-900) << QDate() << "103 364 N-K";
        // Leaving exactly on K counts as sold (S), still with 364 days.
        QTest::newRow("left on K") << "XY" << "HO" << P.addDays(-900) << P.addDays(-900) << Period2024.K << "1 364 N-S";
        // A sex that is neither XX nor XY yields no class once the animal is older than 182 days,
        // so the walk gives empty text.
        QTest::newRow("other sex value above 182 days falls into no class")
            << "X?" << "HO" << P.addDays(-300) << P.addDays(-300) << QDate() << "";
    }
    // Builds one cattle line from the row and classifies it for Period2024. A classified line is
    // walked with the same sex, and an unclassified one must give empty text and carry the reason
    // NoClass.
    void walk()
    {
        QFETCH(QString, sex);
        QFETCH(QString, breed);
        QFETCH(QDate, birth);
        QFETCH(QDate, arrival);
        QFETCH(QDate, leaving);
        QFETCH(QString, expected);
        RegisterLine l;
        l.Gatunek = QStringLiteral("bydło");
        l.Pl = sex;
        l.Rasa = breed;
        l.Data_r = iso(birth);
        l.data_p = iso(arrival);
        l.data_w = leaving.isValid() ? iso(leaving) : QString();
        const Classification c = classifyLine(l, Period2024);
        QCOMPARE(c.value ? describe(walkLine(*c.value, sex)) : QString(), expected);
        if (!c.value)
            QCOMPARE(c.reason, SkipReason::NoClass);
    }

    // Each row is a line that classifyLine must refuse, with the reason it must give.
    void ignoredLines_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("year");
        QTest::newRow("other species") << "owce" << "XX" << "2022-08-01" << "" << int(SkipReason::OtherSpecies) << 2024;
        QTest::newRow("no sex") << "bydło" << "" << "2022-08-01" << "" << int(SkipReason::NoSex) << 2024;
        QTest::newRow("arrived after K") << "bydło" << "XX" << "2023-07-01" << "" << int(SkipReason::ArrivedAfterPeriod) << 2024;
        QTest::newRow("left before P") << "bydło" << "XX" << "2021-08-01" << "2022-06-01" << int(SkipReason::NotInPeriod) << 2024;
        // "2023/01/01" is not a date form the import reads, so the line is refused as unreadable
        // rather than placed in the period.
        QTest::newRow("unreadable leaving date") << "bydło" << "XX" << "2022-08-01" << "2023/01/01" << int(SkipReason::UnreadableDate) << 2024;
        QTest::newRow("no arrival") << "bydło" << "XX" << "" << "" << int(SkipReason::MissingDate) << 2024;
        QTest::newRow("left before it arrived") << "bydło" << "XX" << "2022-10-01" << "2022-09-01" << int(SkipReason::LeftBeforeArrival) << 2024;
        // 2023-07-01 to 2024-06-30 holds 29 February: 364 - 365 days present.
        QTest::newRow("arrived on K of a leap period") << "bydło" << "XX" << "2024-06-30" << "" << int(SkipReason::NoDaysCounted) << 2025;
    }
    // Every line is the same HO animal born 2021-01-01. Only species, sex, arrival and leaving
    // change, with the period taken from the row's year.
    void ignoredLines()
    {
        QFETCH(QString, species);
        QFETCH(QString, sex);
        QFETCH(QString, arrival);
        QFETCH(QString, leaving);
        QFETCH(int, reason);
        QFETCH(int, year);
        RegisterLine l{0, "1", "123456789", "PL1", species, arrival, leaving, sex, "HO", "2021-01-01"};
        const Classification c = classifyLine(l, animalRegisterPeriod(year));
        QVERIFY(!c.value);
        QCOMPARE(int(c.reason), reason);
    }

    // Dates in d.M.yyyy form, with or without a time, become ISO text, while an impossible date
    // such as 31.02 is kept as read. A sex is cut to its code and uppercased, but "XYZ" is kept
    // whole. The farm number is the text before the hyphen.
    void normalisation()
    {
        QCOMPARE(registerDate(QStringLiteral("15.02.2023")), QStringLiteral("2023-02-15"));
        QCOMPARE(registerDate(QStringLiteral("2023-02-15")), QStringLiteral("2023-02-15"));
        QCOMPARE(registerDate(QStringLiteral("1.2.2023 10:15")), QStringLiteral("2023-02-01"));
        QCOMPARE(registerDate(QStringLiteral("31.02.2023")), QStringLiteral("31.02.2023")); // unreadable: kept as read
        QCOMPARE(registerSex(QStringLiteral("XX - Samica")), QStringLiteral("XX"));
        QCOMPARE(registerSex(QStringLiteral(" XY - Samiec")), QStringLiteral("XY"));
        QCOMPARE(registerSex(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
        QCOMPARE(registerSex(QStringLiteral("xx")), QStringLiteral("XX"));
        QCOMPARE(registerSex(QStringLiteral("xy - samiec")), QStringLiteral("XY"));
        QCOMPARE(farmNumberOf(QStringLiteral("123456789-001")), QStringLiteral("123456789"));
        QCOMPARE(farmNumberOf(QStringLiteral("123456789")), QStringLiteral("123456789"));
    }

    // The sample export in every encoding: same lines, same summary; transfer replaces the herd.
    void wholeFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-8") << sample("123456789_rejestr.csv");
        QTest::newRow("UTF-8 with BOM") << sample("123456789_rejestr_bom.csv");
        QTest::newRow("Windows-1250") << sample("123456789_rejestr_1250.csv");
    }
    void wholeFile()
    {
        QFETCH(QString, file);
        kes::test::TempProgram prog;
        prog.migrate();
        kes::Database &db = prog.db();
        const qint64 year = yearId(db, 2024);
        db.exec(QStringLiteral("insert into t_info (id, code_firm, name_firm, id_year) values (1, '123456789', 'Jan Kowalski', ?)"), {year});
        // Hand-entered rows: sheep, which the transfer removes, and cows entered twice, which
        // the one new cow row replaces together.
        db.exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_sr) "
                               "values (1, ?, 3, 7), (1, ?, 20, 50), (1, ?, 3, 5)"),
                {year, year, year});

        AnimalRegisterImport imp(prog.dm(), 1);
        const LoadResult r = imp.load(file);
        QCOMPARE(r.linesInFile, 12);
        QCOMPARE(r.linesRead, 12);
        QCOMPARE(r.stoppedAtLine, 0);
        QVERIFY(r.farmMatches);
        QCOMPARE(r.farmNumber, QStringLiteral("123456789-001"));
        QCOMPARE(r.skipped.size(), 3);
        QCOMPARE(r.skipped.at(0).line, 8);
        QCOMPARE(r.skipped.at(0).reason, SkipReason::OtherSpecies);
        QCOMPARE(r.skipped.at(1).num_ident, QStringLiteral("PL005000000080"));
        QCOMPARE(r.skipped.at(2).reason, SkipReason::ArrivedAfterPeriod);
        // The field with a quote, an apostrophe and a semicolon is stored as text.
        QCOMPARE(db.scalar(QStringLiteral("select num_dz from List_os_3 where num_ident = 'PL005000000127'")).toString(),
                 QStringLiteral("12 \"A\"; x'y"));
        // 11 of the 12 lines are cattle, and they are kept in List_os_3 whether or not the summary
        // used them.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from List_os_3 where Gatunek = 'bydło'")).toInt(), 11);

        QHash<int, SummaryRow> byType;
        for (const SummaryRow &s : r.summary)
            byType.insert(s.id_type_animal, s);
        const SummaryRow calves = byType.value(112);
        QCOMPARE(calves.pr_z_ur, 2);    // born here: 3 and 0 days before arrival
        QCOMPARE(calves.pr_z_zakup, 1); // 11 days: a purchase
        QCOMPARE(calves.roz_przek, 3);
        // Type 112 has 3 animals through (przelotow) and a group time of 6 months, so the average
        // stock is 3 × 6 / 12 = 1.5.
        QCOMPARE(calves.stan_sr_v2.toDouble(), 1.5);
        QCOMPARE(calves.DJP_v2.toDouble(), 0.23);
        const SummaryRow cows = byType.value(3); // time_p 12: (start + end) / 2 without the 0.0001
        // (1 + 2) / 2 = 1.5 head on average for the cows.
        QCOMPARE(cows.stan_na_pocz, 1);
        QCOMPARE(cows.pr_z_przek, 1);
        QCOMPARE(cows.stan_na_kon, 2);
        QCOMPARE(cows.stan_sr_v2.toDouble(), 1.5);
        QCOMPARE(cows.DJP_v2.toDouble(), 1.8);
        const SummaryRow heifers = byType.value(5);
        QCOMPARE(heifers.pr_z_zakup, 1);
        QCOMPARE(heifers.roz_sprzed, 1);
        QCOMPARE(heifers.roz_przek, 1);
        QCOMPARE(heifers.stan_sr_v2.toDouble(), 1.43);
        QCOMPARE(byType.value(1).roz_sprzed, 1);  // dotted dates and the labelled sex
        QCOMPARE(byType.value(104).stan_na_kon, 1); // "ho"
        QCOMPARE(byType.value(109).pr_z_przek, 1);

        // Type 3 already had rows, so its new row replaces them. Type 20 is absent from the file,
        // so it is removed. Every other summary type is added, which makes added equal to the
        // summary size less one.
        const HerdReview review = imp.review();
        QCOMPARE(review.existingRows, 3);
        QCOMPARE(review.replaced, 1);
        QCOMPARE(review.removed, 1);
        QCOMPARE(review.added, int(r.summary.size()) - 1);
        QHash<int, HerdChange> changes;
        for (const HerdChange &c : review.changes)
            changes.insert(c.id_type_animal, c);
        QCOMPARE(changes.value(3).kind, HerdChange::Replaced);
        QCOMPARE(changes.value(3).oldStanSr.toDouble(), 12.0);
        QCOMPARE(changes.value(20).oldStanSr.toDouble(), 50.0);

        // transfer returns the number of rows written. Afterwards the client's year holds exactly
        // the summary's rows, so type 20 is gone.
        QCOMPARE(imp.transfer(), int(r.summary.size()));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_obrot_stada where id_info = 1 and id_year = ?"), {year}).toInt(),
                 int(r.summary.size()));
        const auto row = db.selectAll(QStringLiteral("select * from t_obrot_stada where id_type_animal = 112")).first();
        QCOMPARE(row.value(QStringLiteral("pr_z_ur")).toInt(), 2);
        QCOMPARE(row.value(QStringLiteral("pr_z_zakup")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("stan_sr")).toDouble(), 1.5);
        QCOMPARE(row.value(QStringLiteral("Il_mies_grup")).toDouble(), 6.0);
        QCOMPARE(row.value(QStringLiteral("przelotow")).toDouble(), 3.0);
        // The import leaves roz_pad empty rather than writing 0.
        QVERIFY(row.value(QStringLiteral("roz_pad")).isNull());
        // Each row stores the average stock the review showed as its figure after.
        for (const HerdChange &c : std::as_const(changes))
            if (c.kind != HerdChange::Removed)
                QCOMPARE(db.scalar(QStringLiteral("select stan_sr from t_obrot_stada where id_type_animal = ?"), {c.id_type_animal}),
                         c.newStanSr);
    }

    // An animal that left and came back has several lines with the same birth date; births
    // are judged on the first of them in the file. A corrected (later) birth date decides
    // whatever the order.
    void returningAnimal_data()
    {
        // The three PL1 lines share a birth date, and otherCalf arrived 3 days after birth, so it
        // always counts as born here. When the stay starting 3 days after birth is judged, all
        // three PL1 segments count as births, giving 4 and 0. When a stay starting 49 or 131 days
        // after birth is judged, they count as purchases, giving 1 and 3.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("births");
        QTest::addColumn<int>("purchases");
        // Born 2022-09-01; stays from 3 days after birth, from 2022-10-20 and from 2023-01-10.
        const QString born = QStringLiteral("PL1;bydło;2022-09-04;2022-10-01;XY;LM;2022-09-01");
        const QString again = QStringLiteral("PL1;bydło;2022-10-20;2022-12-01;XY;LM;2022-09-01");
        const QString last = QStringLiteral("PL1;bydło;2023-01-10;;XY;LM;2022-09-01");
        const QString lastCorrected = QStringLiteral("PL1;bydło;2023-01-10;;XY;LM;2022-09-02");
        const QString otherCalf = QStringLiteral("PL2;bydło;2022-12-01;;XX;LM;2022-11-28");
        QTest::newRow("stay after birth listed first") << QStringList{born, again, last, otherCalf} << 4 << 0;
        QTest::newRow("latest stay listed first") << QStringList{last, again, born, otherCalf} << 1 << 3;
        QTest::newRow("second stay listed first") << QStringList{again, born, last, otherCalf} << 1 << 3;
        // 2022-09-02 is the later birth date, so the line carrying it is judged wherever it
        // stands. It arrived on 2023-01-10, too long after birth to count as born here.
        QTest::newRow("corrected birth date, birth stay first") << QStringList{born, again, lastCorrected, otherCalf} << 1 << 3;
        QTest::newRow("corrected birth date, listed first") << QStringList{lastCorrected, born, again, otherCalf} << 1 << 3;
        // The sheep line comes first in the file with the same number and birth date, and it
        // arrived long after that birth. No PL1 segment therefore counts as a birth.
        QTest::newRow("other species under the same number") << QStringList{QStringLiteral("PL1;owce;2022-12-24;;XY;LM;2022-09-01"), born, again, last, otherCalf} << 1 << 3;
    }
    // Writes the lines as an export, loads it, and checks the births and purchases of type 112. It
    // then compares the whole summary with the reference statement.
    void returningAnimal()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, births);
        QFETCH(int, purchases);
        kes::test::TempProgram prog;
        prog.migrate();
        kes::Database &db = prog.db();
        const qint64 year = addSampleClient(db);
        AnimalRegisterImport imp(prog.dm(), 1);
        const LoadResult r = imp.load(writeExport(prog.dir(), lines));
        QVERIFY(r.farmMatches);
        const auto calves = std::find_if(r.summary.cbegin(), r.summary.cend(), [](const SummaryRow &s) { return s.id_type_animal == 112; });
        QVERIFY(calves != r.summary.cend());
        QCOMPARE(calves->pr_z_ur, births);
        QCOMPARE(calves->pr_z_zakup, purchases);
        QCOMPARE(summaryText(r.summary), referenceSummary(db, imp.period(), 1, year));
    }

    // Many animals with several stays, equal and corrected birth dates, odd date texts and
    // other species under the same numbers: the summary equals the one statement over the
    // working tables, also when the engine sorts in several runs (a small page cache).
    void summaryMatchesOneStatement_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<bool>("smallCache");
        QTest::newRow("seed 1") << 1 << false;
        QTest::newRow("seed 2, small page cache") << 2 << true;
    }
    // Generates a seeded random export, loads it, and requires at least one birth and a summary
    // equal to the reference statement.
    void summaryMatchesOneStatement()
    {
        QFETCH(int, seed);
        QFETCH(bool, smallCache);
        kes::test::TempProgram prog;
        prog.migrate();
        kes::Database &db = prog.db();
        const qint64 year = addSampleClient(db);
        if (smallCache)
            db.execBatch(QStringLiteral("PRAGMA cache_size = 10"));
        // A fixed seed makes every data row reproduce the same file.
        QRandomGenerator rnd{quint32(seed)};
        const QDate P = Period2024.P;
        const QStringList oddDates{QStringLiteral("2023-02-30"), QStringLiteral("2023-13-01"), QStringLiteral("brak"),
                                   QStringLiteral("3.9.2022"), QString(), QStringLiteral("2022-9-5"), QStringLiteral("2022-07-01")};
        QStringList lines;
        const int animals = smallCache ? 3000 : 600;
        for (int a = 0; a < animals; ++a) {
            // Births fall within 350 days either side of P.
            const QDate birth = P.addDays(int(rnd.bounded(700)) - 350);
            const QString sex = rnd.bounded(2) ? QStringLiteral("XX") : QStringLiteral("XY");
            const QString breed = rnd.bounded(2) ? QStringLiteral("HO") : QStringLiteral("LM");
            // Two animals in three arrive within 14 days of birth, close enough to count as born.
            // The rest arrive up to 200 days later.
            QDate arrival = birth.addDays(int(rnd.bounded(3) ? rnd.bounded(14) : rnd.bounded(200)));
            const int stays = 1 + int(rnd.bounded(4));
            for (int i = 0; i < stays; ++i) {
                // Every stay but the last ends with a leaving date, and the last one does in one
                // case out of three.
                const bool leaves = i + 1 < stays || rnd.bounded(3) == 0;
                const QDate leaving = arrival.addDays(1 + int(rnd.bounded(90)));
                QString birthText = iso(birth);
                if (rnd.bounded(8) == 0)
                    birthText = iso(birth.addDays(int(rnd.bounded(5)) - 2)); // a corrected birth date
                if (rnd.bounded(40) == 0)
                    birthText = oddDates.at(int(rnd.bounded(oddDates.size())));
                const QString species = rnd.bounded(30) == 0 ? QStringLiteral("owce") : QStringLiteral("bydło");
                lines << QStringLiteral("PL%1;%2;%3;%4;%5;%6;%7")
                             .arg(a % (animals - 7)) // a few numbers shared by two animals
                             .arg(species, iso(arrival), leaves ? iso(leaving) : QString(), sex, breed, birthText);
                arrival = leaving.addDays(1 + int(rnd.bounded(40)));
            }
        }
        // Shuffle blocks of lines so that an animal's stays are not always in order.
        for (int i = lines.size() - 1; i > 0; i -= 3)
            lines.swapItemsAt(i, int(rnd.bounded(i + 1)));
        AnimalRegisterImport imp(prog.dm(), 1);
        const LoadResult r = imp.load(writeExport(prog.dir(), lines));
        QVERIFY(r.farmMatches);
        // At least one birth must occur, so the birth rule is exercised.
        QVERIFY(std::any_of(r.summary.cbegin(), r.summary.cend(), [](const SummaryRow &s) { return s.pr_z_ur > 0; }));
        QCOMPARE(summaryText(r.summary), referenceSummary(db, imp.period(), 1, year));
    }

    // The client's code 987654321 differs from the file's farm. The load reports no match with an
    // empty summary, and transfer must throw kes::Error.
    void otherFarmBlocksTransfer()
    {
        kes::test::TempProgram prog;
        prog.migrate();
        kes::Database &db = prog.db();
        db.exec(QStringLiteral("insert into t_info (id, code_firm, id_year) values (1, '987654321', ?)"), {yearId(db, 2024)});
        AnimalRegisterImport imp(prog.dm(), 1);
        const LoadResult r = imp.load(sample("123456789_rejestr.csv"));
        QVERIFY(!r.farmMatches);
        QVERIFY(r.summary.isEmpty());
        QVERIFY_THROWS_EXCEPTION(kes::Error, imp.transfer());
    }

    // A data line with only 4 fields stops the reading. The 3 lines read before it stay in
    // List_os_3.
    void shortLineStopsReading()
    {
        kes::test::TempProgram prog;
        prog.migrate();
        kes::Database &db = prog.db();
        addSampleClient(db);
        AnimalRegisterImport imp(prog.dm(), 1);
        const LoadResult r = imp.load(sample("broken-short-line.csv"));
        QCOMPARE(r.linesRead, 3);
        QCOMPARE(r.stoppedAtLine, 5);
        QVERIFY(r.stopReason.contains(QStringLiteral("4 pola zamiast")));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from List_os_3")).toInt(), 3);
    }

    // Wrong files, and a cancel: the working tables keep the previous load.
    void refusedAndCancelledWriteNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("expected");
        // Each row names a file that load must refuse, with a fragment the CsvError message must
        // contain.
        QTest::newRow("plots file") << sample("broken-plots-file.csv") << false << "Oczekiwane kolumny: 1 liczba porządkowa";
        QTest::newRow("too few columns") << sample("broken-few-columns.csv") << false << "Znalezione kolumny (3): Lp.; Numer; Gatunek";
        QTest::newRow("header only") << sample("broken-header-only.csv") << false
                                     << "Plik broken-header-only.csv nie ma żadnego wiersza danych, tylko nagłówek.";
        // A single 6 MiB line with no separator is one column. The message quotes only its first
        // 40 characters, followed by an ellipsis.
        QTest::newRow("one line of megabytes")
            << kes::test::writtenFile(m_dir.path(), QStringLiteral("jedna-linia.csv"), QByteArray(6 * 1024 * 1024, 'x')) << false
            << QStringLiteral("Znalezione kolumny (1): %1….").arg(QString(40, QLatin1Char('x')));
        QTest::newRow("cancelled") << sample("123456789_rejestr.csv") << true << "";
    }
    void refusedAndCancelledWriteNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, cancel);
        QFETCH(QString, expected);
        kes::test::TempProgram prog;
        prog.migrate();
        kes::Database &db = prog.db();
        addSampleClient(db);
        AnimalRegisterImport imp(prog.dm(), 1);
        // A good first load sets the baseline that the refused or cancelled load must leave
        // unchanged.
        imp.load(sample("123456789_rejestr_1250.csv"));
        const int lines = db.scalar(QStringLiteral("select count(*) from List_os_3")).toInt();
        const int segments = db.scalar(QStringLiteral("select count(*) from t_obrot_stada_2")).toInt();
        try {
            // When cancel is set, the progress callback returns false once more than 3 units are
            // done, which must end the load with ImportCancelled. Otherwise it always returns
            // true.
            imp.load(file, [cancel](qint64 done, qint64) { return !(cancel && done > 3); });
            QFAIL("the load went through");
        } catch (const kes::plan::CsvError &e) {
            // A CsvError is acceptable only in the rows that do not cancel.
            QVERIFY2(!cancel && e.message().contains(expected), qPrintable(e.message()));
        } catch (const kes::plan::ImportCancelled &) {
            QVERIFY(cancel);
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from List_os_3")).toInt(), lines);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_obrot_stada_2")).toInt(), segments);
    }

private:
    QTemporaryDir m_dir; // files a test writes for itself
};

QTEST_GUILESS_MAIN(TestAnimalRegister)
#include "tst_animal_register.moc"
