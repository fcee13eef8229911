#pragma once
// "Ładowanie z CSV (obrót stada)": reads an animal-register export for the current client,
// shows the herd turnover it gives per animal type, and on "Załaduj dane  (Metoda 1) do bazy
// danych i zamknij" replaces the herd turnover of the client's year after the user has seen
// what changes. The work is done by herd::AnimalRegisterImport; the file row, the farm
// number and the cancellable progress are those of the other CSV import windows.
#include "CsvImportDialog.h"
#include "herd/AnimalRegisterImport.h"

#include <memory>

class QTableWidget;

namespace kes::herd {

class TReadCSV_ob : public kes::ui::CsvImportDialog
{
    Q_OBJECT
public:
    TReadCSV_ob(TDM &dm, qint64 clientId, QWidget *parent = nullptr);
    ~TReadCSV_ob() override;

    // Run before the herd is replaced (a copy of the database); false stops the transfer.
    std::function<bool()> beforeReplace;

    // ---- commands
    void b_fileClick() override;         // "Wybierz plik"
    void chooseFile(const QString &path); // what a selection in the file dialog does
    void b_loadClick();                  // "Załaduj dane z pliku "
    void b_saveClick();                  // "Załaduj dane  (Metoda 1) do bazy danych i zamknij"

    QPushButton *b_load = nullptr;
    QLabel *Label_period = nullptr;
    QLabel *Label_info = nullptr;    // lines read and left out
    QTableWidget *DBGrid_summary = nullptr;
    QPushButton *b_save = nullptr;

    const LoadResult *result() const;
    kes::plan::ImportReviewData reviewData();

private:
    void showSummary(const LoadResult &r);
    // Empties the summary on show and disables its transfer.
    void forgetSummary();
    qint64 m_client;
    std::unique_ptr<AnimalRegisterImport> m_import;
};

} // namespace kes::herd
