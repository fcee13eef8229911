/*
 * Handles hand entries of the natural-fertiliser list (t_list_natural) and purchases of mineral
 * fertiliser (t_list_mineral), with their catalogues t_list_natural_sprav and
 * t_list_mineral_sprav. For a natural row, copyNaturalEntry fills the edited row from the
 * catalogue and returns its share row id. saveNaturalRow then uses that id to set J and W, and
 * stores the row and recomputes its balance in one transaction. Mineral purchases take their
 * contents from their catalogue, can add a new fertiliser to it when saved, and are recalculated
 * with recalcMineral. Deleting either kind is refused while a fertiliser plan uses the row.
 */
#include "fertilisers/Purchases.h"

#include "DataModule.h"
#include "Messages.h"
#include "Utils_prog.h"
#include "db/Errors.h"
#include "fertilisers/Balances.h"
#include "fertilisers/NaturalList.h"

#include <cmath>

namespace kes::fert {

namespace {
const QString DeleteQuestion = QStringLiteral("Czy na pewno chcesz usunąć informacje?");
const QString DeleteRefused = QStringLiteral("Usuwanie jest zabronione, ponieważ część tego nawozu jest rozprowadzana!");

// A value is empty when null or a string of only spaces; a number 0 is not empty.
bool empty(const QVariant &v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }
// Empty gives 0; any other value goes through toFloat.
double orZero(const QVariant &v) { return empty(v) ? 0.0 : toFloat(v); }
} // namespace

// Makes id writable on the list and the catalogue and keeps id_1 read-only; the natural functions
// call this first because they set id themselves.
void prepareDatasets(TDM &dm)
{
    dm.t_list_natural->setFieldReadOnly(QStringLiteral("id"), false);
    dm.t_list_natural->setFieldReadOnly(QStringLiteral("id_1"), true);
    dm.t_list_natural_sprav->setFieldReadOnly(QStringLiteral("id"), false);
}

// Maps an id_natural_fert kind to its autumn and spring columns of t_nitr_fert_by_time; these
// fixed names are the only text formatted into the share query. An unknown kind, such as 0, gives
// an empty pair, and saveNaturalRow then sets no shares.
QPair<QString, QString> shareColumns(int kind)
{
    switch (kind) {
    case 11:
    case 12: return {QStringLiteral("term_autumn_Ob"), QStringLiteral("term_spring_Ob")};
    case 13: return {QStringLiteral("term_autumn_Gn"), QStringLiteral("term_spring_Gn")};
    case 14:
    case 15:
    case 16: return {QStringLiteral("term_autumn_G_P_Od"), QStringLiteral("term_spring_G_P_Od")};
    case 17: return {QStringLiteral("term_autumn_Fr_s"), QStringLiteral("term_spring_Fr_s")};
    case 18: return {QStringLiteral("term_autumn_Fr_c"), QStringLiteral("term_spring_Fr_c")};
    case 19: return {QStringLiteral("term_autumn_I"), QStringLiteral("term_spring_I")};
    default: return {};
    }
}

bool naturalSaveEnabled(const QVariant &quantity, const QVariant &perTonne)
{
    if (empty(quantity))
        return false;
    if (empty(perTonne))
        return false; // both are required
    try {
        return formatFloat(QStringLiteral("#0.#0"), toFloat(perTonne)) != QStringLiteral("0,00");
    } catch (const ConvertError &) {
        return false;
    }
}

// Fills the current natural row from catalogue entry `code` and returns its id_term. It returns an
// invalid QVariant when there is no entry or anything throws; fields set before a throw stay set.
QVariant copyNaturalEntry(TDM &dm, qint64 code)
{
    prepareDatasets(dm);
    Dataset &row = *dm.t_list_natural;
    try {
        const auto entries = dm.db().selectAll(QStringLiteral("select * from t_list_natural_sprav where id = ?"), {code});
        if (entries.isEmpty())
            return {};
        const QVariantMap &e = entries.first();
        if (!row.isEditing())
            row.edit();
        // A new row, or one without id, gets a free hand-entry code of its own client and year.
        if (row.state() == Dataset::Insert || row.isNull(QStringLiteral("id"))) {
            const qint64 idInfo = toInteger(row.value(QStringLiteral("id_info")), QStringLiteral("id_info"));
            const qint64 idYear = toInteger(row.value(QStringLiteral("id_year")), QStringLiteral("id_year"));
            row.setValue(QStringLiteral("id"), drawHandCode(dm.db(), idInfo, idYear));
        }
        // Catalogue columns map to list columns: N to col_Azot_tn, P to col_P2O5, MgO to col_Mg
        // and Ca to col_CaO.
        row.setValue(QStringLiteral("id_natural_fert"), e.value(QStringLiteral("id_natural_fert")));
        row.setValue(QStringLiteral("id_group_ob_przed"), e.value(QStringLiteral("id_group_ob_przed")));
        row.setValue(QStringLiteral("name"), e.value(QStringLiteral("name")));
        row.setValue(QStringLiteral("col_Azot_tn"), e.value(QStringLiteral("N")));
        row.setValue(QStringLiteral("col_K2O"), e.value(QStringLiteral("K2O")));
        row.setValue(QStringLiteral("col_P2O5"), e.value(QStringLiteral("P")));
        row.setValue(QStringLiteral("col_Mg"), e.value(QStringLiteral("MgO")));
        row.setValue(QStringLiteral("col_CaO"), e.value(QStringLiteral("Ca")));
        return e.value(QStringLiteral("id_term"));
    } catch (const std::exception &) {
        return {};
    }
}

// termId is the share row returned by copyNaturalEntry; when it is empty or the kind has no share
// columns, J and W stay as they are.
void saveNaturalRow(TDM &dm, const QVariant &termId)
{
    prepareDatasets(dm);
    Dataset &row = *dm.t_list_natural;
    // A row not being edited, or edited without any change, is only returned to browse mode and
    // nothing is recomputed.
    if (!row.isEditing() || (row.state() == Dataset::Edit && !row.isModified())) {
        row.checkBrowseMode();
        return;
    }
    const bool isNew = row.state() == Dataset::Insert;
    const qint64 idInfo = toInteger(row.value(QStringLiteral("id_info")), QStringLiteral("id_info"));
    const qint64 idYear = toInteger(row.value(QStringLiteral("id_year")), QStringLiteral("id_year"));
    // The conversions run before the transaction starts, so a value that cannot be converted
    // throws with nothing written.
    const double quantity = toFloat(row.value(QStringLiteral("col_natural")), QStringLiteral("Ilość t"));
    const double perTonne = orZero(row.value(QStringLiteral("col_Azot_tn")));
    // Two huge typed figures multiply beyond any number: an infinite nitrogen would turn
    // every sum of the list and the plan into "inf".
    if (!std::isfinite(perTonne * quantity))
        throw Error(QStringLiteral("Azot nawozu (ilość × zawartość kgN/t) wychodzi poza zakres liczb. Popraw ilość "
                                   "albo zawartość azotu."));

    Transaction transaction(dm.db());
    if (isNew) {
        if (row.isNull(QStringLiteral("id")))
            row.setValue(QStringLiteral("id"), drawHandCode(dm.db(), idInfo, idYear));
        const QVariant kind = row.value(QStringLiteral("id_natural_fert"));
        const auto [autumn, spring] = shareColumns(kind.isNull() ? 0 : kind.toInt());
        if (!autumn.isEmpty() && !empty(termId)) {
            const auto shares = dm.db().selectAll(
                QStringLiteral("select %1 as j, %2 as w from t_nitr_fert_by_time where id = ?").arg(autumn, spring), {termId});
            if (!shares.isEmpty()) {
                row.setValue(QStringLiteral("J"), shares.first().value(QStringLiteral("j")));
                row.setValue(QStringLiteral("W"), shares.first().value(QStringLiteral("w")));
            }
        }
        // A new row has nothing used yet, so what is left equals its quantity.
        row.setValue(QStringLiteral("saldo"), quantity);
        // chk_add 1 makes the generator keep the row; chk_zakup defaults to 0 when not set.
        row.setValue(QStringLiteral("chk_add"), 1);
        if (row.isNull(QStringLiteral("chk_zakup")))
            row.setValue(QStringLiteral("chk_zakup"), 0);
    }
    // E.g. 25 t at 4.5 kg N/t gives col_azot 112.50.
    row.setValue(QStringLiteral("col_azot"), roundTo(perTonne * quantity, 2));
    // The code is read before post.
    const qint64 code = toInteger(row.value(QStringLiteral("id")), QStringLiteral("id"));
    row.post();
    // The balances are recomputed after post, inside the same transaction, so they see the stored
    // row.
    recalcNatural(dm.db(), idInfo, idYear, code);
    saldoNatural(dm.db(), idInfo, idYear);
    transaction.commit();
    // Refreshed after commit so the dataset shows the recomputed balances.
    row.refresh();
}

// Copies the five contents under the same column names; false when the entry is missing or the
// read throws.
bool copyMineralEntry(TDM &dm, qint64 id)
{
    Dataset &row = *dm.t_list_mineral;
    try {
        const auto entries = dm.db().selectAll(QStringLiteral("select * from t_list_mineral_sprav where id = ?"), {id});
        if (entries.isEmpty())
            return false;
        const QVariantMap &e = entries.first();
        for (const char *c : {"N", "K20", "P2O5", "Mg", "CaO"})
            row.setValue(QLatin1String(c), e.value(QLatin1String(c)));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void clearMineralContents(TDM &dm)
{
    for (const char *c : {"N", "K20", "P2O5", "Mg", "CaO"})
        dm.t_list_mineral->setValue(QLatin1String(c), QVariant());
}

// Matches the name exactly.
bool mineralInCatalogue(Database &db, const QString &name)
{
    return db.scalar(QStringLiteral("select count(*) from t_list_mineral_sprav where Name = ?"), {name}).toLongLong() > 0;
}

// Returns false only when the user agreed to add the fertiliser to the catalogue but a content is
// empty; then nothing is stored and the row stays in editing.
bool saveMineralRow(TDM &dm, const QString &dateText)
{
    Dataset &row = *dm.t_list_mineral;
    if (!row.isEditing())
        row.edit();
    const bool isNew = row.state() == Dataset::Insert;
    const QString name = row.value(QStringLiteral("Name")).toString();
    bool addToCatalogue = false;
    // Only a new purchase with a non-blank name missing from the catalogue asks the question;
    // declining stores the purchase alone.
    if (isNew && !name.trimmed().isEmpty() && !mineralInCatalogue(dm.db(), name)) {
        addToCatalogue = dm.messages().confirm(
            QStringLiteral("Takiego nawozu nie ma w bazie nawozów mineralnych. Czy chcesz dodać go do katalogu?"));
        if (addToCatalogue) {
            static const QList<QPair<const char *, const char *>> contents{
                {"N", "Poziom azotu (kg N/100kg)"},      {"K20", "Poziom potasu (kg K2O/100kg)"},
                {"Mg", "Poziom magnezu (kg Mg/100kg)"},  {"P2O5", "Poziom fosforu (kg P2O5/100kg)"},
                {"CaO", "Poziom wapna (kg CaO/100kg)"}};
            for (const auto &[column, label] : contents) {
                if (empty(row.value(QLatin1String(column)))) {
                    dm.messages().information(
                        QStringLiteral("Nie można dodać nawozu „%1” do katalogu: pole „%2” jest puste. "
                                       "Uzupełnij je albo zapisz zakup bez dodawania do katalogu. Nic nie zostało zapisane.")
                            .arg(name, QString::fromUtf8(label)));
                    return false;
                }
            }
        }
    }
    Transaction transaction(dm.db());
    if (isNew) {
        // A new purchase starts with its whole quantity col left and col_inv 0.
        row.setValue(QStringLiteral("saldo"), row.value(QStringLiteral("col")));
        row.setValue(QStringLiteral("col_inv"), 0);
    }
    row.setValue(QStringLiteral("data_buy"), dateText);
    row.post();
    // The id is read after post, once the row is stored, for recalcMineral.
    const qint64 id = toInteger(row.value(QStringLiteral("id")), QStringLiteral("id"));
    // The catalogue entry is written inside the same transaction as the purchase.
    if (addToCatalogue)
        dm.db().exec(QStringLiteral("insert into t_list_mineral_sprav (Name, N, K20, P2O5, Mg, CaO) values (?, ?, ?, ?, ?, ?)"),
                     {name, toFloat(row.value(QStringLiteral("N"))), toFloat(row.value(QStringLiteral("K20"))),
                      toFloat(row.value(QStringLiteral("P2O5"))), toFloat(row.value(QStringLiteral("Mg"))),
                      toFloat(row.value(QStringLiteral("CaO")))});
    recalcMineral(dm.db(), id);
    transaction.commit();
    row.refresh();
    // The catalogue dataset is refreshed only when open, so the new entry appears there.
    if (addToCatalogue && dm.t_list_mineral_sprav->isOpen())
        dm.t_list_mineral_sprav->refresh();
    return true;
}

// Counts the plan applications of this client and year that use the code.
bool naturalInUse(Database &db, qint64 idInfo, qint64 idYear, qint64 code)
{
    return db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail d join t_plan_nawozovy p "
                                    "on d.id_plan_nawozovy = p.id where p.id_info = ? and p.id_year = ? "
                                    "and d.id_naw_natural = ?"),
                     {idInfo, idYear, code})
               .toLongLong()
           > 0;
}

// Plans of every client and year count, since only the mineral row id is matched.
bool mineralInUse(Database &db, qint64 id)
{
    return db.scalar(QStringLiteral("select count(*) from t_plan_nawozovy_mineral_detail d join t_plan_nawozovy p "
                                    "on d.id_plan_nawozovy = p.id where d.id_naw_mineral = ?"),
                     {id})
               .toLongLong()
           > 0;
}

// Returns false when there is no row, when the user declines, or when a plan of its client and
// year uses the code; only the last case shows a message. The question comes before the check, and
// only the row is removed, with no recompute of balances here.
bool deleteNaturalRow(TDM &dm)
{
    Dataset &row = *dm.t_list_natural;
    if (!row.isOpen() || row.isEmpty())
        return false;
    if (!dm.messages().confirm(DeleteQuestion))
        return false;
    if (naturalInUse(dm.db(), toInteger(row.value(QStringLiteral("id_info"))), toInteger(row.value(QStringLiteral("id_year"))),
                     toInteger(row.value(QStringLiteral("id"))))) {
        dm.messages().information(DeleteRefused);
        return false;
    }
    row.remove();
    return true;
}

// Same order of steps as deleteNaturalRow, with the use check on the mineral row's id.
bool deleteMineralRow(TDM &dm)
{
    Dataset &row = *dm.t_list_mineral;
    if (!row.isOpen() || row.isEmpty())
        return false;
    if (!dm.messages().confirm(DeleteQuestion))
        return false;
    if (mineralInUse(dm.db(), toInteger(row.value(QStringLiteral("id"))))) {
        dm.messages().information(DeleteRefused);
        return false;
    }
    row.remove();
    return true;
}

} // namespace kes::fert
