/*
 * Qt Test cases for DBGrid, the grid widget that wraps a GridView (with a frozen part and a
 * multi-level GridHeader), a GridFooterBar and a search panel around a DatasetModel over the
 * fixture's herd dataset. makeGrid builds and shows a grid named "DBGrid_obrot_stada", which
 * saveLayout and restoreLayout use as their ini section. The tests check header heights, frozen
 * columns, the pairing of the view's current row with the dataset's record, and selection. They
 * also check painting through the delegate, footers, clipboard text, saved layouts, sort markers,
 * read-only switches and the cell editors.
 */
#include "DBGrid.h"
#include "GridDelegate.h"
#include "GridFooterBar.h"
#include "GridHeader.h"
#include "GridView.h"
#include "LookupComboBox.h"
#include "Utils_prog.h"
#include "WidgetFixture.h"
#include "db/Errors.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace kes;

namespace {
// Makes the protected initStyleOption public, so a test can read the text the delegate would draw
// for a cell.
struct DelegateProbe : GridDelegate
{
    using GridDelegate::initStyleOption;
};
} // namespace

class TestDBGrid : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::WidgetFixture> f;

    // Column 2 (id_info) is hidden; a "|" in a title splits it into levels, so columns 3 and 4
    // share the group title above their own.
    static QList<GridColumn> columns()
    {
        return {
            GridColumn{.field = "grp", .title = "Grup zwierząt", .readOnly = true, .hideDuplicates = true},
            GridColumn{.field = "type_name", .title = "Rodzaj zwierząt", .width = 120},
            GridColumn{.field = "id_info", .title = "Klient", .visible = false},
            GridColumn{.field = "qty", .title = "SYSTEM UTRZYMANIA liczba w szt. st. średniorocznego|Głęboka ściółka",
                       .format = "#0.#0", .footer = {.kind = GridFooter::Sum, .bold = true}},
            GridColumn{.field = "total", .title = "SYSTEM UTRZYMANIA liczba w szt. st. średniorocznego|Płytka ściółka",
                       .format = "#0.#0", .footer = {.kind = GridFooter::Sum}},
            GridColumn{.field = "chk_buy", .title = "Zakupione", .checkBox = true},
            GridColumn{.field = "kind", .title = "Rodzaj nawozu", .pickList = {"Odchody stałe", "Gnojowica"}, .keyList = {1, 0}},
            GridColumn{.field = "note", .title = "Uwagi", .width = 300},
        };
    }

    std::unique_ptr<DBGrid> makeGrid(const QList<GridColumn> &cols = columns())
    {
        auto grid = std::make_unique<DBGrid>();
        grid->setObjectName("DBGrid_obrot_stada");
        grid->resize(500, 300);
        grid->setDataset(f->herd.get(), cols);
        grid->show();
        // Pixel grabs and geometry need an exposed window; the warning leaves the checks that
        // follow to fail on their own.
        if (!QTest::qWaitForWindowExposed(grid.get()))
            qWarning("grid not exposed");
        return grid;
    }

