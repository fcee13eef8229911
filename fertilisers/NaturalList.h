#pragma once
// The farm's natural-fertiliser list of a client and year, generated from its herd rows.
//
// Codes: "1100" deep-litter manure, "1200" shallow-litter manure, "1300" liquid manure,
// "2200" open-system manure, "1400" slurry and "1500" poultry or other droppings, each
// followed by the animal group's id in decimal (group 11 gives 110011); the mixed rows
// 20001 to 20005 and 2200; the field operations 40001 and 40002. Rows the user keeps
// (chk_zakup = 1 bought, chk_add = 1 added by hand) are never deleted or rewritten by the
// generator; a kept row that holds a code the generator writes again is moved to a free
// hand-entry code, together with the plan applications and contract lines that referred
// to it, so every code stays one row.
//
// Mixed rows add the production of their components; an empty production counts as 0,
// so the mixed quantity always equals the sum of the per-group quantities it replaces.
// Their P2O5, K2O, Mg and CaO are the plain averages of the catalogue entries of their
// components (each component counts once), and 0 when no component has an entry.
#include <QString>
#include <QtGlobal>

namespace kes {

class TDM;
class Database;

// Rebuilds the generated rows of the current client and year (client dataset's current
// row and its mixing flags), in one transaction.
void Create_list_natural_client(TDM &dm);
// Nutrient contents of the mixed row `id` of the current client and year from the
// components collected in t_natural_calc_hl; empties the scratch table.
void Update_HL_smes(TDM &dm, const QString &id);

namespace fert {

struct MixFlags
{
    bool ob = false;     // "Obornik mieszany": 20001, 20002, 2200
    bool gnca = false;   // "Gnojowica mieszana": 20003
    bool pomiot = false; // "Pomiot mieszany": 20004
    bool odch = false;   // "Odchody mieszane": 20005
};

// The generation on a bare connection; no transaction of its own.
void createNaturalList(Database &db, qint64 idInfo, qint64 idYear, const MixFlags &flags);
void mixedContents(Database &db, qint64 idInfo, qint64 idYear, qint64 code);
// Balance of every row of the client and year and the catalogue contents of every
// generated row; kept rows keep their contents. No transaction of its own.
void recomputeNaturalList(Database &db, qint64 idInfo, qint64 idYear);
// Generation plus recompute in one transaction: on failure the list is as before and the
// error is thrown.
void generateNaturalList(Database &db, qint64 idInfo, qint64 idYear, const MixFlags &flags);

// The generation command: asks "Czy naprawdę chcesz liczyć obornik w gospodarstwie?",
// generates and recomputes the current client's list, tells the user when that failed
// (nothing is then changed) and refreshes the list. True when the list was generated.
bool generateNaturalListCommand(TDM &dm);

// A free hand-entry code of the client and year: 9 followed by a random number 0..59999.
qint64 drawHandCode(Database &db, qint64 idInfo, qint64 idYear);

} // namespace fert
} // namespace kes
