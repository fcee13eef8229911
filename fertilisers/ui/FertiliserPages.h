#pragma once
// The farm's fertiliser lists on the tab "Nawozy w gospodarstwie": the page " Nawozy
// naturalne " (grid DBGridEh2 over the natural list, with the generation command, the
// natural dialog and deletion) and the page " Nawozy mineralne " (grid DBGridEh3 over the
// mineral purchases, with the mineral dialog and deletion). Both grids mark each balance
// with its colour; the two "Drukowanie raportu" buttons call the report hook.
#include <QWidget>
#include <functional>

class QToolButton;

namespace kes {
class TDM;
class DBGrid;
} // namespace kes

namespace kes::ui {

// Report runner: report name with its year id (:D) and client id (:I).
using PrintHook = std::function<void(const QString &report, qint64 idYear, qint64 idInfo)>;

class TNaturalListPage : public QWidget
{
    Q_OBJECT
public:
    TNaturalListPage(kes::TDM &dm, QWidget *parent = nullptr);
    // Natural list of the current client and year.
    kes::DBGrid *DBGridEh2 = nullptr;
    QToolButton *button(const QString &objectName) const;

    PrintHook printReport;
    // Run after a generation (answered Yes or No): the storage page's save is enabled.
    std::function<void()> onGenerated;

    void b_Gen_NawClick();                     // ToolButton10: generate the list
    void t_b_kup_obClick();                    // ToolButton11 "Dodać obornik"
    void t_b_sprzed_obClick();                 // ToolButton12 "Usunąć"
    void DBgrid_naw_natural_dyspozDblClick();  // the natural dialog on the current row
    void printClick();                         // "Drukowanie raportu"

private:
    void openDialog();
    kes::TDM &m_dm;
};

class TMineralListPage : public QWidget
{
    Q_OBJECT
public:
    TMineralListPage(kes::TDM &dm, QWidget *parent = nullptr);
    // Mineral purchases of the current client and year.
    kes::DBGrid *DBGridEh3 = nullptr;
    QToolButton *button(const QString &objectName) const;

    PrintHook printReport;

    void t_b_add_naw_mineral();  // ToolButton14: a new purchase
    void ToolButton16Click();    // delete the current purchase
    void DBGridEh_nmDblClick();  // the mineral dialog on the current row
    void printClick();           // "Drukowanie raportu"

private:
    void openDialog();
    kes::TDM &m_dm;
};

} // namespace kes::ui
