/*
 * Builds the two fertiliser list pages, each a toolbar of text-only buttons over a read-only,
 * row-select grid on t_list_natural or t_list_mineral, with the share and balance columns painted
 * per cell. Every button and double click goes through run, so a std::exception from a command
 * becomes an error message. Adding appends a row and opens the page's modal dialog, and a double
 * click opens the dialog on the current row. Deletion is handed to fert::deleteNaturalRow or
 * deleteMineralRow. The grid footers are refreshed after each of these, and printing takes its ids
 * from the current plan row, not from the client row.
 */
#include "FertiliserPages.h"

#include "DataModule.h"
#include "GridColumns.h"
#include "TNawMineral.h"
#include "TNawNatural.h"
#include "UiErrors.h"
#include "fertilisers/BalanceColours.h"
#include "fertilisers/NaturalList.h"
#include "fertilisers/Purchases.h"
#include "widgets/DBGrid.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kes::ui {

namespace {

// Each channel of the Rgb is passed to QColor as it stands.
QColor color(const fert::Rgb &c) { return QColor(c.r, c.g, c.b); }

// Only std::exception is caught; anything else a command throws leaves the slot.
void run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

// The button is put on the bar here and its click runs command through run. The button itself is
// the connection's context, so the connection ends when the button is destroyed.
QToolButton *addButton(QToolBar *bar, const QString &name, const QString &caption, const QString &hint,
                       const std::function<void()> &command)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    bar->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, b, [command] { run(command); });
    return b;
}

QToolBar *toolBar(QWidget *page, const QString &name)
{
    auto *bar = new QToolBar(page);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

// The left quantity: a negative one is a warning.
void paintSaldo(const Dataset &ds, int row, CellStyle &style)
{
    // Only cells that pass saldoWarning are changed, to the warning colour in bold; every other
    // cell keeps the style the grid passed in.
    if (fert::saldoWarning(ds.valueAt(row, QStringLiteral("saldo")))) {
        style.color = color(fert::WarningText);
        style.bold = true;
    }
}

// The share used: green between 95 and 105 per cent, red otherwise.
void paintShare(const Dataset &ds, int row, CellStyle &style)
{
    // Colour and bold are set on every cell of the column, so a share always shows bold in one of
    // the two colours.
    style.color = color(fert::shareInRange(ds.valueAt(row, QStringLiteral("Proc_saldo"))) ? fert::ShareInRangeText
                                                                                            : fert::WarningText);
    style.bold = true;
}

// Ids of the report: the current plot of the plan, 0 and 0 when the plan has none.
std::pair<qint64, qint64> planIds(kes::TDM &dm)
{
    // A null dataset pointer is handled like a closed or empty plan. A null id_year or id_info
    // turns only that part into 0, e.g. year 5 with a null id_info gives {5, 0}. The pair is year
    // first, client second.
    Dataset *plan = dm.t_plan_nawozovy;
    if (!plan || !plan->isOpen() || plan->isEmpty())
        return {0, 0};
    const QVariant year = plan->value(QStringLiteral("id_year"));
    const QVariant info = plan->value(QStringLiteral("id_info"));
    return {year.isNull() ? 0 : year.toLongLong(), info.isNull() ? 0 : info.toLongLong()};
}

} // namespace

