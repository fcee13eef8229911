#pragma once
// The plan tab ("Plan nawożenia": DBGrid_pn with its tool bar) and the register tab
// ("Rejestr nawożenia": plots DBGrid_rn above, the natural and mineral applications of the
// current plot below, the plot's nitrogen figures beside them).
//
// Windows of other parts of the program (plot import, register import, group changes, the
// report runner) reach the pages through the hooks below, which the main window sets; a
// hook that is not set makes its button say that the function is not available.
#include <QWidget>
#include <functional>

class QToolBar;
class QToolButton;

namespace kes {
class DBGrid;
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

// Report runner: report name with its year id and client id.
using PrintReport = std::function<void(const QString &report, qint64 idYear, qint64 idInfo)>;

class TPlanPage : public QWidget
{
    Q_OBJECT
public:
    TPlanPage(kes::TDM &dm, QWidget *parent = nullptr);
    kes::DBGrid *DBGrid_pn = nullptr;
    QToolButton *button(const QString &objectName) const;

    // Plot import "Ładowanie z pliku CSV" and the group change of plots, shown modal; the
    // plan is reloaded afterwards. The main window sets these hooks; a command whose hook is
    // unset does nothing.
    std::function<void()> openPlotImport;
    std::function<void()> openGroupChange;
    PrintReport printReport;
    // Sets the main window's current plot.
    std::function<void(qint64)> currentPlotChanged;

    // ---- tool-bar commands
    void b_pn_insertClick();        // "Dodaj"
    void N_delete_currentClick();   // "Usuń bieżący wpis"
    void N_delete_allClick();       // "Usuń wszystkie wpisy"
    void ToolButton_csvClick();     // "Ładowanie z pliku CSV"
    void b_pn_archivClick();        // "Pobierz z archiwum"
    void ToolButton_groupClick();   // "Masowa zmiana danych"
    void ToolButton_siewClick();    // "Wyniki siewu"
    void ToolButton_printClick();   // "Drukowanie raportu"
    void DBGrid_pnDblClick();       // opens the plot dialog on the current plot
    // Orders the plots by the grid's sort markers within the client and year.
    void applySortMarkers(kes::DBGrid *grid);

private:
    QToolButton *addButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint);
    void run(const std::function<void()> &command);
    void refreshAfterRemoval();

    kes::TDM &m_dm;
    kes::Dataset *m_plan;
};

// The register tab, built into the main window's panels: Panel3 (plots and tool bar),
// Panel4 (natural doses), Panel5 (mineral doses) and the plot's nitrogen figures.
class TRegisterPage : public QObject
{
    Q_OBJECT
public:
    TRegisterPage(kes::TDM &dm, QWidget *Panel3, QWidget *Panel4, QWidget *Panel5, QWidget *besidePanel10,
                  QObject *parent = nullptr);
    kes::DBGrid *DBGrid_rn = nullptr;
    kes::DBGrid *DBGrid_natural_detail = nullptr;
    kes::DBGrid *DBGrid_mineral_detail = nullptr;
    QToolButton *button(const QString &objectName) const;

    // Set by the main window; a command whose hook is unset does nothing.
    std::function<void()> openRegisterImport;
    std::function<void()> openGroupChange;
    PrintReport printReport;
    // The dialog of the plot (double click on the plot grid).
    std::function<void()> openPlotDialog;

    void ToolButton_groupClick();      // "Masowa zmiana danych"
    void ToolButton_printClick();      // "Drukowanie raportu"
    // The drop-down of the report button: "Rejestr fosforu" (Rejestr_F), "Rejestr potasu"
    // (Rejestr_P), "Rejestr magnezu" (Rejestr_M), "Rejestr wapna" (Rejestr_W).
    void printNutrientRegister(const QString &report);
    void ToolButton_csvClick();        // "Ładowanie z pliku CSV_Praktyka"
    void b_natural_addClick();
    void b_natural_deleteClick();
    void b_mineral_addClick();
    void b_mineral_deleteClick();
    void DBGrid_natural_detailDblClick();
    void DBGrid_mineral_detailDblClick();
    // Showing the tab reopens the natural list, so that names are current.
    void TabSheet2Show();

private:
    QToolButton *addButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint);
    void run(const std::function<void()> &command);
    bool plotTakesApplications();
    void openDoseDialog(bool natural);
    void removeApplication(bool natural);

    kes::TDM &m_dm;
    QWidget *m_panel3;
    QList<QToolButton *> m_buttons;
};

} // namespace kes::ui
