#include "db/Dataset.h"

#include "Utils_prog.h"

#include <QRegularExpression>
#include <cmath>

namespace kes {

namespace {
QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The column affinity the engine gives a declared type.
Dataset::Affinity affinityOf(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Dataset::Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Dataset::Affinity::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return Dataset::Affinity::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Dataset::Affinity::Real;
    return Dataset::Affinity::Numeric;
}

// The field type a declared type is edited as: a column without a type, or of a numeric
// type other than NUMERIC or DECIMAL (a date, a boolean), takes text.
Dataset::FieldType typeFromDeclared(const QString &declared)
{
    switch (affinityOf(declared)) {
    case Dataset::Affinity::Integer:
        return Dataset::FieldType::Integer;
    case Dataset::Affinity::Real:
        return Dataset::FieldType::Float;
    case Dataset::Affinity::Blob:
        return declared.isEmpty() ? Dataset::FieldType::Text : Dataset::FieldType::Blob;
    case Dataset::Affinity::Numeric: {
        const QString t = declared.toUpper();
        return t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) ? Dataset::FieldType::Float
                                                                                    : Dataset::FieldType::Text;
    }
    case Dataset::Affinity::Text:
        break;
    }
    return Dataset::FieldType::Text;
}

// The value a column of this affinity stores for a bound value, as reading it gives it
// back; none where the engine may convert it in a way not worth repeating here (text in a
// numeric column, a real in a text column, an empty text, -0, nan, huge whole reals).
std::optional<QVariant> storedValue(Dataset::Affinity affinity, const QVariant &v)
{
    using A = Dataset::Affinity;
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::LongLong: {
        const qint64 x = v.toLongLong();
        if (affinity == A::Real)
            return std::abs(x) <= (qint64(1) << 53) ? std::optional<QVariant>(QVariant(double(x))) : std::nullopt;
        if (affinity == A::Text)
            return QVariant(QString::number(x));
        return v;
    }
    case QMetaType::Double: {
        const double x = v.toDouble();
        if (!std::isfinite(x) || (x == 0 && std::signbit(x)) || affinity == A::Text)
            return std::nullopt;
        // An integer or numeric column keeps a whole real as an integer.
        if ((affinity == A::Integer || affinity == A::Numeric) && x == std::floor(x))
            return std::abs(x) < 9.0e15 ? std::optional<QVariant>(QVariant(qlonglong(x))) : std::nullopt;
        return v;
    }
    case QMetaType::QString: {
        const QString t = v.toString();
        if ((affinity != A::Text && affinity != A::Blob) || t.isEmpty() || !t.isValidUtf16())
            return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

// A column's default as the table declares it ("0", "-1.5", 'tekst', NULL), stored by the
// column; none for an expression (CURRENT_TIMESTAMP, a computation).
std::optional<QVariant> storedDefault(Dataset::Affinity affinity, const QVariant &declared)
{
    if (declared.isNull())
        return QVariant();
    const QString t = declared.toString().trimmed();
    if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,18}$"));
    static const QRegularExpression real(QStringLiteral("^[+-]?(\\d+\\.\\d*|\\.\\d+)$"));
    static const QRegularExpression text(QStringLiteral("^'((?:[^']|'')*)'$"));
    if (whole.match(t).hasMatch())
        return storedValue(affinity, QVariant(t.toLongLong()));
    if (real.match(t).hasMatch())
        return storedValue(affinity, QVariant(t.toDouble()));
    if (const auto m = text.match(t); m.hasMatch())
        return storedValue(affinity, QVariant(m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"))));
    return std::nullopt;
}

bool sameStored(const QVariant &a, const QVariant &b)
{
    return a.typeId() == b.typeId() && a.isNull() == b.isNull() && (a.isNull() || a == b);
}
} // namespace

Dataset::Dataset(Database *db, const QString &name, const QString &table, QObject *parent)
    : QObject(parent), m_db(db), m_name(name), m_table(table)
{
    setObjectName(name);
}

Dataset::~Dataset()
{
    if (m_master)
        m_master->m_details.removeAll(this);
}

// ---------------------------------------------------------------- definition

void Dataset::setOrder(const QStringList &fields)
{
    m_order = fields;
    m_selectSql.clear();
    if (isOpen())
        refresh();
}

void Dataset::setMaster(Dataset *master, const QStringList &masterFields, const QStringList &detailFields)
{
    Q_ASSERT(masterFields.size() == detailFields.size());
    if (m_master) {
        disconnect(m_master, nullptr, this, nullptr);
        m_master->m_details.removeAll(this);
    }
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    m_selectSql.clear();
    if (!master)
        return;
    master->m_details.append(this);
    // Opening emits afterOpen and then afterScroll: the details follow the second only.
    connect(master, &Dataset::afterScroll, this, &Dataset::masterMoved);
    connect(master, &Dataset::afterClose, this, &Dataset::masterMoved);
    connect(master, &Dataset::afterPost, this, &Dataset::masterMoved);
    connect(master, &Dataset::afterCancel, this, &Dataset::masterMoved);
    connect(master, &Dataset::fieldChanged, this, [this](const QString &field) {
        for (const QString &f : m_masterFields)
            if (f.compare(field, Qt::CaseInsensitive) == 0) {
                masterMoved();
                return;
            }
    });
    if (isOpen())
        masterMoved();
}

void Dataset::setFilter(const QString &expression, const QVariantList &params)
{
    m_filter = expression;
    m_filterParams = params;
    m_selectSql.clear();
    if (isOpen() && m_filtered)
        refresh();
}

void Dataset::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isOpen())
        refresh();
}

void Dataset::addLookup(const Lookup &lookup)
{
    m_lookups.append(lookup);
    forgetFields();
    m_selectSql.clear(); // an order may name the new field
    if (lookup.reference)
        connect(lookup.reference, &Dataset::layoutReset, this, &Dataset::notifyReset);
}

void Dataset::addCalculated(const QString &name, std::function<QVariant(const Dataset &, int)> compute)
{
    m_calculated.append({name, std::move(compute)});
    forgetFields();
}

void Dataset::setFieldReadOnly(const QString &field, bool readOnly)
{
    const QString f = field.toLower();
    m_readOnly.removeAll(f);
    m_writable.removeAll(f);
    if (readOnly)
        m_readOnly << f;
    else
        m_writable << f;
}

QStringList Dataset::keyColumns() const
{
    // Read once the table exists (datasets are defined before the migrations create some).
    if (!m_keyKnown && m_db && m_db->tableExists(m_table)) {
        Statement info(*m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(m_table)));
        m_keyColumns.clear();
        while (info.step())
            if (info.value(QStringLiteral("pk")).toInt() > 0)
                m_keyColumns << info.value(QStringLiteral("name")).toString().toLower();
        m_keyKnown = true;
    }
    return m_keyColumns;
}

