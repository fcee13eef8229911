#pragma once
// The coefficient catalogue "Katalog współczynników do obliczania nawozów naturalnych": the
// animal types with their livestock-unit factor and the production and nitrogen content of
// each housing system's fertiliser. Cells of a system the type does not use are blank and
// cannot be edited. Everything is read-only until "Open" in the context menu opens every
// column but the first for editing.
#include <QDialog>

class QAction;

namespace kes {
class DBGrid;
class TDM;
} // namespace kes

namespace kes::ui {

class TInfoCalcNaw : public QDialog
{
    Q_OBJECT
public:
    explicit TInfoCalcNaw(TDM &dm, QWidget *parent = nullptr);
    kes::DBGrid *DBGridEh1 = nullptr;
    QAction *Open1 = nullptr;
    // "Open": every column except the first becomes editable.
    void Open1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    TDM &m_dm;
};

} // namespace kes::ui
