// The plot and register import windows driven headless: button states, the file-name check,
// the lines shown, the review before anything is replaced.
#include "Backup.h"
#include "ImportReviewDialog.h"
#include "PlanFixture.h"
#include "TReadCSV.h"
#include "TReadCSV_pr.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kes;

namespace {
QString sample(const char *name) { return QStringLiteral(KES_PLAN_TEST_DATA "/") + QString::fromUtf8(name); }

void saveScreenshot(QWidget *widget, const char *name)
{
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    QVERIFY(widget->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
}

// Runs `act` on the modal window the next command opens.
void whenModal(const std::function<void(QWidget *)> &act)
{
    QTimer::singleShot(0, [act] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
    });
}

QStringList column(const QTableWidget *grid, int c)
{
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        cells << grid->item(r, c)->text();
    return cells;
}

struct Farm
{
    Farm()
    {
        prog.migrate();
        year = prog.db().scalar(QStringLiteral("select id from t_year where year = '2024'")).toLongLong();
        prog.db().exec(QStringLiteral("insert into t_info (id, code_firm, name_firm, id_year) values (1, '123456789', 'Jan Kowalski', ?)"),
                       {year});
    }
    int plots()
    {
        return prog.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy where id_info = 1 and id_year = ?"), {year}).toInt();
    }
    test::TempProgram prog;
    qint64 year = 0;
};
} // namespace

class TestImportWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plotImport()
    {
        Farm farm;
        farm.prog.db().exec(QStringLiteral("insert into t_plan_nawozovy (id_info, id_year, rol_dz, pow_h) values (1, ?, 'Stara', 3)"),
                            {farm.year});
        ui::TReadCSV w(farm.prog.dm(), 1);
        w.show();
        QVERIFY(!w.b_read->isEnabled());
        QVERIFY(!w.b_load->isEnabled());
        QVERIFY(w.Label_farm->isHidden());

        // A file of another farm: nothing read.
        w.chooseFile(QStringLiteral("/tmp/987654321_wnioski.csv"));
        QCOMPARE(w.Label_farm_no->text(), QStringLiteral("987654321"));
        w.b_read->click();
        QCOMPARE(farm.prog.messages().shown, QStringList{QStringLiteral("Uwaga! Numer identyfikacyjny nie pasuje.")});
        QVERIFY(!w.b_load->isEnabled());

        w.chooseFile(sample("123456789_wnioski_1250.csv"));
        w.b_read->click();
        QVERIFY(w.b_load->isEnabled());
        QCOMPARE(w.Memo_lines->toPlainText().split(QLatin1Char('\n')).size(), 5);
        saveScreenshot(&w, "plot-import.png");

        QList<plan::ImportReviewData> reviews;
        w.confirmReview = [&reviews](const plan::ImportReviewData &d) {
            reviews << d;
            return reviews.size() > 1;
        };
        w.b_load->click();
        QCOMPARE(farm.plots(), 1); // No: nothing changed, the window stays open
        QCOMPARE(reviews.first().added(), 3);
        QCOMPARE(reviews.first().removed(), 1);
        {
            ui::ImportReviewDialog dialog(reviews.first(), &w);
            dialog.show();
            saveScreenshot(&dialog, "plot-import-review.png");
        }
        const auto backups = kes::Backup::list().size(); // the migration's own backup among them
        w.b_load->click();
        QCOMPARE(farm.plots(), 3);
        QCOMPARE(kes::Backup::list().size(), backups + 1); // taken before the plots were replaced
        QCOMPARE(w.plotsLoaded(), 3);
    }

    // The register import from recorded practices on the plan fixture (client 1, year 2024,
    // plots of 2.5 ha, slurry 1400 with 4 kg N/m3 and J 0.5, manure 1100).
    void registerImport()
    {
        test::PlanFixture f;
        f.db().exec(QStringLiteral("update t_info set code_firm = '123456789' where id = 1"));
        for (const char *plot : {"A", "B", "C", "D", "E"})
            f.addPlot({{QStringLiteral("rol_dz"), QString::fromLatin1(plot)}});
        // The slurry's code in the farm's list of the next year, under another name.
        f.db().exec(QStringLiteral("insert into t_year (id, year) values (903, '2025')"));
        f.db().exec(QStringLiteral("insert into t_list_natural (id, name, id_group_ob_przed, id_info, id_year) "
                                   "values (1400, 'Gnojowica świńska', 4, 1, 903)"));
        f.openDatasets();
        test::ScriptedMessages &messages = f.messages();
        auto written = [&f] { return f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail")).toInt(); };

        ui::TReadCSV_pr w(f.dm(), 1);
        int groupChanges = 0;
        w.openGroupChange = [&groupChanges] { ++groupChanges; };
        w.show();
        QCOMPARE(w.Label_period->text(), QStringLiteral("Okres raportowania: 01.07.2023-30.06.2024"));
        QVERIFY(w.rb_liquid->isChecked());
        QVERIFY(w.Label_farm->isHidden());
        QVERIFY(!w.b_load->isEnabled());
        QVERIFY(!w.b_add->isEnabled());
        QVERIFY(!w.b_delete->isEnabled());

        // Another farm's file: nothing read.
        w.chooseFile(QStringLiteral("/tmp/prak_2024_987654321.csv"));
        QCOMPARE(messages.shown, QStringList{QStringLiteral("Uwaga! Numer identyfikacyjny nie pasuje.")});
        QVERIFY(w.Label_farm_no->text().isEmpty());
        QCOMPARE(w.DBGrid_data->rowCount(), 0);
        QVERIFY(!w.b_load->isEnabled());
        messages.shown.clear();

        // The sample file, chosen in the file dialog.
        whenModal([](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            QVERIFY(dialog->nameFilters().join(QString()).contains(QStringLiteral("prak*.csv")));
            dialog->selectFile(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR "/samples/prak_2024_123456789.csv"));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        w.b_file->click();
        QCOMPARE(w.Label_farm_no->text(), QStringLiteral("123456789"));
        QVERIFY(w.Label_farm->isVisible());
        QVERIFY(w.b_load->isEnabled());
        QVERIFY(messages.errors.isEmpty());

        // Liquid rows first, with the farm's liquid fertilisers; then the solid ones.
        QCOMPARE(column(w.DBGrid_data, 0), (QStringList{"A", "B", "E", "Z", "A"}));
        QCOMPARE(column(w.DBGrid_data, 2).first(), QStringLiteral("20.08.2023"));
        QCOMPARE(column(w.DBGrid_data, 3).mid(0, 2), (QStringList{"jesień", "wiosna"}));
        QCOMPARE(w.cb_naw->count(), 1);
        QVERIFY(w.cb_naw->itemText(0).startsWith(QStringLiteral("Gnojowica bydlęca (saldo ")));
        QCOMPARE(w.DBGrid_data->item(0, 0)->background().color(), QColor(253, 245, 221)); // no fertiliser yet
        QCOMPARE(w.DBGrid_data->item(4, 2)->background().color(), QColor(249, 174, 155)); // 01.07.2024: after the period
        QCOMPARE(w.DBGrid_data->item(3, 2)->background().color(), QColor(253, 245, 221));
        w.rb_solid->click();
        QCOMPARE(column(w.DBGrid_data, 0), (QStringList{"C", "D"}));
        QCOMPARE(column(w.DBGrid_data, 6), (QStringList{"E_OPN", "E_OPN"}));
        QCOMPARE(w.cb_naw->count(), 1);
        QVERIFY(w.cb_naw->itemText(0).startsWith(QStringLiteral("Obornik bydlęcy")));
        w.rb_liquid->click();
        QCOMPARE(w.DBGrid_data->rowCount(), 5);

        // "Dodaj wybrane" on A and B, once a fertiliser and an amount are given.
        w.selectRows({0, 1});
        QVERIFY(w.b_delete->isEnabled());
        w.cb_naw->setCurrentIndex(0);
        QVERIFY(!w.b_add->isEnabled());
        QTest::keyClicks(w.Edit_col, QStringLiteral("25.5"));
        QVERIFY(w.b_add->isEnabled());
        w.b_add->click();
        QCOMPARE(column(w.DBGrid_data, 4).mid(0, 3), (QStringList{"Gnojowica bydlęca", "Gnojowica bydlęca", QString()}));
        QCOMPARE(column(w.DBGrid_data, 5).mid(0, 3), (QStringList{"25,5", "25,5", "0"}));
        QCOMPARE(w.DBGrid_data->item(0, 1)->background().style(), Qt::NoBrush); // complete now
        QVERIFY(w.cb_naw->currentText().isEmpty());
        QVERIFY(w.Edit_col->text().isEmpty());

        // "Usuń" asks first; No keeps the row, Yes removes it.
        messages.answers = {false, true};
        w.selectRows({2});
        w.b_delete->click();
        QCOMPARE(w.DBGrid_data->rowCount(), 5);
        QVERIFY(!w.b_delete->isEnabled()); // the selection is emptied either way
        w.selectRows({2});
        w.b_delete->click();
        QCOMPARE(messages.asked, (QStringList(2, QStringLiteral("Czy na pewno chcesz usunąć informacje?"))));
        QCOMPARE(column(w.DBGrid_data, 0), (QStringList{"A", "B", "Z", "A"}));

        // The review, left with "Anuluj": nothing written, the window stays open.
        QString counts;
        whenModal([&counts](QWidget *modal) {
            QVERIFY(qobject_cast<ui::ImportReviewDialog *>(modal));
            counts = modal->findChild<QLabel *>(QStringLiteral("Label_counts"))->text();
            modal->findChild<QPushButton *>(QStringLiteral("b_cancel"))->click();
        });
        w.b_load->click();
        QCOMPARE(counts, QStringLiteral("Dodane wiersze: 3, zastąpione: 0, usunięte: 0, pominięte wiersze pliku: 1."));
        QCOMPARE(written(), 0);
        QVERIFY(w.isVisible());

        // Confirmed: the three rows of plots A and B are written, Z is listed as not written;
        // the closing question opens the group change.
        saveScreenshot(&w, "register-import.png");
        whenModal([](QWidget *modal) {
            QVERIFY(qobject_cast<ui::ImportReviewDialog *>(modal));
            saveScreenshot(modal, "register-import-review.png");
            modal->findChild<QPushButton *>(QStringLiteral("b_confirm"))->click();
        });
        messages.asked.clear();
        messages.answers = {true};
        w.b_load->click();
        QCOMPARE(written(), 3);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(QStringLiteral("wiersz 7 (Z)")), qPrintable(messages.shown.first()));
        QCOMPARE(messages.asked, QStringList{QString::fromUtf8(plan::RegisterLoadedQuestion)});
        QCOMPARE(groupChanges, 1);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(messages.errors.isEmpty());

        const auto rows = f.db().selectAll(QStringLiteral(
            "select p.rol_dz, d.data_add_natural, d.id_term, d.id_naw_natural, d.col_naw_natur_tn, d.chk_fact_data "
            "from t_plan_nawozovy_natural_detail d join t_plan_nawozovy p on p.id = d.id_plan_nawozovy order by d.id"));
        QStringList got;
        for (const QVariantMap &r : rows)
            got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.value("rol_dz").toString(), r.value("data_add_natural").toString())
                       .arg(r.value("id_term").toInt())
                       .arg(r.value("id_naw_natural").toLongLong())
                       .arg(r.value("col_naw_natur_tn").toDouble())
                       .arg(r.value("chk_fact_data").toInt());
        QCOMPARE(got, (QStringList{"A 20.08.2023 1 1400 25.5 1", "B 15.03.2024 2 1400 25.5 1", "A 01.07.2024 1 0 0 1"}));
        // Slurry used: 25.5 m3/ha on 2.5 ha twice; left of 800 m3.
        QCOMPARE(f.db().scalar(QStringLiteral("select col_inv from t_list_natural where id = 1400 and id_info = 1")).toDouble(), 127.5);
        QCOMPARE(f.db().scalar(QStringLiteral("select saldo from t_list_natural where id = 1400 and id_info = 1")).toDouble(), 672.5);
        // Plot A: 25.5 m3/ha x 4 kg N = 102 kg N/ha of liquid fertiliser, half of it effective in autumn.
        const qint64 a = f.db().scalar(QStringLiteral("select min(id) from t_plan_nawozovy where rol_dz = 'A'")).toLongLong();
        QCOMPARE(f.plot(a, QStringLiteral("Daw_nn_N_pl")).toDouble(), 102.0);
        QCOMPARE(f.plot(a, QStringLiteral("N_nn_p_rosl")).toDouble(), 51.0);
    }

    // A load the database refuses (here a connection that may only read) writes nothing, says
    // so, and leaves the window open.
    void plotImportRefusedLoadChangesNothing()
    {
        Farm farm;
        farm.prog.db().exec(QStringLiteral("insert into t_plan_nawozovy (rol_dz, pow_h, id_info, id_year) values ('A', 7, 1, ?)"),
                            {farm.year});
        ui::TReadCSV w(farm.prog.dm(), 1);
        w.show();
        w.beforeReplace = [] { return true; };
        w.confirmReview = [](const plan::ImportReviewData &) { return true; };
        w.chooseFile(sample("123456789_wnioski.csv"));
        w.b_read->click();
        farm.prog.db().exec(QStringLiteral("PRAGMA query_only = 1"));
        w.b_load->click();
        const QStringList &errors = farm.prog.messages().errors;
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().endsWith(QStringLiteral("\nNic nie zostało zapisane: działki roku pozostały bez zmian.")),
                 qPrintable(errors.first()));
        farm.prog.db().exec(QStringLiteral("PRAGMA query_only = 0"));
        QCOMPARE(farm.plots(), 1);
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select pow_h from t_plan_nawozovy")).toDouble(), 7.0);
        QVERIFY(w.isVisible());
    }

    // The file dialog left with "Anuluj" after the selection passed over another file: the
    // lines read, their file and the load stay as they were.
    void plotImportFileDialogCancelled()
    {
        Farm farm;
        ui::TReadCSV w(farm.prog.dm(), 1);
        w.show();
        w.chooseFile(sample("123456789_wnioski.csv"));
        w.b_read->click();
        const QString lines = w.Memo_lines->toPlainText();
        const QString path = w.Edit_path->text();
        QVERIFY(!lines.isEmpty());
        QVERIFY(w.b_load->isEnabled());
        bool passedOver = false;
        whenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            Q_EMIT dialog->currentChanged(sample("123456789_wnioski_1250.csv"));
            passedOver = !w.b_load->isEnabled();
            dialog->reject();
        });
        w.b_file->click();
        QVERIFY(passedOver);
        QCOMPARE(w.Memo_lines->toPlainText(), lines);
        QCOMPARE(w.Edit_path->text(), path);
        QCOMPARE(w.Label_farm_no->text(), QStringLiteral("123456789"));
        QVERIFY(w.b_read->isEnabled());
        QVERIFY(w.b_load->isEnabled());
    }

    void plotImportHeaderOnly()
    {
        Farm farm;
        ui::TReadCSV w(farm.prog.dm(), 1);
        w.chooseFile(sample("123456789_naglowek.csv"));
        w.b_read->click();
        QCOMPARE(farm.prog.messages().errors.size(), 1);
        QVERIFY(farm.prog.messages().errors.first().startsWith(QStringLiteral("Błąd odczytu z pliku!\n")));
        QVERIFY(w.b_load->isEnabled()); // also after an error
    }

    // A client without a farm number: both windows say why no file can match it. Nor has it
    // a list of fertilisers yet: the register window's choice says the list has none.
    void clientWithoutFarmNumber()
    {
        Farm farm;
        farm.prog.db().exec(QStringLiteral("update t_info set code_firm = null where id = 1"));
        const QString told = QStringLiteral("Uwaga! Numer identyfikacyjny nie pasuje.\nKlient nie ma wpisanego numeru "
                                            "identyfikacyjnego gospodarstwa: wpisz go w danych gospodarstwa.");
        ui::TReadCSV plots(farm.prog.dm(), 1);
        plots.chooseFile(sample("123456789_wnioski.csv"));
        plots.b_read->click();
        ui::TReadCSV_pr practices(farm.prog.dm(), 1);
        practices.chooseFile(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR "/samples/prak_2024_123456789.csv"));
        QCOMPARE(farm.prog.messages().shown, QStringList(2, told));
        QCOMPARE(farm.plots(), 0);
        QCOMPARE(practices.DBGrid_data->rowCount(), 0);
        QCOMPARE(practices.cb_naw->count(), 0);
        QCOMPARE(practices.cb_naw->placeholderText(), QStringLiteral("brak w wykazie gospodarstwa"));
    }

    // Another file chosen after a reading: the working table still holds the lines read
    // before, so loading waits until the new file has been read.
    void plotImportAnotherFileChosen()
    {
        Farm farm;
        ui::TReadCSV w(farm.prog.dm(), 1);
        w.chooseFile(sample("123456789_wnioski.csv"));
        w.b_read->click();
        QVERIFY(w.b_load->isEnabled());
        w.chooseFile(sample("123456789_wnioski_1250.csv"));
        QVERIFY(!w.b_load->isEnabled());
        w.b_read->click();
        QVERIFY(w.b_load->isEnabled());
    }

    // Enter after the amount gives it to the selected rows, as "Dodaj wybrane". The file
    // dialog left with "Anuluj" after the selection passed over another farm's file: the rows
    // and what was given to them stay, and so does the file they come from.
    void registerImportKeepsRowsGiven()
    {
        test::PlanFixture f;
        f.db().exec(QStringLiteral("update t_info set code_firm = '123456789' where id = 1"));
        f.openDatasets();
        ui::TReadCSV_pr w(f.dm(), 1);
        w.show();
        const QString samplePath = QStringLiteral(KESTROLAN_SOURCE_DATA_DIR "/samples/prak_2024_123456789.csv");
        w.chooseFile(samplePath);
        QVERIFY(w.cb_naw->count() > 0);
        w.selectRows({0, 1});
        w.cb_naw->setCurrentIndex(0);
        QString opened;
        whenModal([&opened, &w](QWidget *modal) {
            if (modal == &w)
                return; // nothing opened over the window
            opened = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        QTest::keyClicks(w.Edit_col, QStringLiteral("30"));
        QTest::keyClick(w.Edit_col, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        QVERIFY(w.Edit_col->text().isEmpty());
        const QStringList fertilisers = column(w.DBGrid_data, 4);
        QVERIFY(!fertilisers.first().isEmpty());
        QList<int> stillSelected; // the rows given stay selected, "Usuń" with them
        for (const QModelIndex &i : w.DBGrid_data->selectionModel()->selectedRows())
            stillSelected << i.row();
        std::sort(stillSelected.begin(), stillSelected.end());
        QCOMPARE(stillSelected, (QList<int>{0, 1}));
        QVERIFY(w.b_delete->isEnabled());
        const QString shownPath = w.Edit_path->text();

        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("prak_2024_987654321.csv"));
        QVERIFY(QFile::copy(samplePath, other));
        QString passedOver;
        whenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            Q_EMIT dialog->currentChanged(other); // as the selection moving onto it tells
            passedOver = w.Label_farm_no->text();
            dialog->reject();
        });
        w.b_file->click();
        QCOMPARE(passedOver, QStringLiteral("987654321")); // the selection did pass over it
        QCOMPARE(column(w.DBGrid_data, 0), (QStringList{"A", "B", "E", "Z", "A"}));
        QCOMPARE(column(w.DBGrid_data, 4), fertilisers);
        QCOMPARE(column(w.DBGrid_data, 5).mid(0, 2), (QStringList{"30", "30"}));
        QCOMPARE(w.Edit_path->text(), shownPath);
        QCOMPARE(w.Label_farm_no->text(), QStringLiteral("123456789"));
        QVERIFY(w.Label_farm->isVisible());
        QVERIFY(w.b_load->isEnabled());
    }

    // A load with nothing of the kind shown to write is not reported as done: the review is
    // not offered, the window stays open and the question after a load is not asked.
    void registerImportNothingToLoad()
    {
        test::PlanFixture f;
        f.db().exec(QStringLiteral("update t_info set code_firm = '123456789' where id = 1"));
        f.addPlot({{QStringLiteral("rol_dz"), QStringLiteral("A")}});
        f.openDatasets();
        test::ScriptedMessages &messages = f.messages();
        ui::TReadCSV_pr w(f.dm(), 1);
        int reviews = 0;
        w.confirmReview = [&reviews](const plan::ImportReviewData &) { return ++reviews > 0; };
        w.show();
        w.chooseFile(QStringLiteral(KESTROLAN_SOURCE_DATA_DIR "/samples/prak_2024_123456789.csv"));

        // The solid rows (plots C and D) removed; then all liquid ones but those of plots E and
        // Z, which the farm has not.
        w.rb_solid->click();
        w.selectRows({0, 1});
        messages.answers = {true};
        w.b_delete->click();
        w.b_load->click();
        w.rb_liquid->click();
        w.selectRows({0, 1, 4}); // A, B and A again
        w.b_delete->click();
        w.b_load->click();
        // After another farm's file no row is left of either kind.
        w.chooseFile(QStringLiteral("/tmp/prak_2024_987654321.csv"));
        w.b_load->click();

        QCOMPARE(reviews, 0);
        QCOMPARE(messages.asked, QStringList(2, QStringLiteral("Czy na pewno chcesz usunąć informacje?")));
        QCOMPARE(messages.shown.size(), 4);
        QCOMPARE(messages.shown.at(0), QStringLiteral("Brak wierszy do załadowania do rejestru nawozów (nawóz stały). Nic nie zostało zapisane."));
        QVERIFY2(messages.shown.at(1).endsWith(QStringLiteral("Nie zapisano 2 wierszy:\nwiersz 6 (E): brak działki o tym oznaczeniu w roku 2024\n"
                                                               "wiersz 7 (Z): brak działki o tym oznaczeniu w roku 2024")),
                 qPrintable(messages.shown.at(1)));
        QCOMPARE(messages.shown.at(3), QStringLiteral("Brak wierszy do załadowania do rejestru nawozów (nawozy płynne). Nic nie zostało zapisane."));
        QVERIFY(w.isVisible());
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plan_nawozovy_natural_detail")).toInt(), 0);
    }
};

QTEST_MAIN(TestImportWindows)
#include "tst_import_windows.moc"
