/*
 * UI tests of the client panel and the farm page: enabling, checking and saving in the add-client
 * dialog, search and filter reset, the read-only farm number, the year selector and the unit
 * lookups, and typed farm data surviving client commands. Each test builds a UiFixture with two
 * clients, drives widgets directly or with QTest key clicks, and checks the dataset t_info_n_natur
 * and the database by SQL. The dialogs work on the main window's client dataset: the add dialog
 * edits a new row in it, and reject drops that row.
 */
#include "ClientDialogs.h"
#include "FarmInfoPage.h"
#include "UiFixture.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/GridView.h"
#include "widgets/DBLookupComboBox.h"

#include <QAbstractItemView>
#include <QAction>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kes;

class TestClientUi : public QObject
{
    Q_OBJECT

    static void choose(DBLookupComboBox *box, const QString &text)
    {
        // QVERIFY2 fails the test and returns when the text is not offered, so chooseRow never
        // gets -1.
        const int row = box->findText(text);
        QVERIFY2(row >= 0, qPrintable(text));
        box->chooseRow(row);
    }

    static void fillAddDialog(ui::TAddClient &d, const QString &number)
    {
        // commit passes the typed text into the dataset, as leaving the box would.
        QTest::keyClicks(d.ed_code, number);
        d.ed_code->commit();
        QTest::keyClicks(d.ed_name, "nowy rolnik"); // typed letters become upper case
        d.ed_name->commit();
        // The units are chosen from voivodeship down to commune, the order in which each list
        // narrows the next on the farm page.
        choose(d.cb_year, "2025");
        choose(d.cb_woj, "mazowieckie");
        choose(d.cb_pow, QString::fromUtf8("białobrzeski"));
        choose(d.cb_gmina, QString::fromUtf8("Białobrzegi"));
    }

private Q_SLOTS:
    void addButtonNeedsAllSixInputs()
    {
        UiFixture f;
        ui::TAddClient d(f.dm(), f.form.get());
        QVERIFY(!d.b_add->isEnabled());
        fillAddDialog(d, "123456781");
        // The state is updated explicitly after filling; clearing the name disables the button
        // again without such a call.
        d.updateAddEnabled();
        QVERIFY(d.b_add->isEnabled());
        d.ed_name->clear();
        QVERIFY(!d.b_add->isEnabled());
    }

    void invalidNumberKeepsDialogAndSavesNothing()
    {
        UiFixture f;
        const int before = f.prog.db().scalar("select count(*) from t_info").toInt();
        ui::TAddClient d(f.dm(), f.form.get());
        // This number differs from the accepted 123456781 only in its last digit, and it is
        // refused.
        fillAddDialog(d, "123456782");
        d.b_addClick();
        QCOMPARE(f.prog.messages().shown.value(0), QString::fromUtf8("Numer identyfikacyjny gospodarstwa jest nieprawidłowy!"));
        // A result of 0 means the dialog was neither accepted nor rejected; it stays open.
        QCOMPARE(d.result(), 0);
        QCOMPARE(f.prog.db().scalar("select count(*) from t_info").toInt(), before);
        d.reject(); // closing drops the row
        // After reject the dataset is back in Browse, with the original row count in the list and
        // in the table.
        QCOMPARE(f.dm().t_info_n_natur->state(), Dataset::Browse);
        QCOMPARE(f.dm().t_info_n_natur->recordCount(), before);
        QCOMPARE(f.prog.db().scalar("select count(*) from t_info").toInt(), before);
    }

