#pragma once
// A table dataset: the in-memory view of one table, with a current record, an edit
// buffer and the events that the pages react to.
//
// Invariants:
//  - Rows are identified by the table's rowid, so a table whose `id` repeats
//    (a fertiliser code per client and year) is still updated one row at a time.
//  - In Edit and Insert state every read of the current record sees the edit buffer.
//  - A detail dataset always shows the rows whose link columns equal the master's
//    current values (none while a link value is empty); it follows the master at once.
//  - After an insert the dataset holds the row as stored: read back, or told from the
//    values written and the table's constant defaults where the engine keeps them as they
//    are (no trigger on the table when the dataset was opened, no conversion by the
//    column's type).
//  - Values reach SQL only as bound parameters. Identifiers come from the table's
//    own column list.
//  - The table's declared primary key is read-only (in most tables `id`; in the farm's
//    natural-fertiliser list `id_1`, where `id` is the writable fertiliser code).
#include "db/Database.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace kes {

class Dataset : public QObject
{
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    enum class FieldType { Integer, Float, Text, Blob, Lookup, Calculated };
    // How the engine converts a value stored in a column of a declared type.
    enum class Affinity : unsigned char { Integer, Text, Blob, Real, Numeric };

    struct Lookup
    {
        QString name;      // the non-stored field
        QString keyField;  // column of this dataset
        QPointer<Dataset> reference;
        QString referenceKey;
        QString referenceResult;
    };

    Dataset(Database *db, const QString &name, const QString &table, QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return m_name; }
    QString table() const { return m_table; }
    void setDatabase(Database *db) { m_db = db; }
    Database *database() const { return m_db; }

    // ---- definition (before or after opening; a change reloads an open dataset)
    // Fields to order by, each optionally followed by " desc"; a lookup field orders by the
    // value it shows.
    void setOrder(const QStringList &fields);
    QStringList order() const { return m_order; }
    void setMaster(Dataset *master, const QStringList &masterFields, const QStringList &detailFields);
    Dataset *master() const { return m_master; }
    // A fixed expression over this table's columns; values only through '?' parameters.
    void setFilter(const QString &expression, const QVariantList &params = {});
    QString filter() const { return m_filter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void addLookup(const Lookup &lookup);
    void addCalculated(const QString &name, std::function<QVariant(const Dataset &, int row)> compute);
    void setFieldReadOnly(const QString &field, bool readOnly);
    bool isFieldReadOnly(const QString &field) const;
    // When a field's reaction runs: OnChange only when the written value differs from the
    // one in the edit buffer; OnWrite at every write, an equal value included (a derived
    // value that also depends on catalogue figures is brought up to date by entering its
    // input again).
    enum class Trigger { OnChange, OnWrite };
    // Reaction run right after a field has been written in the edit buffer.
    void setFieldReaction(const QString &field, std::function<void(Dataset &)> reaction,
                          Trigger trigger = Trigger::OnChange);

    // ---- opening
    void open();
    void close();
    bool isOpen() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }

    // ---- fields
    QStringList fieldNames() const;          // stored columns then lookup and calculated fields
    QStringList columnNames() const { return m_columns; }
    bool hasField(const QString &field) const;
    FieldType fieldType(const QString &field) const;
    const Lookup *lookup(const QString &field) const;

    // ---- navigation
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty() && m_state != Insert; }
    int recNo() const { return m_current; } // 0-based, -1 when there is no record
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    bool locate(const QString &field, const QVariant &value);
    bool locate(const QStringList &fields, const QVariantList &values);

    // ---- values of the current record (edit buffer while editing)
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const;
    double asFloat(const QString &field) const;   // ConvertError on empty
    qint64 asInteger(const QString &field) const; // ConvertError on empty
    QString asString(const QString &field) const; // ConvertError on empty
    QString displayText(const QString &field) const; // "" for empty
    // Sets a field; starts editing when browsing. Runs the field's reaction (see Trigger),
    // then fieldChanged when the value differs.
    void setValue(const QString &field, const QVariant &value);
    bool isModified() const { return m_modified; }

    // Values of any row, for grids. In Edit/Insert the current row shows the buffer.
    QVariant valueAt(int row, const QString &field) const;
    qint64 rowIdAt(int row) const;

    // Items of a lookup field's reference: (key, result) pairs in the reference's order.
    QList<QPair<QVariant, QVariant>> lookupItems(const QString &field) const;

    // ---- editing
    void edit();
    void append();  // new record at the end
    void insert();  // new record before the current one
    void post();
    void cancel();
    void remove();
    // Posts a modified buffer, cancels an untouched one.
    void checkBrowseMode();

    void refresh();        // reload all rows, staying on the same record where possible
    void refreshRecord();  // reload the current record only

    // Suppresses grid notifications during bulk work (nesting allowed).
    void disableControls();
    void enableControls();

Q_SIGNALS:
    void stateChanged();
    void newRecord();
    void afterEdit();
    void afterInsert();
    // Before an edited row is saved or dropped on leaving it: controls write the input they
    // still hold (text typed and not yet confirmed) into the row.
    void updateRecord();
    void beforePost();
    void afterPost();
    void afterCancel();
    void afterDelete();
    void afterScroll();
    void afterOpen();
    void afterClose();
    void fieldChanged(const QString &field);
    // For item models.
    void layoutReset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);

