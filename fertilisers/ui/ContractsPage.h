#pragma once
// The page "Umowy zbycia nawozów naturalnych" (TabSheet7): the sale contracts of the
// current client and year in a read-only grid (DBGridEh_contract) with a navigator and the
// commands to add, delete and print a contract. A double click opens the contract dialog.
#include <QWidget>
#include <functional>

class QToolButton;

namespace kes {
class DBGrid;
class Dataset;
class TDM;
} // namespace kes

namespace kes::fert {

class ContractSession;

class TContractsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TContractsPage(kes::TDM &dm, QWidget *parent = nullptr);

    // Prints a contract: year id, client id, contract id (report "Umowa" filtered to it).
    std::function<void(qint64 idYear, qint64 idInfo, qint64 idContract)> printContract;

    kes::DBGrid *DBGridEh_contract = nullptr;
    QToolButton *button(const QString &objectName) const;

    // ---- commands
    void ToolButton22Click(); // add: a new contract in the dialog
    void ToolButton23Click(); // delete the current contract with its lines
    void ToolButton24Click(); // print the current contract
    void DBGridEh_contractDblClick();
    // "Utwórz umowę sprzedaży" of the natural-fertiliser grid: a new contract selling the
    // fertiliser `code` of the list.
    void Utwrzumowsprzeday1Click(const QVariant &code);

private:
    QToolButton *addButton(const QString &name, const QString &caption, const QString &hint);
    void openDialog(const std::function<void(ContractSession &)> &start);
    bool clientIds(qint64 &idInfo, qint64 &idYear) const;
    void run(const std::function<void()> &command);

    kes::TDM &m_dm;
    kes::Dataset *m_contracts;
};

} // namespace kes::fert
