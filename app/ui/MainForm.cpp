/*
 * Builds the main window: a fixed-width client panel with a read-only grid over t_info_n_natur and
 * its client commands, and a tab area whose corner shows the current client's header. Pages can be
 * filled lazily: setPageBuilder stores a builder that runs once, either when its sheet is first
 * shown or when buildAllPages is called. FormCreate opens the data, and the first show selects the
 * first client and reveals the panels. Grid layouts and the register page's panel sizes are
 * written to the ini on close and read back whenever the window is activated from within the
 * program.
 */
#include "MainForm.h"

#include "AboutDialog.h"
#include "ClientDialogs.h"
#include "ClientRegistry.h"
#include "DataModule.h"
#include "FarmInfoPage.h"
#include "Logo.h"
#include "Messages.h"
#include "Update_DB.h"
#include "Utils_prog.h"
#include "widgets/DBGrid.h"
#include "widgets/EnterAsTab.h"
#include "widgets/UiErrors.h"
#include "widgets/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QTimer>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
// The tab widget sizes its corner by the size hint: the header asks for the width it was given.
class HeaderLine : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Reports the minimum width as the preferred width, so the fixed width set in fitHeader is
    // what the tab widget reserves for its corner.
    QSize sizeHint() const override { return QSize(minimumWidth(), QLineEdit::sizeHint().height()); }
};

// A tab sheet with an empty layout, added to `tabs` under `caption`.
QWidget *addSheet(QTabWidget *tabs, const QString &name, const QString &caption)
{
    auto *w = new QWidget(tabs);
    w->setObjectName(name);
    // This empty layout is what setPageContent and the page builders add to. Zero margins let the
    // content reach the sheet's edges.
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    tabs->addTab(w, caption);
    return w;
}

// A container with a tight vertical layout, used as a splitter pane on the register page. Nested
// splitters are added to its layout.
QWidget *panel(const QString &name, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    return w;
}

// Throws ConvertError on any text that toInt rejects. restoreLayout relies on that throw to drop
// the whole stored set.
int iniNumber(const QString &section, const QString &key)
{
    bool ok = false;
    const int v = ReadIni(section, key).toInt(&ok);
    if (!ok)
        throw kes::ConvertError(QStringLiteral("Wartość \u201E%1\u201D nie jest poprawną liczbą całkowitą.").arg(ReadIni(section, key)));
    return v;
}
} // namespace

TMainForm::TMainForm(kes::TDM &dm, QWidget *parent) : QMainWindow(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kestrolan"));
    resize(1280, 800);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    // The logo is a child of the central widget but is kept out of its layout; placeFloating
    // positions it by hand.
    Image_logo = new QLabel(central);
    Image_logo->setObjectName(QStringLiteral("Image_logo"));
    Image_logo->setPixmap(programLogo(160));
    Image_logo->resize(160, 160);

    // The grid-click handler set up in buildClientPanel uses the tab widget that buildWorkArea
    // creates. It runs only on a click, so this order works.
    buildMenu();
    buildClientPanel();
    buildWorkArea();

    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(panel_client);
    // A stretch of 1 gives the work area all the width beyond the client panel's fixed width.
    row->addWidget(panel_r_plan_naw, 1);
    // Designed hidden; the first showing makes them visible.
    panel_client->setVisible(false);
    panel_r_plan_naw->setVisible(false);
    Button1->setVisible(false);

    // The toggle of the client panel sits at the left of the status bar, under the client
    // panel: there it covers no grid of any page.
    statusBar()->addWidget(Button1);
    auto *status1 = new QLabel(this);
    status1->setFixedWidth(100);
    auto *status2 = new QLabel(this);
    status2->setFixedWidth(50);
    statusBar()->addWidget(status1);
    statusBar()->addWidget(status2);

    // Enter moves to the next control everywhere in the window, grids included.
    kes::EnterAsTab::install(this);

    // Any switch away from the active state marks the next WindowActivate as coming from outside,
    // so event() skips restoring the layout that time.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            m_activatedFromOutside = true;
    });
    // Both scrolling and posting refresh the cached client fields and the header.
    connect(dm.t_info_n_natur, &Dataset::afterScroll, this, &TMainForm::t_info_n_naturAfterScroll);
    connect(dm.t_info_n_natur, &Dataset::afterPost, this, &TMainForm::t_info_n_naturAfterScroll);
    connect(dm.t_info_n_natur, &Dataset::afterOpen, this, &TMainForm::updateClientCommands);
    connect(dm.t_info_n_natur, &Dataset::afterClose, this, &TMainForm::updateClientCommands);
    updateClientCommands();
}

