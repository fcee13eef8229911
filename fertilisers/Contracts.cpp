/*
 * Manages natural-fertiliser sales contracts and their lines, and ContractSession drives the
 * contract dialog. A new contract lives only in the t_contract buffer under a negative temporary
 * id, while its lines are posted to t_contract_detail under that id. save() inserts the contract,
 * moves lines with a negative id to the real one and recomputes the natural list; close() deletes
 * any lines still negative. Each recompute runs in a transaction and is followed by a refresh of
 * t_list_natural. m_ownChange and m_closed keep the line handlers from recomputing during the
 * session's own delete or after closing.
 */
#include "fertilisers/Contracts.h"

#include "DataModule.h"
#include "Messages.h"
#include "Utils_prog.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "fertilisers/Balances.h"

namespace kes::fert {

namespace {

// Unlike refreshList in the balances code, this refreshes even while the list is being edited.
void refreshNaturalList(kes::TDM &dm)
{
    if (dm.t_list_natural && dm.t_list_natural->isOpen())
        dm.t_list_natural->refresh();
}

// The contract fields the dialog edits, in the order of the statements below.
const char *const kContractFields[] = {"nom_contract", "ident_saller", "name_client", "adr_client", "ident_client", "way_sale"};

} // namespace

// Example: "2024" gives 01.07.2023 to 30.06.2024. Non-numeric text gives an empty period, which
// callers detect by an empty begin.
DeliveryPeriod deliveryPeriod(const QString &yearText)
{
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    if (!ok)
        return {};
    return {QStringLiteral("01.07.%1").arg(year - 1), QStringLiteral("30.06.%1").arg(year)};
}

DeliveryPeriod deliveryPeriodOfClient(kes::Database &db, const QVariant &idClient)
{
    const QVariant year =
        db.scalar(QStringLiteral("select y.year from t_info t left join t_year y on y.id = t.id_year where t.id = ?"), {idClient});
    // A client with no row or no year gives an empty period.
    return year.isNull() ? DeliveryPeriod{} : deliveryPeriod(year.toString());
}

qint64 temporaryContractId(kes::Database &db)
{
    const QVariant seq = db.scalar(QStringLiteral("select seq from sqlite_sequence where name = 't_contract'"));
    // Takes SQLite's autoincrement counter for t_contract and negates the next id, so seq 41 gives
    // -42. With no counter row yet the result is -1. Lines carrying it are later found by
    // id_contract < 0.
    return seq.isNull() ? -1 : -(seq.toLongLong() + 1);
}

void recalcNaturalList(kes::Database &db, qint64 idInfo, qint64 idYear)
{
    // Every code in the client's list is recomputed, then one share pass follows; rows with a null
    // id are skipped. Callers open the transaction.
    const auto codes = db.selectAll(QStringLiteral("select distinct id from t_list_natural where id_info = ? and id_year = ? "
                                                   "and id is not null"),
                                    {idInfo, idYear});
    for (const QVariantMap &row : codes)
        recalcNatural(db, idInfo, idYear, row.value(QStringLiteral("id")).toLongLong());
    saldoNatural(db, idInfo, idYear);
}

void installContractReactions(kes::TDM &dm)
{
    kes::Dataset *contracts = dm.t_contract;
    kes::Dataset *lines = dm.t_contract_detail;
    // The seller from the client record; the fertiliser of a line by its name in the list.
    contracts->addLookup({QStringLiteral("name_firm"), QStringLiteral("id_info"), dm.t_info_n_natur, QStringLiteral("id"),
                          QStringLiteral("name_firm")});
    contracts->addLookup({QStringLiteral("adress_firm"), QStringLiteral("id_info"), dm.t_info_n_natur, QStringLiteral("id"),
                          QStringLiteral("adress_firm")});
    lines->addLookup({QStringLiteral("naw_name"), QStringLiteral("id_naw"), dm.t_list_natural, QStringLiteral("id"),
                      QStringLiteral("name")});

    // A new line takes the delivery dates of the client currently selected in t_info_n_natur. With
    // no current client, or a client without a year, the dates stay empty.
    QObject::connect(lines, &kes::Dataset::newRecord, lines, [&dm, lines] {
        const kes::Dataset *client = dm.t_info_n_natur;
        if (!client->isOpen() || client->recNo() < 0)
            return;
        const DeliveryPeriod period = deliveryPeriodOfClient(dm.db(), client->value(QStringLiteral("id")));
        if (period.begin.isEmpty())
            return;
        lines->setValue(QStringLiteral("sale_data_beg"), period.begin);
        lines->setValue(QStringLiteral("sale_data_end"), period.end);
    });

    // Choosing a fertiliser fills col_naw with that row's left saldo and col_N with its
    // col_Azot_tn, looked up for the current contract's client and year. With no code, no current
    // contract or no matching row, the line is left as it was.
    lines->setFieldReaction(QStringLiteral("id_naw"), [&dm](kes::Dataset &line) {
        try {
            const QVariant code = line.value(QStringLiteral("id_naw"));
            const kes::Dataset *contract = dm.t_contract;
            if (code.isNull() || !contract->isOpen() || contract->recNo() < 0)
                return;
            const auto rows = dm.db().selectAll(QStringLiteral("select saldo, col_Azot_tn from t_list_natural "
                                                               "where id = ? and id_info = ? and id_year = ?"),
                                                {code, contract->value(QStringLiteral("id_info")),
                                                 contract->value(QStringLiteral("id_year"))});
            if (rows.isEmpty())
                return;
            line.setValue(QStringLiteral("col_naw"), rows.first().value(QStringLiteral("saldo")));
            line.setValue(QStringLiteral("col_N"), rows.first().value(QStringLiteral("col_Azot_tn")));
        } catch (const std::exception &) {
            // The line keeps what it had.
        }
    });
}

bool deleteContract(kes::TDM &dm)
{
    kes::Dataset &contracts = *dm.t_contract;
    // Refused for a closed or empty dataset, or a contract still being inserted. The refusal comes
    // before any question is asked.
    if (!contracts.isOpen() || contracts.isEmpty() || contracts.state() == kes::Dataset::Insert)
        return false;
    if (!dm.messages().confirm(kDeleteQuestion))
        return false;
    // Client and year are read while the record is still current; the recompute after the delete
    // needs them.
    const QVariant id = contracts.value(QStringLiteral("id"));
    const qint64 idInfo = contracts.value(QStringLiteral("id_info")).toLongLong();
    const qint64 idYear = contracts.value(QStringLiteral("id_year")).toLongLong();
    {
        kes::Database &db = dm.db();
        // The contract, its lines and the recomputed list go in one transaction. The datasets are
        // refreshed only after commit, so a thrown error skips the refreshes.
        kes::Transaction tr(db);
        db.exec(QStringLiteral("delete from t_contract where id = ?"), {id});
        db.exec(QStringLiteral("delete from t_contract_detail where id_contract = ?"), {id});
        recalcNaturalList(db, idInfo, idYear);
        tr.commit();
    }
    contracts.refresh();
    refreshNaturalList(dm);
    return true;
}

// ---------------------------------------------------------------- session

ContractSession::ContractSession(kes::TDM &dm, qint64 idInfo, qint64 idYear) : m_dm(dm), m_idInfo(idInfo), m_idYear(idYear)
{
    kes::Dataset *lines = dm.t_contract_detail;
    // Any post or delete of a line triggers a recompute of the list unless lineStoredOrDeleted is
    // suppressed. The connections are kept so the destructor can remove them.
    m_connections << QObject::connect(lines, &kes::Dataset::afterPost, lines, [this] { lineStoredOrDeleted(); })
                  << QObject::connect(lines, &kes::Dataset::afterDelete, lines, [this] { lineStoredOrDeleted(); });
}

ContractSession::~ContractSession()
{
    // Errors from close() are only logged, so the destructor never throws; errors while logging
    // are dropped too.
    try {
        close();
    } catch (const std::exception &e) {
        try {
            kes::WriteLog(kes::describeException(e));
        } catch (...) {
        }
    }
    for (const auto &c : std::as_const(m_connections))
        QObject::disconnect(c);
}

qint64 ContractSession::contractId() const
{
    const kes::Dataset &contracts = *m_dm.t_contract;
    // A new contract, or no current record, gives 0.
    if (isNew() || !contracts.isOpen() || contracts.recNo() < 0)
        return 0;
    return contracts.value(QStringLiteral("id")).toLongLong();
}

void ContractSession::startNew()
{
    kes::Database &db = m_dm.db();
    kes::Dataset &contracts = *m_dm.t_contract;
    kes::Dataset &lines = *m_dm.t_contract_detail;
    // Lines of contracts abandoned earlier (a run that ended with the dialog open) go first.
    db.exec(QStringLiteral("delete from t_contract_detail where id_contract < 0"));
    // Lines posted from now on carry this negative id until save() or close().
    m_temporaryId = temporaryContractId(db);
    contracts.append();
    contracts.setValue(QStringLiteral("id_info"), m_idInfo);
    contracts.setValue(QStringLiteral("id_year"), m_idYear);
    // The temporary id lives only in the dataset's buffer: the contract is written by save(),
    // never by posting this record.
    contracts.setFieldReadOnly(QStringLiteral("id"), false);
    try {
        contracts.setValue(QStringLiteral("id"), m_temporaryId);
    } catch (...) {
        contracts.setFieldReadOnly(QStringLiteral("id"), true);
        throw;
    }
    contracts.setFieldReadOnly(QStringLiteral("id"), true);
    // The lines follow the temporary id.
    lines.refresh();
}

void ContractSession::startNewFor(const QVariant &code)
{
    startNew();
    addLine();
    m_dm.t_contract_detail->setValue(QStringLiteral("id_naw"), code);
}

QDate ContractSession::contractDate() const
{
    // A new contract, no current record, or text matching none of the formats gives today's date.
    // "2024-03-05" fails the first two formats and matches the third.
    if (isNew() || m_dm.t_contract->recNo() < 0)
        return today();
    const QString text = m_dm.t_contract->value(QStringLiteral("data_contract")).toString().trimmed();
    for (const QString &format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid())
            return d;
    }
    return today();
}

