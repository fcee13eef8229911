#pragma once
// The data module: the single connection, one dataset per table that the pages
// edit or look up, the scratch query through which hand-built statements run, and
// the read-only report query.
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace kes {

class Messages;

class TDM : public QObject
{
    Q_OBJECT
public:
    // Opens the database at ProgramFolder::databaseFile() and the datasets opened at load.
    // Throws DatabaseError for a missing, foreign or damaged file or a wrong key; no file is created.
    explicit TDM(Messages &messages, QObject *parent = nullptr);
    ~TDM() override;

    Database &db() { return *m_db; }
    Messages &messages() { return m_messages; }

    // Dataset by its name in the inventory (e.g. "t_info_n_natur", "t_Culture", "t_Plita").
    Dataset *dataset(const QString &name) const;
    QList<Dataset *> datasets() const { return m_ordered; }

    Query FDQuery;
    Query FDQueryReport;

    Dataset *t_info_n_natur = nullptr;
    Dataset *t_year = nullptr;
    Dataset *t_Woj = nullptr;
    Dataset *t_Pow = nullptr;
    Dataset *t_Gmina = nullptr;
    Dataset *t_obrot_stada = nullptr;
    Dataset *t_type_animal = nullptr;
    Dataset *t_group_animal = nullptr;
    Dataset *t_nitr_fert_by_time = nullptr;
    Dataset *t_list_natural = nullptr;
    Dataset *t_natural_calc_hl = nullptr;
    Dataset *t_list_mineral = nullptr;
    Dataset *t_list_natural_sprav = nullptr;
    Dataset *t_list_mineral_sprav = nullptr;
    Dataset *t_natural_fert = nullptr;
    Dataset *t_group_ob_przed = nullptr;
    Dataset *t_contract = nullptr;
    Dataset *t_contract_detail = nullptr;
    Dataset *t_plan_nawozovy = nullptr;
    Dataset *t_plan_nawozovy_natural = nullptr;
    Dataset *t_plan_nawozovy_mineral = nullptr;
    Dataset *t_term = nullptr;
    Dataset *t_Culture = nullptr;
    Dataset *t_unit_N = nullptr;
    Dataset *t_type_plant = nullptr;
    Dataset *t_soil_category = nullptr;
    Dataset *t_content_comp = nullptr;
    Dataset *t_type_acidity = nullptr;
    Dataset *t_quantity_n_after_legumes = nullptr;
    Dataset *t_max_n_all = nullptr;
    Dataset *t_Plita = nullptr;

    // Opening of the four fertiliser lists that the main window does before connect_table.
    void openFertiliserLists();
    // Opens every dataset the pages need, in the fixed order; failures of the last two
    // (tables that an old database may lack) are ignored.
    void connect_table();

private:
    Dataset *define(const QString &name, const QString &table, const QStringList &order);
    Messages &m_messages;
    std::unique_ptr<Database> m_db;
    QHash<QString, Dataset *> m_byName; // lower-case name
    QList<Dataset *> m_ordered;
};

} // namespace kes
