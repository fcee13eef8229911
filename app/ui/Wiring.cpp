#include "Wiring.h"

#include "BackupDialogs.h"
#include "ClientRegistry.h"
#include "ContractsPage.h"
#include "DataModule.h"
#include "FertiliserPages.h"
#include "TKatalog.h"
#include "fertilisers/Contracts.h"
#include "MainForm.h"
#include "PlanPages.h"
#include "TGroupDataChange.h"
#include "TGroupUpdateData_pn.h"
#include "TInfoCalcNaw.h"
#include "TReadCSV.h"
#include "TReadCSV_pr.h"
#include "plan/PlanReactions.h"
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

#include "widgets/GridView.h"

#include <QAction>
#include <QPointer>
#include <QTabWidget>

#include <memory>

namespace kes::ui {

namespace {

// The pages built so far; each is built the first time its sheet is shown.
struct Pages
{
#ifdef HAVE_KESTROLAN_HERD_UI
    QPointer<kes::herd::HerdPage> herd;
#endif
    QPointer<kes::storage::TStoragePage> storage;
    QPointer<TPlanPage> plan;
    // A herd row stored or removed after the start, while the storage page was not built:
    // the page's save button comes on when it is built, as it would have then.
    bool storageSaveWanted = false;
};

} // namespace

void wireSubsystems(TMainForm &mainForm)
{
    kes::TDM &dm = mainForm.dm();
    installClientReactions(dm);
    installBackupCommands(mainForm);
    auto pages = std::make_shared<Pages>();

    // Storage sizing: storing or removing a herd row, or an import replacing the year's
    // herd, changes what it reads.
    auto herdChanged = [&mainForm, pages] {
        if (pages->storage)
            pages->storage->enableSave();
        else if (mainForm.isStarted())
            pages->storageSaveWanted = true;
    };

#ifdef HAVE_KESTROLAN_HERD_UI
    kes::herd::installHerdReactions(dm);
    mainForm.setPageBuilder(mainForm.ts_ob_stada, [&mainForm, pages, herdChanged] {
        auto *herd = new kes::herd::HerdPage(mainForm.dm());
        pages->herd = herd;
        mainForm.setPageContent(mainForm.ts_ob_stada, herd);
        herd->grid()->setProperty("enterInside", true); // Enter walks the herd grid's cells
#ifdef HAVE_KESTROLAN_REPORTS_UI
        herd->printReport = [&mainForm](const QString &report, qint64 idYear, qint64 idInfo) {
            kes::reports::printReport(mainForm.dm(), report, idYear, idInfo, &mainForm);
        };
#endif
        herd->openCoefficientCatalogue = [&mainForm] {
            TInfoCalcNaw dialog(mainForm.dm(), &mainForm);
            dialog.exec();
        };
        herd->openAnimalRegisterImport = [&mainForm, herdChanged] {
            kes::herd::TReadCSV_ob dialog(mainForm.dm(), mainForm.id_client, &mainForm);
            // The transfer writes the herd rows with its own statements, not through the
            // herd dataset whose saving tells the storage page.
            if (dialog.exec() == QDialog::Accepted)
                herdChanged();
        };
        mainForm.registerLayoutGrid(herd->grid());
    });
    // Saving the farm data (with or without changes) recomputes the herd totals.
    auto saved = mainForm.farmPage->onSaved;
    mainForm.farmPage->onSaved = [saved, pages](const QString &header) {
        if (saved)
            saved(header);
        if (pages->herd)
            pages->herd->grid()->updateFooters();
    };
    mainForm.catalogues.insert(QStringLiteral("Katalog grup zwierząt"), [&mainForm] {
        kes::herd::TKatalog_group_animal dialog(mainForm.dm(), &mainForm);
        dialog.exec();
    });
#endif

    QObject::connect(dm.t_obrot_stada, &kes::Dataset::afterPost, &mainForm, herdChanged);
    QObject::connect(dm.t_obrot_stada, &kes::Dataset::afterDelete, &mainForm, herdChanged);
    mainForm.catalogues.insert(QStringLiteral("Katalog nawozów naturalnych"), [&mainForm] {
        TKatalog_nn window(mainForm.dm(), &mainForm);
        window.exec();
    });
    mainForm.catalogues.insert(QStringLiteral("Katalog nawozów mineralnych"), [&mainForm] {
        TKatalog_nm window(mainForm.dm(), &mainForm);
        window.exec();
    });
    // Sale contracts; a contract can be started from a fertiliser of the natural list.
    kes::fert::installContractReactions(dm);
    mainForm.setPageBuilder(mainForm.TabSheet4, [&mainForm, pages] {
        kes::TDM &dm = mainForm.dm();
        auto *natural = new TNaturalListPage(dm);
        mainForm.setPageContent(mainForm.TabSheet5, natural);
        auto *mineral = new TMineralListPage(dm);
        mainForm.setPageContent(mainForm.TabSheet6, mineral);
        auto *storagePage = new kes::storage::TStoragePage(dm);
        pages->storage = storagePage;
        mainForm.setPageContent(mainForm.ts_plita, storagePage);
        if (pages->storageSaveWanted)
            storagePage->enableSave();
#ifdef HAVE_KESTROLAN_REPORTS_UI
        storagePage->printReport = [&mainForm](const QString &report, qint64 idYear, qint64 idInfo) {
            kes::reports::printReport(mainForm.dm(), report, idYear, idInfo, &mainForm);
        };
#endif
        // After a generation the storage sizing can be saved and recomputed.
        natural->onGenerated = [storagePage] { storagePage->enableSave(); };
        auto *contractsPage = new kes::fert::TContractsPage(dm);
        mainForm.setPageContent(mainForm.ts_contract, contractsPage);
        auto *startContract = new QAction(QStringLiteral("Utwórz umowę sprzedaży"), natural->DBGridEh2);
        startContract->setObjectName(QStringLiteral("Utwrzumowsprzeday1"));
        natural->DBGridEh2->view()->addAction(startContract);
        natural->DBGridEh2->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
        QObject::connect(startContract, &QAction::triggered, contractsPage, [&dm, contractsPage] {
            kes::Dataset *list = dm.t_list_natural;
            if (list->isOpen() && list->recNo() >= 0)
                contractsPage->Utwrzumowsprzeday1Click(list->value(QStringLiteral("id")));
        });
#ifdef HAVE_KESTROLAN_REPORTS_UI
        contractsPage->printContract = [&mainForm](qint64 idYear, qint64 idInfo, qint64 idContract) {
            kes::reports::printContract(mainForm.dm(), idYear, idInfo, idContract, &mainForm);
        };
        natural->printReport = mineral->printReport = [&mainForm](const QString &report, qint64 idYear, qint64 idInfo) {
            kes::reports::printReport(mainForm.dm(), report, idYear, idInfo, &mainForm);
        };
#endif
        // Grids whose column layout is kept in Options.ini.
        for (kes::DBGrid *grid : {contractsPage->DBGridEh_contract, natural->DBGridEh2, mineral->DBGridEh3})
            mainForm.registerLayoutGrid(grid);
    });

    kes::plan::installPlanReactions(dm);
    QObject::connect(dm.t_plan_nawozovy, &kes::Dataset::afterScroll, &mainForm, [&mainForm] {
        kes::Dataset *plots = mainForm.dm().t_plan_nawozovy;
        mainForm.id_plan_naw = plots->isEmpty() ? 0 : plots->value(QStringLiteral("id")).toLongLong();
    });
    mainForm.setPageBuilder(mainForm.ts_plan_naw, [&mainForm, pages] {
        auto *plan = new TPlanPage(mainForm.dm());
        pages->plan = plan;
        mainForm.setPageContent(mainForm.ts_plan_naw, plan);
        plan->openPlotImport = [&mainForm] {
            kes::ui::TReadCSV dialog(mainForm.dm(), mainForm.id_client, &mainForm);
            dialog.exec();
        };
        plan->openGroupChange = [&mainForm] {
            TGroupUpdateData_pn dialog(mainForm.dm(), &mainForm);
            dialog.exec();
        };
#ifdef HAVE_KESTROLAN_REPORTS_UI
        plan->printReport = [&mainForm](const QString &report, qint64 idYear, qint64 idInfo) {
            kes::reports::printReport(mainForm.dm(), report, idYear, idInfo, &mainForm);
        };
#endif
        mainForm.registerLayoutGrid(plan->DBGrid_pn);
    });
    mainForm.setPageBuilder(mainForm.TabSheet2, [&mainForm, pages] {
        auto *reg = new TRegisterPage(mainForm.dm(), mainForm.Panel3, mainForm.Panel4, mainForm.Panel5, mainForm.Panel_plot, &mainForm);
        // "Zbiorcza modyfikacja danych": from the register tab and, through its button, after a
        // register import.
        reg->openGroupChange = [&mainForm] {
            TGroupDataChange dialog(mainForm.dm(), &mainForm);
            dialog.exec();
        };
        reg->openPlotDialog = [&mainForm, pages] {
            mainForm.buildPage(mainForm.ts_plan_naw);
            if (pages->plan)
                pages->plan->DBGrid_pnDblClick();
        };
        // "Ładowanie z pliku CSV_Praktyka"; after a load the dialog offers the register's group change.
        reg->openRegisterImport = [&mainForm, reg] {
            kes::ui::TReadCSV_pr dialog(mainForm.dm(), mainForm.id_client, &mainForm);
            dialog.openGroupChange = [reg] { reg->ToolButton_groupClick(); };
            dialog.exec();
        };
        // Showing the register tab reopens the natural list, so that names are current (the
        // page is built as the tab first comes on screen, before the tab reports the change).
        QObject::connect(mainForm.PgCtrl_plan_naw, &QTabWidget::currentChanged, reg, [&mainForm, reg](int index) {
            if (mainForm.PgCtrl_plan_naw->widget(index) == mainForm.TabSheet2)
                reg->TabSheet2Show();
        });
#ifdef HAVE_KESTROLAN_REPORTS_UI
        reg->printReport = [&mainForm](const QString &report, qint64 idYear, qint64 idInfo) {
            kes::reports::printReport(mainForm.dm(), report, idYear, idInfo, &mainForm);
        };
#endif
        for (kes::DBGrid *grid : {reg->DBGrid_rn, reg->DBGrid_natural_detail, reg->DBGrid_mineral_detail})
            mainForm.registerLayoutGrid(grid);
    });

#ifdef HAVE_KESTROLAN_REPORTS_UI
    mainForm.onPrint = [&mainForm] { kes::reports::showPrintDialog(mainForm.dm(), mainForm.id_client, &mainForm); };
    mainForm.farmPage->onPrintTitle = [&mainForm](qint64 idYear, qint64 idInfo) {
        kes::reports::printReport(mainForm.dm(), QStringLiteral("title"), idYear, idInfo, &mainForm);
    };
#endif
}

} // namespace kes::ui
