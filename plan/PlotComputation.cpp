#include "PlotComputation.h"

#include "DataModule.h"
#include "PlotFigures.h"
#include "Utils_prog.h"
#include "db/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <vector>
#include <stdexcept>

namespace kes {

using plan::Value;

namespace {

Value val(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

Value val(const QVariantMap &row, const char *column) { return val(row.value(QLatin1String(column))); }

// A figure as the column holds it once written: the engine stores NaN as NULL.
Value asStored(double v)
{
    if (std::isnan(v))
        return std::nullopt;
    return v;
}

// The columns of the plot inputs, in the order of PlotInputsColumns below.
enum In {
    I_id, I_rol_dz, I_pow_h, I_plon_t, I_col_tn_przed, I_id_kat_gleby, I_id_type_plant, I_id_rod_przed, I_Field_3,
    I_Field_6, I_sc_id, I_sc_res, I_sc_coef_n, I_sc_P2O5, I_sc_K2O, I_sc_MgO, I_sc_CaO, I_sc_coef_calc, I_tp_id,
    I_tp_res, I_c_id, I_max_daw_n_m, I_pobr_skladnik, I_redukcja, I_id_bob, I_c_CaO, I_c_P2O5, I_c_K2O, I_c_MgO,
    I_g_id, I_g_N, I_g_P2O5, I_g_K2O, I_g_MgO, I_cp_id, I_cp_coef, I_ck_id, I_ck_coef, I_cm_id, I_MgO_g_b_l,
    I_MgO_g_l, I_MgO_g_s, I_MgO_g_c, I_MgO_g_o, I_a_id, I_g_b_l, I_g_l, I_g_s, I_g_c, I_q_id, I_quantity, I_n_azot,
    I_go_N, I_go_P2O5, I_go_K2O, I_go_MgO, InCount
};

// The plot with every reference row its plan reads; no row when the plot is not one of its
// client's current year. Its column names, in the order of In, are checked when prepared.
const char *const PlotInputsColumns[] = {
    "id", "rol_dz", "pow_h", "plon_t", "col_tn_przed", "id_kat_gleby", "id_type_plant", "id_rod_przed", "Field_3",
    "Field_6", "sc_id", "sc_res", "sc_coef_n", "sc_P2O5", "sc_K2O", "sc_MgO", "sc_CaO", "sc_coef_calc", "tp_id",
    "tp_res", "c_id", "max_daw_n_m", "pobr_skladnik", "redukcja", "id_bob", "c_CaO", "c_P2O5", "c_K2O", "c_MgO",
    "g_id", "g_N", "g_P2O5", "g_K2O", "g_MgO", "cp_id", "cp_coef", "ck_id", "ck_coef", "cm_id", "MgO_g_b_l",
    "MgO_g_l", "MgO_g_s", "MgO_g_c", "MgO_g_o", "a_id", "g_b_l", "g_l", "g_s", "g_c", "q_id", "quantity", "n_azot",
    "go_N", "go_P2O5", "go_K2O", "go_MgO"};
static_assert(std::size(PlotInputsColumns) == InCount);

const char *const PlotInputsSql = (
    "SELECT t.id, t.rol_dz, t.pow_h, t.plon_t, t.col_tn_przed, t.id_kat_gleby, t.id_type_plant, t.id_rod_przed,"
    " t.Field_3, t.Field_6,"
    " sc.id AS sc_id, sc.res AS sc_res, sc.coef_n AS sc_coef_n, sc.coef_P2O5 AS sc_P2O5, sc.coef_K2O AS sc_K2O,"
    " sc.coef_MgO AS sc_MgO, sc.coef_CaO AS sc_CaO, sc.coef_calc AS sc_coef_calc,"
    " tp.id AS tp_id, tp.res AS tp_res,"
    " c.id AS c_id, c.max_daw_n_m, c.pobr_skladnik, c.redukcja, c.id_bob, c.CaO_coef AS c_CaO,"
    " c.P2O5_coef AS c_P2O5, c.K2O_coef AS c_K2O, c.MgO_coef AS c_MgO,"
    " g.id AS g_id, g.N AS g_N, g.P2O5 AS g_P2O5, g.K2O AS g_K2O, g.MgO AS g_MgO,"
    " cp.id AS cp_id, cp.P2O5_coef AS cp_coef, ck.id AS ck_id, ck.K2O_coef AS ck_coef,"
    " cm.id AS cm_id, cm.MgO_g_b_l, cm.MgO_g_l, cm.MgO_g_s, cm.MgO_g_c, cm.MgO_g_o,"
    " a.id AS a_id, a.g_b_l, a.g_l, a.g_s, a.g_c,"
    " q.id AS q_id, q.quantity,"
    " (SELECT n.col_Azot_tn FROM t_list_natural n WHERE n.id = t.id_ob_przed AND n.id_info = t.id_info"
    "    AND n.id_year = t.id_year ORDER BY n.id_1 LIMIT 1) AS n_azot,"
    " go.N_coef AS go_N, go.P2O5_coef AS go_P2O5, go.K2O_coef AS go_K2O, go.MgO AS go_MgO"
    " FROM t_plan_nawozovy t"
    " JOIN t_info i ON i.id = t.id_info AND i.id_year = t.id_year"
    " LEFT JOIN t_soil_category sc ON sc.id = t.id_kat_gleby"
    " LEFT JOIN t_type_plant tp ON tp.id = t.id_type_plant"
    " LEFT JOIN t_culture c ON c.id = t.id_uprawa"
    " LEFT JOIN t_group_culture_All g ON g.id = c.id_group_culture_all"
    " LEFT JOIN t_content_comp cp ON cp.id = t.id_z_P2O5"
    " LEFT JOIN t_content_comp ck ON ck.id = t.id_z_K2O"
    " LEFT JOIN t_content_comp cm ON cm.id = t.id_z_Mg"
    " LEFT JOIN t_type_acidity a ON a.id = t.id_z_pH"
    " LEFT JOIN t_quantity_n_after_legumes q ON q.id = t.id_rod_przed"
    " LEFT JOIN t_group_ob_przed go ON go.id = (SELECT n.id_group_ob_przed FROM t_list_natural n"
    "    WHERE n.id = t.id_ob_przed AND n.id_info = t.id_info AND n.id_year = t.id_year ORDER BY n.id_1 LIMIT 1)");

// The natural applications of plots with the fertiliser rows of their client and year, in
// the order they were entered (the sums below add them in that order).
#define NATURAL_APPLICATION_COLUMNS \
    "SELECT d.id_plan_nawozovy, d.col_naw_natur_tn, d.id_term, n.col_Azot_tn, n.id_group_ob_przed, n.J, n.W, d.id, n.id_1"
const char *const NaturalApplicationsSql = (
    NATURAL_APPLICATION_COLUMNS
    " FROM t_plan_nawozovy_natural_detail d"
    " JOIN t_plan_nawozovy t ON t.id = d.id_plan_nawozovy"
    " JOIN t_list_natural n ON n.id = d.id_naw_natural AND n.id_info = t.id_info AND n.id_year = t.id_year"
    " WHERE d.id_plan_nawozovy = ? ORDER BY d.id, n.id_1");
// The same for every plot of a client's current year, plot by plot through the indexes
// (the engine would otherwise walk the client's plots once per fertiliser row); each
// plot's rows are put in the order above afterwards.
const char *const ClientNaturalApplicationsSql = (
    NATURAL_APPLICATION_COLUMNS
    " FROM t_info i CROSS JOIN t_plan_nawozovy t CROSS JOIN t_plan_nawozovy_natural_detail d"
    " CROSS JOIN t_list_natural n"
    " WHERE i.id = ? AND t.id_info = i.id AND t.id_year = i.id_year AND d.id_plan_nawozovy = t.id"
    " AND n.id = d.id_naw_natural AND n.id_info = t.id_info AND n.id_year = t.id_year");
#undef NATURAL_APPLICATION_COLUMNS

// The columns of one plot's inputs, read by position: every column as a number, and the
// few that are also read otherwise as they came.
struct Inputs
{
    std::array<Value, InCount> n;
    qint64 id = 0;
    QString rol_dz;
    QVariant id_type_plant, id_rod_przed, sc_coef_calc;
    bool areaIsNumber = true; // pow_h stored as a number or empty, not as text
    Value val(In c) const { return n[c]; }
    bool present(In c) const { return n[c].has_value(); }
};

void checkColumns(const Statement &st)
{
    bool ok = st.columnCount() == InCount;
    for (int i = 0; ok && i < InCount; ++i)
        ok = st.columnName(i) == QLatin1String(PlotInputsColumns[i]);
    if (!ok)
        throw std::logic_error("plot inputs: the statement's columns are not the expected ones");
}

// A column as a number, as val(st.value(i)) reads it: integers and reals straight from the
// engine (an integer widened to double as QVariant::toDouble does), text through QVariant.
Value numberAt(const Statement &st, int i)
{
    // The value taken once: each sqlite3_column_* call locks the connection.
    sqlite3_value *v = sqlite3_column_value(st.handle(), i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: return val(st.value(i));
    }
}

// A column holding a row key or a code as the engine holds it: empty, a whole number stored
// as an integer, or anything else (text, a fraction, a blob).
struct Code
{
    enum Kind { Empty, Integer, Other };
    Kind kind = Empty;
    qint64 value = 0;
};

// A column stored as a number or empty: what a statement's arithmetic reads as it is.
bool numberOrEmpty(const Statement &st, int i)
{
    const int type = sqlite3_column_type(st.handle(), i);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == SQLITE_NULL;
}

Code codeAt(const Statement &st, int i)
{
    sqlite3_value *v = sqlite3_column_value(st.handle(), i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return {Code::Integer, sqlite3_value_int64(v)};
    default: return {Code::Other, 0};
    }
}

// A whole number column read as QVariant::toLongLong / toInt read it.
qint64 int64At(const Statement &st, int i)
{
    sqlite3_value *v = sqlite3_column_value(st.handle(), i);
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    return st.value(i).toLongLong();
}

int intAt(const Statement &st, int i)
{
    sqlite3_value *v = sqlite3_column_value(st.handle(), i);
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const qint64 n = sqlite3_value_int64(v);
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    }
    return st.value(i).toInt();
}

// Column `col` of the statement into the input `slot`.
void readInput(const Statement &st, int col, In slot, Inputs &p)
{
    switch (slot) {
    case I_id:
    case I_rol_dz:
    case I_id_type_plant:
    case I_id_rod_przed:
    case I_sc_coef_calc: {
        const QVariant v = st.value(col);
        // The designation is text to name the plot by; no figure reads it as a number.
        if (slot != I_rol_dz)
            p.n[std::size_t(slot)] = val(v);
        if (slot == I_id)
            p.id = v.toLongLong();
        else if (slot == I_rol_dz)
            p.rol_dz = v.toString();
        else if (slot == I_id_type_plant)
            p.id_type_plant = v;
        else if (slot == I_id_rod_przed)
            p.id_rod_przed = v;
        else
            p.sc_coef_calc = v;
        break;
    }
    default: p.n[std::size_t(slot)] = numberAt(st, col); break;
    }
}

void readInputs(const Statement &st, Inputs &p)
{
    for (int i = 0; i < InCount; ++i)
        readInput(st, i, In(i), p);
}

Inputs inputsOf(const Statement &st)
{
    Inputs p;
    readInputs(st, p);
    return p;
}

QList<QVariantMap> query(Statement &st, const QVariantList &params)
{
    st.reset();
    st.bindAll(params);
    QList<QVariantMap> rows;
    while (st.step())
        rows.append(st.row());
    st.reset();
    return rows;
}

// Binds the figures to the parameters from `index` on (an empty figure as NULL); returns the
// next parameter.
template <std::size_t N>
int bindFigures(Statement &st, int index, const std::array<Value, N> &figures, std::size_t skip = N)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (i == skip)
            continue;
        if (figures[i])
            st.bindDouble(index, *figures[i]);
        else
            st.bindNull(index);
        ++index;
    }
    return index;
}