void ContractSession::addLine() { m_dm.t_contract_detail->append(); }

bool ContractSession::deleteLine()
{
    kes::Dataset &lines = *m_dm.t_contract_detail;
    if (!lines.isOpen() || lines.recNo() < 0)
        return false;
    if (!m_dm.messages().confirm(kDeleteQuestion))
        return false;
    // A line never posted is only cancelled, with nothing to recompute.
    if (lines.state() == kes::Dataset::Insert) {
        lines.cancel(); // never stored
        return true;
    }
    // Keeps the afterDelete handler from recomputing a second time inside this transaction. On
    // failure the flag is reset and the lines are reloaded before rethrowing.
    m_ownChange = true;
    try {
        kes::Transaction tr(m_dm.db());
        lines.remove();
        recalcNaturalList(m_dm.db(), m_idInfo, m_idYear);
        tr.commit();
    } catch (...) {
        m_ownChange = false;
        lines.refresh(); // the line is back
        throw;
    }
    m_ownChange = false;
    refreshNaturalList(m_dm);
    return true;
}

void ContractSession::lineStoredOrDeleted()
{
    // Skipped while deleteLine does its own recompute, and once the session is closed.
    if (m_ownChange || m_closed)
        return;
    recalcList();
}

void ContractSession::recalcList()
{
    {
        kes::Transaction tr(m_dm.db());
        recalcNaturalList(m_dm.db(), m_idInfo, m_idYear);
        tr.commit();
    }
    refreshNaturalList(m_dm);
}