void TMainForm::guarded(const std::function<void()> &command)
{
    // No failure of a command reaches the event loop: it is shown and the run goes on.
    try {
        command();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

void TMainForm::updateClientCommands()
{
    // Adding, finding and resetting work on the client list: not while it is closed (a
    // failed migration run leaves it so).
    const bool open = m_dm.t_info_n_natur->isOpen();
    // m_clientCommands holds the three toolbar actions and the context menu's own find action, so
    // all four follow the dataset's open state.
    for (QAction *a : std::as_const(m_clientCommands))
        a->setEnabled(open);
}

TMainForm::~TMainForm() = default;

void TMainForm::buildMenu()
{
    Zamknijprogram1 = menuBar()->addMenu(QStringLiteral("File"));
    Zamknijprogram1->setObjectName(QStringLiteral("Zamknijprogram1"));
    // Closing the window goes through closeEvent, which saves the layout first.
    Zamknijprogram1->addAction(QStringLiteral("Zamknij program"), this, &QWidget::close)->setObjectName(QStringLiteral("Zamknijprogram2"));
    open_data = menuBar()->addAction(QStringLiteral("Dane gospodarstwa"));
    open_data->setObjectName(QStringLiteral("open_data"));
    connect(open_data, &QAction::triggered, this, &TMainForm::showWorkArea);
    Katalogi1 = menuBar()->addMenu(QStringLiteral("Katalogi"));
    Katalogi1->setObjectName(QStringLiteral("Katalogi1"));
    for (const QString &name : {QStringLiteral("Katalog nawozów naturalnych"), QStringLiteral("Katalog nawozów mineralnych"),
                                QStringLiteral("Katalog grup zwierząt")}) {
        // The opener is looked up in catalogues by the menu text at click time, so openers
        // registered after the menu is built are still found.
        Katalogi1->addAction(name, this, [this, name] {
            guarded([this, name] {
                if (const auto open = catalogues.value(name))
                    open();
                else
                    m_dm.messages().information(QStringLiteral("Ten katalog nie jest jeszcze dostępny."));
            });
        });
    }
    Print1 = menuBar()->addAction(QStringLiteral("Wydruki"));
    Print1->setObjectName(QStringLiteral("Print1"));
    // onPrint is read at click time as well, so it can be set after construction.
    connect(Print1, &QAction::triggered, this, [this] {
        guarded([this] {
            if (onPrint)
                onPrint();
            else
                m_dm.messages().information(QStringLiteral("Wydruki nie są jeszcze dostępne."));
        });
    });
    Opcje1 = menuBar()->addMenu(QStringLiteral("Opcje"));
    Opcje1->setObjectName(QStringLiteral("Opcje1"));
    Opcje1->addAction(QStringLiteral("O programie"), this, [this] { guarded([this] { about(); }); })
        ->setObjectName(QStringLiteral("Oprogramie1"));
}

void TMainForm::buildClientPanel()
{
    panel_client = new QWidget(centralWidget());
    panel_client->setObjectName(QStringLiteral("panel_client"));
    panel_client->setFixedWidth(299);
    auto *l = new QVBoxLayout(panel_client);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(2);
    ToolBar_client = new QWidget(panel_client);
    ToolBar_client->setObjectName(QStringLiteral("ToolBar_client"));
    auto *bar = new QHBoxLayout(ToolBar_client);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(1);
    // Each command becomes an action run through guarded and a flat tool button that shares it.
    // The action is also collected for updateClientCommands. The lambda captures locals by
    // reference, so it is used only inside this function.
    auto command = [&](const QString &name, const QString &text, void (TMainForm::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
        m_clientCommands << action;
        auto *button = new QToolButton(ToolBar_client);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 2px; }"));
        bar->addWidget(button);
        return action;
    };
    auto *actAdd = command(QStringLiteral("act_add_client"), QStringLiteral("Dodaj klienta"), &TMainForm::addClient);
    command(QStringLiteral("act_find_client"), QStringLiteral("Wyszukaj klienta"), &TMainForm::findClient);
    auto *actReset = command(QStringLiteral("act_reset_filter"), QStringLiteral("Zresetuj filtr"), &TMainForm::resetFilter);
    bar->addStretch();
    l->addWidget(ToolBar_client);

    DBGridEh1 = new kes::DBGrid(panel_client);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    QList<GridColumn> cols;
    GridColumn code;
    code.field = QStringLiteral("code_firm");
    code.title = QStringLiteral("№ ident");
    code.width = 92;
    GridColumn name;
    name.field = QStringLiteral("name_firm");
    name.title = QStringLiteral("Imię i nazwisko rolnika (Nazwa)");
    name.width = 180;
    cols << code << name;
    DBGridEh1->setDataset(m_dm.t_info_n_natur, cols);
    // The grid only navigates and selects whole rows; editing the client goes through the farm
    // page.
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setAlternatingRowColors(true);
    l->addWidget(DBGridEh1, 1);

    // Context menu: the same three commands; Ctrl+F finds a client.
    auto *pm_client = new QMenu(DBGridEh1);
    pm_client->setObjectName(QStringLiteral("pm_client"));
    pm_client->addAction(actAdd);
    // A separate find action carries Ctrl+F. It is added to the window with a window-wide context,
    // so the shortcut works wherever the focus is in this window.
    auto *find = pm_client->addAction(QStringLiteral("Wyszukaj klienta"), this, [this] { guarded([this] { findClient(); }); });
    m_clientCommands << find;
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find->setShortcutContext(Qt::WindowShortcut);
    addAction(find);
    pm_client->addAction(actReset);
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this, pm_client](const QPoint &p) { pm_client->exec(DBGridEh1->mapToGlobal(p)); });
    // Clicking any client cell brings the farm-data tab to the front.
    connect(DBGridEh1, &kes::DBGrid::cellClicked, this, [this] { PgCtrl_plan_naw->setCurrentIndex(0); });

    Button1 = new QPushButton(QStringLiteral("«"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Ukryj rejestr klientów"));
    Button1->setFixedSize(22, 22);
    // Toggling also swaps the arrow and re-centres the logo for the new panel arrangement.
    connect(Button1, &QPushButton::clicked, this, [this] {
        panel_client->setVisible(!panel_client->isVisible());
        Button1->setText(panel_client->isVisible() ? QStringLiteral("«") : QStringLiteral("»"));
        placeFloating();
    });
}

void TMainForm::buildWorkArea()
{
    panel_r_plan_naw = new QWidget(centralWidget());
    panel_r_plan_naw->setObjectName(QStringLiteral("panel_r_plan_naw"));
    auto *l = new QVBoxLayout(panel_r_plan_naw);
    l->setContentsMargins(0, 2, 2, 0);
    PgCtrl_plan_naw = new QTabWidget(panel_r_plan_naw);
    PgCtrl_plan_naw->setObjectName(QStringLiteral("PgCtrl_plan_naw"));
    l->addWidget(PgCtrl_plan_naw);

    DBEditEh6 = new HeaderLine(PgCtrl_plan_naw);
    DBEditEh6->setObjectName(QStringLiteral("DBEditEh6"));
    DBEditEh6->setReadOnly(true);
    DBEditEh6->setFrame(false);
    DBEditEh6->setFocusPolicy(Qt::NoFocus);
    DBEditEh6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEditEh6->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; font-weight: bold; font-size: 8pt; }"));
    DBEditEh6->setText(QStringLiteral("KESTROLAN"));
    PgCtrl_plan_naw->setCornerWidget(DBEditEh6, Qt::TopRightCorner);
    // The filter passes resize events of the tab widget to fitHeader, so the header is re-fitted
    // whenever the tab strip changes width.
    PgCtrl_plan_naw->installEventFilter(this);

    TabSheet1 = addSheet(PgCtrl_plan_naw, QStringLiteral("TabSheet1"), QStringLiteral("Informację o gospodarstwie"));
    ts_ob_stada = addSheet(PgCtrl_plan_naw, QStringLiteral("ts_ob_stada"), QStringLiteral("Obrót stada"));
    TabSheet4 = addSheet(PgCtrl_plan_naw, QStringLiteral("TabSheet4"), QStringLiteral("Nawozy w gospodarstwie"));
    ts_plan_naw = addSheet(PgCtrl_plan_naw, QStringLiteral("ts_plan_naw"), QStringLiteral("Plan nawożenia"));
    TabSheet2 = addSheet(PgCtrl_plan_naw, QStringLiteral("TabSheet2"), QStringLiteral("Rejestr nawożenia"));

    farmPage = new TFarmInfoPage(m_dm, TabSheet1);
    setPageContent(TabSheet1, farmPage);
    // The cached client fields are refreshed first, and then the header is set. The page's header
    // text is applied last, so it replaces the one built by t_info_n_naturAfterScroll.
    farmPage->onSaved = [this](const QString &header) {
        t_info_n_naturAfterScroll();
        setHeaderText(header);
    };

    PageControl1 = new QTabWidget(TabSheet4);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet5 = addSheet(PageControl1, QStringLiteral("TabSheet5"), QStringLiteral(" Nawozy naturalne "));
    TabSheet6 = addSheet(PageControl1, QStringLiteral("TabSheet6"), QStringLiteral(" Nawozy mineralne "));
    ts_plita = addSheet(PageControl1, QStringLiteral("ts_plita"), QStringLiteral("Składowanie nawozów naturalnych"));
    ts_contract = addSheet(PageControl1, QStringLiteral("ts_contract"), QStringLiteral("Umowy zbycia nawozów naturalnych"));
    TabSheet4->layout()->addWidget(PageControl1);
    // Showing the fertiliser tab always starts on its first page.
    connect(PgCtrl_plan_naw, &QTabWidget::currentChanged, this, [this](int index) {
        if (PgCtrl_plan_naw->widget(index) == TabSheet4)
            PageControl1->setCurrentIndex(0);
        // The register layout is deferred to the next event-loop pass, so the sheet is visible and
        // sized when applyRegisterLayout checks it. Applied at once, it would find the sheet
        // hidden and only stay pending.
        if (PgCtrl_plan_naw->widget(index) == TabSheet2 && m_registerPending)
            QTimer::singleShot(0, this, &TMainForm::applyRegisterLayout);
    });

    buildRegisterSheet();
}

void TMainForm::buildRegisterSheet()
{
    // Upper part: the plots (Panel3); lower part (Panel6): the doses of the current plot,
    // natural (Panel4) over mineral (Panel5) in Panel10, beside the plot's nitrogen figures.
    m_splitRegister = new QSplitter(Qt::Vertical, TabSheet2);
    m_splitRegister->setObjectName(QStringLiteral("split_register"));
    Panel3 = panel(QStringLiteral("Panel3"), m_splitRegister);
    Panel6 = panel(QStringLiteral("Panel6"), m_splitRegister);
    m_splitRegister->addWidget(Panel3);
    m_splitRegister->addWidget(Panel6);
    m_splitLower = new QSplitter(Qt::Horizontal, Panel6);
    Panel6->layout()->addWidget(m_splitLower);
    Panel10 = panel(QStringLiteral("Panel10"), m_splitLower);
    m_splitLower->addWidget(Panel10);
    m_splitDoses = new QSplitter(Qt::Vertical, Panel10);
    Panel10->layout()->addWidget(m_splitDoses);
    Panel4 = panel(QStringLiteral("Panel4"), m_splitDoses);
    Panel5 = panel(QStringLiteral("Panel5"), m_splitDoses);
    m_splitDoses->addWidget(Panel4);
    m_splitDoses->addWidget(Panel5);
    Panel_plot = panel(QStringLiteral("Panel_plot"), m_splitLower);
    m_splitLower->addWidget(Panel_plot);
    TabSheet2->layout()->addWidget(m_splitRegister);
    // Designed layout: halves, until Options.ini says otherwise.
    for (QSplitter *split : {m_splitRegister, m_splitLower, m_splitDoses}) {
        split->setStretchFactor(0, 1);
        split->setStretchFactor(1, 1);
        split->setChildrenCollapsible(false);
    }
    // The plot grid grows or shrinks: the two dose panels share the lower part evenly.
    Panel3->installEventFilter(this);
}

void TMainForm::applyRegisterLayout()
{
    // Splitter sizes are only known while the register page is on screen.
    if (!TabSheet2->isVisible()) {
        m_registerPending = true;
        return;
    }
    m_registerPending = false;
    if (m_storedPanels.isEmpty()) {
        // Designed sizes: halves.
        for (QSplitter *split : {m_splitRegister, m_splitLower, m_splitDoses}) {
            const QList<int> sizes = split->sizes();
            // Missing entries count as 0 through value(). Example: a total of 801 splits as {400,
            // 401}.
            const int total = sizes.value(0) + sizes.value(1);
            split->setSizes({total / 2, total - total / 2});
        }
    } else {
        // The stored sizes are applied in the order restoreLayout read them. Each call moves only
        // the boundary next to that panel, within its own splitter.
        for (const auto &[panelWidget, size] : std::as_const(m_storedPanels))
            setPanelSize(panelWidget, size.width(), size.height());
        // After the stored values, these two calls set the upper part to half the sheet's height
        // and Panel10 to half of Panel6's width.
        setPanelSize(Panel3, Panel3->width(), TabSheet2->height() / 2);
        setPanelSize(Panel10, Panel6->width() / 2, Panel10->height());
    }
    fitDosePanels();
    // This flag lets saveLayout write panel sizes, which happens only after a layout has really
    // been applied in this run.
    m_registerLaidOut = true;
}

void TMainForm::fitDosePanels()
{
    // Panel4 = half of Panel6 less 5 pixels, Panel5 = half of Panel6.
    if (!Panel6->isVisible())
        return;
    // Example: a Panel6 height of 401 gives a half of 200, so the sizes are {195, 200}.
    const int half = Panel6->height() / 2;
    m_splitDoses->setSizes({half - 5, half});
}

void TMainForm::setPageContent(QWidget *sheetWidget, QWidget *content)
{
    // The sheet must already have a layout, as every sheet from addSheet does.
    content->setParent(sheetWidget);
    sheetWidget->layout()->addWidget(content);
}

void TMainForm::registerLayoutGrid(kes::DBGrid *grid)
{
    // Grids are kept for saveLayout and restoreLayout, which check each entry before using it.
    m_layoutGrids << grid;
    // A grid of a page built after the stored layout was restored takes it now.
    if (m_layoutRestored) {
        try {
            // A failed restore is ignored, and the grid keeps the layout it was built with.
            grid->restoreLayout(grid->objectName());
        } catch (const std::exception &) {
        }
    }
}

void TMainForm::setPageBuilder(QWidget *sheet, std::function<void()> build)
{
    // Inserting again for the same sheet replaces a builder that has not run yet.
    m_pageBuilders.insert(sheet, std::move(build));
    // The filter catches the sheet's Show event, which triggers the build.
    sheet->installEventFilter(this);
    // A sheet already on screen is built at once.
    if (sheet->isVisible())
        buildPage(sheet);
}

void TMainForm::buildPage(QWidget *sheet)
{
    // take removes the builder, so each builder runs at most once, and a later call or Show event
    // does nothing.
    const std::function<void()> build = m_pageBuilders.take(sheet);
    if (!build)
        return;
    sheet->removeEventFilter(this);
    // A page built while its sheet comes on screen shows whole at once, as if it had been
    // there before: what the sheet already holds is hidden while the page is built into it,
    // then the sheet is laid out and its children shown the way showing the sheet shows
    // them (all but those hidden on purpose).
    const bool onScreen = sheet->isVisible();
    QList<QWidget *> wereShown;
    if (onScreen) {
        // Top-level windows are skipped, since they are not laid out inside the sheet.
        for (QWidget *w : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w->isVisible()) {
                w->hide();
                wereShown << w;
            }
    }
    // A builder that throws is reported by guarded. The sheet is still laid out and shown with
    // whatever was built.
    guarded(build);
    if (!onScreen)
        return;
    // The layout is activated before showing, so the children appear at their final geometry.
    if (sheet->layout())
        sheet->layout()->activate();
    for (QWidget *w : sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && (wereShown.contains(w) || !(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))))
            w->show();
}

