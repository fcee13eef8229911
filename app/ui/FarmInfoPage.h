#pragma once
// The page "Informację o gospodarstwie": the current client's farm data, the year selector
// with the herd reporting period, the title-page print button and "Zapisz informacje".
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace kes {
class TDM;
class DBEdit;
class DBLookupComboBox;
class DBCheckBox;
} // namespace kes

namespace kes::ui {

class TFarmInfoPage : public QWidget
{
    Q_OBJECT
public:
    TFarmInfoPage(kes::TDM &dm, QWidget *parent = nullptr);

    // Saves the client row (warning about a short farm number) and reports the saved row.
    void b_save_info_navClick();
    void t_info_n_naturAfterEdit();

    // Called with the header text after saving.
    std::function<void(const QString &header)> onSaved;
    // Prints the title page of the plan ("title") for the year and client of the client row:
    // the year chosen in the selector counts even before it is saved. Empty until the report
    // runner is connected.
    std::function<void(qint64 idYear, qint64 idInfo)> onPrintTitle;

    kes::DBEdit *DBEditEh_code = nullptr;
    kes::DBEdit *DBEditEh_name = nullptr;
    kes::DBLookupComboBox *DBLookupComboboxEh_year = nullptr;
    kes::DBLookupComboBox *DBLookupComboboxEh_woj = nullptr;
    kes::DBLookupComboBox *DBLookupComboboxEh_pow = nullptr;
    kes::DBLookupComboBox *DBLookupComboboxEh_gmina = nullptr;
    QLabel *lbl_period = nullptr;
    QPushButton *b_print_title = nullptr;
    QPushButton *b_save_info_nav = nullptr;

private:
    void updatePeriod();
    kes::TDM &m_dm;
};

} // namespace kes::ui
