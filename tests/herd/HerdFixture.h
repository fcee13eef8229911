#pragma once
// A small herd fixture on the bare schema: two animal groups, three animal types with
// coefficients chosen so that every rounding rule shows, three farming years and two
// clients, with the herd reactions installed and the datasets open.
#include "support/TestSupport.h"

namespace kes::test {

// Animal types of the fixture.
enum FixtureType : int {
    Cows = 901,   // every system applies; coef_DJP 0.8
    Sheep = 902,  // deep litter and open system do not apply; liquid-manure coefficients 0,
                  // litter-free applies but its coefficients are missing; coef_DJP 2.3439
    Calves = 903, // deep litter only, production 2.3445 t per head; coef_DJP 2.3445
};
// Farming years: 2023, 2024 and 2031 (whose previous year is missing).
enum FixtureYear : int { Year2023 = 901, Year2024 = 902, Year2031 = 903 };
// Clients: 1 on 2024, 2 on 2024.
enum FixtureClient : int { Farm = 1, OtherFarm = 2 };

class HerdFixture
{
public:
    HerdFixture();
    kes::TDM &dm() { return m_prog.dm(); }
    kes::Dataset &herd() { return *m_prog.dm().t_obrot_stada; }
    ScriptedMessages &messages() { return m_prog.messages(); }
    kes::Database &db() { return m_prog.db(); }
    // Makes `client` current with `year` chosen and the simplified-turnover flag set or not.
    void selectClient(int client, int year, bool simplified = false);
    // Starts a new herd row of the given type.
    void newRow(int type);

private:
    TempProgram m_prog{TempProgram::SchemaOnly};
};

} // namespace kes::test
