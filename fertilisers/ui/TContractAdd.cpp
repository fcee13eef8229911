/*
 * Builds the contract dialog as a form that reads like the contract text, with edits and a memo
 * bound to t_contract, a grid over t_contract_detail and a date edit that is not bound. The
 * seller's name, address and the two ids used for printing are read once, in the constructor, from
 * the current row of t_info_n_natur. Every button, menu action and drop-down reaction goes through
 * run, which shows any std::exception to the user instead of letting it leave the slot. Saving
 * commits each bound control, then hands the date to the session's save. Closing in any way calls
 * the session's close before the dialog finishes.
 */
#include "TContractAdd.h"

#include "DBEdit.h"
#include "DBGrid.h"
#include "DBMemo.h"
#include "DataModule.h"
#include "GridView.h"
#include "UiErrors.h"
#include "fertilisers/Contracts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kes::fert {

namespace {

// A plain label for the fixed wording of the contract; it cannot be selected.
QLabel *words(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// A bold, wrapping label for values filled in from the client's data; the user can select the text
// with the mouse.
QLabel *filledIn(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QList<kes::GridColumn> lineColumns()
{
    // Both date columns begin with the same text before the "|" and differ only in "od" and "do".
    const QString period = QStringLiteral("Zbywający/a zobowiązuje się dostarczać nabywającemu/ej w okresie|");
    kes::GridColumn beg;
    beg.field = QStringLiteral("sale_data_beg");
    beg.title = period + QStringLiteral("od");
    beg.width = 95;
    kes::GridColumn end;
    end.field = QStringLiteral("sale_data_end");
    end.title = period + QStringLiteral("do");
    end.width = 95;
    kes::GridColumn name;
    name.field = QStringLiteral("naw_name");
    name.title = QStringLiteral("Nazwa nawozu");
    name.width = 330;
    // Only this column opens a drop-down, and it is the field the columnDropDown and columnCloseUp
    // handlers check for.
    name.dropDownRows = 12;
    kes::GridColumn quantity;
    quantity.field = QStringLiteral("col_naw");
    quantity.title = QStringLiteral("Ilość (t/m3)");
    quantity.format = QStringLiteral("#0.#0");
    quantity.width = 90;
    kes::GridColumn nitrogen;
    nitrogen.field = QStringLiteral("col_N");
    nitrogen.title = QStringLiteral("Zawartość N (kg/t lub kg/m3)");
    nitrogen.format = QStringLiteral("#0.#0");
    nitrogen.width = 110;
    return {beg, end, name, quantity, nitrogen};
}

} // namespace

TContractAdd::TContractAdd(kes::TDM &dm, ContractSession &session, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_session(session)
{
    setObjectName(QStringLiteral("ContractAdd"));
    setWindowTitle(QStringLiteral("Umowa"));
    setModal(true);
    kes::Dataset *contract = dm.t_contract;
    kes::Dataset *lines = dm.t_contract_detail;
    const kes::Dataset *client = dm.t_info_n_natur;
    QString sellerName, sellerAddress;
    // recNo() >= 0 means there is a current client; otherwise both ids stay 0 and the seller
    // labels stay empty.
    if (client->isOpen() && client->recNo() >= 0) {
        m_idInfo = client->value(QStringLiteral("id")).toLongLong();
        m_idYear = client->value(QStringLiteral("id_year")).toLongLong();
        sellerName = client->displayText(QStringLiteral("name_firm"));
        sellerAddress = client->displayText(QStringLiteral("adress_firm"));
        // Post code and town are joined by a space and trimmed, so when both are empty nothing is
        // appended; with code "00-001" and an empty town the text is "00-001", added after ", ".
        const QString post = (client->displayText(QStringLiteral("code_post")) + QLatin1Char(' ')
                              + client->displayText(QStringLiteral("name_post")))
                                 .trimmed();
        if (!post.isEmpty())
            sellerAddress += QStringLiteral(", ") + post;
    }

    // Every edit binds to t_contract; only the contract number and the client's name are switched
    // to upper case.
    auto edit = [&](const char *name, const char *field, bool upper = false) {
        auto *e = new kes::DBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->bind(contract, QLatin1String(field));
        e->setUpperCase(upper);
        return e;
    };
    e_nom_contract = edit("e_nom_contract", "nom_contract", true);
    e_nom_contract->setMaximumWidth(180);
    e_ident_saller = edit("e_ident_saller", "ident_saller");
    e_ident_saller->setMaximumWidth(180);
    e_name_client = edit("e_name_client", "name_client", true);
    e_adr_client = edit("e_adr_client", "adr_client");
    e_ident_client = edit("e_ident_client", "ident_client");
    e_ident_client->setMaximumWidth(180);
    DateEdit = new QDateEdit(this);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateEdit->setCalendarPopup(true);
    // The date comes from the session rather than from a field, and goes back to it only through
    // save(date).
    DateEdit->setDate(session.contractDate());

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);

    // 1. Title with the number.
    auto *titleRow = new QHBoxLayout;
    auto *title = words(QStringLiteral("Umowa zbycia nawozu naturalnego Nr "), this);
    QFont big = title->font();
    // 1.3 times the label's default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    titleRow->addStretch(1);
    titleRow->addWidget(title);
    titleRow->addWidget(e_nom_contract);
    titleRow->addStretch(1);
    layout->addLayout(titleRow);

    // 2.-5. The parties.
    auto *parties = new QGridLayout;
    parties->setHorizontalSpacing(6);
    parties->setVerticalSpacing(5);
    parties->addWidget(words(QStringLiteral("W dniu"), this), 0, 0);
    parties->addWidget(DateEdit, 0, 1);
    parties->addWidget(words(QStringLiteral("między zbywającym/ą"), this), 0, 2);
    auto *seller = filledIn(sellerName, this);
    seller->setObjectName(QStringLiteral("lbl_saller"));
    parties->addWidget(seller, 0, 3);
    parties->addWidget(words(QStringLiteral("zamieszkałym/ą w"), this), 0, 4);
    auto *sellerAdr = filledIn(sellerAddress, this);
    sellerAdr->setObjectName(QStringLiteral("lbl_saller_adr"));
    parties->addWidget(sellerAdr, 0, 5);
    // Spans columns 0 to 2, so the edit lands in column 3 under the seller's name.
    parties->addWidget(words(QStringLiteral("legitymującym/ą się dowodem osobistym nr:"), this), 1, 0, 1, 3);
    parties->addWidget(e_ident_saller, 1, 3);
    parties->addWidget(words(QStringLiteral("a nabywającym/ą"), this), 2, 0, 1, 3);
    parties->addWidget(e_name_client, 2, 3);
    parties->addWidget(words(QStringLiteral("zamieszkałym/ą w"), this), 2, 4);
    parties->addWidget(e_adr_client, 2, 5);
    parties->addWidget(words(QStringLiteral("legitymującym/ą się dowodem osobistym nr:"), this), 3, 0, 1, 3);
    parties->addWidget(e_ident_client, 3, 3);
    // Columns 3 and 5 hold the filled-in values; extra width is shared between them 2 to 3.
    parties->setColumnStretch(3, 2);
    parties->setColumnStretch(5, 3);
    layout->addLayout(parties);

    // 6. The lines.
    auto *linesRow = new QHBoxLayout;
    linesRow->addWidget(words(QStringLiteral("została zawarta następująca umowa:"), this));
    linesRow->addStretch(1);
    auto *add = new QPushButton(QStringLiteral("Dodaj"), this);
    add->setObjectName(QStringLiteral("b_add_line"));
    add->setAutoDefault(false);
    auto *remove = new QPushButton(QStringLiteral("Usuń"), this);
    remove->setObjectName(QStringLiteral("b_delete_line"));
    remove->setAutoDefault(false);
    linesRow->addWidget(add);
    linesRow->addWidget(remove);
    layout->addLayout(linesRow);
    DBGridEh_detail = new kes::DBGrid(this);
    DBGridEh_detail->setObjectName(QStringLiteral("DBGridEh_detail"));
    DBGridEh_detail->setDataset(lines, lineColumns());
    DBGridEh_detail->setMinimumHeight(150);
    // Stretch 1 gives the grid all the vertical space left over.
    layout->addWidget(DBGridEh_detail, 1);
    pm_detail = new QMenu(this);
    pm_detail->setObjectName(QStringLiteral("pm_detail"));
    QAction *addAction = pm_detail->addAction(QStringLiteral("Dodaj"));
    QAction *removeAction = pm_detail->addAction(QStringLiteral("Usuń"));
    // The menu is attached both to the grid and to its inner view, since right clicks over the
    // rows arrive at the view.
    DBGridEh_detail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh_detail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm_detail->popup(DBGridEh_detail->mapToGlobal(pos)); });
    for (QWidget *view : {static_cast<QWidget *>(DBGridEh_detail->view())}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { pm_detail->popup(view->mapToGlobal(pos)); });
    }
    // The menu actions and the two buttons run the same commands.
    connect(addAction, &QAction::triggered, this, [this] { run([this] { addLineClick(); }); });
    connect(removeAction, &QAction::triggered, this, [this] { run([this] { deleteLineClick(); }); });
    connect(add, &QPushButton::clicked, this, [this] { run([this] { addLineClick(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { run([this] { deleteLineClick(); }); });
    // The fertilisers offered are those with something left; the list is whole again at once.
    // The lines show the list's names, so restricting the list would rebuild their grid and
    // close the drop-down being opened in it: the grid keeps its rows until the choice is made.
    connect(DBGridEh_detail, &kes::DBGrid::columnDropDown, this, [this](const QString &field) {
        // Drop-downs of other columns leave the fertiliser list as it is.
        if (field != QLatin1String("naw_name"))
            return;
        // The freeze comes before restrictToAvailable, which is what changes the list.
        DBGridEh_detail->model()->setFrozen(true);
        run([this] { m_session.restrictToAvailable(); });
    });
    connect(DBGridEh_detail, &kes::DBGrid::columnCloseUp, this, [this](const QString &field) {
        if (field != QLatin1String("naw_name"))
            return;
        // Deferred until control returns to the event loop, after the close-up has been handled;
        // the grid is unfrozen even when lifting fails, because run catches the exception.
        QTimer::singleShot(0, this, [this] {
            run([this] { m_session.liftRestriction(); });
            DBGridEh_detail->model()->setFrozen(false);
        });
    });

    // 7.-9. The terms.
    auto *accept = words(QStringLiteral("Nabywający/a zobowiązuje się przyjmować nawóz naturalny po wcześniejszym ustaleniu ze "
                                        "sprzedającym terminu dostawy."),
                         this);
    accept->setWordWrap(true);
    layout->addWidget(accept);
    layout->addWidget(words(QStringLiteral("Za dostarczany nawóz naturalny nabywający/a rozliczy się w formie:"), this));
    // Bound to way_sale, at a fixed height of 60 pixels.
    m_way_sale = new kes::DBMemo(this);
    m_way_sale->setObjectName(QStringLiteral("m_way_sale"));
    m_way_sale->bind(contract, QStringLiteral("way_sale"));
    m_way_sale->setFixedHeight(60);
    layout->addWidget(m_way_sale);
    layout->addWidget(words(QStringLiteral("Umowę spisano w dwóch egzemplarzach po jednym dla każdej strony."), this));

    // 10. Saving.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    b_save_close = new QPushButton(QStringLiteral("Zapisz i zamknij"), this);
    b_save_close->setObjectName(QStringLiteral("b_save_close"));
    b_save_close->setAutoDefault(false);
    b_save_print = new QPushButton(QStringLiteral("Zapisz i otwórz umowę do druku"), this);
    b_save_print->setObjectName(QStringLiteral("b_save_print"));
    b_save_print->setAutoDefault(false);
    buttons->addWidget(b_save_close);
    buttons->addWidget(b_save_print);
    layout->addLayout(buttons);
    connect(b_save_close, &QPushButton::clicked, this, [this] { run([this] { b_save_closeClick(); }); });
    connect(b_save_print, &QPushButton::clicked, this, [this] { run([this] { b_save_printClick(); }); });

    resize(960, 600);
}

// Catches only std::exception; anything else still propagates.
void TContractAdd::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        kes::showUiError(e);
    }
}

bool TContractAdd::commitAll()
{
    // Commits in on-screen order and stops at the first field that fails; the memo is committed
    // last.
    for (kes::DBEdit *e : {e_nom_contract, e_ident_saller, e_name_client, e_adr_client, e_ident_client})
        if (!e->commit())
            return false;
    return m_way_sale->commit();
}

bool TContractAdd::saveClick()
{
    if (!commitAll())
        return false;
    try {
        // The date is passed in because DateEdit is not bound to the contract.
        m_session.save(DateEdit->date());
    } catch (const std::exception &e) {
        kes::showUiError(e);
        return false;
    }
    return true;
}

void TContractAdd::b_save_closeClick()
{
    if (saveClick())
        accept();
}

void TContractAdd::b_save_printClick()
{
    // Prints only when the save succeeded and a printContract callback is set; the contract id is
    // read after the save.
    if (saveClick() && printContract)
        printContract(m_idYear, m_idInfo, m_session.contractId());
}

// Adds a line, then moves the grid's cursor to column 0 of the current row, the "od" date, so
// typing starts with the delivery period.
void TContractAdd::addLineClick()
{
    m_session.addLine();
    DBGridEh_detail->setFocus();
    const QModelIndex current = DBGridEh_detail->view()->currentIndex();
    if (current.isValid())
        DBGridEh_detail->view()->setCurrentIndex(DBGridEh_detail->model()->index(current.row(), 0));
}

// Which line goes is the session's choice.
void TContractAdd::deleteLineClick() { m_session.deleteLine(); }

void TContractAdd::done(int result)
{
    // Closing in any way drops what was not saved and recomputes the list.
    run([this] { m_session.close(); });
    // session.close() runs inside run, so when it fails the error is shown and the dialog still
    // closes.
    QDialog::done(result);
}

} // namespace kes::fert
