#include "storage/Plita.h"

#include "DataModule.h"
#include "Messages.h"
#include "Utils_prog.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <cmath>

namespace kes::storage {

namespace {

// The sizing statement. Every answer is a bound parameter; only this fixed text is run.
//
// Innermost, per herd row of the client and year: livestock units per housing system
// (deep litter only when it goes onto the slab, open system only when its droppings go
// onto the slab and only for the grazing groups), the coefficient set (cattle switch to
// the beef set 2 when beef cattle predominate, with the multiplier 1) and the correction
// factors of the answers; then the manure (X1), liquid-manure (X2) and slurry (X3)
// volumes. Rows with no volume (a group without a set) drop out. Outside: the sums, the
// norms per DJP and the sizes, with 0.15 m3 of rain water per m2 of uncovered run and
// half the processed share taken off.
const char *const kSizingSql = R"(select DJP_all_ob, pow_pl_ob, DJP_all_gnka, pow_zb_gnka, DJP_bz, pow_zb_gnca, X1, X2, X3,
round( DJP_all_ob * pow_pl_ob ,2) as X1_1,
round(DJP_all_ob * pow_zb_gnka ,2) as X1_2,
round((DJP_bz) * pow_zb_gnca,2) as X1_3,
case when X1 = 0.00 then 0.00 else round((X1 * k_H1 / W),2) end as X2_1,
case when X2 = 0.00 then 0.00 else round(((X2 + k_G2) * k_H2),2) end as X2_2,
case when X3 = 0 then 0.00 else round(((X3 + k_G3) * k_H3),2) end  as X2_3,
case when X1 = 0.00 then 0.00 else round((X1 * k_U1 * k_H1 / W),2) end as X3_1,
case when X2 = 0.00 then 0.00 else round((X2 + k_G2) * k_U2*k_H2,2) end as X3_2,
case when X3 = 0 then 0.00 else round((X3 + k_G3) * k_U3*k_H3,2) end as X3_3
from (
select  k_G2, k_G3, k_H1, k_H2, k_H3, W, k_U1, k_U2, k_U3,
case when sum(DJP_pl_ob + DJP_gl_ob + DJP_so) is null then 0.00 else sum(DJP_pl_ob + DJP_gl_ob + DJP_so) end as DJP_all_ob,
case when avg(3.5) is null then 0.00 else avg(3.5) end as pow_pl_ob,
case when sum(DJP_pl_ob + DJP_gl_ob + DJP_so) is null then 0.00 else sum(DJP_pl_ob + DJP_gl_ob + DJP_so) end as DJP_all_gnka,
case when avg(3.0) is null then 0.00 else avg(3.0) end as pow_zb_gnka,
case when sum(DJP_bz) is null then 0.00 else sum(DJP_bz) end as DJP_bz,
case when avg(10.0) is null then 0.00 else avg(10.0) end as pow_zb_gnca,
case when sum(X1) is null then 0.00 else sum(X1) end as X1,
case when sum(X2) is null then 0.00 else sum(X2) end as X2,
case when sum(X3) is null then 0.00 else sum(X3) end as X3
from
(select *,
(round(coef_PO * A * D *  coef_plita_calc * (DJP_pl_ob + DJP_gl_ob + DJP_so),2)) as X1,
(round(coef_ZnGke * B * F * coef_plita_calc * ( DJP_pl_ob + DJP_gl_ob + DJP_so),2)) as X2,
(round(coef_ZnGce * C * E * F *  coef_plita_calc * (DJP_bz),2)) as X3
from (select t_ge.id, t_ge.name as name_group, t_te.name as name_animal, case when :C3 = 1 and t_ge.id in (1,2) then 1 else t_te.coef_plita_calc end as coef_plita_calc,
t_cvc.coef_po, t_cvc.coef_ZnGke,t_cvc.coef_ZnGce,t_cvc.coef_ZnGke_drob,
case when t_os.pl_ob_col_sr * t_te.coef_DJP is null then 0.00 else t_os.pl_ob_col_sr * t_te.coef_DJP end as DJP_pl_ob,
case when :C1 = 1 then case when t_os.gl_ob_col_sr * t_te.coef_DJP is null then 0.00 else t_os.gl_ob_col_sr * t_te.coef_DJP end else 0.00 end as DJP_gl_ob,
case when (t_ge.id in (1,2,3,4,5,16,17,20,21,22,28)) and :C2 = 1 then case when (t_os.so_col_sr * t_te.coef_DJP) is null then 0.00 else t_os.so_col_sr * t_te.coef_DJP end else 0.00 end as DJP_so,
case when t_os.bz_col_sr * t_te.coef_DJP is null then 0.00 else t_os.bz_col_sr * t_te.coef_DJP end as DJP_bz,
case when  :C4 = 1  then t_cvc.A else 1 end as A,
case when  :C4 = 1  then t_cvc.B else 1 end as B,
case when  :C4 = 1  then t_cvc.C else 1 end as C,
case when  :C5 = 1 and t_ge.id in (3,19,29) then t_cvc.D else 1 end as D,
case when  :C6 = 1 then t_cvc.E else 1 end as E,
case when  :C7 = 1 then t_cvc.F else 1 end as F,
:G2*0.15 as k_G2,
:G3*0.15 as k_G3,
1-0.5*:H1/100 as k_H1,
1 as k_H2,
1-0.5*:H3/100 as k_H3,
:W as W,
1-1.0*:U1/100 as k_U1,
1-1.0*:U2/100 as k_U2,
1-1.0*:U3/100 as k_U3
from t_obrot_stada t_os
left join t_type_animal t_te on t_te.id = t_os.id_type_animal
left join t_group_animal t_ge on t_ge.id = t_te.id_group_animal
left join t_container_volume_coef t_cvc on t_cvc.id = (case when t_ge.id in (1,2) then (case when :C3 = 1 then 2 else 1 end) else t_ge.id_container_volume_coef end)
where t_os.id_year = :Y and t_os.id_info = :I
) where X1 >0 or X2 > 0 or X3 > 0 )))";

// Statement columns in the order of the stored results X1_1 .. X1_15: the three objects'
// units, then their norms, sizes by the norm, sizes needed and sizes after sales.
const char *const kResultColumns[15] = {"DJP_all_ob", "DJP_all_gnka", "DJP_bz",  "pow_pl_ob", "pow_zb_gnka",
                                        "pow_zb_gnca", "X1_1",         "X1_2",    "X1_3",      "X2_1",
                                        "X2_2",        "X2_3",         "X3_1",    "X3_2",      "X3_3"};

const char *const kWholeAnswers[] = {"G2", "G3", "H1", "H3", "U1", "U2", "U3"};

QString resultColumn(int i) { return QStringLiteral("X1_%1").arg(i + 1); }

} // namespace