void execute(Statement &st)
{
    while (st.step()) {
    }
    st.reset();
}

// Inputs that are missing where the plan needs them, in the words of the plot dialog.
QStringList missingInputs(const Inputs &p)
{
    QStringList missing;
    const Value area = p.val(I_pow_h);
    if (!area || *area == 0)
        missing << QStringLiteral("powierzchnia, na której zastosowano nawóz");
    if (!p.present(I_plon_t))
        missing << QStringLiteral("plon w t/ha");
    if (!p.present(I_c_id))
        missing << QStringLiteral("zasiew z listy rozporządzenia");
    else if (!p.present(I_g_id))
        missing << QStringLiteral("grupa pobrania składników dla zasiewu");
    if (!p.present(I_sc_id))
        missing << QStringLiteral("kategoria gleby");
    if (!p.present(I_cp_id))
        missing << QStringLiteral("zawartość P2O5");
    if (!p.present(I_ck_id))
        missing << QStringLiteral("zawartość K2O");
    if (!p.present(I_cm_id))
        missing << QStringLiteral("zawartość Mg");
    if (!p.present(I_a_id))
        missing << QStringLiteral("kwasowość (pH)");
    return missing;
}

// A code that points at a reference row which does not exist (an imported or old plot).
QStringList danglingReferences(const Inputs &p)
{
    QStringList dangling;
    auto set = [](const QVariant &v) { return v.isValid() && !v.isNull() && v.toLongLong() != 0; };
    if (set(p.id_type_plant) && !p.present(I_tp_id))
        dangling << QStringLiteral("rodzaj rośliny");
    if (set(p.id_rod_przed) && !p.present(I_q_id))
        dangling << QStringLiteral("rodzaj przedplonu");
    return dangling;
}

