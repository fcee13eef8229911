#pragma once
// Import of an animal-register export into the herd turnover of a client's year.
//
// Three stages, as the window runs them:
//  1. load(): the file's lines go into List_os_3 (the client's and year's earlier lines
//     replaced), every cattle line present in the reporting period is classified by age
//     and sex and its presence walked over the classes it passes through as it ages, one
//     row of t_obrot_stada_2 per class; then the farm check and the summary per type.
//     Stages 1 and 2 write in one transaction: a cancel or a failure leaves both working
//     tables as they were.
//  2. review(): what the transfer would add, replace and remove in the year's herd.
//  3. transfer(): replaces the herd turnover of the year by the summary, in one transaction.
//
// Reporting period of farming year Y: P = (Y-2)-07-01 to K = (Y-1)-06-30. The period
// length in the rules is the constant 364 days, also when it holds a 29 February.
#include "plan/ImportProgress.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kes {
class TDM;
}

namespace kes::herd {

struct ReportingPeriod
{
    QDate P; // first day
    QDate K; // last day
};
ReportingPeriod animalRegisterPeriod(int year);

// A register line as stored in List_os_3: dates in the form yyyy-mm-dd (a date written
// dd.mm.yyyy is turned into it), the sex reduced to "XX" / "XY" when the file adds a label.
struct RegisterLine
{
    int line = 0; // 1-based line of the file
    QString num_dz, nm_pr, num_ident, Gatunek, data_p, data_w, Pl, Rasa, Data_r;
};

// The normalisations applied while loading.
QString registerDate(const QString &field); // "" for an empty field; as read when unreadable
QString registerSex(const QString &field);
// The farm number of a herd number: the first nine digits of "NNNNNNNNN-NNN"; else as read.
QString farmNumberOf(const QString &nm_pr);

enum class SkipReason {
    OtherSpecies,      // not cattle: ignored, counted only
    NoSex,             // sex field empty
    UnreadableDate,    // a date that is neither yyyy-mm-dd nor dd.mm.yyyy
    MissingDate,       // no arrival or no birth date
    ArrivedAfterPeriod,
    NotInPeriod,       // left before the period began
    LeftBeforeArrival, // leaving date earlier than the arrival date
    NoDaysCounted,     // arrived on the last day of a period with 29 February: 364 - 365 days
    BornAfterArrival,  // negative reference age
    NoClass,           // falls into no age and sex class
};
QString skipReasonText(SkipReason reason);

struct SkippedLine
{
    int line = 0;
    QString num_ident;
    SkipReason reason = SkipReason::OtherSpecies;
};

// Computed values of a line that takes part.
struct Classified
{
    int days = 0;       // reference age
    int full_m = 0;     // days present in the period
    bool count_n = false, count_p = false, count_w = false;
    bool milk = false;  // breed HO, ZR, ZB, IN or NR
    int type = 0;       // class: an id of t_type_animal
};
// The values of a line, or the reason it takes no part.
struct Classification
{
    std::optional<Classified> value;
    SkipReason reason = SkipReason::NoClass;
};
Classification classifyLine(const RegisterLine &line, const ReportingPeriod &period);

struct Segment
{
    int type = 0;
    bool stan_na_pocz = false, pr_z_przek = false, pr_z_zakup = false, pr_razem = false;
    bool roz_przek = false, roz_sprzed = false, roz_razem = false, stan_na_kon = false;
    double days = 0;
};
// The classes a line passes through during its presence, one segment each.
QList<Segment> walkLine(const Classified &c, const QString &Pl);

struct SummaryRow
{
    int id_type_animal = 0;
    QString group_animal, type_animal;
    double coef_DJP = 0;
    int stan_na_pocz = 0, pr_z_ur = 0, pr_z_zakup = 0, pr_z_przek = 0, pr_razem = 0;
    int roz_sprzed = 0, roz_przek = 0, roz_razem = 0, stan_na_kon = 0;
    QVariant il_mes_grup_v2, przelotow_v2, stan_sr_v2, DJP_v2; // empty when the type has no time_p
};

struct LoadResult
{
    int linesRead = 0;       // data lines stored in List_os_3
    int linesInFile = 0;     // data lines of the file
    int stoppedAtLine = 0;   // file line where reading stopped early, 0 when read to the end
    QString stopReason;
    int segments = 0;
    QList<SkippedLine> skipped;
    QString farmNumber;      // of the last line that took part (as in the file)
    QString clientFarm;      // the client's code_firm
    QStringList otherFarms;  // farm numbers of taking-part lines that differ from the client's
    bool farmMatches = false;
    QList<SummaryRow> summary; // built only when the farm matches
};

// What the transfer would do to the year's herd.
struct HerdChange
{
    enum Kind { Added, Replaced, Removed };
    Kind kind = Added;
    int id_type_animal = 0;
    QString type_animal;
    QVariant oldStanSr, newStanSr; // average stock before and after
};
struct HerdReview
{
    QList<HerdChange> changes;
    int existingRows = 0;
    int added = 0, replaced = 0, removed = 0;
};

// Fixed messages of the window.
extern const char *const ReadErrorMessage;     // "Błąd odczytu z pliku!"
extern const char *const OtherFarmMessage;     // the farm-check message
extern const char *const ReplaceHerdQuestion;  // the question before replacing the herd

class AnimalRegisterImport
{
public:
    // The client's id; its year and farm number are read from t_info. Throws kes::Error
    // when the client is missing or its year is not a number.
    AnimalRegisterImport(TDM &dm, qint64 clientId);

    qint64 clientId() const { return m_client; }
    qint64 yearId() const { return m_yearId; }
    int year() const { return m_year; }
    ReportingPeriod period() const { return m_period; }

    // Stages 1 and 2 and the summary. Throws plan::CsvError for a file that cannot be
    // read or has the wrong layout (nothing written), ImportCancelled on a cancel (nothing
    // written) and kes::Error when the classification cannot be stored.
    LoadResult load(const QString &path, const plan::ImportProgress &progress = {});
    const LoadResult &result() const { return m_result; }

    HerdReview review();
    // Replaces the year's herd turnover by the summary in one transaction and returns the
    // rows written. Throws kes::Error (nothing written) when a summary type has no months
    // in the group (time_p), as its average stock cannot be formed.
    int transfer();

private:
    void readClient();
    TDM &m_dm;
    qint64 m_client = 0;
    qint64 m_yearId = 0;
    int m_year = 0;
    QString m_codeFirm;
    ReportingPeriod m_period;
    LoadResult m_result;
};

} // namespace kes::herd
