#pragma once
// The contract dialog "Umowa", laid out as the text of the contract: the number, the date
// and both parties, the lines (delivery period, fertiliser, quantity, nitrogen), the form
// of settlement, and the two save buttons. It binds its controls to t_contract and
// t_contract_detail; what saving and closing do is the session's (fertilisers/Contracts.h).
#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace kes {
class DBEdit;
class DBGrid;
class DBMemo;
class TDM;
namespace fert {
class ContractSession;
}
} // namespace kes

namespace kes::fert {

class TContractAdd : public QDialog
{
    Q_OBJECT
public:
    // The session has started or chosen the contract; the dialog closes it when it closes.
    TContractAdd(kes::TDM &dm, ContractSession &session, QWidget *parent = nullptr);

    // Prints the stored contract: year id, client id, contract id.
    std::function<void(qint64 idYear, qint64 idInfo, qint64 idContract)> printContract;

    // ---- commands
    bool saveClick();          // stores; false when it failed (the user was told)
    void b_save_closeClick();  // "Zapisz i zamknij"
    void b_save_printClick();  // "Zapisz i otwórz umowę do druku"
    void addLineClick();       // "Dodaj"
    void deleteLineClick();    // "Usuń"

    QDateEdit *DateEdit = nullptr; // "W dniu": not bound; stored on saving
    kes::DBEdit *e_nom_contract = nullptr;
    kes::DBEdit *e_ident_saller = nullptr;
    kes::DBEdit *e_name_client = nullptr;
    kes::DBEdit *e_adr_client = nullptr;
    kes::DBEdit *e_ident_client = nullptr;
    kes::DBMemo *m_way_sale = nullptr;
    kes::DBGrid *DBGridEh_detail = nullptr; // the contract's lines
    QMenu *pm_detail = nullptr;             // "Dodaj", "Usuń"
    QPushButton *b_save_close = nullptr;
    QPushButton *b_save_print = nullptr;

    void done(int result) override;

private:
    bool commitAll();
    void run(const std::function<void()> &command);

    kes::TDM &m_dm;
    ContractSession &m_session;
    qint64 m_idInfo = 0;
    qint64 m_idYear = 0;
};

} // namespace kes::fert
