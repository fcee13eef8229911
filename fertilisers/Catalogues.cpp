/*
 * Hands out codes for new natural catalogue entries and wires that into the catalogue dataset
 * once. It also deletes the current catalogue entry after the user confirms.
 */
#include "fertilisers/Catalogues.h"

#include "DataModule.h"
#include "Messages.h"
#include "fertilisers/Purchases.h"

namespace kes::fert {

qint64 nextNaturalCatalogueCode(Database &db)
{
    // Ranges 30000..39999, then 300000..399999, and so on: every code begins with 3.
    for (qint64 low = 30000; low < Q_INT64_C(300000000000000); low *= 10) {
        // Each range ends at four thirds of its start. The first range whose largest code lies
        // below its end yields that code plus one, or its start when empty. Example: a largest
        // code of 39999 gives 40000, which equals end, so the search moves on to 300000.
        const qint64 end = low / 3 * 4; // 30000 -> 40000
        const QVariant largest = db.scalar(
            QStringLiteral("select max(id) from t_list_natural_sprav where id >= ? and id < ?"), {low, end});
        const qint64 next = largest.isNull() ? low : largest.toLongLong() + 1;
        if (next < end)
            return next;
    }
    // Reached only once every range below the loop bound is full.
    return db.scalar(QStringLiteral("select ifnull(max(id), 0) + 1 from t_list_natural_sprav")).toLongLong();
}

void installCatalogueReactions(TDM &dm)
{
    prepareDatasets(dm);
    static const char *Installed = "kes_catalogue_reactions";
    Dataset *ds = dm.t_list_natural_sprav;
    // The property marks the dataset as already wired, so a repeated call does not connect a
    // second handler; prepareDatasets still runs on every call.
    if (ds->property(Installed).toBool())
        return;
    ds->setProperty(Installed, true);
    QObject::connect(ds, &Dataset::newRecord, ds, [&dm, ds] {
        ds->setValue(QStringLiteral("id"), nextNaturalCatalogueCode(dm.db()));
    });
}

bool deleteCatalogueEntry(TDM &dm, bool natural)
{
    Dataset *ds = natural ? dm.t_list_natural_sprav : dm.t_list_mineral_sprav;
    // A closed or empty dataset, or a declined confirmation, deletes nothing and returns false.
    if (!ds->isOpen() || ds->isEmpty())
        return false;
    if (!dm.messages().confirm(QStringLiteral("Czy na pewno chcesz usunąć informacje?")))
        return false;
    ds->remove();
    return true;
}

} // namespace kes::fert