    void validClientIsSavedAndBecomesCurrent()
    {
        UiFixture f;
        f.form->PgCtrl_plan_naw->setCurrentIndex(2);
        {
            ui::TAddClient d(f.dm(), f.form.get());
            fillAddDialog(d, "111111113");
            d.b_addClick();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        // The row with the highest id is the one just added.
        const auto row = f.prog.db().selectAll("select code_firm, name_firm, id_woj, id_pow, id_place, chk_visible from t_info "
                                               "order by id desc limit 1").value(0);
        QCOMPARE(row.value("name_firm").toString(), QString("NOWY ROLNIK"));
        // The new client is saved visible, with a place id taken from the chosen commune.
        QCOMPARE(row.value("chk_visible").toInt(), 1);
        QVERIFY(row.value("id_place").toInt() > 0);
        QCOMPARE(f.dm().t_info_n_natur->value("name_firm").toString(), QString("NOWY ROLNIK"));
        QCOMPARE(f.form->headerText(), QString("ROK GOSPODARCZY: 2025  (111111113) NOWY ROLNIK"));
    }

    void searchAndReset()
    {
        UiFixture f;
        // One hidden client, and a name with an apostrophe, doubled as SQL text requires.
        f.prog.db().execBatch("insert into t_info (code_firm, name_firm, id_year, chk_visible) values ('111', 'ROLNA SPÓŁKA', 1, 0);"
                              "insert into t_info (code_firm, name_firm, id_year) values ('222', 'O''CONNOR', 1);");
        f.dm().t_info_n_natur->refresh();
        QCOMPARE(f.dm().t_info_n_natur->recordCount(), 3);
        ui::TFindClient find(f.dm(), f.form.get());
        find.ed_search->setText("ROL");
        find.b_searchClick();
        QCOMPARE(f.dm().t_info_n_natur->recordCount(), 2); // ROLNIK ANNA and the hidden ROLNA SPÓŁKA
        // A search text containing an apostrophe finds the one client and raises no error.
        find.ed_search->setText("O'CON");
        find.b_searchClick();
        QCOMPARE(f.dm().t_info_n_natur->recordCount(), 1);
        QCOMPARE(f.dm().t_info_n_natur->value("name_firm").toString(), QString("O'CONNOR"));
        QVERIFY(f.prog.messages().errors.isEmpty());
        // Resetting the filter shows all three rows again, the hidden client among them.
        f.form->resetFilter();
        QCOMPARE(f.dm().t_info_n_natur->recordCount(), 3);
    }

    // The farm number is read-only on the farm page: the page's read-only state arrives before
    // the client list opens and outlives it.
    void farmNumberCannotBeEdited()
    {
        UiFixture f;
        kes::DBEdit *code = f.form->farmPage->DBEditEh_code;
        QVERIFY(code->isReadOnly());
        // The read-only state must also hold after moving to another client.
        f.dm().t_info_n_natur->next();
        QVERIFY(code->isReadOnly());
        QTest::keyClicks(code, "99");
        // Typing into the read-only edit neither starts an edit nor changes the shown number.
        QCOMPARE(f.dm().t_info_n_natur->state(), Dataset::Browse);
        QCOMPARE(code->text(), QString("000000001"));
    }

    // The title page is printed for the year chosen in the selector, saved or not.
    void titlePageUsesTheChosenYear()
    {
        UiFixture f;
        ui::TFarmInfoPage *page = f.form->farmPage;
        QList<QPair<qint64, qint64>> printed;
        // The print call is replaced by a recorder of the year id and the client id.
        page->onPrintTitle = [&](qint64 idYear, qint64 idInfo) { printed.append({idYear, idInfo}); };
        const qint64 y2024 = f.prog.db().scalar("select id from t_year where year = '2024'").toLongLong();
        choose(page->DBLookupComboboxEh_year, "2024");
        page->b_print_title->click();
        // Client 1 is printed for the year picked in the selector, though the client's saved year
        // is still different.
        QCOMPARE(printed, (QList<QPair<qint64, qint64>>{{y2024, 1}}));
        QVERIFY(f.form->id_year_client != y2024); // not saved yet
        // Cancelling drops the unsaved year change.
        f.dm().t_info_n_natur->cancel();
    }

    // While the add-client dialog is open the list and the farm form stay as they were;
    // cancelling leaves the same client current.
    void addDialogLeavesTheWindowBehindAsItWas()
    {
        UiFixture f;
        Dataset *client = f.dm().t_info_n_natur;
        // The second client becomes current, so after the dialog the grid's current row must be 1.
        client->next();
        const QVariant current = client->value("id");
        kes::DBGrid *grid = f.form->DBGridEh1;
        const int rows = grid->model()->rowCount();
        kes::DBEdit *name = f.form->farmPage->DBEditEh_name;
        QCOMPARE(name->text(), QString("ROLNIK ANNA"));
        {
            ui::TAddClient d(f.dm(), f.form.get());
            QTest::keyClicks(d.ed_name, "nowy");
            d.ed_name->commit();
            // Text typed in the dialog goes into the new row, while the farm edit, the grid's row
            // count and name_client keep showing the client from before.
            QCOMPARE(client->value("name_firm").toString(), QString("NOWY"));
            QCOMPARE(name->text(), QString("ROLNIK ANNA"));
            QCOMPARE(grid->model()->rowCount(), rows);
            QCOMPARE(f.form->name_client, QString("ROLNIK ANNA"));
            d.reject();
        }
        QCOMPARE(client->value("id"), current);
        QCOMPARE(client->recordCount(), rows);
        QCOMPARE(name->text(), QString("ROLNIK ANNA"));
        QCOMPARE(f.form->name_client, QString("ROLNIK ANNA"));
        QCOMPARE(grid->model()->rowCount(), rows);
        QCOMPARE(grid->view()->currentIndex().row(), 1);
        // Typing in the form works again after the dialog.
        QTest::keyClicks(name, "X");
        // After the dialog, typing in the farm edit puts the dataset into Edit again; cancel drops
        // the added X.
        QCOMPARE(client->state(), Dataset::Edit);
        client->cancel();
    }

    // The year list drops down at the selected year, not at the top of the list.
    void yearListOpensAtTheSelectedYear()
    {
        UiFixture f;
        kes::DBLookupComboBox *year = f.form->farmPage->DBLookupComboboxEh_year;
        QCOMPARE(year->currentText(), QString("2025"));
        year->showPopup();
        // The short wait lets the popup open and scroll before its view is inspected.
        QTest::qWait(20);
        QAbstractItemView *view = year->view();
        const QModelIndex current = view->currentIndex();
        QCOMPARE(current.siblingAtColumn(0).data().toString(), QString("2025"));
        // The current row's rectangle lies inside the viewport, so the list has scrolled to it.
        QVERIFY(view->viewport()->rect().contains(view->visualRect(current)));
        year->hidePopup();

        // A new client has no year yet: its list opens at the year of the client worked on.
        ui::TAddClient d(f.dm(), f.form.get());
        d.show();
        d.cb_year->showPopup();
        QTest::qWait(20);
        QAbstractItemView *list = d.cb_year->view();
        // The new client's year list highlights the year of the client being worked on, without
        // choosing it.
        QCOMPARE(list->currentIndex().siblingAtColumn(0).data().toString(), QString("2025"));
        QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
        QVERIFY(d.cb_year->currentText().isEmpty()); // nothing chosen
        d.cb_year->hidePopup();
        d.reject();
    }

    // Text typed on the farm page and not yet confirmed by leaving the box is kept when a
    // command of the client panel is chosen from its tool bar, which does not take the focus.
    void typedFarmDataSurvivesClientCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Zresetuj filtr") << "reset";
        QTest::newRow("Dodaj klienta, zamknięte") << "add";
        QTest::newRow("Szukaj") << "search";
        QTest::newRow("inny klient") << "next";
    }

