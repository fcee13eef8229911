/*
 * Herd page: a toolbar of navigator and command buttons above the herd grid, with every command
 * run through run so that a thrown std::exception is shown with showUiError rather than
 * propagated. The page filters the events of both grid views (scrolling and frozen) and of their
 * viewports. Key presses go to gridKey, which makes Enter walk the visible columns. Mouse and drag
 * events go to viewportEvent, which lets an average stock be dragged onto a housing column. The
 * save button follows the dataset state through stateChanged, and commands that change rows
 * recompute the grid footers afterwards.
 */
#include "HerdPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "DataModule.h"
#include "FlowToolBar.h"
#include "GridView.h"
#include "HerdColumns.h"
#include "Messages.h"
#include "TFormAnimalOs.h"
#include "UiErrors.h"
#include "herd/HerdArchive.h"
#include "herd/HerdRules.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kes::herd {

namespace {
const QString DragFormat = QStringLiteral("application/x-kestrolan-herd-average-stock");
// Distance the mouse moves before a pressed average stock starts a drag.
constexpr int DragThreshold = 4;
} // namespace

HerdPage::HerdPage(TDM &dm, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_herd(dm.t_obrot_stada), m_grid(new DBGrid(this))
{
    setObjectName(QStringLiteral("ts_ob_stada"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The commands wrap onto a second row where the page is narrow: all stay on screen.
    auto *bar = new FlowToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_obrot_stada"));
    layout->addWidget(bar);
    layout->addWidget(m_grid, 1);

    navigatorButtons(this, m_herd, navigatorWithEdit());
    m_save = addButton(QStringLiteral("SpeedButton1"), QStringLiteral("Zapisz zmiany"), QStringLiteral("Zapisz zmiany"));
    // Each command goes through run, so an exception from it ends only that command.
    connect(m_save, &QToolButton::clicked, this, [this] { run([this] { SpeedButton1Click(); }); });
    connect(addButton(QStringLiteral("b_os_insert"), QStringLiteral("Dodaj"), QStringLiteral("Dodaj")), &QToolButton::clicked,
            this, [this] { run([this] { b_os_insertClick(); }); });
    connect(addButton(QStringLiteral("b_os_delete"), QStringLiteral("Usunąć"), QStringLiteral("usunąć")), &QToolButton::clicked,
            this, [this] { run([this] { b_os_deleteClick(); }); });
    connect(addButton(QStringLiteral("b_os_load_from_arhiv"), QStringLiteral("Pobierz z archiwum"),
                      QStringLiteral("pobierz z archiwum")),
            &QToolButton::clicked, this, [this] { run([this] { b_os_load_from_arhivClick(); }); });
    connect(addButton(QStringLiteral("ToolButton1"), QStringLiteral("Ładowanie z pliku CSV"),
                      QStringLiteral("Ładowanie z pliku CSV")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton1Click(); }); });
    connect(addButton(QStringLiteral("ToolButton13"), QStringLiteral("Katalog współczynników"),
                      QStringLiteral("Katalog współczynników do obliczania nawozów naturalnych")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton13Click(); }); });
    connect(addButton(QStringLiteral("ToolButton20"), QStringLiteral("PRODUKCJA ZWIERZĘCA"),
                      QStringLiteral("Drukowanie raportu PRODUKCJA ZWIERZĘCA")),
            &QToolButton::clicked, this, [this] { run([this] { ToolButton20Click(); }); });
    bool navigator = true;
    // findChildren returns direct children in creation order: the buttons named nav_ come first,
    // and one separator goes before the first other button.
    for (QToolButton *b : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (navigator && !b->objectName().startsWith(QLatin1String("nav_"))) {
            bar->addSeparator();
            navigator = false;
        }
        bar->addWidget(b);
    }

    m_grid->setObjectName(QStringLiteral("DBGrid_obrot_stada"));
    m_grid->setDataset(m_herd, herdColumns());
    // The group and type columns stay fixed while the rest scroll.
    m_grid->setFrozenColumns(2);
    connect(m_grid, &DBGrid::doubleClicked, this, [this] { run([this] { DBGrid_obrot_stadaDblClick(); }); });
    // A double click opens the animal dialog; it does not also start editing the cell.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_grid->view()),
                                    static_cast<QAbstractItemView *>(m_grid->view()->frozenView())})
        view->setEditTriggers(view->editTriggers() & ~QAbstractItemView::DoubleClicked);
    for (QWidget *view : {static_cast<QWidget *>(m_grid->view()), static_cast<QWidget *>(m_grid->view()->frozenView())})
        view->installEventFilter(this);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_grid->view()),
                                    static_cast<QAbstractItemView *>(m_grid->view()->frozenView())}) {
        // Both viewports accept drops, so an average stock can be dragged between the frozen and
        // the scrolling parts.
        view->viewport()->setAcceptDrops(true);
        view->viewport()->installEventFilter(this);
    }

    connect(m_herd, &Dataset::stateChanged, this, &HerdPage::updateSaveButton);
    // Sets the initial state, since stateChanged reports only later changes.
    updateSaveButton();
}

