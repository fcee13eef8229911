/*
 * Takes screenshots of the two group-change dialogs on a sample farm, with the size tag in each
 * file name. sampleFarm finds or creates that farm in one transaction, with fertiliser lists,
 * eight plots and recomputed balances. shootGroupChanges refreshes the datasets, moves the client
 * dataset to the farm, then opens each dialog, switches its options and pages, and writes a PNG
 * after each settle.
 */
#include "group_change_shots.h"

#include "DataModule.h"
#include "TGroupDataChange.h"
#include "TGroupUpdateData_pn.h"
#include "fertilisers/Balances.h"
#include "plan/PlotComputation.h"
#include "widgets/DBGrid.h"

#include <QDir>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cstdio>

namespace {

// Grabs the widget as it is painted now, writes it into the output folder and prints the file path
// and pixel size, for example "out/x.png (800x600)".
void save(QWidget *w, const QString &out, const QString &name)
{
    const QString file = QDir(out).filePath(name);
    const QPixmap shot = w->grab();
    shot.save(file);
    std::printf("%s (%dx%d)\n", qPrintable(file), shot.width(), shot.height());
}

qint64 sampleFarm(kes::Database &db)
{
    // A farm with this code is reused and returned before any insert, so repeated runs do not add
    // it again.
    const QVariant existing =
        db.scalar(QStringLiteral("select id from t_info where code_firm = '123456700'"));
    if (existing.isValid() && !existing.isNull())
        return existing.toLongLong();
    const QVariant year = db.scalar(QStringLiteral("select id from t_year where year = '2024'"));
    const QVariant commune =
        db.scalar(QStringLiteral("select min(id) from t_Gmina where ifnull(date_beg, '') <> '' and ifnull(date_end, '') <> ''"));
    kes::Transaction tx(db);
    db.exec(QStringLiteral("insert into t_info (code_firm, name_firm, id_year, id_place) "
                           "values ('123456700', 'GOSPODARSTWO PRÓBNE ZMIAN ZBIORCZYCH', ?, ?)"),
            {year, commune});
    const qint64 client = db.lastInsertId();
    // The natural fertilisers get fixed ids, because the plot applications and recalcNatural below
    // refer to them by those numbers.
    db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_Azot_tn, J, W, id_natural_fert, id_group_ob_przed, "
                           "id_info, id_year) values (1100901, 'Obornik bydlęcy', 600, 5, 0.3, 0.5, 11, 3, ?, ?), "
                           "(1400901, 'Gnojowica bydlęca', 900, 4, 0.5, 0.6, 14, 4, ?, ?)"),
            {client, year, client, year});
    db.exec(QStringLiteral("insert into t_list_mineral_nitr_fert (Name, N, col, id_info, id_year) values "
                           "('Saletra amonowa 34%', 34, 4000, ?, ?), ('Mocznik 46%', 46, 1500, ?, ?)"),
            {client, year, client, year});
    // After the two-row insert this is the id of the last row, urea; the ammonium nitrate row
    // inserted just before it is taken as one less.
    const qint64 urea = db.lastInsertId();
    const qint64 nitrate = urea - 1;
    // Winter wheat if the catalogue has it, otherwise the lowest culture id.
    const QVariant wheat = db.scalar(QStringLiteral("select coalesce((select min(id) from t_culture where uprawa like 'Pszenica ozima%'), "
                                                    "(select min(id) from t_culture))"));
    const QVariant kind = db.scalar(QStringLiteral("select min(id) from t_type_plant"));
    const QVariant soil = db.scalar(QStringLiteral("select min(id) from t_soil_category"));
    const QVariant content = db.scalar(QStringLiteral("select min(id) from t_content_comp"));
    const QVariant acidity = db.scalar(QStringLiteral("select min(id) from t_type_acidity"));
    const QList<std::pair<const char *, double>> plots{{"A", 4.2}, {"B", 2.5}, {"C", 0.83}, {"D", 6.1},
                                                       {"E", 1.75}, {"F", 3.4}, {"G", 2.0}, {"H", 1.1}};
    int n = 0;
    for (const auto &[name, area] : plots) {
        // Plots A to F get a crop, a yield of 6.5 and applications; G and H stay without a crop.
        const bool withCrop = n < 6;
        // The plot number is "120+n/n%3+1", so n=0 gives "120/1" and n=4 gives "124/2".
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, nom_dz, pow_h, pow_h_real, id_uprawa, plon_t, "
                               "id_type_plant, id_kat_gleby, id_z_P2O5, id_z_K2O, id_z_Mg, id_z_pH) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {client, year, QLatin1String(name), QStringLiteral("%1/%2").arg(120 + n).arg(n % 3 + 1), area, area,
                 withCrop ? wheat : QVariant(0), withCrop ? QVariant(6.5) : QVariant(0), withCrop ? kind : QVariant(0), soil, content,
                 content, content, acidity});
        const qint64 plot = db.lastInsertId();
        if (withCrop) {
            // Odd plots get slurry and even plots get manure, at 15+5·n (n=3 gives 30). Only the
            // odd plots are marked as actual.
            db.exec(QStringLiteral("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, data_add_natural, id_term, "
                                   "id_naw_natural, col_naw_natur_tn, chk_full_data, chk_fact_data) values (?, '05.09.2023', 1, ?, ?, 1, ?)"),
                    {plot, n % 2 ? 1400901 : 1100901, 15 + 5 * n, n % 2});
            // Urea is applied at 120 per hectare, and the total is 120 times the area, so plot A
            // at 4.2 ha gives 504.
            db.exec(QStringLiteral("insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral, col_naw_mineral_tn_ga, "
                                   "col_naw_mineral_tn_pow, data_add_mineral, id_term, chk_full_data, chk_fact_data) "
                                   "values (?, ?, 120, ?, '20.03.2024', 2, 0, 0)"),
                    {plot, urea, 120 * area});
            try {
                kes::recalcPlot(db, QString::number(plot));
            } catch (const std::exception &) {
                // A shipped catalogue without the figures: the plot is shown without them.
            }
        }
        ++n;
    }
    // Each fertiliser is recomputed before the natural and mineral balances are taken.
    for (qint64 code : {1100901, 1400901})
        kes::fert::recalcNatural(db, client, year.toLongLong(), code);
    kes::fert::saldoNatural(db, client, year.toLongLong());
    kes::fert::recalcMineral(db, nitrate);
    kes::fert::recalcMineral(db, urea);
    kes::fert::saldoMineral(db, client, year.toLongLong());
    // The farm, its lists and its plots become visible together at this commit.
    tx.commit();
    return client;
}

} // namespace

