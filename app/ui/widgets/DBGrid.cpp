/*
 * Composite grid that puts a GridView, with its frozen-column view, between an optional search
 * panel, a footer bar and its own horizontal scroll bar. setDataset() builds a DatasetModel over
 * the dataset. syncCurrentFromDataset() and onCurrentChanged() then keep the view's current row
 * and the dataset's record in step both ways, with m_syncing stopping each from feeding the other.
 * The grid also shows and toggles sort markers, copies and pastes tab-separated text, and saves
 * column order and widths to ini sections.
 */
#include "DBGrid.h"

#include "GridDelegate.h"
#include "GridFooterBar.h"
#include "GridHeader.h"
#include "GridView.h"
#include "UiErrors.h"
#include "Utils_prog.h"
#include "db/Errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace kes {

DBGrid::DBGrid(QWidget *parent)
    : QWidget(parent), m_view(new GridView(this)), m_delegate(new GridDelegate(this)),
      m_frozenDelegate(new GridDelegate(this)),
      m_footer(new GridFooterBar(m_view, this)), m_hbar(new QScrollBar(Qt::Horizontal, this)),
      m_searchPanel(new QWidget(this)), m_searchEdit(new QLineEdit(m_searchPanel))
{
    auto *search = new QHBoxLayout(m_searchPanel);
    search->setContentsMargins(2, 2, 2, 2);
    search->addWidget(new QLabel(QStringLiteral("Szukaj:"), m_searchPanel));
    search->addWidget(m_searchEdit, 1);
    m_searchEdit->setClearButtonEnabled(true);
    m_searchPanel->hide();
    // The search text reaches the model only while one exists.
    connect(m_searchEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_model)
            m_model->setSearchText(text);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchPanel);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hbar);
    m_footer->hide();
    m_hbar->hide();
    // Focusing the grid focuses the table.
    setFocusProxy(m_view);

    m_view->setItemDelegate(m_delegate);
    m_view->frozenView()->setItemDelegate(m_frozenDelegate);
    // The filter catches copy and paste keys on the table; see eventFilter().
    m_view->installEventFilter(this);
    // Both delegates forward their drop-down signals, so frozen and scrolling columns act alike.
    for (GridDelegate *d : {m_delegate, m_frozenDelegate}) {
        connect(d, &GridDelegate::dropDown, this, &DBGrid::columnDropDown);
        connect(d, &GridDelegate::closeUp, this, &DBGrid::columnCloseUp);
    }
    // Both views report clicks and title clicks, so a frozen column behaves like any other.
    // cellClicked names the field of the clicked column.
    for (QTableView *v : {static_cast<QTableView *>(m_view), static_cast<QTableView *>(m_view->frozenView())}) {
        connect(v, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT doubleClicked(); });
        connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
            if (m_model)
                Q_EMIT cellClicked(m_model->column(index.column()).field);
        });
        connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::onTitleClicked);
    }
    // The grid's own scroll bar sits under the footer and mirrors the table's.
    QScrollBar *inner = m_view->horizontalScrollBar();
    // The outer bar copies the inner bar's range and steps, and it shows only when the footer is
    // visible and there is something to scroll.
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(inner->pageStep());
        m_hbar->setSingleStep(inner->singleStep());
        m_hbar->setVisible(!m_footer->isHidden() && max > min);
    });
    // Both directions are connected. QScrollBar emits valueChanged only when the value really
    // changes, so the pair settles after one round.
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    updateSelectionMode();
}