void TMainForm::buildAllPages()
{
    // These sheets are built first, in tab order.
    const QList<QWidget *> sheets{ts_ob_stada, TabSheet4, ts_plan_naw, TabSheet2};
    for (QWidget *sheet : sheets)
        buildPage(sheet);
    // Any other builders follow in hash order. keys() is a copy, so taking entries inside
    // buildPage does not disturb the loop.
    for (QWidget *sheet : m_pageBuilders.keys())
        buildPage(sheet);
}

void TMainForm::FormCreate()
{
    try {
        // The wait cursor stays up for all three steps.
        const kes::WaitCursor wait;
        // The steps run in order, and a throw in one skips the rest.
        kes::Update_data_DB(m_dm);
        m_dm.openFertiliserLists();
        m_dm.connect_table();
    } catch (const std::exception &e) {
        // The window opens all the same; datasets not opened stay closed.
        m_dm.messages().error(QString::fromUtf8(e.what()));
    }
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only for the first show of the window.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    // This button exists only once a page builder has created it; if it is not there, nothing
    // happens.
    if (auto *save = findChild<QWidget *>(QStringLiteral("b_Save_plita")))
        save->setEnabled(false);
    Dataset *client = m_dm.t_info_n_natur;
    // The first row's values are cached. If the list is closed or empty, the cached values keep
    // whatever they held.
    if (client->isOpen() && !client->isEmpty()) {
        client->first();
        id_client = client->value(QStringLiteral("id")).toLongLong();
        name_client = client->displayText(QStringLiteral("name_firm"));
        code_client = client->displayText(QStringLiteral("code_firm"));
    }
    PgCtrl_plan_naw->setCurrentIndex(0);
    m_registerPending = true; // sizes of the register page, applied when it is first shown
    // From now on the menu entry shows the client register. Clicking it still calls showWorkArea.
    open_data->setText(QStringLiteral("Rejestr klientów"));
    if (auto *drop = findChild<QWidget *>(QStringLiteral("ToolButton25")))
        drop->setVisible(true);
    showWorkArea();
}