// The figures recalc_dz_pn writes. Without a need or with a maximum of 0 the nitrogen
// figures keep their values (nitrogen is empty).
struct Needs
{
    bool hasNitrogen = false;
    std::array<Value, 7> nitrogen;  // Field_1..Field_4, Field_5 (supply), Field_6, Field_7
    std::array<Value, 5> nutrients; // CaO_t, MgO_t, P2O5_t, K2O_t, N_bilans
    Value field3, field6;           // as the plot holds them afterwards
};

Needs computeNeeds(const Inputs &p)
{
    // Nitrogen: reserve, need, maximum, supply and what is left to apply.
    const double reserve = plan::nitrogenReserve(p.val(I_tp_res), p.val(I_sc_res));
    const Value need = plan::nitrogenNeed(p.val(I_plon_t), p.val(I_pobr_skladnik), p.val(I_redukcja));
    const double maximum = plan::maximumDose(p.val(I_max_daw_n_m), p.val(I_sc_coef_n), p.val(I_id_bob));
    const double supply = plan::nitrogenSupply(reserve, p.val(I_quantity), p.val(I_col_tn_przed), p.val(I_n_azot));
    const Value share = plan::needShareOfMaximum(need, maximum);

    // Nutrient needs and the nitrogen check.
    const Value soil = p.val(I_id_kat_gleby);
    const Value lime = plan::limeNeed(plan::limeSoilGroup(soil),
                                      {p.val(I_g_b_l), p.val(I_g_l), p.val(I_g_s), p.val(I_g_c)}, p.val(I_c_CaO),
                                      p.val(I_sc_CaO));
    const Value magnesium = plan::magnesiumNeed(
        plan::magnesiumSoilGroup(soil),
        {p.val(I_MgO_g_b_l), p.val(I_MgO_g_l), p.val(I_MgO_g_s), p.val(I_MgO_g_c), p.val(I_MgO_g_o)}, p.val(I_g_MgO),
        p.val(I_plon_t), p.val(I_col_tn_przed), p.val(I_go_MgO), p.val(I_sc_MgO), p.val(I_c_MgO));
    const Value phosphorus = plan::phosphorusOrPotassiumNeed(p.val(I_g_P2O5), p.val(I_plon_t), p.val(I_cp_coef),
                                                             p.val(I_col_tn_przed), p.val(I_go_P2O5), p.val(I_sc_P2O5),
                                                             p.val(I_c_P2O5));
    const Value potassium = plan::phosphorusOrPotassiumNeed(p.val(I_g_K2O), p.val(I_plon_t), p.val(I_ck_coef),
                                                            p.val(I_col_tn_przed), p.val(I_go_K2O), p.val(I_sc_K2O),
                                                            p.val(I_c_K2O));
    const Value check = plan::nitrogenCheck(p.present(I_g_id), p.val(I_g_N), p.val(I_plon_t), p.val(I_col_tn_przed),
                                            p.val(I_go_N), p.val(I_pow_h));

    QStringList dangling = danglingReferences(p);
    if (!lime || !magnesium || !phosphorus || !potassium || !check || !dangling.isEmpty()) {
        QStringList missing = missingInputs(p) + dangling;
        if (missing.isEmpty())
            missing << QStringLiteral("współczynnik w tabeli referencyjnej zasiewu, gleby lub nawozu pod przedplon");
        throw PlotInputError(QStringLiteral("Nie można przeliczyć działki rolnej %1 – brak danych: %2. "
                                            "Wyliczone wartości działki pozostały bez zmian.")
                                 .arg(p.rol_dz, missing.join(QStringLiteral(", "))),
                             missing);
    }

    Needs n;
    n.nutrients = {lime, magnesium, phosphorus, potassium, check};
    n.field3 = p.val(I_Field_3);
    n.field6 = p.val(I_Field_6);
    if (share) {
        const double area = plan::orZero(p.val(I_pow_h));
        const double field3 = roundTo(maximum, 2);
        const double field6 = plan::doseToApplyPerHa(*need, supply);
        n.hasNitrogen = true;
        n.nitrogen = {roundTo(reserve, 2), roundTo(*need, 2), field3, *share, roundTo(supply, 2), field6,
                      plan::doseToApplyOnPlot(*need, supply, area)};
        n.field3 = asStored(field3);
        n.field6 = asStored(field6);
    }
    return n;
}