qint64 wholeNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return 0;
    // Round to nearest with ties to even (the default rounding mode).
    const double whole = std::nearbyint(kes::toFloat(value));
    // 2^63 is the first double past the largest qint64; converting it or more is undefined.
    if (!(std::fabs(whole) < 9223372036854775808.0))
        throw kes::ConvertError(QStringLiteral("Wartość %1 jest poza zakresem liczb całkowitych.")
                                    .arg(kes::formatFloat(QStringLiteral("0.##"), kes::toFloat(value))));
    return qint64(whole);
}

PlitaInputs plitaInputsOf(const kes::Dataset &plita)
{
    PlitaInputs in;
    for (int i = 0; i < 8; ++i)
        in.chk[size_t(i)] = int(wholeNumber(plita.value(QStringLiteral("chk_%1").arg(i + 1)))); // 1 or 0
    in.G2 = wholeNumber(plita.value(QStringLiteral("G2")));
    in.G3 = wholeNumber(plita.value(QStringLiteral("G3")));
    in.H1 = wholeNumber(plita.value(QStringLiteral("H1")));
    in.H2 = 1;
    in.H3 = wholeNumber(plita.value(QStringLiteral("H3")));
    in.U1 = wholeNumber(plita.value(QStringLiteral("U1")));
    in.U2 = wholeNumber(plita.value(QStringLiteral("U2")));
    in.U3 = wholeNumber(plita.value(QStringLiteral("U3")));
    const QVariant w = plita.value(QStringLiteral("W"));
    in.W = w.isNull() ? 0.0 : kes::toFloat(w, QStringLiteral("W"));
    return in;
}