void TMainForm::showWorkArea()
{
    // Both panels are revealed even if the toggle had hidden the client panel, and the arrow is
    // reset to match.
    panel_r_plan_naw->setVisible(true);
    panel_client->setVisible(true);
    Button1->setVisible(true);
    Button1->setText(QStringLiteral("«"));
    placeFloating();
}

void TMainForm::t_info_n_naturAfterScroll()
{
    Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty())
        return; // no row becomes current: the header keeps its text
    if (client->state() == Dataset::Insert)
        return; // a client being added is not the current client yet
    id_client = client->value(QStringLiteral("id")).toLongLong();
    id_year_client = client->value(QStringLiteral("id_year")).toLongLong();
    name_client = client->displayText(QStringLiteral("name_firm"));
    code_client = client->displayText(QStringLiteral("code_firm"));
    adress_client = client->displayText(QStringLiteral("adress_firm"));
    // The header is rebuilt from the row through clientHeaderFor.
    setHeaderText(clientHeaderFor(m_dm));
}

void TMainForm::setHeaderText(const QString &text)
{
    // The text is upper-cased. The cursor is placed at 0, so the beginning shows if the text is
    // clipped. The tooltip repeats the whole text.
    DBEditEh6->setText(text.toUpper());
    DBEditEh6->setCursorPosition(0);
    DBEditEh6->setToolTip(DBEditEh6->text());
    fitHeader();
}

