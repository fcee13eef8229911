#pragma once
// A small storage fixture on the bare schema: dairy and beef cattle, pigs, sheep and a
// group without a coefficient set, with storage sets whose factors all differ, one client
// on the farming year 2024 and the datasets open.
#include "support/TestSupport.h"

#include <QVariantMap>

namespace kes::test {

enum StorageType : int {
    DairyCow = 901, // group 1 (set 1 or 2), coef_DJP 1.0, multiplier 1
    BeefBull = 902, // group 2 (set 1 or 2), coef_DJP 1.0, multiplier 1.2
    Pig = 903,      // group 3 (set 3), coef_DJP 0.5
    Sheep = 904,    // group 6 (set 6), coef_DJP 0.1; its open system never counts
    Exotic = 905,   // group 40, no set
};
inline constexpr int StorageClient = 1;
inline constexpr int StorageYear = 902; // 2024

class StorageFixture
{
public:
    StorageFixture();
    kes::TDM &dm() { return m_prog.dm(); }
    kes::Database &db() { return m_prog.db(); }
    ScriptedMessages &messages() { return m_prog.messages(); }
    QString dir() const { return m_prog.dir(); }
    // A herd row of the client and year: average heads per housing system.
    void herdRow(int type, double shallow, double deep = 0, double litterFree = 0, double open = 0);
    // The client's storage row as stored, or an empty map.
    QVariantMap storedRow();
    // Makes the client current again after changes written with SQL.
    void reselect();

private:
    TempProgram m_prog{TempProgram::SchemaOnly};
};

} // namespace kes::test
