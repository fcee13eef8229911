#pragma once
// The main window: client panel on the left, the page control of the work area with the
// header line, the menu and status bar. Pages of the subsystems plug into their tab sheets.
// Layout of grids and panels is written to Options.ini at closing and restored whenever
// the window is activated again by a window of the program.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace kes {
class TDM;
class DBGrid;
class Messages;
} // namespace kes

namespace kes::ui {

class TFarmInfoPage;
class TFindClient;

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    TMainForm(kes::TDM &dm, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Creation step: migrations, the four fertiliser lists, connect_table. A failure is shown
    // in the general error box and the window still opens.
    void FormCreate();

    // Public fields mirroring the current client row.
    qint64 id_client = 0;
    qint64 id_year_client = 0;
    QString code_client;
    QString name_client;
    QString adress_client;
    qint64 id_plan_naw = 0;

    // The client dataset moved: public fields, then the header line.
    void t_info_n_naturAfterScroll();
    void setHeaderText(const QString &text);
    QString headerText() const;

    void saveLayout();
    void restoreLayout();

    // Inserts a subsystem's page content into one of the tab sheets.
    void setPageContent(QWidget *sheet, QWidget *content);
    // Pages are built the first time their sheet is shown: start-up composes only what is on
    // screen. `build` fills the sheet (setPageContent); on a sheet already on screen it runs
    // at once.
    void setPageBuilder(QWidget *sheet, std::function<void()> build);
    // Builds the sheet's page now unless it is built (commands and tools that reach into a
    // page not shown yet).
    void buildPage(QWidget *sheet);
    void buildAllPages();
    bool isPageBuilt(QWidget *sheet) const { return !m_pageBuilders.contains(sheet); }
    // The window has been shown once (FormShow has run).
    bool isStarted() const { return m_shown; }
    // Grids whose layout is stored in Options.ini, under their object names.
    void registerLayoutGrid(kes::DBGrid *grid);

    // Commands of the client list.
    void addClient();
    void findClient();
    void resetFilter();
    void about();

    // Hooks of other subsystems (print dialog, catalogues).
    std::function<void()> onPrint;
    // Commands of the menu "Katalogi", by caption; a caption without one says so.
    QHash<QString, std::function<void()>> catalogues;

    kes::TDM &dm() { return m_dm; }

    // Components under their names.
    QMenu *Zamknijprogram1 = nullptr;
    QAction *open_data = nullptr;
    QMenu *Katalogi1 = nullptr;
    QAction *Print1 = nullptr;
    QMenu *Opcje1 = nullptr;
    QWidget *panel_client = nullptr;
    QWidget *ToolBar_client = nullptr;
    kes::DBGrid *DBGridEh1 = nullptr;
    QPushButton *Button1 = nullptr;
    QWidget *panel_r_plan_naw = nullptr;
    QTabWidget *PgCtrl_plan_naw = nullptr;
    QLineEdit *DBEditEh6 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *ts_ob_stada = nullptr;
    QWidget *TabSheet4 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet5 = nullptr;
    QWidget *TabSheet6 = nullptr;
    QWidget *ts_plita = nullptr;
    QWidget *ts_contract = nullptr;
    QWidget *ts_plan_naw = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *Panel3 = nullptr;
    QWidget *Panel4 = nullptr;
    QWidget *Panel5 = nullptr;
    QWidget *Panel6 = nullptr;
    QWidget *Panel10 = nullptr;
    QWidget *Panel_plot = nullptr; // the current plot's nitrogen figures, beside Panel10
    QLabel *Image_logo = nullptr;
    TFarmInfoPage *farmPage = nullptr;
    TFindClient *FindClient = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildClientPanel();
    void buildWorkArea();
    void buildRegisterSheet();
    void FormShow();
    void showWorkArea();
    void placeFloating();
    void fitHeader();
    void applyRegisterLayout();
    void fitDosePanels();
    void updateClientCommands();
    void guarded(const std::function<void()> &command);
    void onFocusWindowChanged();
    static void setPanelSize(QWidget *panel, int width, int height);

    kes::TDM &m_dm;
    bool m_shown = false;
    // The register page's panels get their sizes only while the page is on screen: the sizes
    // read from Options.ini wait for its first showing, and sizes are written back only once
    // the page was laid out in this run.
    bool m_headerAbove = false; // the header line is in its own line above the pages
    bool m_registerPending = false;
    bool m_registerLaidOut = false;
    QList<QPair<QWidget *, QSize>> m_storedPanels;
    QList<QAction *> m_clientCommands; // need the client list open
    bool m_activatedFromOutside = false;
    QList<QPointer<kes::DBGrid>> m_layoutGrids;
    bool m_layoutRestored = false; // grids registered later take the stored layout at once
    QHash<QWidget *, std::function<void()>> m_pageBuilders;
    QSplitter *m_splitClient = nullptr;
    QSplitter *m_splitRegister = nullptr;
    QSplitter *m_splitLower = nullptr;
    QSplitter *m_splitDoses = nullptr;
};

} // namespace kes::ui
