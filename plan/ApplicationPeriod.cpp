/*
 * Works out the period in which a fertiliser may be applied in a farming year, from the commune's
 * spring-start and autumn-end dates stored as text. It also looks up those commune dates for a
 * client and the year number for a year id. When a needed commune date is missing or falls outside
 * the term, applicationPeriod returns a period with no dates and with the message text in its last
 * member.
 */
#include "ApplicationPeriod.h"

#include "db/Database.h"

namespace kes::plan {

// Reads the day from characters 0–1 and the month from characters 3–4 of the trimmed text;
// character 2 and anything after position 4 are ignored. For example, "15.03" with year y gives 15
// March y, "31.02" gives an invalid date, and "5.3" is too short and gives an empty date.
QDate communeDate(const QString &text, int year)
{
    const QString t = text.trimmed();
    if (t.size() < 5)
        return {};
    bool okDay = false, okMonth = false;
    const int day = t.mid(0, 2).toInt(&okDay);
    const int month = t.mid(3, 2).toInt(&okMonth);
    if (!okDay || !okMonth)
        return {};
    return QDate(year, month, day); // invalid for an impossible day
}

ApplicationPeriod applicationPeriod(FertiliserKind kind, int term, int farmingYear, const QString &communeSpringStart,
                                    const QString &communeAutumnEnd, const QDate &stored)
{
    const int y = farmingYear;
    ApplicationPeriod p;
    // These defaults, from 1 January of y−1 to 31 December of y, are kept for any term other than
    // 1 or 2.
    p.earliest = QDate(y - 1, 1, 1);
    p.latest = QDate(y, 12, 31);
    p.shown = stored;
    const QString missing =
        QStringLiteral("Gmina klienta nie ma wpisanych terminów stosowania nawozów (%1) – nie można ustalić okresu, "
                       "w którym wolno zastosować nawóz. Uzupełnij daty gminy.");
    // Term 1 is the autumn of the previous calendar year, starting on 1 July. Natural fertiliser
    // ends on a fixed 30 November; other kinds end on the commune's autumn date, which must not
    // fall before 1 July.
    if (term == 1) {
        p.earliest = QDate(y - 1, 7, 1);
        if (kind == FertiliserKind::Natural) {
            p.latest = QDate(y - 1, 11, 30);
        } else {
            p.latest = communeDate(communeAutumnEnd, y - 1);
            if (!p.latest.isValid() || p.latest < p.earliest)
                return ApplicationPeriod{{}, {}, {}, missing.arg(QStringLiteral("koniec okresu jesiennego"))};
        }
        // When no date is stored, the suggested date is the first allowed day.
        if (!p.shown.isValid())
            p.shown = p.earliest;
    } else if (term == 2) {
        // Term 2 runs from the commune's spring start in year y to 30 June, and is refused when
        // that start falls after 30 June.
        p.earliest = communeDate(communeSpringStart, y);
        p.latest = QDate(y, 6, 30);
        if (!p.earliest.isValid() || p.earliest > p.latest)
            return ApplicationPeriod{{}, {}, {}, missing.arg(QStringLiteral("początek okresu wiosennego"))};
        if (!p.shown.isValid())
            p.shown = p.earliest;
    }
    return p;
}

CommuneDates communeDatesOfClient(Database &db, qint64 idInfo)
{
    const QList<QVariantMap> rows = db.selectAll(
        QStringLiteral("SELECT g.Name, g.date_beg, g.date_end FROM t_info i JOIN t_Gmina g ON g.id = i.id_place WHERE i.id = ?"),
        {idInfo});
    // A client with no matching commune gives empty commune dates, which applicationPeriod then
    // reports as missing for terms 1 and 2.
    if (rows.isEmpty())
        return {};
    const QVariantMap &r = rows.first();
    return {r.value(QStringLiteral("Name")).toString(), r.value(QStringLiteral("date_beg")).toString(),
            r.value(QStringLiteral("date_end")).toString()};
}

int farmingYear(Database &db, qint64 idYear)
{
    // The year is stored as text; a text that is not a number gives 0.
    return db.scalar(QStringLiteral("SELECT year FROM t_year WHERE id = ?"), {idYear}).toString().trimmed().toInt();
}

} // namespace kes::plan