void shootGroupChanges(kes::TDM &dm, QWidget *mainWindow, const QString &out, const QString &size,
                       const std::function<void()> &settle)
{
    // The refreshes make the datasets show the rows that were just inserted. If the farm cannot be
    // located, no screenshot is taken.
    const qint64 client = sampleFarm(dm.db());
    dm.t_info_n_natur->refresh();
    dm.t_list_natural->refresh();
    dm.t_list_mineral->refresh();
    if (!dm.t_info_n_natur->locate(QStringLiteral("id"), client))
        return;
    {
        kes::ui::TGroupUpdateData_pn dialog(dm, mainWindow);
        dialog.show();
        // Selects the plots in rows 0 and 2 of the plot dataset.
        dialog.selectPlots({dm.t_plan_nawozovy->valueAt(0, QStringLiteral("id")).toLongLong(),
                            dm.t_plan_nawozovy->valueAt(2, QStringLiteral("id")).toLongLong()});
        // settle runs before each grab so the dialog is laid out and painted with the latest
        // change.
        settle();
        save(&dialog, out, QStringLiteral("group-change-plots-%1.png").arg(size));
        dialog.rb_soil->setChecked(true);
        settle();
        save(&dialog, out, QStringLiteral("group-change-plots-soil-%1.png").arg(size));
        // Closes the dialog without applying the change.
        dialog.reject();
    }
    {
        kes::ui::TGroupDataChange dialog(dm, mainWindow);
        dialog.show();
        settle();
        save(&dialog, out, QStringLiteral("group-change-add-%1.png").arg(size));
        dialog.rb_add_mineral->setChecked(true);
        settle();
        save(&dialog, out, QStringLiteral("group-change-add-mineral-%1.png").arg(size));
        // Switches to the second page and selects row 1 of the applications grid for the change
        // screenshots.
        dialog.PageControl->setCurrentIndex(1);
        settle();
        dialog.Grid_applications->selectRow(1);
        save(&dialog, out, QStringLiteral("group-change-change-%1.png").arg(size));
        dialog.rb_change_mineral->setChecked(true);
        settle();
        save(&dialog, out, QStringLiteral("group-change-change-mineral-%1.png").arg(size));
        dialog.reject();
    }
}
