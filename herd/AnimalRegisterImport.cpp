/*
 * Imports the animal register export (a semicolon-separated CSV with nine columns, read by
 * position) into one client's herd turnover for that client's reporting year. AnimalRegisterImport
 * reads the client's year and farm code when it is built. load() writes the raw lines to
 * List_os_3, classifies each cattle line into an age, sex and breed class for the period, splits
 * the line into segments as the animal passes class bounds, writes those segments to
 * t_obrot_stada_2, and builds a summary per type with averages computed in SQL. review() compares
 * that summary with the stored t_obrot_stada rows, and transfer() replaces those rows. Both read
 * m_result, so load has to run first.
 */
#include "herd/AnimalRegisterImport.h"

#include "DataModule.h"
#include "PolishCount.h"
#include "Utils_prog.h"
#include "herd/HerdFields.h"
#include "plan/csvparser.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>

namespace kes::herd {

const char *const ReadErrorMessage = "Błąd odczytu z pliku!";
// transfer() throws this same text when the farm check of the last load failed.
const char *const OtherFarmMessage =
    "Importowane dane dotyczą innego gospodarstwa. Sprawdź poprawność numeru identyfikacyjnego gospodarstwa.";
const char *const ReplaceHerdQuestion =
    "Baza danych zawiera już dane o obiektach. Podczas ładowania nowych danych z pliku, dane z bazy danych zostaną "
    "usunięte. Czy na pewno chcesz załadować informacje z pliku?";

namespace {

// The export's columns by position.
constexpr int RegisterColumns = 9;
// This text appears in both layout errors, next to the columns that were actually found.
const char *const ExpectedColumns =
    "1 liczba porządkowa; 2 numer producenta (siedziby stada); 3 numer identyfikacyjny zwierzęcia; 4 gatunek; "
    "5 data przybycia do stada; 6 data ubycia ze stada; 7 płeć; 8 rasa; 9 data urodzenia";

// The period length the average-stock rules count with, also in leap periods.
constexpr int PeriodDays = 364;

// True for text of the shape dddd-dd-dd, the form every readable date is stored in.
bool isoShaped(const QString &t)
{
    // Only the shape is checked here, not the ranges, so "2023-13-45" passes; isoDate then builds
    // an invalid QDate from it, and the line is reported as having an unreadable date.
    if (t.size() != 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

int digits(const QString &t, int from, int count)
{
    // The characters must be ASCII digits, which isoShaped guarantees; for example
    // digits("2023-07-01", 5, 2) gives 7.
    int v = 0;
    for (int i = from; i < from + count; ++i)
        v = v * 10 + (t.at(i).unicode() - '0');
    return v;
}

QDate isoDate(const QString &text)
{
    // Read by hand in the usual shape: this runs three times for each of tens of thousands of lines.
    if (isoShaped(text))
        return QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    // Text that is not exactly in the shape goes to QDate::fromString with the same pattern, which
    // returns an invalid date when it cannot read the text.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

bool isMilkBreed(const QString &rasa)
{
    static const QSet<QString> milk{QStringLiteral("HO"), QStringLiteral("ZR"), QStringLiteral("ZB"),
                                    QStringLiteral("IN"), QStringLiteral("NR")};
    // A breed code in this set makes pick choose the milk class number; any other code, an empty
    // one included, chooses the beef number.
    return milk.contains(rasa);
}

int pick(bool milk, int milkType, int beefType)
{
    // Each class exists as a pair of numbers, one for milk breeds and one for beef breeds.
    return milk ? milkType : beefType;
}

// Age bound of a first class; 0 for the classes that hold an animal for good.
int firstBound(int type)
{
    switch (type) {
    // As an example, an animal in class 10 keeps that class up to day 182 of its age; walkLine
    // moves it on after that.
    case 10: case 112: return 182;
    case 7: case 9: case 109: case 111: return 364;
    case 6: case 8: case 108: case 110: return 547;
    case 5: case 107: return 809;
    // Types 1, 103, 3 and 104 fall through to this case.
    default: return 0;
    }
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Order of two texts as the database compares them (by code point, as their UTF-8 bytes):
// UTF-16 units compare the same way except that a character beyond U+FFFF (a surrogate
// pair) sorts after U+E000..U+FFFF.
int textCompare(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = pa[i].unicode();
        const char16_t y = pb[i].unicode();
        if (x == y)
            continue;
        const bool sx = QChar::isSurrogate(x);
        const bool sy = QChar::isSurrogate(y);
        // When only one of the two units is a surrogate, that one sorts after the other, whatever
        // their values.
        if (sx != sy)
            return sx ? 1 : -1;
        return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter text sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Counts of the segments of one animal type, summed as the summary shows them.
struct TypeCounts
{
    // Each counter is the number of segments of this type that have the flag set; any marks the
    // types that had at least one segment written.
    int stan_na_pocz = 0, pr_z_przek = 0, pr_razem = 0, roz_sprzed = 0, roz_przek = 0, roz_razem = 0, stan_na_kon = 0;
    int pr_z_ur = 0, pr_z_zakup = 0;
    bool any = false;
};

// The birth test of a calf segment (class 10 or 112 that does not start in the start stock).
// It reads the animal's register line with the latest birth date, dates compared as the
// stored texts; among several lines with that date (an animal that left and came back) the
// first of the file. The calf counts as born here when that line's arrival and birth are
// not before P and it arrived no later than 10 days after its birth, the birth date moved
// as the database's date(birth, '+10 day') moves it (a text that is no date gives none).
class BirthTest
{
public:
    BirthTest(Database &db, const QList<RegisterLine> &lines, const QDate &P)
        : m_db(db), m_lines(lines), m_P(P.toString(QStringLiteral("yyyy-MM-dd")))
    {
        m_latest.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const auto it = m_latest.constFind(lines.at(i).num_ident);
            if (it == m_latest.cend())
                m_latest.insert(lines.at(i).num_ident, i);
            else if (textCompare(lines.at(*it).Data_r, lines.at(i).Data_r) < 0)
                m_latest[lines.at(i).num_ident] = i;
        }
    }

    bool bornHere(const QString &num_ident)
    {
        const auto it = m_latest.constFind(num_ident);
        if (it == m_latest.cend())
            return false;
        const RegisterLine &l = m_lines.at(*it);
        // An empty arrival or birth text sorts before P, so such a line never counts as born here.
        if (textCompare(l.data_p, m_P) < 0 || textCompare(l.Data_r, m_P) < 0)
            return false;
        const QVariant tenDays = plusTenDays(l.Data_r);
        // For example, birth "2023-03-01" gives "2023-03-11": an arrival on "2023-03-11" counts as
        // born here, while one on "2023-03-12" does not.
        return !tenDays.isNull() && textCompare(tenDays.toString(), l.data_p) >= 0;
    }

private:
    // date(text, '+10 day'): worked out here for a plain calendar date, asked of the
    // database for any other text (it reads more forms, and rolls over days such as 30 February).
    QVariant plusTenDays(const QString &text)
    {
        if (isoShaped(text)) {
            const QDate d(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
            // Dates outside these years go to the database like any other text.
            if (d.isValid() && d.year() >= 1000 && d.year() <= 9000)
                return d.addDays(10).toString(QStringLiteral("yyyy-MM-dd"));
        }
        const auto it = m_asked.constFind(text);
        if (it != m_asked.cend())
            return *it;
        // The answer is cached for each distinct text, so an odd text goes to the database only
        // once; a null answer means no date.
        const QVariant v = m_db.scalar(QStringLiteral("select date(?, '+10 day')"), {text});
        m_asked.insert(text, v);
        return v;
    }

    Database &m_db;
    const QList<RegisterLine> &m_lines;
    const QString m_P;
    QHash<QString, int> m_latest; // identifier -> its line with the latest birth date
    QHash<QString, QVariant> m_asked;
};

} // namespace

ReportingPeriod animalRegisterPeriod(int year)
{
    // For example, year 2024 gives the period 2022-07-01 to 2023-06-30, and P.daysTo(K) for it is
    // 364.
    return {QDate(year - 2, 7, 1), QDate(year - 1, 6, 30)};
}

QString registerDate(const QString &field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return {};
    // Already in the stored form, or unreadable in that shape: kept as read either way.
    if (isoShaped(t))
        return t;
    // The ISO pattern accepts a time part after the date, so "2023-07-01 12:00" gives
    // "2023-07-01"; the dotted pattern reads day.month.year, so "1.7.2023" gives "2023-07-01".
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"));
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?: .*)?$"));
    QDate d;
    if (const auto m = iso.match(t); m.hasMatch())
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (const auto m2 = dotted.match(t); m2.hasMatch())
        d = QDate(m2.captured(3).toInt(), m2.captured(2).toInt(), m2.captured(1).toInt());
    // Text that cannot be read is returned trimmed rather than empty, so classifyLine reports it
    // as unreadable instead of missing.
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : t;
}

QString registerSex(const QString &field)
{
    const QString t = field.trimmed();
    // "XX - Samica", "XY - Samiec", or the label alone; in any case of letters ("xx" is a
    // female too, not an unknown sex that would walk a calf through the male classes).
    auto code = [&t](const char *c) {
        // "XX - Samica" matches because the third character is a space; "XXL" does not match.
        return t.startsWith(QLatin1String(c), Qt::CaseInsensitive) && (t.size() == 2 || !t.at(2).isLetterOrNumber());
    };
    if (code("XX"))
        return QStringLiteral("XX");
    if (code("XY"))
        return QStringLiteral("XY");
    if (t.compare(QStringLiteral("samica"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("XX");
    if (t.compare(QStringLiteral("samiec"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("XY");
    // Any other text is returned trimmed; an empty result makes classifyLine skip the line with
    // NoSex.
    return t;
}

QString farmNumberOf(const QString &nm_pr)
{
    static const QRegularExpression herdNumber(QStringLiteral("^(\\d{9})-\\d{3}$"));
    const QString t = nm_pr.trimmed();
    const auto m = herdNumber.match(t);
    // For example "123456789-001" gives "123456789"; any other shape is compared with the client's
    // code in full.
    return m.hasMatch() ? m.captured(1) : t;
}

QString skipReasonText(SkipReason reason)
{
    switch (reason) {
    case SkipReason::OtherSpecies: return QStringLiteral("inny gatunek niż bydło");
    case SkipReason::NoSex: return QStringLiteral("brak płci");
    case SkipReason::UnreadableDate: return QStringLiteral("nieczytelna data");
    case SkipReason::MissingDate: return QStringLiteral("brak daty przybycia lub urodzenia");
    case SkipReason::ArrivedAfterPeriod: return QStringLiteral("przybycie po końcu okresu");
    case SkipReason::NotInPeriod: return QStringLiteral("ubycie przed początkiem okresu");
    case SkipReason::LeftBeforeArrival: return QStringLiteral("data ubycia przed datą przybycia");
    case SkipReason::NoDaysCounted:
        return QStringLiteral("przybycie w ostatnim dniu okresu z 29 lutego (okres liczony jako 364 dni)");
    case SkipReason::BornAfterArrival: return QStringLiteral("data urodzenia po dacie przybycia");
    case SkipReason::NoClass: return QStringLiteral("nie pasuje do żadnej grupy wieku i płci");
    }
    // A value outside the enum gives an empty text.
    return {};
}

Classification classifyLine(const RegisterLine &line, const ReportingPeriod &period)
{
    auto skip = [](SkipReason r) { return Classification{std::nullopt, r}; };
    // The species is compared trimmed and in lower case, so "Bydło " also matches.
    if (line.Gatunek.trimmed().toLower() != QStringLiteral("bydło"))
        return skip(SkipReason::OtherSpecies);
    if (line.Pl.isEmpty())
        return skip(SkipReason::NoSex);
    const QDate arrival = isoDate(line.data_p);
    const QDate birth = isoDate(line.Data_r);
    const QDate leaving = isoDate(line.data_w);
    // A date that is given but cannot be read is reported before a missing one.
    if ((!line.data_p.isEmpty() && !arrival.isValid()) || (!line.Data_r.isEmpty() && !birth.isValid())
        || (!line.data_w.isEmpty() && !leaving.isValid()))
        return skip(SkipReason::UnreadableDate);
    if (!arrival.isValid() || !birth.isValid())
        return skip(SkipReason::MissingDate);
    const QDate &P = period.P;
    const QDate &K = period.K;
    // An arrival before P combined with a leaving before P is not caught here; it gives negative
    // days below and is reported as NotInPeriod.
    if (arrival > K)
        return skip(SkipReason::ArrivedAfterPeriod);

    Classified c;
    // days is the age on entering the period; for example, birth 2022-01-01 with P 2022-07-01
    // gives 181 - 1 = 180, and an arrival inside the period gives the age on the arrival day.
    c.days = arrival < P ? int(birth.daysTo(P)) - 1 : int(birth.daysTo(arrival));
    const bool left = leaving.isValid();
    // full_m is the number of days counted inside the period; for example, no leaving and an
    // arrival 31 days after P gives 364 - 31 = 333.
    if (!left && arrival < P)
        c.full_m = PeriodDays;
    else if (!left && arrival >= P && arrival <= K)
        c.full_m = PeriodDays - int(P.daysTo(arrival));
    else if (arrival >= P && leaving <= K)
        c.full_m = int(arrival.daysTo(leaving));
    else if (arrival < P && leaving <= K)
        c.full_m = int(P.daysTo(leaving));
    else if (arrival < P && leaving > K)
        c.full_m = PeriodDays;
    else if (arrival >= P && leaving > K)
        c.full_m = int(arrival.daysTo(K));
    else
        c.full_m = 0;
    // Negative days present: a leaving before the arrival, a leaving before P, or (with no
    // leaving) an arrival on K of a period one day longer than the 364 the rules count.
    if (c.full_m < 0)
        return skip(!left ? SkipReason::NoDaysCounted
                    : leaving < arrival ? SkipReason::LeftBeforeArrival
                                        : SkipReason::NotInPeriod);
    if (c.days < 0)
        return skip(SkipReason::BornAfterArrival);
    // count_n means the animal is in the start stock, count_p that it arrived within the period,
    // and count_w that it left within the period.
    c.count_n = arrival < P;
    c.count_p = arrival >= P && arrival <= K;
    c.count_w = left && leaving <= K;
    c.milk = isMilkBreed(line.Rasa);

    const bool xx = line.Pl == QLatin1String("XX");
    const bool xy = line.Pl == QLatin1String("XY");
    const int d = c.days;
    const bool m = c.milk;
    // The order of the tests matters: males of 548 days or more are tested first, and females of
    // 810 days or more before the 548 to 809 range. For example, a milk-breed XX animal aged 400
    // days gets type 6.
    if (d >= 548 && xy)
        c.type = pick(m, 1, 103);
    else if (d >= 810 && xx)
        c.type = pick(m, 3, 104);
    else if (d >= 548 && d <= 809 && xx)
        c.type = pick(m, 5, 107);
    else if (d >= 365 && d <= 547 && xx)
        c.type = pick(m, 6, 108);
    else if (d >= 183 && d <= 364 && xx)
        c.type = pick(m, 7, 109);
    else if (d >= 365 && d <= 547 && xy)
        c.type = pick(m, 8, 110);
    else if (d >= 183 && d <= 364 && xy)
        c.type = pick(m, 9, 111);
    else if (d <= 182)
        c.type = pick(m, 10, 112);
    else
        return skip(SkipReason::NoClass);
    // The reason given with a value is never read, because load looks at the reason only when
    // there is no value.
    return {c, SkipReason::NoClass};
}

QList<Segment> walkLine(const Classified &c, const QString &Pl)
{
    // A is the age on entering the period, D the days counted in it, and E the age at its end.
    const int A = c.days;
    const int D = c.full_m;
    const int E = A + D;
    const bool female = Pl == QLatin1String("XX"); // any other value walks the male chain
    const bool m = c.milk;
    QList<int> types{c.type};
    QList<int> days;
    const int B = firstBound(c.type);
    // A single segment is written when the class holds the animal for good, or when it never
    // passes the class bound within the period.
    if (B == 0 || E <= B) {
        days << D;
    } else {
        // first is the number of days until the bound. For example, type 9 with A=300 and D=364
        // gives E=664, so the segments are types 9, 8 and 1 with 64, 182 and 118 days, which add
        // up to 364.
        const int first = B - A;
        switch (c.type) {
        case 10:
        case 112:
            types << (female ? pick(m, 7, 109) : pick(m, 9, 111));
            if (E <= 364) {
                days << first << D - first;
            } else {
                types << (female ? pick(m, 6, 108) : pick(m, 8, 110));
                // The middle segment always gets 182 days, the full span of the next class (365 to
                // 547 days of age).
                days << first << 182 << D - first - 182;
            }
            break;
        case 7:
        case 109:
        case 9:
        case 111: {
            const bool femaleChain = c.type == 7 || c.type == 109;
            types << (femaleChain ? pick(m, 6, 108) : pick(m, 8, 110));
            if (E <= 546) {
                days << first << D - first;
            } else {
                types << (femaleChain ? pick(m, 5, 107) : pick(m, 1, 103));
                days << first << 182 << D - first - 182;
            }
            break;
        }
        case 6:
        case 108:
            types << pick(m, 5, 107);
            if (E <= 809) {
                days << first << D - first;
            } else {
                types << pick(m, 3, 104);
                // 262 days is the span of class 5 or 107 (548 to 809 days of age).
                days << first << 262 << D - first - 262;
            }
            break;
        case 8:
        case 110:
            types << pick(m, 1, 103);
            days << first << D - first;
            break;
        case 5:
        case 107:
            types << pick(m, 3, 104);
            days << first << D - first;
            break;
        default:
            days << D;
            types.resize(1);
            break;
        }
    }

    QList<Segment> segments;
    for (int i = 0; i < types.size(); ++i) {
        Segment s;
        s.type = types.at(i);
        s.days = days.at(i);
        // The first segment is either start stock or an arrival by purchase; classifyLine has
        // already rejected arrivals after K, so one of these two always applies.
        if (i == 0) {
            if (c.count_n)
                s.stan_na_pocz = true;
            else if (c.count_p)
                s.pr_z_zakup = s.pr_razem = true;
        } else {
            // Every later segment arrives by transfer from the class before it.
            s.pr_z_przek = s.pr_razem = true;
        }
        // Every segment except the last leaves by transfer; the last one leaves by sale when the
        // animal left within the period, and otherwise stays in the end stock.
        if (i + 1 < types.size())
            s.roz_przek = s.roz_razem = true;
        else if (c.count_w)
            s.roz_sprzed = s.roz_razem = true;
        else
            s.stan_na_kon = true;
        segments << s;
    }
    return segments;
}

AnimalRegisterImport::AnimalRegisterImport(TDM &dm, qint64 clientId) : m_dm(dm), m_client(clientId)
{
    // A missing client or an unusable year throws, so no object is built without a period.
    readClient();
}

void AnimalRegisterImport::readClient()
{
    const auto rows = m_dm.db().selectAll(
        QStringLiteral("select i.id_year, i.code_firm, y.year from t_info i left join t_year y on y.id = i.id_year "
                       "where i.id = ?"),
        {m_client});
    if (rows.isEmpty())
        throw kes::Error(QStringLiteral("Nie znaleziono klienta."));
    const QVariantMap &r = rows.first();
    m_yearId = r.value(QStringLiteral("id_year")).toLongLong();
    m_codeFirm = r.value(QStringLiteral("code_firm")).toString().trimmed();
    bool ok = false;
    m_year = r.value(QStringLiteral("year")).toString().trimmed().toInt(&ok);
    // The lower bound keeps year - 2 in animalRegisterPeriod at year 1 or later.
    if (!ok || m_year < 3 || m_year > 9999)
        throw kes::Error(QStringLiteral("Rok sprawozdawczy klienta nie jest liczbą; wybierz rok w danych gospodarstwa."));
    m_period = animalRegisterPeriod(m_year);
}

LoadResult AnimalRegisterImport::load(const QString &path, const plan::ImportProgress &progress)
{
    // The result is cleared before anything can throw, so after a failed load transfer() refuses
    // because farmMatches is false.
    m_result = {};
    LoadResult r;
    r.clientFarm = m_codeFirm;

    plan::TCSVParser::Options options;
    options.delimiter = QLatin1Char(';');
    plan::TCSVParser parser(options);
    parser.FDataFile = path;
    parser.Open();
    // FColCount + 1 is the number of header columns; a header with fewer than nine stops the load
    // before anything is deleted.
    if (parser.FColCount + 1 < RegisterColumns)
        throw plan::CsvError(QStringLiteral("Plik %1 nie ma układu eksportu z rejestru zwierząt (pola rozdzielone \";\").\n"
                                            "Oczekiwane kolumny: %2.\nZnalezione kolumny (%3): %4.")
                                 .arg(fileName(path), QString::fromUtf8(ExpectedColumns))
                                 .arg(parser.FColCount + 1)
                                 .arg(plan::shownColumns(parser.FCol)),
                             1);
    // A header with no lines under it: said as such, not as a farm mismatch; the working
    // tables keep the previous load.
    if (parser.FRowCount == 0)
        throw plan::CsvError(QStringLiteral("Plik %1 nie ma żadnego wiersza danych, tylko nagłówek.").arg(fileName(path)), 1);
    r.linesInFile = parser.FRowCount;
    // Reading and classifying count as one run of work for the progress shown.
    const qint64 total = qint64(parser.FRowCount) * 2;
    plan::ProgressTicker ticker(progress, total);

    Database &db = m_dm.db();
    // The deletes and inserts of both stages are committed together at the end of stage 2.
    Transaction tx(db);

    // Stage 1: the lines, by position. A short line ends the reading; the lines before it
    // are kept and the user is told where the reading stopped.
    db.exec(QStringLiteral("delete from List_os_3 where id_info = ? and id_year = ?"), {m_client, m_yearId});
    QList<RegisterLine> lines;
    lines.reserve(parser.FRowCount);
    {
        Statement insert(db, QStringLiteral(
            "insert into List_os_3 (num_dz, nm_pr, num_ident, Gatunek, data_p, data_w, Pl, Rasa, Data_r, id_info, id_year) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (; !parser.Feof && parser.FIndex < parser.FRowCount; parser.Next()) {
            const QStringList &f = parser.fields();
            // The reading stops at a short line instead of skipping it, and the lines already read
            // are kept.
            if (f.size() < RegisterColumns) {
                r.stoppedAtLine = parser.lineNumber();
                r.stopReason = QStringLiteral("wiersz ma %1 zamiast %2").arg(countFields(f.size())).arg(RegisterColumns);
                break;
            }
            RegisterLine l;
            l.line = parser.lineNumber();
            l.num_dz = f.at(0);
            l.nm_pr = f.at(1).trimmed();
            l.num_ident = f.at(2).trimmed();
            l.Gatunek = f.at(3).trimmed();
            l.data_p = registerDate(f.at(4));
            l.data_w = registerDate(f.at(5));
            l.Pl = registerSex(f.at(6));
            l.Rasa = f.at(7).trimmed();
            l.Data_r = registerDate(f.at(8));
            insert.reset();
            int at = 1;
            // The nine texts are bound in the order of the column list, followed by the client and
            // the year.
            for (const QString *text : {&l.num_dz, &l.nm_pr, &l.num_ident, &l.Gatunek, &l.data_p, &l.data_w, &l.Pl, &l.Rasa,
                                        &l.Data_r})
                insert.bindText(at++, *text);
            insert.bindInt64(at++, m_client);
            insert.bindInt64(at, m_yearId);
            insert.step();
            lines << l;
            ticker.tick(lines.size());
        }
    }
    r.linesRead = int(lines.size());
    // A file of another kind (a wrong download) has no line with readable dates of
    // arrival and birth where the export keeps them.
    if (!lines.isEmpty()) {
        const bool anyDates = std::any_of(lines.cbegin(), lines.cend(), [](const RegisterLine &l) {
            return isoDate(l.data_p).isValid() && isoDate(l.Data_r).isValid();
        });
        if (!anyDates)
            throw plan::CsvError(QStringLiteral("Plik %1 nie ma układu eksportu z rejestru zwierząt: w żadnym wierszu "
                                                "kolumny 5 i 9 nie zawierają dat.\nOczekiwane kolumny: %2.\n"
                                                "Znalezione kolumny (%3): %4.")
                                     .arg(fileName(path), QString::fromUtf8(ExpectedColumns))
                                     .arg(parser.FColCount + 1)
                                     .arg(plan::shownColumns(parser.FCol)),
                                 lines.first().line);
    }

    // Stage 2: classification and walk.
    db.exec(QStringLiteral("delete from t_obrot_stada_2"));
    QString lastFarm;
    QSet<QString> otherFarms;
    // Segment counts per animal type (ids below 113), summed while the segments are written.
    std::array<TypeCounts, 113> counts{};
    // The birth test looks at every line that was read, including lines skipped in this stage.
    BirthTest births(db, lines, m_period.P);
    {
        Statement insert(db, QStringLiteral(
            "insert into t_obrot_stada_2 (nom_ident, id_year, id_info, id_type_animal, stan_na_pocz, pr_z_przek, "
            "pr_z_zakup, pr_razem, roz_przek, roz_sprzed, roz_razem, stan_na_kon, Il_mies_grup, przelotow, stan_sr, "
            "col_DJP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, round(?, 1), 0, 0, 0)"));
        qint64 done = lines.size();
        for (const RegisterLine &l : std::as_const(lines)) {
            const Classification c = classifyLine(l, m_period);
            if (!c.value) {
                r.skipped << SkippedLine{l.line, l.num_ident, c.reason};
            } else {
                // The farm reported back is the one of the last line that was classified.
                lastFarm = l.nm_pr;
                if (farmNumberOf(l.nm_pr) != m_codeFirm)
                    otherFarms.insert(l.nm_pr);
                for (const Segment &s : walkLine(*c.value, l.Pl)) {
                    insert.reset();
                    insert.bindText(1, l.num_ident);
                    int at = 2;
                    for (qint64 v : {qint64(m_yearId), qint64(m_client), qint64(s.type), qint64(s.stan_na_pocz),
                                     qint64(s.pr_z_przek), qint64(s.pr_z_zakup), qint64(s.pr_razem), qint64(s.roz_przek),
                                     qint64(s.roz_sprzed), qint64(s.roz_razem), qint64(s.stan_na_kon)})
                        insert.bindInt64(at++, v);
                    // The days are bound as a double and rounded to one decimal by the statement.
                    insert.bindDouble(at, s.days);
                    insert.step();
                    ++r.segments;
                    TypeCounts &t = counts[s.type];
                    t.any = true;
                    t.stan_na_pocz += s.stan_na_pocz;
                    t.pr_z_przek += s.pr_z_przek;
                    t.pr_razem += s.pr_razem;
                    t.roz_sprzed += s.roz_sprzed;
                    t.roz_przek += s.roz_przek;
                    t.roz_razem += s.roz_razem;
                    t.stan_na_kon += s.stan_na_kon;
                    // Only a segment of class 10 or 112 that is not in the start stock can count
                    // as a birth.
                    const bool born = (s.type == 10 || s.type == 112) && !s.stan_na_pocz && births.bornHere(l.num_ident);
                    t.pr_z_ur += born;
                    // Arrivals that are not births (the segment's own purchase flag is not read).
                    t.pr_z_zakup += !s.stan_na_pocz && !born && !s.pr_z_przek;
                }
            }
            // This tick also runs for skipped lines, so the progress still reaches the total.
            ticker.tick(++done);
        }
    }
    tx.commit();

    // Stage 3a: the farm check. Every line that took part must be of the client's farm;
    // a load in which no line took part has nothing to transfer.
    r.farmNumber = lastFarm;
    r.otherFarms = QStringList(otherFarms.cbegin(), otherFarms.cend());
    r.otherFarms.sort();
    // The farm matches only when at least one line was classified, the client has a farm code, and
    // every classified line's farm equals that code.
    r.farmMatches = !lastFarm.isEmpty() && !m_codeFirm.isEmpty() && otherFarms.isEmpty();
    if (!r.farmMatches) {
        // On a mismatch the result is kept without a summary, so review() shows no new types and
        // transfer() refuses.
        m_result = r;
        return r;
    }

    // Stage 3b: the summary per animal type: the segment counts of every type written, with
    // the type's names, livestock units and months in the group, and the averages from them.
    QStringList values;
    QVariantList params;
    for (int type = 0; type < int(counts.size()); ++type) {
        const TypeCounts &t = counts[type];
        if (!t.any)
            continue;
        // One tuple goes in per type that was written; for example, two types give "(?, …), (?,
        // …)" with 20 parameters.
        values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        params << type << t.stan_na_pocz << t.pr_z_przek << t.pr_razem << t.roz_sprzed << t.roz_przek << t.roz_razem
               << t.stan_na_kon << t.pr_z_ur << t.pr_z_zakup;
    }
    // The inner join drops any type missing from t_type_animal. With time_p at 12 months the
    // average stock is (start + end) / 2; otherwise it is (roz_razem + (end - start) / 2) × months
    // / 12, so 4 leavings, a start of 0, an end of 2 and 6 months give 2.5.
    const auto rows = values.isEmpty() ? QList<QVariantMap>() : db.selectAll(QStringLiteral(R"(
        with c (id_type_animal, stan_na_pocz, pr_z_przek, pr_razem, roz_sprzed, roz_przek, roz_razem, stan_na_kon,
                pr_z_ur, pr_z_zakup) as (values %1)
        select x.*,
          round(case when il_mes_grup_v2 = 12.00 then ((stan_na_pocz + stan_na_kon)/2.0)
                else ((roz_razem + (stan_na_kon - stan_na_pocz) / 2.00)) end, 2) przelotow_v2,
          round(case when il_mes_grup_v2 = 12.00 then ((stan_na_pocz + stan_na_kon)/2.0)
                else (((roz_razem + (stan_na_kon - stan_na_pocz) / 2.00) * il_mes_grup_v2)/12.0) end, 2) stan_sr_v2,
          round(case when il_mes_grup_v2 = 12.00 then ((stan_na_pocz + stan_na_kon)/2.0) * coef_DJP
                else ((((roz_razem + (stan_na_kon - stan_na_pocz) / 2.00) * il_mes_grup_v2)/12.0) * coef_DJP) + 0.0001
                end, 2) DJP_v2
        from (
          select c.id_type_animal, g.name group_animal, ta.name type_animal, ta.coef_DJP coef_DJP,
                 c.stan_na_pocz, c.pr_z_przek, c.pr_razem, c.roz_sprzed, c.roz_przek, c.roz_razem, c.stan_na_kon,
                 c.pr_z_ur, c.pr_z_zakup, ta.time_p il_mes_grup_v2
          from c
          join t_type_animal ta on ta.id = c.id_type_animal
          left join t_group_animal g on g.id = ta.id_group_animal) x
        order by x.id_type_animal)").arg(values.join(QStringLiteral(", "))),
        params);
    for (const QVariantMap &row : rows) {
        SummaryRow s;
        s.id_type_animal = row.value(QStringLiteral("id_type_animal")).toInt();
        s.group_animal = row.value(QStringLiteral("group_animal")).toString();
        s.type_animal = row.value(QStringLiteral("type_animal")).toString();
        s.coef_DJP = row.value(QStringLiteral("coef_DJP")).toDouble();
        s.stan_na_pocz = row.value(QStringLiteral("stan_na_pocz")).toInt();
        s.pr_z_ur = row.value(QStringLiteral("pr_z_ur")).toInt();
        s.pr_z_zakup = row.value(QStringLiteral("pr_z_zakup")).toInt();
        s.pr_z_przek = row.value(QStringLiteral("pr_z_przek")).toInt();
        s.pr_razem = row.value(QStringLiteral("pr_razem")).toInt();
        s.roz_sprzed = row.value(QStringLiteral("roz_sprzed")).toInt();
        s.roz_przek = row.value(QStringLiteral("roz_przek")).toInt();
        s.roz_razem = row.value(QStringLiteral("roz_razem")).toInt();
        s.stan_na_kon = row.value(QStringLiteral("stan_na_kon")).toInt();
        // The months and averages stay as QVariant, so a null time_p from the catalogue can be
        // detected by transfer().
        s.il_mes_grup_v2 = row.value(QStringLiteral("il_mes_grup_v2"));
        s.przelotow_v2 = row.value(QStringLiteral("przelotow_v2"));
        s.stan_sr_v2 = row.value(QStringLiteral("stan_sr_v2"));
        s.DJP_v2 = row.value(QStringLiteral("DJP_v2"));
        r.summary << s;
    }
    m_result = r;
    return r;
}

HerdReview AnimalRegisterImport::review()
{
    HerdReview review;
    const auto rows = m_dm.db().selectAll(
        QStringLiteral("select o.id_type_animal, o.stan_sr, t.name from t_obrot_stada o "
                       "left join t_type_animal t on t.id = o.id_type_animal "
                       "where o.id_info = ? and o.id_year = ? order by o.id_type_animal"),
        {m_client, m_yearId});
    review.existingRows = int(rows.size());
    QSet<int> newTypes;
    for (const SummaryRow &s : m_result.summary)
        newTypes.insert(s.id_type_animal);
    QHash<int, QVariant> oldStanSr;
    for (const QVariantMap &row : rows) {
        const int type = row.value(QStringLiteral("id_type_animal")).toInt();
        // A stored type that is missing from the new summary is listed as Removed, with its old
        // average stock.
        if (!newTypes.contains(type)) {
            review.changes << HerdChange{HerdChange::Removed, type, row.value(QStringLiteral("name")).toString(),
                                         row.value(QStringLiteral("stan_sr")), {}};
            ++review.removed;
        } else {
            // Two rows of one type (hand-entered twice) are both replaced by the type's
            // one new row: what is replaced is their average stock together.
            const QVariant stanSr = row.value(QStringLiteral("stan_sr"));
            const QVariant earlier = oldStanSr.value(type);
            oldStanSr.insert(type, isEmpty(earlier) ? stanSr
                                   : isEmpty(stanSr) ? earlier
                                                     : QVariant(orZero(earlier) + orZero(stanSr)));
        }
    }
    for (const SummaryRow &s : m_result.summary) {
        const bool existed = oldStanSr.contains(s.id_type_animal);
        // A type that was stored before is Replaced, and its old value is the combined stock of
        // its earlier rows; otherwise it is Added with no old value.
        review.changes << HerdChange{existed ? HerdChange::Replaced : HerdChange::Added, s.id_type_animal,
                                     s.type_animal, oldStanSr.value(s.id_type_animal), s.stan_sr_v2};
        ++(existed ? review.replaced : review.added);
    }
    return review;
}

int AnimalRegisterImport::transfer()
{
    if (!m_result.farmMatches)
        throw kes::Error(QString::fromUtf8(OtherFarmMessage));
    QStringList noMonths;
    // A single type without months stops the whole transfer before anything is deleted.
    for (const SummaryRow &s : m_result.summary)
        if (isEmpty(s.il_mes_grup_v2))
            noMonths << s.type_animal;
    if (!noMonths.isEmpty())
        throw kes::Error(QStringLiteral("Nie zapisano obrotu stada: rodzaj zwierząt %1 nie ma w katalogu okresu "
                                        "przebywania w grupie, więc nie można obliczyć stanu średniorocznego.")
                             .arg(noMonths.join(QStringLiteral(", "))));
    Database &db = m_dm.db();
    Transaction tx(db);
    // All of the client's rows for the year are deleted, so types that are no longer present
    // disappear, as review() reports.
    db.exec(QStringLiteral("delete from t_obrot_stada where id_year = ? and id_info = ?"), {m_yearId, m_client});
    Statement insert(db, QStringLiteral(
        "insert into t_obrot_stada (id_year, id_info, id_type_animal, stan_na_pocz, pr_z_ur, pr_z_zakup, pr_z_przek, "
        "pr_razem, roz_sprzed, roz_przek, roz_razem, stan_na_kon, stan_sr, Il_mies_grup, col_DJP, przelotow) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const SummaryRow &s : m_result.summary) {
        insert.reset();
        insert.bindAll({m_yearId, m_client, s.id_type_animal, s.stan_na_pocz, s.pr_z_ur, s.pr_z_zakup, s.pr_z_przek,
                        s.pr_razem, s.roz_sprzed, s.roz_przek, s.roz_razem, s.stan_na_kon, s.stan_sr_v2,
                        s.il_mes_grup_v2, s.DJP_v2, s.przelotow_v2});
        insert.step();
    }
    tx.commit();
    // The count returned is the number of summary rows written, one per type.
    return int(m_result.summary.size());
}

} // namespace kes::herd
