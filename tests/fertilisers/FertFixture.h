#pragma once
// A small fertiliser fixture on the bare schema: its own nitrogen-equivalent rows,
// animal groups with the ids the fertiliser codes are built from, one animal type per
// group, a natural catalogue with exact contents and two clients on the farming year
// 2024, with the datasets open and client 1 current. Herd rows are written with their
// production figures directly, so the list generation sees exactly the given tonnage.
#include "support/TestSupport.h"

namespace kes::test {

enum FertClient : int { Farm = 1, OtherFarm = 2 };
enum FertYear : int { Year2023 = 901, Year2024 = 902 };
// Animal groups (their id is appended to the code prefixes).
enum FertGroup : int {
    Dairy = 1,     // "Bydło mleczne", shares 0.3 / 0.6 (manure), slurry group
    Pigs = 2,      // "Trzoda chlewna", manure shares 0.4 / 0.5
    Beef = 11,     // "Bydło opasowe", manure shares 0.7 / 0.6
    Poultry = 12,  // "Drób", droppings (chk_pom_odch 1, od_type 3)
    Horses = 13,   // "Konie", other droppings (chk_pom_odch 1, od_type 1)
    Sheep = 14,    // "Owce", deep litter only
};

class FertFixture
{
public:
    FertFixture();
    kes::TDM &dm() { return m_prog.dm(); }
    kes::Database &db() { return m_prog.db(); }
    ScriptedMessages &messages() { return m_prog.messages(); }

    // Makes `client` current with year `year` and the four mixing flags.
    void selectClient(int client = Farm, int year = Year2024, bool obMix = false, bool gncaMix = false,
                      bool pomiotMix = false, bool odchMix = false);
    // A herd row of the group's type with the given production (t) and nitrogen (kg) in
    // one housing column family: "gl_ob", "pl_ob", "pl_ob_g", "bz" or "so".
    void herdRow(int group, const QString &system, double tonnes, double nitrogen, int client = Farm,
                 int year = Year2024);
    // A plot of the client and year with its fertilised area; returns its id.
    qint64 plot(double area, int client = Farm, int year = Year2024);
    void naturalApplication(qint64 plot, qint64 code, double dose);
    void mineralApplication(qint64 plot, qint64 id, double dose);
    // A contract of the client and year with one line; returns the contract id.
    qint64 sale(qint64 code, double tonnes, int client = Farm, int year = Year2024);
    // A list row written directly (as a kept or generated row).
    void listRow(qint64 code, double quantity, int zakup = 0, int add = 0, int client = Farm, int year = Year2024);
    qint64 mineralRow(const QString &name, double quantity, int client = Farm, int year = Year2024);

    // A value of the list row(s) of a code of the current client and year.
    QVariant natural(qint64 code, const QString &column, int client = Farm, int year = Year2024);
    QVariant mineral(qint64 id, const QString &column);

private:
    TempProgram m_prog{TempProgram::SchemaOnly};
};

} // namespace kes::test