void TMainForm::fitHeader()
{
    // The header sits over the right part of the tab strip: as wide as its text, within
    // the room the tabs leave. A text longer than that room (a long client name on a small
    // screen) goes into a line of its own above the pages, where it is shown whole.
    const int wanted = DBEditEh6->fontMetrics().horizontalAdvance(DBEditEh6->text()) + 40;
    const int tabs = PgCtrl_plan_naw->tabBar()->sizeHint().width();
    const int room = PgCtrl_plan_naw->width() - tabs - 8;
    // The cast relies on panel_r_plan_naw having the vertical layout from buildWorkArea.
    auto *area = static_cast<QBoxLayout *>(panel_r_plan_naw->layout());
    if (wanted <= room) {
        if (m_headerAbove) {
            // removeWidget only takes the header out of the layout; setCornerWidget below moves it
            // back into the tab widget.
            area->removeWidget(DBEditEh6);
            m_headerAbove = false;
        }
        DBEditEh6->setFixedWidth(wanted);
        DBEditEh6->updateGeometry();
        PgCtrl_plan_naw->setCornerWidget(DBEditEh6, Qt::TopRightCorner); // lays the corner out again
    } else if (!m_headerAbove) {
        m_headerAbove = true;
        PgCtrl_plan_naw->setCornerWidget(nullptr, Qt::TopRightCorner);
        DBEditEh6->setParent(panel_r_plan_naw);
        // Clearing the fixed width lets the line take the whole row above the pages.
        DBEditEh6->setMinimumWidth(0);
        DBEditEh6->setMaximumWidth(QWIDGETSIZE_MAX);
        area->insertWidget(0, DBEditEh6);
    }
    // Changing a widget's parent hides it, so the header is shown again on both paths.
    DBEditEh6->show();
}

