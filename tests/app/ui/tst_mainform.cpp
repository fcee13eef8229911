#include "AboutDialog.h"
#include "ClientDialogs.h"
#include "ProgramFolder.h"
#include "UiFixture.h"
#include "Utils_prog.h"
#include "widgets/DBGrid.h"
#include "widgets/GridView.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace kes;

class TestMainForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

    void headerLineStates()
    {
        {
            UiFixture none(false);
            QCOMPARE(none.form->headerText(), QString("KESTROLAN")); // no client: the program's name
            QCOMPARE(none.form->id_client, 0);
        }
        UiFixture f;
        QCOMPARE(f.form->headerText(), QString("ROK GOSPODARCZY: 2025  (123456781) KOWALSKI JAN"));
        QCOMPARE(f.form->id_client, 1);
        f.dm().t_info_n_natur->next(); // a client whose year has no t_year row
        QCOMPARE(f.form->headerText(), QString());
        QCOMPARE(f.form->code_client, QString("000000001"));
    }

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
        const QModelIndex before = view->currentIndex();
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(!view->hasFocus());
        QCOMPARE(view->currentIndex(), before);
        // The herd grid keeps Enter for itself: it walks across its cells.
        auto *herd = f.form->findChild<kes::DBGrid *>("DBGrid_obrot_stada");
        QVERIFY(herd);
        f.form->PgCtrl_plan_naw->setCurrentIndex(1);
        QApplication::processEvents();
        herd->view()->setFocus();
        QVERIFY(herd->view()->hasFocus());
        QTest::keyClick(herd->view(), Qt::Key_Return);
        QVERIFY(herd->view()->hasFocus());
    }

    void layoutSavedAtClosingAndRestoredAfterDialog()
    {
        UiFixture f;
        QVERIFY(!QFile::exists(ProgramFolder::optionsIni())); // first start: no settings, no error
        QVERIFY(f.prog.messages().errors.isEmpty());
        auto *grid = f.form->findChild<kes::DBGrid *>("DBGrid_pn");
        QVERIFY(grid);
        grid->view()->horizontalHeader()->resizeSection(1, 222);
        f.form->close();
        QVERIFY(QFile::exists(ProgramFolder::optionsIni()));
        QVERIFY(!ReadIni("Panel3", "height").isEmpty());
        QVERIFY(!ReadIni("Panel10", "width").isEmpty());

        // Change the width, open and close a dialog: activation brings back the stored width.
        f.form->show();
        grid->view()->horizontalHeader()->resizeSection(1, 90);
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        ui::TFindClient dialog(f.dm(), f.form.get());
        dialog.exec();
        QApplication::setActiveWindow(f.form.get());
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(f.form.get(), &activate);
        QCOMPARE(grid->view()->horizontalHeader()->sectionSize(1), 222);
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
            QCOMPARE(prog.messages().errors.size(), 1);
            QVERIFY(prog.messages().errors[0].contains("t_type_animal"));
            QVERIFY(form.isVisible());
            QVERIFY(!prog.dm().t_info_n_natur->isOpen()); // connect_table did not run
            QCOMPARE(form.headerText(), QString("KESTROLAN"));
        }
        setUiMessages(nullptr);
    }

    void aboutShowsVersion()
    {
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(ui::TAboutBox::GetBuildInfoAsString()).hasMatch());
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
