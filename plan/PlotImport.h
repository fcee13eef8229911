#pragma once
// Import of the plots of a client's year from the area-payment application's CSV export:
// one line per part of an agricultural plot lying on one cadastral parcel.
//
//  1. read(): the file's lines go into the working table load_csv (emptied first; the
//     table is shared by all clients). The file's name must begin with the farm's
//     identification number. A line that cannot be read ends the reading; the lines before
//     it stay and the result says where the reading stopped.
//  2. review(): what load() would do to the year's plots.
//  3. load(): replaces the plots of the year (and their register entries) by one plot per
//     designation found in load_csv, with default soil classes and no crop, and recomputes
//     the stock balances of the farm's fertilisers, in one transaction.
//
// Fields by position (from 0): 0 plot designation, 2 area of the plot in ha (decimal comma
// allowed), 3 crop as named in the file, 10 cadastral parcel identifier, 11 and 12 kept.
#include "plan/ImportProgress.h"
#include "plan/ImportReview.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kes {
class TDM;
}

namespace kes::plan {

extern const char *const PlotReadErrorMessage;    // "Błąd odczytu z pliku!"
extern const char *const PlotFarmMismatchMessage; // "Uwaga! Numer identyfikacyjny nie pasuje."
extern const char *const PlotReplaceQuestion;     // asked before existing plots are replaced

// The identification number a file name carries: its first nine characters.
QString farmNumberOfPlotFile(const QString &path);

struct PlotReadResult
{
    int linesInFile = 0;
    int linesRead = 0;       // lines stored in load_csv
    int stoppedAtLine = 0;   // 1-based file line where the reading stopped, 0 when read to the end
    QString stopMessage;     // why it stopped
    QStringList shown;       // the six values of every stored line joined with " | "
    // Lines left out: no designation, an area that is not a number, or another area than the
    // plot's first line gives.
    QList<ReviewSkip> skipped;
};

class PlotImport
{
public:
    // Throws kes::Error when the client is missing or has no year chosen.
    PlotImport(TDM &dm, qint64 clientId);

    qint64 yearId() const { return m_yearId; }
    QString codeFirm() const { return m_codeFirm; }
    // True when the first nine characters of the file name are the client's non-empty farm number.
    bool fileMatchesFarm(const QString &path) const;

    // Throws CsvError when the file cannot be opened or has not the export's layout (nothing
    // written then), ImportCancelled on a cancel (nothing written) and kes::Error when the
    // file is of another farm. A line that fails later ends the reading with the lines
    // before it kept; the result tells where.
    PlotReadResult read(const QString &path, const ImportProgress &progress = {});

    // The plots as load() would leave them, against the plots the year has now.
    ImportReviewData review();
    int existingPlots();

    // Removes the year's plots with their register entries, inserts the plots of load_csv
    // and recomputes every fertiliser balance of the client's year, in one transaction.
    // Returns the plots inserted.
    int load();

private:
    TDM &m_dm;
    qint64 m_client = 0;
    qint64 m_yearId = 0;
    QString m_codeFirm;
};

} // namespace kes::plan