// One natural application as the balance reads it.
struct NaturalApplication
{
    Value dose, nPerT, group, autumn, spring;
    int term = 0;
    qint64 plot = 0, detailId = 0, fertiliserRow = 0; // the plot and the order of entry
};

NaturalApplication naturalOf(const Statement &st, int first)
{
    NaturalApplication a;
    a.plot = int64At(st, first - 1);
    a.dose = numberAt(st, first);
    a.term = intAt(st, first + 1);
    a.nPerT = numberAt(st, first + 2);
    a.group = numberAt(st, first + 3);
    a.autumn = numberAt(st, first + 4);
    a.spring = numberAt(st, first + 5);
    a.detailId = int64At(st, first + 6);
    a.fertiliserRow = int64At(st, first + 7);
    return a;
}

// The figures update_N_pn writes: Daw_nn_N_st, Daw_nn_N_pl, Daw_nn_N_all, N_nm_rosl,
// Daw_nm_N_all, N_nn_s_rosl, N_nn_p_rosl, Field_5, Field_8.
using Balance = std::array<Value, 9>;

// A sum of products as the register keeps it: to 15 significant digits, the figure the
// adviser adds up by hand. 10.1 m3 x 4 kg N + 25.92 t x 5 kg N is 170, while the binary
// sum is 170.00000000000003 and would pass the 170 kg N/ha limit of the register check.
double asAdded(double sum)
{
    if (!std::isfinite(sum))
        return sum;
    // Written with 15 significant digits and read back ("%.15g"), straight between
    // characters and the number: a batch computes thousands of plots.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, sum, std::chars_format::general, 15);
    double added = sum;
    std::from_chars(text, written.ptr, added);
    return added;
}

Balance computeBalance(const Value &field3, const Value &field6, std::span<const NaturalApplication> natural,
                       const QVariantMap &mineral)
{
    // An application without a fertiliser row (not joined) brings nothing.
    double solid = 0, liquid = 0, allNatural = 0, effectiveSolid = 0, effectiveLiquid = 0;
    for (const NaturalApplication &a : natural) {
        if (!a.dose || !a.nPerT)
            continue;
        const double applied = *a.dose * *a.nPerT;
        allNatural += applied;
        // Groups 4 and 5 (slurry, liquid manure) are liquid; a fertiliser without a group
        // counts in the total only.
        if (!a.group)
            continue;
        const bool isLiquid = *a.group == 4 || *a.group == 5;
        const double effective = plan::effectiveNaturalN(*a.dose, *a.nPerT, a.term, a.autumn, a.spring);
        (isLiquid ? liquid : solid) += applied;
        (isLiquid ? effectiveLiquid : effectiveSolid) += effective;
    }
    solid = asAdded(solid);
    liquid = asAdded(liquid);
    allNatural = asAdded(allNatural);
    effectiveSolid = roundTo(effectiveSolid, 2);
    effectiveLiquid = roundTo(effectiveLiquid, 2);

    // Mineral applications: nitrogen applied and the share the soil lets act.
    const double mineralEffective = asAdded(plan::orZero(val(mineral, "N_rosl")));
    const double mineralApplied = asAdded(plan::orZero(val(mineral, "All_kg_N")));

    const double effective = mineralEffective + effectiveSolid + effectiveLiquid;
    const Value cover = plan::coverage(effective, field6, field3);
    return {solid, liquid, allNatural, mineralEffective, mineralApplied, effectiveSolid, effectiveLiquid, effective,
            cover};
}

const char *const MineralSql = (
    "SELECT sum(m.N * d.col_naw_mineral_tn_ga * ? / 100) AS N_rosl,"
    " sum(d.col_naw_mineral_tn_ga * m.N / 100) AS All_kg_N"
    " FROM t_plan_nawozovy_mineral_detail d"
    " JOIN t_plan_nawozovy t ON t.id = d.id_plan_nawozovy"
    " JOIN t_list_mineral_nitr_fert m ON m.id = d.id_naw_mineral AND m.id_info = t.id_info"
    "   AND m.id_year = t.id_year"
    " WHERE d.id_plan_nawozovy = ?");

const char *const WriteBalanceSql = (
    "UPDATE t_plan_nawozovy SET Daw_nn_N_st = ?, Daw_nn_N_pl = ?, Daw_nn_N_all = ?, N_nm_rosl = ?,"
    " Daw_nm_N_all = ?, N_nn_s_rosl = ?, N_nn_p_rosl = ?, Field_5 = ?, Field_8 = ? WHERE id = ?");

