// The fertiliser pages, the list dialogs and the catalogue windows, driven headless as a
// user drives them.
#include "FertFixture.h"

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "FertiliserPages.h"
#include "TKatalog.h"
#include "TKatalog_add.h"
#include "TNawMineral.h"
#include "TNawNatural.h"
#include "UiErrors.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace kes;
using namespace kes::test;
using namespace kes::ui;

namespace {
// Drives the natural and mineral fertiliser dialogs, the catalogue entry dialogs, the catalogue
// windows and the two list pages with real key and mouse events. Each test runs against its own
// FertFixture database. Each test routes UI messages to the fixture's recorder with setUiMessages
// and queues answers before the action that asks a question. It then checks both the stored rows
// and the recorded errors, questions and shown messages. The type helper replaces an edit's whole
// text and presses Return, committing a value the way a user does.
void type(QLineEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Returns without grabbing when the variable is unset or empty, so ordinary runs write no files;
// when it is set, a failed save fails the calling test through QVERIFY.
void saveScreenshot(QWidget *widget, const char *name)
{
    const QString dir = qEnvironmentVariable("KES_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(widget->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
}

// Counts rows in the database itself rather than in a dataset, so it shows what was really stored;
// the table name is pasted into the SQL text, and callers pass only literal table names.
int count(FertFixture &f, const char *table)
{
    return f.db().scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
}
} // namespace

// Each slot builds its own FertFixture, so no test depends on rows another test left behind.
class TstFertiliserPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void naturalDialogEnablingAndClosingWithoutSaving();
    void naturalDialogSaves();
    void mineralDialogClosingWithoutSavingAndSaving();
    void catalogueEntryDialogAsksOnClosing_data();
    void catalogueEntryDialogAsksOnClosing();
    void catalogueSearchClearedOnClosing();
    void catalogueDeletesOnlyAShownEntry_data();
    void catalogueDeletesOnlyAShownEntry();
    void naturalPageGeneratesAndPaints();
    void mineralPagePaints();
};

void TstFertiliserPages::naturalDialogEnablingAndClosingWithoutSaving()
{
    FertFixture f;
    setUiMessages(&f.messages());
    // The dialog fills the record that append opens, so append must come before the dialog is
    // built.
    f.dm().t_list_natural->append();
    TNawNatural dialog(f.dm());
    dialog.show();
    QVERIFY(!dialog.saveButton()->isEnabled());
    // Choosing catalogue entry 11001 fills the name and contents from the catalogue; P2O5 appears
    // as 2,80 because values are shown with a decimal comma and two places.
    dialog.entryChosen(dialog.nameBox()->findData(11001));
    QCOMPARE(dialog.nameBox()->currentText(), QStringLiteral("Obornik z obory głębokiej (Bydło mleczne)"));
    QCOMPARE(dialog.edit(QStringLiteral("col_P2O5"))->text(), QStringLiteral("2,80"));
    // The catalogue's nitrogen is 0: still disabled until a quantity and a nitrogen are typed.
    QVERIFY(!dialog.saveButton()->isEnabled());
    type(dialog.edit(QStringLiteral("col_natural")), QStringLiteral("30"));
    QVERIFY(!dialog.saveButton()->isEnabled());
    type(dialog.edit(QStringLiteral("col_Azot_tn")), QStringLiteral("5"));
    QVERIFY(dialog.saveButton()->isEnabled());
    // Enabling is recomputed on every committed edit rather than latched once: a nitrogen of 0,001
    // switches saving off again.
    type(dialog.edit(QStringLiteral("col_Azot_tn")), QStringLiteral("0,001"));
    QVERIFY(!dialog.saveButton()->isEnabled());
    dialog.edit(QStringLiteral("col_natural"))->clear();
    QVERIFY(!dialog.saveButton()->isEnabled());
    saveScreenshot(&dialog, "TNawNatural.png");
    // Rejecting must cancel the append: no row reaches the table or the dataset, the dataset
    // returns to Browse, and nothing is reported as an error.
    dialog.reject();
    QCOMPARE(count(f, "t_list_natural"), 0);
    QCOMPARE(f.dm().t_list_natural->recordCount(), 0);
    QCOMPARE(f.dm().t_list_natural->state(), Dataset::Browse);
    QCOMPARE(f.messages().errors, QStringList());
}

void TstFertiliserPages::naturalDialogSaves()
{
    FertFixture f;
    setUiMessages(&f.messages());
    f.dm().t_list_natural->append();
    TNawNatural dialog(f.dm());
    dialog.show();
    // The name is typed freely instead of being picked from the catalogue; its semicolon and
    // double quotes check that the text is stored verbatim.
    dialog.nameBox()->setEditText(QStringLiteral("Obornik od sąsiada; \"Kowalski\""));
    dialog.boughtBox()->click();
    type(dialog.edit(QStringLiteral("col_natural")), QStringLiteral("12,5"));
    // Total nitrogen is derived on save: 12,5 t times 4 per tonne gives the col_azot of 50 checked
    // below, and saldo equals the whole 12,5 because nothing is applied yet.
    type(dialog.edit(QStringLiteral("col_Azot_tn")), QStringLiteral("4"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QCOMPARE(f.messages().errors, QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const auto rows = f.db().selectAll(QStringLiteral("select name, col_azot, chk_zakup, chk_add, saldo from t_list_natural"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(QStringLiteral("name")).toString(), QStringLiteral("Obornik od sąsiada; \"Kowalski\""));
    QCOMPARE(rows[0].value(QStringLiteral("col_azot")).toDouble(), 50.0);
    QCOMPARE(rows[0].value(QStringLiteral("chk_zakup")).toInt(), 1);
    // chk_add is 1 although the test never touches it, so saving through this dialog sets it
    // without any click.
    QCOMPARE(rows[0].value(QStringLiteral("chk_add")).toInt(), 1);
    QCOMPARE(rows[0].value(QStringLiteral("saldo")).toDouble(), 12.5);
}

void TstFertiliserPages::mineralDialogClosingWithoutSavingAndSaving()
{
    FertFixture f;
    setUiMessages(&f.messages());
    // The first dialog lives in its own block so it is destroyed before the second append opens a
    // fresh record.
    f.dm().t_list_mineral->append();
    {
        TNawMineral dialog(f.dm());
        dialog.show();
        dialog.nameBox()->setEditText(QStringLiteral("Saletra amonowa 34"));
        // Mineral catalogue entry 1 supplies an N of 34, displayed as 34,00.
        dialog.entryChosen(dialog.nameBox()->findData(1));
        QCOMPARE(dialog.edit(QStringLiteral("N"))->text(), QStringLiteral("34,00"));
        // Emptying the name clears the contents.
        dialog.nameBox()->setEditText(QString());
        QCOMPARE(dialog.edit(QStringLiteral("N"))->text(), QString());
        dialog.reject();
    }
    // Cancelling wrote nothing to the mineral table and removed the pending record from the
    // dataset.
    QCOMPARE(count(f, "t_list_mineral_nitr_fert"), 0);
    QCOMPARE(f.dm().t_list_mineral->recordCount(), 0);

    f.dm().t_list_mineral->append();
    TNawMineral dialog(f.dm());
    dialog.show();
    dialog.nameBox()->setEditText(QStringLiteral("Saletra amonowa 34"));
    dialog.entryChosen(dialog.nameBox()->findData(1));
    // The quantity of 500 becomes the stored saldo because nothing is applied; the seller name
    // carries single quotes to check they are stored unchanged.
    type(dialog.edit(QStringLiteral("col")), QStringLiteral("500"));
    type(dialog.edit(QStringLiteral("saller_name")), QStringLiteral("Agro 'Sp. z o.o.'"));
    saveScreenshot(&dialog, "TNawMineral.png");
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QCOMPARE(f.messages().errors, QStringList());
    // Saving a valid mineral entry asks no question at all, so the empty answer queue is never
    // consulted.
    QCOMPARE(f.messages().asked, QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const auto rows = f.db().selectAll(QStringLiteral("select N, saldo, col_inv, saller_name from t_list_mineral_nitr_fert"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value(QStringLiteral("N")).toDouble(), 34.0);
    QCOMPARE(rows[0].value(QStringLiteral("saldo")).toDouble(), 500.0);
    QCOMPARE(rows[0].value(QStringLiteral("saller_name")).toString(), QStringLiteral("Agro 'Sp. z o.o.'"));
}

void TstFertiliserPages::catalogueEntryDialogAsksOnClosing_data()
{
    // Runs the closing test twice, answering the save question once with yes and once with no.
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes stores") << true;
    QTest::newRow("no drops") << false;
}

void TstFertiliserPages::catalogueEntryDialogAsksOnClosing()
{
    QFETCH(bool, answer);
    FertFixture f;
    setUiMessages(&f.messages());
    TKatalog_nn window(f.dm());
    // The fixture's catalogue already holds rows, so the later check compares against this count
    // rather than a fixed number.
    const int before = count(f, "t_list_natural_sprav");
    f.dm().t_list_natural_sprav->append();
    TKatalog_add_nn dialog(f.dm());
    dialog.show();
    type(qobject_cast<QLineEdit *>(dialog.control(QStringLiteral("name"))), QStringLiteral("Kompost z obornika"));
    type(qobject_cast<QLineEdit *>(dialog.control(QStringLiteral("P"))), QStringLiteral("3,1"));
    saveScreenshot(&dialog, "TKatalog_add_nn.png");
    // The answer must be queued before reject, because closing an edited entry asks at once
    // whether to save it.
    f.messages().answers = {answer};
    dialog.reject();
    QCOMPARE(f.messages().asked, QStringList{QStringLiteral("Czy chcesz zapisać wprowadzone dane?")});
    // Yes adds exactly one row, which receives id 30000, and no adds none; in both cases the
    // dataset leaves insert mode and returns to Browse.
    QCOMPARE(count(f, "t_list_natural_sprav"), before + (answer ? 1 : 0));
    if (answer)
        QCOMPARE(f.db().scalar(QStringLiteral("select id from t_list_natural_sprav where name = 'Kompost z obornika'")).toInt(),
                 30000);
    QCOMPARE(f.dm().t_list_natural_sprav->state(), Dataset::Browse);

    // An entry opened and closed unchanged asks nothing.
    f.messages().asked.clear();
    // This entry is opened with no append and no typing, so there is nothing to save and no
    // question may be asked.
    TKatalog_add_nm mineral(f.dm());
    mineral.show();
    mineral.reject();
    QCOMPARE(f.messages().asked, QStringList());
}

void TstFertiliserPages::catalogueSearchClearedOnClosing()
{
    FertFixture f;
    setUiMessages(&f.messages());
    TKatalog_nm window(f.dm());
    window.show();
    // The tester watches the grid's model for inconsistent signals while filtering changes its row
    // count.
    QAbstractItemModelTester tester(window.grid()->model());
    QCOMPARE(window.grid()->model()->rowCount(), 2);
    // The lower-case search still matches the entry beginning with Saletra, so matching ignores
    // case; 2 rows narrow to 1.
    window.grid()->setSearchText(QStringLiteral("saletra"));
    QCOMPARE(window.grid()->model()->rowCount(), 1);
    saveScreenshot(&window, "TKatalog_nm.png");
    window.reject();
    // Closing the window clears the search text, which brings both rows back.
    QCOMPARE(window.grid()->searchText(), QString());
    QCOMPARE(window.grid()->model()->rowCount(), 2);
}

void TstFertiliserPages::catalogueDeletesOnlyAShownEntry_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("questions");
    // With polifoska only that entry is shown, so delete asks once and, answered yes, removes it.
    QTest::newRow("one shown") << QStringLiteral("polifoska") << QStringList{QStringLiteral("Saletra amonowa 34")} << 1;
    // Nothing shown: the entry under the cursor is hidden and stays.
    QTest::newRow("none shown") << QStringLiteral("zzz")
                                << QStringList{QStringLiteral("Polifoska 6"), QStringLiteral("Saletra amonowa 34")} << 0;
}

void TstFertiliserPages::catalogueDeletesOnlyAShownEntry()
{
    QFETCH(QString, search);
    QFETCH(QStringList, left);
    QFETCH(int, questions);
    FertFixture f;
    setUiMessages(&f.messages());
    TKatalog_nm window(f.dm());
    window.show();
    window.grid()->setSearchText(search);
    QApplication::processEvents(); // the grid settles on a shown entry before the user clicks
    // A yes is queued in case a question comes; the number actually asked is checked against the
    // data row's 1 or 0.
    f.messages().answers = {true};
    window.button(QStringLiteral("b_delete"))->click();
    QCOMPARE(f.messages().asked.size(), questions);
    QStringList names;
    // Ordering by Name makes the comparison independent of the table's row order.
    for (const QVariantMap &r : f.db().selectAll(QStringLiteral("select Name from t_list_mineral_sprav order by Name")))
        names << r.value(QStringLiteral("Name")).toString();
    QCOMPARE(names, left);
    QCOMPARE(f.messages().errors, QStringList());
}

void TstFertiliserPages::naturalPageGeneratesAndPaints()
{
    FertFixture f;
    setUiMessages(&f.messages());
    // The dairy herd row yields generated row 11001; 933333 is a bought row whose 20 are all sold,
    // leaving saldo 0.
    f.herdRow(Dairy, QStringLiteral("gl_ob"), 100, 500);
    f.listRow(933333, 20, 1, 0);
    f.sale(933333, 20);
    TNaturalListPage page(f.dm());
    page.resize(1300, 500);
    page.show();
    QAbstractItemModelTester tester(page.DBGridEh2->model());
    bool generated = false;
    // The callback proves the page itself saw a successful generation, not merely that rows
    // appeared.
    page.onGenerated = [&generated] { generated = true; };
    f.messages().answers = {true};
    // ToolButton10 starts generation; the queued yes answers its confirmation question.
    QTest::mouseClick(page.button(QStringLiteral("ToolButton10")), Qt::LeftButton);
    QCOMPARE(f.messages().errors, QStringList());
    QVERIFY(generated);
    DatasetModel *model = page.DBGridEh2->model();
    // Four rows: herd row 11001, operation rows 40001 and 40002, and bought row 933333.
    QCOMPARE(model->rowCount(), 4);
    int boughtRow = -1, manureRow = -1;
    // Rows are found by name because the test does not fix the model's row order.
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString name = model->index(r, page.DBGridEh2->columnOf(QStringLiteral("name"))).data().toString();
        if (name == QStringLiteral("Nawóz"))
            boughtRow = r;
        if (name.startsWith(QStringLiteral("Obornik z obory głębokiej")))
            manureRow = r;
    }
    QVERIFY(boughtRow >= 0 && manureRow >= 0);
    // The bought row, sold out (saldo 0): the purchase background, share 100 % green.
    const QModelIndex boughtName = model->index(boughtRow, page.DBGridEh2->columnOf(QStringLiteral("name")));
    QCOMPARE(boughtName.data(Qt::BackgroundRole).value<QColor>(), QColor(228, 255, 223));
    QCOMPARE(model->index(boughtRow, page.DBGridEh2->columnOf(QStringLiteral("chk_zakup"))).data(Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    const QModelIndex boughtShare = model->index(boughtRow, page.DBGridEh2->columnOf(QStringLiteral("Proc_saldo")));
    // 20 sold out of 20 gives the 100,00% share.
    QCOMPARE(boughtShare.data().toString(), QStringLiteral("100,00%"));
    QCOMPARE(boughtShare.data(Qt::ForegroundRole).value<QColor>(), QColor(43, 110, 21));
    // The manure row, nothing used: share 0 in red.
    const QModelIndex manureShare = model->index(manureRow, page.DBGridEh2->columnOf(QStringLiteral("Proc_saldo")));
    QCOMPARE(manureShare.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 99, 71));
    // Either no background or one different from the purchase colour, so only bought rows get that
    // colour.
    QVERIFY(!model->index(manureRow, 0).data(Qt::BackgroundRole).value<QColor>().isValid()
            || model->index(manureRow, 0).data(Qt::BackgroundRole).value<QColor>() != QColor(228, 255, 223));
    saveScreenshot(&page, "NaturalListPage.png");

    // Deleting a row no plot applies.
    QVERIFY(f.dm().t_list_natural->locate(QStringLiteral("id"), 11001));
    f.messages().answers = {true};
    QTest::mouseClick(page.button(QStringLiteral("ToolButton12")), Qt::LeftButton);
    QCOMPARE(model->rowCount(), 3);
}

void TstFertiliserPages::mineralPagePaints()
{
    FertFixture f;
    setUiMessages(&f.messages());
    // 100 bought and 120 applied on plot 1; the update writes the balance fields directly, and
    // refresh reloads the dataset so the page sees saldo -20.
    const qint64 id = f.mineralRow(QStringLiteral("Saletra amonowa 34"), 100);
    f.mineralApplication(f.plot(1), id, 120);
    f.db().exec(QStringLiteral("update t_list_mineral_nitr_fert set col_inv = 120, saldo = -20, Proc_saldo = 120"));
    f.dm().t_list_mineral->refresh();
    TMineralListPage page(f.dm());
    page.show();
    QAbstractItemModelTester tester(page.DBGridEh3->model());
    DatasetModel *model = page.DBGridEh3->model();
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex saldo = model->index(0, page.DBGridEh3->columnOf(QStringLiteral("saldo")));
    // A negative saldo is painted in red and in bold.
    QCOMPARE(saldo.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 99, 71));
    QVERIFY(saldo.data(Qt::FontRole).value<QFont>().bold());
    // Deleting a purchase a plot applies is refused.
    f.messages().answers = {true};
    // ToolButton16 deletes the current purchase; because plot 1 applies it, deletion is refused
    // with a shown message instead of a question, and the row stays.
    QTest::mouseClick(page.button(QStringLiteral("ToolButton16")), Qt::LeftButton);
    QCOMPARE(f.messages().shown,
             QStringList{QStringLiteral("Usuwanie jest zabronione, ponieważ część tego nawozu jest rozprowadzana!")});
    QCOMPARE(model->rowCount(), 1);
}

QTEST_MAIN(TstFertiliserPages)
#include "tst_fertiliser_pages.moc"
