#pragma once
// Entries of the farm's lists made by the user: a bought or hand-entered natural
// fertiliser, a purchase of mineral fertiliser, and the deletion of either while no plot
// applies it. The dialogs bind their controls to the list datasets and call these.
//
//  - A new natural row gets a free code "9" followed by a random number 0..59999 (drawn
//    again until no row of the client and year has it) and chk_add = 1; an existing row
//    keeps its code whatever entry is picked, so applications and contract lines that
//    refer to it still find it.
//  - Saving stores the row and recomputes its balance in one transaction.
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace kes {

class TDM;
class Dataset;
class Database;

namespace fert {

// The list datasets keep their rows by their row keys (id_1 of the natural list), so the
// fertiliser code `id` of a natural row and the code of a catalogue entry can be set.
void prepareDatasets(TDM &dm);

// Nitrogen-equivalent share columns of t_nitr_fert_by_time (autumn, spring) for a kind;
// empty for the kinds whose shares are left as they are.
QPair<QString, QString> shareColumns(int kind);

// ---- natural list (dm.t_list_natural, current row)

// The save button's rule: a quantity is given and the nitrogen per unit is not 0,00.
bool naturalSaveEnabled(const QVariant &quantity, const QVariant &perTonne);
// Copies catalogue entry `code` into the current row (put in edit): kind, after-effect
// group, name, nitrogen and contents. Returns the entry's source of nitrogen (id_term) or
// an empty value when the entry cannot be read; fields copied before a failure keep their
// new values.
QVariant copyNaturalEntry(TDM &dm, qint64 code);
// Stores the current row: col_azot from nitrogen per unit x quantity (2 decimals); for a
// new row also the shares of its kind from `termId`, saldo = quantity, chk_add = 1 and a
// free code when it has none. Then the row's balance. One transaction; throws on failure
// and the row stays in edit.
void saveNaturalRow(TDM &dm, const QVariant &termId);

// ---- mineral list (dm.t_list_mineral, current row)

// Copies N, K20, P2O5, Mg and CaO of catalogue entry `id` into the current row; false
// when the entry cannot be read.
bool copyMineralEntry(TDM &dm, qint64 id);
void clearMineralContents(TDM &dm);
bool mineralInCatalogue(Database &db, const QString &name);
// Stores the current row with its purchase date text. A new purchase whose name the
// catalogue lacks asks "Takiego nawozu nie ma w bazie nawozów mineralnych. Czy chcesz
// dodać go do katalogu?"; on Yes the entry is added with the row's contents, which must
// all be given: an empty one is named in a message and nothing is stored (false). The
// purchase, the catalogue entry and the balance are written in one transaction.
bool saveMineralRow(TDM &dm, const QString &dateText);

// ---- deletion guard

bool naturalInUse(Database &db, qint64 idInfo, qint64 idYear, qint64 code);
bool mineralInUse(Database &db, qint64 id);
// Ask "Czy na pewno chcesz usunąć informacje?", then delete the current row unless a plot
// applies it ("Usuwanie jest zabronione, ponieważ część tego nawozu jest rozprowadzana!").
// True when a row was deleted.
bool deleteNaturalRow(TDM &dm);
bool deleteMineralRow(TDM &dm);

} // namespace fert
} // namespace kes