bool Dataset::isFieldReadOnly(const QString &field) const
{
    const FieldRef ref = resolve(field);
    if (ref.lookup >= 0)
        return isFieldReadOnly(m_lookups[ref.lookup].keyField);
    if (ref.calculated >= 0)
        return true;
    // A field not resolved to a column yet (the dataset closed) by its name alone.
    return nameReadOnly(ref.column >= 0 ? m_lowerColumns[ref.column] : field.toLower());
}

bool Dataset::nameReadOnly(const QString &lowerName) const
{
    if (m_readOnly.contains(lowerName))
        return true;
    return !m_writable.contains(lowerName) && keyColumns().contains(lowerName);
}

void Dataset::setFieldReaction(const QString &field, std::function<void(Dataset &)> reaction, Trigger trigger)
{
    m_reactions.insert(field.toLower(), Reaction{std::move(reaction), trigger});
}

// ---------------------------------------------------------------- opening

void Dataset::open()
{
    if (isOpen())
        return;
    if (!m_db)
        throw DatasetError(QStringLiteral("%1: no database connection").arg(m_name));
    // Met at start with a db.db that is empty (a copy that never finished) or not the
    // program's database at all: told in Polish, the engine's words kept in brackets.
    if (!m_db->tableExists(m_table))
        throw DatabaseError(QStringLiteral("W pliku bazy danych brak tabeli „%1”: plik jest pusty albo nie jest bazą "
                                           "programu. (no such table: %1)")
                                .arg(m_table));
    Statement info(*m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(m_table)));
    m_columns.clear();
    m_lowerColumns.clear();
    m_types.clear();
    m_readBack.reset();
    forgetFields();
    m_keyColumns.clear();
    m_affinities.clear();
    m_defaults.clear();
    m_notNull.clear();
    int integerKey = -1;
    while (info.step()) {
        m_columns << info.value(QStringLiteral("name")).toString();
        m_lowerColumns << m_columns.last().toLower();
        const QString declared = info.value(QStringLiteral("type")).toString();
        m_types << typeFromDeclared(declared);
        m_affinities << affinityOf(declared);
        m_defaults << storedDefault(m_affinities.last(), info.value(QStringLiteral("dflt_value")));
        m_notNull << (info.value(QStringLiteral("notnull")).toInt() != 0);
        if (info.value(QStringLiteral("pk")).toInt() > 0) {
            m_keyColumns << m_columns.last().toLower();
            if (declared.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0)
                integerKey = int(m_columns.size()) - 1;
        }
    }
    m_keyKnown = true;
    m_integerKey = m_keyColumns.size() == 1 ? integerKey : -1;
    m_tableFactsKnown = false;
    m_insertedRowChecked = false;
    QStringList quoted;
    for (const QString &c : std::as_const(m_columns))
        quoted << quoteIdent(c);
    m_columnList = quoted.join(QStringLiteral(", "));
    m_selectSql.clear();
    m_insertSql.clear();
    m_updateSql.clear();
    m_state = Browse;
    load(0);
    Q_EMIT stateChanged();
    Q_EMIT afterOpen();
    Q_EMIT afterScroll();
}

