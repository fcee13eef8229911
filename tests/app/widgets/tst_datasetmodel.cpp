/*
 * Qt Test cases for DatasetModel, the item model that shows the fixture's herd dataset as grid
 * rows and columns. init builds a fresh WidgetFixture before each test and cleanup drops it, so
 * record moves, filters and failed edits in one test never reach the next. Each test builds the
 * model over f->herd with the column set from columns(), drives the dataset or the model, and
 * checks roles, row counts, footers or stored values. Where a QAbstractItemModelTester is
 * attached, it also checks every signal the model sends along the way.
 */
#include "DatasetModel.h"
#include "WidgetFixture.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QTest>

using namespace kes;

class TestDatasetModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::WidgetFixture> f;

    // Tests address columns by position, so the order matters: column 0 is read-only with hidden
    // duplicates, 2 and 3 are numbers formatted "#0.#0" with summing footers, 4 is a check box
    // with a counting footer, and 5 is a pick list whose items store the keys 1 and 0 in that
    // order.
    static QList<GridColumn> columns()
    {
        return {
            GridColumn{.field = "grp", .title = "Grup zwierząt", .readOnly = true, .hideDuplicates = true},
            GridColumn{.field = "type_name", .title = "Rodzaj zwierząt"},
            GridColumn{.field = "qty", .title = "Stan|średnio- roczny", .format = "#0.#0",
                       .footer = {.kind = GridFooter::Sum, .bold = true}},
            GridColumn{.field = "total", .title = "Stan|Ilość DJP", .format = "#0.#0", .bold = true,
                       .footer = {.kind = GridFooter::Sum}},
            GridColumn{.field = "chk_buy", .title = "Zakupione", .checkBox = true, .footer = {.kind = GridFooter::Count}},
            GridColumn{.field = "kind", .title = "Rodzaj nawozu", .pickList = {"Odchody stałe", "Gnojowica"}, .keyList = {1, 0}},
        };
    }

