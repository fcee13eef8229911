// The storage page driven headless: the height suggested on showing, the save button's
// enabling rules, the refusal of a height of 0 and the manure share copied to liquid manure.
#include "StorageFixture.h"

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "StoragePage.h"
#include "UiErrors.h"
#include "storage/Plita.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kes;
using namespace kes::test;
using kes::storage::TStoragePage;

namespace {
void type(DBEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A farm of 20 dairy cows and its storage page shown, the page's "Raport" noting that it
// printed instead of printing.
struct PrintingPage
{
    TStoragePage page;
    bool printed = false;
    explicit PrintingPage(StorageFixture &f) : page(withCows(f))
    {
        page.printReport = [this](const QString &, qint64, qint64) { printed = true; };
        page.show();
    }
    static TDM &withCows(StorageFixture &f)
    {
        f.herdRow(DairyCow, 20);
        f.reselect();
        return f.dm();
    }
};
} // namespace

class TestStoragePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showingSuggestsHeightAndSavingComputes()
    {
        StorageFixture f;
        setUiMessages(&f.messages());
        f.herdRow(DairyCow, 20);
        f.reselect();
        TStoragePage page(f.dm());
        QVERIFY(!page.b_Save_plita->isEnabled());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // No row yet: showing the page starts one with the height 2.
        QCOMPARE(page.e_W->text(), QStringLiteral("2"));
        QVERIFY(f.dm().t_Plita->isEditing());
        QVERIFY(page.b_Save_plita->isEnabled());
        QCOMPARE(page.Label10->text(), storage::kNoteDairy);

        type(page.e_U1, QStringLiteral("20"));
        QCOMPARE(page.e_U2->text(), QStringLiteral("20")); // follows U1
        QTest::mouseClick(page.b_Save_plita, Qt::LeftButton);
        QVERIFY(f.messages().shown.isEmpty());
        QVERIFY(!page.b_Save_plita->isEnabled());
        const QVariantMap row = f.storedRow();
        QCOMPARE(row.value(QStringLiteral("X1_13")).toDouble(), 80.0); // 200 m3 x 0.8 / 2 m
        QCOMPARE(row.value(QStringLiteral("X1_14")).toDouble(), 32.0);
        QCOMPARE(page.findChild<DBEdit *>(QStringLiteral("e_X1_7"))->text(), QStringLiteral("70,00"));

        // Storing a herd row elsewhere enables saving again; the stored answers recompute.
        page.enableSave();
        QVERIFY(page.b_Save_plita->isEnabled());
        f.db().exec(QStringLiteral("update t_obrot_stada set pl_ob_col_sr = 40"));
        QTest::mouseClick(page.b_Save_plita, Qt::LeftButton);
        QCOMPARE(f.storedRow().value(QStringLiteral("X1_1")).toDouble(), 40.0);
        QVERIFY(!page.b_Save_plita->isEnabled());

        // Ticking beef cattle switches the note at once.
        QTest::mouseClick(page.findChild<DBCheckBox *>(QStringLiteral("chk_3")), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(page.Label10->text(), storage::kNoteBeef);
        QVERIFY(page.b_Save_plita->isEnabled());
        setUiMessages(nullptr);
    }

    void heightZeroIsRefused()
    {
        StorageFixture f;
        setUiMessages(&f.messages());
        PrintingPage shown(f);
        TStoragePage &page = shown.page;
        const bool &printed = shown.printed;
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        type(page.e_W, QStringLiteral("0"));
        QTest::mouseClick(page.b_print_plita, Qt::LeftButton);
        QCOMPARE(f.messages().shown, QStringList{storage::kHeightZeroMessage});
        QVERIFY(!printed);
        QCOMPARE(page.e_W->text(), QStringLiteral("0")); // the user's value stays
        QVERIFY(page.b_Save_plita->isEnabled());
        QCOMPARE(f.db().scalar(QStringLiteral("select count(*) from t_plita_obornika")).toInt(), 0);

        type(page.e_W, QStringLiteral("1,5"));
        QTest::mouseClick(page.b_print_plita, Qt::LeftButton);
        QVERIFY(printed);
        QCOMPARE(f.storedRow().value(QStringLiteral("X1_10")).toDouble(), 133.33);
        setUiMessages(nullptr);
    }

    // The page already shown when another client, one without a storage row, becomes
    // current: "Raport" starts its row with the suggested height instead of leaving the
    // answers closed to typing; saving then sizes that client's herd.
    void clientWithoutRowWhileShown()
    {
        StorageFixture f;
        setUiMessages(&f.messages());
        f.db().exec(QStringLiteral("insert into t_info (id, code_firm, name_firm, id_year, chk_visible) values (2, '222222222', 'DRUGI', ?, 1)"),
                    {StorageYear});
        f.db().exec(QStringLiteral("insert into t_obrot_stada (id_info, id_year, id_type_animal, pl_ob_col_sr) values (2, ?, ?, 10)"),
                    {StorageYear, int(DairyCow)});
        PrintingPage shown(f);
        TStoragePage &page = shown.page;
        const bool &printed = shown.printed;
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.b_Save_plita, Qt::LeftButton);
        QVERIFY(f.messages().shown.isEmpty());

        f.dm().t_info_n_natur->locate(QStringLiteral("id"), 2);
        QVERIFY(f.dm().t_Plita->isEmpty());
        QTest::mouseClick(page.b_print_plita, Qt::LeftButton);
        QCOMPARE(f.messages().shown, QStringList{storage::kHeightZeroMessage});
        QVERIFY(!printed);
        QCOMPARE(page.e_W->text(), QStringLiteral("2"));
        QVERIFY(!page.e_W->isReadOnly());
        QVERIFY(page.b_Save_plita->isEnabled());

        QTest::mouseClick(page.b_Save_plita, Qt::LeftButton);
        QCOMPARE(f.db().scalar(QStringLiteral("select X1_10 from t_plita_obornika where id_info = 2")).toDouble(), 50.0);
        QCOMPARE(f.db().scalar(QStringLiteral("select X1_10 from t_plita_obornika where id_info = 1")).toDouble(), 100.0);
        setUiMessages(nullptr);
    }
};

QTEST_MAIN(TestStoragePage)
#include "tst_storage_page.moc"
