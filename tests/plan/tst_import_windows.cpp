// The plot and register import windows driven headless: button states, the file-name check,
// the lines shown, the review before anything is replaced.
#include "Backup.h"
#include "ImportReviewDialog.h"
#include "TReadCSV.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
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
};

QTEST_MAIN(TestImportWindows)
#include "tst_import_windows.moc"
