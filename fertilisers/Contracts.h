#pragma once
// Sale contracts of natural fertiliser (t_contract) and their lines (t_contract_detail).
//
// Invariants:
//  - A contract being drawn up and not yet stored carries a temporary negative id in the
//    contract dataset's buffer; its lines are stored with that negative link and are
//    re-linked to the contract's id when it is stored. Lines with a negative link belong
//    to no stored contract: closing the dialog deletes them, and starting a new contract
//    deletes any left behind, so no such line can ever join a later contract.
//  - Only lines of stored contracts count as sold (col_p of the natural list).
//  - Storing or deleting a contract, with its lines and the balances of the client's
//    natural list, is one transaction: a failure leaves everything as it was.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace kes {
class Database;
class Dataset;
class TDM;
} // namespace kes

namespace kes::fert {

inline const QString kDeleteQuestion = QStringLiteral("Czy na pewno chcesz usunąć rekord z tabeli?");
inline const QString kContractReport = QStringLiteral("Umowa");

// Delivery period of a new line in farming year `yearText` ("2024"): 01.07.2023 to
// 30.06.2024. Empty texts when the year is not a number.
struct DeliveryPeriod
{
    QString begin;
    QString end;
};
DeliveryPeriod deliveryPeriod(const QString &yearText);
// The same for the farming year selected for the client `idClient`.
DeliveryPeriod deliveryPeriodOfClient(kes::Database &db, const QVariant &idClient);

// The link that the lines of a contract being drawn up carry: minus the id that the
// contract is expected to receive, -1 when no contract was ever stored.
qint64 temporaryContractId(kes::Database &db);

// Balances of every fertiliser of the client's natural list in the year (applied, sold,
// left), on the bare connection; the caller refreshes t_list_natural.
void recalcNaturalList(kes::Database &db, qint64 idInfo, qint64 idYear);

// Reactions of the line dataset, installed once: a new line gets the delivery period of
// the current client's farming year; choosing a fertiliser (id_naw) copies what is left of
// it (saldo) and its nitrogen per t or m3 (col_Azot_tn) from the natural list of the
// contract's client and year; a fertiliser that cannot be read leaves the line as it was.
void installContractReactions(kes::TDM &dm);

// Deletes the current contract of t_contract with its lines after the question above,
// and recomputes the client's natural list, in one transaction. False when not deleted.
bool deleteContract(kes::TDM &dm);

// What the contract dialog does with the datasets t_contract and t_contract_detail.
class ContractSession
{
public:
    // For the client and year of the main window.
    ContractSession(kes::TDM &dm, qint64 idInfo, qint64 idYear);
    ~ContractSession();
    ContractSession(const ContractSession &) = delete;
    ContractSession &operator=(const ContractSession &) = delete;

    // "Today" for a new contract's date; tests set it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    // Starts a new contract of the client and year (lines left by abandoned contracts are
    // deleted first).
    void startNew();
    // Starts a new contract whose first line sells the fertiliser `code` of the natural
    // list: what is left of it, with its nitrogen content.
    void startNewFor(const QVariant &code);
    // The date the dialog shows: today for a new contract, the stored date otherwise.
    QDate contractDate() const;

    bool isNew() const { return m_temporaryId != 0; }
    qint64 temporaryId() const { return m_temporaryId; }
    // The stored contract's id, 0 while it is new.
    qint64 contractId() const;

    // A new line ("Dodaj").
    void addLine();
    // Deletes the current line after the question; recomputes the list. False when not deleted.
    bool deleteLine();
    // The natural list offers only fertiliser with something left (while a drop-down is open).
    void restrictToAvailable();
    void liftRestriction();

    // "Zapisz ...": stores the pending line, then the contract with the date and its lines
    // re-linked, and recomputes the list, in one transaction. Throws what failed (nothing
    // of the contract is then stored and the dialog keeps its values).
    void save(const QDate &date);
    // Closing the dialog in any way: drops unsaved changes and the lines of a contract that
    // was never stored, recomputes the list and lifts its restriction.
    void close();

private:
    void lineStoredOrDeleted();
    void recalcList();

    kes::TDM &m_dm;
    qint64 m_idInfo;
    qint64 m_idYear;
    qint64 m_temporaryId = 0;
    bool m_closed = false;
    bool m_restricted = false;
    bool m_ownChange = false;
    QString m_savedFilter;
    bool m_savedFiltered = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kes::fert
