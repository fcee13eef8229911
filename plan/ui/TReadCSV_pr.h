#pragma once
// "Ładowanie z CSV_Praktyka": natural-fertiliser applications from a CSV file of recorded
// field practices. The rows read are shown per kind (solid or liquid); the user assigns a
// fertiliser of the farm and an amount to selected rows, removes rows, and loads the rows of
// the kind shown into the register after seeing what will be written. The work is done by
// plan::RegisterImport.
#include "CsvImportDialog.h"
#include "plan/RegisterImport.h"

#include <memory>

class QComboBox;
class QRadioButton;
class QTableWidget;

namespace kes::ui {

class TReadCSV_pr : public CsvImportDialog
{
    Q_OBJECT
public:
    TReadCSV_pr(kes::TDM &dm, qint64 clientId, QWidget *parent = nullptr);
    ~TReadCSV_pr() override;

    // "Zbiorcza modyfikacja danych" of the register, offered after a load.
    std::function<void()> openGroupChange;

    void b_fileClick() override;
    void chooseFile(const QString &path); // the file chosen in the dialog, then read
    void setKind(int pref);               // 2 " Nawóz stały", 1 " Nawozy płynne"
    void b_addClick();                    // "Dodaj wybrane"
    void b_deleteClick();                 // "Usuń"
    void b_loadClick();                   // "Załaduj dane do bazy danych i zamknij"
    // Selects the shown rows with these row numbers (tests; the rows just given a fertiliser).
    void selectRows(QList<int> rows);

    QLabel *Label_period = nullptr;
    QRadioButton *rb_solid = nullptr;  // " Nawóz stały"
    QRadioButton *rb_liquid = nullptr; // " Nawozy płynne"
    QTableWidget *DBGrid_data = nullptr;
    QComboBox *cb_naw = nullptr;       // "Planowany rodzaj nawozu naturalnego"
    QLineEdit *Edit_col = nullptr;     // "Ilość w t/ha lub m3/ha"
    QPushButton *b_add = nullptr;
    QPushButton *b_delete = nullptr;
    QPushButton *b_load = nullptr;
    kes::plan::RegisterImport *import() const { return m_import.get(); }
    int kind() const { return m_pref; }

private:
    void fillGrid();
    void fillFertilisers();
    void updateButtons();
    QList<int> selectedIds() const;
    qint64 m_client;
    std::unique_ptr<kes::plan::RegisterImport> m_import;
    int m_pref = 1;
};

} // namespace kes::ui