void Dataset::close()
{
    if (!isOpen())
        return;
    if (m_state == Insert && m_insertAt >= 0)
        m_rows.remove(m_insertAt);
    m_rows.clear();
    m_readBack.reset();
    m_current = -1;
    m_eof = m_bof = true;
    m_modified = false;
    m_state = Inactive;
    notifyReset();
    Q_EMIT stateChanged();
    Q_EMIT afterClose();
}

QString Dataset::orderTerm(const QString &entry) const
{
    // "field" or "field desc"; a lookup field orders by its reference's value.
    QString field = entry.trimmed();
    QString direction;
    if (field.endsWith(QStringLiteral(" desc"), Qt::CaseInsensitive)) {
        field = field.left(field.size() - 5).trimmed();
        direction = QStringLiteral(" desc");
    }
    if (m_columns.isEmpty() || columnIndex(field) >= 0)
        return quoteIdent(field) + direction;
    if (const Lookup *lk = lookup(field); lk && lk->reference && columnIndex(lk->keyField) >= 0)
        return QStringLiteral("(select r.%1 from %2 r where r.%3 = %4.%5 limit 1)")
                   .arg(quoteIdent(lk->referenceResult), quoteIdent(lk->reference->table()), quoteIdent(lk->referenceKey),
                        quoteIdent(m_table), quoteIdent(lk->keyField))
               + direction;
    return {}; // not a field of this dataset: no part in the order
}

QString Dataset::selectSql(QVariantList *params, const QString &extraWhere) const
{
    // A master without a current record, or with an empty link value (a record being
    // inserted), has no details: rows with empty links are orphans, not its rows.
    bool linked = true;
    if (m_master) {
        linked = m_master->isOpen() && !m_master->isEmpty();
        for (int i = 0; i < m_detailFields.size() && linked; ++i) {
            const QVariant v = m_master->value(m_masterFields[i]);
            linked = v.isValid() && !v.isNull();
            params->append(v);
        }
        if (!linked)
            params->clear();
    }
    const bool filtered = m_filtered && !m_filter.isEmpty();
    if (filtered)
        params->append(m_filterParams);
    // The text depends only on these choices (and on the definition, which forgets the
    // texts when it changes): built once for each, as every move of a master reads again.
    const QString key = QString::number((m_master ? (linked ? 1 : 2) : 0) | (filtered ? 4 : 0)) + extraWhere;
    QString &sql = m_selectSql[key];
    if (sql.isEmpty())
        sql = buildSelectSql(m_master && !linked, filtered, extraWhere);
    return sql;
}

QString Dataset::buildSelectSql(bool unlinked, bool filtered, const QString &extraWhere) const
{
    QString sql = QStringLiteral("select rowid, %1 from %2").arg(m_columnList, quoteIdent(m_table));
    QStringList where;
    if (unlinked)
        where << QStringLiteral("0");
    else
        for (const QString &f : m_detailFields)
            where << quoteIdent(f) + QStringLiteral(" = ?");
    if (filtered)
        where << QLatin1Char('(') + m_filter + QLatin1Char(')');
    if (!extraWhere.isEmpty())
        where << extraWhere;
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // One row read back by its rowid needs no order.
    if (!extraWhere.isEmpty())
        return sql;
    QStringList order;
    for (const QString &o : m_order) {
        const QString term = orderTerm(o);
        if (!term.isEmpty())
            order << term;
    }
    order << QStringLiteral("rowid");
    sql += QStringLiteral(" order by ") + order.join(QStringLiteral(", "));
    return sql;
}

void Dataset::load(qint64 keepRowid)
{
    QVariantList params;
    const QString sql = selectSql(&params);
    loadFrom(sql, params, keepRowid);
}

