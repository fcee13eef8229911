// The window "Ładowanie z CSV (obrót stada)" driven headless: states of its buttons, the
// farm check, the summary grid, the review before the herd is replaced.
#include "Backup.h"
#include "ImportReviewDialog.h"
#include "TReadCSV_ob.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace kes;
using kes::herd::TReadCSV_ob;

namespace {
// Joins the sample directory fixed at build time by KES_HERD_TEST_DATA with a file name, so tests
// read their CSV samples wherever the build puts them.
QString sample(const char *name) { return QStringLiteral(KES_HERD_TEST_DATA "/") + QString::fromUtf8(name); }

// Saves a picture of the widget only when KES_SCREENSHOT_DIR is set, so ordinary runs write no
// files; when it is set, a failed save fails the running test through QVERIFY.
void saveScreenshot(QWidget *widget, const char *name)
{
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Lets pending paint and layout events run first, so the grab shows the window as it stands
    // after the last click.
    QApplication::processEvents();
    if (!dir.isEmpty())
        QVERIFY(widget->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
}

// Gives each test its own migrated temporary program with one farm row of id 1 tied to the 2024
// year row; the window is opened for that id and herdRows counts by it.
struct Farm
{
    Farm(const char *codeFirm)
    {
        // The migration has to run before the queries below, because t_year and t_info only exist
        // after it.
        prog.migrate();
        year = prog.db().scalar(QStringLiteral("select id from t_year where year = '2024'")).toLongLong();
        prog.db().exec(QStringLiteral("insert into t_info (id, code_firm, name_firm, id_year) values (1, ?, 'Jan Kowalski', ?)"),
                       {QString::fromLatin1(codeFirm), year});
    }
    // Counts the farm's herd rows for the stored year; tests compare it before and after saving to
    // tell whether the herd was replaced.
    int herdRows()
    {
        return prog.db().scalar(QStringLiteral("select count(*) from t_obrot_stada where id_info = 1 and id_year = ?"), {year}).toInt();
    }
    test::TempProgram prog;
    qint64 year = 0;
};
} // namespace

class TestAnimalRegisterUi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadReviewTransfer()
    {
        Farm farm("123456789");
        // One hand-entered herd row, so that a transfer would remove something and the window has
        // to ask before replacing it.
        farm.prog.db().exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_sr) values (1, ?, 20, 50)"),
                            {farm.year});
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.show();
        // Until a file is chosen only the file button works; loading and saving open up one step
        // at a time.
        QVERIFY(w.b_file->isEnabled());
        QVERIFY(!w.b_load->isEnabled());
        QVERIFY(!w.b_save->isEnabled());
        QCOMPARE(w.Label_period->text(), QStringLiteral("Zakres danych od: 2022-07-01 do 2023-06-30"));

        w.chooseFile(sample("123456789_rejestr_1250.csv"));
        QVERIFY(w.b_load->isEnabled());
        // The farm check label stays hidden until a load has compared the file's farm number with
        // the client's.
        QVERIFY(w.Label_farm->isHidden());
        w.b_load->click();
        QVERIFY(w.b_save->isEnabled());
        QCOMPARE(w.Label_farm_no->text(), QStringLiteral("123456789-001"));
        // Three lines of the sample are left out; the review below has to list the same three.
        QVERIFY(w.Label_info->text().contains(QStringLiteral("pominięto 3")));
        // The grid has one row per summary entry plus a closing total row, e.g. 4 entries give 5
        // rows with "Razem" in row 4.
        QCOMPARE(w.DBGrid_summary->rowCount(), int(w.result()->summary.size()) + 1);
        QCOMPARE(w.DBGrid_summary->item(w.DBGrid_summary->rowCount() - 1, 0)->text(), QStringLiteral("Razem"));
        saveScreenshot(&w, "animal-register-import.png");

        // The review lists the hand-entered row that goes, and the lines left out.
        QList<kes::plan::ImportReviewData> reviews;
        // Stands in for the question box: each review is recorded, and the answer is false on the
        // first call and true on the second.
        w.confirmReview = [&reviews](const kes::plan::ImportReviewData &d) {
            reviews << d;
            return reviews.size() > 1; // No the first time, Yes the second
        };
        w.b_save->click();
        // The refused review leaves the hand-entered row as the only herd row.
        QCOMPARE(reviews.size(), 1);
        QCOMPARE(farm.herdRows(), 1);
        // removed() counts the rows the transfer would delete, here the single hand-entered one.
        QCOMPARE(reviews.first().removed(), 1);
        QCOMPARE(reviews.first().skipped.size(), 3);
        QCOMPARE(reviews.first().skipped.first().line, 8);
        QVERIFY(reviews.first().question.startsWith(QStringLiteral("Baza danych zawiera już dane o obiektach.")));
        {
            // Built from the recorded review inside its own block, so the dialog is gone before
            // the second save.
            kes::ui::ImportReviewDialog dialog(reviews.first(), &w);
            dialog.show();
            QCOMPARE(dialog.skippedTable()->rowCount(), 3);
            saveScreenshot(&dialog, "animal-register-review.png");
        }
        // Counted just before the accepted save, so the comparison below sees exactly the one
        // backup that save takes.
        const auto backups = kes::Backup::list().size(); // the migration's own backup among them
        w.b_save->click();
        // After the accepted transfer the herd holds one row per summary entry and the
        // hand-entered row is gone.
        QCOMPARE(w.result()->summary.size(), farm.herdRows());
        QCOMPARE(kes::Backup::list().size(), backups + 1); // taken before the herd rows were replaced
        // A finished transfer closes the window.
        QVERIFY(!w.isVisible());
    }

    // A transfer the database refuses (here a connection that may only read) writes nothing,
    // says so, and leaves the window open for another try.
    void refusedTransferChangesNothing()
    {
        Farm farm("123456789");
        farm.prog.db().exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_sr) values (1, ?, 20, 50)"),
                            {farm.year});
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.show();
        // Both hooks answer yes, so the save goes straight to the database with no question in the
        // way.
        w.beforeReplace = [] { return true; };
        w.confirmReview = [](const kes::plan::ImportReviewData &) { return true; };
        w.chooseFile(sample("123456789_rejestr_1250.csv"));
        w.b_load->click();
        // Set after loading, so reading the file works and only the writes of the transfer are
        // refused by SQLite.
        farm.prog.db().exec(QStringLiteral("PRAGMA query_only = 1"));
        w.b_save->click();
        const QStringList &errors = farm.prog.messages().errors;
        // Exactly one error is reported; its opening and its closing sentence are both checked.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Zapis do bazy danych nie powiódł się")), qPrintable(errors.first()));
        QVERIFY2(errors.first().endsWith(QStringLiteral("\nNic nie zostało zapisane: obrót stada roku pozostał bez zmian.")),
                 qPrintable(errors.first()));
        // The old row is still there, with stan_sr still 50, which shows the refused write changed
        // nothing.
        QCOMPARE(farm.herdRows(), 1);
        QCOMPARE(farm.prog.db().scalar(QStringLiteral("select stan_sr from t_obrot_stada")).toDouble(), 50.0);
        QVERIFY(w.isVisible());
        // With writes allowed again the data already loaded is saved without loading the file a
        // second time.
        farm.prog.db().exec(QStringLiteral("PRAGMA query_only = 0"));
        w.b_save->click();
        QCOMPARE(farm.herdRows(), int(w.result()->summary.size()));
        QVERIFY(!w.isVisible());
    }

    // The file dialog left with "Anuluj" after the selection passed over another file: the
    // summary, its file and the transfer stay as they were.
    void fileDialogCancelled()
    {
        Farm farm("123456789");
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.show();
        w.chooseFile(sample("123456789_rejestr_1250.csv"));
        w.b_load->click();
        QVERIFY(w.b_save->isEnabled());
        const int rows = w.DBGrid_summary->rowCount();
        const QString info = w.Label_info->text();
        const QString path = w.Edit_path->text();
        bool passedOver = false;
        // A zero-delay timer fires once the file dialog's own modal loop is running, because
        // b_file->click() does not return until that dialog closes.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Stands in for the selection moving over another file; passedOver records that the
            // window cleared its summary and blocked saving at that moment.
            Q_EMIT dialog->currentChanged(sample("123456789_rejestr.csv"));
            passedOver = w.DBGrid_summary->rowCount() == 0 && !w.b_save->isEnabled();
            // Rejecting is the "Anuluj" path; every check below expects the state from before the
            // dialog to be back.
            dialog->reject();
        });
        w.b_file->click();
        QVERIFY(passedOver);
        QCOMPARE(w.DBGrid_summary->rowCount(), rows);
        QCOMPARE(w.DBGrid_summary->item(rows - 1, 0)->text(), QStringLiteral("Razem"));
        QCOMPARE(w.Label_info->text(), info);
        QCOMPARE(w.Edit_path->text(), path);
        QCOMPARE(w.Label_farm_no->text(), QStringLiteral("123456789-001"));
        QVERIFY(w.Label_farm->isVisible());
        QVERIFY(w.b_load->isEnabled());
        QVERIFY(w.b_save->isEnabled());
    }

    void otherFarm()
    {
        // The client's farm number differs from the one in the file, so loading must refuse the
        // data.
        Farm farm("987654321");
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.chooseFile(sample("123456789_rejestr.csv"));
        w.b_load->click();
        QVERIFY(!w.b_save->isEnabled());
        QCOMPARE(w.DBGrid_summary->rowCount(), 0);
        // The farm number is marked in red and one message is shown, while the grid stays empty
        // and saving stays blocked.
        QVERIFY(w.Label_farm_no->styleSheet().contains(QStringLiteral("red")));
        QCOMPARE(farm.prog.messages().shown.size(), 1);
        QVERIFY(farm.prog.messages().shown.first().startsWith(
            QStringLiteral("Importowane dane dotyczą innego gospodarstwa. Sprawdź poprawność numeru identyfikacyjnego gospodarstwa.")));
    }

    // A line without a farm number blocks the transfer; the message says the number is empty.
    void emptyFarmNumber()
    {
        Farm farm("123456789");
        // Writes a file with the sample's header and one line whose farm number field is empty.
        const QString path = test::fileWithHeaderOf(sample("123456789_rejestr.csv"), farm.prog.dir(), QStringLiteral("rejestr.csv"),
                                                    "1;;PL1;bydło;2022-10-01;;XX;HO;2020-03-23\n");
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.chooseFile(path);
        w.b_load->click();
        QVERIFY(!w.b_save->isEnabled());
        QCOMPARE(farm.prog.messages().shown.size(), 1);
        QVERIFY2(farm.prog.messages().shown.first().endsWith(QStringLiteral("Numer w pliku: (pusty); numer gospodarstwa klienta: 123456789.")),
                 qPrintable(farm.prog.messages().shown.first()));
    }

    // No line takes part: the list before saving is never reached, so the message itself
    // counts the lines left out by reason.
    void noLineTakesPart()
    {
        Farm farm("123456789");
        // Two lines are sheep and one is cattle that left on 2020-05-01, before the period
        // starting 2022-07-01, so nothing remains and the message counts 2 and 1 by reason.
        const QString path = test::fileWithHeaderOf(sample("123456789_rejestr.csv"), farm.prog.dir(), QStringLiteral("rejestr.csv"),
                                                    "1;123456789-001;PL1;owce;2022-10-01;;XX;X;2020-03-23\n"
                                                    "2;123456789-001;PL2;owce;2022-10-01;;XY;X;2020-03-23\n"
                                                    "3;123456789-001;PL3;bydło;2019-10-01;2020-05-01;XX;HO;2019-03-23\n");
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.chooseFile(path);
        w.b_load->click();
        QVERIFY(!w.b_save->isEnabled());
        QCOMPARE(farm.prog.messages().shown.size(), 1);
        QVERIFY2(farm.prog.messages().shown.first().endsWith(
                     QStringLiteral("Pominięte wiersze:\n– inny gatunek niż bydło: 2 wiersze\n– ubycie przed początkiem okresu: 1 wiersz")),
                 qPrintable(farm.prog.messages().shown.first()));
    }

    void unreadableFile()
    {
        Farm farm("123456789");
        TReadCSV_ob w(farm.prog.dm(), 1);
        // Too few columns is reported as a read error that names the file, not as a shown message.
        w.chooseFile(sample("broken-few-columns.csv"));
        w.b_load->click();
        QVERIFY(!w.b_save->isEnabled());
        QCOMPARE(farm.prog.messages().errors.size(), 1);
        QVERIFY(farm.prog.messages().errors.first().startsWith(QStringLiteral("Błąd odczytu z pliku!\nPlik broken-few-columns.csv")));
    }

    // A short line ends the reading: the message names the file and the line.
    void shortLineStopsReading()
    {
        Farm farm("123456789");
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.chooseFile(sample("broken-short-line.csv"));
        w.b_load->click();
        QVERIFY(!farm.prog.messages().shown.isEmpty());
        QVERIFY2(farm.prog.messages().shown.first().startsWith(
                     QStringLiteral("Odczyt pliku broken-short-line.csv zatrzymał się w wierszu 5 (")),
                 qPrintable(farm.prog.messages().shown.first()));
    }

    // What the window shows and offers to transfer is the last load of the file on show:
    // another file chosen waits for its own load, and a load that fails leaves no farm
    // number of the one before.
    void anotherFileAfterLoad()
    {
        Farm farm("123456789");
        const QString header = sample("123456789_rejestr.csv");
        const QString path = test::fileWithHeaderOf(header, farm.prog.dir(), QStringLiteral("rejestr.csv"),
                                                    "1;123456789-001;PL1;bydło;2022-10-01;;XX;HO;2020-03-23\n");
        TReadCSV_ob w(farm.prog.dm(), 1);
        w.chooseFile(path);
        w.b_load->click();
        QVERIFY(w.b_save->isEnabled());
        // The heading counts the kinds of animal in the load, here one.
        QVERIFY2(w.reviewData().heading.endsWith(QStringLiteral("(1 rodzaj zwierząt).")), qPrintable(w.reviewData().heading));

        // Choosing another file without loading it clears the summary and the info text and blocks
        // saving.
        w.chooseFile(sample("123456789_rejestr_1250.csv"));
        QVERIFY(!w.b_save->isEnabled());
        QCOMPARE(w.DBGrid_summary->rowCount(), 0);
        QVERIFY(w.Label_info->text().isEmpty());

        w.chooseFile(path);
        w.b_load->click();
        // Loading the first file again brings back the farm number.
        QVERIFY(!w.Label_farm_no->isHidden());
        // The same path is rewritten with the header only, so the next load fails with one error.
        test::fileWithHeaderOf(header, farm.prog.dir(), QStringLiteral("rejestr.csv"), {}); // the file saved again, header only
        w.b_load->click();
        QCOMPARE(farm.prog.messages().errors.size(), 1);
        QVERIFY(!w.b_save->isEnabled());
        // A failed load hides the farm number of the load before it.
        QVERIFY(w.Label_farm_no->isHidden());
    }
};

// Creates the application object and runs each private slot as a test; the moc include supplies
// the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestAnimalRegisterUi)
#include "tst_animal_register_ui.moc"
