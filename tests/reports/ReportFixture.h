#pragma once
// Shared pieces of the report tests: the installed report files in a temporary program
// folder, rows of clients and herds inserted with bound statements, a report host that
// records what would have been shown, and reading PDFs back as text.
#include "db/Database.h"
#include "reports/ReportRunner.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kes::test {

// Copies the report files of the source tree into <programDir>/reports.
void installReportFiles(const QString &programDir);
// Writes a report file into <programDir>/reports (fixtures of single tests).
void writeReportFile(const QString &programDir, const QString &fileName, const QByteArray &content);

qint64 insertRow(kes::Database &db, const QString &table, const QVariantMap &values);

struct Farm
{
    qint64 client = 0;
    qint64 year = 0;      // "2025"
    qint64 otherYear = 0; // "2024"
};
// A client 123456781 GOSPODARSTWO TESTOWE in farming year 2025 with its commune, district
// and voivodeship.
Farm insertFarm(kes::Database &db, const QString &name = QStringLiteral("GOSPODARSTWO TESTOWE"));

// Animal groups and types with known coefficients, and herd rows of a farm.
struct Herd
{
    qint64 cattle = 0;   // group "Bydło"
    qint64 pigs = 0;     // group "Trzoda chlewna"
    qint64 cows = 0;     // type "Krowy mleczne", DJP 1.0, deep and shallow litter
    qint64 heifers = 0;  // type "Jałówki 1-2 lat", DJP 0.7, deep litter only
    qint64 fatteners = 0; // type "Tuczniki", DJP 0.14, litter-free only
};
Herd insertHerdCatalogue(kes::Database &db);
// Three herd rows (cows, heifers, fatteners) with the totals checked by the tests.
void insertHerdRows(kes::Database &db, const Herd &h, const Farm &f);
// `count` rows spread over the types, for long reports.
void insertManyHerdRows(kes::Database &db, const Herd &h, const Farm &f, int count);

// The plan and register of a farm written as stored rows (figures as the plot computations
// would have left them): a manure, a slurry and two mineral fertilisers, three plots of
// the year (one without applications) and one plot of the other year. Needs the migrated
// schema (the CaO contents) and a farm from insertFarm.
struct PlanFarm
{
    qint64 manure = 0, slurry = 0;    // codes in t_list_natural
    qint64 saltpetre = 0, npk = 0;    // ids in t_list_mineral_nitr_fert
    qint64 plotA = 0, plotB = 0, plotC = 0;
};
PlanFarm insertPlanRows(kes::Database &db, const Farm &f);

class RecordingHost : public kes::reports::ReportHost
{
public:
    struct Shown
    {
        QString name;
        QString pdfPath;
        kes::reports::PreparedReport prepared;
    };
    void preview(kes::reports::ReportDocument &doc, const QString &pdfPath) override
    {
        shown << Shown{doc.name(), pdfPath, doc.prepared()};
    }
    void openFolder(const QString &dir) override { openedFolders << dir; }

    QList<Shown> shown;
    QStringList openedFolders;
};

// Text of a PDF (all pages, or one page counted from 1) as pdftotext -layout gives it.
QString pdfText(const QString &path, int page = 0);
// pdfinfo's "Page N size" lines: (width, height) in points per page.
QList<QSizeF> pdfPageSizes(const QString &path);
// pdffonts lines of the document.
QString pdfFonts(const QString &path);
// The text with runs of blanks collapsed to one blank, for matching table lines.
QString squeezed(const QString &text);

} // namespace kes::test
