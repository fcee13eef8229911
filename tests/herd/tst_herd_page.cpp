// The herd page, the animal dialog and the animal-group catalogue, driven headless as a
// user drives them.
#include "HerdFixture.h"

#include "DBEdit.h"
#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "GridView.h"
#include "HerdPage.h"
#include "TFormAnimalOs.h"
#include "TKatalog_group_animal.h"
#include "UiErrors.h"
#include "herd/HerdReactions.h"

#include <QAbstractItemModelTester>
#include <QCompleter>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kes;
using namespace kes::test;
using kes::herd::HerdPage;
using kes::herd::TFormAnimalOs;

namespace {
// With KES_SCREENSHOT_DIR set, the widget as drawn is kept there for a look.
void saveScreenshot(QWidget *widget, const char *name)
{
    // Without the variable, or with it empty, nothing is drawn or saved; with it set, a failed
    // save fails the running test through QVERIFY, which also returns from this helper.
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(widget->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
}

// Types text into a bound edit and presses Enter, as the user does.
void type(TFormAnimalOs &dialog, const QString &field, const QString &text)
{
    DBEdit *edit = dialog.edit(field);
    // A field name with no bound edit fails the test here and returns before the edit is used.
    QVERIFY2(edit, qPrintable(field));
    // Selecting all first makes the typed text replace the current value instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Enter commits the text to the dataset field, so the dialog's reactions run on it; without it
    // only the edit's text would change.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Reads the text as the edit displays it, so numbers come back in display form with a decimal
// comma, such as "0,8".
QString shown(TFormAnimalOs &dialog, const QString &field) { return dialog.edit(field)->text(); }

void chooseType(TFormAnimalOs &dialog, const QString &name)
{
    // findText gives -1 for a name absent from the list, which fails the test with that name
    // before chooseRow is reached.
    const int row = dialog.typeChoice()->findText(name);
    QVERIFY2(row >= 0, qPrintable(name));
    // Choosing by row goes through the combo box as a user's pick does, so the type's own values
    // follow into the record.
    dialog.typeChoice()->chooseRow(row);
}

// Closes the modal window that the next command opens, after `act` has run on it.
void whenModal(const std::function<void(QWidget *)> &act)
{
    // A zero-delay timer only fires once an event loop runs, here the modal window's own loop
    // started by the next command; so callers queue this before the click that opens the window.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        // With no modal window open the action is skipped, so callers detect a window that never
        // opened through their own flags.
        if (!modal)
            return;
        act(modal);
        // The action may already have closed the window, for example by saving; otherwise closing
        // it ends the modal loop so the command that opened it returns.
        if (modal->isVisible())
            modal->close();
    });
}

QModelIndex cell(HerdPage &page, int row, const QString &field)
{
    // Columns are found by field name, so the cell follows the grid's column order whatever it is.
    return page.grid()->model()->index(row, page.grid()->columnOf(field));
}

// A drag entering the grid's cell at `pos`, then dropped there.
void dragAndDrop(QWidget *viewport, const QPoint &pos, const QMimeData *data)
{
    // Events go straight to the viewport rather than through a real drag, which would run its own
    // blocking loop; the enter event comes first, as a drop normally follows one.
    QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
}

QPoint cellCenter(HerdPage &page, const QModelIndex &index)
{
    // Scrolling first matters: a cell off screen has a visual rectangle outside the viewport, and
    // mouse events there would hit nothing.
    page.grid()->view()->scrollTo(index);
    return page.grid()->view()->visualRect(index).center();
}
} // namespace

