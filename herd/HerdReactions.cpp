#include "herd/HerdReactions.h"

#include "DataModule.h"
#include "Messages.h"
#include "Utils_prog.h"
#include "herd/HerdFields.h"

#include <QScopeGuard>
#include <cmath>

namespace kes::herd {

namespace {
const QString ReactionsName = QStringLiteral("herdReactions");

qint64 count(const Dataset &ds, const QString &field)
{
    const QVariant v = ds.value(field);
    return isEmpty(v) ? 0 : v.toLongLong();
}
} // namespace

double roundDerived(double raw) { return roundTo(raw, 2); }

double roundShifted(double raw) { return roundTo(raw + 0.001, 2); }

bool isWholeYear(double months)
{
    const double lower = std::floor(months);
    const double rest = months - lower;
    double whole = rest < 0.5 ? lower : lower + 1;
    if (rest == 0.5)
        whole = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return whole == 12.0;
}

HerdReactions::HerdReactions(TDM &dm) : QObject(&dm), m_dm(dm)
{
    setObjectName(ReactionsName);
    Dataset *ds = dm.t_obrot_stada;
    // The counts recompute whenever they are written, also with the value they already
    // hold: entering a count again is how a row takes up the type's current coefficients
    // (and the months written by the type choice may equal the previous type's).
    const auto onWrite = Dataset::Trigger::OnWrite;
    for (const QString &f : turnoverFields())
        ds->setFieldReaction(f, [this](Dataset &d) { t_herd_turnoverChange(d); }, onWrite);
    ds->setFieldReaction(QStringLiteral("stan_na_kon"), [this](Dataset &d) { t_obrot_stadastan_na_konChange(d); }, onWrite);
    for (const HousingSystem &s : housingSystems())
        ds->setFieldReaction(s.count, [this, &s](Dataset &d) { housingChange(d, s); }, onWrite);
    // Another type brings another livestock-unit factor: the units follow at once, wherever
    // the type was chosen. The production waits for the housing counts, as it always does.
    ds->setFieldReaction(QStringLiteral("id_type_animal"), [this](Dataset &d) {
        if (!isEmpty(d.value(QStringLiteral("stan_sr"))))
            setLivestockUnits(d);
    });
    connect(ds, &Dataset::newRecord, this, &HerdReactions::t_obrot_stadaNewRecord);
    connect(ds, &Dataset::afterEdit, this, &HerdReactions::rememberHousingCounts);
    connect(ds, &Dataset::afterInsert, this, &HerdReactions::rememberHousingCounts);
    connect(ds, &Dataset::afterPost, this, &HerdReactions::storageSaveEnabled);
}

bool HerdReactions::simplifiedTurnover() const
{
    const Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty())
        return false;
    return orZero(client->value(QStringLiteral("Ob_s_view"))) != 0;
}

void HerdReactions::t_herd_turnoverChange(Dataset &ds)
{
    const qint64 admissions = count(ds, QStringLiteral("pr_z_zakup")) + count(ds, QStringLiteral("pr_z_przek"))
                              + count(ds, QStringLiteral("pr_z_ur"));
    ds.setValue(QStringLiteral("pr_razem"), admissions);
    const qint64 disposals = count(ds, QStringLiteral("roz_sprzed")) + count(ds, QStringLiteral("roz_przek"))
                             + count(ds, QStringLiteral("roz_pad"));
    ds.setValue(QStringLiteral("roz_razem"), disposals);
    // In the simplified form the end stock is whatever was stored; otherwise it follows
    // from the turnover (a negative result is kept: the record is the adviser's to fix).
    if (!simplifiedTurnover())
        ds.setValue(QStringLiteral("stan_na_kon"), count(ds, QStringLiteral("stan_na_pocz")) + admissions - disposals);

    const double start = double(count(ds, QStringLiteral("stan_na_pocz")));
    const double end = double(count(ds, QStringLiteral("stan_na_kon")));
    const double months = orZero(ds.value(QStringLiteral("Il_mies_grup")));
    const bool wholeYear = isWholeYear(months);
    // Throughput stock: the animals that passed through the group during the year.
    const double throughput = wholeYear ? (start + end) / 2 : double(disposals) + (end - start) / 2;
    ds.setValue(QStringLiteral("przelotow"), roundDerived(throughput));
    const double averageStock = wholeYear ? start / 2 + end / 2
                                          : months * orZero(ds.value(QStringLiteral("przelotow"))) / 12;
    ds.setValue(QStringLiteral("stan_sr"), roundDerived(averageStock));
    setLivestockUnits(ds);
}

void HerdReactions::t_obrot_stadastan_na_konChange(Dataset &ds)
{
    const double start = double(count(ds, QStringLiteral("stan_na_pocz")));
    const double end = double(count(ds, QStringLiteral("stan_na_kon")));
    const double months = orZero(ds.value(QStringLiteral("Il_mies_grup")));
    const double averageStock = isWholeYear(months) ? start / 2 + end / 2
                                                    : orZero(ds.value(QStringLiteral("przelotow"))) * months / 12;
    ds.setValue(QStringLiteral("stan_sr"), roundDerived(averageStock));
    setLivestockUnits(ds);
}