private Q_SLOTS:
    void init() { f = std::make_unique<test::WidgetFixture>(); }
    void cleanup() { f.reset(); }

    void passesTheModelTesterThroughEveryChange()
    {
        DatasetModel model(f->herd.get(), columns());
        // The tester checks each insert, remove and reset signal the model sends in reply to the
        // dataset calls below, so a count that ends right but is reached through bad signals still
        // fails.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 5);
        f->herd->append();
        QCOMPARE(model.rowCount(), 6);
        f->herd->setValue("qty", 4);
        f->herd->post();
        f->herd->moveTo(1);
        // Inserting at record 1 adds a row in the middle, taking 6 rows to 7; cancel must take
        // that row away again.
        f->herd->insert();
        QCOMPARE(model.rowCount(), 7);
        f->herd->cancel();
        QCOMPARE(model.rowCount(), 6);
        f->herd->last();
        f->herd->remove();
        QCOMPARE(model.rowCount(), 5);
        // The search leaves the two pig rows, and refresh must apply the filter again rather than
        // show every row.
        model.setSearchText("świnie");
        QCOMPARE(model.rowCount(), 2);
        f->herd->refresh();
        QCOMPARE(model.rowCount(), 2);
        model.setSearchText(QString());
        // The filter is cleared first, so closing gives zero rows and opening brings back all five
        // stored rows.
        f->herd->close();
        QCOMPARE(model.rowCount(), 0);
        f->herd->open();
        QCOMPARE(model.rowCount(), 5);
    }

    void formatsLookupsPickListsAndCheckBoxes()
    {
        DatasetModel model(f->herd.get(), columns());
        QCOMPARE(model.index(0, 1).data().toString(), QString("Krowy mleczne"));
        // The display role applies "#0.#0" with a comma as decimal separator, so 2.5 shows as
        // "2,50", while the edit role gives the bare "2,5" for an editor.
        QCOMPARE(model.index(1, 2).data().toString(), QString("2,50"));
        QCOMPARE(model.index(1, 2).data(Qt::EditRole).toString(), QString("2,5"));
        // Row 2 has no qty, so the null shows as empty text rather than "0,00".
        QCOMPARE(model.index(2, 2).data().toString(), QString());
        // The pick list maps a stored key to the item at the same position in keyList: key 1 shows
        // "Odchody stałe" and key 0 shows "Gnojowica".
        QCOMPARE(model.index(0, 5).data().toString(), QString("Odchody stałe"));
        QCOMPARE(model.index(1, 5).data().toString(), QString("Gnojowica"));
        QCOMPARE(model.index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.index(1, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // An empty check-box value (row 2) reads as unchecked, the same as 0.
        QCOMPARE(model.index(2, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(model.index(0, 3).data(Qt::FontRole).value<QFont>().bold());
        // Only a column flagged bold answers FontRole; the others return an invalid variant, so
        // the view keeps its default font.
        QVERIFY(!model.index(0, 2).data(Qt::FontRole).isValid());
        QCOMPARE(model.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Stan|średnio- roczny"));
        // LookupKeyRole returns the stored key of the lookup column, id_type 1 for "Krowy
        // mleczne", not the name shown.
        QCOMPARE(model.index(0, 1).data(DatasetModel::LookupKeyRole).toInt(), 1);
    }

    void hidesRepeatedValues()
    {
        auto cols = columns();
        // Extra column 6 shows qty but decides duplicates by grp, so its cells hide by group even
        // where their qty values differ.
        cols.append(GridColumn{.field = "qty", .title = "Per group", .hideDuplicates = true, .duplicateKey = "grp"});
        DatasetModel model(f->herd.get(), cols);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto hidden = [&](int column) {
            QList<bool> out;
            for (int r = 0; r < model.rowCount(); ++r)
                out << model.index(r, column).data(DatasetModel::HiddenDuplicateRole).toBool();
            return out;
        };
        // Rows run Bydło, Bydło, Świnie, Świnie, Owce, so the second row of each pair is hidden.
        QCOMPARE(hidden(0), (QList<bool>{false, true, false, true, false}));
        // Shown once per group of the key field, whatever its own value.
        QCOMPARE(hidden(6), (QList<bool>{false, true, false, true, false}));
        // Column 2 has no hideDuplicates flag, so none of its cells is hidden.
        QCOMPARE(hidden(2), (QList<bool>(5, false)));
        // The text itself stays, for copying and searching.
        QCOMPARE(model.index(1, 0).data().toString(), QString("Bydło"));
        // A new row between two of a group splits it; removing it joins them again.
        f->herd->moveTo(1);
        f->herd->insert();
        // The empty new row sits between the two Bydło rows, so neither of them is hidden and only
        // the second Świnie row, now row 4, is.
        QCOMPARE(hidden(0), (QList<bool>{false, false, false, false, true, false}));
        f->herd->cancel();
        QCOMPARE(hidden(0), (QList<bool>{false, true, false, true, false}));
        // Filtering compares with the row shown above, not with a row filtered out.
        model.setSearchText("jałówki");
        QCOMPARE(model.rowCount(), 1);
        // Jałówki is record 1 and hidden in the full list; after filtering it is row 0 with
        // nothing above it, so it shows.
        QCOMPARE(hidden(0), QList<bool>{false});
    }

    void paintRulesColourAndBlankCells()
    {
        auto cols = columns();
        // A qty above 5 turns bold and warning-coloured; row 0 has 10 and row 1 has 2.5, so only
        // row 0 is painted.
        cols[2].paint = [](const Dataset &d, int row, CellStyle &s) {
            const QVariant q = d.valueAt(row, "qty");
            if (!q.isNull() && q.toDouble() > 5) {
                s.bold = true;
                s.color = GridColors::warning;
            }
        };
        // total is marked not applicable where chk_buy is null; otherwise an empty total is shown
        // as "0,00".
        cols[3].paint = [](const Dataset &d, int row, CellStyle &s) {
            s.notApplicable = d.valueAt(row, "chk_buy").isNull();
            if (!s.notApplicable && s.text.isEmpty())
                s.text = "0,00";
        };
        DatasetModel model(f->herd.get(), cols);
        // The row rule runs for every cell of a row, so any column of the Owce row (row 4) gets
        // the light green background.
        model.setRowPaintRule([](const Dataset &d, int row, CellStyle &s) {
            if (d.valueAt(row, "grp").toString() == "Owce")
                s.background = QColor(228, 255, 223);
        });
        // GridColors::warning is expected to come out as exactly this colour in ForegroundRole.
        QCOMPARE(model.index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 99, 71));
        QVERIFY(model.index(0, 2).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!model.index(1, 2).data(Qt::ForegroundRole).isValid());
        // Not applying: empty, light 3-D face, read-only.
        const QModelIndex na = model.index(2, 3);
        QCOMPARE(na.data().toString(), QString());
        QVERIFY(na.data(DatasetModel::NotApplicableRole).toBool());
        QCOMPARE(na.data(Qt::BackgroundRole).value<QBrush>().color(), GridColors::face3DLight);
        QVERIFY(!(model.flags(na) & Qt::ItemIsEditable));
        // Row 1 has chk_buy set, so the same column stays editable there.
        QVERIFY(model.flags(model.index(1, 3)) & Qt::ItemIsEditable);
        QCOMPARE(model.index(4, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(228, 255, 223));
        QVERIFY(!model.index(0, 1).data(Qt::BackgroundRole).isValid());
    }

    void footerSumsFollowTheRows()
    {
        DatasetModel model(f->herd.get(), columns());
        QVERIFY(model.hasFooter());
        // 22,75 is the sum of qty over the five rows; a reaction keeps total at twice qty, hence
        // 45,50.
        QCOMPARE(model.footerText(2), QString("22,75"));
        QCOMPARE(model.footerText(3), QString("45,50"));
        QCOMPARE(model.footerText(0), QString());
        // Count gives 5 for five rows, even though row 2's chk_buy is empty.
        QCOMPARE(model.footerText(4), QString("5"));
        // A change of a row, and the reaction that follows it, show in the sums.
        f->herd->moveTo(2);
        f->herd->setValue("qty", 1.25);
        // Setting row 2's qty to 1.25 changes the sums before any post: 22,75 + 1,25 = 24,00, and
        // the total reaction adds 2,50, giving 48,00.
        QCOMPARE(model.footerText(2), QString("24,00"));
        QCOMPARE(model.footerText(3), QString("48,00"));
        f->herd->post();
        // Rows changed behind the dataset's back count once the grid is asked to recompute.
        f->db->exec("update herd set qty = 100 where id = 1");
        QCOMPARE(model.footerText(2), QString("24,00"));
        f->herd->refresh();
        model.updateFooters();
        // After refresh and updateFooters the direct SQL change is counted: 24,00 − 10 + 100 =
        // 114,00.
        QCOMPARE(model.footerText(2), QString("114,00"));
        // Only the rows shown are summed; an empty grid sums to zero.
        model.setSearchText("owce");
        // Only the Owce row is left after filtering: qty 3,00 and a count of 1.
        QCOMPARE(model.footerText(2), QString("3,00"));
        QCOMPARE(model.footerText(4), QString("1"));
        model.setSearchText("nic takiego");
        QCOMPARE(model.footerText(2), QString("0,00"));
    }

    void editingWritesThroughTheDataset()
    {
        DatasetModel model(f->herd.get(), columns());
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable)); // read-only column
        // setData on row 1 first moves the dataset to record 1 and puts it into Edit, then writes
        // the text, read with a comma as decimal separator.
        QVERIFY(model.setData(model.index(1, 2), "3,5"));
        QCOMPARE(f->herd->recNo(), 1);
        QCOMPARE(f->herd->state(), Dataset::Edit);
        QCOMPARE(f->herd->asFloat("total"), 7.0); // the reaction ran at once
        QCOMPARE(model.index(1, 3).data().toString(), QString("7,00"));
        // Moving to another row stores the previous one.
        QVERIFY(model.setData(model.index(0, 4), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(f->db->scalar("select qty from herd where id = 2").toDouble(), 3.5);
        // Pick-list text is stored as its key (Gnojowica gives 0) and lookup text as the key of
        // the matching name (Tuczniki gives id_type 3), hence "0/0/3".
        QVERIFY(model.setData(model.index(0, 5), "Gnojowica"));
        QVERIFY(model.setData(model.index(0, 1), "Tuczniki"));
        f->herd->post();
        QCOMPARE(f->db->scalar("select chk_buy || '/' || kind || '/' || id_type from herd where id = 1").toString(), QString("0/0/3"));
        // Through LookupKeyRole the key is written directly, with no name lookup.
        QVERIFY(model.setData(model.index(0, 1), 2, DatasetModel::LookupKeyRole));
        f->herd->post();
        QCOMPARE(f->db->scalar("select id_type from herd where id = 1").toInt(), 2);
        // A value the field refuses is reported and nothing changes.
        QVERIFY(!model.setData(model.index(0, 2), "dużo"));
        QCOMPARE(f->messages.errors.size(), 1);
        QVERIFY(f->messages.errors.first().contains("dużo"));
        f->herd->cancel();
        // Editing another row while an untouched new record is pending drops that record
        // and edits the row that was meant, though the rows after the new one move up.
        f->herd->moveTo(1);
        f->herd->insert();
        QCOMPARE(model.index(2, 1).data().toString(), QString("Jałówki"));
        // With the new record shown at row 1, model row 2 is Jałówki; the edit drops the untouched
        // new record, the count goes back to 5, and the dataset lands on id 2, the record row 2
        // showed.
        QVERIFY(model.setData(model.index(2, 2), "8"));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(f->herd->asInteger("id"), 2);
        f->herd->cancel();
        // A read-only model edits nothing.
        model.setReadOnly(true);
        // In read-only mode setData refuses, and flags drop ItemIsEditable for a normally editable
        // cell.
        QVERIFY(!model.setData(model.index(1, 2), "1"));
        QVERIFY(!(model.flags(model.index(1, 2)) & Qt::ItemIsEditable));
    }
};

QTEST_MAIN(TestDatasetModel)
#include "tst_datasetmodel.moc"