private:
    struct Row
    {
        qint64 rowid = 0;
        QVector<QVariant> values;
    };

    // Where a field name points: a stored column, a lookup, a calculated field (-1 where
    // it is none of them). Names are resolved once; a reopened table or a new field
    // forgets what was resolved.
    struct FieldRef
    {
        int column = -1;
        int lookup = -1;
        int calculated = -1;
    };
    FieldRef resolve(const QString &field) const;
    void forgetFields() { m_fieldRefs.clear(); }
    int columnIndex(const QString &field) const { return resolve(field).column; }
    int columnIndexOrThrow(const QString &field) const;
    QVariant coerce(int column, const QVariant &value) const;
    QVariant rawValue(int row, int column) const;
    QVariant lookupValue(const Lookup &lk, const QVariant &key) const;
    QString selectSql(QVariantList *params, const QString &extraWhere = {}) const;
    QString buildSelectSql(bool unlinked, bool filtered, const QString &extraWhere) const;
    QString orderTerm(const QString &entry) const;
    void load(qint64 keepRowid);
    void loadFrom(const QString &sql, const QVariantList &params, qint64 keepRowid);
    Row readRow(qint64 rowid) const;
    std::optional<Row> insertedRow(qint64 rowid) const;
    // A column's own protection by its lower-cased name (set by the owner, or a primary key
    // not opened to input).
    bool nameReadOnly(const QString &lowerName) const;
    void setState(State s);
    void scrolled();
    void masterMoved();
    void startInsert(int at);
    void requireOpen() const;
    void saveDetails(const QString &masterField = QString());
    void requireRecord() const;
    void notifyReset();
    void notifyRow(int row);

    Database *m_db = nullptr;
    QString m_name;
    QString m_table;
    QStringList m_order;
    QPointer<Dataset> m_master;
    QList<QPointer<Dataset>> m_details; // the datasets following this one as their master
    QStringList m_masterFields;
    QStringList m_detailFields;
    QString m_filter;
    QVariantList m_filterParams;
    bool m_filtered = false;
    QList<Lookup> m_lookups;
    QList<QPair<QString, std::function<QVariant(const Dataset &, int)>>> m_calculated;
    struct Reaction
    {
        std::function<void(Dataset &)> run;
        Trigger trigger = Trigger::OnChange;
    };
    QStringList keyColumns() const;
    QHash<QString, Reaction> m_reactions; // key: lower-case field
    QStringList m_readOnly;               // lower-case, set by the owner
    QStringList m_writable;               // lower-case key columns the owner opened to input
    mutable QStringList m_keyColumns;     // lower-case primary key of the table, once read
    mutable bool m_keyKnown = false;
    int m_integerKey = -1; // the table's sole key, when declared INTEGER
    void learnTableFacts() const;
    mutable bool m_tableFactsKnown = false;
    mutable int m_rowidColumn = -1; // the column that is the table's rowid (an INTEGER PRIMARY KEY), if any
    // What an insert stores, told without reading the row back: per column its type's
    // affinity and its default as stored (none: an expression, or a constant the column
    // converts). Off for a table with triggers, or once a told row differed from the row
    // read back (the first told row of each opening is checked).
    QVector<Affinity> m_affinities;
    QVector<std::optional<QVariant>> m_defaults;
    QVector<bool> m_notNull;
    mutable bool m_tellsInsertedRow = false;
    mutable bool m_insertedRowChecked = false;

    State m_state = Inactive;
    QStringList m_columns;
    QStringList m_lowerColumns;             // the same names lower-cased, for the owner's settings
    QString m_columnList;                   // quoted columns for the selects, set at open
    mutable QHash<QString, QString> m_selectSql; // by master link, filter and extra condition
    QHash<QByteArray, QString> m_insertSql; // by the written columns ('1' per column)
    QHash<QByteArray, QString> m_updateSql;
    QVector<FieldType> m_types;
    mutable QHash<QString, FieldRef> m_fieldRefs;
    // The statement that reads one row back by its rowid after each post: kept between
    // posts (reset after each read, so it holds no read transaction), prepared again when
    // its text or the connection changes.
    mutable std::optional<Statement> m_readBack;
    mutable QString m_readBackSql;
    QVector<Row> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    Row m_buffer;
    QVector<bool> m_assigned;
    bool m_modified = false;
    bool m_posting = false;
    int m_insertAt = -1;
    int m_controlsDisabled = 0;
    bool m_pendingReset = false;
    int m_reactionDepth = 0;
    // What the rows in memory were read from: the select with its values, the master's
    // load it followed and the connection's counts of written rows and rollbacks at the time.
    struct LoadedFrom
    {
        QString sql;
        QVariantList params;
        int masterLoads = -1;
        qint64 changes = -1;
        qint64 rollbacks = -1;
    };
    LoadedFrom m_loaded;
    int m_loads = 0; // times the rows were read
};

} // namespace kes
