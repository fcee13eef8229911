#include "FertiliserPages.h"

#include "DataModule.h"
#include "GridColumns.h"
#include "widgets/DBGrid.h"

#include <QVBoxLayout>

namespace kes::ui {

TNaturalListPage::TNaturalListPage(kes::TDM &dm, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NaturalListPage"));
    DBGridEh2 = new kes::DBGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    GridColumn bought = col(QStringLiteral("chk_zakup"), QStringLiteral("Zakupione"), {}, 70);
    bought.checkBox = true;
    bought.readOnly = true;
    DBGridEh2->setDataset(dm.t_list_natural,
                          {col(QStringLiteral("name"), QStringLiteral("Nawozy naturalne"), {}, 300),
                           bought,
                           sumCol(QStringLiteral("col_natural"), QStringLiteral("Ilość w t lub m3")),
                           col(QStringLiteral("col_Azot_tn"), QStringLiteral("Zawartość N kg w t lub m3"), QStringLiteral("#0.#0")),
                           sumCol(QStringLiteral("col_azot"), QStringLiteral("Azot (kg)")),
                           col(QStringLiteral("col_inv"), QStringLiteral("Poprzednio używany (t lub m3)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_p"), QStringLiteral("Sprzedaży (t lub m3)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("Proc_saldo"), QStringLiteral("% wykorzy- stania"), QStringLiteral("#0.#0%")),
                           col(QStringLiteral("saldo"), QStringLiteral("Resztki nawozu (t lub m3)"), QStringLiteral("#0.#0")),
                           hiddenCol(QStringLiteral("W")),
                           hiddenCol(QStringLiteral("J")),
                           col(QStringLiteral("col_P2O5"), QStringLiteral("Poziom|fosforu (kg/t)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_K2O"), QStringLiteral("Poziom|potasu (kg/t)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_Mg"), QStringLiteral("Poziom|magnezu (kg/t)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_CaO"), QStringLiteral("Poziom|wapna (kg/t)"), QStringLiteral("#0.#0"))});
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setAlternatingRowColors(true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(DBGridEh2);
}

TMineralListPage::TMineralListPage(kes::TDM &dm, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MineralListPage"));
    DBGridEh3 = new kes::DBGrid(this);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setDataset(dm.t_list_mineral,
                          {col(QStringLiteral("Name"), QStringLiteral("Nazwa nawozu"), {}, 300),
                           col(QStringLiteral("N"), QStringLiteral("Poziom|azotu (kg N/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("P2O5"), QStringLiteral("Poziom|fosforu (kg/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("K20"), QStringLiteral("Poziom|potasu (kg/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("Mg"), QStringLiteral("Poziom|magnezu (kg/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("CaO"), QStringLiteral("Poziom|wapna (kg/100kg)"), QStringLiteral("#0.#0")),
                           sumCol(QStringLiteral("col"), QStringLiteral("Ilość nawozu mineralnego (kg)")),
                           sumCol(QStringLiteral("col_inv"), QStringLiteral("Zastosowano (kg)")),
                           col(QStringLiteral("Proc_saldo"), QStringLiteral("% wykorzy- stania"), QStringLiteral("#0.#0%")),
                           sumCol(QStringLiteral("saldo"), QStringLiteral("Pozostało (kg)")),
                           hiddenCol(QStringLiteral("price")),
                           hiddenCol(QStringLiteral("data_buy")),
                           hiddenCol(QStringLiteral("saller_name"))});
    DBGridEh3->setReadOnly(true);
    DBGridEh3->setRowSelect(true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(DBGridEh3);
}

} // namespace kes::ui
