#pragma once
// Thin RAII layer over the SQLCipher C API.
//
// Invariants:
//  - A Database owns one open connection; it is keyed before any other statement runs.
//  - Statement finalises its handle in its destructor; it is move-only.
//  - Values are always bound as parameters; statement texts come from code, never from input.
//  - Every connection waits a few seconds for another program's lock, and its SQL round()
//    rounds as roundTo does (half away from zero on the decimal value).
//  - Statements from Database::prepare are kept by their text and handed out again, reset
//    and with their values cleared; only a text of one statement is kept. A statement is
//    lent to one user at a time: asking for a text whose statement is still in use (a loop
//    over rows that runs the same text inside) prepares a fresh one. Only plain reads and
//    writes are kept (SELECT, WITH, INSERT, REPLACE, UPDATE, DELETE): a PRAGMA may act while
//    it is prepared and transaction control is cheap to prepare. Under a ReadOnlyScope
//    nothing is taken from or put into the cache, so every statement is checked by the
//    read-only guard when it is prepared. The engine prepares a kept statement again by
//    itself after a schema change (a migration, a restored backup, ATTACH); the kept
//    statements are finalised before the connection closes, and a statement still lent out
//    when the connection goes is finalised by its user.
#include "db/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kes {

class Database;
struct StatementCache;

class Statement
{
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // 1-based positional binding, as in "?" placeholders.
    void bind(int index, const QVariant &value);
    // Named binding: ":name", "@name" or "$name" placeholders; name given without prefix.
    void bind(const QString &name, const QVariant &value);
    void bindAll(const QVariantList &values);
    // Typed binding without a QVariant, for loops that write thousands of rows.
    void bindDouble(int index, double value);
    void bindInt64(int index, qint64 value);
    void bindNull(int index);
    // Text as the engine stores it (UTF-8); a null QString is bound as '' as bind() does.
    void bindText(int index, const QString &value);
    int parameterCount() const;
    // Name of the 1-based parameter without its ':', '@' or '$'; empty for '?'.
    QString parameterName(int index) const;

    // Runs one step; true while a row is available.
    bool step();
    void reset();

    // A statement from the cache names the columns of its last run until it steps: when the
    // schema changed meanwhile the engine prepares it again at the first step. Columns are
    // asked for after that.
    int columnCount() const;
    QString columnName(int i) const;
    int columnIndex(const QString &name) const; // case-insensitive, -1 when absent
    QVariant value(int i) const;
    QVariant value(const QString &name) const;  // throws DatasetError when absent
    QVariantMap row() const;
    // True when the statement cannot change the database (a SELECT).
    bool isReadOnly() const;
    // The engine's statement: the same handle again means a statement was reused.
    sqlite3_stmt *handle() const { return m_stmt; }
    // True when the statement was prepared on that connection.
    bool isOn(const Database &db) const;

private:
    friend class Database;
    Statement(Database &db, sqlite3_stmt *prepared) : m_db(&db), m_stmt(prepared) {}
    // Tells through `wholeText` whether the statement took the whole text (nothing but
    // spaces after it), or only the first of several.
    Statement(Database &db, const QString &sql, bool *wholeText);
    // Gives the handle back to its cache, or finalises it.
    void release();
    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    std::weak_ptr<StatementCache> m_cache; // set when the handle goes back to a cache
};

// round(X, N) of the statements for a number X (every connection replaces the engine's own
// round with this): for work that sums in code what a statement would sum.
double statementRound(double x, int decimals);

class Database
{
public:
    // Opens an existing file and unlocks it with the key; never creates a file.
    // Throws DatabaseError when the file is missing, foreign, damaged or the key is wrong.
    static std::unique_ptr<Database> open(const QString &path, const QByteArray &key);
    // Creates a new encrypted, empty database file (fails if the file exists).
    static std::unique_ptr<Database> create(const QString &path, const QByteArray &key);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // A statement for one SQL text, from the cache when an idle one with that text is there
    // (see the invariants above); throws DatabaseError when the text does not compile.
    Statement prepare(const QString &sql);
    // Finalises the kept statements (they are prepared again when next asked for).
    void clearStatementCache();
    // Number of statements kept idle in the cache.
    int cachedStatementCount() const;

    // One statement with bound values.
    void exec(const QString &sql, const QVariantList &params = {});
    // Several ";"-separated statements run in order; stops at the first failing one and throws.
    // Statements before the failure stay done: each commits on its own.
    void execBatch(const QString &sqlText);
    // Prepares the statements of a ";"-separated text one after another and hands each to
    // `run` before the next is prepared (so a statement may rely on the ones before it).
    void forEachStatement(const QString &sqlText, const std::function<void(Statement &)> &run);
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    QList<QVariantMap> selectAll(const QString &sql, const QVariantList &params = {});

    qint64 lastInsertId() const;
    int changes() const;
    // Rows written (inserted, updated, deleted) on this connection since it opened.
    qint64 totalChanges() const;
    // Transactions and savepoints rolled back on this connection since it opened: rows read
    // before a rollback may be gone although totalChanges() stayed the same.
    qint64 rollbacks() const { return m_rollbacks; }
    bool tableExists(const QString &table);
    // Column names of a table in their declared order.
    QStringList columns(const QString &table);

    // How long a statement waits for another program's lock on the file before it fails
    // with the "locked" message; set on every connection when it opens.
    static constexpr int DefaultBusyTimeoutMs = 5000;
    void setBusyTimeout(int milliseconds);

    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }
    [[noreturn]] void raise(int rc, const QString &context = {}) const;

private:
    friend class ReadOnlyScope;
    friend class Transaction;
    Database(sqlite3 *db, const QString &path);
    static std::unique_ptr<Database> openImpl(const QString &path, const QByteArray &key, int flags);
    // Kept statements go with their text; a text that may act while prepared is not kept.
    bool cacheable(const QString &sql) const;
    sqlite3 *m_db = nullptr;
    QString m_path;
    std::shared_ptr<StatementCache> m_cache;
    int m_readOnlyDepth = 0;
    qint64 m_rollbacks = 0;
};

// While it lives, statements prepared and run on the connection may only read: SELECT,
// reading tables and ordinary functions. PRAGMA (the key and cipher ones among them),
// ATTACH, transactions, writes, schema changes and the functions that export or re-key the
// file are refused when the statement is prepared, before the engine acts on any of them.
// For statement texts that do not come from the program (report query files).
class ReadOnlyScope
{
public:
    explicit ReadOnlyScope(Database &db);
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope &) = delete;
    ReadOnlyScope &operator=(const ReadOnlyScope &) = delete;

private:
    Database &m_db;
};

// BEGIN IMMEDIATE on entry, rollback in the destructor unless commit() ran.
// Nested scopes use savepoints.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    QString m_savepoint;
    bool m_done = false;
};

} // namespace kes
