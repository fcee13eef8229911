#include "db/Database.h"

#include "Utils_prog.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace kes {

QString describeException(const std::exception &e)
{
    if (auto *err = dynamic_cast<const Error *>(&e))
        return err->logText();
    return QStringLiteral("Exception error, message: ") + QString::fromUtf8(e.what());
}

// ---------------------------------------------------------------- StatementCache

// Idle prepared statements of one connection by their text; at most one per text, the least
// recently returned ones finalised first once the cache is full.
struct StatementCache
{
    struct Entry
    {
        sqlite3_stmt *stmt = nullptr;
        quint64 used = 0;
    };
    static constexpr int Capacity = 160;
    QHash<QString, Entry> idle;
    quint64 tick = 0;

    ~StatementCache() { clear(); }

    sqlite3_stmt *take(const QString &sql)
    {
        const auto it = idle.find(sql);
        if (it == idle.end())
            return nullptr;
        sqlite3_stmt *stmt = it->stmt;
        idle.erase(it);
        return stmt;
    }

    void put(const QString &sql, sqlite3_stmt *stmt)
    {
        // A statement ended by an error reports it again on reset: the error was raised
        // when it happened, the statement itself is ready for the next run.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        // One lookup of the text (long selects cost more to hash than to run).
        Entry &slot = idle[sql];
        if (slot.stmt) { // a second one with the same text, lent out while nested
            sqlite3_finalize(stmt);
            return;
        }
        slot = Entry{stmt, ++tick};
        if (idle.size() > Capacity) { // the new one is the most recent: never the oldest
            auto oldest = idle.begin();
            for (auto it = idle.begin(); it != idle.end(); ++it)
                if (it->used < oldest->used)
                    oldest = it;
            sqlite3_finalize(oldest->stmt);
            idle.erase(oldest);
        }
    }

    void clear()
    {
        for (const Entry &e : std::as_const(idle))
            sqlite3_finalize(e.stmt);
        idle.clear();
    }
};

// ---------------------------------------------------------------- Statement

Statement::Statement(Database &db, const QString &sql) : Statement(db, sql, nullptr) {}

Statement::Statement(Database &db, const QString &sql, bool *wholeText) : m_db(&db), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.raise(rc);
    }
    if (!m_stmt)
        throw DatabaseError(QStringLiteral("Empty statement"));
    if (wholeText)
        *wholeText = QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty();
}

Statement::~Statement() { release(); }

void Statement::release()
{
    if (!m_stmt)
        return;
    // A connection already closed leaves no cache: the handle is finalised here.
    if (const std::shared_ptr<StatementCache> cache = m_cache.lock())
        cache->put(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_cache(std::move(other.m_cache))
{
    other.m_stmt = nullptr;
    other.m_cache.reset();
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_cache = std::move(other.m_cache);
        other.m_stmt = nullptr;
        other.m_cache.reset();
    }
    return *this;
}

void Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_stmt, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t = value.toDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db->raise(rc, QStringLiteral("bind %1").arg(index));
}

