#pragma once
// The page "Składowanie nawozów naturalnych" (ts_plita): the questions about how the farm
// stores its natural fertilisers, bound to the client's and year's row of
// t_plita_obornika (dataset t_Plita), the sizes computed from the herd, and the commands
// "Zapisz i przelicz" and "Raport".
//
// The save button starts disabled; it is enabled when the row is edited or started, when
// a herd row is stored and after the natural-fertiliser list is generated (enableSave),
// and disabled after every recomputation.
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace kes {
class DBCheckBox;
class DBEdit;
class TDM;
} // namespace kes

namespace kes::storage {

class TStoragePage : public QWidget
{
    Q_OBJECT
public:
    explicit TStoragePage(kes::TDM &dm, QWidget *parent = nullptr);

    // Report runner: report name ("Plita") with the year id (:D) and the client id (:I).
    std::function<void(const QString &report, qint64 idYear, qint64 idInfo)> printReport;

    // Something the sizing reads has changed: a herd row stored, the list generated.
    void enableSave();

    // ---- commands
    void ts_plita_obShow();     // a height of 0 or none becomes 2
    bool b_Save_plitaClick();   // "Zapisz i przelicz"; false when refused or failed
    void b_print_plitaClick();  // "Raport": saves and recomputes, then prints

    QPushButton *b_Save_plita = nullptr;
    QPushButton *b_print_plita = nullptr;
    QLabel *Label10 = nullptr; // which cattle computation the figures follow
    kes::DBEdit *e_W = nullptr;
    kes::DBEdit *e_U1 = nullptr;
    kes::DBEdit *e_U2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void e_U1Change(const QString &text);
    void updateNote();
    bool clientIds(qint64 &idInfo, qint64 &idYear) const;
    void run(const std::function<void()> &command);

    kes::TDM &m_dm;
    QList<kes::DBEdit *> m_answers;
};

} // namespace kes::storage
