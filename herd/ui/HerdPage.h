#pragma once
// The page "Obrót stada" (ts_ob_stada): the herd turnover of the current client and year
// in the grid DBGrid_obrot_stada, with its tool bar. Rows are added and edited in the
// animal dialog; the average stock can be dragged onto a housing column of the grid.
//
// Features of other parts of the program reach the page through the hooks below, which
// the main window sets; a hook that is not set makes its button say that the function
// is not available yet.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QMimeData;
class QToolButton;

namespace kes {
class DBGrid;
class Dataset;
class TDM;
} // namespace kes

namespace kes::herd {

class HerdPage : public QWidget
{
    Q_OBJECT
public:
    explicit HerdPage(TDM &dm, QWidget *parent = nullptr);

    DBGrid *grid() const { return m_grid; }
    QToolButton *button(const QString &objectName) const;

    // The main window sets these hooks; a command whose hook is unset does nothing.
    // Animal-register import "Ładowanie z CSV (obrót stada)", shown modal; the herd is
    // reloaded afterwards.
    std::function<void()> openAnimalRegisterImport;
    // Coefficient catalogue "Katalog współczynników do obliczania nawozów naturalnych", modal.
    std::function<void()> openCoefficientCatalogue;
    // Report runner: report name ("ObrotStada") with its year id (:D) and client id (:I).
    std::function<void(const QString &report, qint64 idYear, qint64 idInfo)> printReport;

    // ---- tool-bar commands
    void SpeedButton1Click();         // "Zapisz zmiany"
    void b_os_insertClick();          // "Dodaj"
    void b_os_deleteClick();          // "Usunąć"
    void b_os_load_from_arhivClick(); // "Pobierz z archiwum"
    void ToolButton1Click();          // "Ładowanie z pliku CSV"
    void ToolButton13Click();         // coefficient catalogue
    void ToolButton20Click();         // "PRODUKCJA ZWIERZĘCA"
    // Opens the animal dialog on the current row (double click on the grid).
    void DBGrid_obrot_stadaDblClick();

    // ---- drag of the average stock
    // What a drag from this grid carries; drops are accepted only with this page's data.
    QMimeData *dragData() const;
    std::optional<double> carriedValue() const { return m_carried; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint);
    void run(const std::function<void()> &command);
    void openAnimalDialog();
    void updateSaveButton();
    bool isOwnDrag(const QMimeData *data) const;
    bool viewportEvent(QWidget *viewport, QEvent *event);
    bool gridKey(QObject *view, QEvent *event);

    TDM &m_dm;
    Dataset *m_herd;
    DBGrid *m_grid;
    QToolButton *m_save = nullptr;
    // The drag: the number under the mouse when the button went down, and the cell.
    std::optional<double> m_carried;
    QString m_dragField;
    int m_dragRow = -1;
    QPoint m_pressPos;
    bool m_dragPending = false;
};

} // namespace kes::herd
