/*
 * Builds the contracts page: navigator buttons without editing, then add, delete and print
 * buttons, over a read-only, row-select grid of dm.t_contract. Every button and the grid's double
 * click go through run, so a std::exception thrown by a command is shown as an error. Adding, the
 * double click and the natural grid's sale command all go through openDialog. It needs a client
 * row, builds a ContractSession for that client's ids, lets the caller prime it and then shows
 * TContractAdd modally.
 */
#include "ContractsPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "DataModule.h"
#include "TContractAdd.h"
#include "UiErrors.h"
#include "fertilisers/Contracts.h"

#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kes::fert {

TContractsPage::TContractsPage(kes::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm), m_contracts(dm.t_contract)
{
    setObjectName(QStringLiteral("TabSheet7"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_contract"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);

    for (QToolButton *b : kes::navigatorButtons(this, m_contracts, kes::navigatorWithoutEdit()))
        bar->addWidget(b);
    bar->addSeparator();
    QToolButton *add = addButton(QStringLiteral("ToolButton22"), QStringLiteral("Dodaj umowę"), QStringLiteral("Dodaj umowę"));
    QToolButton *remove = addButton(QStringLiteral("ToolButton23"), QStringLiteral("Usuń umowę"), QStringLiteral("Usuń umowę"));
    QToolButton *print = addButton(QStringLiteral("ToolButton24"), QStringLiteral("Drukuj umowę"), QStringLiteral("Drukuj umowę"));
    for (QToolButton *b : {add, remove, print})
        bar->addWidget(b);
    connect(add, &QToolButton::clicked, this, [this] { run([this] { ToolButton22Click(); }); });
    connect(remove, &QToolButton::clicked, this, [this] { run([this] { ToolButton23Click(); }); });
    connect(print, &QToolButton::clicked, this, [this] { run([this] { ToolButton24Click(); }); });

    DBGridEh_contract = new kes::DBGrid(this);
    DBGridEh_contract->setObjectName(QStringLiteral("DBGridEh_contract"));
    auto column = [](const char *field, const char *title, int width) {
        kes::GridColumn c;
        c.field = QLatin1String(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    DBGridEh_contract->setDataset(m_contracts, {column("nom_contract", "Nr umowy", 120), column("data_contract", "Data umowy", 100),
                                                column("name_client", "Imię i nazwisko nabywcy", 260),
                                                column("adr_client", "Adres nabywcy", 340)});
    DBGridEh_contract->setReadOnly(true);
    DBGridEh_contract->setRowSelect(true);
    layout->addWidget(DBGridEh_contract, 1);
    connect(DBGridEh_contract, &kes::DBGrid::doubleClicked, this, [this] { run([this] { DBGridEh_contractDblClick(); }); });
}

QToolButton *TContractsPage::addButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QToolButton *TContractsPage::button(const QString &objectName) const { return findChild<QToolButton *>(objectName); }

// Only std::exception is caught; anything else a command throws leaves the slot.
void TContractsPage::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        kes::showUiError(e);
    }
}

// Returns false, with idInfo and idYear left as given, when the client dataset is closed, is empty
// or has no current record (recNo below 0), or when the contracts are closed.
bool TContractsPage::clientIds(qint64 &idInfo, qint64 &idYear) const
{
    const kes::Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty() || client->recNo() < 0 || !m_contracts->isOpen())
        return false;
    idInfo = client->value(QStringLiteral("id")).toLongLong();
    idYear = client->value(QStringLiteral("id_year")).toLongLong();
    return true;
}

// The start callback primes the session before the dialog sees it: startNew, startNewFor a
// fertiliser code, or nothing for the double click. The print hook is copied into each new dialog,
// so a hook set later still reaches the next one.
void TContractsPage::openDialog(const std::function<void(ContractSession &)> &start)
{
    qint64 idInfo = 0, idYear = 0;
    if (!clientIds(idInfo, idYear))
        return;
    ContractSession session(m_dm, idInfo, idYear);
    start(session);
    TContractAdd dialog(m_dm, session, window());
    dialog.printContract = printContract;
    dialog.exec();
}

void TContractsPage::ToolButton22Click()
{
    openDialog([](ContractSession &s) { s.startNew(); });
}

void TContractsPage::DBGridEh_contractDblClick()
{
    // An empty or closed contract list opens nothing.
    if (m_contracts->isOpen() && !m_contracts->isEmpty())
        openDialog([](ContractSession &) {});
}

void TContractsPage::Utwrzumowsprzeday1Click(const QVariant &code)
{
    // A null code opens no dialog.
    if (code.isNull())
        return;
    openDialog([code](ContractSession &s) { s.startNewFor(code); });
}

// No clientIds check is made here; deleteContract gets only the data module.
void TContractsPage::ToolButton23Click() { deleteContract(m_dm); }

void TContractsPage::ToolButton24Click()
{
    qint64 idInfo = 0, idYear = 0;
    // The print hook is called only with a client row, at least one contract and a hook set. Its
    // arguments are year, client, then the current contract's id, e.g. year 3, client 12, contract
    // 40 give printContract(3, 12, 40).
    if (!clientIds(idInfo, idYear) || m_contracts->isEmpty() || !printContract)
        return;
    printContract(idYear, idInfo, m_contracts->value(QStringLiteral("id")).toLongLong());
}

} // namespace kes::fert
