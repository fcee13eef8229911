#pragma once
// The farm's fertiliser lists on the tab "Nawozy w gospodarstwie": natural fertilisers
// (DBGridEh2) and mineral fertilisers (DBGridEh3) of the current client and year.
#include <QWidget>

namespace kes {
class TDM;
class DBGrid;
} // namespace kes

namespace kes::ui {

class TNaturalListPage : public QWidget
{
    Q_OBJECT
public:
    TNaturalListPage(kes::TDM &dm, QWidget *parent = nullptr);
    kes::DBGrid *DBGridEh2 = nullptr;
};

class TMineralListPage : public QWidget
{
    Q_OBJECT
public:
    TMineralListPage(kes::TDM &dm, QWidget *parent = nullptr);
    kes::DBGrid *DBGridEh3 = nullptr;
};

} // namespace kes::ui
