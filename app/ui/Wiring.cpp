#include "Wiring.h"

#include "ClientRegistry.h"
#include "DataModule.h"
#include "FertiliserPages.h"
#include "MainForm.h"
#include "PlanPages.h"
#include "StoragePage.h"
#include "widgets/DBGrid.h"

#ifdef HAVE_KESTROLAN_REPORTS_UI
#include "reports/ui/ReportsUi.h"
#endif
#include "FarmInfoPage.h"

#ifdef HAVE_KESTROLAN_HERD_UI
#include "HerdPage.h"
#include "herd/HerdReactions.h"
#include "TKatalog_group_animal.h"
#include "TReadCSV_ob.h"
#endif

namespace kes::ui {

void wireSubsystems(TMainForm &mainForm)
{
    kes::TDM &dm = mainForm.dm();
    installClientReactions(dm);
    QList<kes::DBGrid *> layoutGrids;

#ifdef HAVE_KESTROLAN_HERD_UI
    kes::herd::installHerdReactions(dm);
    auto *herd = new kes::herd::HerdPage(dm);
    mainForm.setPageContent(mainForm.ts_ob_stada, herd);
    layoutGrids << herd->grid();
    herd->grid()->setProperty("enterInside", true); // Enter walks the herd grid's cells
#ifdef HAVE_KESTROLAN_REPORTS_UI
    herd->printReport = [&mainForm](const QString &report, qint64 idYear, qint64 idInfo) {
        kes::reports::printReport(mainForm.dm(), report, idYear, idInfo, &mainForm);
    };
#endif
    // Saving the farm data (with or without changes) recomputes the herd totals.
    auto saved = mainForm.farmPage->onSaved;
    mainForm.farmPage->onSaved = [saved, herd](const QString &header) {
        if (saved)
            saved(header);
        herd->grid()->updateFooters();
    };
    herd->openAnimalRegisterImport = [&mainForm] {
        kes::herd::TReadCSV_ob dialog(mainForm.dm(), mainForm.id_client, &mainForm);
        dialog.exec();
    };
    mainForm.catalogues.insert(QStringLiteral("Katalog grup zwierząt"), [&mainForm] {
        kes::herd::TKatalog_group_animal dialog(mainForm.dm(), &mainForm);
        dialog.exec();
    });
#endif

    auto *natural = new TNaturalListPage(dm);
    mainForm.setPageContent(mainForm.TabSheet5, natural);
    auto *mineral = new TMineralListPage(dm);
    mainForm.setPageContent(mainForm.TabSheet6, mineral);
    // Storage sizing: storing or removing a herd row changes what it reads.
    auto *storagePage = new kes::storage::TStoragePage(dm);
    mainForm.setPageContent(mainForm.ts_plita, storagePage);
    QObject::connect(dm.t_obrot_stada, &kes::Dataset::afterPost, storagePage, &kes::storage::TStoragePage::enableSave);
    QObject::connect(dm.t_obrot_stada, &kes::Dataset::afterDelete, storagePage, &kes::storage::TStoragePage::enableSave);
#ifdef HAVE_KESTROLAN_REPORTS_UI
    storagePage->printReport = [&mainForm](const QString &report, qint64 idYear, qint64 idInfo) {
        kes::reports::printReport(mainForm.dm(), report, idYear, idInfo, &mainForm);
    };
#endif
    auto *plan = new TPlanPage(dm);
    mainForm.setPageContent(mainForm.ts_plan_naw, plan);
    const RegisterGrids reg = buildRegisterPage(dm, mainForm.Panel3, mainForm.Panel4, mainForm.Panel5, mainForm.Panel_plot);

#ifdef HAVE_KESTROLAN_REPORTS_UI
    mainForm.onPrint = [&mainForm] { kes::reports::showPrintDialog(mainForm.dm(), mainForm.id_client, &mainForm); };
    mainForm.farmPage->onPrintTitle = [&mainForm] {
        kes::reports::printReport(mainForm.dm(), QStringLiteral("title"), mainForm.id_year_client, mainForm.id_client, &mainForm);
    };
#endif

    // Grids whose column layout is kept in Options.ini.
    layoutGrids << natural->DBGridEh2 << mineral->DBGridEh3 << plan->DBGrid_pn << reg.DBGrid_rn << reg.DBGrid_natural_detail
                << reg.DBGrid_mineral_detail;
    for (kes::DBGrid *grid : layoutGrids)
        mainForm.registerLayoutGrid(grid);
}

} // namespace kes::ui
