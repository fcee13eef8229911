/*
 * Builds a catalogue window over the natural or the mineral catalogue, chosen by a flag, with a
 * toolbar of navigator buttons plus add and delete, and a read-only grid with a search panel.
 * Every command goes through the local run, which shows exceptions instead of letting them leave
 * the slot. Adding appends a row and opens the matching entry dialog modally. Editing, double
 * click and delete act only when the current entry is visible in the grid. Closing ends any edit
 * left on the dataset and clears the search.
 */
#include "TKatalog.h"

#include "DataModule.h"
#include "GridColumns.h"
#include "TKatalog_add.h"
#include "UiErrors.h"
#include "fertilisers/Catalogues.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
// Catches only std::exception and shows it; other exceptions still propagate.
void run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}
} // namespace

TKatalog::TKatalog(kes::TDM &dm, bool natural, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_natural(natural),
      m_catalogue(natural ? dm.t_list_natural_sprav : dm.t_list_mineral_sprav), m_grid(new DBGrid(this))
{
    setObjectName(natural ? QStringLiteral("Katalog_nn") : QStringLiteral("Katalog_nm"));
    setWindowTitle(natural ? QStringLiteral("Katalog nawozów naturalnych") : QStringLiteral("Katalog nawozów mineralnych"));
    setModal(true);
    resize(900, 560);
    // Only the natural catalogue installs these reactions, and it does so each time a window is
    // built.
    if (natural)
        fert::installCatalogueReactions(dm);
    // Opened only when closed, so a dataset that is already open keeps its current row.
    if (!m_catalogue->isOpen())
        m_catalogue->open();

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_katalog"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addButton = [this, bar](const QString &name, const QString &caption, const QString &hint,
                                 const std::function<void()> &command) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        bar->addWidget(b);
        // The command is copied into the slot because it must outlive this call.
        connect(b, &QToolButton::clicked, this, [command] { run(command); });
    };
    // The grid shows the entries read-only: an entry is edited in its entry dialog.
    for (QToolButton *b : navigatorButtons(bar, m_catalogue, navigatorWithEdit(), {{NavButton::Edit, [this] { gridDblClick(); }}}))
        bar->addWidget(b);
    bar->addSeparator();
    addButton(QStringLiteral("b_add"), QStringLiteral("Dodaj"), QStringLiteral("Dodaj nawóz do katalogu"), [this] { b_addClick(); });
    addButton(QStringLiteral("b_delete"), QStringLiteral("Usuń"), QStringLiteral("Usuń nawóz z katalogu"),
              [this] { b_deleteClick(); });

    m_grid->setObjectName(natural ? QStringLiteral("DBGrid_katalog_nn") : QStringLiteral("DBGrid_katalog_nm"));
    // The column names differ between the two catalogues ("name" and "Name", "K2O" and "K20", "P"
    // and "P2O5") and have to match each dataset's own fields.
    if (natural)
        m_grid->setDataset(m_catalogue, {col(QStringLiteral("name"), QStringLiteral("Nazwa nawozu"), {}, 380),
                                         col(QStringLiteral("N"), QStringLiteral("Poziom|azotu (kg N)"), QStringLiteral("#0.#0")),
                                         col(QStringLiteral("P"), QStringLiteral("Poziom|fosforu (kg P2O5)"), QStringLiteral("#0.#0")),
                                         col(QStringLiteral("K2O"), QStringLiteral("Poziom|potasu (kg K2O)"), QStringLiteral("#0.#0")),
                                         col(QStringLiteral("MgO"), QStringLiteral("Poziom|magnezu (kg Mg)"), QStringLiteral("#0.#0")),
                                         col(QStringLiteral("Ca"), QStringLiteral("Poziom|wapna (kg CaO)"), QStringLiteral("#0.#0"))});
    else
        m_grid->setDataset(m_catalogue,
                           {col(QStringLiteral("Name"), QStringLiteral("Nazwa nawozu"), {}, 300),
                            col(QStringLiteral("N"), QStringLiteral("Poziom|azotu (kg N/100kg)"), QStringLiteral("#0.#0")),
                            col(QStringLiteral("P2O5"), QStringLiteral("Poziom|fosforu (kg P2O5/100kg)"), QStringLiteral("#0.#0")),
                            col(QStringLiteral("K20"), QStringLiteral("Poziom|potasu (kg K20/100kg)"), QStringLiteral("#0.#0")),
                            col(QStringLiteral("Mg"), QStringLiteral("Poziom|magnezu (kg Mg/100kg)"), QStringLiteral("#0.#0")),
                            col(QStringLiteral("CaO"), QStringLiteral("Poziom|wapna (kg CaO/100kg)"), QStringLiteral("#0.#0"))});
    m_grid->setSearchPanel(true);
    m_grid->setRowSelect(true);
    m_grid->setReadOnly(true);
    connect(m_grid, &DBGrid::doubleClicked, this, [this] { run([this] { gridDblClick(); }); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);
}

QToolButton *TKatalog::button(const QString &objectName) const { return findChild<QToolButton *>(objectName); }

void TKatalog::b_addClick()
{
    // The new row stays in insert until the entry dialog saves or drops it.
    m_catalogue->append();
    openEntryDialog();
}

// Example: the search matches nothing while recNo() is 3, so modelRow(3) is negative and the
// result is false.
bool TKatalog::currentEntryShown() const
{
    // A search that matches nothing leaves the cursor on an entry the grid does not show.
    return !m_catalogue->isEmpty() && m_grid->model()->modelRow(m_catalogue->recNo()) >= 0;
}

void TKatalog::b_deleteClick()
{
    if (!currentEntryShown())
        return;
    // Rows already copied into the farms' lists keep their values.
    fert::deleteCatalogueEntry(m_dm, m_natural);
}

void TKatalog::gridDblClick()
{
    if (currentEntryShown())
        openEntryDialog();
}

// The entry dialog lives on the stack; exec blocks until it closes, and its type follows
// m_natural.
void TKatalog::openEntryDialog()
{
    if (m_natural) {
        TKatalog_add_nn dialog(m_dm, this);
        dialog.exec();
    } else {
        TKatalog_add_nm dialog(m_dm, this);
        dialog.exec();
    }
}

void TKatalog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void TKatalog::done(int result)
{
    try {
        // A failure here is shown and the window still closes.
        m_catalogue->checkBrowseMode();
    } catch (const std::exception &e) {
        showUiError(e);
    }
    // Clearing the search on close means the grid is unfiltered the next time the window opens.
    m_grid->setSearchText(QString());
    QDialog::done(result);
}

} // namespace kes::ui
