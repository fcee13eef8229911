// The "Wydruki" dialog and the preview window, headless: what the dialog shows, what its
// commands produce, and the preview's navigation, zoom and saving.
#include "ReportFixture.h"
#include "reports/PrintRun.h"
#include "reports/ui/TPreviewReport.h"
#include "reports/ui/TPrintReport.h"
#include "support/TestSupport.h"
#include "Translations.h"

#include <QAction>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QApplication>
#include <QCursor>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kes::reports;
using kes::test::RecordingHost;
using kes::test::TempProgram;

namespace {
// Each test builds its own Program, so no rows, files or recorded calls carry over between tests.
// It holds a schema-only temporary program that is not migrated here, the installed report files,
// one farm, and the herd catalogue with its three herd rows.
struct Program
{
    TempProgram prog{TempProgram::SchemaOnly};
    kes::test::Farm farm;
    kes::test::Herd herd;
    RecordingHost host;
    Program()
    {
        // The report files are copied before any dialog is built. A test that needs a broken
        // report overwrites one of them afterwards, as noExportQuestionWithoutAFile does with
        // ObrotStada.sql.
        kes::test::installReportFiles(prog.dir());
        farm = kes::test::insertFarm(prog.db());
        herd = kes::test::insertHerdCatalogue(prog.db());
        // The herd rows take the type ids returned by insertHerdCatalogue and the farm's client
        // and year, so both inserts must come first.
        kes::test::insertHerdRows(prog.db(), herd, farm);
    }
    // Lists only the files of <programDir>/export, sorted by name. A folder that was never created
    // gives an empty list, which is how the tests see that no PDF was written.
    QStringList exported() const
    {
        return QDir(QDir(prog.dir()).filePath(QStringLiteral("export"))).entryList(QDir::Files, QDir::Name);
    }
};

// Looks up a QLabel child by object name and returns its current text.
QString label(const QWidget &w, const char *name) { return w.findChild<QLabel *>(QLatin1String(name))->text(); }
// Clicks the named push button. The clicked signal runs the dialog's command before this returns,
// so a test can check files, messages and the host right afterwards.
void click(const QWidget &w, const char *name) { w.findChild<QPushButton *>(QLatin1String(name))->click(); }
} // namespace

