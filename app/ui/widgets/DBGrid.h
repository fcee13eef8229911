#pragma once
// The grid of every page: a dataset shown through a declared column list (see
// GridColumn.h) with titles on several levels, frozen leading columns, a footer row of
// sums, per-cell paint rules, hidden duplicates, whole-row and multi-row selection, copy
// and paste of cells, a search panel that filters the rows, sort markers on the titles,
// read-only or editable columns, and its column layout kept in a section of Options.ini.
//
// The grid's current row is the dataset's current record, both ways.
#include "DatasetModel.h"
#include "GridColumn.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QScrollBar;

namespace kes {

class GridDelegate;
class GridFooterBar;
class GridView;

struct SortMarker
{
    QString field;
    Qt::SortOrder order = Qt::AscendingOrder;
    bool operator==(const SortMarker &) const = default;
};

class DBGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset, const QList<GridColumn> &columns);
    void setColumns(const QList<GridColumn> &columns);
    Dataset *dataset() const { return m_model ? m_model->dataset() : nullptr; }
    DatasetModel *model() const { return m_model; }
    GridView *view() const { return m_view; }
    int columnOf(const QString &field) const { return m_model ? m_model->columnOf(field) : -1; }

    // ---- options
    void setFrozenColumns(int count);
    void setRowSelect(bool on);   // the whole row is selected
    void setMultiSelect(bool on); // several rows (with Ctrl and Shift)
    void setReadOnly(bool on);
    void setColumnReadOnly(const QString &field, bool readOnly);
    void setColumnVisible(const QString &field, bool visible);
    bool isColumnVisible(const QString &field) const;
    void setAlternatingRowColors(bool on);
    void setSearchPanel(bool on);
    void setSearchText(const QString &text);
    QString searchText() const;
    QLineEdit *searchEdit() const { return m_searchEdit; }
    // Title clicks set markers (Ctrl+click adds one); the page orders the dataset by them.
    void setSortMarkersEnabled(bool on);
    QList<SortMarker> sortMarkers() const { return m_markers; }
    void setSortMarkers(const QList<SortMarker> &markers);

    void updateFooters();

    // Dataset rows selected, in order (with multi-row selection); empty when none.
    QList<int> selectedRows() const;

    // ---- clipboard: selected cells as tab-separated lines, pasted from the current cell
    QString copyText() const;
    void copyToClipboard() const;
    // Writes into the editable cells from the current one; stops at the first value a
    // field refuses (reported). False then.
    bool pasteText(const QString &text);
    bool pasteFromClipboard();

    // ---- layout: column order and widths in an Options.ini section (the grid's name
    // when empty). Saving clears the section first. Restoring reads every column's entry
    // before changing anything and throws ConvertError at a missing or malformed one.
    void saveLayout(const QString &section = {}) const;
    void restoreLayout(const QString &section = {});

Q_SIGNALS:
    void cellClicked(const QString &field);
    void doubleClicked();
    void sortMarkersChanged();
    void columnDropDown(const QString &field);
    void columnCloseUp(const QString &field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumns();
    void syncCurrentFromDataset();
    void onCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void onTitleClicked(int logical);
    void showMarkers();
    void updateSelectionMode();
    void updateFooterVisibility();
    int defaultWidth(const GridColumn &column) const;
    QString sectionName(const QString &section) const;

    GridView *m_view;
    GridDelegate *m_delegate;       // of the table
    GridDelegate *m_frozenDelegate; // of its frozen part (a delegate serves one view)
    GridFooterBar *m_footer;
    QScrollBar *m_hbar;
    QWidget *m_searchPanel;
    QLineEdit *m_searchEdit;
    QPointer<DatasetModel> m_model;
    QList<SortMarker> m_markers;
    bool m_rowSelect = false;
    bool m_multiSelect = false;
    bool m_sortMarkers = false;
    bool m_syncing = false;
};

} // namespace kes