bool plotNumber(const QString &plotId, qint64 *id)
{
    bool ok = false;
    *id = plotId.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Each statement is prepared when first used and kept for the computer's life.
struct PlotComputer::Statements
{
    enum Slot {
        Inputs, ClientInputs, WriteAll, WriteNeeds, BalancePlot, BalanceNatural, ClientNatural, ClientMineralPlots,
        BalanceMineral, WriteBalance, WriteAllAndBalance, WriteNeedsAndBalance, ClientPlots, ClientDetails, SlotCount
    };
    explicit Statements(Database &db) : db(db) {}
    Statement &get(Slot slot, const char *sql, const char *where = "")
    {
        if (!prepared[slot]) {
            prepared[slot].emplace(db, QString::fromUtf8(sql) + QString::fromUtf8(where));
            if (slot == Inputs || slot == ClientInputs)
                checkColumns(*prepared[slot]);
        }
        return *prepared[slot];
    }
    Database &db;
    std::optional<Statement> prepared[SlotCount];
};

PlotComputer::PlotComputer(Database &db) : m_db(db), m_st(std::make_unique<Statements>(db)) {}
PlotComputer::~PlotComputer() = default;

void PlotComputer::recalc_dz_pn(qint64 id)
{
    Statement &st = m_st->get(Statements::Inputs, PlotInputsSql, " WHERE t.id = ?");
    st.reset();
    st.bindAll({id});
    if (!st.step()) {
        st.reset();
        return;
    }
    const Inputs p = inputsOf(st);
    st.reset();

    const Needs n = computeNeeds(p);
    if (n.hasNitrogen) {
        Statement &write = m_st->get(
            Statements::WriteAll,
            "UPDATE t_plan_nawozovy SET Field_1 = ?, Field_2 = ?, Field_3 = ?, Field_4 = ?, Field_5 = ?,"
            " Field_6 = ?, Field_7 = ?, CaO_t = ?, MgO_t = ?, P2O5_t = ?, K2O_t = ?, N_bilans = ?"
            " WHERE id = ?");
        write.reset();
        write.bindInt64(bindFigures(write, bindFigures(write, 1, n.nitrogen), n.nutrients), id);
        execute(write);
    } else {
        Statement &write = m_st->get(Statements::WriteNeeds,
                                     "UPDATE t_plan_nawozovy SET CaO_t = ?, MgO_t = ?, P2O5_t = ?, K2O_t = ?, N_bilans = ?"
                                     " WHERE id = ?");
        write.reset();
        write.bindInt64(bindFigures(write, 1, n.nutrients), id);
        execute(write);
    }
}

void PlotComputer::update_N_pn(qint64 id)
{
    const QList<QVariantMap> plotRows = query(
        m_st->get(Statements::BalancePlot,
                  "SELECT t.Field_3, t.Field_6, sc.coef_calc FROM t_plan_nawozovy t"
                  " JOIN t_info i ON i.id = t.id_info AND i.id_year = t.id_year"
                  " LEFT JOIN t_soil_category sc ON sc.id = t.id_kat_gleby WHERE t.id = ?"),
        {id});
    if (plotRows.isEmpty())
        return;
    const QVariantMap plot = plotRows.first();

    std::vector<NaturalApplication> natural;
    Statement &st = m_st->get(Statements::BalanceNatural, NaturalApplicationsSql);
    st.reset();
    st.bindAll({id});
    while (st.step())
        natural.push_back(naturalOf(st, 1));
    st.reset();

    const QList<QVariantMap> mineral =
        query(m_st->get(Statements::BalanceMineral, MineralSql), {plot.value(QStringLiteral("coef_calc")), id});
    Statement &write = m_st->get(Statements::WriteBalance, WriteBalanceSql);
    write.reset();
    write.bindInt64(
        bindFigures(write, 1, computeBalance(val(plot, "Field_3"), val(plot, "Field_6"), natural, mineral.value(0))), id);
    execute(write);
}

void PlotComputer::recalcPlot(qint64 id)
{
    Transaction tx(m_db);
    recalc_dz_pn(id);
    update_N_pn(id);
    tx.commit();
}

namespace {

// One reference table by its id, read once for a batch of plots. `exact` holds when every
// id is stored as an integer and no id repeats: then a plot's code stored as an integer finds
// in it exactly the row the engine's join on the id finds (the join compares two integers),
// and a code stored otherwise is left to the engine, whose comparison depends on the
// columns' declared types.
struct ReferenceTable
{
    int width = 0;              // columns per row, the id first
    std::vector<Value> cells;   // row after row, as numberAt reads them
    std::vector<QVariant> kept; // one column per row as read, where asked
    std::vector<Code> codes;    // one code column per row, where asked
    QHash<qint64, int> rowOfId;
    bool exact = true;

    const Value *row(qint64 id, int *index = nullptr) const
    {
        const auto at = rowOfId.constFind(id);
        if (at == rowOfId.cend())
            return nullptr;
        if (index)
            *index = *at;
        return cells.data() + std::size_t(*at) * std::size_t(width);
    }
};

// Reads `sql` (the id first, then `width` - 1 number columns, then the column kept as read
// when keepColumn >= 0 and the code column when codeColumn >= 0).
ReferenceTable readReferences(Statement &st, int width, int keepColumn = -1, int codeColumn = -1)
{
    ReferenceTable t;
    t.width = width;
    st.reset();
    while (st.step()) {
        const Code id = codeAt(st, 0);
        if (id.kind != Code::Integer || t.rowOfId.contains(id.value))
            t.exact = false;
        else
            t.rowOfId.insert(id.value, int(t.cells.size() / std::size_t(width)));
        for (int c = 0; c < width; ++c)
            t.cells.push_back(numberAt(st, c));
        if (keepColumn >= 0)
            t.kept.push_back(st.value(keepColumn));
        if (codeColumn >= 0)
            t.codes.push_back(codeAt(st, codeColumn));
    }
    st.reset();
    return t;
}

// The fertiliser rows of the client's current year, in the order of their row key.
struct FarmNatural
{
    qint64 row = 0; // id_1
    Code code;      // id
    Code group;     // id_group_ob_przed
    Value nPerT, groupValue, autumn, spring;
};

// Everything a batch reads besides the plots themselves.
struct BatchReferences
{
    ReferenceTable soil, plantKind, crop, cropGroup, content, acidity, previousCrop, manureGroup;
    std::vector<FarmNatural> natural;
    QHash<qint64, QList<int>> naturalOfCode; // code -> rows of `natural`, in their order
    bool naturalExact = true;                // every code of the farm's list is an integer
    bool exact() const
    {
        return soil.exact && plantKind.exact && crop.exact && cropGroup.exact && content.exact && acidity.exact
            && previousCrop.exact && manureGroup.exact;
    }
};

// A plot row of the batch: the inputs read from t_plan_nawozovy itself, in the order of In
// (id .. Field_6), then its codes.
const char *const ClientPlotsSql = (
    "SELECT t.id, t.rol_dz, t.pow_h, t.plon_t, t.col_tn_przed, t.id_kat_gleby, t.id_type_plant, t.id_rod_przed,"
    " t.Field_3, t.Field_6, t.id_uprawa, t.id_z_P2O5, t.id_z_K2O, t.id_z_Mg, t.id_z_pH, t.id_ob_przed"
    " FROM t_plan_nawozovy t JOIN t_info i ON i.id = t.id_info AND i.id_year = t.id_year WHERE t.id_info = ?");
enum PlotColumn { P_id_uprawa = 10, P_id_z_P2O5, P_id_z_K2O, P_id_z_Mg, P_id_z_pH, P_id_ob_przed };

// Copies `count` cells of a reference row (or empties them when there is none) into the
// inputs from `first` on.
void copyRow(Inputs &p, In first, const Value *row, int count, int from = 0)
{
    for (int i = 0; i < count; ++i)
        p.n[std::size_t(first) + std::size_t(i)] = row ? row[from + i] : std::nullopt;
}

// The reference row a plot's code points at; false when the code is not an integer and only
// the engine can say which row it finds.
bool lookUp(const ReferenceTable &t, const Code &code, const Value **row, int *index = nullptr)
{
    *row = nullptr;
    if (code.kind == Code::Other)
        return false;
    if (code.kind == Code::Integer)
        *row = t.row(code.value, index);
    return true;
}

// The inputs of the plot at the statement's row from the tables in memory, as the inputs
// statement joins them; false when one of its codes is stored otherwise than as an integer.
bool inputsFromReferences(const Statement &st, const BatchReferences &r, Inputs &p)
{
    for (int i = I_id; i <= I_Field_6; ++i)
        readInput(st, i, In(i), p);
    const Value *row = nullptr;
    int index = 0;
    // Soil category: id, res, coef_n, coef_P2O5, coef_K2O, coef_MgO, coef_CaO, coef_calc.
    if (!lookUp(r.soil, codeAt(st, I_id_kat_gleby), &row, &index))
        return false;
    copyRow(p, I_sc_id, row, 8);
    p.sc_coef_calc = row ? r.soil.kept[std::size_t(index)] : QVariant();
    p.n[I_sc_coef_calc] = val(p.sc_coef_calc);
    // Plant kind: id, res.
    if (!lookUp(r.plantKind, codeAt(st, I_id_type_plant), &row))
        return false;
    copyRow(p, I_tp_id, row, 2);
    // Crop: id, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO, P2O5, K2O, MgO coefficients;
    // then its group: id, N, P2O5, K2O, MgO.
    if (!lookUp(r.crop, codeAt(st, P_id_uprawa), &row, &index))
        return false;
    copyRow(p, I_c_id, row, 9);
    const Code group = row ? r.crop.codes[std::size_t(index)] : Code{};
    if (!lookUp(r.cropGroup, group, &row))
        return false;
    copyRow(p, I_g_id, row, 5);
    // Content classes: id, P2O5_coef, K2O_coef, MgO_g_b_l, MgO_g_l, MgO_g_s, MgO_g_c, MgO_g_o.
    if (!lookUp(r.content, codeAt(st, P_id_z_P2O5), &row))
        return false;
    copyRow(p, I_cp_id, row, 1);
    copyRow(p, I_cp_coef, row, 1, 1);
    if (!lookUp(r.content, codeAt(st, P_id_z_K2O), &row))
        return false;
    copyRow(p, I_ck_id, row, 1);
    copyRow(p, I_ck_coef, row, 1, 2);
    if (!lookUp(r.content, codeAt(st, P_id_z_Mg), &row))
        return false;
    copyRow(p, I_cm_id, row, 1);
    copyRow(p, I_MgO_g_b_l, row, 5, 3);
    // Acidity class: id, g_b_l, g_l, g_s, g_c.
    if (!lookUp(r.acidity, codeAt(st, P_id_z_pH), &row))
        return false;
    copyRow(p, I_a_id, row, 5);
    // Previous crop: id, quantity.
    if (!lookUp(r.previousCrop, codeAt(st, I_id_rod_przed), &row))
        return false;
    copyRow(p, I_q_id, row, 2);
    // Last year's manure: the first row of the farm's list with the plot's code, and its
    // after-effect group (N, P2O5, K2O, MgO coefficients).
    const Code manure = codeAt(st, P_id_ob_przed);
    const FarmNatural *n = nullptr;
    if (manure.kind == Code::Other || (manure.kind == Code::Integer && !r.naturalExact))
        return false;
    if (manure.kind == Code::Integer) {
        const auto rows = r.naturalOfCode.constFind(manure.value);
        if (rows != r.naturalOfCode.cend())
            n = &r.natural[std::size_t(rows->first())];
    }
    p.n[I_n_azot] = n ? n->nPerT : std::nullopt;
    if (!lookUp(r.manureGroup, n ? n->group : Code{}, &row))
        return false;
    copyRow(p, I_go_N, row, 4, 1);
    return true;
}

} // namespace

QStringList PlotComputer::recalcPlots(qint64 clientId, const QList<qint64> &plotIds, NaturalApplied *applied)
{
    if (applied) {
        *applied = NaturalApplied();
        const QVariant year = m_db.scalar(QStringLiteral("SELECT id_year FROM t_info WHERE id = ?"), {clientId});
        applied->yearId = year.toLongLong();
        applied->complete = !year.isNull();
    }
    // The reference tables, and the fertiliser rows of the client's current year, once for
    // the batch: the joins of the inputs statement are then made here, row by row through
    // the ids, instead of by the engine for every plot.
    BatchReferences refs;
    {
        auto table = [this](const char *sql, int width, int keep = -1, int code = -1) {
            Statement st(m_db, QString::fromUtf8(sql));
            return readReferences(st, width, keep, code);
        };
        refs.soil = table("SELECT id, res, coef_n, coef_P2O5, coef_K2O, coef_MgO, coef_CaO, coef_calc FROM t_soil_category",
                          8, 7);
        refs.plantKind = table("SELECT id, res FROM t_type_plant", 2);
        refs.crop = table("SELECT id, max_daw_n_m, pobr_skladnik, redukcja, id_bob, CaO_coef, P2O5_coef, K2O_coef,"
                          " MgO_coef, id_group_culture_all FROM t_culture",
                          9, -1, 9);
        refs.cropGroup = table("SELECT id, N, P2O5, K2O, MgO FROM t_group_culture_All", 5);
        refs.content = table("SELECT id, P2O5_coef, K2O_coef, MgO_g_b_l, MgO_g_l, MgO_g_s, MgO_g_c, MgO_g_o FROM t_content_comp",
                             8);
        refs.acidity = table("SELECT id, g_b_l, g_l, g_s, g_c FROM t_type_acidity", 5);
        refs.previousCrop = table("SELECT id, quantity FROM t_quantity_n_after_legumes", 2);
        refs.manureGroup =
            table("SELECT id, N_coef, P2O5_coef, K2O_coef, MgO FROM t_group_ob_przed", 5);

        Statement st(m_db, QStringLiteral(
            "SELECT n.id_1, n.id, n.id_group_ob_przed, n.col_Azot_tn, n.J, n.W FROM t_info i"
            " CROSS JOIN t_list_natural n WHERE i.id = ? AND n.id_info = i.id AND n.id_year = i.id_year ORDER BY n.id_1"));
        st.bindAll({clientId});
        while (st.step()) {
            FarmNatural n;
            n.row = int64At(st, 0);
            n.code = codeAt(st, 1);
            n.group = codeAt(st, 2);
            n.groupValue = numberAt(st, 2);
            n.nPerT = numberAt(st, 3);
            n.autumn = numberAt(st, 4);
            n.spring = numberAt(st, 5);
            if (n.code.kind == Code::Integer)
                refs.naturalOfCode[n.code.value] << int(refs.natural.size());
            else
                refs.naturalExact = false;
            refs.natural.push_back(n);
        }
    }

    // Inputs of every plot of the client's current year.
    std::vector<Inputs> inputs;
    QHash<qint64, std::size_t> inputsOfPlot;
    inputs.reserve(std::size_t(plotIds.size()));
    // A plot read through the engine's own joins.
    const auto readWhole = [&](Statement &st) {
        readInputs(st, inputs.emplace_back());
        inputs.back().areaIsNumber = numberOrEmpty(st, I_pow_h);
        inputsOfPlot.insert(inputs.back().id, inputs.size() - 1);
    };
    if (refs.exact()) {
        Statement &st = m_st->get(Statements::ClientPlots, ClientPlotsSql);
        st.reset();
        st.bindAll({clientId});
        QList<qint64> byEngine; // plots with a code only the engine's join can match
        while (st.step()) {
            // Read in place: an Inputs is large.
            Inputs &p = inputs.emplace_back();
            if (inputsFromReferences(st, refs, p)) {
                p.areaIsNumber = numberOrEmpty(st, I_pow_h);
                inputsOfPlot.insert(p.id, inputs.size() - 1);
            } else {
                byEngine << p.id;
                inputs.pop_back();
            }
        }
        st.reset();
        Statement &one = m_st->get(Statements::Inputs, PlotInputsSql, " WHERE t.id = ?");
        for (qint64 id : std::as_const(byEngine)) {
            one.reset();
            one.bindAll({id});
            if (one.step())
                readWhole(one);
            one.reset();
        }
    } else {
        Statement &st = m_st->get(Statements::ClientInputs, PlotInputsSql, " WHERE t.id_info = ?");
        st.reset();
        st.bindAll({clientId});
        while (st.step())
            readWhole(st);
        st.reset();
    }

    // An application's dose x area rounded to 2 decimals, added to its code's sum as the
    // balance statement adds it; a dose or an area stored as text leaves the sums to it.
    const auto addApplied = [&](qint64 plotId, const Value &dose, bool doseIsNumber, qint64 code, NaturalApplied &sums) {
        const auto plot = inputsOfPlot.constFind(plotId);
        if (plot == inputsOfPlot.cend() || !inputs[*plot].areaIsNumber || !doseIsNumber) {
            sums.complete = false;
            return;
        }
        const Value area = inputs[*plot].n[I_pow_h];
        if (dose && area)
            sums.byCode[code] += statementRound(*dose * *area, 2);
    };
    // Their natural applications, plot by plot in the order of entry: each application of
    // the client's plots with every row of the farm's list that has its code.
    std::vector<NaturalApplication> natural;
    QHash<qint64, std::span<const NaturalApplication>> naturalOfPlot;
    {
        bool joined = refs.naturalExact;
        if (joined) {
            Statement &st = m_st->get(
                Statements::ClientDetails,
                "SELECT d.id_plan_nawozovy, d.col_naw_natur_tn, d.id_term, d.id_naw_natural, d.id"
                " FROM t_info i CROSS JOIN t_plan_nawozovy t CROSS JOIN t_plan_nawozovy_natural_detail d"
                " WHERE i.id = ? AND t.id_info = i.id AND t.id_year = i.id_year AND d.id_plan_nawozovy = t.id");
            st.reset();
            st.bindAll({clientId});
            while (joined && st.step()) {
                const Code code = codeAt(st, 3);
                if (code.kind == Code::Other) {
                    joined = false; // a code only the engine's join can match
                    break;
                }
                if (code.kind == Code::Empty)
                    continue;
                const qint64 plot = int64At(st, 0);
                const Value dose = numberAt(st, 1);
                if (applied && applied->complete)
                    addApplied(plot, dose, numberOrEmpty(st, 1), code.value, *applied);
                const auto rows = refs.naturalOfCode.constFind(code.value);
                if (rows == refs.naturalOfCode.cend())
                    continue;
                NaturalApplication a;
                a.plot = plot;
                a.dose = dose;
                a.term = intAt(st, 2);
                a.detailId = int64At(st, 4);
                for (int i : *rows) {
                    const FarmNatural &n = refs.natural[std::size_t(i)];
                    a.nPerT = n.nPerT;
                    a.group = n.groupValue;
                    a.autumn = n.autumn;
                    a.spring = n.spring;
                    a.fertiliserRow = n.row;
                    natural.push_back(a);
                }
            }
            st.reset();
        }
        if (!joined) {
            if (applied)
                applied->complete = false;
            natural.clear();
            Statement &st = m_st->get(Statements::ClientNatural, ClientNaturalApplicationsSql);
            st.reset();
            st.bindAll({clientId});
            while (st.step())
                natural.push_back(naturalOf(st, 1));
            st.reset();
        }
        const auto inOrder = [](const NaturalApplication &a, const NaturalApplication &b) {
            if (a.plot != b.plot)
                return a.plot < b.plot;
            return a.detailId != b.detailId ? a.detailId < b.detailId : a.fertiliserRow < b.fertiliserRow;
        };
        // The engine usually hands them over in this order already (plots and applications
        // through their indexes): then there is nothing to sort.
        if (!std::is_sorted(natural.begin(), natural.end(), inOrder))
            std::stable_sort(natural.begin(), natural.end(), inOrder);
        for (std::size_t i = 0; i < natural.size();) {
            std::size_t j = i;
            while (j < natural.size() && natural[j].plot == natural[i].plot)
                ++j;
            naturalOfPlot.insert(natural[i].plot, std::span<const NaturalApplication>(natural.data() + i, j - i));
            i = j;
        }
    }
    // Plots with a mineral application of a fertiliser of their year; the others apply none.
    QSet<qint64> withMineral;
    {
        Statement &st = m_st->get(Statements::ClientMineralPlots,
                                  "SELECT DISTINCT d.id_plan_nawozovy FROM t_plan_nawozovy_mineral_detail d"
                                  " JOIN t_plan_nawozovy t ON t.id = d.id_plan_nawozovy"
                                  " JOIN t_list_mineral_nitr_fert m ON m.id = d.id_naw_mineral AND m.id_info = t.id_info"
                                  "   AND m.id_year = t.id_year"
                                  " WHERE t.id_info = ?");
        st.reset();
        st.bindAll({clientId});
        while (st.step())
            withMineral.insert(st.value(0).toLongLong());
        st.reset();
    }

    // Both steps' figures of a plot go in one statement; update_N_pn's Field_5 replaces the
    // supply recalc_dz_pn puts there, as when the two run one after the other.
    Statement &writeAll = m_st->get(
        Statements::WriteAllAndBalance,
        "UPDATE t_plan_nawozovy SET Field_1 = ?, Field_2 = ?, Field_3 = ?, Field_4 = ?, Field_6 = ?, Field_7 = ?,"
        " CaO_t = ?, MgO_t = ?, P2O5_t = ?, K2O_t = ?, N_bilans = ?, Daw_nn_N_st = ?, Daw_nn_N_pl = ?,"
        " Daw_nn_N_all = ?, N_nm_rosl = ?, Daw_nm_N_all = ?, N_nn_s_rosl = ?, N_nn_p_rosl = ?, Field_5 = ?,"
        " Field_8 = ? WHERE id = ?");
    Statement &writeNeeds = m_st->get(
        Statements::WriteNeedsAndBalance,
        "UPDATE t_plan_nawozovy SET CaO_t = ?, MgO_t = ?, P2O5_t = ?, K2O_t = ?, N_bilans = ?, Daw_nn_N_st = ?,"
        " Daw_nn_N_pl = ?, Daw_nn_N_all = ?, N_nm_rosl = ?, Daw_nm_N_all = ?, N_nn_s_rosl = ?, N_nn_p_rosl = ?,"
        " Field_5 = ?, Field_8 = ? WHERE id = ?");

    QStringList refused;
    QSet<qint64> done;
    done.reserve(plotIds.size());
    for (qint64 id : plotIds) {
        const auto at = inputsOfPlot.constFind(id);
        if (at == inputsOfPlot.cend() || done.contains(id))
            continue;
        done.insert(id);
        const Inputs &p = inputs[*at];
        Needs n;
        try {
            n = computeNeeds(p);
        } catch (const PlotInputError &e) {
            refused << e.message();
            continue;
        }
        QVariantMap mineral;
        if (withMineral.contains(id)) {
            const QList<QVariantMap> rows =
                query(m_st->get(Statements::BalanceMineral, MineralSql), {p.sc_coef_calc, id});
            mineral = rows.value(0);
        }
        const Balance balance = computeBalance(n.field3, n.field6, naturalOfPlot.value(id), mineral);
        Statement &write = n.hasNitrogen ? writeAll : writeNeeds;
        write.reset();
        int next = 1;
        if (n.hasNitrogen)
            next = bindFigures(write, next, n.nitrogen, 4); // Field_5: the balance's
        next = bindFigures(write, next, n.nutrients);
        write.bindInt64(bindFigures(write, next, balance), id);
        execute(write);
    }
    return refused;
}

void recalc_dz_pn(Database &db, const QString &plotId)
{
    qint64 id = 0;
    if (plotNumber(plotId, &id))
        PlotComputer(db).recalc_dz_pn(id);
}

void update_N_pn(Database &db, const QString &plotId)
{
    qint64 id = 0;
    if (plotNumber(plotId, &id))
        PlotComputer(db).update_N_pn(id);
}

void recalcPlot(Database &db, const QString &plotId)
{
    Transaction tx(db);
    recalc_dz_pn(db, plotId);
    update_N_pn(db, plotId);
    tx.commit();
}

void recalc_dz_pn(TDM &dm, const QString &plotId) { recalc_dz_pn(dm.db(), plotId); }
void update_N_pn(TDM &dm, const QString &plotId) { update_N_pn(dm.db(), plotId); }
void recalcPlot(TDM &dm, const QString &plotId) { recalcPlot(dm.db(), plotId); }

} // namespace kes
