#pragma once
// The shared query: a statement text assembled by the caller, named parameters bound
// by value, then executed (changes, several ";"-separated statements in order) or opened
// (a SELECT whose rows are all fetched at once and read by column name).
#include "db/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kes {

class Query
{
public:
    explicit Query(Database *db = nullptr) : m_db(db) {}
    void setDatabase(Database *db) { m_db = db; }
    Database *database() const { return m_db; }
    // A read-only query refuses any statement that could change the database.
    void setReadOnly(bool on) { m_readOnly = on; }

    void close();
    void clearSql();
    void addSql(const QString &line);
    void setSql(const QString &text);
    QString sql() const { return m_lines.join(QLatin1Char('\n')); }
    // Named parameter ":name" (given without the colon).
    void setParam(const QString &name, const QVariant &value);

    // Runs every statement of the text in order; stops at the first failure and throws.
    void execSql();
    // Runs a single SELECT and keeps all its rows; the first row is current.
    void open();
    bool isOpen() const { return m_open; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_pos >= m_rows.size(); }
    void first() { m_pos = 0; }
    void next() { if (m_pos < m_rows.size()) ++m_pos; }
    QStringList fieldNames() const { return m_fields; }
    // Value of the current row; throws DatasetError for an unknown column or no row.
    QVariant fieldByName(const QString &name) const;
    QVariant valueAt(int row, int column) const { return m_rows.value(row).value(column); }
    const QList<QVariantList> &rows() const { return m_rows; }

private:
    void bindNamed(Statement &st);
    Database *m_db = nullptr;
    bool m_readOnly = false;
    QStringList m_lines;
    QHash<QString, QVariant> m_params;
    bool m_open = false;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_pos = 0;
    qsizetype m_lastCount = 0; // rows of the last open: room made for as many before reading
};

} // namespace kes