void Dataset::loadFrom(const QString &sql, const QVariantList &params, qint64 keepRowid)
{
    Statement st = m_db->prepare(sql);
    st.bindAll(params);
    QVector<Row> rows;
    // The rows of the last load are the best guess of how many come now.
    rows.reserve(m_rows.size());
    while (st.step()) {
        Row r;
        r.rowid = st.value(0).toLongLong();
        r.values.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            r.values[i] = st.value(i + 1);
        rows.append(std::move(r));
    }
    m_rows = std::move(rows);
    ++m_loads;
    m_loaded = LoadedFrom{sql, params, m_master ? m_master->m_loads : -1, m_db->totalChanges(), m_db->rollbacks()};
    m_current = m_rows.isEmpty() ? -1 : 0;
    if (keepRowid) {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rowid == keepRowid) {
                m_current = i;
                break;
            }
    }
    m_eof = m_bof = m_rows.isEmpty();
    notifyReset();
}

Dataset::Row Dataset::readRow(qint64 rowid) const
{
    QVariantList params;
    const QString sql = selectSql(&params, QStringLiteral("rowid = ?"));
    params.append(rowid);
    // A post reads its row back at once: the statement stays with the dataset, as long as
    // its text (master link, filter, definition) and its connection are the same.
    if (!m_readBack || !m_readBack->isOn(*m_db) || m_readBackSql != sql) {
        m_readBack.reset();
        m_readBack.emplace(m_db->prepare(sql));
        m_readBackSql = sql;
    }
    Statement &st = *m_readBack;
    // Reset after every read, also one that failed: an idle statement holds no read
    // transaction open between posts.
    struct ResetAfter
    {
        Statement &st;
        ~ResetAfter() { st.reset(); }
    } resetAfter{st};
    st.bindAll(params);
    Row r;
    if (st.step()) {
        r.rowid = st.value(0).toLongLong();
        r.values.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            r.values[i] = st.value(i + 1);
    }
    return r;
}

// What the table does to a row beyond its columns, asked for at the first insert or key
// rewrite of an opening (most datasets never write): whether its sole INTEGER key is the
// rowid itself, so that a row whose key is rewritten moves to the new rowid ("INTEGER
// PRIMARY KEY DESC" is not: the engine gives such a key an index), and whether it has
// triggers, which may change an inserted row.
void Dataset::learnTableFacts() const
{
    if (m_tableFactsKnown)
        return;
    bool keyIndex = false;
    for (Statement indexes(*m_db, QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdent(m_table))); indexes.step();)
        keyIndex = keyIndex || indexes.value(QStringLiteral("origin")).toString() == QLatin1String("pk");
    m_rowidColumn = keyIndex ? -1 : m_integerKey;
    // Temporary triggers live in the temporary schema, asked for only where one exists
    // (reading it would create it).
    bool temporary = false;
    for (Statement schemas(*m_db, QStringLiteral("PRAGMA database_list")); schemas.step();)
        temporary = temporary || schemas.value(QStringLiteral("name")).toString() == QLatin1String("temp");
    const QString triggers = QStringLiteral("select count(*) from %1 where type = 'trigger' and tbl_name = ? collate nocase");
    m_tellsInsertedRow = m_db->scalar(triggers.arg(QStringLiteral("sqlite_master")), {m_table}).toInt() == 0
                         && (!temporary || m_db->scalar(triggers.arg(QStringLiteral("sqlite_temp_master")), {m_table}).toInt() == 0);
    m_tableFactsKnown = true;
}

// The row an insert has just stored, from the values written and the columns' defaults,
// where nothing the engine does to them is left out; the first row told after opening is
// also read back, and a difference turns telling off for this opening.
std::optional<Dataset::Row> Dataset::insertedRow(qint64 rowid) const
{
    // Like its columns, the table's triggers are those it had when they were first asked for.
    learnTableFacts();
    if (!m_tellsInsertedRow)
        return std::nullopt;
    Row r;
    r.rowid = rowid;
    r.values.resize(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c) {
        if (c == m_rowidColumn) {
            r.values[c] = QVariant(qlonglong(rowid));
            continue;
        }
        // An empty value in a NOT NULL column stored at all took the column's conflict
        // clause (ON CONFLICT REPLACE writes the default): read back.
        if (m_assigned[c] && m_notNull[c] && m_buffer.values[c].isNull())
            return std::nullopt;
        std::optional<QVariant> v = m_assigned[c] ? storedValue(m_affinities[c], m_buffer.values[c]) : m_defaults[c];
        if (!v)
            return std::nullopt;
        r.values[c] = std::move(*v);
    }
    if (!m_insertedRowChecked) {
        Row read = readRow(rowid);
        if (read.rowid == 0)
            return read; // outside the master or filter now: the caller keeps what was written
        m_insertedRowChecked = true;
        for (int c = 0; c < m_columns.size(); ++c)
            if (!sameStored(r.values[c], read.values[c])) {
                m_tellsInsertedRow = false;
                return read;
            }
    }
    return r;
}

