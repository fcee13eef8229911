#pragma once
// "Masowa zmiana danych. Dystrybucja i edycja nawozów dla wybranych obszarów": the plots
// chosen in the list get the same yield, crop and plant kind, or the same soil data, and
// are computed again (plan/GroupChange.h). The plan dataset is refreshed afterwards.
#include <QDialog>
#include <QList>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kes {
class DBGrid;
class LookupComboBox;
class TDM;
} // namespace kes

namespace kes::ui {

class TGroupUpdateData_pn : public QDialog
{
    Q_OBJECT
public:
    explicit TGroupUpdateData_pn(kes::TDM &dm, QWidget *parent = nullptr);

    kes::DBGrid *DBGrid_pn = nullptr;          // the client's plots, several chosen with Ctrl
    QRadioButton *rb_crop = nullptr;           // "Zmienić plon i rodzaj rośliny"
    QRadioButton *rb_soil = nullptr;           // "Zmienić informacja o glebie"
    QGroupBox *gb_crop = nullptr;              // yield, crop and plant kind
    QGroupBox *gb_soil = nullptr;              // soil category, acidity and contents
    QLineEdit *Edit_plon = nullptr;            // "Plon w t/ha"
    kes::LookupComboBox *cb_uprawa = nullptr;  // "Uprawa"
    kes::LookupComboBox *cb_type_plant = nullptr; // "Rodzaj rośliny"
    kes::LookupComboBox *cb_kat_gleby = nullptr;  // "Kategoria gleby"
    kes::LookupComboBox *cb_pH = nullptr;         // "Kwasowość (pH)"
    kes::LookupComboBox *cb_P2O5 = nullptr;       // "Zawartość P2O5"
    kes::LookupComboBox *cb_K2O = nullptr;        // "Zawartość K2O"
    kes::LookupComboBox *cb_Mg = nullptr;         // "Zawartość Mg"
    QPushButton *b_recalc = nullptr;              // "Przelicz"

    // Chooses the plots with these ids in the list (tests and callers that preselect).
    void selectPlots(const QList<qint64> &ids);
    QList<qint64> selectedPlots() const;
    void updateButton();
    void b_recalcClick();

private:
    void showItem();

    kes::TDM &m_dm;
};

} // namespace kes::ui
