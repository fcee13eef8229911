#pragma once
// "Ładowanie z CSV": reads the plots of the area-payment application's CSV export into the
// working table, lists what it read, and on "Załaduj dane do bazy danych i zamknij" replaces
// the plots of the client's year after the user has seen what changes. The work is done by
// plan::PlotImport.
#include "CsvImportDialog.h"
#include "plan/PlotImport.h"

#include <memory>

class QPlainTextEdit;

namespace kes::ui {

class TReadCSV : public CsvImportDialog
{
    Q_OBJECT
public:
    TReadCSV(kes::TDM &dm, qint64 clientId, QWidget *parent = nullptr);
    ~TReadCSV() override;

    // Run before the plots are replaced (a copy of the database); false stops the load.
    std::function<bool()> beforeReplace;

    void b_fileClick() override;          // "Wybierz plik"
    void chooseFile(const QString &path); // what a selection in the file dialog does
    void b_readClick();                   // "Załaduj dane z pliku "
    void b_loadClick();                   // "Załaduj dane do bazy danych i zamknij"

    QPlainTextEdit *Memo_lines = nullptr;
    QPushButton *b_read = nullptr;
    QPushButton *b_load = nullptr;
    int plotsLoaded() const { return m_loaded; }

private:
    std::unique_ptr<kes::plan::PlotImport> m_import;
    QList<kes::plan::ReviewSkip> m_skipped;
    int m_loaded = -1;
};

} // namespace kes::ui