void Dataset::masterMoved()
{
    if (!isOpen())
        return;
    checkBrowseMode();
    // The master scrolled without reading its rows again and still links to the rows read
    // last, with nothing written or rolled back since (the first() after opening, a post of
    // the master's other fields): reading would give the same rows; only the position goes
    // back to the first row, as a reload would put it.
    QVariantList params;
    const QString sql = selectSql(&params);
    if (m_loaded.sql == sql && m_loaded.params == params && m_loaded.masterLoads == (m_master ? m_master->m_loads : -1)
        && m_loaded.changes == m_db->totalChanges() && m_loaded.rollbacks == m_db->rollbacks()) {
        m_current = m_rows.isEmpty() ? -1 : 0;
        m_eof = m_bof = m_rows.isEmpty();
        Q_EMIT afterScroll();
        return;
    }
    loadFrom(sql, params, 0);
    Q_EMIT afterScroll();
}

// ---------------------------------------------------------------- fields

QStringList Dataset::fieldNames() const
{
    QStringList names = m_columns;
    for (const Lookup &l : m_lookups)
        names << l.name;
    for (const auto &c : m_calculated)
        names << c.first;
    return names;
}

bool Dataset::hasField(const QString &field) const
{
    const FieldRef ref = resolve(field);
    return ref.column >= 0 || ref.lookup >= 0 || ref.calculated >= 0;
}

Dataset::FieldType Dataset::fieldType(const QString &field) const
{
    const int i = columnIndex(field);
    if (i >= 0)
        return m_types[i];
    if (lookup(field))
        return FieldType::Lookup;
    if (hasField(field))
        return FieldType::Calculated;
    throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field));
}

const Dataset::Lookup *Dataset::lookup(const QString &field) const
{
    const int i = resolve(field).lookup;
    return i >= 0 ? &m_lookups[i] : nullptr;
}

Dataset::FieldRef Dataset::resolve(const QString &field) const
{
    // Grids and edits ask for the same few names at every row and every move.
    if (const auto known = m_fieldRefs.constFind(field); known != m_fieldRefs.cend())
        return *known;
    FieldRef ref;
    for (int i = 0; i < m_columns.size() && ref.column < 0; ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0)
            ref.column = i;
    for (int i = 0; i < m_lookups.size() && ref.lookup < 0; ++i)
        if (m_lookups[i].name.compare(field, Qt::CaseInsensitive) == 0)
            ref.lookup = i;
    for (int i = 0; i < m_calculated.size() && ref.calculated < 0; ++i)
        if (m_calculated[i].first.compare(field, Qt::CaseInsensitive) == 0)
            ref.calculated = i;
    return *m_fieldRefs.insert(field, ref);
}

int Dataset::columnIndexOrThrow(const QString &field) const
{
    const int i = columnIndex(field);
    if (i < 0)
        throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field));
    return i;
}

QVariant Dataset::coerce(int column, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    switch (m_types[column]) {
    case FieldType::Integer:
        if (isText && value.toString().trimmed().isEmpty())
            return QVariant();
        return QVariant(toInteger(isText ? QVariant(value.toString().trimmed()) : value, m_columns[column]));
    case FieldType::Float:
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            return QVariant(parseFloat(value.toString()));
        }
        return QVariant(value.toDouble());
    case FieldType::Text:
        return QVariant(value.toString());
    default:
        return value;
    }
}

QVariant Dataset::rawValue(int row, int column) const
{
    if (isEditing() && row == m_current)
        return m_buffer.values.value(column);
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row].values.value(column);
}

QVariant Dataset::lookupValue(const Lookup &lk, const QVariant &key) const
{
    if (!lk.reference || !lk.reference->isOpen() || !key.isValid() || key.isNull())
        return QVariant();
    const Dataset &ref = *lk.reference;
    const int k = ref.columnIndex(lk.referenceKey);
    if (k < 0)
        return QVariant();
    for (int r = 0; r < ref.m_rows.size(); ++r)
        if (valuesEqual(ref.m_rows[r].values[k], key))
            return ref.valueAt(r, lk.referenceResult);
    return QVariant();
}

QVariant Dataset::valueAt(int row, const QString &field) const
{
    const FieldRef ref = resolve(field);
    if (ref.column >= 0)
        return rawValue(row, ref.column);
    if (ref.lookup >= 0) {
        const Lookup &lk = m_lookups[ref.lookup];
        return lookupValue(lk, valueAt(row, lk.keyField));
    }
    if (ref.calculated >= 0)
        return m_calculated[ref.calculated].second(*this, row);
    throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field));
}

