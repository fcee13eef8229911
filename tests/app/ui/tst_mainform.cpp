/*
 * Drives the main window through a UiFixture or a bare TempProgram and checks what a user sees:
 * menu and tab order, the header line for each client state, layout at 1366x768, Enter acting as
 * Tab, and pages built only when first shown. Several tests close the form to write grid and panel
 * sizes to Options.ini, then read them back with ReadIni or a second TMainForm, so close() is the
 * step that stores layout. Modal dialogs are answered by a zero-delay QTimer queued before the
 * blocking click or exec, which fires once the dialog's own event loop runs. Tests that build
 * their own form set the message sink with setUiMessages and clear it afterwards.
 */
#include "AboutDialog.h"
#include "ClientDialogs.h"
#include "TReadCSV.h"
#include "ProgramFolder.h"
#include "UiFixture.h"
#include "Utils_prog.h"
#include "widgets/DBGrid.h"
#include "widgets/GridView.h"

#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kes;

// Stands in for the desktop's opener.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to open, as its string form and in arrival order; the about test compares
    // the whole list, so an empty list means nothing reached the opener.
    QStringList opened;
public Q_SLOTS:
    // Registered with QDesktopServices::setUrlHandler by the slot name "open", so it must stay a
    // slot with this signature.
    void open(const QUrl &url) { opened << url.toString(); }
};

