/*
 * Shows a Dataset as a Qt table model through a list of columns. m_rows holds, in ascending order,
 * the dataset row numbers that pass the search text, and every model row is translated through it.
 * Dataset signals keep m_rows in step, by row or by full rebuild, except while the model is
 * frozen, when they are ignored until setFrozen(false) rebuilds. cellStyle layers the column's
 * defaults, the row paint rule and the column paint rule; setData writes edits to the dataset
 * after moving to the row, and footers are recomputed after each change and announced with
 * footersChanged.
 */
#include "DatasetModel.h"

#include "FieldText.h"
#include "UiErrors.h"
#include "Utils_prog.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

namespace kes {

DatasetModel::DatasetModel(Dataset *dataset, const QList<GridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(columns)
{
    if (dataset) {
        connect(dataset, &Dataset::layoutReset, this, [this] { if (!m_frozen) onReset(); });
        connect(dataset, &Dataset::rowChanged, this, [this](int row) { if (!m_frozen) onRowChanged(row); });
        connect(dataset, &Dataset::rowInserted, this, [this](int row) { if (!m_frozen) onRowInserted(row); });
        connect(dataset, &Dataset::rowRemoved, this, [this](int row) { if (!m_frozen) onRowRemoved(row); });
        connect(dataset, &QObject::destroyed, this, &DatasetModel::onReset);
    }
    // Built without reset signals, as no view can be attached yet.
    rebuildRows();
    updateFooters();
}

void DatasetModel::setColumns(const QList<GridColumn> &columns)
{
    // A full reset, because the search filter and every index depend on the columns.
    beginResetModel();
    m_columns = columns;
    rebuildRows();
    endResetModel();
    updateFooters();
}

int DatasetModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void DatasetModel::setColumnReadOnly(int column, bool readOnly)
{
    m_columns[column].readOnly = readOnly;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

void DatasetModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetModel::setRowPaintRule(PaintRule rule)
{
    m_rowPaint = std::move(rule);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// ---------------------------------------------------------------- rows

int DatasetModel::datasetRow(int modelRow) const { return modelRow >= 0 && modelRow < m_rows.size() ? m_rows[modelRow] : -1; }

int DatasetModel::modelRow(int datasetRow) const
{
    // A binary search that relies on m_rows being ascending: with {2,5,9}, modelRow(5) is 1 and
    // modelRow(6) is -1, since 6 is filtered out.
    const auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), datasetRow);
    return it != m_rows.cend() && *it == datasetRow ? int(it - m_rows.cbegin()) : -1;
}

QVariant DatasetModel::fieldValue(int datasetRow, const QString &field) const
{
    // A failing read turns into an empty value and a warning, so one bad field does not stop
    // painting or sums.
    if (!m_dataset || datasetRow < 0)
        return QVariant();
    try {
        return m_dataset->valueAt(datasetRow, field);
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return QVariant();
    }
}

namespace {
QString pickText(const GridColumn &c, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Without keys the value's own text is shown. Otherwise keys and picks are paired by position,
    // up to the shorter list, and an unmatched value shows nothing.
    if (c.keyList.isEmpty())
        return value.toString();
    for (int i = 0; i < c.keyList.size() && i < c.pickList.size(); ++i)
        if (valuesEqual(c.keyList[i], value))
            return c.pickList[i];
    return QString();
}

QString plainText(const GridColumn &c, const QVariant &value)
{
    return c.pickList.isEmpty() ? displayValue(value, c.format) : pickText(c, value);
}
} // namespace

void DatasetModel::moveToRow(int modelRow)
{
    const int row = datasetRow(modelRow);
    // Moving is skipped when the row is already the current record, so no move is started for it.
    if (!m_dataset || row < 0 || row == m_dataset->recNo())
        return;
    m_dataset->moveTo(row);
}

bool DatasetModel::rowMatches(int datasetRow) const
{
    // Matches are case-insensitive substrings of the shown text of visible, non-checkbox columns:
    // searching "ab" keeps a row showing "CAB".
    if (m_search.isEmpty())
        return true;
    for (const GridColumn &c : m_columns)
        if (c.visible && !c.checkBox && plainText(c, fieldValue(datasetRow, c.field)).contains(m_search, Qt::CaseInsensitive))
            return true;
    return false;
}

void DatasetModel::rebuildRows()
{
    m_rows.clear();
    // A closed dataset gives no rows.
    const int n = m_dataset && m_dataset->isOpen() ? m_dataset->recordCount() : 0;
    for (int r = 0; r < n; ++r)
        if (rowMatches(r))
            m_rows.append(r);
}

void DatasetModel::setSearchText(const QString &text)
{
    // The same text again causes no reset.
    if (text == m_search)
        return;
    beginResetModel();
    m_search = text;
    rebuildRows();
    endResetModel();
    updateFooters();
}

bool DatasetModel::hidesDuplicates() const
{
    return std::any_of(m_columns.cbegin(), m_columns.cend(), [](const GridColumn &c) { return c.hideDuplicates; });
}

void DatasetModel::setFrozen(bool frozen)
{
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    // Unfreezing rebuilds, since changes reported while frozen were dropped.
    if (!frozen)
        onReset();
}

void DatasetModel::onReset()
{
    beginResetModel();
    rebuildRows();
    endResetModel();
    updateFooters();
}

void DatasetModel::onRowChanged(int datasetRow)
{
    const int row = modelRow(datasetRow);
    if (row >= 0 && !m_columns.isEmpty()) {
        // The row below may show or hide a repeated value now.
        const int last = hidesDuplicates() ? std::min(row + 1, rowCount() - 1) : row;
        Q_EMIT dataChanged(index(row, 0), index(last, columnCount() - 1));
    }
    updateFooters();
}

// The dataset reports an inserted or removed row after the fact. The rows around it are
// renumbered first, so that the model still shows the old rows while its views are told
// what is about to change.
void DatasetModel::onRowInserted(int datasetRow)
{
    // Example: m_rows {1,3,4}, dataset row 3 inserted: pos is 1, the tail becomes {4,5}, then 3
    // goes in at 1, giving {1,3,4,5}. The new row is shown whatever the search text.
    const int pos = int(std::lower_bound(m_rows.begin(), m_rows.end(), datasetRow) - m_rows.begin());
    for (int i = pos; i < m_rows.size(); ++i)
        ++m_rows[i];
    beginInsertRows({}, pos, pos);
    m_rows.insert(pos, datasetRow);
    endInsertRows();
    if (hidesDuplicates() && pos + 1 < rowCount())
        Q_EMIT dataChanged(index(pos + 1, 0), index(pos + 1, columnCount() - 1));
    updateFooters();
}

void DatasetModel::onRowRemoved(int datasetRow)
{
    // Example: m_rows {1,3,4}. Removing dataset row 2, which is not shown, renumbers from pos 1 to
    // {1,2,3}. Removing row 3 renumbers from pos 2 to {1,3,3}, then drops pos 1, giving {1,3}.
    const int pos = int(std::lower_bound(m_rows.begin(), m_rows.end(), datasetRow) - m_rows.begin());
    const bool shown = pos < m_rows.size() && m_rows[pos] == datasetRow;
    for (int i = shown ? pos + 1 : pos; i < m_rows.size(); ++i)
        --m_rows[i];
    if (shown) {
        beginRemoveRows({}, pos, pos);
        m_rows.remove(pos);
        endRemoveRows();
        // The row now at pos has a new predecessor, so its hidden-duplicate state may change.
        if (hidesDuplicates() && pos < rowCount())
            Q_EMIT dataChanged(index(pos, 0), index(pos, columnCount() - 1));
    }
    updateFooters();
}

// ---------------------------------------------------------------- cells

CellStyle DatasetModel::cellStyle(int modelRow, int column) const
{
    const GridColumn &c = m_columns.at(column);
    const int row = datasetRow(modelRow);
    CellStyle s;
    s.text = c.checkBox ? QString() : plainText(c, fieldValue(row, c.field));
    s.color = c.color;
    s.background = c.background;
    s.bold = c.bold;
    if (m_dataset && row >= 0) {
        // The row rule runs before the column rule, so the column rule has the last word.
        if (m_rowPaint)
            m_rowPaint(*m_dataset, row, s);
        if (c.paint)
            c.paint(*m_dataset, row, s);
    }
    // Not-applicable is applied after both rules: whatever they set, the text is cleared and the
    // background is greyed.
    if (s.notApplicable) {
        s.text.clear();
        s.background = GridColors::face3DLight;
    }
    return s;
}

bool DatasetModel::isHiddenDuplicate(int modelRow, int column) const
{
    const GridColumn &c = m_columns.at(column);
    // The first model row is never hidden. The compared neighbour is the previous shown row, by
    // duplicateKey when one is set.
    if (!c.hideDuplicates || modelRow <= 0 || modelRow >= m_rows.size())
        return false;
    const QString &key = c.duplicateKey.isEmpty() ? c.field : c.duplicateKey;
    return valuesEqual(fieldValue(m_rows[modelRow], key), fieldValue(m_rows[modelRow - 1], key));
}

bool DatasetModel::isCellEditable(int modelRow, int column) const
{
    if (m_readOnly || !m_dataset || !m_dataset->isOpen())
        return false;
    const GridColumn &c = m_columns.at(column);
    if (c.readOnly || !m_dataset->hasField(c.field) || m_dataset->isFieldReadOnly(c.field))
        return false;
    // A not-applicable cell is never editable, even in an editable column.
    return !cellStyle(modelRow, column).notApplicable;
}

int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // An index from another model, such as a proxy, is refused.
    if (!index.isValid() || index.model() != this)
        return QVariant();
    const GridColumn &c = m_columns.at(index.column());
    const int row = datasetRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return c.checkBox ? QVariant() : QVariant(cellStyle(index.row(), index.column()).text);
    case Qt::EditRole:
        if (c.checkBox)
            return fieldValue(row, c.field);
        // Editing a pick-list column starts from the pick text rather than the stored key.
        return c.pickList.isEmpty() ? editValue(fieldValue(row, c.field)) : pickText(c, fieldValue(row, c.field));
    case Qt::CheckStateRole:
        if (!c.checkBox || cellStyle(index.row(), index.column()).notApplicable)
            return QVariant();
        return valuesEqual(fieldValue(row, c.field), c.checkedValue) ? Qt::Checked : Qt::Unchecked;
    case Qt::ForegroundRole: {
        const QColor color = cellStyle(index.row(), index.column()).color;
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const QColor color = cellStyle(index.row(), index.column()).background;
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::FontRole: {
        if (!cellStyle(index.row(), index.column()).bold)
            return QVariant();
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::TextAlignmentRole: {
        if (c.alignment)
            return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
        if (c.checkBox)
            return QVariant::fromValue(Qt::AlignCenter);
        // Numbers align right unless the column sets an alignment or uses a pick list.
        const bool number = c.pickList.isEmpty() && isNumberValue(fieldValue(row, c.field));
        return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case RawValueRole:
        return fieldValue(row, c.field);
    case FieldRole:
        return c.field;
    case NotApplicableRole:
        return cellStyle(index.row(), index.column()).notApplicable;
    case DatasetRowRole:
        return row;
    case HiddenDuplicateRole:
        return isHiddenDuplicate(index.row(), index.column());
    case LookupKeyRole: {
        const Dataset::Lookup *lk = m_dataset ? m_dataset->lookup(c.field) : nullptr;
        // For a lookup column this gives the stored key behind the shown text.
        return lk ? fieldValue(row, lk->keyField) : QVariant();
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCellEditable(index.row(), index.column()))
        f |= m_columns.at(index.column()).checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this)
        return false;
    const GridColumn &c = m_columns.at(index.column());
    if (!isCellEditable(index.row(), index.column()))
        return false;
    QString field = c.field;
    QVariant stored = value;
    // Writing through LookupKeyRole stores the key in the lookup's key field, not in the shown
    // field.
    if (role == LookupKeyRole) {
        const Dataset::Lookup *lk = m_dataset->lookup(c.field);
        if (!lk)
            return false;
        field = lk->keyField;
    } else if (c.checkBox) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        // A check state compares with Qt::Checked; an edit value compares with checkedValue.
        // Either way the column's checked or unchecked value is stored.
        const bool checked = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked
                                                        : valuesEqual(value, c.checkedValue);
        stored = checked ? c.checkedValue : c.uncheckedValue;
    } else {
        if (role != Qt::EditRole)
            return false;
        // Empty text stores null; a text found among the picks stores its paired key; any other
        // text is stored as typed.
        if (!c.pickList.isEmpty()) {
            const int item = int(c.pickList.indexOf(value.toString()));
            if (value.toString().isEmpty())
                stored = QVariant();
            else if (item >= 0 && item < c.keyList.size())
                stored = c.keyList[item];
        }
    }
    try {
        // setValue writes to the current record, so the row must be current first.
        moveToRow(index.row());
        m_dataset->setValue(field, stored);
    } catch (const std::exception &e) {
        // The error is shown to the user and the view is told the edit failed.
        showInputError(e, m_dataset, field, stored);
        return false;
    }
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[section].title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return m_columns[section].titleBackground.isValid() ? QVariant(m_columns[section].titleBackground) : QVariant();
    case FieldRole:
        return m_columns[section].field;
    default:
        return QVariant();
    }
}

// ---------------------------------------------------------------- footers

bool DatasetModel::hasFooter() const
{
    return std::any_of(m_columns.cbegin(), m_columns.cend(), [](const GridColumn &c) { return c.footer.kind != GridFooter::None; });
}

void DatasetModel::updateFooters()
{
    // Footer values are cleared on every update. Count gives the number of shown rows; Sum adds
    // the non-null values of the shown rows as doubles, e.g. 2, null and 3.5 give 5.5.
    m_footers = QVector<QVariant>(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].footer.kind == GridFooter::Count)
            m_footers[c] = int(m_rows.size());
        if (m_columns[c].footer.kind != GridFooter::Sum)
            continue;
        double sum = 0;
        for (int row : std::as_const(m_rows)) {
            const QVariant v = fieldValue(row, m_columns[c].field);
            if (v.isValid() && !v.isNull())
                sum += v.toDouble();
        }
        m_footers[c] = sum;
    }
    Q_EMIT footersChanged();
}

QVariant DatasetModel::footerValue(int column) const { return m_footers.value(column); }

QString DatasetModel::footerText(int column) const
{
    const GridColumn &c = m_columns.at(column);
    switch (c.footer.kind) {
    case GridFooter::Sum:
        // A sum falls back to the column's format when the footer has none; a count uses only the
        // footer's format.
        return displayValue(m_footers.value(column), c.footer.format.isEmpty() ? c.format : c.footer.format);
    case GridFooter::Count:
        return displayValue(m_footers.value(column), c.footer.format);
    case GridFooter::Text:
        return c.footer.text;
    default:
        return QString();
    }
}

} // namespace kes
