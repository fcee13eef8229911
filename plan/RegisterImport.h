#pragma once
// Import of natural-fertiliser applications from a CSV file of recorded field practices.
//
// read() fills an in-memory list, one row per line of the file (plot designation, crop,
// date, kind: 2 solid, 1 liquid). The user assigns a fertiliser of the farm and an amount
// per hectare to rows and removes rows; load() then writes the rows of one kind into the
// natural-fertiliser register, each attached to the plot of the client's year with the same
// designation, and recomputes the figures of every plot touched and the balance of every
// fertiliser used, in one transaction. Rows whose designation matches no plot, rows without
// a date and rows of a kind other than 1 and 2 are not written: they are listed with their
// file line.
//
// Fields by position (from 0): 3 plot designation, 10 date (kind 1, liquid), 12 kind code
// (read as a number: "02" is kind 2), 13 date (kind 2, solid), 14 crop. Dates are
// dd.mm.yyyy, possibly followed by a time of day (the date counts); they are stored as
// dd.mm.yyyy.
#include "plan/ImportProgress.h"
#include "plan/ImportReview.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kes {
class TDM;
}

namespace kes::plan {

extern const char *const RegisterFarmMismatchMessage; // "Uwaga! Numer identyfikacyjny nie pasuje."
extern const char *const RegisterReadErrorMessage;    // "Błąd odczytu z pliku!"
extern const char *const RegisterLoadErrorMessage;    // "Błąd modyfikacji danych grupy. Spróbuj ponownie"
extern const char *const RegisterLoadedQuestion;      // asked after the load

// The identification number in a practices file name: its characters 11 to 19.
QString farmNumberOfPracticeFile(const QString &path);
// A date of the file: "dd.mm.yyyy" with an optional time of day; invalid QDate otherwise.
QDate practiceDate(const QString &text);

struct PracticeRow
{
    int id = 0;   // row key within the import
    int line = 0; // 1-based file line
    QString n_dz, cult, data_1;
    int pref = 0; // 2 solid, 1 liquid
    QString type_naw; // "E_OPN" for kind 2, "E_OBR" otherwise
    int id_term = 0;
    qint64 id_naw = 0;
    double col = 0;
};

struct PracticeReadResult
{
    int linesInFile = 0;
    int stoppedAtLine = 0;
    QString stopMessage;
};

struct RegisterLoadResult
{
    int loaded = 0;
    QList<ReviewSkip> skipped;   // rows not written (no plot of the designation, no date, another kind)
    QStringList notComputed;     // plots whose figures could not be computed, with the reason
};

class RegisterImport
{
public:
    RegisterImport(TDM &dm, qint64 clientId);

    int year() const { return m_year; }
    QDate periodStart() const { return m_start; }
    QDate periodEnd() const { return m_end; }
    bool inPeriod(const QString &data_1) const;
    QString codeFirm() const { return m_codeFirm; }
    bool fileMatchesFarm(const QString &path) const;

    // Replaces the rows by the file's. Throws CsvError when the file cannot be opened or has
    // not the layout (rows left empty), kes::Error for another farm's file and
    // ImportCancelled on a cancel (rows left empty). A line that cannot be read ends the
    // reading; the rows before it are kept and the result says where it stopped.
    PracticeReadResult read(const QString &path, const ImportProgress &progress = {});

    QList<PracticeRow> &rows() { return m_rows; }
    const PracticeRow *row(int id) const;
    // "Dodaj wybrane": the fertiliser and the amount to the rows with these ids.
    void assign(const QList<int> &ids, qint64 id_naw, double col);
    // "Usuń": removes the rows with these ids.
    void remove(const QList<int> &ids);

    // What load(pref) would write.
    ImportReviewData review(int pref);
    // Writes the rows of kind `pref`; one transaction, nothing written on a failure.
    RegisterLoadResult load(int pref, const ImportProgress &progress = {});

private:
    // Plot ids of the client's year by designation (the first plot of a designation).
    QHash<QString, qint64> plotsByDesignation();
    // Why a row is not written by a load (its kind is neither 1 nor 2, it has no date, or no
    // plot of the year has its designation); nothing when the load of its kind writes it.
    std::optional<ReviewSkip> notWritten(const PracticeRow &r, const QHash<QString, qint64> &plots) const;
    TDM &m_dm;
    qint64 m_client = 0;
    qint64 m_yearId = 0;
    int m_year = 0;
    QString m_codeFirm;
    QDate m_start, m_end;
    QList<PracticeRow> m_rows;
    int m_nextId = 1;
};

} // namespace kes::plan
