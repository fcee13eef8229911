#pragma once
// "Ładowanie z CSV": reads the plots of the area-payment application's CSV export into the
// working table, lists what it read, and on "Załaduj dane do bazy danych i zamknij" replaces
// the plots of the client's year after the user has seen what changes. The work is done by
// plan::PlotImport.
#include "plan/ImportReview.h"
#include "plan/PlotImport.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kes {
class TDM;
}

namespace kes::ui {

class TReadCSV : public QDialog
{
    Q_OBJECT
public:
    TReadCSV(kes::TDM &dm, qint64 clientId, QWidget *parent = nullptr);
    ~TReadCSV() override;

    // The review before the plots are replaced; tests answer here. True lets the load go on.
    std::function<bool(const kes::plan::ImportReviewData &)> confirmReview;
    // Run before the plots are replaced (a copy of the database); false stops the load.
    std::function<bool()> beforeReplace;

    void b_fileClick();                   // "Wybierz plik"
    void chooseFile(const QString &path); // what a selection in the file dialog does
    void b_readClick();                   // "Załaduj dane z pliku "
    void b_loadClick();                   // "Załaduj dane do bazy danych i zamknij"

    QPushButton *b_file = nullptr;
    QLineEdit *Edit_path = nullptr;
    QLabel *Label_farm = nullptr;    // "Numer identyfikacyjny gospodarstwa:"
    QLabel *Label_farm_no = nullptr; // the number taken from the file name
    QPlainTextEdit *Memo_lines = nullptr;
    QPushButton *b_read = nullptr;
    QPushButton *b_load = nullptr;
    int plotsLoaded() const { return m_loaded; }

private:
    void run(const std::function<void()> &command);
    kes::TDM &m_dm;
    std::unique_ptr<kes::plan::PlotImport> m_import;
    QList<kes::plan::ReviewSkip> m_skipped;
    int m_loaded = -1;
};

} // namespace kes::ui
