// The contracts page and the contract dialog driven headless: a contract drawn up from
// the page and saved, one started from a fertiliser and abandoned, printing and deleting.
#include "support/TestSupport.h"

#include "ContractsPage.h"
#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DataModule.h"
#include "GridView.h"
#include "TContractAdd.h"
#include "UiErrors.h"
#include "fertilisers/Contracts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kes;
using namespace kes::fert;
using namespace kes::test;

namespace {

// Runs `act` on the modal dialog that the next command opens (and closes it if still open).
void whenModal(const std::function<void(QWidget *)> &act)
{
    // A zero-delay single shot fires only once control returns to an event loop. That loop is the
    // modal loop of the dialog the next command opens, so the act sees that dialog as the active
    // modal widget.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        // A failed QVERIFY here records the failure and returns from the lambda only, before act
        // runs.
        QVERIFY(modal);
        act(modal);
        // Closing a dialog the act left open ends its modal loop, so the test goes on after the
        // command instead of blocking.
        if (modal->isVisible())
            modal->close();
    });
}

// Selecting all first makes the typed keys replace whatever the edit already holds rather than add
// to it.
void type(DBEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Holds one year (902), one client (1) and one manure row of 40 t at 6.5 kg N/t with nothing used
// or sold, so the whole 40 t is left to sell.
class PageFixture
{
public:
    PageFixture()
    {
        m_prog.migrate();
        db().execBatch(QStringLiteral(R"(
            insert into t_year (id, year) values (902, '2024');
            insert into t_info (id, code_firm, name_firm, adress_firm, id_year) values (1, '123456781', 'KOWALSKI JAN', 'Stara Wieś 12', 902);
            insert into t_list_natural (id, name, col_natural, col_Azot_tn, col_inv, col_p, saldo, id_info, id_year) values
                (12001, 'Obornik z obory płytkiej (Bydło mleczne)', 40, 6.5, 0, 0, 40, 1, 902);
        )"));
        installContractReactions(dm());
        dm().openFertiliserLists();
        dm().connect_table();
        // Routes the UI messages to the scripted ones owned by m_prog. The destructor clears the
        // pointer while m_prog still exists.
        setUiMessages(&messages());
    }
    ~PageFixture() { setUiMessages(nullptr); }
    TDM &dm() { return m_prog.dm(); }
    Database &db() { return m_prog.db(); }
    ScriptedMessages &messages() { return m_prog.messages(); }
    int count(const char *sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }

private:
    TempProgram m_prog{TempProgram::SchemaOnly};
};

} // namespace

class TestContractPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawUpSaveAndPrint()
    {
        PageFixture f;
        TContractsPage page(f.dm());
        QList<qint64> printed;
        // printContract is replaced by a recorder of the (year, client, contract) ids, so printing
        // is observed without producing a report.
        page.printContract = [&](qint64 idYear, qint64 idInfo, qint64 idContract) { printed << idYear << idInfo << idContract; };
        page.show();
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<TContractAdd *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Umowa"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lbl_saller"))->text(), QStringLiteral("KOWALSKI JAN"));
            QCOMPARE(dialog->DateEdit->date(), QDate::currentDate());
            // The name is typed in lower case, and the saved record holds it upper-cased.
            type(dialog->e_nom_contract, QStringLiteral("12/2024"));
            type(dialog->e_name_client, QStringLiteral("nowak anna"));
            type(dialog->e_adr_client, QStringLiteral("Polna 3, Nowa Wies"));
            dialog->m_way_sale->setFocus();
            QTest::keyClicks(dialog->m_way_sale, QStringLiteral("przelew"));
            // The added line is given fertiliser 12001 directly on the detail dataset. It carries
            // the whole 40 t left, which is why the saldo is 0 after saving.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("b_add_line")), Qt::LeftButton);
            f.dm().t_contract_detail->setValue(QStringLiteral("id_naw"), 12001);
            // The date is set after the line, so the stored 15.03.2024 comes from the edit and not
            // from the default of today checked above.
            dialog->DateEdit->setDate(QDate(2024, 3, 15));
            // Save-and-print stores the contract and calls printContract while the dialog stays
            // open; save-and-close then ends the dialog.
            QTest::mouseClick(dialog->b_save_print, Qt::LeftButton);
            QVERIFY(dialog->isVisible()); // printing leaves the dialog open
            QTest::mouseClick(dialog->b_save_close, Qt::LeftButton);
        });
        // This button opens the dialog that whenModal drives, and the click returns once that
        // dialog closes.
        QTest::mouseClick(page.button(QStringLiteral("ToolButton22")), Qt::LeftButton);
        QVERIFY2(f.messages().errors.isEmpty(), qPrintable(f.messages().errors.join(QLatin1Char('\n'))));
        const QVariantMap c = f.db().selectAll(QStringLiteral("select * from t_contract")).value(0);
        QCOMPARE(c.value(QStringLiteral("nom_contract")).toString(), QStringLiteral("12/2024"));
        QCOMPARE(c.value(QStringLiteral("name_client")).toString(), QStringLiteral("NOWAK ANNA"));
        QCOMPARE(c.value(QStringLiteral("way_sale")).toString(), QStringLiteral("przelew"));
        QCOMPARE(c.value(QStringLiteral("data_contract")).toString(), QStringLiteral("15.03.2024"));
        // 902 and 1 are the fixture's year and client; the third id is the one the database gave
        // the contract.
        QCOMPARE(printed, (QList<qint64>{902, 1, c.value(QStringLiteral("id")).toLongLong()}));
        QCOMPARE(f.db().scalar(QStringLiteral("select saldo from t_list_natural")).toDouble(), 0.0);
        QCOMPARE(page.DBGridEh_contract->model()->rowCount(), 1);

        // The print button prints the current contract.
        printed.clear();
        QTest::mouseClick(page.button(QStringLiteral("ToolButton24")), Qt::LeftButton);
        QCOMPARE(printed.value(2), c.value(QStringLiteral("id")).toLongLong());

        // One scripted yes answers the delete question. Deleting removes the contract and gives
        // the 40 t back to the saldo.
        f.messages().answers = {true};
        QTest::mouseClick(page.button(QStringLiteral("ToolButton23")), Qt::LeftButton);
        QCOMPARE(f.count("select count(*) from t_contract"), 0);
        QCOMPARE(f.db().scalar(QStringLiteral("select saldo from t_list_natural")).toDouble(), 40.0);
    }

    // The fertiliser of a line chosen from the drop-down of its name cell: the drop-down stays
    // open with only what has something left, and the choice fills the line.
    void fertiliserChosenFromDropDown()
    {
        PageFixture f;
        // Adds slurry with all 300 sold and nothing left, so the drop-down must leave it out.
        f.db().exec(QStringLiteral("insert into t_list_natural (id, name, col_natural, col_Azot_tn, col_inv, col_p, saldo, "
                                   "id_info, id_year) values (14003, 'Gnojowica (Świnie)', 300, 4.3, 0, 300, 0, 1, 902)"));
        f.dm().t_list_natural->refresh();
        // The session and dialog are created directly and shown without a modal loop, so the test
        // can reach the grid's editor while it is open.
        ContractSession session(f.dm(), 1, 902);
        session.startNew();
        TContractAdd dialog(f.dm(), session);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.addLineClick();
        QAbstractItemView *view = dialog.DBGridEh_detail->view();
        // Column 2 of the detail grid is the fertiliser name cell, whose editor is a combo box.
        const QModelIndex name = dialog.DBGridEh_detail->model()->index(0, 2);
        view->setCurrentIndex(name);
        view->edit(name);
        // The QPointer becomes null if the editor is destroyed, which is how a drop-down closing
        // as it opens is caught below.
        QPointer<QComboBox> box = qobject_cast<QComboBox *>(view->indexWidget(name));
        QVERIFY(box);
        box->showPopup();
        QTest::qWait(20);
        QVERIFY2(box, "the drop-down was closed as it opened");
        QVERIFY(box->view()->isVisible());
        QCOMPARE(box->count(), 1); // the slurry sold out is not offered
        // Clicks the centre of the first entry in the popup, the only one offered.
        QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, box->view()->visualRect(box->model()->index(0, 0)).center());
        QTest::qWait(20);
        QCOMPARE(f.dm().t_contract_detail->value(QStringLiteral("id_naw")).toLongLong(), 12001);
        QCOMPARE(f.dm().t_contract_detail->value(QStringLiteral("col_naw")).toDouble(), 40.0);
        QCOMPARE(f.dm().t_contract_detail->value(QStringLiteral("col_N")).toDouble(), 6.5);
        QCOMPARE(dialog.DBGridEh_detail->model()->data(name).toString(), QStringLiteral("Obornik z obory płytkiej (Bydło mleczne)"));
        // The list dataset holds both rows again once a choice is made, though the drop-down
        // showed only one.
        QCOMPARE(f.dm().t_list_natural->recordCount(), 2); // the whole list again
        QVERIFY(f.messages().errors.isEmpty());
        dialog.reject();
    }

    // Starting a contract from fertiliser 12001 opens the dialog with one line holding its 40 t.
    // The line is posted under the temporary id −1, and the dialog is then closed unsaved.
    void fertiliserContractAbandoned()
    {
        PageFixture f;
        TContractsPage page(f.dm());
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<TContractAdd *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->DBGridEh_detail->model()->rowCount(), 1);
            QCOMPARE(f.dm().t_contract_detail->value(QStringLiteral("col_naw")).toDouble(), 40.0);
            f.dm().t_contract_detail->post();
            QCOMPARE(f.count("select count(*) from t_contract_detail where id_contract = -1"), 1);
        });
        page.Utwrzumowsprzeday1Click(12001);
        // Closing without saving leaves no contract, and the posted temporary line is removed as
        // well.
        QCOMPARE(f.count("select count(*) from t_contract"), 0);
        QCOMPARE(f.count("select count(*) from t_contract_detail"), 0);
        QVERIFY(f.messages().errors.isEmpty());
    }
};

// Uses QTEST_MAIN rather than the GUI-less form, since widgets are shown and clicked.
QTEST_MAIN(TestContractPage)
#include "tst_contract_page.moc"
