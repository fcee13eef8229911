#include "db/Query.h"

#include <optional>


namespace kes {

void Query::close()
{
    m_open = false;
    m_fields.clear();
    m_rows.clear();
    m_pos = 0;
}

void Query::clearSql()
{
    close();
    m_lines.clear();
    m_params.clear();
}

void Query::addSql(const QString &line) { m_lines << line; }

void Query::setSql(const QString &text)
{
    clearSql();
    m_lines << text;
}

void Query::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toLower(), value); }

void Query::bindNamed(Statement &st)
{
    // Parameter names match without regard to case (":D" and ":d" are one parameter).
    for (int i = 1; i <= st.parameterCount(); ++i) {
        const QString name = st.parameterName(i).toLower();
        if (!name.isEmpty() && m_params.contains(name))
            st.bind(i, m_params.value(name));
    }
}

void Query::execSql()
{
    if (!m_db)
        throw DatasetError(QStringLiteral("Query has no connection"));
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("This query cannot change the database"));
    close();
    m_db->forEachStatement(sql(), [this](Statement &st) {
        bindNamed(st);
        while (st.step()) {
        }
    });
}

void Query::open()
{
    if (!m_db)
        throw DatasetError(QStringLiteral("Query has no connection"));
    close();
    // A read-only query reads under the connection's read-only guard: some statements
    // (the cipher's PRAGMAs) act while they are prepared, before any check of the
    // prepared statement could refuse them.
    std::optional<ReadOnlyScope> guard;
    if (m_readOnly)
        guard.emplace(*m_db);
    // The same text opened again reuses its prepared statement (not under the guard).
    Statement st = m_db->prepare(sql());
    bindNamed(st);
    if (m_readOnly && !st.isReadOnly())
        throw DatabaseError(QStringLiteral("Statement would change the database"));
    // The columns are read after the first step: a statement kept from an earlier open is
    // prepared again by the engine at that step when the schema changed meanwhile (a column
    // added, a table replaced), and only then names the columns it now returns.
    bool more = st.step();
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        m_fields << st.columnName(i);
    m_rows.reserve(m_lastCount);
    for (; more; more = st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << st.value(i);
        m_rows << row;
    }
    m_lastCount = m_rows.size();
    m_open = true;
    m_pos = 0;
}

QVariant Query::fieldByName(const QString &name) const
{
    int col = -1;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0) {
            col = i;
            break;
        }
    if (col < 0)
        throw DatasetError(QStringLiteral("Field '%1' not found").arg(name));
    if (eof())
        return QVariant();
    return m_rows[m_pos][col];
}

} // namespace kes
