#pragma once
// The period in which an application of a fertiliser may be dated, by farming year Y
// (1 July Y-1 to 30 June Y), application term and the client's commune:
//  - autumn (term 1), natural fertilisers: 1 July Y-1 to 30 November Y-1;
//  - autumn, mineral fertilisers: 1 July Y-1 to the commune's end of autumn application;
//  - spring (term 2): the commune's start of spring application in Y to 30 June Y;
//  - any other term: 1 January Y-1 to 31 December Y.
#include <QDate>
#include <QString>

namespace kes {

class Database;

namespace plan {

enum class FertiliserKind { Natural, Mineral };

struct ApplicationPeriod
{
    QDate earliest;
    QDate latest;
    QDate shown;       // the stored date, else the first day of the period
    QString error;     // non-empty when the period cannot be built (missing commune dates)
    bool ok() const { return error.isEmpty(); }
};

// A commune date "dd.mm" (characters 1-2 the day, 4-5 the month) in the given year; invalid
// when the text is empty or not such a date.
QDate communeDate(const QString &text, int year);

// `stored` is the application's own date (invalid when it has none). The commune dates are
// t_Gmina.date_beg (start of spring) and date_end (end of autumn, mineral fertilisers).
ApplicationPeriod applicationPeriod(FertiliserKind kind, int term, int farmingYear, const QString &communeSpringStart,
                                    const QString &communeAutumnEnd, const QDate &stored);

// The commune dates of a client's own commune (t_info.id_place); empty texts when the client
// has no commune or the commune has no dates.
struct CommuneDates
{
    QString name;
    QString springStart;
    QString autumnEnd;
};
CommuneDates communeDatesOfClient(Database &db, qint64 idInfo);
// The calendar year of a farming year id (t_year.year); 0 when unknown.
int farmingYear(Database &db, qint64 idYear);

} // namespace plan
} // namespace kes