QToolButton *HerdPage::addButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QToolButton *HerdPage::button(const QString &objectName) const
{
    return findChild<QToolButton *>(objectName);
}

void HerdPage::run(const std::function<void()> &command)
{
    // Only std::exception and its subclasses are caught and shown with showUiError.
    try {
        command();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

void HerdPage::updateSaveButton() { m_save->setEnabled(saveChangesEnabled(m_herd->state())); }

void HerdPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Deferred to the event loop, so the focus is set after the page has become visible.
    QTimer::singleShot(0, m_grid, [this] { m_grid->setFocus(); });
}

// ---------------------------------------------------------------- commands

void HerdPage::SpeedButton1Click()
{
    // The footers are recomputed after the save, as after every command that changes rows.
    saveChanges(*m_herd);
    m_grid->updateFooters();
}

void HerdPage::b_os_insertClick()
{
    // A herd row belongs to a client: without one there is nothing to add to.
    if (!m_dm.t_info_n_natur->isOpen() || m_dm.t_info_n_natur->isEmpty())
        return;
    // The new row is appended first and the dialog fills it; the dialog is also where it gets
    // stored.
    m_herd->append();
    openAnimalDialog();
}

void HerdPage::DBGrid_obrot_stadaDblClick()
{
    if (m_herd->isOpen() && !m_herd->isEmpty())
        openAnimalDialog();
}

void HerdPage::openAnimalDialog()
{
    TFormAnimalOs dialog(m_dm, window());
    // Modal; the footers are recomputed once it closes, whatever it changed.
    dialog.exec();
    m_grid->updateFooters();
}

void HerdPage::b_os_deleteClick()
{
    if (!m_herd->isOpen() || m_herd->isEmpty())
        return;
    if (!m_dm.messages().confirm(QStringLiteral("Czy na pewno chcesz usunąć informacje?")))
        return;
    m_herd->remove();
    m_grid->updateFooters();
}

void HerdPage::b_os_load_from_arhivClick()
{
    loadFromArchive(m_dm);
    m_grid->updateFooters();
}

void HerdPage::ToolButton1Click()
{
    // The import, catalogue and report hooks are optional; when one is unset, its button does
    // nothing.
    if (!openAnimalRegisterImport)
        return;
    // Pending edits of the herd are posted first, and the herd is refreshed afterwards to show the
    // rows the import wrote.
    postPendingEdits({m_herd});
    openAnimalRegisterImport();
    // The import writes finished rows with SQL.
    if (m_herd->isOpen())
        m_herd->refresh();
    m_grid->updateFooters();
}

void HerdPage::ToolButton13Click()
{
    if (!openCoefficientCatalogue)
        return;
    openCoefficientCatalogue();
}

void HerdPage::ToolButton20Click()
{
    if (!printReport)
        return;
    const HerdReportParams params = herdReportParams(*m_herd);
    // The parameters are 0 and 0 when the herd list is empty or closed.
    printReport(QString::fromLatin1(HerdReportName), params.idYear, params.idInfo);
}

// ---------------------------------------------------------------- grid events

bool HerdPage::eventFilter(QObject *watched, QEvent *event)
{
    // Viewport events are routed first; the other watched objects are the two views, whose key
    // presses go to gridKey.
    if (watched == m_grid->view()->viewport() || watched == m_grid->view()->frozenView()->viewport())
        return viewportEvent(static_cast<QWidget *>(watched), event);
    if (event->type() == QEvent::KeyPress)
        return gridKey(watched, event);
    return QWidget::eventFilter(watched, event);
}

// Enter moves to the next column, from the last column to the first of the next row.
bool HerdPage::gridKey(QObject *view, QEvent *event)
{
    const int key = static_cast<QKeyEvent *>(event)->key();
    // While a cell editor is open, Enter is left to the view.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || m_grid->view()->isEditing())
        return false;
    auto *table = qobject_cast<QAbstractItemView *>(view);
    const QModelIndex current = m_grid->view()->currentIndex();
    if (!table || !current.isValid())
        return false;
    const QHeaderView *header = m_grid->view()->horizontalHeader();
    // Visible columns in visual order: logicalIndex maps header positions to model columns, so
    // moved columns are walked as they are displayed.
    QList<int> visible;
    for (int v = 0; v < header->count(); ++v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            visible << header->logicalIndex(v);
    // A current column that is hidden gives -1, so Enter moves to the first visible column of the
    // same row. Example: with visible columns 0, 1, 3 and 4 and current column 4 in row 2, Enter
    // moves to column 0 of row 3.
    const int at = int(visible.indexOf(current.column()));
    int row = current.row();
    int column;
    if (at + 1 < visible.size()) {
        column = visible[at + 1];
    } else {
        // At the last column of the last row the key is swallowed and the cursor stays where it
        // is.
        if (row + 1 >= m_grid->model()->rowCount())
            return true;
        ++row;
        column = visible.first();
    }
    run([&] { m_grid->view()->setCurrentIndex(m_grid->model()->index(row, column)); });
    return true;
}

QMimeData *HerdPage::dragData() const
{
    auto *data = new QMimeData;
    // The page's identity: only a drag that started in this grid may drop here.
    data->setData(DragFormat, QByteArray::number(quintptr(this)));
    // The text is empty when no number has been carried.
    data->setText(m_carried ? QString::number(*m_carried) : QString());
    return data;
}

bool HerdPage::isOwnDrag(const QMimeData *data) const
{
    return data && data->hasFormat(DragFormat) && data->data(DragFormat) == QByteArray::number(quintptr(this));
}

bool HerdPage::viewportEvent(QWidget *viewport, QEvent *event)
{
    auto *view = qobject_cast<QAbstractItemView *>(viewport->parentWidget());
    if (!view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Any press cancels a drag left pending by an earlier press.
        m_dragPending = false;
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = view->indexAt(pos);
        if (!index.isValid())
            return false;
        m_dragField = m_grid->model()->column(index.column()).field;
        m_dragRow = index.row();
        if (const std::optional<double> number = herd::carriedValue(index.data(Qt::DisplayRole).toString()))
            m_carried = number;
        // Only a press on the average-stock column arms a drag; presses elsewhere still record the
        // field, the row and the value.
        if (m_dragField.compare(QStringLiteral("stan_sr"), Qt::CaseInsensitive) == 0) {
            m_dragPending = true;
            m_pressPos = pos;
        }
        // Returning false lets the view handle the press as usual, selecting the cell.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A drag starts only after the left button has moved at least DragThreshold pixels
        // (Manhattan distance) from the press, for example 3 right and 1 down.
        if (!m_dragPending || !(mouse->buttons() & Qt::LeftButton)
            || (mouse->position().toPoint() - m_pressPos).manhattanLength() < DragThreshold)
            return false;
        m_dragPending = false;
        auto *drag = new QDrag(view);
        drag->setMimeData(dragData());
        // exec runs the drag to its end before returning; the move that started it is consumed.
        drag->exec(Qt::CopyAction);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragPending = false;
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Only own drags over a data cell are accepted; the event is consumed either way, so the
        // view's own drop handling does not see it.
        if (isOwnDrag(drag->mimeData()) && view->indexAt(drag->position().toPoint()).isValid())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QModelIndex target = view->indexAt(drop->position().toPoint());
        // A drop without a carried number is refused as well.
        if (!isOwnDrag(drop->mimeData()) || !target.isValid() || !m_carried) {
            drop->ignore();
            return true;
        }
        // The value goes into the row the drag started from (the current row); the row
        // under the mouse only has to be a data row.
        const QString field = m_grid->model()->column(target.column()).field;
        run([&] {
            // The footers are recomputed only when the value was written; a refused column or flag
            // leaves the grid as it was.
            if (dropAverageStock(*m_herd, field, *m_carried))
                m_grid->updateFooters();
        });
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

} // namespace kes::herd
