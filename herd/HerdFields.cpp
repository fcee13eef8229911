/*
 * Holds the fixed name tables of the herd turnover: the housing systems with their fertiliser
 * lines, the head counts that drive the totals, and the pairs that map the herd dataset's lookup
 * fields to catalogue columns. Each table is a function-local static, built once on its first call
 * and returned by reference. Pointers into it, such as the one housingSystem returns, therefore
 * stay valid for the whole program. Shallow litter is the only system with two lines, manure and
 * then liquid manure, and only the open system is not limited to the count range. Two helpers
 * treat a missing or NULL value as empty and as 0.
 */
#include "herd/HerdFields.h"

namespace kes::herd {

const QList<HousingSystem> &housingSystems()
{
    static const QList<HousingSystem> systems{
        {QStringLiteral("gl_ob_col_sr"), QStringLiteral("G_c"), QStringLiteral("Głęboka ściółka"), true,
         {{QStringLiteral("gl_ob_prod_sz"), QStringLiteral("gl_ob_zaw"), QStringLiteral("gl_ob_prod_og"),
           QStringLiteral("gl_ob_og_v_naw"), QStringLiteral("gl_ob_sr_zaw")}}},
        {QStringLiteral("pl_ob_col_sr"), QStringLiteral("P_c"), QStringLiteral("Płytka ściółka"), true,
         {{QStringLiteral("pl_ob_prod_sz"), QStringLiteral("pl_ob_zaw"), QStringLiteral("pl_ob_prod_og"),
           QStringLiteral("pl_ob_og_v_naw"), QStringLiteral("pl_ob_sr_zaw")},
          // The same shallow-litter herd also gives liquid manure (m3).
          {QStringLiteral("pl_ob_g_prod_sz"), QStringLiteral("pl_ob_g_zaw"), QStringLiteral("pl_ob_g_prod_og"),
           QStringLiteral("pl_ob_g_og_v_naw"), QStringLiteral("pl_ob_g_sr_zaw")}}},
        {QStringLiteral("bz_col_sr"), QStringLiteral("Bz_c"), QStringLiteral("Bezściółkowo"), true,
         {{QStringLiteral("bz_gpo_sz"), QStringLiteral("bz_gpo_zaw"), QStringLiteral("bz_prod_og"),
           QStringLiteral("bz_og_v_naw"), QStringLiteral("bz_sr_zaw")}}},
        {QStringLiteral("so_col_sr"), QStringLiteral("So_c"), QStringLiteral("System otwarty"), false,
         {{QStringLiteral("So_od_sz"), QStringLiteral("So_od_zaw"), QStringLiteral("so_prod_og"),
           QStringLiteral("so_og_v_naw"), QStringLiteral("so_sr_zaw")}}},
    };
    return systems;
}

// The search is a linear pass over the four systems, compared case-insensitively. For example,
// "GL_OB_COL_SR" finds deep litter, while a name that is not a count field gives nullptr.
const HousingSystem *housingSystem(const QString &countField)
{
    for (const HousingSystem &s : housingSystems())
        if (s.count.compare(countField, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const QStringList &turnoverFields()
{
    static const QStringList fields{QStringLiteral("stan_na_pocz"), QStringLiteral("pr_z_ur"),
                                    QStringLiteral("pr_z_przek"),   QStringLiteral("pr_z_zakup"),
                                    QStringLiteral("roz_przek"),    QStringLiteral("roz_sprzed"),
                                    QStringLiteral("roz_pad"),      QStringLiteral("Il_mies_grup")};
    return fields;
}

// Each pair is the name of the lookup field in the herd dataset and then the t_type_animal column
// it reads. Only the open system's per-head production differs: the field So_od_sz reads the
// column So_od_prod_sz. The type's name is shown as type_animal_name.
const QList<QPair<QString, QString>> &typeLookups()
{
    static const QList<QPair<QString, QString>> lookups{
        {QStringLiteral("type_animal_name"), QStringLiteral("name")},
        {QStringLiteral("id_group_animal"), QStringLiteral("id_group_animal")},
        {QStringLiteral("coef_DJP"), QStringLiteral("coef_DJP")},
        {QStringLiteral("gl_ob_prod_sz"), QStringLiteral("gl_ob_prod_sz")},
        {QStringLiteral("gl_ob_zaw"), QStringLiteral("gl_ob_zaw")},
        {QStringLiteral("pl_ob_prod_sz"), QStringLiteral("pl_ob_prod_sz")},
        {QStringLiteral("pl_ob_zaw"), QStringLiteral("pl_ob_zaw")},
        {QStringLiteral("pl_ob_g_prod_sz"), QStringLiteral("pl_ob_g_prod_sz")},
        {QStringLiteral("pl_ob_g_zaw"), QStringLiteral("pl_ob_g_zaw")},
        {QStringLiteral("bz_gpo_sz"), QStringLiteral("bz_gpo_sz")},
        {QStringLiteral("bz_gpo_zaw"), QStringLiteral("bz_gpo_zaw")},
        {QStringLiteral("So_od_sz"), QStringLiteral("So_od_prod_sz")},
        {QStringLiteral("So_od_zaw"), QStringLiteral("So_od_zaw")},
        {QStringLiteral("G_c"), QStringLiteral("G_c")},
        {QStringLiteral("P_c"), QStringLiteral("P_c")},
        {QStringLiteral("Bz_c"), QStringLiteral("Bz_c")},
        {QStringLiteral("So_c"), QStringLiteral("So_c")},
    };
    return lookups;
}

// Both a QVariant with no value at all and a NULL database value count as empty.
bool isEmpty(const QVariant &v) { return !v.isValid() || v.isNull(); }

double orZero(const QVariant &v) { return isEmpty(v) ? 0.0 : v.toDouble(); }

} // namespace kes::herd