// Drives the TPrintReport dialog and the TPreviewReport window directly, with a RecordingHost
// standing in for previews and folder opening.
class TestPrintDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The captions are compared in the order findChildren returns the check boxes of the p_reports
    // frame.
    void showsTheClientAndTheBoxesInOrder()
    {
        Program p;
        TPrintReport dialog(p.prog.dm(), p.farm.client, &p.host);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wydruki"));
        QCOMPARE(label(dialog, "l_code_firm"), QStringLiteral("123456781"));
        QCOMPARE(label(dialog, "l_name_firm"), QStringLiteral("GOSPODARSTWO TESTOWE"));
        QCOMPARE(label(dialog, "l_hint"), QStringLiteral("Wybierz raporty, które chcesz wyświetlić lub zapisać..."));
        QStringList captions;
        for (QCheckBox *c : dialog.findChild<QFrame *>(QStringLiteral("p_reports"))->findChildren<QCheckBox *>())
            captions << c->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("Strona tytułowa"), QStringLiteral("Obrót stada"),
                                        QStringLiteral("Plan nawożenia"), QStringLiteral("Rejestr nawożenia"),
                                        QStringLiteral("Raport obrotu nawozami w gospodarstwie"),
                                        QStringLiteral("Składowanie nawozów naturalnych"), QStringLiteral("Umowy")}));
        QCOMPARE(dialog.unionBox()->text(), QStringLiteral("Połącz w jeden raport"));
        // The combining box sits outside the p_reports frame, so it is not counted among the seven
        // report captions above.
        QVERIFY(dialog.unionBox()->parent() != dialog.findChild<QFrame *>(QStringLiteral("p_reports")));
    }

    // "Wybierz wszystko" leaves out the storage report and the combining.
    void selectAllTicksAllButStorageAndCombining()
    {
        Program p;
        TPrintReport dialog(p.prog.dm(), p.farm.client, &p.host);
        // tickedReports gives internal report keys rather than captions. It follows box order, so
        // the storage box's key is the one missing between Raport_PZS and Umowa.
        dialog.findChild<QAction *>(QStringLiteral("N_select_all"))->trigger();
        QCOMPARE(dialog.tickedReports(), (QStringList{QStringLiteral("title"), QStringLiteral("ObrotStada"), QStringLiteral("Plan"),
                                                      QStringLiteral("Rejestr"), QStringLiteral("Raport_PZS"), QStringLiteral("Umowa")}));
        QVERIFY(!dialog.unionBox()->isChecked());
    }

    void pdfCommandWritesTheTickedReports()
    {
        Program p;
        TPrintReport dialog(p.prog.dm(), p.farm.client, &p.host);
        // The ticking order does not matter. Each exported file is named "<farm number> <name>
        // (<year>) <caption>.pdf", and exported() sorts them by name.
        dialog.box(QStringLiteral("ObrotStada"))->setChecked(true);
        dialog.box(QStringLiteral("title"))->setChecked(true);
        // One queued yes to the export question makes the dialog open the export folder, which the
        // host records once.
        p.prog.messages().answers = {true};
        click(dialog, "b_pdf");
        QCOMPARE(p.exported(), (QStringList{QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Obrót stada.pdf"),
                                            QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Strona tytułowa.pdf")}));
        // Two files were written, but the question is asked only once per command.
        QCOMPARE(p.prog.messages().asked, QStringList{kExportQuestion});
        QCOMPARE(p.host.openedFolders.size(), 1);
    }

    // The export folder is offered only after a file was written into it.
    void noExportQuestionWithoutAFile_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<bool>("combine");
        // Every row ends without a written file. There are two cases with nothing ticked, one with
        // Plan, and two with ObrotStada, whose query is broken in the test body; combining is
        // tried on and off.
        QTest::newRow("nothing ticked") << QStringList{} << false;
        QTest::newRow("nothing ticked, combined") << QStringList{} << true;
        QTest::newRow("report not installed") << QStringList{"Plan"} << false;
        QTest::newRow("report failed") << QStringList{"ObrotStada"} << false;
        QTest::newRow("report failed, combined") << QStringList{"ObrotStada"} << true;
    }
    void noExportQuestionWithoutAFile()
    {
        QFETCH(QStringList, ticked);
        QFETCH(bool, combine);
        Program p;
        // This overwrites the installed ObrotStada.sql with a query naming a column that does not
        // exist, so the herd report fails when run.
        kes::test::writeReportFile(p.prog.dir(), "ObrotStada.sql", "select no_such_column from t_obrot_stada where id_year = :D");
        TPrintReport dialog(p.prog.dm(), p.farm.client, &p.host);
        for (const QString &r : ticked)
            dialog.box(r)->setChecked(true);
        dialog.unionBox()->setChecked(combine);
        click(dialog, "b_pdf");
        // With no file written there must be no export question and no opened folder, whether or
        // not combining was on.
        QVERIFY(p.exported().isEmpty());
        QVERIFY(p.prog.messages().asked.isEmpty());
        QVERIFY(p.host.openedFolders.isEmpty());
    }

    // Qt's own texts come out Polish: the buttons of message boxes, the print dialog, and
    // every tool tip of the preview.
    void qtTextsArePolish()
    {
        // The translations are installed before the message box and print dialog are created, so
        // their texts come from the Polish catalogue.
        QVERIFY(kes::installPolishTranslations(*QCoreApplication::instance()));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Kestrolan"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        // Removes the '&' mnemonic markers, so a caption such as "&Tak" compares as "Tak".
        auto caption = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove(QLatin1Char('&')); };
        QCOMPARE(caption(QMessageBox::Yes), QStringLiteral("Tak"));
        QCOMPARE(caption(QMessageBox::No), QStringLiteral("Nie"));
        QCOMPARE(caption(QMessageBox::Ok), QStringLiteral("OK"));
        QCOMPARE(caption(QMessageBox::Cancel), QStringLiteral("Anuluj"));
        QPrinter printer;
        QPrintDialog print(&printer);
        QCOMPARE(print.windowTitle(), QStringLiteral("Drukowanie"));

        Program p;
        // open_report leaves its rows in FDQueryReport. The document below is built from that
        // query, as the runner hands it to a preview.
        QVERIFY(open_report(p.prog.dm(), p.host, QStringLiteral("title"), QString::number(p.farm.year), QString::number(p.farm.client)));
        ReportDocument doc(QStringLiteral("title"), loadReportTemplate(QStringLiteral("title")),
                           ReportData::fromQuery(p.prog.dm().FDQueryReport));
        doc.prepare();
        TPreviewReport preview(doc, QString(), p.prog.messages());
        preview.resize(700, 500); // narrow: the tool bar shows its overflow button too
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // Whole words are matched case-sensitively, so "Next page" fails the check while "Następna
        // strona" and "Pages" pass.
        const QRegularExpression english(QStringLiteral("\\b(Print|Page|Save|Zoom|Close|Next|Previous|First|Last|Setup|Show|more)\\b"));
        // Both widget and action tool tips are checked, since tool bar buttons show their actions'
        // tips and the overflow button is a plain widget.
        for (QWidget *w : preview.findChildren<QWidget *>())
            QVERIFY2(!english.match(w->toolTip()).hasMatch(), qPrintable(w->toolTip()));
        for (QAction *a : preview.findChildren<QAction *>())
            QVERIFY2(!english.match(a->toolTip()).hasMatch(), qPrintable(a->toolTip()));
    }

    // Reports are prepared under the wait cursor, which is gone when the run ends.
    void reportsArePreparedUnderTheWaitCursor()
    {
        // Records the override cursor shape at the moment each report reaches the host, or -1 when
        // no override cursor is set.
        struct CursorHost : RecordingHost
        {
            QList<int> shapes;
            void preview(ReportDocument &doc, const QString &pdfPath) override
            {
                shapes << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
                RecordingHost::preview(doc, pdfPath);
            }
        };
        Program p;
        CursorHost host;
        TPrintReport dialog(p.prog.dm(), p.farm.client, &host);
        dialog.box(QStringLiteral("title"))->setChecked(true);
        click(dialog, "b_view");
        // Exactly one report was previewed, and it was under the wait cursor. Once the click
        // returns, no override cursor is left.
        QCOMPARE(host.shapes, QList<int>{int(Qt::WaitCursor)});
        QVERIFY(!QApplication::overrideCursor());
    }

    // In preview mode with "Połącz w jeden raport" each report is shown and the combined
    // file holds all of them.
    void previewCommandShowsEachAndCombines()
    {
        // The title and herd reports are both ticked in preview mode with combining on.
        Program p;
        TPrintReport dialog(p.prog.dm(), p.farm.client, &p.host);
        dialog.box(QStringLiteral("title"))->setChecked(true);
        dialog.box(QStringLiteral("ObrotStada"))->setChecked(true);
        dialog.unionBox()->setChecked(true);
        click(dialog, "b_view");
        // Both reports reach the host, one file named "... Plan Nawozowy.pdf" is written into
        // export, and preview mode asks no export question.
        QCOMPARE(p.host.shown.size(), 2);
        QCOMPARE(p.exported(), QStringList{QStringLiteral("123456781 GOSPODARSTWO TESTOWE (2025) Plan Nawozowy.pdf")});
        // The combined file has two pages in total, from the title and herd reports together.
        QCOMPARE(kes::test::pdfPageSizes(dialog.lastOutcome().files.first()).size(), 2);
        QVERIFY(p.prog.messages().asked.isEmpty());
    }

    // A client id that is not in the list gives empty lines and ids 0: the herd report is empty.
    void unknownClientGivesEmptyReports()
    {
        Program p;
        // Client id 9999 is not in the client table.
        TPrintReport dialog(p.prog.dm(), 9999, &p.host);
        // The dialog reports ids as the string "0" rather than empty for this client.
        QCOMPARE(dialog.client().id, QStringLiteral("0"));
        QCOMPARE(dialog.client().idYear, QStringLiteral("0"));
        QCOMPARE(label(dialog, "l_name_firm"), QString());
        dialog.box(QStringLiteral("ObrotStada"))->setChecked(true);
        click(dialog, "b_view");
        // The empty herd report is named in a message and never reaches the host.
        QCOMPARE(p.prog.messages().shown, QStringList{QStringLiteral("Raport \"Obrót stada\" jest pusty.")});
        QVERIFY(p.host.shown.isEmpty());
    }

    void previewNavigatesZoomsAndSavesWithoutAsking()
    {
        Program p;
        // Sixty extra herd rows make the herd report run to at least three pages, which the next
        // and last checks below need.
        kes::test::insertManyHerdRows(p.prog.db(), p.herd, p.farm, 60);
        QVERIFY(open_report(p.prog.dm(), p.host, QStringLiteral("ObrotStada"), QString::number(p.farm.year),
                            QString::number(p.farm.client)));
        // The preview works on its own document, as the runner hands it over.
        ReportDocument doc(QStringLiteral("ObrotStada"), loadReportTemplate(QStringLiteral("ObrotStada")),
                           ReportData::fromQuery(p.prog.dm().FDQueryReport));
        doc.prepare();
        const QString pdf = QDir(p.prog.dir()).filePath(QStringLiteral("export/podglad.pdf"));
        TPreviewReport window(doc, pdf, p.prog.messages());
        window.resize(900, 700);
        // The page count is taken before navigating. It is compared again after saving and after
        // the page setup change.
        const int pages = window.pageCount();
        QVERIFY(pages >= 3);
        window.findChild<QAction *>(QStringLiteral("b_next"))->trigger();
        QCOMPARE(window.pageIndex(), 1);
        window.findChild<QAction *>(QStringLiteral("b_last"))->trigger();
        QCOMPARE(window.pageIndex(), pages - 1);
        // Going next from the last page keeps the index at pages - 1.
        window.findChild<QAction *>(QStringLiteral("b_next"))->trigger();
        QCOMPARE(window.pageIndex(), pages - 1);
        window.findChild<QAction *>(QStringLiteral("b_first"))->trigger();
        QCOMPARE(window.pageIndex(), 0);
        // Zoom is first set to a known 1.0, so that one zoom-in step gives exactly 1.25.
        window.setZoom(1.0);
        window.findChild<QAction *>(QStringLiteral("b_zoom_in"))->trigger();
        QCOMPARE(window.zoom(), 1.25);
        // Grabbing the window paints it at the new zoom, and the result must be a non-null pixmap.
        QVERIFY(!window.grab().isNull());

        // Saving writes to the path given to the window's constructor without a dialog. The PDF
        // must have the preview's page count and raise no error messages.
        window.findChild<QAction *>(QStringLiteral("b_save_pdf"))->trigger();
        QCOMPARE(kes::test::pdfPageSizes(pdf).size(), pages);
        QVERIFY(p.prog.messages().errors.isEmpty());

        // A page setup chosen in the preview lays the report out again.
        PageSetup portrait = doc.pageSetup();
        portrait.orientation = QPageLayout::Portrait;
        doc.setPageSetup(portrait);
        window.showPage(0);
        QVERIFY(window.pageCount() != pages);
        // This holds only if the pages are now portrait with a long side over 290 mm.
        QVERIFY(doc.prepared().pages.first().setup.sizeMm().height() > 290);
    }
};

// QTEST_MAIN provides the application object that the dialogs and preview windows of these tests
// need.
QTEST_MAIN(TestPrintDialog)
#include "tst_print_dialog.moc"
