#pragma once
// The procedure behind the "Wydruki" dialog: the chosen reports of one client and year,
// in the fixed order of the boxes, shown one after another in the preview or written to
// PDF files in the export folder, optionally combined into one document.
#include "reports/ReportRunner.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kes {
class Database;
}

namespace kes::reports {

// One check box of the dialog.
struct PrintBox
{
    QString objectName;   // the check box's object name
    QString caption;
    QString report;       // report name (N.sql, N.krt)
    QString emptyMessage; // "" for the title page, which is always output
    QString fileTitle;    // end of the PDF file name; "" for contracts (one file per contract)
    bool inSelectAll;     // ticked by "Wybierz wszystko"
};

// The boxes in their order, which is also the order of output.
const QList<PrintBox> &printBoxes();

inline const QString kCombinedTitle = QStringLiteral("Plan Nawozowy.pdf");
inline const QString kExportQuestion = QStringLiteral(
    "Wybrane raporty zapisywane są w folderze \"Export\" w katalogu programu. Otworzyć folder z raportami?");

// The client whose reports are printed, read once when the dialog opens.
struct PrintClient
{
    QString id = QStringLiteral("0");
    QString idYear = QStringLiteral("0");
    QString codeFirm;
    QString nameFirm;
    QString year;
};
// Reads the client and the text of its selected year; ids missing or empty give "0".
PrintClient readPrintClient(kes::Database &db, const QVariant &idClient);

enum class PrintMode { Preview, Pdf };

struct PrintRequest
{
    QStringList reports; // report names of the ticked boxes, in any order
    bool combine = false; // "Połącz w jeden raport"
    PrintMode mode = PrintMode::Preview;
};

struct PrintOutcome
{
    QStringList files;     // PDF files written, in order
    QStringList previewed; // reports shown in the preview, in order
    bool completed = true; // false when an error ended the run
};

PrintOutcome runPrintReports(kes::TDM &dm, ReportHost &host, const PrintClient &client, const PrintRequest &request,
                             const ReportOptions &options = {});

} // namespace kes::reports
