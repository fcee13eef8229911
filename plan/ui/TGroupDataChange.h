#pragma once
// "Zbiorcza modyfikacja danych" of the register, two pages:
//  - " Dodawanie danych rejestru nawozów": the same natural or mineral application added to
//    every plot chosen in the plot list;
//  - " Zmiana danych rejestru nawozów": the applications chosen in the list of the client's
//    year get a new term and date, fertiliser or amount, or their flags set, or are removed.
// Beside the controls the farm's list of the chosen kind shows each fertiliser's remainder
// and share used. Each command is one call into plan/GroupChange.h; the dialog refreshes
// the plan, the register datasets, the lists and the fertiliser list afterwards, and the
// plan and both register datasets again when it closes.
#include "plan/ApplicationPeriod.h"

#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QVariant>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kes {
class DBDateEdit;
class DBGrid;
class LookupComboBox;
class TDM;
} // namespace kes

namespace kes::ui {

// The controls of one kind (natural or mineral) on one page.
class TApplicationControls : public QGroupBox
{
    Q_OBJECT
public:
    TApplicationControls(kes::TDM &dm, kes::plan::FertiliserKind kind, QWidget *parent);

    kes::LookupComboBox *cb_term = nullptr;   // "Termin nawożenia"
    kes::DBDateEdit *DateTimePicker = nullptr; // "Data zastosowania nawozu"
    QLineEdit *Edit_col = nullptr;            // "Ilość w t/ha lub m3/ha" / "Ilość w kg/ha"
    kes::LookupComboBox *cb_naw = nullptr;    // the farm's fertiliser of the kind
    QCheckBox *chk_fact_data = nullptr;       // "Rzeczywisty termin stosowania nawozu"
    QCheckBox *chk_full_data = nullptr;       // "Wydrukować pełną datę"

    kes::plan::FertiliserKind kind() const { return m_kind; }
    // The chosen term when its period of dates could be set, else 0.
    int term() const;
    // Empties every control and disables the date picker (set to `today`).
    void clear(const QDate &today);
    // The client and year whose commune and farming year limit the dates.
    void setClient(qint64 idInfo, qint64 idYear);

Q_SIGNALS:
    void changed();

private:
    void termChosen();

    kes::TDM &m_dm;
    kes::plan::FertiliserKind m_kind;
    qint64 m_idInfo = 0;
    qint64 m_idYear = 0;
    bool m_periodOk = false;
};

class TGroupDataChange : public QDialog
{
    Q_OBJECT
public:
    explicit TGroupDataChange(kes::TDM &dm, QWidget *parent = nullptr);

    QTabWidget *PageControl = nullptr;
    // ---- add page
    QRadioButton *rb_add_natural = nullptr; // "Dodawanie nawozów naturalnych"
    QRadioButton *rb_add_mineral = nullptr; // "Dodawanie nawozów mineralnych"
    TApplicationControls *add_natural = nullptr;
    TApplicationControls *add_mineral = nullptr;
    QPushButton *b_add = nullptr;           // "Dodać"
    kes::DBGrid *DBGrid_add_natural_list = nullptr;
    kes::DBGrid *DBGrid_add_mineral_list = nullptr;
    kes::DBGrid *DBGrid_plots = nullptr;     // the client's plots, several chosen with Ctrl
    // ---- change page
    QRadioButton *rb_change_natural = nullptr; // "Dystrybucja nawozów naturalnych"
    QRadioButton *rb_change_mineral = nullptr; // "Dystrybucja nawozów mineralnych"
    TApplicationControls *change_natural = nullptr;
    TApplicationControls *change_mineral = nullptr;
    QPushButton *b_change = nullptr;         // "Przelicz wybrane"
    QPushButton *b_delete = nullptr;         // "Usuń wybrane"
    kes::DBGrid *DBGrid_change_natural_list = nullptr;
    kes::DBGrid *DBGrid_change_mineral_list = nullptr;
    QTableWidget *Grid_applications = nullptr; // the applications of the chosen kind

    void b_addClick();
    void b_changeClick();
    void b_deleteClick();
    void updateButtons();
    // Fills the application list of the change page's kind.
    void openApplications();

    // Chooses rows of the lists (tests and callers that preselect).
    void selectPlots(const QList<qint64> &ids);
    void selectApplications(const QList<qint64> &ids);
    QList<qint64> selectedPlots() const;
    QList<qint64> selectedApplications() const;

    qint64 clientId() const { return m_idInfo; }
    qint64 yearId() const { return m_idYear; }

protected:
    void done(int result) override;

private:
    QWidget *buildAddPage();
    QWidget *buildKindColumn(QWidget *page, const QString &name, const QString &action, const QList<QPushButton *> &commands,
                             QRadioButton *&rbNatural, QRadioButton *&rbMineral, TApplicationControls *&natural,
                             TApplicationControls *&mineral, kes::DBGrid *&naturalList, kes::DBGrid *&mineralList);
    QWidget *buildChangePage();
    void showAddKind();
    void showChangeKind();
    kes::plan::FertiliserKind addKind() const;
    kes::plan::FertiliserKind changeKind() const;
    TApplicationControls *addControls() const;
    TApplicationControls *changeControls() const;
    void refreshAfterChange();
    void report(const QString &message, bool failed);

    kes::TDM &m_dm;
    qint64 m_idInfo = 0;
    qint64 m_idYear = 0;
    QList<QVariantMap> m_applications; // rows of Grid_applications
};

} // namespace kes::ui