void DBGrid::setDataset(Dataset *dataset, const QList<GridColumn> &columns)
{
    // Only this grid's connections to the old dataset are dropped. The old model is deleted later,
    // after the view has moved to the new one.
    if (m_model) {
        if (m_model->dataset())
            disconnect(m_model->dataset(), nullptr, this, nullptr);
        m_model->deleteLater();
    }
    m_model = new DatasetModel(dataset, columns, this);
    m_view->setModel(m_model);
    m_footer->setModel(m_model);
    // setModel gives the view a new selection model, so currentChanged must be connected after it.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DBGrid::onCurrentChanged);
    // A reset or a change in rows renumbers them, so the current row is placed again from the
    // dataset's record.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::syncCurrentFromDataset);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DBGrid::syncCurrentFromDataset);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DBGrid::syncCurrentFromDataset);
    if (dataset)
        connect(dataset, &Dataset::afterScroll, this, &DBGrid::syncCurrentFromDataset);
    applyColumns();
    syncCurrentFromDataset();
}

void DBGrid::setColumns(const QList<GridColumn> &columns)
{
    if (!m_model)
        return;
    m_model->setColumns(columns);
    applyColumns();
    syncCurrentFromDataset();
}

int DBGrid::defaultWidth(const GridColumn &column) const
{
    // Fitted to the lowest title, wrapped to about two lines, never narrower than a word.
    const QFontMetrics fm = m_view->horizontalHeader()->fontMetrics();
    const QString title = column.titleLevels().last();
    int word = 0;
    for (const QString &w : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        word = std::max(word, fm.horizontalAdvance(w));
    // Example: a widest word of 60 px and a whole title of 130 px give max(60, 65) + 16 = 81. The
    // result is kept between 48 and 220.
    return std::clamp(std::max(word, fm.horizontalAdvance(title) / 2) + 16, 48, 220);
}

void DBGrid::applyColumns()
{
    // Every width set would measure the titles again: once, after the last.
    GridHeader *headers[] = {m_view->gridHeader(), m_view->frozenHeader()};
    // The headers hold their height until every column is set.
    for (GridHeader *h : headers)
        h->holdHeight(true);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn &col = m_model->column(c);
        // A column with no width of its own gets the width fitted to its title.
        m_view->setColumnWidth(c, col.width > 0 ? col.width : defaultWidth(col));
        m_view->setColumnHidden(c, !col.visible);
    }
    m_view->syncFrozen();
    for (GridHeader *h : headers)
        h->holdHeight(false);
    // Columns may have moved or changed, so markers are mapped to columns again and the footer is
    // shown or hidden to match.
    showMarkers();
    updateFooterVisibility();
}

void DBGrid::updateFooterVisibility()
{
    const bool footer = m_model && m_model->hasFooter();
    m_footer->setVisible(footer);
    // With a footer the grid's own scroll bar goes below it.
    m_view->setHorizontalScrollBarPolicy(footer ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    const QScrollBar *inner = m_view->horizontalScrollBar();
    m_hbar->setVisible(footer && inner->maximum() > inner->minimum());
}

// ---------------------------------------------------------------- options

void DBGrid::setFrozenColumns(int count) { m_view->setFrozenColumns(count); }

void DBGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    updateSelectionMode();
}

void DBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    updateSelectionMode();
}

