/*
 * Builds the data module. It opens the existing encrypted database and hands that connection to
 * two queries and to every dataset. Each dataset is created through define, which owns it,
 * registers it under a lower-cased name and keeps creation order. Detail datasets are tied to a
 * master by paired key fields, and display lookups and one calculated field are added before any
 * dataset opens. The constructor opens only reference tables; openFertiliserLists and
 * connect_table open the rest later, and a restore calls them in that order. The destructor frees
 * the datasets before the connection they use.
 */
#include "DataModule.h"

#include "Messages.h"
#include "ProgramFolder.h"

namespace kes {

// Only a reference to the Messages object is kept, so that object must outlive the module.
TDM::TDM(Messages &messages, QObject *parent) : QObject(parent), m_messages(messages)
{
    setObjectName(QStringLiteral("DM"));
    // The file is opened only if it exists; a missing file is an error, never created.
    m_db = Database::open(ProgramFolder::databaseFile(), ProgramFolder::databaseKey());
    // The connection stays owned by m_db; the queries and datasets get only this raw pointer and
    // must not be used once the module is gone.
    Database *db = m_db.get();
    FDQuery.setDatabase(db);
    FDQueryReport.setDatabase(db);
    // The report query is set read-only; FDQuery is left writable.
    FDQueryReport.setReadOnly(true);

    // Arguments are the name the dataset is found by, the table it reads and the columns it is
    // ordered by; the client list is ordered by id.
    t_info_n_natur = define(QStringLiteral("t_info_n_natur"), QStringLiteral("t_info"), {QStringLiteral("id")});
    // The initial filter is the same expression resetClientFilter restores, so hidden clients stay
    // out until a search replaces it.
    t_info_n_natur->setFilter(QStringLiteral("chk_visible = 1"));
    t_info_n_natur->setFiltered(true);
    t_year = define(QStringLiteral("t_year"), QStringLiteral("t_year"), {QStringLiteral("id")});
    t_Woj = define(QStringLiteral("t_Woj"), QStringLiteral("t_Woj"), {QStringLiteral("id")});
    t_Pow = define(QStringLiteral("t_Pow"), QStringLiteral("t_Pow"), {QStringLiteral("code_woj")});
    // The district list follows the current client: its id_woj is matched against each district's
    // code_woj.
    t_Pow->setMaster(t_info_n_natur, {QStringLiteral("id_woj")}, {QStringLiteral("code_woj")});
    t_Gmina = define(QStringLiteral("t_Gmina"), QStringLiteral("t_Gmina"), {QStringLiteral("code_woj"), QStringLiteral("code_pow")});
    // Communes follow two master fields, paired by position: id_woj with code_woj and id_pow with
    // code_pow.
    t_Gmina->setMaster(t_info_n_natur, {QStringLiteral("id_woj"), QStringLiteral("id_pow")},
                       {QStringLiteral("code_woj"), QStringLiteral("code_pow")});
    // The kind of a commune, from the last digit of its register code: a town and the rural
    // commune around it often share a name within one district.
    t_Gmina->addCalculated(QStringLiteral("rodzaj"), [](const Dataset &ds, int row) -> QVariant {
        const QString code = ds.valueAt(row, QStringLiteral("Code")).toString();
        // The empty check comes first because back() needs at least one character.
        switch (code.isEmpty() ? 0 : int(code.back().unicode())) {
        case '1': return QStringLiteral("gmina miejska");
        case '2': return QStringLiteral("gmina wiejska");
        case '3': return QStringLiteral("gmina miejsko-wiejska");
        case '4': return QStringLiteral("miasto w gminie miejsko-wiejskiej");
        case '5': return QStringLiteral("obszar wiejski gminy miejsko-wiejskiej");
        case '8': return QStringLiteral("dzielnica");
        case '9': return QStringLiteral("delegatura");
        // A code ending in any other character, such as 6 or 7, gets a null value rather than a
        // text.
        default: return QVariant();
        }
    });
    // Names shown for the client's year and units; districts and communes are looked up among
    // those of the client's voivodeship (and district) only.
    t_info_n_natur->addLookup({QStringLiteral("year"), QStringLiteral("id_year"), t_year, QStringLiteral("id"), QStringLiteral("year")});
    t_info_n_natur->addLookup({QStringLiteral("Woj_name"), QStringLiteral("id_woj"), t_Woj, QStringLiteral("code_woj"), QStringLiteral("name_woj")});
    t_info_n_natur->addLookup({QStringLiteral("Pow_name"), QStringLiteral("id_pow"), t_Pow, QStringLiteral("code_pow"), QStringLiteral("name")});
    t_info_n_natur->addLookup({QStringLiteral("Gmina_name"), QStringLiteral("id_place"), t_Gmina, QStringLiteral("id"), QStringLiteral("Name")});

    // Master and detail field lists pair by position. clientYear with infoYear links the client's
    // id to id_info and id_year to id_year; yearClient with yearInfo is the same link listed year
    // first.
    const QStringList clientYear{QStringLiteral("id"), QStringLiteral("id_year")};
    const QStringList infoYear{QStringLiteral("id_info"), QStringLiteral("id_year")};
    const QStringList yearClient{QStringLiteral("id_year"), QStringLiteral("id")};
    const QStringList yearInfo{QStringLiteral("id_year"), QStringLiteral("id_info")};

    t_obrot_stada = define(QStringLiteral("t_obrot_stada"), QStringLiteral("t_obrot_stada"),
                           {QStringLiteral("id_info"), QStringLiteral("id_year"), QStringLiteral("id_type_animal")});
    t_obrot_stada->setMaster(t_info_n_natur, clientYear, infoYear);
    // Animal types have no master: every row is read, ordered by group and then id.
    t_type_animal = define(QStringLiteral("t_type_animal"), QStringLiteral("t_type_animal"),
                           {QStringLiteral("id_group_animal"), QStringLiteral("id")});
    t_group_animal = define(QStringLiteral("t_group_animal"), QStringLiteral("t_group_animal"), {QStringLiteral("id")});
    t_nitr_fert_by_time = define(QStringLiteral("t_nitr_fert_by_time"), QStringLiteral("t_nitr_fert_by_time"), {QStringLiteral("id")});
    t_list_natural = define(QStringLiteral("t_list_natural"), QStringLiteral("t_list_natural"),
                            {QStringLiteral("id_year"), QStringLiteral("id_info"), QStringLiteral("id_natural_fert")});
    t_list_natural->setMaster(t_info_n_natur, yearClient, yearInfo);
    t_natural_calc_hl = define(QStringLiteral("t_natural_calc_hl"), QStringLiteral("t_natural_calc_hl"), {QStringLiteral("id")});
    // The dataset name differs from its table, so dataset("t_list_mineral") finds it and the table
    // name does not.
    t_list_mineral = define(QStringLiteral("t_list_mineral"), QStringLiteral("t_list_mineral_nitr_fert"),
                            {QStringLiteral("id_year"), QStringLiteral("id_info")});
    t_list_mineral->setMaster(t_info_n_natur, yearClient, yearInfo);
    t_list_natural_sprav = define(QStringLiteral("t_list_natural_sprav"), QStringLiteral("t_list_natural_sprav"), {QStringLiteral("id")});
    t_list_mineral_sprav = define(QStringLiteral("t_list_mineral_sprav"), QStringLiteral("t_list_mineral_sprav"), {QStringLiteral("id")});
    t_natural_fert = define(QStringLiteral("t_natural_fert"), QStringLiteral("t_natural_fert"), {QStringLiteral("id")});
    t_group_ob_przed = define(QStringLiteral("t_group_ob_przed"), QStringLiteral("t_group_ob_przed"), {QStringLiteral("id")});
    t_contract = define(QStringLiteral("t_contract"), QStringLiteral("t_contract"), {QStringLiteral("id_year"), QStringLiteral("id_info")});
    t_contract->setMaster(t_info_n_natur, yearClient, yearInfo);
    t_contract_detail = define(QStringLiteral("t_contract_detail"), QStringLiteral("t_contract_detail"), {QStringLiteral("id_contract")});
    // A second level of the chain: contract details follow the current contract, which follows the
    // current client and year.
    t_contract_detail->setMaster(t_contract, {QStringLiteral("id")}, {QStringLiteral("id_contract")});
    t_plan_nawozovy = define(QStringLiteral("t_plan_nawozovy"), QStringLiteral("t_plan_nawozovy"), {QStringLiteral("id_year"), QStringLiteral("id_info")});
    t_plan_nawozovy->setMaster(t_info_n_natur, yearClient, yearInfo);
    t_plan_nawozovy_natural = define(QStringLiteral("t_plan_nawozovy_natural"), QStringLiteral("t_plan_nawozovy_natural_detail"),
                                     {QStringLiteral("id_plan_nawozovy")});
    // Natural and mineral plan details both follow the current plan row, through its id matched
    // against id_plan_nawozovy.
    t_plan_nawozovy_natural->setMaster(t_plan_nawozovy, {QStringLiteral("id")}, {QStringLiteral("id_plan_nawozovy")});
    t_plan_nawozovy_mineral = define(QStringLiteral("t_plan_nawozovy_mineral"), QStringLiteral("t_plan_nawozovy_mineral_detail"),
                                     {QStringLiteral("id_plan_nawozovy")});
    t_plan_nawozovy_mineral->setMaster(t_plan_nawozovy, {QStringLiteral("id")}, {QStringLiteral("id_plan_nawozovy")});
    t_term = define(QStringLiteral("t_term"), QStringLiteral("t_term"), {QStringLiteral("id")});
    t_Culture = define(QStringLiteral("t_Culture"), QStringLiteral("t_culture"), {QStringLiteral("uprawa")});
    // t_unit_N reads a different table from t_Culture, though the two names look alike.
    t_unit_N = define(QStringLiteral("t_unit_N"), QStringLiteral("t_cultur"), {QStringLiteral("id")});
    t_type_plant = define(QStringLiteral("t_type_plant"), QStringLiteral("t_type_plant"), {QStringLiteral("id")});
    t_soil_category = define(QStringLiteral("t_soil_category"), QStringLiteral("t_soil_category"), {QStringLiteral("id")});
    t_content_comp = define(QStringLiteral("t_content_comp"), QStringLiteral("t_content_comp"), {QStringLiteral("id")});
    t_type_acidity = define(QStringLiteral("t_type_acidity"), QStringLiteral("t_type_acidity"), {QStringLiteral("id")});
    t_quantity_n_after_legumes = define(QStringLiteral("t_quantity_n_after_legumes"), QStringLiteral("t_quantity_n_after_legumes"),
                                        {QStringLiteral("id")});
    t_max_n_all = define(QStringLiteral("t_max_n_all"), QStringLiteral("t_max_n_all"), {QStringLiteral("id")});
    // Names shown for a plot's codes; the plot dialog edits the plot through them.
    auto lookup = [](Dataset *ds, const char *name, const char *key, Dataset *ref, const char *refKey, const char *result) {
        ds->addLookup({QLatin1String(name), QLatin1String(key), ref, QLatin1String(refKey), QLatin1String(result)});
    };
    lookup(t_plan_nawozovy, "uprawa", "id_uprawa", t_Culture, "id", "uprawa");
    lookup(t_plan_nawozovy, "uprawa_coef_CaO", "id_uprawa", t_Culture, "id", "CaO_coef");
    lookup(t_plan_nawozovy, "type_plant", "id_type_plant", t_type_plant, "id", "name");
    // type_plant and rodz_rosliny show the same column of the same row: two names for one value.
    lookup(t_plan_nawozovy, "rodz_rosliny", "id_type_plant", t_type_plant, "id", "name");
    lookup(t_plan_nawozovy, "rodz_rosliny_coef", "id_type_plant", t_type_plant, "id", "res");
    lookup(t_plan_nawozovy, "kat_gleby", "id_kat_gleby", t_soil_category, "id", "name");
    lookup(t_plan_nawozovy, "kat_gleby_coef", "id_kat_gleby", t_soil_category, "id", "res");
    lookup(t_plan_nawozovy, "Zaw_P2O5", "id_z_P2O5", t_content_comp, "id", "name");
    lookup(t_plan_nawozovy, "Zaw_K2O", "id_z_K2O", t_content_comp, "id", "name");
    lookup(t_plan_nawozovy, "Zaw_Mg", "id_z_Mg", t_content_comp, "id", "name");
    lookup(t_plan_nawozovy, "Kwas_pH", "id_z_pH", t_type_acidity, "id", "name");
    lookup(t_plan_nawozovy, "rod_przed", "id_rod_przed", t_quantity_n_after_legumes, "id", "name");
    // The previous-fertiliser name is looked up in t_list_natural, which is itself a detail of the
    // client dataset.
    lookup(t_plan_nawozovy, "ob_przed", "id_ob_przed", t_list_natural, "id", "name");
    lookup(t_plan_nawozovy_natural, "term", "id_term", t_term, "id", "name_term");
    lookup(t_plan_nawozovy_natural, "naw_natural", "id_naw_natural", t_list_natural, "id", "name");
    lookup(t_plan_nawozovy_mineral, "term", "id_term", t_term, "id", "name_term");
    lookup(t_plan_nawozovy_mineral, "naw_mineral", "id_naw_mineral", t_list_mineral, "id", "Name");
    // Two lookups through the same id_naw_mineral give the fertiliser's name and its N value.
    lookup(t_plan_nawozovy_mineral, "naw_mineral_N", "id_naw_mineral", t_list_mineral, "id", "N");

    t_Plita = define(QStringLiteral("t_Plita"), QStringLiteral("t_plita_obornika"), {QStringLiteral("id_year"), QStringLiteral("id_info")});
    t_Plita->setMaster(t_info_n_natur, yearClient, yearInfo);

    // Reference datasets opened while the module is created.
    for (Dataset *ds : {t_nitr_fert_by_time, t_type_plant, t_soil_category, t_content_comp, t_type_acidity,
                        t_quantity_n_after_legumes, t_term, t_Culture, t_group_ob_przed})
        ds->open();
}

TDM::~TDM()
{
    // Datasets are children of the module; they go before the connection.
    qDeleteAll(m_ordered);
    // m_db is a member, so the connection is destroyed only after this body has run.
    m_ordered.clear();
}

Dataset *TDM::define(const QString &name, const QString &table, const QStringList &order)
{
    // Passing this as parent ties each dataset's life to the module as well as to m_ordered.
    auto *ds = new Dataset(m_db.get(), name, table, this);
    ds->setOrder(order);
    // The key is lower-cased, so dataset("T_YEAR") and dataset("t_year") return the same dataset.
    m_byName.insert(name.toLower(), ds);
    // m_ordered keeps creation order, which the destructor and datasets() callers rely on.
    m_ordered << ds;
    return ds;
}

// An unknown name gives nullptr, which callers must check.
Dataset *TDM::dataset(const QString &name) const { return m_byName.value(name.toLower(), nullptr); }

void TDM::openFertiliserLists()
{
    // Restore calls this before connect_table, which opens the same four lists again among the
    // others.
    for (Dataset *ds : {t_list_natural, t_list_mineral, t_list_natural_sprav, t_list_mineral_sprav})
        ds->open();
}

void TDM::connect_table()
{
    // Each listed dataset is opened with its master links and filters already set by the
    // constructor.
    for (Dataset *ds : {t_info_n_natur, t_obrot_stada, t_list_natural, t_list_mineral, t_list_natural_sprav,
                        t_list_mineral_sprav, t_plan_nawozovy, t_plan_nawozovy_natural, t_plan_nawozovy_mineral, t_Pow,
                        t_Woj, t_Gmina, t_year, t_group_animal, t_type_animal, t_nitr_fert_by_time, t_unit_N, t_term,
                        t_max_n_all, t_group_ob_przed, t_natural_fert, t_contract, t_contract_detail})
        ds->open();
    // Created by the migration chain; an old database may not have them.
    for (Dataset *ds : {t_natural_calc_hl, t_Plita}) {
        try {
            // An exception from open is dropped, so the remaining dataset and the caller go on.
            ds->open();
        } catch (const std::exception &) {
        }
    }
}

} // namespace kes