QString TMainForm::headerText() const { return DBEditEh6->text(); }

void TMainForm::addClient()
{
    // With the list closed, the command returns silently; its actions are disabled then anyway.
    if (!m_dm.t_info_n_natur->isOpen())
        return;
    guarded([this] {
        TAddClient dialog(m_dm, this);
        // Only an accepted dialog switches to the farm-data tab.
        if (dialog.exec() == QDialog::Accepted)
            PgCtrl_plan_naw->setCurrentIndex(0);
    });
}

void TMainForm::findClient()
{
    if (!m_dm.t_info_n_natur->isOpen())
        return;
    // The dialog is created on first use and then reused. The window owns it as parent.
    if (!FindClient)
        FindClient = new TFindClient(m_dm, this);
    guarded([this] { FindClient->exec(); });
}

void TMainForm::resetFilter()
{
    if (m_dm.t_info_n_natur->isOpen())
        guarded([this] { resetClientFilter(*m_dm.t_info_n_natur); });
}

void TMainForm::about()
{
    TAboutBox box(this);
    box.exec();
}

// ---------------------------------------------------------------- layout persistence

void TMainForm::setPanelSize(QWidget *panelWidget, int width, int height)
{
    // A panel outside a splitter is resized directly.
    auto *split = qobject_cast<QSplitter *>(panelWidget->parentWidget());
    if (!split) {
        panelWidget->resize(width, height);
        return;
    }
    QList<int> sizes = split->sizes();
    const int idx = split->indexOf(panelWidget);
    if (idx < 0 || sizes.size() < 2)
        return;
    int total = 0;
    for (int s : sizes)
        total += s;
    // Example: sizes {300, 500}, a vertical split, index 0 and height 200. The total is 800 and
    // wanted is 200, so sizes[1] becomes 600 and the result is {200, 600}.
    const int wanted = qBound(0, split->orientation() == Qt::Vertical ? height : width, total);
    const int other = idx == 0 ? 1 : 0;
    // The other pane absorbs the difference, so the splitter's total stays the same.
    sizes[other] += sizes[idx] - wanted;
    sizes[idx] = wanted;
    split->setSizes(sizes);
}