// Each private slot runs as one QtTest case; a slot ending in _data feeds rows to the test of the
// same name without the suffix.
class TestMainForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The default fixture loads a client, so the window opens with the client panel shown; its
    // width of 299 is compared exactly.
    void menusAndPagesInOrder()
    {
        UiFixture f;
        QStringList menu;
        for (QAction *a : f.form->menuBar()->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"File", "Rejestr klientów", "Katalogi", "Wydruki", "Opcje"}));
        QStringList catalogues;
        for (QAction *a : f.form->Katalogi1->actions())
            catalogues << a->text();
        QCOMPARE(catalogues, (QStringList{"Katalog nawozów naturalnych", "Katalog nawozów mineralnych", "Katalog grup zwierząt"}));
        QCOMPARE(f.form->Zamknijprogram1->actions().last()->text(), QString("Zamknij program")); // backup and farm file commands above it
        QCOMPARE(f.form->Opcje1->actions().value(0)->text(), QString("O programie"));
        QStringList pages;
        for (int i = 0; i < f.form->PgCtrl_plan_naw->count(); ++i)
            pages << f.form->PgCtrl_plan_naw->tabText(i);
        QCOMPARE(pages, (QStringList{"Informację o gospodarstwie", "Obrót stada", "Nawozy w gospodarstwie", "Plan nawożenia",
                                     "Rejestr nawożenia"}));
        QStringList inner;
        for (int i = 0; i < f.form->PageControl1->count(); ++i)
            inner << f.form->PageControl1->tabText(i);
        QCOMPARE(inner, (QStringList{" Nawozy naturalne ", " Nawozy mineralne ", "Składowanie nawozów naturalnych",
                                     "Umowy zbycia nawozów naturalnych"}));
        QCOMPARE(f.form->windowTitle(), QString("Kestrolan"));
        QVERIFY(f.form->panel_client->isVisible());
        QCOMPARE(f.form->panel_client->width(), 299);
    }

    // Covers three header states: no client, a client whose year resolves, and a client moved onto
    // a row with no matching year.
    void headerLineStates()
    {
        {
            // UiFixture(false) starts with no client rows; its own scope destroys it before the
            // second fixture is built.
            UiFixture none(false);
            QCOMPARE(none.form->headerText(), QString("KESTROLAN")); // no client: the program's name
            QCOMPARE(none.form->id_client, 0);
        }
        UiFixture f;
        QCOMPARE(f.form->headerText(), QString("ROK GOSPODARCZY: 2025  (123456781) KOWALSKI JAN"));
        QCOMPARE(f.form->id_client, 1);
        f.dm().t_info_n_natur->next(); // a client whose year has no t_year row
        // With no year row the header is left empty rather than falling back to the program name,
        // while code_client still follows the new row.
        QCOMPARE(f.form->headerText(), QString());
        // The code is kept as nine-character text with its leading zeros.
        QCOMPARE(f.form->code_client, QString("000000001"));
    }

    // At 1366x768 with the client panel the header shows the whole text (above the pages
    // when the tab strip leaves too little room), and the panel toggle covers no grid.
    void nothingCoveredAt1366()
    {
        UiFixture f;
        // Moves to the second client, whose firm name is then lengthened so the header needs more
        // room than the tab strip leaves.
        f.dm().t_info_n_natur->next();
        f.prog.db().exec("update t_info set name_firm = 'GOSPODARSTWO ROLNE ŻÓŁKIEWSKA-ŚWIĘCKA SPÓŁKA CYWILNA', "
                         "id_year = (select id from t_year where year = '2025') where code_firm = '000000001'");
        // refreshRecord rereads the current row after the direct SQL update, and the after-scroll
        // handler is called by hand because no scroll happened to rebuild the header.
        f.dm().t_info_n_natur->refreshRecord();
        f.form->t_info_n_naturAfterScroll();
        QApplication::processEvents();
        QLineEdit *header = f.form->DBEditEh6;
        QVERIFY(header->text().endsWith("SPÓŁKA CYWILNA"));
        QVERIFY(header->isVisible());
        // The field must be wider than the text's pixel width in its own font, so nothing is
        // clipped; on failure the message prints both widths.
        QVERIFY2(header->width() > header->fontMetrics().horizontalAdvance(header->text()),
                 qPrintable(QString("%1 < %2").arg(header->width()).arg(header->fontMetrics().horizontalAdvance(header->text()))));
        // Maps a widget's rectangle into form coordinates, so widgets with different parents can
        // be compared for overlap.
        const auto inWindow = [&](QWidget *w) { return QRect(w->mapTo(f.form.get(), QPoint(0, 0)), w->size()); };
        // The long header must not sit over the tab strip, yet must stay inside the central
        // widget.
        QVERIFY(!inWindow(header).intersects(inWindow(f.form->PgCtrl_plan_naw->tabBar())));
        QVERIFY(inWindow(f.form->centralWidget()).contains(inWindow(header)));
        // A short header goes back over the tab strip on a wide window.
        f.dm().t_info_n_natur->first();
        f.form->resize(1920, 1080);
        QApplication::processEvents();
        // The check is on the parent widget: the header is moved back into PgCtrl_plan_naw, not
        // only repositioned.
        QCOMPARE(header->parentWidget(), f.form->PgCtrl_plan_naw);
        // Back to the target size for the overlap checks on every page.
        f.form->resize(1366, 768);
        QApplication::processEvents();

        for (int page = 0; page < f.form->PgCtrl_plan_naw->count(); ++page) {
            f.form->PgCtrl_plan_naw->setCurrentIndex(page);
            // A short wait lets a page shown for the first time be built and laid out before its
            // grids are measured.
            QTest::qWait(10);
            // Only visible grids are checked; grids on other pages are hidden and their geometry
            // is not compared.
            for (kes::DBGrid *grid : f.form->findChildren<kes::DBGrid *>())
                if (grid->isVisible())
                    QVERIFY2(!inWindow(f.form->Button1).intersects(inWindow(grid)), qPrintable(grid->objectName()));
        }
        f.form->Button1->click(); // the client panel hides, the toggle stays reachable
        QVERIFY(!f.form->panel_client->isVisible());
        QVERIFY(f.form->Button1->isVisible());
        for (kes::DBGrid *grid : f.form->findChildren<kes::DBGrid *>())
            if (grid->isVisible())
                QVERIFY2(!inWindow(f.form->Button1).intersects(inWindow(grid)), qPrintable(grid->objectName()));
    }

    // Typing into the firm name and pressing Return must both move focus on and post the edit into
    // name_firm, so Enter commits like leaving the field.
    void enterMovesFocusLikeTab()
    {
        UiFixture f;
        auto *name = f.form->findChild<QLineEdit *>("DBEditEh2");
        auto *address = f.form->findChild<QLineEdit *>("DBEditEh3");
        QVERIFY(name && address);
        QApplication::setActiveWindow(f.form.get());
        name->setFocus();
        QTest::keyClicks(name, "X");
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!name->hasFocus());
        QCOMPARE(f.dm().t_info_n_natur->value("name_firm").toString(), QString("KOWALSKI JANX")); // value reached its field
        // In a grid Enter leaves the grid instead of moving between its cells.
        auto *view = f.form->DBGridEh1->view();
        view->setFocus();
        // The current cell is recorded to prove Return moved neither the row nor the column.
        const QModelIndex before = view->currentIndex();
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(!view->hasFocus());
        QCOMPARE(view->currentIndex(), before);
        // The herd grid keeps Enter for itself: it walks across its cells.
        f.form->PgCtrl_plan_naw->setCurrentIndex(1);
        QApplication::processEvents();
        auto *herd = f.form->findChild<kes::DBGrid *>("DBGrid_obrot_stada");
        QVERIFY(herd);
        herd->view()->setFocus();
        QVERIFY(herd->view()->hasFocus());
        QTest::keyClick(herd->view(), Qt::Key_Return);
        // Focus staying inside the herd view shows Return was used for cell navigation, not for a
        // focus move.
        QVERIFY(herd->view()->hasFocus());
    }

    void layoutSavedAtClosingAndRestoredAfterDialog()
    {
        UiFixture f;
        // The fixture starts in a fresh program folder, so no Options.ini exists yet and start-up
        // must report no error about it.
        QVERIFY(!QFile::exists(ProgramFolder::optionsIni())); // first start: no settings, no error
        QVERIFY(f.prog.messages().errors.isEmpty());
        // Builds the plan page directly so DBGrid_pn exists without its tab being shown.
        f.form->buildPage(f.form->ts_plan_naw);
        auto *grid = f.form->findChild<kes::DBGrid *>("DBGrid_pn");
        QVERIFY(grid);
        // Column 1 at 222 is the width the final comparison expects back after activation.
        grid->view()->horizontalHeader()->resizeSection(1, 222);
        f.form->PgCtrl_plan_naw->setCurrentWidget(f.form->TabSheet2); // panel sizes exist once laid out
        // The 20 ms wait gives the shown sheet time to lay out before close().
        QTest::qWait(20);
        f.form->close();
        QVERIFY(QFile::exists(ProgramFolder::optionsIni()));
        // Panel3 is stored by height and Panel10 by width, and both keys must be non-empty after
        // close().
        QVERIFY(!ReadIni("Panel3", "height").isEmpty());
        QVERIFY(!ReadIni("Panel10", "width").isEmpty());

        // Change the width, open and close a dialog: activation brings back the stored width.
        f.form->show();
        // 90 is a temporary width that the stored 222 must overwrite.
        grid->view()->horizontalHeader()->resizeSection(1, 90);
        // Queued before exec so it runs inside the dialog's modal loop and rejects it, letting
        // exec return.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        ui::TFindClient dialog(f.dm(), f.form.get());
        dialog.exec();
        QApplication::setActiveWindow(f.form.get());
        QEvent activate(QEvent::WindowActivate);
        // The WindowActivate event is sent directly so the restore runs at once, before the
        // comparison.
        QCoreApplication::sendEvent(f.form.get(), &activate);
        QCOMPARE(grid->view()->horizontalHeader()->sectionSize(1), 222);
    }

    // Start-up builds only the page on screen. Any other page is built the first time its
    // tab is shown: on screen and laid out at once, its grids with the layout stored in
    // Options.ini, and a herd row stored before still enabling the storage sizing's save.
    void pagesAreBuiltWhenFirstShown()
    {
        UiFixture f;
        ui::TMainForm &form = *f.form;
        // Each of these four sheets must report unbuilt; a failure names the sheet.
        for (QWidget *sheet : {form.ts_ob_stada, form.TabSheet4, form.ts_plan_naw, form.TabSheet2})
            QVERIFY2(!form.isPageBuilt(sheet), qPrintable(sheet->objectName()));
        QVERIFY(!form.findChild<kes::DBGrid *>("DBGrid_obrot_stada"));

        // Stores one herd row before the herd page exists, so the page must load it when built,
        // and the storage sizing's save must be enabled from that stored row.
        Dataset &herdRows = *f.dm().t_obrot_stada;
        herdRows.append();
        herdRows.setValue("id_type_animal", f.dm().db().scalar("select id from t_type_animal order by id limit 1"));
        herdRows.setValue("stan_na_pocz", 10);
        herdRows.post();

        form.PgCtrl_plan_naw->setCurrentWidget(form.ts_ob_stada);
        auto *herd = form.findChild<kes::DBGrid *>("DBGrid_obrot_stada");
        QVERIFY(herd && herd->isVisible());
        // The grid's rectangle in sheet coordinates must fit inside the sheet and take more than
        // half its width, which shows it was laid out at once.
        const QRect inSheet(herd->mapTo(form.ts_ob_stada, QPoint(0, 0)), herd->size());
        QVERIFY(form.ts_ob_stada->rect().contains(inSheet));
        QVERIFY2(herd->width() > form.ts_ob_stada->width() / 2, qPrintable(QString::number(herd->width())));
        // Exactly one row: the herd row posted above.
        QCOMPARE(herd->view()->model()->rowCount(), 1);

        form.PgCtrl_plan_naw->setCurrentWidget(form.TabSheet4);
        auto *natural = form.findChild<kes::DBGrid *>("DBGridEh2");
        QVERIFY(natural && natural->isVisible());
        // b_Save_plita exists only once TabSheet4 has been shown and built.
        auto *save = form.findChild<QPushButton *>("b_Save_plita");
        QVERIFY(save && save->isEnabled());

        // The plan grid resized and saved at closing; at the next start the grid has it as
        // soon as its page is built.
        form.PgCtrl_plan_naw->setCurrentWidget(form.ts_plan_naw);
        form.findChild<kes::DBGrid *>("DBGrid_pn")->view()->horizontalHeader()->resizeSection(1, 222);
        // close() writes the 222 column width to Options.ini.
        form.close();
        {
            // A second data module and form on the same program folder act as the next start, set
            // up in the order wireSubsystems, FormCreate, resize, show, restoreLayout.
            TDM dm(f.prog.messages());
            ui::TMainForm next(dm);
            ui::wireSubsystems(next);
            next.FormCreate();
            next.resize(1366, 768);
            next.show();
            QApplication::processEvents();
            next.restoreLayout();
            // restoreLayout alone must not build the plan page; the stored width is applied only
            // when showing the tab builds the grid.
            QVERIFY(!next.isPageBuilt(next.ts_plan_naw));
            next.PgCtrl_plan_naw->setCurrentWidget(next.ts_plan_naw);
            QCOMPARE(next.findChild<kes::DBGrid *>("DBGrid_pn")->view()->horizontalHeader()->sectionSize(1), 222);
        }
        // Any error from either form fails the test, printed one message per line.
        QVERIFY2(f.prog.messages().errors.isEmpty(), qPrintable(f.prog.messages().errors.join(u'\n')));
    }

    // Panel sizes are written only when the register page was laid out in the run; the dose
    // panels share the lower part evenly whenever the plot grid changes its height.
    void registerPanelSizesOnlyWhenLaidOut()
    {
        UiFixture f;
        // Closing straight after start-up, with TabSheet2 never shown, must write no panel height.
        f.form->close();
        for (const char *panel : {"Panel3", "Panel4", "Panel5", "Panel6", "Panel10"})
            QVERIFY2(ReadIni(panel, "height").isEmpty(), panel);

        // A split stored unevenly by an older run.
        const QList<QPair<const char *, QSize>> stored{{"Panel3", {1000, 300}}, {"Panel4", {500, 40}}, {"Panel5", {500, 260}},
                                                      {"Panel6", {1000, 320}}, {"Panel10", {500, 320}}};
        // Both width and height are written for each panel, so restoreLayout has a full stored
        // size.
        for (const auto &[panel, size] : stored) {
            WriteIni(panel, "width", QString::number(size.width()));
            WriteIni(panel, "height", QString::number(size.height()));
        }
        f.form->show();
        f.form->restoreLayout();
        f.form->close(); // still not laid out: the stored sizes stay
        // 40 is the uneven Panel4 height written above, left untouched.
        QCOMPARE(ReadIni("Panel4", "height"), QString("40"));

        f.form->show();
        f.form->restoreLayout();
        // Showing TabSheet2 lays the register page out, which is what lets the next close() save
        // its sizes.
        f.form->PgCtrl_plan_naw->setCurrentWidget(f.form->TabSheet2);
        QTest::qWait(20);
        const int p4 = f.form->Panel4->height(), p5 = f.form->Panel5->height();
        // An even share puts Panel4 and Panel5 within 8 pixels of each other, and Panel4 above 100
        // shows the stored 40 was replaced.
        QVERIFY2(p4 > 100 && qAbs(p5 - p4) <= 8, qPrintable(QString("%1 / %2").arg(p4).arg(p5)));
        // Panel3 takes about half of TabSheet2's height, within 8 pixels.
        QVERIFY(qAbs(f.form->Panel3->height() - f.form->TabSheet2->height() / 2) <= 8);
        f.form->close();
        // The saved heights are the laid-out ones, not the stored uneven split.
        QCOMPARE(ReadIni("Panel4", "height"), QString::number(p4));
        QCOMPARE(ReadIni("Panel5", "height"), QString::number(p5));
    }

    // A failed migration leaves the client list closed: its commands are disabled and none of
    // them lets a failure out.
    void closedClientListDisablesItsCommands()
    {
        test::TempProgram prog;
        setUiMessages(&prog.messages());
        // Dropping t_type_animal makes the start-up migration fail, so the client dataset is never
        // opened.
        prog.db().exec("drop table t_type_animal");
        {
            ui::TMainForm form(prog.dm());
            ui::wireSubsystems(form);
            form.FormCreate();
            form.show();
            QApplication::processEvents();
            QVERIFY(!prog.dm().t_info_n_natur->isOpen());
            // Each named action must exist and be disabled; the name is the failure message.
            for (const char *name : {"act_add_client", "act_find_client", "act_reset_filter"}) {
                auto *action = form.findChild<QAction *>(name);
                QVERIFY2(action && !action->isEnabled(), name);
            }
            // Calling the handlers directly gets past the disabled actions; any std::exception
            // escaping them fails the test with its text.
            try {
                form.addClient();
                form.resetFilter();
            } catch (const std::exception &e) {
                QFAIL(e.what());
            }
        }
        // Clears the global sink once the form is gone and before prog goes out of scope.
        setUiMessages(nullptr);
    }

    void failedMigrationIsShownAndTheWindowOpens()
    {
        test::TempProgram prog;
        setUiMessages(&prog.messages());
        prog.db().exec("drop table t_type_animal"); // the chain's unguarded step A3 fails
        {
            ui::TMainForm form(prog.dm());
            ui::wireSubsystems(form);
            form.FormCreate();
            form.show();
            QApplication::processEvents();
            // Exactly one error is reported and it names the dropped table; the window still
            // shows, with the program name as header as in the no-client case.
            QCOMPARE(prog.messages().errors.size(), 1);
            QVERIFY(prog.messages().errors[0].contains("t_type_animal"));
            QVERIFY(form.isVisible());
            QVERIFY(!prog.dm().t_info_n_natur->isOpen()); // connect_table did not run
            QCOMPARE(form.headerText(), QString("KESTROLAN"));
        }
        setUiMessages(nullptr);
    }

    // The about box opens only the program's own address or a web address from Options.ini.
    // The CSV buttons of the herd, plan and register tabs open their import windows; with no
    // client at all the window says so in plain Polish.
    void importButtonsOpenTheirWindows_data()
    {
        // Each row names a tool button, the objectName of the modal dialog it must open, and
        // whether the fixture has clients.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("clients");
        QTest::newRow("herd") << "ToolButton1" << "TReadCSV_ob" << true;
        QTest::newRow("plan") << "ToolButton_csv" << "TReadCSV" << true;
        QTest::newRow("register") << "ToolButton_rn_csv" << "TReadCSV_pr" << true;
        // The no-client rows expect the same windows plus one error message.
        QTest::newRow("herd, no client") << "ToolButton1" << "TReadCSV_ob" << false;
        QTest::newRow("plan, no client") << "ToolButton_csv" << "TReadCSV" << false;
        QTest::newRow("register, no client") << "ToolButton_rn_csv" << "TReadCSV_pr" << false;
    }
    void importButtonsOpenTheirWindows()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(bool, clients);
        UiFixture f(clients);
        // All pages are built so the buttons on tabs not shown yet exist.
        f.form->buildAllPages();
        QToolButton *csv = nullptr;
        // Several buttons can share an objectName; one whose text or tooltip mentions CSV is kept,
        // the last match winning.
        for (QToolButton *b : f.form->findChildren<QToolButton *>(button))
            if ((b->text() + b->toolTip()).contains(QStringLiteral("CSV")))
                csv = b;
        QVERIFY(csv);
        QString opened;
        // Runs once the dialog's modal loop starts, records which dialog is on top and rejects it
        // so click() returns.
        QTimer::singleShot(0, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = dialog->objectName();
                dialog->reject();
            }
        });
        csv->click();
        QCOMPARE(opened, window);
        // With clients no error is expected; without them, exactly this one message.
        const QStringList expected = clients ? QStringList() : QStringList{QStringLiteral("Nie znaleziono klienta.")};
        QCOMPARE(f.prog.messages().errors, expected);
    }

    // The herd import writes the year's herd rows itself: once a transfer is through, the
    // storage sizing offers its save as after a herd row stored by hand; a closed window
    // changes nothing.
    void herdImportEnablesTheStorageSave()
    {
        // Runs the same check twice, rejecting the herd import and then accepting it, each time
        // with a fresh fixture.
        for (const bool transferred : {false, true}) {
            UiFixture f;
            f.form->buildAllPages();
            auto *save = f.form->findChild<QPushButton *>("b_Save_plita");
            QVERIFY(save);
            // With no herd row stored the save starts disabled, so only the import can enable it.
            QVERIFY(!save->isEnabled());
            // accept() stands for a finished transfer, reject() for a closed window.
            QTimer::singleShot(0, [transferred] {
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    transferred ? dialog->accept() : dialog->reject();
            });
            f.form->findChild<QToolButton *>("ToolButton1")->click();
            QCOMPARE(save->isEnabled(), transferred);
        }
    }

    // The plot import replaces plots that carried applications: once it is through, the
    // plan grid, its totals and the fertiliser lists' balances show what was stored; a No
    // in the review leaves every figure as it was.
    void plotImportRefreshesThePlanAndTheBalances_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void plotImportRefreshesThePlanAndTheBalances()
    {
        QFETCH(bool, confirm);
        UiFixture f;
        Database &db = f.prog.db();
        // Looks up the client's id and year so the seeded rows belong to the current client.
        const QVariantMap row = db.selectAll(QStringLiteral("select id, id_year from t_info where code_firm = '123456781'")).first();
        const QVariantList client{row.value(QStringLiteral("id")), row.value(QStringLiteral("id_year"))};
        // Seeds a natural fertiliser with col_natural 100 and saldo 70, and below a mineral one
        // with col 1000 and saldo 800; the balances are compared again after the import.
        db.exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_inv, col_p, saldo, id_info, id_year) "
                               "values (1100901, 'Obornik bydlęcy', 100, 30, 0, 70, ?, ?)"),
                client);
        db.exec(QStringLiteral("insert into t_list_mineral_nitr_fert (id, Name, N, col, col_inv, saldo, id_info, id_year) "
                               "values (7001, 'Saletra amonowa', 34, 1000, 200, 800, ?, ?)"),
                client);
        // Plot 501, "Stara", of 2 ha, gets one natural and one mineral application that a
        // confirmed import must remove.
        db.exec(QStringLiteral("insert into t_plan_nawozovy (id, id_info, id_year, rol_dz, pow_h, pow_h_real) "
                               "values (501, ?, ?, 'Stara', 2, 2)"),
                client);
        db.execBatch("insert into t_plan_nawozovy_natural_detail (id_plan_nawozovy, id_naw_natural, col_naw_natur_tn, id_term) "
                     "values (501, 1100901, 15, 1);"
                     "insert into t_plan_nawozovy_mineral_detail (id_plan_nawozovy, id_naw_mineral, col_naw_mineral_tn_ga, "
                     "col_naw_mineral_tn_pow) values (501, 7001, 100, 200);");
        // Refreshes the client dataset so rows inserted by SQL are loaded before the pages are
        // built.
        f.dm().t_info_n_natur->refresh();
        f.form->buildAllPages();
        f.form->PgCtrl_plan_naw->setCurrentWidget(f.form->ts_plan_naw);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("123456781_wnioski.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A header line plus two plots, A at 1,25 ha and B at 2,50 ha, semicolon separated with
        // comma decimals.
        file.write("Oznaczenie działki rolnej;Nr działki ewidencyjnej;Powierzchnia działki rolnej [ha];Uprawa;Rodzaj;"
                   "Płatność podstawowa;Zazielenienie;Ekoschemat;Obszar ONW;Zgłoszenie;Identyfikator działki ewidencyjnej;"
                   "Powierzchnia na działce ewidencyjnej [ha];Uwagi\n"
                   "A;345/6;1,25;Pszenica ozima;GO;T;T;N;N;1;061104_2.0012.345/6;1,2500;\n"
                   "B;88;2,50;Żyto;GO;T;T;N;N;1;061104_2.0012.88;2,5000;\n");
        file.close();
        // Drives the import window from inside its modal loop: the injected callbacks answer the
        // review and replace prompts, then the file is read and loaded.
        QTimer::singleShot(0, [&] {
            auto *window = qobject_cast<ui::TReadCSV *>(QApplication::activeModalWidget());
            QVERIFY(window);
            window->confirmReview = [confirm](const plan::ImportReviewData &) { return confirm; };
            window->beforeReplace = [] { return true; };
            window->chooseFile(path);
            window->b_read->click();
            window->b_load->click();
            // A window still open after loading is rejected so click() returns.
            if (window->isVisible())
                window->reject();
        });
        QToolButton *csv = f.form->findChild<QToolButton *>(QStringLiteral("ToolButton_csv"));
        QVERIFY(csv);
        csv->click();

        Dataset *plan = f.dm().t_plan_nawozovy;
        // Confirmed, plots A and B replace Stara, giving 2 rows with A current; declined, Stara
        // stays alone.
        QCOMPARE(plan->recordCount(), confirm ? 2 : 1);
        QCOMPARE(plan->value(QStringLiteral("rol_dz")).toString(), QString(confirm ? "A" : "Stara"));
        QCOMPARE(f.dm().t_plan_nawozovy_natural->recordCount(), confirm ? 0 : 1);
        QCOMPARE(f.dm().t_plan_nawozovy_mineral->recordCount(), confirm ? 0 : 1);
        auto *grid = f.form->findChild<DBGrid *>(QStringLiteral("DBGrid_pn"));
        // The footer sums pow_h_real: 1,25 + 2,50 = 3.75 when confirmed, otherwise Stara's 2.
        QCOMPARE(grid->model()->footerValue(grid->columnOf(QStringLiteral("pow_h_real"))).toDouble(), confirm ? 3.75 : 2.0);
        // With its applications gone each balance equals its full amount: natural 70 becomes 100,
        // mineral 800 becomes 1000.
        QCOMPARE(db.scalar(QStringLiteral("select saldo from t_list_natural")).toDouble(), confirm ? 100.0 : 70.0);
        QCOMPARE(db.scalar(QStringLiteral("select saldo from t_list_mineral_nitr_fert")).toDouble(), confirm ? 1000.0 : 800.0);
        // The open datasets must show the same balances, not only the database.
        QCOMPARE(f.dm().t_list_natural->value(QStringLiteral("saldo")).toDouble(), confirm ? 100.0 : 70.0);
        QCOMPARE(f.dm().t_list_mineral->value(QStringLiteral("saldo")).toDouble(), confirm ? 1000.0 : 800.0);
    }

    void aboutOpensOnlyWebAddresses_data()
    {
        // Each row is a support address from Options.ini and the address the about box is expected
        // to use; http and https pass, anything else gives the built-in default.
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << QString() << QString("mailto:pomoc@kestrolan.pl");
        QTest::newRow("https") << QString("https://pomoc.example.pl/kestrolan") << QString("https://pomoc.example.pl/kestrolan");
        QTest::newRow("http") << QString("http://example.pl") << QString("http://example.pl");
        QTest::newRow("file") << QString("file:///etc/passwd") << QString("mailto:pomoc@kestrolan.pl");
        QTest::newRow("program") << QString("ms-settings:privacy") << QString("mailto:pomoc@kestrolan.pl");
        QTest::newRow("local path") << QString("/usr/bin/xterm") << QString("mailto:pomoc@kestrolan.pl");
        QTest::newRow("smb") << QString("smb://server/share/run.exe") << QString("mailto:pomoc@kestrolan.pl");
    }
    void aboutOpensOnlyWebAddresses()
    {
        QFETCH(QString, configured);
        QFETCH(QString, shown);
        // NoDatabase gives a program folder for Options.ini without a database.
        test::TempProgram prog(test::TempProgram::NoDatabase);
        if (!configured.isEmpty())
            WriteIni("About", "Support", configured);
        QCOMPARE(ui::TAboutBox::supportAddress(), shown);
        // Whatever the label hands over, a file or a program URL never reaches the opener.
        UrlRecorder recorder;
        // Routes every tested scheme to the recorder, so no real opener starts and each URL handed
        // over is captured.
        for (const char *scheme : {"file", "smb", "ms-settings", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        ui::TAboutBox box;
        auto *label = box.findChild<QLabel *>("lbl_support");
        QVERIFY(label->text().contains(shown.toHtmlEscaped()));
        // Emits the configured address even when it was rejected, to check the label does not pass
        // it on.
        Q_EMIT label->linkActivated(configured.isEmpty() ? shown : configured);
        // Expected: the shown address once when it was accepted or defaulted, otherwise nothing.
        QCOMPARE(recorder.opened, configured == shown || configured.isEmpty() ? QStringList{shown} : QStringList{});
        // The handlers are removed so the recorder, which dies at the end of this test, stays
        // registered for no scheme.
        for (const char *scheme : {"file", "smb", "ms-settings", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // The migrations and the opening of the datasets run under the wait cursor.
    void startUpRunsUnderTheWaitCursor()
    {
        test::TempProgram prog;
        setUiMessages(&prog.messages());
        {
            ui::TMainForm form(prog.dm());
            ui::wireSubsystems(form);
            int shape = -1;
            // Samples the override cursor at the moment the client dataset finishes opening, -1
            // meaning none.
            QObject::connect(prog.dm().t_info_n_natur, &Dataset::afterOpen, &form, [&] {
                shape = QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
            });
            form.FormCreate();
            // The wait cursor was active during opening and is gone once FormCreate returns.
            QCOMPARE(shape, int(Qt::WaitCursor));
            QVERIFY(!QApplication::overrideCursor());
        }
        setUiMessages(nullptr);
    }

    void aboutShowsVersion()
    {
        // GetBuildInfoAsString must return exactly three dot-separated numbers.
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(ui::TAboutBox::GetBuildInfoAsString()).hasMatch());
    }
};

// QTEST_MAIN provides main with a full QApplication, which the widget tests need.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