TNaturalListPage::TNaturalListPage(kes::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("NaturalListPage"));
    auto *bar = toolBar(this, QStringLiteral("ToolBar_naw_natural"));
    addButton(bar, QStringLiteral("ToolButton10"), QStringLiteral("Wygienierować dane dotyczące nawozów naturalnych w gospodarstwie"),
              QStringLiteral("Wygienierować dane dotyczące nawozów naturalnych w gospodarstwie"), [this] { b_Gen_NawClick(); });
    addButton(bar, QStringLiteral("ToolButton11"), QStringLiteral("Dodać obornik"), QStringLiteral("Dodać obornik"),
              [this] { t_b_kup_obClick(); });
    addButton(bar, QStringLiteral("ToolButton12"), QStringLiteral("Usunąć"), QStringLiteral("Sprzedawać obornik"),
              [this] { t_b_sprzed_obClick(); });
    addButton(bar, QStringLiteral("ToolButton_print_nn"), QStringLiteral("Drukowanie raportu"),
              QStringLiteral("Drukowanie raportu"), [this] { printClick(); });

    DBGridEh2 = new kes::DBGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    // The bought flag is shown as a check box and marked read-only, so it can only be seen here,
    // never toggled.
    GridColumn bought = col(QStringLiteral("chk_zakup"), QStringLiteral("Zakupione"), {}, 70);
    bought.checkBox = true;
    bought.readOnly = true;
    GridColumn share = col(QStringLiteral("Proc_saldo"), QStringLiteral("% wykorzy- stania"), QStringLiteral("#0.#0%"));
    share.paint = paintShare;
    GridColumn saldo = col(QStringLiteral("saldo"), QStringLiteral("Resztki nawozu (t lub m3)"), QStringLiteral("#0.#0"));
    saldo.paint = paintSaldo;
    // Columns W and J are part of the grid but hidden. col_natural and col_azot are built with
    // sumCol, the other value columns with col.
    DBGridEh2->setDataset(dm.t_list_natural,
                          {col(QStringLiteral("name"), QStringLiteral("Nawozy naturalne"), {}, 300),
                           bought,
                           sumCol(QStringLiteral("col_natural"), QStringLiteral("Ilość w t lub m3"), QStringLiteral("#0.#0"), 90),
                           col(QStringLiteral("col_Azot_tn"), QStringLiteral("Zawartość N kg w t lub m3"), QStringLiteral("#0.#0"), 100),
                           sumCol(QStringLiteral("col_azot"), QStringLiteral("Azot (kg)"), QStringLiteral("#0.#0"), 90),
                           col(QStringLiteral("col_inv"), QStringLiteral("Poprzednio używany (t lub m3)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_p"), QStringLiteral("Sprzedaży (t lub m3)"), QStringLiteral("#0.#0")),
                           share,
                           saldo,
                           hiddenCol(QStringLiteral("W")),
                           hiddenCol(QStringLiteral("J")),
                           col(QStringLiteral("col_P2O5"), QStringLiteral("Poziom|fosforu (kg/t)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_K2O"), QStringLiteral("Poziom|potasu (kg/t)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_Mg"), QStringLiteral("Poziom|magnezu (kg/t)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("col_CaO"), QStringLiteral("Poziom|wapna (kg/t)"), QStringLiteral("#0.#0"))});
    // Bought and not over-used, or used up: the whole row is tinted.
    DBGridEh2->model()->setRowPaintRule([](const Dataset &ds, int row, CellStyle &style) {
        // The tint depends on chk_zakup and saldo together. RowTint::None leaves the background to
        // the alternating row colours set below.
        switch (fert::naturalRowTint(ds.valueAt(row, QStringLiteral("chk_zakup")), ds.valueAt(row, QStringLiteral("saldo")))) {
        case fert::RowTint::Bought: style.background = color(fert::BoughtBackground); break;
        case fert::RowTint::UsedUp: style.background = color(fert::UsedUpBackground); break;
        case fert::RowTint::None: break;
        }
    });
    DBGridEh2->setReadOnly(true);
    DBGridEh2->setRowSelect(true);
    DBGridEh2->setAlternatingRowColors(true);
    connect(DBGridEh2, &DBGrid::doubleClicked, this, [this] { run([this] { DBgrid_naw_natural_dyspozDblClick(); }); });

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(bar);
    l->addWidget(DBGridEh2, 1);
}

QToolButton *TNaturalListPage::button(const QString &objectName) const { return findChild<QToolButton *>(objectName); }

void TNaturalListPage::b_Gen_NawClick()
{
    Dataset *list = m_dm.t_list_natural;
    // Controls are disabled while the list is generated and re-enabled before an exception is
    // rethrown, so a failure does not leave the grid disconnected from its data. run then shows
    // the error.
    list->disableControls();
    try {
        fert::generateNaturalListCommand(m_dm);
    } catch (...) {
        list->enableControls();
        throw;
    }
    list->enableControls();
    // Closing and reopening rereads the rows the generation wrote; only then are the footers
    // recomputed and onGenerated called. None of this happens when the generation throws.
    list->close();
    list->open();
    DBGridEh2->updateFooters();
    if (onGenerated)
        onGenerated();
}

void TNaturalListPage::t_b_kup_obClick()
{
    // Without an open, non-empty client dataset nothing is appended and no dialog opens.
    Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty())
        return;
    // The dialog is opened while the appended row is the one being edited.
    m_dm.t_list_natural->append();
    openDialog();
}

void TNaturalListPage::t_b_sprzed_obClick()
{
    // The footers are refreshed whether deleteNaturalRow returns or throws. A No answer or a
    // refused deletion returns normally and changes nothing.
    try {
        fert::deleteNaturalRow(m_dm);
    } catch (...) {
        DBGridEh2->updateFooters();
        throw;
    }
    DBGridEh2->updateFooters();
}

void TNaturalListPage::DBgrid_naw_natural_dyspozDblClick()
{
    // A closed or empty list opens no dialog.
    if (m_dm.t_list_natural->isOpen() && !m_dm.t_list_natural->isEmpty())
        openDialog();
}

void TNaturalListPage::openDialog()
{
    // The dialog runs modally over the page's window, and the footers are refreshed once it
    // closes, however it was closed.
    TNawNatural dialog(m_dm, window());
    dialog.exec();
    DBGridEh2->updateFooters();
}

void TNaturalListPage::printClick()
{
    // Both pages print the same report, Raport_PZS, with ids from the plan's current row. With no
    // plan row the report is still requested, with 0 and 0. Without a printReport hook the button
    // does nothing.
    const auto [year, info] = planIds(m_dm);
    if (printReport)
        printReport(QStringLiteral("Raport_PZS"), year, info);
}

TMineralListPage::TMineralListPage(kes::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("MineralListPage"));
    auto *bar = toolBar(this, QStringLiteral("ToolBar_naw_mineral"));
    addButton(bar, QStringLiteral("ToolButton14"), QStringLiteral("Dodać nawóz mineralny"),
              QStringLiteral("Dodać zakupiony nawóz mineralny"), [this] { t_b_add_naw_mineral(); });
    addButton(bar, QStringLiteral("ToolButton16"), QStringLiteral("Usunąć"), QStringLiteral("Usunąć nawóz mineralny"),
              [this] { ToolButton16Click(); });
    addButton(bar, QStringLiteral("ToolButton_print_nm"), QStringLiteral("Drukowanie raportu"),
              QStringLiteral("Drukowanie raportu"), [this] { printClick(); });

    DBGridEh3 = new kes::DBGrid(this);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    // Unlike the natural page, saldo here is built with sumCol. price, data_buy and saller_name
    // are hidden, and this grid sets no row tint and no alternating colours.
    GridColumn share = col(QStringLiteral("Proc_saldo"), QStringLiteral("% wykorzy- stania"), QStringLiteral("#0.#0%"));
    share.paint = paintShare;
    GridColumn saldo = sumCol(QStringLiteral("saldo"), QStringLiteral("Resztki nawozu (kg)"));
    saldo.paint = paintSaldo;
    DBGridEh3->setDataset(dm.t_list_mineral,
                          {col(QStringLiteral("Name"), QStringLiteral("Nazwa nawozu"), {}, 300),
                           col(QStringLiteral("N"), QStringLiteral("Poziom|azotu (kg N/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("P2O5"), QStringLiteral("Poziom|fosforu (kg/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("K20"), QStringLiteral("Poziom|potasu (kg/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("Mg"), QStringLiteral("Poziom|magnezu (kg/100kg)"), QStringLiteral("#0.#0")),
                           col(QStringLiteral("CaO"), QStringLiteral("Poziom|wapna (kg/100kg)"), QStringLiteral("#0.#0")),
                           sumCol(QStringLiteral("col"), QStringLiteral("Ilość nawozu mineralnego (kg)")),
                           sumCol(QStringLiteral("col_inv"), QStringLiteral("Poprzednio używany (kg)")),
                           share,
                           saldo,
                           hiddenCol(QStringLiteral("price")),
                           hiddenCol(QStringLiteral("data_buy")),
                           hiddenCol(QStringLiteral("saller_name"))});
    DBGridEh3->setReadOnly(true);
    DBGridEh3->setRowSelect(true);
    connect(DBGridEh3, &DBGrid::doubleClicked, this, [this] { run([this] { DBGridEh_nmDblClick(); }); });

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(bar);
    l->addWidget(DBGridEh3, 1);
}

QToolButton *TMineralListPage::button(const QString &objectName) const { return findChild<QToolButton *>(objectName); }

void TMineralListPage::t_b_add_naw_mineral()
{
    // As on the natural page, there is no new purchase and no dialog without a client row.
    Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty())
        return;
    m_dm.t_list_mineral->append();
    openDialog();
}

void TMineralListPage::ToolButton16Click()
{
    try {
        // The footers are refreshed whether the deletion returns or throws.
        fert::deleteMineralRow(m_dm);
    } catch (...) {
        DBGridEh3->updateFooters();
        throw;
    }
    DBGridEh3->updateFooters();
}

void TMineralListPage::DBGridEh_nmDblClick()
{
    if (m_dm.t_list_mineral->isOpen() && !m_dm.t_list_mineral->isEmpty())
        openDialog();
}

void TMineralListPage::openDialog()
{
    // The dialog is modal; the footers are refreshed after it closes.
    TNawMineral dialog(m_dm, window());
    dialog.exec();
    DBGridEh3->updateFooters();
}

void TMineralListPage::printClick()
{
    // Same report and ids as the natural page's print.
    const auto [year, info] = planIds(m_dm);
    if (printReport)
        printReport(QStringLiteral("Raport_PZS"), year, info);
}

} // namespace kes::ui
