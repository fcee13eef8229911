#pragma once
// The plan tab ("Plan nawożenia": DBGrid_pn) and the register tab ("Rejestr nawożenia":
// plots DBGrid_rn above, the natural and mineral applications of the current plot below).
#include <QWidget>

namespace kes {
class TDM;
class DBGrid;
} // namespace kes

namespace kes::ui {

class TPlanPage : public QWidget
{
    Q_OBJECT
public:
    TPlanPage(kes::TDM &dm, QWidget *parent = nullptr);
    kes::DBGrid *DBGrid_pn = nullptr;
};

// Fills the register tab's panels: Panel3 (plots), Panel4 (natural doses), Panel5 (mineral
// doses) and the plot's nitrogen figures beside Panel10.
struct RegisterGrids
{
    kes::DBGrid *DBGrid_rn = nullptr;
    kes::DBGrid *DBGrid_natural_detail = nullptr;
    kes::DBGrid *DBGrid_mineral_detail = nullptr;
};
RegisterGrids buildRegisterPage(kes::TDM &dm, QWidget *Panel3, QWidget *Panel4, QWidget *Panel5, QWidget *besidePanel10);

} // namespace kes::ui