private Q_SLOTS:
    void init() { f = std::make_unique<test::WidgetFixture>(); }
    void cleanup() { f.reset(); }

    void titlesOnSeveralLevels()
    {
        auto grid = makeGrid();
        QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto flat = columns();
        for (GridColumn &c : flat)
            c.title = c.titleLevels().last();
        DBGrid single;
        single.resize(500, 300);
        single.setDataset(f->herd.get(), flat);
        const int twoLevels = grid->view()->gridHeader()->sizeHint().height();
        QVERIFY2(twoLevels > single.view()->gridHeader()->sizeHint().height(), "a group title adds a row of titles");
        // The header is as tall as the titles need: narrower columns wrap into more lines.
        grid->view()->setColumnWidth(3, 40);
        QVERIFY(grid->view()->gridHeader()->sizeHint().height() > twoLevels);
        QCOMPARE(grid->view()->horizontalHeader()->height(), grid->view()->gridHeader()->sizeHint().height());
    }

    void frozenColumnsStayWhileTheRestScrolls()
    {
        auto grid = makeGrid();
        // The frozen columns are 0, 1 and 3, the first three visible ones from the left.
        grid->setFrozenColumns(3); // the hidden column does not count
        GridView *v = grid->view();
        QVERIFY(v->frozenView()->isVisible());
        QVERIFY(v->isFrozen(0) && v->isFrozen(1) && v->isFrozen(3));
        QVERIFY(!v->isFrozen(2) && !v->isFrozen(4));
        QCOMPARE(v->frozenWidth(), v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(3));
        QVERIFY(!v->frozenView()->isColumnHidden(3));
        QVERIFY(v->frozenView()->isColumnHidden(4));
        QCOMPARE(v->frozenView()->horizontalHeader()->height(), v->horizontalHeader()->height());
        const QRect before = v->frozenView()->geometry();
        // Scrolling to the far right moves only the scrollable part; the frozen view's geometry
        // stays the same.
        v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
        QVERIFY(v->horizontalScrollBar()->value() > 0);
        QCOMPARE(v->frozenView()->geometry(), before);
        // A frozen column widened in the grid is widened in the frozen part too.
        v->setColumnWidth(1, 150);
        QCOMPARE(v->frozenView()->columnWidth(1), 150);
        QCOMPARE(v->frozenWidth(), v->columnWidth(0) + 150 + v->columnWidth(3));
        // The frozen part follows the grid's column order.
        v->horizontalHeader()->moveSection(v->horizontalHeader()->visualIndex(4), 0);
        QVERIFY(v->isFrozen(4) && v->isFrozen(0) && v->isFrozen(1));
        QVERIFY(!v->isFrozen(3));
        // Zero frozen columns hides the frozen view and brings its width to 0.
        grid->setFrozenColumns(0);
        QVERIFY(v->frozenView()->isHidden());
        QCOMPARE(v->frozenWidth(), 0);
    }

    void currentRowIsTheDatasetsRecord()
    {
        auto grid = makeGrid();
        grid->setRowSelect(true);
        // Made over an open dataset, the grid selects the current row as soon as it is told
        // to select rows, not only after the next move.
        QCOMPARE(grid->view()->currentIndex().row(), f->herd->recNo());
        QVERIFY(grid->view()->selectionModel()->isRowSelected(f->herd->recNo(), {}));
        f->herd->moveTo(3);
        QCOMPARE(grid->view()->currentIndex().row(), 3);
        QVERIFY(grid->view()->selectionModel()->isRowSelected(3, {}));
        grid->view()->setCurrentIndex(grid->model()->index(1, 3));
        QCOMPARE(f->herd->recNo(), 1);
        // Searching keeps the pairing of grid rows and records.
        grid->setSearchPanel(true);
        grid->searchEdit()->setText("świnie");
        QCOMPARE(grid->model()->rowCount(), 2);
        // With the search "świnie" only two rows show; grid row 1 is record 3 (qty 7.25), and
        // record 2 is grid row 0.
        grid->view()->setCurrentIndex(grid->model()->index(1, 3));
        QCOMPARE(f->herd->recNo(), 3);
        QCOMPARE(f->herd->asFloat("qty"), 7.25);
        f->herd->moveTo(2);
        QCOMPARE(grid->view()->currentIndex().row(), 0);
        grid->setSearchText(QString());
        QCOMPARE(grid->model()->rowCount(), 5);
        // Clearing the search shows all five rows again, and the current row goes back to record
        // 2.
        QCOMPARE(grid->view()->currentIndex().row(), 2);
        // Clicking another row while an untouched new record is pending drops that record;
        // the grid and the dataset end on the row that was clicked.
        f->herd->moveTo(1);
        f->herd->insert();
        QCOMPARE(grid->view()->currentIndex().row(), 1);
        // Grid row 3 is counted with the new record at row 1, so it is id 3; once the new record
        // is dropped, id 3 is back at row 2.
        grid->view()->setCurrentIndex(grid->model()->index(3, 3));
        QCOMPARE(grid->model()->rowCount(), 5);
        QCOMPARE(f->herd->asInteger("id"), 3);
        QCOMPARE(grid->view()->currentIndex().row(), 2);
        // Leaving an edited row stores it.
        grid->view()->setCurrentIndex(grid->model()->index(1, 3));
        // Writing qty 9 puts the dataset in Edit; moving to row 0 posts it, and the total reaction
        // stores 18.
        QVERIFY(grid->model()->setData(grid->model()->index(1, 3), "9"));
        QCOMPARE(f->herd->state(), Dataset::Edit);
        grid->view()->setCurrentIndex(grid->model()->index(0, 3));
        QCOMPARE(f->herd->state(), Dataset::Browse);
        QCOMPARE(f->db->scalar("select total from herd where id = 2").toDouble(), 18.0);
    }

    void severalRowsCanBeSelected()
    {
        auto grid = makeGrid();
        grid->setMultiSelect(true);
        // Multi-select switches the view to row selection with ExtendedSelection.
        QCOMPARE(grid->view()->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid->view()->selectionMode(), QAbstractItemView::ExtendedSelection);
        auto *sel = grid->view()->selectionModel();
        sel->clearSelection();
        sel->select(grid->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sel->select(grid->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // selectedRows comes back in ascending order, whatever order the rows were selected in.
        QCOMPARE(grid->selectedRows(), (QList<int>{0, 3}));
        // Moving the record does not drop the user's selection.
        f->herd->moveTo(4);
        // Moving the dataset record changes the current row but keeps the selection.
        QCOMPARE(grid->selectedRows(), (QList<int>{0, 3}));
        sel->clearSelection();
        QVERIFY(grid->selectedRows().isEmpty());
    }

    void hiddenDuplicatesAndPaintRulesAreDrawn()
    {
        auto cols = columns();
        // Marks total as not applicable where chk_buy is null, which is row 2.
        cols[4].paint = [](const Dataset &d, int row, CellStyle &s) { s.notApplicable = d.valueAt(row, "chk_buy").isNull(); };
        auto grid = makeGrid(cols);
        DelegateProbe probe;
        QStyleOptionViewItem option;
        probe.initStyleOption(&option, grid->model()->index(1, 0));
        // The delegate draws an empty text for a hidden duplicate, though the model keeps the
        // value.
        QCOMPARE(option.text, QString()); // "Bydło" again
        probe.initStyleOption(&option, grid->model()->index(2, 0));
        QCOMPARE(option.text, QString("Świnie"));
        // The cell that does not apply is painted in the light 3-D face colour.
        const QRect cell = grid->view()->visualRect(grid->model()->index(2, 4));
        QVERIFY(cell.isValid());
        const QImage image = grid->view()->viewport()->grab().toImage();
        // Three pixels in from the left edge at mid-height clears the cell's border and reads its
        // fill.
        QCOMPARE(QColor(image.pixel(cell.left() + 3, cell.center().y())), GridColors::face3DLight);
        // A cell that does not apply also cannot be edited.
        QVERIFY(!(grid->model()->flags(grid->model()->index(2, 4)) & Qt::ItemIsEditable));
    }

    // A check box column shows a box ticked or not by the value (rows 2 and 4: 0 and 1).
    void checkBoxesShowTheirValue()
    {
        auto grid = makeGrid();
        // Clearing the selection keeps the highlight from colouring the check-box cells.
        grid->view()->selectionModel()->clear();
        const int column = grid->columnOf("chk_buy");
        const QRect unticked = grid->view()->visualRect(grid->model()->index(1, column));
        const QRect ticked = grid->view()->visualRect(grid->model()->index(3, column));
        QVERIFY(unticked.isValid() && ticked.isValid());
        const QImage image = grid->view()->viewport()->grab().toImage();
        // adjusted shrinks each rectangle by one pixel on every side, leaving the grid lines out
        // of the comparison.
        const QImage off = image.copy(unticked.adjusted(1, 1, -1, -1));
        const QImage on = image.copy(ticked.adjusted(1, 1, -1, -1));
        QVERIFY2(off != on, "a ticked box looks like an empty one");
        // The empty box is drawn too: its cell is not just its background.
        const QRgb background = off.pixel(1, 1);
        int drawn = 0;
        for (int y = 0; y < off.height(); ++y)
            for (int x = 0; x < off.width(); ++x)
                drawn += off.pixel(x, y) != background;
        // More than 20 differing pixels means the empty box was drawn; the message shows the count
        // when the check fails.
        QVERIFY2(drawn > 20, qPrintable(QString::number(drawn)));
    }

    void footerShowsTheSums()
    {
        auto grid = makeGrid();
        auto *footer = grid->findChild<GridFooterBar *>();
        QVERIFY(footer && footer->isVisible());
        // Column 3 (qty) sums to 22,75 over the five rows.
        QCOMPARE(grid->model()->footerText(3), QString("22,75"));
        f->db->exec("delete from herd where id = 1");
        f->herd->refresh();
        grid->updateFooters();
        // Record id 1 (qty 10), deleted in SQL, is left out once the data is refreshed and
        // recomputed: 22,75 − 10 = 12,75, and the doubled total gives 25,50.
        QCOMPARE(grid->model()->footerText(3), QString("12,75"));
        QCOMPARE(grid->model()->footerText(4), QString("25,50"));
        // A grid without footers shows none.
        auto plain = columns();
        for (GridColumn &c : plain)
            c.footer = {};
        // Columns with no footer kind hide the footer bar.
        grid->setColumns(plain);
        QVERIFY(footer->isHidden());
    }

    void copiesAndPastesCells()
    {
        auto grid = makeGrid();
        auto *sel = grid->view()->selectionModel();
        sel->select(QItemSelection(grid->model()->index(0, 3), grid->model()->index(1, 4)), QItemSelectionModel::ClearAndSelect);
        // Cells are copied as display text, with a tab between columns and a newline between rows.
        QCOMPARE(grid->copyText(), QString("10,00\t20,00\n2,50\t5,00"));
        sel->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(1, 1)), QItemSelectionModel::ClearAndSelect);
        // A hidden duplicate is copied with its value.
        QCOMPARE(grid->copyText(), QString("Bydło\tKrowy mleczne\nBydło\tJałówki"));

        grid->view()->setCurrentIndex(grid->model()->index(1, 3));
        // The paste starts at the current cell (row 1, qty) and fills a 2×2 block; both rows are
        // stored and the dataset ends in Browse.
        QVERIFY(grid->pasteText("4,5\t1\n6\t2\n"));
        QCOMPARE(f->herd->state(), Dataset::Browse);
        QCOMPARE(f->db->scalar("select qty || '/' || total from herd where id = 2").toString(), QString("4.5/1.0"));
        QCOMPARE(f->db->scalar("select qty || '/' || total from herd where id = 3").toString(), QString("6.0/2.0"));
        // Read-only cells are passed over; names go into lookups, items into pick lists.
        grid->view()->setCurrentIndex(grid->model()->index(0, 0));
        // From row 0, column 0: "Owce" meets the read-only grp and is skipped, while "Tuczniki"
        // lands in type_name as id_type 3, so grp stays Bydło.
        QVERIFY(grid->pasteText("Owce\tTuczniki"));
        QCOMPARE(f->db->scalar("select grp || '/' || id_type from herd where id = 1").toString(), QString("Bydło/3"));
        grid->view()->setCurrentIndex(grid->model()->index(0, 5));
        // "0" unticks chk_buy and "Gnojowica" is stored as its key, 0.
        QVERIFY(grid->pasteText("0\tGnojowica"));
        QCOMPARE(f->db->scalar("select chk_buy || '/' || kind from herd where id = 1").toString(), QString("0/0"));
        // A value the field refuses stops the paste with the error shown.
        grid->view()->setCurrentIndex(grid->model()->index(0, 3));
        // pasteText returns false and exactly one message is recorded; cancel then drops the
        // record left in Edit.
        QVERIFY(!grid->pasteText("dużo"));
        QCOMPARE(f->messages.errors.size(), 1);
        f->herd->cancel();
    }

    void columnLayoutRoundTripsThroughTheIniFile()
    {
        {
            auto grid = makeGrid();
            grid->view()->setColumnWidth(1, 177);
            grid->view()->setColumnWidth(3, 64);
            QHeaderView *h = grid->view()->horizontalHeader();
            h->moveSection(h->visualIndex(7), 0);
            // Writes a stray key under the grid's section, to see whether saveLayout keeps it.
            WriteIni("DBGrid_obrot_stada", "stale", "1");
            // The scope ends right after this, destroying the grid before the saved values are
            // read back.
            grid->saveLayout();
        }
        QCOMPARE(ReadIni("DBGrid_obrot_stada", "stale"), QString()); // the section was cleared first
        // note, moved to position 0 and 300 pixels wide, is saved as "0,300".
        QCOMPARE(ReadIni("DBGrid_obrot_stada", "note"), QString("0,300"));
        auto grid = makeGrid();
        grid->setFrozenColumns(1);
        // Before restoreLayout the grid uses the widths from its columns, 120 for column 1.
        QCOMPARE(grid->view()->columnWidth(1), 120);
        grid->restoreLayout();
        QHeaderView *h = grid->view()->horizontalHeader();
        QCOMPARE(grid->view()->columnWidth(1), 177);
        QCOMPARE(grid->view()->columnWidth(3), 64);
        QCOMPARE(h->logicalIndex(0), 7);
        QCOMPARE(h->logicalIndex(1), 0);
        QVERIFY(grid->view()->isColumnHidden(2));
        // Column 7 (note) now stands first, so it is the one frozen column.
        QVERIFY(grid->view()->isFrozen(7)); // the frozen part follows the restored order
        // A section under another name, or a damaged one, changes nothing and says so.
        QVERIFY_THROWS_EXCEPTION(ConvertError, grid->restoreLayout("DBGrid_pn"));
        WriteIni("DBGrid_obrot_stada", "qty", "x,64");
        grid->view()->setColumnWidth(1, 99);
        // A width that is not a number throws ConvertError before anything is applied, so the
        // width of 99 set just before stays.
        QVERIFY_THROWS_EXCEPTION(ConvertError, grid->restoreLayout());
        QCOMPARE(grid->view()->columnWidth(1), 99);
    }

    void titleClicksSetSortMarkers()
    {
        auto grid = makeGrid();
        grid->setSortMarkersEnabled(true);
        QSignalSpy changed(grid.get(), &DBGrid::sortMarkersChanged);
        QHeaderView *h = grid->view()->horizontalHeader();
        const auto click = [&](int logical, Qt::KeyboardModifiers mods = {}) {
            // Clicks 5 pixels above the header's lower edge at the middle of the section, in the
            // bottom row of titles.
            const QPoint at(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() - 5);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, at);
        };
        click(3);
        // One click sets ascending order; a second click on the same title flips it to descending.
        QCOMPARE(grid->sortMarkers(), (QList<SortMarker>{{"qty", Qt::AscendingOrder}}));
        click(3);
        QCOMPARE(grid->sortMarkers(), (QList<SortMarker>{{"qty", Qt::DescendingOrder}}));
        click(1, Qt::ControlModifier);
        // Ctrl adds the column as a further marker after those already set.
        QCOMPARE(grid->sortMarkers(), (QList<SortMarker>{{"qty", Qt::DescendingOrder}, {"type_name", Qt::AscendingOrder}}));
        click(4);
        // A plain click on another title replaces all markers; each of the four clicks emits
        // sortMarkersChanged once.
        QCOMPARE(grid->sortMarkers(), (QList<SortMarker>{{"total", Qt::AscendingOrder}}));
        QCOMPARE(changed.count(), 4);
        // The header itself shows the marker for column 4.
        QCOMPARE(grid->view()->gridHeader()->sortMarkers().value(4), Qt::AscendingOrder);
        // A title click does not select the column.
        QVERIFY(!grid->view()->selectionModel()->isColumnSelected(4, {}));
    }

    void columnsAreReadOnlyOrEditable()
    {
        auto grid = makeGrid();
        const QModelIndex qty = grid->model()->index(0, 3);
        QVERIFY(grid->model()->flags(qty) & Qt::ItemIsEditable);
        // A column's own read-only switch removes ItemIsEditable, and switching it back restores
        // it.
        grid->setColumnReadOnly("qty", true);
        QVERIFY(!(grid->model()->flags(qty) & Qt::ItemIsEditable));
        grid->setColumnReadOnly("qty", false);
        // The grid-wide read-only switch removes it too, even though the column is editable again.
        grid->setReadOnly(true);
        QVERIFY(!(grid->model()->flags(qty) & Qt::ItemIsEditable));
    }

    // A value typed again over the same value is written (its reaction runs); an editor
    // opened and closed without typing writes nothing.
    void retypedValueIsWrittenUntouchedIsNot()
    {
        int reactions = 0;
        // The OnWrite reaction counts each write of qty, so the counter shows whether the editor
        // wrote anything.
        f->herd->setFieldReaction("qty", [&](Dataset &) { ++reactions; }, Dataset::Trigger::OnWrite);
        // Each pass gets a fresh grid: in the first the editor opens and closes untouched, in the
        // second the same text is typed over itself.
        for (const bool typed : {false, true}) {
            auto grid = makeGrid();
            GridView *v = grid->view();
            const QModelIndex qty = grid->model()->index(0, 3);
            v->setCurrentIndex(qty);
            v->edit(qty);
            auto *line = v->viewport()->findChild<QLineEdit *>();
            QVERIFY(line);
            if (typed) {
                const QString same = line->text();
                line->selectAll();
                QTest::keyClicks(line, same);
            }
            // The delegate's commitData signal hands the editor back for writing, whether or not
            // its text changed.
            Q_EMIT v->itemDelegate()->commitData(line); // as leaving the cell does
            QCOMPARE(reactions, typed ? 1 : 0);
            // An untouched editor leaves the dataset in Browse; a retyped one writes the same
            // value and puts the dataset in Edit.
            QCOMPARE(f->herd->state(), typed ? Dataset::Edit : Dataset::Browse);
            f->herd->cancel();
        }
    }

    void lookupAndPickListEditorsWriteTheField()
    {
        auto grid = makeGrid();
        QSignalSpy dropDown(grid.get(), &DBGrid::columnDropDown);
        GridView *v = grid->view();
        v->setCurrentIndex(grid->model()->index(1, 1));
        v->edit(grid->model()->index(1, 1));
        auto *lookup = v->viewport()->findChild<LookupComboBox *>();
        QVERIFY(lookup);
        QCOMPARE(lookup->currentText(), QString("Jałówki"));
        // The cell's editor has the focus: typing filters its list, as in any lookup box.
        lookup->lineEdit()->selectAll();
        QTest::keyClicks(lookup->lineEdit(), "tucz");
        // Typing "tucz" opens the completer popup; the shown text is then put back before the full
        // list is opened.
        QVERIFY(lookup->completer() && lookup->completer()->popup()->isVisible());
        lookup->completer()->popup()->hide();
        lookup->setEditText(QString("Jałówki"));
        lookup->showPopup();
        // Opening the list emits columnDropDown once, carrying the column's field name.
        QCOMPARE(dropDown.count(), 1);
        QCOMPARE(dropDown.first().first().toString(), QString("type_name"));
        lookup->hidePopup();
        // Row 3 of the list is the type whose key is 4, as the next check shows.
        lookup->chooseRow(3);
        QCOMPARE(f->herd->asInteger("id_type"), 4); // at once, before leaving the cell
        QCOMPARE(f->herd->state(), Dataset::Edit);
        v->setCurrentIndex(grid->model()->index(0, 6)); // leaving the row stores it
        // The query shows id 2, which is record 1, now storing id_type 4.
        QCOMPARE(f->db->scalar("select id_type from herd where id = 2").toInt(), 4);
        v->setCurrentIndex(grid->model()->index(1, 6));
        v->edit(grid->model()->index(1, 6));
        QComboBox *pick = nullptr;
        // The pick-list editor is the viewport's direct combo-box child that is not a
        // LookupComboBox.
        for (QComboBox *box : v->viewport()->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly))
            if (!qobject_cast<LookupComboBox *>(box))
                pick = box;
        QVERIFY(pick);
        QCOMPARE(pick->currentText(), QString("Gnojowica"));
        pick->setCurrentIndex(0);
        // The pick list stores "Odchody stałe" as its key, 1.
        Q_EMIT pick->activated(0);
        QCOMPARE(f->herd->asInteger("kind"), 1);
        f->herd->post();
    }
};

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
