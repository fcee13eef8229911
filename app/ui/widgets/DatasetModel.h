#pragma once
// Item model over a dataset, one model row per dataset row, one model column per
// declared grid column.
//
// Invariants:
//  - m_rows holds the dataset rows shown, ascending; without a search text it is every
//    row. A row inserted while searching stays shown until the search changes.
//  - data() formats and paints from the column list; the only sums it keeps are the
//    footers, recomputed whenever the dataset's rows change and on updateFooters().
//  - A cell's text depends on its own row only. A repeated value is marked by
//    HiddenDuplicateRole and left blank by the grid's painting, so the text can still be
//    copied and searched.
//  - setData() moves the dataset to the row and sets the field there; the dataset's
//    reactions run as with any other change.
#include "GridColumn.h"
#include "db/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace kes {

class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        RawValueRole = Qt::UserRole + 1, // the field's value
        FieldRole,                       // the column's field name
        NotApplicableRole,               // true when the paint rule marks the cell as not applying
        DatasetRowRole,                  // the dataset row of a model row
        LookupKeyRole,                   // a lookup field's key; setData stores the key column
        HiddenDuplicateRole,             // true when the cell repeats the row above and is drawn blank
    };

    explicit DatasetModel(Dataset *dataset, const QList<GridColumn> &columns = {}, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    // A frozen model keeps showing the rows it had and ignores the dataset's changes; thawing
    // reads the dataset again.
    void setFrozen(bool frozen);
    bool isFrozen() const { return m_frozen; }
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int column) const { return m_columns.at(column); }
    int columnOf(const QString &field) const; // -1 when no column shows the field
    void setColumnReadOnly(int column, bool readOnly);
    // A read-only model edits nothing, whatever its columns say.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Painting of every cell of a row, applied before the column's own rule.
    void setRowPaintRule(PaintRule rule);

    int datasetRow(int modelRow) const;
    int modelRow(int datasetRow) const; // -1 when the row is not shown
    // Makes the record shown at `modelRow` the dataset's current one. Leaving a changed
    // record stores it; leaving an untouched new one drops it, and the rows after it are
    // renumbered, so the record is found again by its rowid. Throws what the dataset throws.
    void moveToRow(int modelRow);

    // Shows only the rows in which some visible column's text contains `text` (any case).
    void setSearchText(const QString &text);
    QString searchText() const { return m_search; }

    CellStyle cellStyle(int modelRow, int column) const;
    bool isHiddenDuplicate(int modelRow, int column) const;
    bool isCellEditable(int modelRow, int column) const;

    void updateFooters();
    bool hasFooter() const;
    QString footerText(int column) const;
    QVariant footerValue(int column) const; // the sum (0 over no rows) or count; empty otherwise

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void footersChanged();

private:
    bool m_frozen = false;
    void rebuildRows();
    bool rowMatches(int datasetRow) const;
    void onReset();
    void onRowChanged(int datasetRow);
    void onRowInserted(int datasetRow);
    void onRowRemoved(int datasetRow);
    QVariant fieldValue(int datasetRow, const QString &field) const;
    bool hidesDuplicates() const;

    QPointer<Dataset> m_dataset;
    QList<GridColumn> m_columns;
    QVector<int> m_rows;
    QString m_search;
    bool m_readOnly = false;
    PaintRule m_rowPaint;
    QVector<QVariant> m_footers;
};

} // namespace kes
