#pragma once
// A small plan fixture on the bare schema with reference rows of its own, chosen so that
// every figure of a plot can be followed by hand:
//  - farming years 2023 (901) and 2024 (902); client 1 (current year 2024, commune with the
//    dates 01.03 / 31.10) and client 2 (2024, a commune without dates);
//  - soil categories 1-4 (very light .. heavy), 13, 14, 15, 55 and 99 (outside every group):
//    reserve res 40/50/60/70 (13: 50, 14: 60, 15: 70, 55: 80, 99: 30), cut coef_n 0.2 on 1
//    and 0.1 on 2, all need multipliers 1, coef_calc 0.7;
//  - plant kinds 1 and 2 (res 1.0), 3 (res 0.5);
//  - crop groups: 1 (N 20), 2 (N 22), 3 (N 25, P2O5 10, K2O 22, MgO 4);
//  - crops: 101 wheat (max 200, 25 kg N/t, no cap, group 3), 102 the same capped at 150,
//    103 a legume (max 60, 10 kg N/t), 104 a crop with a maximum of 0, 105 maize (group 2);
//  - content class 1 (P2O5 x1.5, K2O x1.4, MgO 1.5/1.4/1.3/1.2/1.1 by soil group) and 2 (all 1);
//  - acidity 1 (CaO 1/2/3/4 t by soil group) and 2 (none);
//  - previous crops 1 (0 kg N) and 2 (40 kg N);
//  - manure after-effect group 3 (N 0.15, P2O5 2, K2O 4, MgO 0.6), liquid groups 4 and 5;
//  - natural list of client 1 in 2024: 1100 manure (5 kg N/t, J 0.3, W 0.5, group 3),
//    1400 slurry (4 kg N/m3, J 0.5, W 0.6, group 4), 40001 straw (field operation);
//    client 2 in 2024: 1200 (6 kg N/t); client 1 in 2023: 1300 (7 kg N/t);
//  - mineral list of client 1 in 2024: 1 ammonium nitrate 34 %, 2 urea 46 %.
#include "support/TestSupport.h"

#include <QVariantMap>

namespace kes::test {

enum PlanYear : int { Y2023 = 901, Y2024 = 902 };

class PlanFixture
{
public:
    PlanFixture();
    kes::TDM &dm() { return m_prog.dm(); }
    kes::Database &db() { return m_prog.db(); }
    ScriptedMessages &messages() { return m_prog.messages(); }
    TempProgram &program() { return m_prog; }

    // A plot of client 1 in 2024 (unless the values say otherwise); values override the
    // defaults: wheat 101 at 8 t/ha on 2.5 ha of light soil 2, plant kind 1, classes 1, acidity 1.
    qint64 addPlot(const QVariantMap &values = {});
    qint64 addNatural(qint64 plot, int code, double dose, int term, const QString &date = QStringLiteral("01.09.2023"));
    qint64 addMineral(qint64 plot, int id, double kgPerHa, int term = 2, const QString &date = QStringLiteral("15.03.2024"));
    // A column of a plot.
    QVariant plot(qint64 id, const QString &column);
    // Opens the datasets and makes client 1 current.
    void openDatasets();

private:
    TempProgram m_prog{TempProgram::SchemaOnly};
};

} // namespace kes::test