qint64 Dataset::rowIdAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].rowid : 0;
}

QVariant Dataset::value(const QString &field) const
{
    requireOpen();
    if (m_current < 0 && !hasField(field))
        throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field));
    return valueAt(m_current, field);
}

bool Dataset::isNull(const QString &field) const
{
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

double Dataset::asFloat(const QString &field) const { return toFloat(value(field), field); }
qint64 Dataset::asInteger(const QString &field) const { return toInteger(value(field), field); }
QString Dataset::asString(const QString &field) const { return toText(value(field), field); }

QString Dataset::displayText(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

QList<QPair<QVariant, QVariant>> Dataset::lookupItems(const QString &field) const
{
    QList<QPair<QVariant, QVariant>> items;
    const Lookup *lk = lookup(field);
    if (!lk || !lk->reference || !lk->reference->isOpen())
        return items;
    const Dataset &ref = *lk->reference;
    for (int r = 0; r < ref.recordCount(); ++r)
        items.append({ref.valueAt(r, lk->referenceKey), ref.valueAt(r, lk->referenceResult)});
    return items;
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    requireOpen();
    const FieldRef ref = resolve(field);
    if (ref.lookup >= 0) {
        const Lookup *lk = &m_lookups[ref.lookup];
        // Editing a lookup field writes the key of the reference row with that result.
        if (!value.isValid() || value.isNull() || value.toString().isEmpty()) {
            setValue(lk->keyField, QVariant());
            return;
        }
        for (const auto &item : lookupItems(field))
            if (valuesEqual(item.second, value)) {
                setValue(lk->keyField, item.first);
                return;
            }
        throw DatasetError(QStringLiteral("%1: '%2' is not a value of the list of field '%3'")
                               .arg(m_name, value.toString(), field));
    }
    const int i = ref.column;
    if (i < 0)
        throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field));
    if (ref.calculated >= 0 || nameReadOnly(m_lowerColumns[i]))
        throw DatasetError(QStringLiteral("%1: Field '%2' cannot be modified").arg(m_name, m_columns[i]));
    if (!m_details.isEmpty())
        saveDetails(m_columns[i]); // a refused save leaves this record as it was, not in Edit
    if (!isEditing()) {
        requireRecord();
        edit();
    }
    const QVariant v = coerce(i, value);
    const QVariant old = m_buffer.values[i];
    m_buffer.values[i] = v;
    m_assigned[i] = true;
    m_modified = true;
    const bool changed = !(valuesEqual(old, v) && old.typeId() == v.typeId());
    const auto reaction = m_reactions.isEmpty() ? m_reactions.cend() : m_reactions.constFind(m_lowerColumns[i]);
    const bool react = reaction != m_reactions.cend() && (changed || reaction->trigger == Trigger::OnWrite);
    if (!changed && !react)
        return;
    if (react) {
        ++m_reactionDepth;
        try {
            reaction->run(*this);
        } catch (...) {
            --m_reactionDepth;
            throw;
        }
        --m_reactionDepth;
    }
    if (!changed)
        return;
    notifyRow(m_current);
    Q_EMIT fieldChanged(m_columns[i]);
}

// ---------------------------------------------------------------- navigation

void Dataset::scrolled()
{
    Q_EMIT afterScroll();
}

void Dataset::first()
{
    requireOpen();
    checkBrowseMode();
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    scrolled();
}

void Dataset::last()
{
    requireOpen();
    checkBrowseMode();
    m_current = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    scrolled();
}

void Dataset::next()
{
    requireOpen();
    checkBrowseMode();
    if (m_current + 1 < m_rows.size()) {
        ++m_current;
        m_bof = false;
        m_eof = false;
        scrolled();
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    requireOpen();
    checkBrowseMode();
    if (m_current > 0) {
        --m_current;
        m_eof = false;
        m_bof = false;
        scrolled();
    } else {
        m_bof = true;
    }
}

void Dataset::moveTo(int row)
{
    requireOpen();
    if (row < 0 || row >= m_rows.size())
        return;
    if (row == m_current)
        return;
    // Leaving an untouched new record drops it and shifts the rows after it: find the
    // target again by its rowid.
    const qint64 target = m_rows[row].rowid;
    checkBrowseMode();
    if (target != 0) {
        for (int r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].rowid == target) {
                row = r;
                break;
            }
    }
    if (row >= m_rows.size())
        return;
    m_current = row;
    m_eof = m_bof = false;
    scrolled();
}