void HerdReactions::setLivestockUnits(Dataset &ds)
{
    // Without a type (no coefficient yet) the livestock units are unknown, not 0.
    const QVariant coef = ds.value(QStringLiteral("coef_DJP"));
    if (isEmpty(coef)) {
        ds.setValue(QStringLiteral("col_DJP"), QVariant());
        return;
    }
    ds.setValue(QStringLiteral("col_DJP"), roundShifted(orZero(ds.value(QStringLiteral("stan_sr"))) * coef.toDouble()));
}

void HerdReactions::housingChange(Dataset &ds, const HousingSystem &system)
{
    if (m_restoring)
        return;
    const QVariant entered = ds.value(system.count);
    const double heads = orZero(entered);
    if (system.limited && (heads < 0 || heads > MaxHousingCount)) {
        refuse(ds, system,
               QStringLiteral("Wartość %1 pola „%2” jest poza zakresem od 0 do %3.")
                   .arg(formatFloat(QStringLiteral("0.##"), heads), system.caption,
                        formatFloat(QStringLiteral("0"), MaxHousingCount)));
        return;
    }
    // All coefficients first: a system is computed whole or not at all. No heads need no
    // coefficients (everything is 0).
    if (heads != 0) {
        for (const HousingLine &line : system.lines) {
            if (isEmpty(ds.value(line.perHead)) || isEmpty(ds.value(line.content))) {
                const QVariant type = ds.value(QStringLiteral("type_animal_name"));
                refuse(ds, system,
                       isEmpty(ds.value(QStringLiteral("id_type_animal")))
                           ? QStringLiteral("Najpierw wybierz rodzaj zwierząt.")
                           : QStringLiteral("Rodzaj zwierząt „%1” nie ma współczynników produkcji nawozu dla systemu „%2”.")
                                 .arg(type.toString(), system.caption));
                return;
            }
        }
    }
    for (const HousingLine &line : system.lines) {
        ds.setValue(line.production, roundShifted(heads * orZero(ds.value(line.perHead))));
        // Nitrogen and average content use the production as stored (already rounded).
        const double production = orZero(ds.value(line.production));
        ds.setValue(line.nitrogen, roundShifted(production * orZero(ds.value(line.content))));
        const double nitrogen = orZero(ds.value(line.nitrogen));
        ds.setValue(line.average, production != 0 ? roundShifted(nitrogen / production) : 0.0);
    }
    m_previous.insert(system.count.toLower(), entered);
}

void HerdReactions::refuse(Dataset &ds, const HousingSystem &system, const QString &message)
{
    {
        m_restoring = true;
        const auto restored = qScopeGuard([this] { m_restoring = false; });
        ds.setValue(system.count, m_previous.value(system.count.toLower()));
    }
    m_dm.messages().error(message);
}

void HerdReactions::rememberHousingCounts()
{
    m_previous.clear();
    for (const HousingSystem &s : housingSystems())
        m_previous.insert(s.count.toLower(), m_dm.t_obrot_stada->value(s.count));
}

void HerdReactions::t_obrot_stadaNewRecord()
{
    const Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty())
        return;
    Dataset *ds = m_dm.t_obrot_stada;
    ds->setValue(QStringLiteral("id_year"), client->value(QStringLiteral("id_year")));
    ds->setValue(QStringLiteral("id_info"), client->value(QStringLiteral("id")));
}

HerdReactions *installHerdReactions(TDM &dm)
{
    if (auto *installed = dm.findChild<HerdReactions *>(ReactionsName, Qt::FindDirectChildrenOnly))
        return installed;
    Dataset *ds = dm.t_obrot_stada;
    // The computations read the coefficients through these lookups, so they always use
    // the catalogue's current values.
    for (const auto &[name, column] : typeLookups())
        if (!ds->lookup(name))
            ds->addLookup({name, QStringLiteral("id_type_animal"), dm.t_type_animal, QStringLiteral("id"), column});
    if (!ds->lookup(QStringLiteral("group_animal_name")))
        ds->addLookup({QStringLiteral("group_animal_name"), QStringLiteral("id_group_animal"), dm.t_group_animal,
                       QStringLiteral("id"), QStringLiteral("name")});
    // The type drop-down of the animal dialog lists each type with its group.
    if (!dm.t_type_animal->lookup(QStringLiteral("group_animal_name")))
        dm.t_type_animal->addLookup({QStringLiteral("group_animal_name"), QStringLiteral("id_group_animal"),
                                     dm.t_group_animal, QStringLiteral("id"), QStringLiteral("name")});
    return new HerdReactions(dm);
}

} // namespace kes::herd