void DBGrid::updateSelectionMode()
{
    // Row select alone gives whole rows and single selection. Multi-select gives whole rows and
    // extended selection. Neither gives single cells with extended selection.
    const auto behavior = m_rowSelect || m_multiSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems;
    const auto mode = m_multiSelect || !m_rowSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    for (QTableView *v : {static_cast<QTableView *>(m_view), static_cast<QTableView *>(m_view->frozenView())}) {
        v->setSelectionBehavior(behavior);
        v->setSelectionMode(mode);
    }
    // A grid given its mode after it was filled (a page built over open datasets) selects
    // its current row the way it would have selected it on the dataset's next move.
    const QModelIndex current = m_view->currentIndex();
    // In multi-select mode the selection is left to the user.
    if (current.isValid() && !m_multiSelect && m_view->selectionModel())
        m_view->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect
                                                      | (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
}

void DBGrid::setReadOnly(bool on)
{
    if (m_model)
        m_model->setReadOnly(on);
}

void DBGrid::setColumnReadOnly(const QString &field, bool readOnly)
{
    // An unknown field gives -1 and is ignored.
    const int c = columnOf(field);
    if (c >= 0)
        m_model->setColumnReadOnly(c, readOnly);
}

void DBGrid::setColumnVisible(const QString &field, bool visible)
{
    const int c = columnOf(field);
    if (c < 0)
        return;
    m_view->setColumnHidden(c, !visible);
    // A column shown again at zero width gets the width fitted to its title, so it does not stay
    // invisible.
    if (visible && m_view->columnWidth(c) == 0)
        m_view->setColumnWidth(c, defaultWidth(m_model->column(c)));
    m_view->syncFrozen();
}

bool DBGrid::isColumnVisible(const QString &field) const
{
    const int c = columnOf(field);
    return c >= 0 && !m_view->isColumnHidden(c);
}

void DBGrid::setAlternatingRowColors(bool on)
{
    m_view->setAlternatingRowColors(on);
    m_view->frozenView()->setAlternatingRowColors(on);
}

void DBGrid::setSearchPanel(bool on) { m_searchPanel->setVisible(on); }

void DBGrid::setSearchText(const QString &text) { m_searchEdit->setText(text); }

QString DBGrid::searchText() const { return m_searchEdit->text(); }

void DBGrid::updateFooters()
{
    if (m_model)
        m_model->updateFooters();
}

// ---------------------------------------------------------------- current row

void DBGrid::syncCurrentFromDataset()
{
    Dataset *ds = dataset();
    // m_syncing is set while onCurrentChanged() moves the dataset, and the afterScroll that move
    // causes must not move the view back halfway through.
    if (m_syncing || !ds || !ds->isOpen() || !m_view->selectionModel())
        return;
    const int row = m_model->modelRow(ds->recNo());
    // A record with no row in the model leaves the view where it is.
    if (row < 0)
        return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
    // The current column is kept. When there is none, or it is hidden, the first visible column in
    // on-screen order is used, and column 0 when none is visible.
    if (column < 0 || m_view->isColumnHidden(column)) {
        for (int v = 0; v < m_view->horizontalHeader()->count() && column < 0; ++v)
            if (!m_view->isColumnHidden(m_view->horizontalHeader()->logicalIndex(v)))
                column = m_view->horizontalHeader()->logicalIndex(v);
        if (column < 0)
            column = 0;
    }
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return;
    m_syncing = true;
    // Multi-select only moves the current cell and keeps what the user selected. Otherwise the new
    // cell, or its whole row, becomes the only selection.
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    if (!m_multiSelect)
        flags = QItemSelectionModel::ClearAndSelect | (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
    if (m_view->currentIndex() != index)
        m_view->selectionModel()->setCurrentIndex(index, flags);
    m_syncing = false;
    // Scrolling happens outside the guard because it changes no current index.
    m_view->scrollTo(index);
}

void DBGrid::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Dataset *ds = dataset();
    // Moving between columns of the same row needs no dataset move.
    if (m_syncing || !ds || !current.isValid() || current.row() == previous.row())
        return;
    // The dataset is already on that record, for example when the view was moved by
    // syncCurrentFromDataset().
    if (m_model->datasetRow(current.row()) == ds->recNo())
        return;
    m_syncing = true;
    try {
        m_model->moveToRow(current.row()); // stores a changed record first, as leaving a row does
    } catch (const std::exception &e) {
        // When the move fails, the error is shown and the view is then put back on the dataset's
        // record below.
        showUiError(e);
    }
    m_syncing = false;
    // Dropping an untouched new record renumbers the rows: show where the dataset is.
    syncCurrentFromDataset();
}

QList<int> DBGrid::selectedRows() const
{
    QList<int> rows;
    if (!m_model)
        return rows;
    // Cell selections hold one range per column span, so the same row can appear more than once;
    // sort and unique leave each dataset row once, in ascending order.
    for (const QItemSelectionRange &range : m_view->selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(m_model->datasetRow(r));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// ---------------------------------------------------------------- sort markers

void DBGrid::setSortMarkersEnabled(bool on) { m_sortMarkers = on; }

void DBGrid::setSortMarkers(const QList<SortMarker> &markers)
{
    m_markers = markers;
    showMarkers();
}

void DBGrid::showMarkers()
{
    QHash<int, Qt::SortOrder> byColumn;
    for (const SortMarker &m : std::as_const(m_markers)) {
        const int c = columnOf(m.field);
        if (c >= 0)
            byColumn.insert(c, m.order);
    }
    m_view->gridHeader()->setSortMarkers(byColumn);
    m_view->frozenHeader()->setSortMarkers(byColumn);
}

void DBGrid::onTitleClicked(int logical)
{
    if (!m_sortMarkers || !m_model || logical < 0 || logical >= m_model->columnCount())
        return;
    const QString field = m_model->column(logical).field;
    Qt::SortOrder order = Qt::AscendingOrder;
    // Clicking a title that already has a marker reverses its order; a new field starts ascending.
    const auto it = std::find_if(m_markers.begin(), m_markers.end(), [&](const SortMarker &m) { return m.field == field; });
    if (it != m_markers.end())
        order = it->order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Ctrl adds the field to the markers or changes its order. A plain click replaces every
    // marker. Example: with A ascending, a click on A gives A descending, while a Ctrl-click on B
    // gives A ascending and B ascending.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        if (it != m_markers.end())
            it->order = order;
        else
            m_markers.append({field, order});
    } else {
        m_markers = {{field, order}};
    }
    showMarkers();
    // The grid only shows the markers; listeners of sortMarkersChanged read the new list.
    Q_EMIT sortMarkersChanged();
}

// ---------------------------------------------------------------- clipboard

QString DBGrid::copyText() const
{
    if (!m_model || m_model->rowCount() == 0)
        return QString();
    QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    // With nothing selected, the current cell is copied.
    if (cells.isEmpty() && m_view->currentIndex().isValid())
        cells << m_view->currentIndex();
    QList<int> rows;
    QList<int> visuals;
    // Hidden columns are left out, and columns follow their on-screen order, not the model's.
    for (const QModelIndex &i : std::as_const(cells)) {
        if (m_view->isColumnHidden(i.column()))
            continue;
        if (!rows.contains(i.row()))
            rows << i.row();
        const int v = m_view->horizontalHeader()->visualIndex(i.column());
        if (!visuals.contains(v))
            visuals << v;
    }
    std::sort(rows.begin(), rows.end());
    std::sort(visuals.begin(), visuals.end());
    QStringList lines;
    for (int r : std::as_const(rows)) {
        QStringList fields;
        for (int v : std::as_const(visuals)) {
            const QModelIndex i = m_model->index(r, m_view->horizontalHeader()->logicalIndex(v));
            // A cell inside the rows and columns but not selected is copied as an empty field so
            // the columns line up. Example: selecting B1 and C2 gives "b1\t" and "\tc2".
            if (!cells.contains(i)) {
                fields << QString();
                continue;
            }
            const GridColumn &c = m_model->column(i.column());
            // Check-box columns copy the stored value instead of the shown text.
            fields << (c.checkBox ? i.data(DatasetModel::RawValueRole).toString() : i.data(Qt::DisplayRole).toString());
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void DBGrid::copyToClipboard() const { QGuiApplication::clipboard()->setText(copyText()); }

bool DBGrid::pasteText(const QString &text)
{
    Dataset *ds = dataset();
    const QModelIndex start = m_view->currentIndex();
    if (!ds || !start.isValid() || text.isEmpty())
        return false;
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final newline would give an empty last line, so that line is dropped.
    if (lines.last().isEmpty())
        lines.removeLast();
    const QHeaderView *h = m_view->horizontalHeader();
    for (int i = 0; i < lines.size(); ++i) {
        const int row = start.row() + i;
        if (row >= m_model->rowCount())
            break;
        QString line = lines[i];
        // Lines ending in "\r\n" lose the "\r".
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Values fill the visible columns to the right of the current cell, in on-screen order.
        // Values past the last column are dropped, and lines past the last row stop the paste.
        int v = h->visualIndex(start.column());
        for (const QString &value : line.split(QLatin1Char('\t'))) {
            while (v < h->count() && h->isSectionHidden(h->logicalIndex(v)))
                ++v;
            if (v >= h->count())
                break;
            const int column = h->logicalIndex(v++);
            // A cell that cannot be edited is skipped, but it still uses up its value, so later
            // values keep their columns.
            if (!m_model->isCellEditable(row, column))
                continue;
            if (!m_model->setData(m_model->index(row, column), value, Qt::EditRole))
                return false; // reported by the model
        }
    }
    try {
        // After the values are written, the dataset is taken back to browse mode. An error there
        // is shown and the paste reports failure.
        ds->checkBrowseMode();
    } catch (const std::exception &e) {
        showUiError(e);
        return false;
    }
    return true;
}

bool DBGrid::pasteFromClipboard() { return pasteText(QGuiApplication::clipboard()->text()); }

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // While a cell editor is open, copy and paste keys go to the editor.
    if (watched == m_view && event->type() == QEvent::KeyPress && !m_view->isEditing()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key == QKeySequence::Copy) {
            copyToClipboard();
            return true;
        }
        if (key == QKeySequence::Paste) {
            pasteFromClipboard();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- layout

QString DBGrid::sectionName(const QString &section) const { return section.isEmpty() ? objectName() : section; }

void DBGrid::saveLayout(const QString &section) const
{
    if (!m_model)
        return;
    const QString name = sectionName(section);
    // Erasing the section first removes entries for fields the grid no longer has.
    EraseIniSection(name);
    const QHeaderView *h = m_view->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A hidden section has zero size, so the column's configured width is saved for it. An
        // entry reads "visual position,width", for example "2,120".
        const int width = h->isSectionHidden(c) ? m_model->column(c).width : h->sectionSize(c);
        WriteIni(name, m_model->column(c).field, QStringLiteral("%1,%2").arg(h->visualIndex(c)).arg(width));
    }
}

void DBGrid::restoreLayout(const QString &section)
{
    if (!m_model)
        return;
    const QString name = sectionName(section);
    const int n = m_model->columnCount();
    QVector<int> position(n), width(n);
    // Every entry is checked before anything changes, so a bad one throws ConvertError and leaves
    // the layout as it was. A position must lie in 0 to n-1 and a width must not be negative.
    for (int c = 0; c < n; ++c) {
        const QString text = ReadIni(name, m_model->column(c).field);
        const QStringList parts = text.split(QLatin1Char(','));
        bool ok1 = false, ok2 = false;
        if (parts.size() == 2) {
            position[c] = parts[0].trimmed().toInt(&ok1);
            width[c] = parts[1].trimmed().toInt(&ok2);
        }
        if (!ok1 || !ok2 || position[c] < 0 || position[c] >= n || width[c] < 0)
            throw ConvertError(QStringLiteral("Wartość \u201E%1\u201D nie jest poprawną liczbą całkowitą.").arg(text));
    }
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Columns are sorted by their saved position; the stable sort keeps model order for equal
    // positions. Example: n = 3 and positions {2, 0, 1} give the order {1, 2, 0}.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return position[a] < position[b]; });
    QHeaderView *h = m_view->horizontalHeader();
    // A saved width of 0, or a hidden column, keeps the current width.
    for (int c = 0; c < n; ++c)
        if (width[c] > 0 && !h->isSectionHidden(c))
            m_view->setColumnWidth(c, width[c]);
    // Each column is moved into its target slot from left to right, and later moves never disturb
    // slots already filled.
    for (int v = 0; v < n; ++v) {
        const int from = h->visualIndex(order[v]);
        if (from != v)
            h->moveSection(from, v);
    }
    // The frozen view is brought in line with the new order and widths.
    m_view->syncFrozen();
}

} // namespace kes