bool Dataset::locate(const QString &field, const QVariant &value)
{
    return locate(QStringList{field}, QVariantList{value});
}

bool Dataset::locate(const QStringList &fields, const QVariantList &values)
{
    requireOpen();
    checkBrowseMode();
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (int f = 0; f < fields.size() && match; ++f)
            match = valuesEqual(valueAt(r, fields[f]), values.value(f));
        if (match) {
            if (r != m_current) {
                m_current = r;
                m_eof = m_bof = false;
                scrolled();
            }
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- editing

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged();
}

void Dataset::requireOpen() const
{
    if (!isOpen())
        throw DatasetError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
}

void Dataset::requireRecord() const
{
    if (m_current < 0)
        throw DatasetError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
}

void Dataset::edit()
{
    requireOpen();
    if (isEditing())
        return;
    requireRecord();
    m_buffer = m_rows[m_current];
    m_assigned = QVector<bool>(m_columns.size(), false);
    m_modified = false;
    setState(Edit);
    Q_EMIT afterEdit();
}

void Dataset::startInsert(int at)
{
    requireOpen();
    checkBrowseMode();
    m_buffer = Row{};
    m_buffer.values.resize(m_columns.size());
    m_assigned = QVector<bool>(m_columns.size(), false);
    // A new detail row belongs to the master's current record.
    if (m_master && m_master->isOpen() && !m_master->isEmpty()) {
        for (int i = 0; i < m_detailFields.size(); ++i) {
            const int c = columnIndexOrThrow(m_detailFields[i]);
            m_buffer.values[c] = coerce(c, m_master->value(m_masterFields[i]));
            m_assigned[c] = true;
        }
    }
    m_insertAt = at;
    m_rows.insert(at, m_buffer);
    m_current = at;
    m_eof = m_bof = false;
    m_modified = false;
    setState(Insert);
    if (m_controlsDisabled == 0)
        Q_EMIT rowInserted(at);
    Q_EMIT newRecord();
    m_modified = false;
    Q_EMIT afterInsert();
    scrolled();
}

void Dataset::append() { startInsert(int(m_rows.size())); }

void Dataset::insert() { startInsert(m_current < 0 ? 0 : m_current); }

void Dataset::post()
{
    requireOpen();
    if (!isEditing() || m_posting)
        return;
    // A handler of this save that saves the master (or writes its link) comes back here
    // through the master's saving of its details: this save is already under way.
    m_posting = true;
    struct Posting
    {
        bool &flag;
        ~Posting() { flag = false; }
    } posting{m_posting};
    saveDetails();
    Q_EMIT beforePost();
    // The statement texts depend only on which columns were written: built once per set.
    QByteArray written(m_columns.size(), '0');
    QVariantList params;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_assigned[i])
            continue;
        written[i] = '1';
        params << m_buffer.values[i];
    }
    if (m_state == Insert) {
        QString &sql = m_insertSql[written];
        if (sql.isEmpty()) {
            QStringList cols, marks;
            for (int i = 0; i < m_columns.size(); ++i) {
                if (!m_assigned[i])
                    continue;
                cols << quoteIdent(m_columns[i]);
                marks << QStringLiteral("?");
            }
            sql = cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(quoteIdent(m_table))
                                 : QStringLiteral("insert into %1 (%2) values (%3)")
                                       .arg(quoteIdent(m_table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        m_db->exec(sql, params);
        // A conflict clause of the table (OR IGNORE) may store nothing: the last rowid is then
        // another row's.
        if (m_db->changes() == 0)
            throw DatasetError(QStringLiteral("Wiersza nie dodano: baza danych go pominęła (taki wiersz już istnieje)."));
        const qint64 rowid = m_db->lastInsertId();
        std::optional<Row> told = insertedRow(rowid);
        Row stored = told ? std::move(*told) : readRow(rowid);
        if (stored.rowid == 0) // no longer matches master or filter: keep what was written
            stored = m_buffer, stored.rowid = rowid;
        m_rows[m_insertAt] = stored;
        m_current = m_insertAt;
    } else {
        qint64 rowid = m_rows[m_current].rowid;
        if (!params.isEmpty()) {
            QString &sql = m_updateSql[written];
            if (sql.isEmpty()) {
                QStringList sets;
                for (int i = 0; i < m_columns.size(); ++i)
                    if (m_assigned[i])
                        sets << quoteIdent(m_columns[i]) + QStringLiteral(" = ?");
                sql = QStringLiteral("update %1 set %2 where rowid = ?").arg(quoteIdent(m_table), sets.join(QStringLiteral(", ")));
            }
            params << rowid;
            m_db->exec(sql, params);
            // Nothing matched: the row was deleted since it was read. Telling the user keeps
            // the edit on show instead of presenting values that were never stored.
            if (m_db->changes() == 0)
                throw DatasetError(QStringLiteral("Zmian nie zapisano: tego rekordu nie ma już w bazie danych "
                                                  "(został usunięty). Anuluj zmiany i odśwież widok."));
            if (m_integerKey >= 0 && m_assigned[m_integerKey] && !m_buffer.values[m_integerKey].isNull()) {
                learnTableFacts();
                if (m_rowidColumn >= 0)
                    rowid = m_buffer.values[m_rowidColumn].toLongLong();
            }
        }
        Row stored = readRow(rowid);
        if (stored.rowid == 0) // no longer matches master or filter: keep what was written
            stored = m_buffer, stored.rowid = rowid;
        m_rows[m_current] = stored;
    }
    m_insertAt = -1;
    m_modified = false;
    setState(Browse);
    notifyRow(m_current);
    Q_EMIT afterPost();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    // The dataset is consistent (Browse, row gone) before anyone is told: a grid that reacts
    // by moving the cursor must not find the dropped record still pending.
    const bool wasInsert = m_state == Insert;
    const int at = m_insertAt;
    m_insertAt = -1;
    m_modified = false;
    if (wasInsert) {
        m_rows.remove(at);
        if (m_current >= m_rows.size())
            m_current = int(m_rows.size()) - 1;
        m_eof = m_bof = m_rows.isEmpty();
    }
    setState(Browse);
    if (wasInsert) {
        if (m_controlsDisabled == 0)
            Q_EMIT rowRemoved(at);
    } else {
        notifyRow(m_current);
    }
    Q_EMIT afterCancel();
    if (wasInsert)
        scrolled();
}

// A detail's pending edit is saved before its master leaves the record the detail's rows
// belong to (a move, a post, a delete, a new value of a link field): a save that fails stops the
// master where it is, so no detail is left showing, or deleting, another master's rows.
void Dataset::saveDetails(const QString &masterField)
{
    const QList<QPointer<Dataset>> details = m_details;
    for (const QPointer<Dataset> &d : details) {
        if (!d || !d->isOpen())
            continue;
        if (!masterField.isEmpty() && !d->m_masterFields.contains(masterField, Qt::CaseInsensitive))
            continue;
        d->checkBrowseMode();
    }
}

void Dataset::checkBrowseMode()
{
    saveDetails();
    if (!isEditing())
        return;
    // Typing into a control puts the row into edit before the text reaches the row: without
    // it the row would count as unchanged and the typed text be dropped.
    Q_EMIT updateRecord();
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void Dataset::remove()
{
    requireOpen();
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (m_state == Edit)
        cancel();
    requireRecord();
    saveDetails();
    const int at = m_current;
    m_db->exec(QStringLiteral("delete from %1 where rowid = ?").arg(quoteIdent(m_table)), {m_rows[at].rowid});
    m_rows.remove(at);
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    m_eof = m_bof = m_rows.isEmpty();
    if (m_controlsDisabled == 0)
        Q_EMIT rowRemoved(at);
    Q_EMIT afterDelete();
    scrolled();
}

void Dataset::refresh()
{
    requireOpen();
    checkBrowseMode();
    const qint64 keep = m_current >= 0 ? m_rows[m_current].rowid : 0;
    load(keep);
    scrolled();
}

void Dataset::refreshRecord()
{
    requireOpen();
    if (m_current < 0)
        return;
    if (isEditing())
        cancel();
    if (m_current < 0)
        return;
    Row r = readRow(m_rows[m_current].rowid);
    if (r.rowid == 0) {
        // The record no longer exists or no longer belongs here.
        const int at = m_current;
        m_rows.remove(at);
        if (m_current >= m_rows.size())
            m_current = int(m_rows.size()) - 1;
        m_eof = m_bof = m_rows.isEmpty();
        if (m_controlsDisabled == 0)
            Q_EMIT rowRemoved(at);
        scrolled();
        return;
    }
    m_rows[m_current] = r;
    notifyRow(m_current);
}

void Dataset::disableControls() { ++m_controlsDisabled; }

void Dataset::enableControls()
{
    if (m_controlsDisabled > 0 && --m_controlsDisabled == 0) {
        Q_EMIT layoutReset();
    }
}

void Dataset::notifyReset()
{
    if (m_controlsDisabled == 0)
        Q_EMIT layoutReset();
}

void Dataset::notifyRow(int row)
{
    if (m_controlsDisabled == 0 && row >= 0)
        Q_EMIT rowChanged(row);
}

} // namespace kes