PlitaResults computePlita(kes::Database &db, qint64 idInfo, qint64 idYear, const PlitaInputs &in)
{
    // The height enters the statement at two decimals, as it is shown.
    const double w = kes::roundTo(in.W, 2);
    if (w == 0.0)
        throw HeightZeroError();
    kes::Statement st(db, QString::fromUtf8(kSizingSql));
    for (int i = 0; i < 7; ++i)
        st.bind(QStringLiteral("C%1").arg(i + 1), in.chk[size_t(i)]);
    st.bind(QStringLiteral("G2"), in.G2);
    st.bind(QStringLiteral("G3"), in.G3);
    st.bind(QStringLiteral("H1"), in.H1);
    st.bind(QStringLiteral("H3"), in.H3);
    st.bind(QStringLiteral("U1"), in.U1);
    st.bind(QStringLiteral("U2"), in.U2);
    st.bind(QStringLiteral("U3"), in.U3);
    st.bind(QStringLiteral("W"), w);
    st.bind(QStringLiteral("Y"), idYear);
    st.bind(QStringLiteral("I"), idInfo);
    PlitaResults out{};
    if (!st.step()) // an aggregate over no rows still gives one row
        return out;
    for (int i = 0; i < 15; ++i) {
        const QString column = QString::fromLatin1(kResultColumns[i]);
        // Stored as shown, "#0.#0": two decimals.
        out[size_t(i)] = kes::roundTo(kes::toFloat(st.value(column), column), 2);
    }
    return out;
}

void Recalc_plita(kes::TDM &dm, qint64 idInfo, qint64 idYear, const PlitaInputs &in)
{
    kes::Database &db = dm.db();
    kes::Dataset *plita = dm.t_Plita;
    // What the user typed is stored with the results.
    if (plita && plita->isOpen() && plita->isEditing())
        plita->post();
    const PlitaResults results = computePlita(db, idInfo, idYear, in);

    kes::Transaction tr(db);
    const QVariant id = db.scalar(QStringLiteral("select id from t_plita_obornika where id_info = ? and id_year = ? "
                                                 "order by id limit 1"),
                                  {idInfo, idYear});
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < 15; ++i) {
        sets << resultColumn(i) + QStringLiteral(" = ?");
        values << results[size_t(i)];
    }
    if (id.isNull()) {
        db.exec(QStringLiteral("insert into t_plita_obornika (id_info, id_year) values (?, ?)"), {idInfo, idYear});
        values << db.lastInsertId();
    } else {
        values << id;
    }
    db.exec(QStringLiteral("update t_plita_obornika set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where id = ?"),
            values);
    tr.commit();
    if (plita && plita->isOpen())
        plita->refresh();
}

bool saveAndRecalc(kes::TDM &dm, qint64 idInfo, qint64 idYear)
{
    kes::Dataset *plita = dm.t_Plita;
    if (!plita || !plita->isOpen())
        return false;
    if (plita->isEditing()) {
        const QVariant w = plita->value(QStringLiteral("W"));
        if (w.isNull() || kes::roundTo(kes::toFloat(w, QStringLiteral("W")), 2) == 0.0) {
            dm.messages().information(kHeightZeroMessage);
            return false;
        }
        for (const char *field : kWholeAnswers)
            if (plita->isNull(QLatin1String(field)))
                plita->setValue(QLatin1String(field), 0);
        plita->post();
    }
    if (plita->isEmpty()) {
        // No row for the client and year: the page was first shown for another client. The
        // row is started with the suggested height, as showing the page starts it, and the
        // answers can be typed.
        plita->append();
        plita->setValue(QStringLiteral("W"), 2);
        dm.messages().information(kHeightZeroMessage);
        return false;
    }
    try {
        Recalc_plita(dm, idInfo, idYear, plitaInputsOf(*plita));
    } catch (const HeightZeroError &e) {
        // A stored row whose height was cleared elsewhere: its results stay as they were.
        dm.messages().information(e.message());
        return false;
    }
    return true;
}

} // namespace kes::storage