    void typedFarmDataSurvivesClientCommands()
    {
        QFETCH(QString, command);
        UiFixture f;
        Dataset *client = f.dm().t_info_n_natur;
        auto *adress = f.form->farmPage->findChild<kes::DBEdit *>("DBEditEh3");
        adress->setFocus();
        // end(false) puts the cursor after the address without selecting it, so the keys turn Wola
        // 1 into Wola 1 m. 5.
        adress->end(false);
        QTest::keyClicks(adress, " m. 5");
        // Typing alone starts the edit; no confirmation has happened yet.
        QCOMPARE(client->state(), Dataset::Edit);
        if (command == "reset") {
            f.form->findChild<QAction *>("act_reset_filter")->trigger();
        } else if (command == "add") {
            ui::TAddClient d(f.dm(), f.form.get());
            d.reject();
        } else if (command == "search") {
            ui::TFindClient find(f.dm(), f.form.get());
            find.ed_search->setText("KOWAL");
            find.b_searchClick();
        } else {
            client->next();
        }
        // Whichever command ran, the typed text has reached the database and the dataset is back
        // in Browse.
        QCOMPARE(f.prog.db().scalar("select adress_firm from t_info where id = 1").toString(), QString("Wola 1 m. 5"));
        QCOMPARE(client->state(), Dataset::Browse);
    }

    void farmPageUnitsAndYear()
    {
        UiFixture f;
        ui::TFarmInfoPage *page = f.form->farmPage;
        // Saving stays disabled until something changes.
        QVERIFY(!page->b_save_info_nav->isEnabled());
        QCOMPARE(page->DBLookupComboboxEh_gmina->currentText(), QString::fromUtf8("Białobrzegi"));
        // Choosing another voivodeship empties the district and commune and enables saving.
        choose(page->DBLookupComboboxEh_woj, QString::fromUtf8("dolnośląskie"));
        QVERIFY(page->DBLookupComboboxEh_pow->currentText().isEmpty());
        QVERIFY(page->DBLookupComboboxEh_gmina->currentText().isEmpty());
        QVERIFY(page->b_save_info_nav->isEnabled());
        // Only districts of the chosen voivodeship are offered.
        QVERIFY(page->DBLookupComboboxEh_pow->findText(QString::fromUtf8("białobrzeski")) < 0);
        QVERIFY(page->DBLookupComboboxEh_pow->findText(QString::fromUtf8("bolesławiecki")) >= 0);
        // Cancelling drops the changed units before the year part of the test.
        f.dm().t_info_n_natur->cancel();

        // The year selector switches the per-year datasets at once, before saving.
        const QVariant y2024 = f.prog.db().scalar("select id from t_year where year = '2024'");
        // A herd-turnover row for client 1 in the other year. The dataset shows it only once the
        // selector switches, and no save is needed for that.
        f.prog.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal) values (1, ?, 1)", {y2024});
        QCOMPARE(f.dm().t_obrot_stada->recordCount(), 0);
        choose(page->DBLookupComboboxEh_year, "2024");
        QCOMPARE(f.dm().t_obrot_stada->recordCount(), 1);
        // The reporting period label follows the chosen year at once.
        QCOMPARE(page->lbl_period->text(), QString::fromUtf8("Okres raportowania dla \xD0\xBE" "brotu stada od 2022-07-01 do 2023-06-30"));
        // Saving writes the year id to t_info, updates the header and disables saving again.
        page->b_save_info_navClick();
        QCOMPARE(f.form->headerText(), QString("ROK GOSPODARCZY: 2024  (123456781) KOWALSKI JAN"));
        QCOMPARE(f.prog.db().scalar("select id_year from t_info where id = 1"), y2024);
        QVERIFY(!page->b_save_info_nav->isEnabled());
    }
};

QTEST_MAIN(TestClientUi)
#include "tst_clientui.moc"
