#include "PlotComputation.h"

#include "DataModule.h"
#include "PlotFigures.h"
#include "Utils_prog.h"
#include "db/Database.h"

#include <QVariantMap>
#include <optional>

namespace kes {

using plan::Value;

namespace {

Value val(const QVariantMap &row, const char *column)
{
    const QVariant v = row.value(QLatin1String(column));
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

bool present(const QVariantMap &row, const char *column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isValid() && !v.isNull();
}

QVariant toSql(const Value &v) { return v ? QVariant(*v) : QVariant(); }

// The plot with every reference row its plan reads; empty when the plot is not one of its
// client's current year.
const char *const PlotInputsSql = (
    "SELECT t.id, t.rol_dz, t.pow_h, t.plon_t, t.col_tn_przed, t.id_kat_gleby, t.id_type_plant, t.id_uprawa,"
    " t.id_z_P2O5, t.id_z_K2O, t.id_z_Mg, t.id_z_pH, t.id_rod_przed,"
    " sc.id AS sc_id, sc.res AS sc_res, sc.coef_n AS sc_coef_n, sc.coef_P2O5 AS sc_P2O5, sc.coef_K2O AS sc_K2O,"
    " sc.coef_MgO AS sc_MgO, sc.coef_CaO AS sc_CaO,"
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
    "    WHERE n.id = t.id_ob_przed AND n.id_info = t.id_info AND n.id_year = t.id_year ORDER BY n.id_1 LIMIT 1)"
    " WHERE t.id = ?");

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

void run(Statement &st, const QVariantList &params)
{
    st.reset();
    st.bindAll(params);
    while (st.step()) {
    }
    st.reset();
}

// Inputs that are missing where the plan needs them, in the words of the plot dialog.
QStringList missingInputs(const QVariantMap &p)
{
    QStringList missing;
    const Value area = val(p, "pow_h");
    if (!area || *area == 0)
        missing << QStringLiteral("powierzchnia, na której zastosowano nawóz");
    if (!present(p, "plon_t"))
        missing << QStringLiteral("plon w t/ha");
    if (!present(p, "c_id"))
        missing << QStringLiteral("zasiew z listy rozporządzenia");
    else if (!present(p, "g_id"))
        missing << QStringLiteral("grupa pobrania składników dla zasiewu");
    if (!present(p, "sc_id"))
        missing << QStringLiteral("kategoria gleby");
    if (!present(p, "cp_id"))
        missing << QStringLiteral("zawartość P2O5");
    if (!present(p, "ck_id"))
        missing << QStringLiteral("zawartość K2O");
    if (!present(p, "cm_id"))
        missing << QStringLiteral("zawartość Mg");
    if (!present(p, "a_id"))
        missing << QStringLiteral("kwasowość (pH)");
    return missing;
}

// A code that points at a reference row which does not exist (an imported or old plot).
QStringList danglingReferences(const QVariantMap &p)
{
    QStringList dangling;
    auto set = [&](const char *column) { return present(p, column) && p.value(QLatin1String(column)).toLongLong() != 0; };
    if (set("id_type_plant") && !present(p, "tp_id"))
        dangling << QStringLiteral("rodzaj rośliny");
    if (set("id_rod_przed") && !present(p, "q_id"))
        dangling << QStringLiteral("rodzaj przedplonu");
    return dangling;
}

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
    enum Slot { Inputs, WriteAll, WriteNeeds, BalancePlot, BalanceNatural, BalanceMineral, WriteBalance, SlotCount };
    explicit Statements(Database &db) : db(db) {}
    Statement &get(Slot slot, const char *sql)
    {
        if (!prepared[slot])
            prepared[slot].emplace(db, QString::fromUtf8(sql));
        return *prepared[slot];
    }
    Database &db;
    std::optional<Statement> prepared[SlotCount];
};

PlotComputer::PlotComputer(Database &db) : m_db(db), m_st(std::make_unique<Statements>(db)) {}
PlotComputer::~PlotComputer() = default;

void PlotComputer::recalc_dz_pn(qint64 id)
{
    const QList<QVariantMap> rows = query(m_st->get(Statements::Inputs, PlotInputsSql), {id});
    if (rows.isEmpty())
        return;
    const QVariantMap &p = rows.first();

    // Nitrogen: reserve, need, maximum, supply and what is left to apply.
    const double reserve = plan::nitrogenReserve(val(p, "tp_res"), val(p, "sc_res"));
    const Value need = plan::nitrogenNeed(val(p, "plon_t"), val(p, "pobr_skladnik"), val(p, "redukcja"));
    const double maximum = plan::maximumDose(val(p, "max_daw_n_m"), val(p, "sc_coef_n"), val(p, "id_bob"));
    const double supply = plan::nitrogenSupply(reserve, val(p, "quantity"), val(p, "col_tn_przed"), val(p, "n_azot"));
    const Value share = plan::needShareOfMaximum(need, maximum);

    // Nutrient needs and the nitrogen check.
    const Value soil = val(p, "id_kat_gleby");
    const Value lime = plan::limeNeed(plan::limeSoilGroup(soil),
                                      {val(p, "g_b_l"), val(p, "g_l"), val(p, "g_s"), val(p, "g_c")}, val(p, "c_CaO"),
                                      val(p, "sc_CaO"));
    const Value magnesium = plan::magnesiumNeed(
        plan::magnesiumSoilGroup(soil),
        {val(p, "MgO_g_b_l"), val(p, "MgO_g_l"), val(p, "MgO_g_s"), val(p, "MgO_g_c"), val(p, "MgO_g_o")}, val(p, "g_MgO"),
        val(p, "plon_t"), val(p, "col_tn_przed"), val(p, "go_MgO"), val(p, "sc_MgO"), val(p, "c_MgO"));
    const Value phosphorus = plan::phosphorusOrPotassiumNeed(val(p, "g_P2O5"), val(p, "plon_t"), val(p, "cp_coef"),
                                                             val(p, "col_tn_przed"), val(p, "go_P2O5"), val(p, "sc_P2O5"),
                                                             val(p, "c_P2O5"));
    const Value potassium = plan::phosphorusOrPotassiumNeed(val(p, "g_K2O"), val(p, "plon_t"), val(p, "ck_coef"),
                                                            val(p, "col_tn_przed"), val(p, "go_K2O"), val(p, "sc_K2O"),
                                                            val(p, "c_K2O"));
    const Value check = plan::nitrogenCheck(present(p, "g_id"), val(p, "g_N"), val(p, "plon_t"), val(p, "col_tn_przed"),
                                            val(p, "go_N"), val(p, "pow_h"));

    QStringList dangling = danglingReferences(p);
    if (!lime || !magnesium || !phosphorus || !potassium || !check || !dangling.isEmpty()) {
        QStringList missing = missingInputs(p) + dangling;
        if (missing.isEmpty())
            missing << QStringLiteral("współczynnik w tabeli referencyjnej zasiewu, gleby lub nawozu pod przedplon");
        throw PlotInputError(QStringLiteral("Nie można przeliczyć działki rolnej %1 – brak danych: %2. "
                                            "Wyliczone wartości działki pozostały bez zmian.")
                                 .arg(p.value(QStringLiteral("rol_dz")).toString(), missing.join(QStringLiteral(", "))),
                             missing);
    }

    if (share) {
        const double area = plan::orZero(val(p, "pow_h"));
        run(m_st->get(Statements::WriteAll,
                      "UPDATE t_plan_nawozovy SET Field_1 = ?, Field_2 = ?, Field_3 = ?, Field_4 = ?, Field_5 = ?,"
                      " Field_6 = ?, Field_7 = ?, CaO_t = ?, MgO_t = ?, P2O5_t = ?, K2O_t = ?, N_bilans = ?"
                      " WHERE id = ?"),
            {roundTo(reserve, 2), roundTo(*need, 2), roundTo(maximum, 2), *share, roundTo(supply, 2),
             plan::doseToApplyPerHa(*need, supply), plan::doseToApplyOnPlot(*need, supply, area), toSql(lime),
             toSql(magnesium), toSql(phosphorus), toSql(potassium), toSql(check), id});
    } else {
        // Without a need or with a maximum of 0 the nitrogen figures keep their values.
        run(m_st->get(Statements::WriteNeeds,
                      "UPDATE t_plan_nawozovy SET CaO_t = ?, MgO_t = ?, P2O5_t = ?, K2O_t = ?, N_bilans = ?"
                      " WHERE id = ?"),
            {toSql(lime), toSql(magnesium), toSql(phosphorus), toSql(potassium), toSql(check), id});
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

    // Natural applications of the plot with the fertiliser rows of its client and year; an
    // application without such a row brings nothing.
    double solid = 0, liquid = 0, allNatural = 0, effectiveSolid = 0, effectiveLiquid = 0;
    const QList<QVariantMap> natural = query(
        m_st->get(Statements::BalanceNatural,
                  "SELECT d.col_naw_natur_tn, d.id_term, n.col_Azot_tn, n.id_group_ob_przed, n.J, n.W"
                  " FROM t_plan_nawozovy_natural_detail d"
                  " JOIN t_plan_nawozovy t ON t.id = d.id_plan_nawozovy"
                  " JOIN t_list_natural n ON n.id = d.id_naw_natural AND n.id_info = t.id_info AND n.id_year = t.id_year"
                  " WHERE d.id_plan_nawozovy = ? ORDER BY d.id"),
        {id});
    for (const QVariantMap &a : natural) {
        const Value dose = val(a, "col_naw_natur_tn");
        const Value nPerT = val(a, "col_Azot_tn");
        if (!dose || !nPerT)
            continue;
        const double applied = *dose * *nPerT;
        allNatural += applied;
        // Groups 4 and 5 (slurry, liquid manure) are liquid; a fertiliser without a group
        // counts in the total only.
        const Value group = val(a, "id_group_ob_przed");
        if (!group)
            continue;
        const bool isLiquid = *group == 4 || *group == 5;
        const double effective = plan::effectiveNaturalN(*dose, *nPerT, a.value(QStringLiteral("id_term")).toInt(),
                                                         val(a, "J"), val(a, "W"));
        (isLiquid ? liquid : solid) += applied;
        (isLiquid ? effectiveLiquid : effectiveSolid) += effective;
    }
    effectiveSolid = roundTo(effectiveSolid, 2);
    effectiveLiquid = roundTo(effectiveLiquid, 2);

    // Mineral applications: nitrogen applied and the share the soil lets act.
    const QList<QVariantMap> mineral = query(
        m_st->get(Statements::BalanceMineral,
                  "SELECT sum(m.N * d.col_naw_mineral_tn_ga * ? / 100) AS N_rosl,"
                  " sum(d.col_naw_mineral_tn_ga * m.N / 100) AS All_kg_N"
                  " FROM t_plan_nawozovy_mineral_detail d"
                  " JOIN t_plan_nawozovy t ON t.id = d.id_plan_nawozovy"
                  " JOIN t_list_mineral_nitr_fert m ON m.id = d.id_naw_mineral AND m.id_info = t.id_info"
                  "   AND m.id_year = t.id_year"
                  " WHERE d.id_plan_nawozovy = ?"),
        {plot.value(QStringLiteral("coef_calc")), id});
    const double mineralEffective = plan::orZero(val(mineral.value(0), "N_rosl"));
    const double mineralApplied = plan::orZero(val(mineral.value(0), "All_kg_N"));

    const double effective = mineralEffective + effectiveSolid + effectiveLiquid;
    const Value cover = plan::coverage(effective, val(plot, "Field_6"), val(plot, "Field_3"));
    run(m_st->get(Statements::WriteBalance,
                  "UPDATE t_plan_nawozovy SET Daw_nn_N_st = ?, Daw_nn_N_pl = ?, Daw_nn_N_all = ?, N_nm_rosl = ?,"
                  " Daw_nm_N_all = ?, N_nn_s_rosl = ?, N_nn_p_rosl = ?, Field_5 = ?, Field_8 = ? WHERE id = ?"),
        {solid, liquid, allNatural, mineralEffective, mineralApplied, effectiveSolid, effectiveLiquid, effective,
         toSql(cover), id});
}

void PlotComputer::recalcPlot(qint64 id)
{
    Transaction tx(m_db);
    recalc_dz_pn(id);
    update_N_pn(id);
    tx.commit();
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
