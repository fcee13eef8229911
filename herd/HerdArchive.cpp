/*
 * Starts the current client's herd turnover for the current year from the previous year's rows.
 * The steps run in a fixed order: confirm, refuse when the year already has rows, resolve the
 * current year's text and then the previous year's id, copy, refresh. Every query goes through the
 * shared scratch query dm.FDQuery, so each use closes it first and the helper closes it again
 * afterwards.
 */
#include "herd/HerdArchive.h"

#include "DataModule.h"
#include "Messages.h"
#include "Utils_prog.h"
#include "herd/HerdFields.h"

namespace kes::herd {

namespace {
// Returns the first column of the first row, or an invalid QVariant when the query finds no row,
// which isEmpty then treats as missing.
QVariant scalarOf(TDM &dm, const QString &sql, const QString &param, const QVariant &value)
{
    dm.FDQuery.close();
    dm.FDQuery.setSql(sql);
    dm.FDQuery.setParam(param, value);
    dm.FDQuery.open();
    QVariant v;
    if (!dm.FDQuery.isEmpty())
        v = dm.FDQuery.valueAt(0, 0);
    dm.FDQuery.close();
    return v;
}
} // namespace

ArchiveOutcome loadFromArchive(TDM &dm)
{
    if (!dm.messages().confirm(QStringLiteral("Załadować dane z poprzedniego roku??")))
        return {ArchiveResult::Declined};
    Dataset *herd = dm.t_obrot_stada;
    if (!herd->isEmpty()) {
        dm.messages().information(
            QStringLiteral("Ładowanie nie jest możliwe. W bieżącym roku sprawozdawczym są już wpisy."));
        return {ArchiveResult::YearHasRows};
    }
    const Dataset *client = dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty())
        return {ArchiveResult::NoPreviousYear};
    const QVariant clientId = client->value(QStringLiteral("id"));
    const QVariant yearId = client->value(QStringLiteral("id_year"));

    const QVariant yearText = scalarOf(dm, QStringLiteral("select t.year from t_year t where t.id = :id"),
                                       QStringLiteral("id"), yearId);
    if (isEmpty(yearText))
        return {ArchiveResult::NoPreviousYear};
    // The year is stored as text, so it is trimmed and converted before subtracting. For example,
    // "2024 " gives 2023, which is looked up again as the text "2023".
    const qint64 previous = toInteger(QVariant(yearText.toString().trimmed()), QStringLiteral("year")) - 1;
    const QVariant previousId = scalarOf(dm, QStringLiteral("select t.id from t_year t where t.year = :year"),
                                         QStringLiteral("year"), QString::number(previous));
    if (isEmpty(previousId))
        return {ArchiveResult::NoPreviousYear};

    dm.FDQuery.close();
    // Only the type and the months are copied, and the previous end stock (stan_na_kon) becomes
    // the new start stock. The totals and averages stay empty until an edit of the row sets off
    // the reactions.
    dm.FDQuery.setSql(QStringLiteral(
        "insert INTO t_obrot_stada (id_info, id_year, id_type_animal, Il_mies_grup, stan_na_pocz) "
        "SELECT :client, :year, t.id_type_animal, t.Il_mies_grup, t.stan_na_kon from t_obrot_stada t "
        "WHERE t.id_year = :previous and t.id_info = :client"));
    dm.FDQuery.setParam(QStringLiteral("client"), clientId);
    dm.FDQuery.setParam(QStringLiteral("year"), yearId);
    dm.FDQuery.setParam(QStringLiteral("previous"), previousId);
    dm.FDQuery.execSql();
    // This is the count of rows the insert just made. It is 0 when the previous year had no rows
    // for this client, and the result is still Copied.
    const int rows = dm.db().changes();
    // Without the refresh, the herd dataset would not show the rows inserted through the scratch
    // query.
    herd->refresh();
    return {ArchiveResult::Copied, rows};
}

} // namespace kes::herd
