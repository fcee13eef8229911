#pragma once
// "Katalog grup zwierząt": for some animal groups the user declares whether their
// litter-free output is solid droppings or slurry. A change is stored when the grid
// moves to another row, and one still pending is stored when the dialog closes.
#include <QDialog>

namespace kes {
class DBGrid;
class TDM;
} // namespace kes

namespace kes::herd {

class TKatalog_group_animal : public QDialog
{
    Q_OBJECT
public:
    explicit TKatalog_group_animal(TDM &dm, QWidget *parent = nullptr);
    DBGrid *grid() const { return m_grid; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM &m_dm;
    DBGrid *m_grid;
};

} // namespace kes::herd