void TMainForm::saveLayout()
{
    // One guarded sequence: the first failure ends it silently.
    try {
        for (const auto &grid : m_layoutGrids)
            if (grid)
                grid->saveLayout(grid->objectName());
        // Panels never laid out in this run have no sizes of their own: what is stored stays.
        if (!m_registerLaidOut)
            return;
        for (QWidget *p : {Panel4, Panel5, Panel3, Panel6, Panel10}) {
            // Each panel gets an ini section named after its object name, with width and height
            // keys that restoreLayout reads back through iniNumber.
            WriteIni(p->objectName(), QStringLiteral("width"), QString::number(p->width()));
            WriteIni(p->objectName(), QStringLiteral("height"), QString::number(p->height()));
        }
    } catch (const std::exception &) {
    }
}

void TMainForm::restoreLayout()
{
    // The flag is set before trying, so grids registered later restore their layout even if this
    // attempt fails.
    m_layoutRestored = true;
    try {
        for (const auto &grid : m_layoutGrids)
            if (grid)
                grid->restoreLayout(grid->objectName());
        // The list is built in full and assigned only at the end, so a missing or bad value for
        // any panel leaves m_storedPanels as it was.
        QList<QPair<QWidget *, QSize>> stored;
        for (QWidget *p : {Panel6, Panel4, Panel5, Panel10, Panel3}) {
            const int w = iniNumber(p->objectName(), QStringLiteral("width"));
            const int h = iniNumber(p->objectName(), QStringLiteral("height"));
            stored.append({p, QSize(w, h)});
        }
        m_storedPanels = stored;
    } catch (const std::exception &) {
    }
    // Applied now when the register page is on screen, else when it is next shown.
    if (m_shown)
        applyRegisterLayout();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // This is where lazily built pages are filled, on their sheet's first Show.
    if (event->type() == QEvent::Show && watched->isWidgetType() && m_pageBuilders.contains(static_cast<QWidget *>(watched)))
        buildPage(static_cast<QWidget *>(watched));
    if (watched == PgCtrl_plan_naw && event->type() == QEvent::Resize)
        fitHeader();
    if (watched == Panel3 && event->type() == QEvent::Resize)
        fitDosePanels();
    // The event is always passed on; this filter never consumes it.
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // Activation by a window of the program (a dialog that closed) restores the stored
        // layout; coming back from another program does not.
        if (!m_activatedFromOutside)
            restoreLayout();
        // The flag is cleared on every activation, so only the activation right after a return
        // from outside is skipped.
        m_activatedFromOutside = false;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The layout is saved and the close always goes ahead.
    saveLayout();
    event->accept();
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeFloating();
    fitHeader();
}

void TMainForm::placeFloating()
{
    if (!Image_logo)
        return;
    QWidget *c = centralWidget();
    // origin is the window's top-left in the central widget's coordinates. Example: a 1280×800
    // window with a 25-pixel menu bar gives origin (0, −25), so a 160-pixel logo goes to (560,
    // 295).
    const QPoint origin = c->mapFrom(this, QPoint(0, 0));
    Image_logo->move(origin.x() + width() / 2 - Image_logo->width() / 2, origin.y() + height() / 2 - Image_logo->height() / 2);
    // The logo is stacked below its siblings in the central widget.
    Image_logo->lower();
}

} // namespace kes::ui