void ContractSession::restrictToAvailable()
{
    kes::Dataset *list = m_dm.t_list_natural;
    // The list's own filter is saved only once, so repeated calls do not overwrite it; a closed
    // list is left alone.
    if (m_restricted || !list->isOpen())
        return;
    m_savedFilter = list->filter();
    m_savedFiltered = list->filtered();
    // Only fertiliser rows with something left can be chosen while the restriction holds.
    list->setFilter(QStringLiteral("saldo > 0"));
    list->setFiltered(true);
    m_restricted = true;
}

void ContractSession::liftRestriction()
{
    if (!m_restricted)
        return;
    // The flag is cleared before the saved filter and filtered state are restored.
    m_restricted = false;
    kes::Dataset *list = m_dm.t_list_natural;
    list->setFilter(m_savedFilter);
    list->setFiltered(m_savedFiltered);
}

void ContractSession::save(const QDate &date)
{
    kes::Database &db = m_dm.db();
    kes::Dataset &contracts = *m_dm.t_contract;
    kes::Dataset &lines = *m_dm.t_contract_detail;
    // Without a current contract nothing is written.
    if (!contracts.isOpen() || contracts.recNo() < 0)
        return;
    // The line being typed is stored first, as leaving it would store it.
    lines.checkBrowseMode();

    QVariantList values;
    for (const char *field : kContractFields)
        values << contracts.value(QLatin1String(field));
    // Example: [nom_contract, ident_saller, ...] becomes [nom_contract, date, ident_saller, ...],
    // the column order both statements expect.
    values.insert(1, kes::dateToText(date)); // data_contract after nom_contract
    qint64 id = 0;
    {
        kes::Transaction tr(db);
        if (isNew()) {
            db.exec(QStringLiteral("insert into t_contract (id_info, id_year, nom_contract, data_contract, ident_saller, "
                                   "name_client, adr_client, ident_client, way_sale) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{m_idInfo, m_idYear} + values);
            id = db.lastInsertId();
            // Every line with a negative id_contract moves to the new id. startNew has already
            // deleted lines from earlier abandoned contracts, so only this contract's lines
            // remain.
            db.exec(QStringLiteral("update t_contract_detail set id_contract = ? where id_contract < 0"), {id});
        } else {
            id = contracts.value(QStringLiteral("id")).toLongLong();
            db.exec(QStringLiteral("update t_contract set nom_contract = ?, data_contract = ?, ident_saller = ?, name_client = ?, "
                                   "adr_client = ?, ident_client = ?, way_sale = ? where id = ?"),
                    values + QVariantList{id});
        }
        recalcNaturalList(db, m_idInfo, m_idYear);
        tr.commit();
    }
    // Stored: the datasets show what was written.
    m_temporaryId = 0;
    // The buffer, which holds the temporary id for a new contract, is dropped before refreshing,
    // and the cursor then moves to the stored id.
    if (contracts.isEditing())
        contracts.cancel();
    contracts.refresh();
    contracts.locate(QStringLiteral("id"), id);
    lines.refresh();
    liftRestriction();
    refreshNaturalList(m_dm);
}

void ContractSession::close()
{
    if (m_closed)
        return;
    // Set first, so the line handlers stop recomputing and a second call returns at once.
    m_closed = true;
    kes::Dataset &contracts = *m_dm.t_contract;
    kes::Dataset &lines = *m_dm.t_contract_detail;
    if (lines.isOpen() && lines.isEditing())
        lines.cancel();
    if (contracts.isOpen() && contracts.isEditing())
        contracts.cancel();
    m_temporaryId = 0;
    liftRestriction();
    {
        kes::Database &db = m_dm.db();
        kes::Transaction tr(db);
        // Lines never saved are deleted, and the list is recomputed without them in the same
        // transaction.
        db.exec(QStringLiteral("delete from t_contract_detail where id_contract < 0"));
        recalcNaturalList(db, m_idInfo, m_idYear);
        tr.commit();
    }
    if (lines.isOpen())
        lines.refresh();
    refreshNaturalList(m_dm);
}

} // namespace kes::fert
