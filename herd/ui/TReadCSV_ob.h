#pragma once
// "Ładowanie z CSV (obrót stada)": reads an animal-register export for the current client,
// shows the herd turnover it gives per animal type, and on "Załaduj dane  (Metoda 1) do bazy
// danych i zamknij" replaces the herd turnover of the client's year after the user has seen
// what changes. The work is done by herd::AnimalRegisterImport.
#include "herd/AnimalRegisterImport.h"
#include "plan/ImportReview.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kes {
class TDM;
}

namespace kes::herd {

class TReadCSV_ob : public QDialog
{
    Q_OBJECT
public:
    TReadCSV_ob(TDM &dm, qint64 clientId, QWidget *parent = nullptr);
    ~TReadCSV_ob() override;

    // The review before the herd is replaced; the program shows the review dialog, tests
    // answer here. True lets the transfer go on.
    std::function<bool(const kes::plan::ImportReviewData &)> confirmReview;
    // Run before the herd is replaced (a copy of the database); false stops the transfer.
    std::function<bool()> beforeReplace;

    // ---- commands
    void b_fileClick();                  // "Wybierz plik"
    void chooseFile(const QString &path); // what a selection in the file dialog does
    void b_loadClick();                  // "Załaduj dane z pliku "
    void b_saveClick();                  // "Załaduj dane  (Metoda 1) do bazy danych i zamknij"

    QPushButton *b_file = nullptr;
    QLineEdit *Edit_path = nullptr;
    QPushButton *b_load = nullptr;
    QLabel *Label_period = nullptr;
    QLabel *Label_farm = nullptr;    // "Numer identyfikacyjny gospodarstwa:"
    QLabel *Label_farm_no = nullptr; // the farm number read from the file
    QLabel *Label_info = nullptr;    // lines read and left out
    QTableWidget *DBGrid_summary = nullptr;
    QPushButton *b_save = nullptr;

    const LoadResult *result() const;
    kes::plan::ImportReviewData reviewData();

private:
    void showSummary(const LoadResult &r);
    void run(const std::function<void()> &command);
    TDM &m_dm;
    qint64 m_client;
    std::unique_ptr<AnimalRegisterImport> m_import;
};

} // namespace kes::herd