// Each private slot is one case, run in turn by QTEST_MAIN; a slot ending in _data supplies the
// rows for the slot of the same name. Every case builds its own fixture, so no database state
// passes from one case to the next.
class TestHerdPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In the dialog: another type with the same usual months stores the new type's livestock
    // units, and the same housing count typed again takes up a coefficient changed since.
    void dialogRecomputesOnTypeChoiceAndRetypedCount()
    {
        HerdFixture f;
        // Sends the program's messages, errors and questions to the fixture's recorder, where the
        // checks read them and where queued answers come from.
        setUiMessages(&f.messages());
        // Adds a heifer type with 12 months, livestock coefficient 0.5, housing product rate 10.5
        // and G_c 1, the values the checks below compute from.
        f.db().exec("insert into t_type_animal (id, id_group_animal, name, coef_DJP, gl_ob_prod_sz, gl_ob_zaw, time_p, "
                    "G_c, P_c, Bz_c, So_c) values (904, 901, 'Jałówki testowe', 0.5, 10.5, 5.1, 12, 1, 0, 0, 0)");
        // The types dataset is reloaded so the new type can be chosen in the dialog.
        f.dm().t_type_animal->refresh();
        f.selectClient(Farm, Year2024);
        // The dialog edits whichever herd record is current, here a fresh one in Insert state.
        f.herd().append();
        {
            TFormAnimalOs dialog(f.dm());
            dialog.show();
            chooseType(dialog, "Krowy testowe");
            type(dialog, "stan_na_pocz", "10");
            type(dialog, "gl_ob_col_sr", "10");
            // Ten heads at the start with no movements, at the cows' coefficient of 0,8, give 10 ×
            // 0.8 = 8 livestock units.
            QCOMPARE(shown(dialog, "col_DJP"), QString("8"));
            chooseType(dialog, QString::fromUtf8("Jałówki testowe")); // 12 months, as cows
            // Same months, so only the coefficient changes: 10 × 0.5 = 5.
            QCOMPARE(shown(dialog, "col_DJP"), QString("5"));
            dialog.b_saveClick();
        }
        QCOMPARE(f.db().scalar("select col_DJP from t_obrot_stada").toDouble(), 5.0);
        // The housing product is the count times the new type's rate: 10 × 10.5 = 105.
        QCOMPARE(f.db().scalar("select gl_ob_prod_og from t_obrot_stada").toDouble(), 105.0);

        Dataset &types = *f.dm().t_type_animal;
        types.locate("id", 904);
        // The rate is raised after the row is stored; the row keeps 105 until something recomputes
        // it.
        types.setValue("gl_ob_prod_sz", 12.0);
        types.post();
        {
            // A second dialog opens on the stored row, which is still the current record.
            TFormAnimalOs dialog(f.dm());
            dialog.show();
            // The same 10 typed again still runs the reaction, which reads the rate anew: 10 × 12
            // = 120, seen in the dataset before saving.
            type(dialog, "gl_ob_col_sr", "10");
            QCOMPARE(f.herd().value("gl_ob_prod_og").toDouble(), 120.0);
            dialog.b_saveClick();
        }
        QCOMPARE(f.db().scalar("select gl_ob_prod_og from t_obrot_stada").toDouble(), 120.0);
        QVERIFY(f.messages().errors.isEmpty());
    }

    void dialogShowsDerivedValuesBeforeSaving()
    {
        HerdFixture f;
        setUiMessages(&f.messages());
        f.selectClient(Farm, Year2024);
        f.herd().append();
        TFormAnimalOs dialog(f.dm());
        dialog.show();
        // A type with no deep litter: that box is closed; choosing cows opens it and
        // takes their usual months.
        chooseType(dialog, "Owce testowe");
        // A type without deep litter leaves that count read-only.
        QVERIFY(dialog.edit("gl_ob_col_sr")->isReadOnly());
        QCOMPARE(shown(dialog, "Il_mies_grup"), QString("6"));
        chooseType(dialog, "Krowy testowe");
        QVERIFY(!dialog.edit("gl_ob_col_sr")->isReadOnly());
        QCOMPARE(shown(dialog, "Il_mies_grup"), QString("12"));
        // The coefficient is shown in display form with a decimal comma.
        QCOMPARE(shown(dialog, "coef_DJP"), QString("0,8"));

        type(dialog, "stan_na_pocz", "10");
        type(dialog, "pr_z_ur", "4");
        type(dialog, "gl_ob_col_sr", "12");
        // Shown before anything is stored.
        QCOMPARE(shown(dialog, "pr_razem"), QString("4"));
        // The end stock is start plus intake, 10 + 4 = 14; the average of 12 equals both the mean
        // of 10 and 14 and the housing count typed, and 12 × 0.8 gives the 9,6 units.
        QCOMPARE(shown(dialog, "stan_na_kon"), QString("14"));
        QCOMPARE(shown(dialog, "stan_sr"), QString("12"));
        QCOMPARE(shown(dialog, "col_DJP"), QString("9,6"));
        // Still Insert with an empty table: everything above is computed in the dataset, not read
        // back from the database.
        QCOMPARE(f.herd().state(), Dataset::Insert);
        QCOMPARE(f.db().scalar("select count(*) from t_obrot_stada").toInt(), 0);

        saveScreenshot(&dialog, "animal_dialog.png");
        dialog.b_saveClick();
        // Saving also closes the dialog.
        QVERIFY(!dialog.isVisible());
        const QVariantMap row = f.db().selectAll("select * from t_obrot_stada").value(0);
        // The stored row belongs to the client chosen with selectClient.
        QCOMPARE(row.value("id_info").toInt(), int(Farm));
        QCOMPARE(row.value("stan_sr").toDouble(), 12.0);
        QCOMPARE(row.value("gl_ob_prod_og").toDouble(), 126.0);
        QCOMPARE(row.value("gl_ob_og_v_naw").toDouble(), 642.6);
    }

    void closingWithoutSavingLeavesNothing_data()
    {
        // One row opens the dialog and closes it at once; the other fills in a type and a count
        // first.
        QTest::addColumn<bool>("typeSomething");
        QTest::newRow("untouched") << false;
        QTest::newRow("typed, then close box") << true;
    }
    void closingWithoutSavingLeavesNothing()
    {
        QFETCH(bool, typeSomething);
        HerdFixture f;
        setUiMessages(&f.messages());
        f.selectClient(Farm, Year2024);
        HerdPage page(f.dm());
        page.show();
        bool opened = false;
        // Queued before the click, since the click blocks in the dialog's modal loop until
        // whenModal closes it.
        whenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<TFormAnimalOs *>(modal);
            // Records whether the modal window was the animal dialog, so a different window, or
            // none, fails the check below.
            opened = dialog != nullptr;
            if (dialog && typeSomething) {
                chooseType(*dialog, "Krowy testowe");
                type(*dialog, "stan_na_pocz", "10");
            }
        });
        page.button("b_os_insert")->click();
        QVERIFY(opened);
        // Closing without saving cancels the insert: the dataset is back in Browse with no record,
        // the grid shows no row and nothing reached the table.
        QCOMPARE(f.herd().state(), Dataset::Browse);
        QCOMPARE(f.herd().recordCount(), 0);
        QCOMPARE(page.grid()->model()->rowCount(), 0);
        QCOMPARE(f.db().scalar("select count(*) from t_obrot_stada").toInt(), 0);
    }

    void dragAverageStock_data()
    {
        // Each row gives the source row's type, the field dropped onto and whether a value should
        // be written.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("stored");
        QTest::newRow("deep litter, G_c 1") << int(Cows) << "gl_ob_col_sr" << true;
        QTest::newRow("deep litter, G_c 0") << int(Sheep) << "gl_ob_col_sr" << false;
        QTest::newRow("onto a count column") << int(Cows) << "stan_na_pocz" << false;
    }
    void dragAverageStock()
    {
        QFETCH(int, type);
        QFETCH(QString, target);
        QFETCH(bool, stored);
        HerdFixture f;
        setUiMessages(&f.messages());
        // The first row, with an average stock of 12.5, takes its type from the data row; the
        // second, a type 903 row with average 3, must stay unwritten.
        f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, Il_mies_grup, stan_na_pocz, stan_na_kon, "
                    "stan_sr) values (1, 902, ?, 12, 12, 13, 12.5)", {type});
        f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_sr) values (1, 902, 903, 3)");
        f.selectClient(Farm, Year2024);
        HerdPage page(f.dm());
        // A wide window keeps both the source and the target cells within reach of mouse events.
        page.resize(1200, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // row is 0 when the grid shows dataset row 0 first and 1 otherwise; the next check
        // confirms it holds the 12.5 average.
        const int row = page.grid()->model()->index(0, 0).data(kes::DatasetModel::DatasetRowRole).toInt() == 0 ? 0 : 1;
        QCOMPARE(f.herd().valueAt(row, "stan_sr").toDouble(), 12.5);

        // Press on the average stock of the row, then drop on the second row's target cell.
        QWidget *viewport = page.grid()->view()->viewport();
        // A click on the average-stock cell picks up its value: the page then carries 12.5 and
        // that record is current.
        QTest::mousePress(viewport, Qt::LeftButton, {}, cellCenter(page, cell(page, row, "stan_sr")));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCenter(page, cell(page, row, "stan_sr")));
        QCOMPARE(page.carriedValue(), std::optional<double>(12.5));
        QCOMPARE(f.herd().recNo(), row);
        // The drop point is computed once; both drops below land there.
        const QPoint drop = cellCenter(page, cell(page, 1 - row, target));
        // A drag from elsewhere is refused.
        QMimeData foreign;
        // Plain text rather than the page's own drag data, so the page refuses it and the
        // deep-litter count stays empty.
        foreign.setText("12,5");
        dragAndDrop(viewport, drop, &foreign);
        QVERIFY(f.db().scalar("select gl_ob_col_sr from t_obrot_stada where stan_sr = 12.5").isNull());

        // dragData returns mime data that this test then owns and frees through the unique_ptr.
        std::unique_ptr<QMimeData> own(page.dragData());
        dragAndDrop(viewport, drop, own.get());
        // Whether the drop is taken or refused, the dataset ends in Browse, with any write already
        // posted.
        QCOMPARE(f.herd().state(), Dataset::Browse);
        const QVariantMap after = f.db().selectAll("select * from t_obrot_stada where stan_sr = 12.5").value(0);
        // Only a deep-litter drop onto a G_c 1 type stores the value, with the housing product
        // derived from it; a G_c 0 type or a count column leaves both empty and the start stock
        // untouched.
        if (stored) {
            QCOMPARE(after.value("gl_ob_col_sr").toDouble(), 12.5);
            QCOMPARE(after.value("gl_ob_prod_og").toDouble(), 131.25);
        } else {
            QVERIFY(after.value("gl_ob_col_sr").isNull());
            QVERIFY(after.value("gl_ob_prod_og").isNull());
            QCOMPARE(after.value("stan_na_pocz").toInt(), 12);
        }
        // The other row is never written.
        QVERIFY(f.db().scalar("select gl_ob_col_sr from t_obrot_stada where stan_sr = 3").isNull());
    }

    void gridPaintsMismatchAndHousingCells()
    {
        HerdFixture f;
        setUiMessages(&f.messages());
        // Cows row: 6 + 4 housed heads match the average of 10. Sheep row: only 3 housed against
        // 10, so its average cell is marked.
        f.db().execBatch("insert into t_obrot_stada (id_info, id_year, id_type_animal, stan_sr, gl_ob_col_sr, pl_ob_col_sr) "
                         "values (1, 902, 901, 10, 6, 4), (1, 902, 902, 10, null, 3);");
        f.selectClient(Farm, Year2024);
        HerdPage page(f.dm());
        // The tester checks the grid model's consistency on each change below and reports any
        // breach as a test failure.
        QAbstractItemModelTester tester(page.grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        DatasetModel *model = page.grid()->model();
        const int average = page.grid()->columnOf("stan_sr");
        // Styles are read from the model, so the page need not be shown.
        const CellStyle fine = model->cellStyle(0, average);
        QVERIFY(fine.color != GridColors::warning);
        const CellStyle marked = model->cellStyle(1, average);
        QCOMPARE(marked.color, GridColors::warning);
        QVERIFY(marked.bold);
        // Cows: every system open, an empty count shows 0,00. Sheep: deep litter and the
        // open system do not apply.
        QCOMPARE(model->cellStyle(0, page.grid()->columnOf("bz_col_sr")).text, QString("0,00"));
        QVERIFY(model->isCellEditable(0, page.grid()->columnOf("so_col_sr")));
        for (const char *field : {"gl_ob_col_sr", "so_col_sr"}) {
            const CellStyle s = model->cellStyle(1, page.grid()->columnOf(field));
            QVERIFY(s.notApplicable);
            QVERIFY(s.text.isEmpty());
            QVERIFY(!model->isCellEditable(1, page.grid()->columnOf(field)));
        }
        QVERIFY(model->isCellEditable(1, page.grid()->columnOf("pl_ob_col_sr")));
        // The average stock is derived, so it cannot be typed in the grid.
        QVERIFY(!model->isCellEditable(1, page.grid()->columnOf("stan_sr")));
        // Typing a housing count in the grid runs the reactions.
        QVERIFY(model->setData(cell(page, 1, "pl_ob_col_sr"), "7"));
        QCOMPARE(f.herd().value("pl_ob_prod_og").toDouble(), 8.4);
        QCOMPARE(model->cellStyle(1, average).color, GridColors::warning); // 3 became 7: still off
        QVERIFY(model->setData(cell(page, 1, "pl_ob_col_sr"), "10"));
        // 10 housed heads now equal the average of 10, so the mark goes.
        QVERIFY(model->cellStyle(1, average).color != GridColors::warning);
        // Back to 3 so the screenshot shows a marked cell.
        QVERIFY(model->setData(cell(page, 1, "pl_ob_col_sr"), "3"));
        page.resize(1500, 200);
        saveScreenshot(&page, "herd_mismatch.png");
    }

    void toolBarCommands()
    {
        HerdFixture f;
        setUiMessages(&f.messages());
        f.selectClient(Farm, Year2024);
        HerdPage page(f.dm());
        page.show();
        // Save is enabled only while the dataset holds unposted changes; with nothing edited it
        // starts disabled.
        QToolButton *save = page.button("SpeedButton1");
        QVERIFY(!save->isEnabled());

        // Windows that the main window connects: a page without them does nothing and fails nothing.
        for (const char *name : {"ToolButton1", "ToolButton13", "ToolButton20"})
            page.button(name)->click();
        QCOMPARE(f.messages().shown, QStringList());
        QCOMPARE(f.messages().errors, QStringList());

        QList<QVariantList> printed;
        // The callback records each print request as report name, year and client.
        page.printReport = [&](const QString &report, qint64 year, qint64 info) { printed << QVariantList{report, year, info}; };
        page.button("ToolButton20")->click();
        // With the grid still empty, the report is asked for with year and client 0.
        QCOMPARE(printed.value(0), (QVariantList{"ObrotStada", 0, 0}));

        // Copy from last year fills the grid; the second try is refused.
        f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, Il_mies_grup, stan_na_kon) "
                    "values (1, 901, 901, 6, 15)");
        page.button("b_os_load_from_arhiv")->click();
        // The one row from year 901 is copied in; its end stock of 15 becomes this year's start
        // stock, as the footer total shows.
        QCOMPARE(page.grid()->model()->rowCount(), 1);
        QCOMPARE(page.grid()->model()->footerValue(page.grid()->columnOf("stan_na_pocz")).toDouble(), 15.0);
        // A second copy while the year already has rows is refused with this message.
        page.button("b_os_load_from_arhiv")->click();
        QCOMPARE(f.messages().shown.last(),
                 QString("Ładowanie nie jest możliwe. W bieżącym roku sprawozdawczym są już wpisy."));
        page.button("ToolButton20")->click();
        // With a row in the grid, the report gets the selected year and client.
        QCOMPARE(printed.value(1), (QVariantList{"ObrotStada", int(Year2024), int(Farm)}));

        // "Zapisz zmiany" follows the dataset's state and stores an edited row.
        QVERIFY(page.grid()->model()->setData(cell(page, 0, "pr_z_ur"), "5"));
        QVERIFY(save->isEnabled());
        save->click();
        QVERIFY(!save->isEnabled());
        // Five births on a start of 15 give an end stock of 20, stored by the save button, which
        // then disables itself again.
        QCOMPARE(f.db().scalar("select stan_na_kon from t_obrot_stada where id_year = 902").toInt(), 20);

        // Delete asks first.
        f.messages().answers = {false, true};
        page.button("b_os_delete")->click();
        QCOMPARE(f.herd().recordCount(), 1);
        page.button("b_os_delete")->click();
        QCOMPARE(f.messages().asked.last(), QString("Czy na pewno chcesz usunąć informacje?"));
        QCOMPARE(f.herd().recordCount(), 0);
        // The footer total follows the deletion down to 0.
        QCOMPARE(page.grid()->model()->footerValue(page.grid()->columnOf("stan_na_pocz")).toDouble(), 0.0);
        QVERIFY(f.messages().errors.isEmpty());
    }

    // A figure typed into the grid and not yet saved goes in before the import opens: the
    // import's review reads it, and it is not posted afterwards onto a row the import
    // replaced.
    void typedFigureSavedBeforeImport()
    {
        HerdFixture f;
        setUiMessages(&f.messages());
        f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, Il_mies_grup) values (1, 902, 901, 12)");
        f.selectClient(Farm, Year2024);
        HerdPage page(f.dm());
        page.show();
        // The focus checks below need the window to be active, not only shown.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTableView *view = page.grid()->view();
        view->setCurrentIndex(cell(page, 0, "pr_z_ur"));
        // The cell editor is opened on the births cell and a 7 is typed without Enter, so the
        // value lives only in the editor.
        view->edit(view->currentIndex());
        auto *editor = view->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setFocus();
        QCOMPARE(QApplication::focusWidget(), editor);
        editor->selectAll();
        QTest::keyClicks(editor, "7");

        QVariant seenByImport;
        // The import callback reads what the table holds when it opens, then replaces the year's
        // rows as the transfer does.
        page.openAnimalRegisterImport = [&] {
            seenByImport = f.db().scalar("select pr_z_ur from t_obrot_stada where id_year = 902");
            // The transfer replaces the year's rows.
            f.db().exec("delete from t_obrot_stada where id_info = 1 and id_year = 902");
            f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, Il_mies_grup, stan_na_pocz) "
                        "values (1, 902, 902, 12, 3)");
        };
        page.button("ToolButton1")->click();
        // The typed 7 was committed and stored before the callback ran.
        QCOMPARE(seenByImport.toInt(), 7);
        QCOMPARE(f.db().scalar("select count(*) from t_obrot_stada where id_year = 902").toInt(), 1);
        QCOMPARE(f.db().scalar("select stan_na_pocz from t_obrot_stada where id_year = 902").toInt(), 3);
        // Afterwards the dataset holds only the imported row, and no error came from posting onto
        // the deleted one.
        QCOMPARE(f.herd().recordCount(), 1);
        QCOMPARE(f.messages().errors, QStringList());
    }

    // With the client panel shown at 1366x768 the page is about 1060 pixels wide: every
    // command of the tool bar is on screen and can be clicked.
    void toolBarShowsEveryCommand_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1366x768 with the client panel") << 1060;
        QTest::newRow("narrow") << 700;
    }
    void toolBarShowsEveryCommand()
    {
        QFETCH(int, width);
        HerdFixture f;
        setUiMessages(&f.messages());
        f.selectClient(Farm, Year2024);
        QWidget window;
        // The page sits in a plain window with no margins, so its width equals the window's.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        HerdPage page(f.dm());
        layout->addWidget(&page);
        window.resize(width, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *bar = page.findChild<QWidget *>("ToolBar_obrot_stada");
        QVERIFY(bar);
        QStringList commands;
        for (QToolButton *b : bar->findChildren<QToolButton *>()) {
            // Qt's internal tool-bar children, such as its overflow button, are named with a qt_
            // prefix and are not commands.
            if (b->objectName().startsWith("qt_"))
                continue;
            commands << b->objectName();
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
            // The button's rectangle in page coordinates must lie wholly within the page and clear
            // of the grid.
            const QRect inPage(b->mapTo(&page, QPoint(0, 0)), b->size());
            QVERIFY2(page.rect().contains(inPage), qPrintable(b->objectName()));
            QVERIFY2(!inPage.intersects(QRect(page.grid()->mapTo(&page, QPoint(0, 0)), page.grid()->size())),
                     qPrintable(b->objectName()));
        }
        QVERIFY(commands.contains("ToolButton20"));
        // Fifteen commands in all, at both widths, the narrow one included.
        QCOMPARE(commands.size(), 15);
    }

    // Double-clicking a row opens the animal dialog and nothing else: no cell editor is left
    // open behind it.
    void doubleClickOpensOnlyTheDialog()
    {
        HerdFixture f;
        setUiMessages(&f.messages());
        f.selectClient(Farm, Year2024);
        f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, Il_mies_grup, stan_na_pocz) "
                    "values (1, 902, 901, 12, 10)");
        f.herd().refresh();
        HerdPage page(f.dm());
        page.resize(1000, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        bool opened = false;
        whenModal([&](QWidget *modal) { opened = modal->objectName() == "FormAnimalOs"; });
        // The animal type, in the frozen columns: the cell a user double-clicks to open a row.
        const QModelIndex index = cell(page, 0, "type_animal_name");
        // The cell is editable, so a double click there could start an editor; the checks below
        // show it does not.
        QVERIFY(index.flags() & Qt::ItemIsEditable);
        QTableView *frozen = page.grid()->view()->frozenView();
        QWidget *viewport = frozen->viewport();
        const QPoint at = frozen->visualRect(index).center();
        QVERIFY(viewport->rect().contains(at) && !at.isNull());
        // A double click: press and release, then the second press that the system reports
        // as a double click.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        // Flushes events still queued after the dialog closed, so the editing state checked next
        // is final.
        QApplication::processEvents();
        QVERIFY(opened);
        QVERIFY(!page.grid()->view()->isEditing());
        // The dialog was closed without saving, so the dataset is in Browse.
        QCOMPARE(f.herd().state(), Dataset::Browse);
    }

    // The type search list shows its matches in full under its title row.
    void typeSearchListShowsEveryMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("one match") << "Krowy";
        QTest::newRow("two matches") << "c";
        QTest::newRow("three matches") << "testowe";
    }
    void typeSearchListShowsEveryMatch()
    {
        QFETCH(QString, typed);
        HerdFixture f;
        setUiMessages(&f.messages());
        f.selectClient(Farm, Year2024);
        f.herd().append();
        TFormAnimalOs dialog(f.dm());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        DBLookupComboBox *box = dialog.typeChoice();
        box->setFocus();
        // Clearing first makes the typed text the whole search.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), typed);
        // Lets the completer filter and open its popup.
        QApplication::processEvents();
        auto *popup = qobject_cast<QAbstractItemView *>(box->completer()->popup());
        QVERIFY(popup && popup->isVisible());
        const int rows = popup->model()->rowCount();
        QVERIFY(rows >= 1);
        const QRect visible = popup->viewport()->rect();
        // Only the first ten rows are checked; each must lie wholly within the popup's viewport,
        // and a failure names the row and both rectangles.
        for (int r = 0; r < qMin(rows, 10); ++r) {
            const QRect at = popup->visualRect(popup->model()->index(r, 0));
            QVERIFY2(visible.contains(at), qPrintable(QString("row %1 of %2: %3,%4 %5x%6 in %7x%8").arg(r).arg(rows)
                                                          .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                          .arg(visible.width()).arg(visible.height())));
        }
        box->completer()->popup()->hide();
        // The appended record is cancelled so nothing is left pending.
        f.herd().cancel();
    }

    // The farm's livestock-unit total is shown whole in the footer, as are the row values.
    void livestockUnitTotalFitsItsColumn_data()
    {
        // Each list gives the col_DJP values of one farm's rows; the total is their sum as the
        // footer shows it.
        QTest::addColumn<QList<double>>("units");
        QTest::addColumn<QString>("total");
        // 48 + 12 + 7.2 + 3 + 2.1 + 42 + 12 = 126.3, shown with two decimals and a decimal comma.
        QTest::newRow("dairy farm") << QList<double>{48, 12, 7.2, 3, 2.1, 42, 12} << "126,30";
        // 3600 + 12.5 = 3612.5, the wider text of the two.
        QTest::newRow("broiler farm") << QList<double>{3600, 12.5} << "3612,50";
    }
    void livestockUnitTotalFitsItsColumn()
    {
        QFETCH(QList<double>, units);
        QFETCH(QString, total);
        HerdFixture f;
        setUiMessages(&f.messages());
        for (double u : units)
            f.db().exec("insert into t_obrot_stada (id_info, id_year, id_type_animal, col_DJP) values (1, 902, 901, ?)", {u});
        f.selectClient(Farm, Year2024);
        HerdPage page(f.dm());
        page.resize(1900, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int column = page.grid()->columnOf("col_DJP");
        QCOMPARE(page.grid()->model()->footerText(column), total);
        // The total is measured in the grid's font made bold.
        QFont bold = page.grid()->font();
        bold.setBold(true);
        // The footer cell keeps 7 pixels of its width for its margins.
        const int room = page.grid()->view()->columnWidth(column) - 7;
        QVERIFY2(QFontMetrics(bold).horizontalAdvance(total) <= room,
                 qPrintable(QString("%1 in %2 px").arg(total).arg(room)));
        saveScreenshot(&page, "herd_units_total.png");
    }

    void enterMovesAcrossColumnsAndRows()
    {
        HerdFixture f;
        setUiMessages(&f.messages());
        f.db().execBatch("insert into t_obrot_stada (id_info, id_year, id_type_animal) values (1, 902, 901), (1, 902, 902);");
        f.selectClient(Farm, Year2024);
        HerdPage page(f.dm());
        page.show();
        QTableView *view = page.grid()->view();
        view->setCurrentIndex(cell(page, 0, "so_col_sr"));
        // Enter moves to the next column in the same row: from so_col_sr to col_DJP.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), cell(page, 0, "col_DJP"));
        // Enter on col_DJP wraps to the next row's group_animal_name and makes dataset record 1
        // current.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), cell(page, 1, "group_animal_name"));
        QCOMPARE(f.herd().recNo(), 1);
    }

    void groupCatalogue()
    {
        HerdFixture f;
        setUiMessages(&f.messages());
        // Two groups with chk_pom_odch set and one without; rows are later found by id, since the
        // grid's order may differ from insert order.
        f.db().execBatch("insert into t_group_animal (id, name, chk_pom_odch) values (12, 'Kury nioski', 1), "
                         "(16, 'Lisy', 1), (29, 'Drób rzeźny', 0);");
        f.dm().t_group_animal->refresh();
        herd::TKatalog_group_animal dialog(f.dm());
        dialog.show();
        DatasetModel *model = dialog.grid()->model();
        // Column 1 shows the chk_pom_odch choice under this header.
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Rodzaj nawozu"));
        // Maps a group id to its grid row through the dataset row behind each one, giving -1 when
        // the id is absent.
        auto rowOf = [&](int id) {
            for (int r = 0; r < model->rowCount(); ++r)
                if (f.dm().t_group_animal->valueAt(model->datasetRow(r), "id").toInt() == id)
                    return r;
            return -1;
        };
        // The stored 1 is shown as this text.
        QCOMPARE(model->index(rowOf(12), 1).data().toString(), QString("Odchody stałe"));
        // Group 29 can have its choice changed; group 16's cell is neither editable nor labelled;
        // the name column of group 12 is read-only.
        QVERIFY(model->isCellEditable(rowOf(29), 1));
        QVERIFY(!model->isCellEditable(rowOf(16), 1));
        QVERIFY(model->cellStyle(rowOf(16), 1).text.isEmpty());
        QVERIFY(!model->isCellEditable(rowOf(12), 0));
        // A choice still pending when the dialog closes is kept.
        QVERIFY(model->setData(model->index(rowOf(29), 1), "Odchody stałe"));
        // Closing posts the pending choice, which reaches the table as 1.
        dialog.close();
        QCOMPARE(f.db().scalar("select chk_pom_odch from t_group_animal where id = 29").toInt(), 1);
    }

    // A dairy herd on the shipped catalogue entered through the dialog, as a new user
    // would: the page then shows average stocks, livestock units and their sums.
    void dairyHerdThroughTheDialog()
    {
        // Unlike the fixture cases, this one builds the program's own database with migrate and
        // uses its catalogue types.
        TempProgram prog;
        setUiMessages(&prog.messages());
        prog.migrate();
        TDM &dm = prog.dm();
        // A client for the year whose text is 2024.
        dm.db().exec("insert into t_info (name_firm, id_year) values ('Gospodarstwo Mleczne', "
                     "(select id from t_year where year = '2024'))");
        // The herd reactions are installed and the tables opened before the page is built on dm.
        herd::installHerdReactions(dm);
        dm.connect_table();
        HerdPage page(dm);
        page.resize(1600, 420);
        page.show();

        struct Entry
        {
            QString type;
            QList<QPair<QString, QString>> values;
        };
        // Each entry names a catalogue type and the fields typed in the dialog, in order, with
        // decimals in display form.
        const QList<Entry> herd{
            {"Krowy mleczne o wydajności powyżej 8000 l mleka",
             {{"stan_na_pocz", "30"}, {"pr_z_zakup", "2"}, {"roz_sprzed", "4"}, {"pl_ob_col_sr", "20"}, {"bz_col_sr", "9"}}},
            {"Jałówki od 1 roku do 1,5 roku",
             {{"stan_na_pocz", "12"}, {"pr_z_przek", "8"}, {"roz_przek", "10"}, {"gl_ob_col_sr", "4,5"}}},
            {"Cielęta do 6 miesięcy (jałówki i byczki)",
             {{"stan_na_pocz", "8"}, {"pr_z_ur", "25"}, {"roz_przek", "20"}, {"roz_pad", "1"}, {"gl_ob_col_sr", "11,5"}}},
        };
        for (const Entry &e : herd) {
            // Queued before each click; e is captured by reference, which holds because the click
            // does not return until the dialog is saved.
            whenModal([&](QWidget *modal) {
                auto *dialog = qobject_cast<TFormAnimalOs *>(modal);
                if (!dialog)
                    return;
                chooseType(*dialog, e.type);
                for (const auto &[field, text] : e.values)
                    type(*dialog, field, text);
                dialog->b_saveClick();
            });
            page.button("b_os_insert")->click();
        }
        QVERIFY(prog.messages().errors.isEmpty());
        DatasetModel *model = page.grid()->model();
        QCOMPARE(model->rowCount(), 3);
        auto footer = [&](const char *field) { return model->footerValue(page.grid()->columnOf(field)).toDouble(); };
        // Starts: 30 + 12 + 8 = 50.
        QCOMPARE(footer("stan_na_pocz"), 50.0);
        // Ends: 30 + 2 − 4 = 28, 12 + 8 − 10 = 10 and 8 + 25 − 20 − 1 = 12, again 50.
        QCOMPARE(footer("stan_na_kon"), 50.0);
        // Each expected average here equals the row's typed housing counts: 20 + 9, 4,5 and 11,5.
        QCOMPARE(footer("stan_sr"), 29.0 + 4.5 + 11.5);
        // One livestock-unit figure per row; their sum of 40.13 is shown as "40,13".
        QCOMPARE(footer("col_DJP"), 34.8 + 3.6 + 1.73);
        QCOMPARE(model->footerText(page.grid()->columnOf("col_DJP")), QString("40,13"));
        const QVariantMap cows = dm.db().selectAll("select * from t_obrot_stada where id_type_animal = 4").value(0);
        QCOMPARE(cows.value("pl_ob_prod_og").toDouble(), 324.0);
        // The programme's row "Krowy mleczne 3": litter-free 9 x 25.4 = 228.6 m3 at 4.5 kg N/m3 = 1028.7 kg N.
        QCOMPARE(cows.value("bz_prod_og").toDouble(), 228.6);
        QCOMPARE(cows.value("bz_og_v_naw").toDouble(), 1028.7);
        // The cows. 20 + 9 heads divide the average stock of 29 exactly: not marked.
        QVERIFY(model->cellStyle(0, page.grid()->columnOf("stan_sr")).color != GridColors::warning);

        saveScreenshot(&page, "herd_page.png");
    }
};

QTEST_MAIN(TestHerdPage)
#include "tst_herd_page.moc"