void Statement::bind(const QString &name, const QVariant &value)
{
    for (const char *prefix : {":", "@", "$"}) {
        const QByteArray key = QByteArray(prefix) + name.toUtf8();
        const int idx = sqlite3_bind_parameter_index(m_stmt, key.constData());
        if (idx > 0) {
            bind(idx, value);
            return;
        }
    }
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void Statement::bindAll(const QVariantList &values)
{
    if (values.size() != parameterCount())
        throw DatabaseError(QStringLiteral("Statement expects %1 parameters, %2 given")
                                .arg(parameterCount())
                                .arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

void Statement::bindDouble(int index, double value)
{
    if (const int rc = sqlite3_bind_double(m_stmt, index, value); rc != SQLITE_OK)
        m_db->raise(rc, QStringLiteral("bind %1").arg(index));
}

void Statement::bindInt64(int index, qint64 value)
{
    if (const int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        m_db->raise(rc, QStringLiteral("bind %1").arg(index));
}

void Statement::bindNull(int index)
{
    if (const int rc = sqlite3_bind_null(m_stmt, index); rc != SQLITE_OK)
        m_db->raise(rc, QStringLiteral("bind %1").arg(index));
}

void Statement::bindText(int index, const QString &value)
{
    const QByteArray t = value.toUtf8();
    if (const int rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT); rc != SQLITE_OK)
        m_db->raise(rc, QStringLiteral("bind %1").arg(index));
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(m_stmt); }

QString Statement::parameterName(int index) const
{
    const char *name = sqlite3_bind_parameter_name(m_stmt, index);
    return name ? QString::fromUtf8(name + 1) : QString();
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db->raise(rc);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::isOn(const Database &db) const { return m_stmt && sqlite3_db_handle(m_stmt) == db.handle(); }

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Statement::value(int i) const
{
    // The column's value taken once (each sqlite3_column_* call locks the connection), then
    // read in its own type: no conversion happens, so reading it cannot fail or allocate in
    // the engine. The value stays valid until the statement steps or is reset.
    sqlite3_value *v = sqlite3_column_value(m_stmt, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

QVariant Statement::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DatasetError(QStringLiteral("Field '%1' not found").arg(name));
    return value(i);
}

bool Statement::isReadOnly() const { return sqlite3_stmt_readonly(m_stmt) != 0; }

QVariantMap Statement::row() const
{
    QVariantMap map;
    for (int i = 0; i < columnCount(); ++i)
        map.insert(columnName(i), value(i));
    return map;
}

// ---------------------------------------------------------------- Database

double statementRound(double x, int decimals)
{
    if (!std::isfinite(x))
        return x;
    // From 10^15 on a double has no decimal digits within the 15 significant ones.
    if (std::fabs(x) >= 1e15)
        return decimals == 0 ? std::round(x) : x;
    return roundTo(x, decimals);
}

namespace {

// round(X) and round(X, N) of the statements, rounding as the program rounds everywhere
// else: half away from zero on the decimal value of X (so 2.675 gives 2.68 although its
// binary value lies just below the half). The engine's own round decides on the binary
// value and would make a statement and the screen differ in the last digit.
void sqlRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    int decimals = 0;
    if (argc == 2) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
            return;
        decimals = std::clamp(sqlite3_value_int(argv[1]), 0, 30);
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    sqlite3_result_double(ctx, statementRound(sqlite3_value_double(argv[0]), decimals));
}

// What the user reads of an engine failure that has a cause outside the program (the disk,
// the file, another program); the engine's own words follow it in brackets.
const char *causeOf(int primaryCode)
{
    switch (primaryCode) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "Plik bazy danych jest zablokowany przez inny program. Zamknij program, który korzysta z bazy "
               "(np. kopię zapasową lub przeglądarkę bazy), i spróbuj ponownie.";
    case SQLITE_FULL:
        return "Brak miejsca na dysku: zapis do bazy danych nie powiódł się. Zwolnij miejsce na dysku i spróbuj ponownie.";
    case SQLITE_READONLY:
        return "Zapis do bazy danych nie powiódł się: plik bazy danych albo jego folder jest tylko do odczytu. "
               "Sprawdź uprawnienia do folderu programu i spróbuj ponownie.";
    case SQLITE_IOERR:
        return "Błąd odczytu lub zapisu pliku bazy danych na dysku.";
    case SQLITE_CANTOPEN:
        return "Nie można otworzyć pliku bazy danych.";
    case SQLITE_NOTADB:
        return "Plik bazy danych jest uszkodzony, nie jest bazą programu albo zaszyfrowano go innym hasłem.";
    case SQLITE_CORRUPT:
        return "Plik bazy danych jest uszkodzony.";
    case SQLITE_NOMEM:
        return "Zabrakło pamięci operacyjnej.";
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<Database> Database::openImpl(const QString &path, const QByteArray &key, int flags)
{
    sqlite3 *handle = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &handle, flags, nullptr);
    std::unique_ptr<Database> db(new Database(handle, path));
    if (rc != SQLITE_OK)
        db->raise(rc, path.isEmpty() ? QString() : QStringLiteral("unable to open database file \"%1\"").arg(path));
    sqlite3_extended_result_codes(handle, 1);
    // Another program reading the file (a backup, a viewer) holds its lock only briefly:
    // wait for it a few seconds before a statement gives up.
    sqlite3_busy_timeout(handle, DefaultBusyTimeoutMs);
    // Every rollback of a whole transaction, the engine's own after a failure among them.
    sqlite3_rollback_hook(
        handle, [](void *count) { ++*static_cast<qint64 *>(count); }, &db->m_rollbacks);
    // The key goes through the API, never through statement text.
    rc = sqlite3_key(handle, key.constData(), int(key.size()));
    if (rc != SQLITE_OK)
        db->raise(rc);
    // Whole-file AES-128: the cipher is chosen right after the key, before any page is read.
    db->execBatch(QStringLiteral("PRAGMA cipher = 'aes-128-cbc'"));
    // Reading the schema proves the key: a wrong key or a foreign file fails here.
    db->scalar(QStringLiteral("select count(*) from sqlite_master"));
    for (int argc : {1, 2}) {
        rc = sqlite3_create_function(handle, "round", argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlRound,
                                     nullptr, nullptr);
        if (rc != SQLITE_OK)
            db->raise(rc);
    }
    return db;
}

std::unique_ptr<Database> Database::open(const QString &path, const QByteArray &key)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw DatabaseError(QStringLiteral("Nie znaleziono pliku bazy danych „%1”. (unable to open database file \"%1\")")
                                .arg(QDir::toNativeSeparators(path)),
                            SQLITE_CANTOPEN);
    return openImpl(path, key, SQLITE_OPEN_READWRITE);
}

std::unique_ptr<Database> Database::create(const QString &path, const QByteArray &key)
{
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("database file \"%1\" already exists").arg(path), SQLITE_CANTOPEN);
    return openImpl(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Database::Database(sqlite3 *db, const QString &path)
    : m_db(db), m_path(path), m_cache(std::make_shared<StatementCache>())
{
}

Database::~Database()
{
    // The kept statements go first; one still lent out is finalised by its Statement,
    // the engine keeps the connection until then.
    m_cache.reset();
    if (m_db)
        sqlite3_close_v2(m_db);
}

bool Database::cacheable(const QString &sql) const
{
    if (m_readOnlyDepth > 0)
        return false;
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    const QStringView rest = QStringView(sql).mid(i);
    for (const char *word : {"select", "insert", "update", "delete", "with", "replace"}) {
        const QLatin1String w(word);
        if (rest.size() > w.size() && rest.startsWith(w, Qt::CaseInsensitive) && !rest.at(w.size()).isLetterOrNumber()
            && rest.at(w.size()) != QLatin1Char('_'))
            return true;
    }
    return false;
}

Statement Database::prepare(const QString &sql)
{
    const bool keep = cacheable(sql);
    if (keep) {
        if (sqlite3_stmt *idle = m_cache->take(sql)) {
            Statement st(*this, idle);
            st.m_sql = sql;
            st.m_cache = m_cache;
            return st;
        }
    }
    bool wholeText = false;
    Statement st(*this, sql, &wholeText);
    // Only the statement of a text of one is kept: forEachStatement takes a kept statement
    // for its whole text, and would run the first of several alone.
    if (keep && wholeText)
        st.m_cache = m_cache;
    return st;
}

void Database::clearStatementCache() { m_cache->clear(); }

int Database::cachedStatementCount() const { return int(m_cache->idle.size()); }

void Database::raise(int rc, const QString &context) const
{
    QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (msg.isEmpty() || msg == QLatin1String("not an error"))
        msg = QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty())
        msg = context + QStringLiteral(": ") + msg;
    const int primary = rc & 0xff;
    if (const char *cause = causeOf(primary))
        msg = QString::fromUtf8(cause) + QStringLiteral(" (") + msg + QLatin1Char(')');
    else if (primary == SQLITE_AUTH || msg.startsWith(QLatin1String("not authorized")))
        msg = QStringLiteral("Zapytanie może tylko odczytywać dane (") + msg + QLatin1Char(')');
    throw DatabaseError(msg, rc);
}

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

void Database::exec(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    while (st.step()) {
    }
}

void Database::execBatch(const QString &sqlText)
{
    forEachStatement(sqlText, [](Statement &st) {
        while (st.step()) {
        }
    });
}

void Database::forEachStatement(const QString &sqlText, const std::function<void(Statement &)> &run)
{
    // A text of one statement, run before, comes from the cache.
    if (cacheable(sqlText)) {
        if (sqlite3_stmt *idle = m_cache->take(sqlText)) {
            Statement st(*this, idle);
            st.m_sql = sqlText;
            st.m_cache = m_cache;
            run(st);
            return;
        }
    }
    const QByteArray text = sqlText.toUtf8();
    const char *tail = text.constData();
    const char *end = tail + text.size();
    while (tail < end) {
        sqlite3_stmt *raw = nullptr;
        const char *next = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, tail, int(end - tail), &raw, &next);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(raw);
            raise(rc);
        }
        const bool first = tail == text.constData();
        tail = next;
        if (!raw) // whitespace or a comment only
            continue;
        Statement st(*this, raw);
        // The only statement of its text is kept for the next run of the same text.
        if (first && QByteArrayView(tail, end - tail).trimmed().isEmpty() && cacheable(sqlText)) {
            st.m_sql = sqlText;
            st.m_cache = m_cache;
        }
        run(st);
    }
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.step() ? st.value(0) : QVariant();
}

QList<QVariantMap> Database::selectAll(const QString &sql, const QVariantList &params)
{
    Statement st = prepare(sql);
    st.bindAll(params);
    QList<QVariantMap> rows;
    while (st.step())
        rows.append(st.row());
    return rows;
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

int Database::changes() const { return sqlite3_changes(m_db); }

qint64 Database::totalChanges() const { return sqlite3_total_changes(m_db); }

bool Database::tableExists(const QString &table)
{
    return scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ? collate nocase"),
                  {table})
               .toInt() > 0;
}

QStringList Database::columns(const QString &table)
{
    // PRAGMA takes no parameters: the table name is quoted as an identifier.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    Statement st(*this, QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    QStringList names;
    while (st.step())
        names << st.value(QStringLiteral("name")).toString();
    return names;
}

// ---------------------------------------------------------------- ReadOnlyScope

namespace {

int readOnlyAuthorizer(void *, int action, const char *, const char *arg2, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION: {
        // arg2 is the function's name. The key and export functions of the cipher and
        // extension loading act on files, not on values.
        const QByteArray name = QByteArray(arg2 ? arg2 : "").toLower();
        if (name.startsWith("sqlcipher") || name == "load_extension" || name == "fts3_tokenizer")
            return SQLITE_DENY;
        return SQLITE_OK;
    }
    default:
        return SQLITE_DENY;
    }
}

} // namespace

ReadOnlyScope::ReadOnlyScope(Database &db) : m_db(db)
{
    // Kept statements were checked by no guard: none is handed out while this one lives.
    ++db.m_readOnlyDepth;
    sqlite3_set_authorizer(db.handle(), readOnlyAuthorizer, nullptr);
}

ReadOnlyScope::~ReadOnlyScope()
{
    sqlite3_set_authorizer(m_db.handle(), nullptr, nullptr);
    --m_db.m_readOnlyDepth;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    static int counter = 0;
    if (sqlite3_get_autocommit(db.handle())) {
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_savepoint = QStringLiteral("sp_%1").arg(++counter);
        db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } else {
            m_db.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
            ++m_db.m_rollbacks; // the engine's hook sees only whole transactions
            m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
        }
    } catch (...) {
        // A failed rollback leaves the engine's own rollback on close.
    }
}

void Transaction::commit()
{
    m_db.exec(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
}

} // namespace kes
