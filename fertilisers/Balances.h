#pragma once
// Stock balances of the farm's fertiliser lists and the nutrient contents that natural
// fertilisers take from the catalogue.
//
// A natural fertiliser is identified by its code together with the client and year; a
// mineral one by the id of its row. Every caller that changes an application, a contract
// line or a fertiliser's own quantity runs the routine of the fertiliser concerned.
//
//  - col_inv  applied: sum over the plan's applications of round(dose x area, 2);
//  - col_p    sold (natural only): sum of the contract lines naming the fertiliser;
//  - saldo    left: round(quantity - applied - sold, 2), may be negative;
//  - Proc_saldo share used or sold in per cent, round(.., 1), empty for a quantity of 0.
//
// None of these routines shows a message or opens a transaction: callers that write
// many rows wrap them in one.
#include <QString>
#include <QtGlobal>

namespace kes {

class TDM;
class Database;

// Natural row by code: col_inv, col_p, then update_saldo_nn, then refresh t_list_natural.
void recalc_nn(TDM &dm, qint64 idInfo, qint64 idYear, const QString &code);
// Mineral row by id: col_inv, then update_saldo_nm, then refresh t_list_mineral.
void recalc_nm(TDM &dm, const QString &id);
// saldo and Proc_saldo of every natural row of the client and year, from their stored
// col_natural, col_inv and col_p.
void update_saldo_nn(TDM &dm, qint64 idInfo, qint64 idYear, const QString &code);
// The same for every mineral row of the client and year of the row `id`.
void update_saldo_nm(TDM &dm, const QString &id);
// Copies P2O5, K2O, Mg and CaO of the catalogue entry with the same code into the
// generated row(s) of that code. Rows the user keeps (bought or added by hand) hold
// contents typed or chosen by the user and are never overwritten; a code without a
// catalogue entry changes nothing.
void update_h_el_nn(TDM &dm, qint64 idInfo, qint64 idYear, const QString &code);

namespace fert {

// The same computations on a bare connection, without refreshing any dataset (for work
// that recomputes many rows and refreshes once at the end).
void recalcNatural(Database &db, qint64 idInfo, qint64 idYear, qint64 code);
// The same with the applied amount already summed by the caller, as the statement above sums
// it (a batch that has just read every application of the client and year).
void recalcNatural(Database &db, qint64 idInfo, qint64 idYear, qint64 code, double applied);
void saldoNatural(Database &db, qint64 idInfo, qint64 idYear);
void recalcMineral(Database &db, qint64 id);
void saldoMineral(Database &db, qint64 idInfo, qint64 idYear);
void contentsFromCatalogue(Database &db, qint64 idInfo, qint64 idYear, qint64 code);

// A code given as text; throws ConvertError when it is not a whole number.
qint64 codeFromText(const QString &code);

} // namespace fert
} // namespace kes
