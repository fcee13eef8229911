#include "Utils_prog.h"
#include "db/Dataset.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <optional>

using namespace kes;

class TestDataset : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    int m_n = 0;

    void fixture()
    {
        m_db = Database::create(m_dir.filePath(QString("d%1.db").arg(++m_n)), "k");
        m_db->execBatch(R"(
            create table info (id integer primary key autoincrement, name text, id_year integer, id_woj integer,
                               chk_visible integer default 1);
            create table detail (id integer primary key autoincrement, id_info integer, id_year integer,
                                 qty real, note text);
            create table woj (id integer primary key, name text);
            create table codes (id integer not null, id_info integer, name text);
            create table fert (id_1 integer primary key autoincrement, id integer not null, name text);
            insert into woj values (2, 'Dolnośląskie'), (14, 'Mazowieckie');
            insert into info (name, id_year, id_woj) values ('Kowalski', 15, 14), ('O''Brien', 15, 2), ('Nowak 50%', 16, null);
            insert into info (name, id_year, chk_visible) values ('Ukryty', 15, 0);
            insert into detail (id_info, id_year, qty) values (1, 15, 1), (1, 15, 2), (1, 16, 7), (2, 15, 3), (3, 16, null);
            insert into codes values (1100, 1, 'a'), (1100, 2, 'b');
        )");
    }

private Q_SLOTS:
    void init() { fixture(); }

    void detailFollowsMasterAtOnce()
    {
        Dataset info(m_db.get(), "info", "info");
        info.setOrder({"id"});
        Dataset detail(m_db.get(), "detail", "detail");
        detail.setOrder({"id_info", "id_year", "qty"});
        detail.setMaster(&info, {"id", "id_year"}, {"id_info", "id_year"});
        detail.open(); // master closed: nothing matches
        QCOMPARE(detail.recordCount(), 0);
        info.open();
        QCOMPARE(detail.recordCount(), 2);
        info.next();
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.asFloat("qty"), 3.0);
        info.first();
        // Changing the year in the master's edit buffer switches the detail before saving.
        info.setValue("id_year", 16);
        QCOMPARE(info.state(), Dataset::Edit);
        QCOMPARE(detail.recordCount(), 1);
        QCOMPARE(detail.asFloat("qty"), 7.0);
        info.cancel();
        QCOMPARE(detail.recordCount(), 2);
        // A new detail row belongs to the master's client and year.
        detail.append();
        detail.setValue("qty", 9.5);
        detail.post();
        QCOMPARE(m_db->scalar("select id_info || '/' || id_year from detail where qty = 9.5").toString(), QString("1/15"));
        // A master record without a key has no details, not the orphans with empty links.
        m_db->exec("insert into detail (id_info, id_year, qty) values (null, null, 99)");
        info.append();
        QCOMPARE(detail.recordCount(), 0);
        info.cancel();
    }

    void filterBindsSearchText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("apostrophe") << "O'Br" << QStringList{"O'Brien"};
        QTest::newRow("percent literal") << "50%" << QStringList{"Nowak 50%"};
        QTest::newRow("percent alone") << "%" << QStringList{"Nowak 50%"};
        QTest::newRow("sql text") << "' or 1=1 --" << QStringList{};
        QTest::newRow("hidden found") << "Ukr" << QStringList{"Ukryty"};
    }
    void filterBindsSearchText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Dataset info(m_db.get(), "info", "info");
        info.setFilter("chk_visible = 1");
        info.setFiltered(true);
        info.open();
        QCOMPARE(info.recordCount(), 3);
        info.setFilter("name like ? escape '\\'", {likeContains(text)});
        QStringList names;
        for (int r = 0; r < info.recordCount(); ++r)
            names << info.valueAt(r, "name").toString();
        QCOMPARE(names, found);
        QCOMPARE(m_db->scalar("select count(*) from info").toInt(), 4);
    }

    void lookupShowsAndWritesTheKey()
    {
        Dataset woj(m_db.get(), "woj", "woj");
        woj.setOrder({"id"});
        woj.open();
        Dataset info(m_db.get(), "info", "info");
        info.addLookup({"name_woj", "id_woj", &woj, "id", "name"});
        info.open();
        QCOMPARE(info.value("name_woj").toString(), QString("Mazowieckie"));
        QCOMPARE(info.lookupItems("name_woj").size(), 2);
        info.setValue("name_woj", QString::fromUtf8("Dolnośląskie"));
        QCOMPARE(info.asInteger("id_woj"), 2);
        QVERIFY_THROWS_EXCEPTION(DatasetError, info.setValue("name_woj", "Atlantyda"));
        info.post();
        QCOMPARE(m_db->scalar("select id_woj from info where id = 1").toInt(), 2);
        info.moveTo(2); // no voivodeship: empty lookup
        QVERIFY(info.isNull("name_woj"));
        QVERIFY(info.isFieldReadOnly("name_woj") == false);
    }

    // The select texts and the field names are worked out once; a change of the definition
    // while open must be read with the new definition.
    void definitionChangesWhileOpen()
    {
        Dataset woj(m_db.get(), "woj", "woj");
        woj.setOrder({"id"});
        woj.open();
        Dataset info(m_db.get(), "info", "info");
        info.setOrder({"id"});
        info.open();
        const auto names = [&info] {
            QStringList n;
            for (int r = 0; r < info.recordCount(); ++r)
                n << info.valueAt(r, "name").toString();
            return n;
        };
        QCOMPARE(names(), (QStringList{"Kowalski", "O'Brien", "Nowak 50%", "Ukryty"}));
        info.setOrder({"name desc"});
        QCOMPARE(names(), (QStringList{"Ukryty", "O'Brien", "Nowak 50%", "Kowalski"}));
        QVERIFY(!info.hasField("name_woj"));
        info.addLookup({"name_woj", "id_woj", &woj, "id", "name"});
        QVERIFY(info.hasField("name_woj"));
        info.setOrder({"name_woj", "id"}); // by the shown name; no voivodeship first
        QCOMPARE(names(), (QStringList{"Nowak 50%", "Ukryty", "O'Brien", "Kowalski"}));
        QCOMPARE(info.valueAt(3, "name_woj").toString(), QString("Mazowieckie"));
        info.setFilter("chk_visible = 1");
        info.setFiltered(true);
        QCOMPARE(names(), (QStringList{"Nowak 50%", "O'Brien", "Kowalski"}));
        info.setFiltered(false);
        QCOMPARE(info.recordCount(), 4);
    }

    void reactionsAndEventOrder()
    {
        Dataset detail(m_db.get(), "detail", "detail");
        QStringList events;
        connect(&detail, &Dataset::stateChanged, this, [&] { events << "state"; });
        connect(&detail, &Dataset::newRecord, this, [&] {
            events << "new";
            detail.setValue("note", "default");
        });
        connect(&detail, &Dataset::afterInsert, this, [&] { events << "afterInsert"; });
        connect(&detail, &Dataset::afterEdit, this, [&] { events << "afterEdit"; });
        connect(&detail, &Dataset::beforePost, this, [&] { events << "beforePost"; });
        connect(&detail, &Dataset::afterPost, this, [&] { events << "afterPost"; });
        connect(&detail, &Dataset::afterDelete, this, [&] { events << "afterDelete"; });
        connect(&detail, &Dataset::afterScroll, this, [&] { events << "scroll"; });
        connect(&detail, &Dataset::fieldChanged, this, [&](const QString &f) { events << "changed:" + f; });
        detail.setFieldReaction("qty", [&](Dataset &ds) {
            events << "react:qty";
            ds.setValue("note", ds.isNull("qty") ? QString("-") : formatFloat("0.##", ds.asFloat("qty") * 2));
        });
        detail.open();
        events.clear();

        detail.append();
        QCOMPARE(events, (QStringList{"state", "new", "changed:note", "afterInsert", "scroll"}));
        events.clear();
        detail.setValue("qty", 1.25);
        QCOMPARE(detail.value("note").toString(), QString("2,5")); // reaction ran before anyone reads
        QCOMPARE(events, (QStringList{"react:qty", "changed:note", "changed:qty"}));
        events.clear();
        detail.post();
        QCOMPARE(events, (QStringList{"beforePost", "state", "afterPost"}));
        events.clear();
        detail.setValue("qty", 2); // starts editing by itself
        QCOMPARE(events.mid(0, 2), (QStringList{"state", "afterEdit"}));
        detail.post();
        events.clear();
        detail.remove();
        QCOMPARE(events, (QStringList{"afterDelete", "scroll"}));
    }

    void postCancelRefresh()
    {
        Dataset detail(m_db.get(), "detail", "detail");
        detail.setOrder({"id"});
        detail.open();
        QCOMPARE(detail.recordCount(), 5);
        detail.setValue("qty", 100);
        detail.cancel();
        QCOMPARE(detail.asFloat("qty"), 1.0);
        QCOMPARE(m_db->scalar("select qty from detail where id = 1").toDouble(), 1.0);
        detail.append();
        detail.cancel();
        QCOMPARE(detail.recordCount(), 5);
        detail.append();
        detail.checkBrowseMode(); // untouched new record is dropped, not stored
        QCOMPARE(m_db->scalar("select count(*) from detail").toInt(), 5);

        detail.moveTo(3);
        m_db->exec("update detail set qty = 42 where id = 4");
        m_db->exec("insert into detail (id_info, qty) values (9, 1)");
        detail.refreshRecord();
        QCOMPARE(detail.asFloat("qty"), 42.0);
        QCOMPARE(detail.recordCount(), 5);
        detail.refresh();
        QCOMPARE(detail.recordCount(), 6);
        QCOMPARE(detail.asInteger("id"), 4); // stays on the same record
        QVERIFY(detail.locate("qty", 7));
        QCOMPARE(detail.asInteger("id"), 3);
        QVERIFY(!detail.locate("qty", 12345));
    }

    // A detail reads its rows once per move of its master: opening the master reads them
    // once, a scroll that comes back to the same link with nothing written since keeps
    // them (the position goes back to the first row), anything written or a refresh of
    // the master reads them again.
    void detailReadsItsRowsOncePerMasterMove()
    {
        Dataset info(m_db.get(), "info", "info");
        info.setOrder({"id"});
        Dataset detail(m_db.get(), "detail", "detail");
        detail.setOrder({"qty"});
        detail.setMaster(&info, {"id", "id_year"}, {"id_info", "id_year"});
        detail.open();
        QSignalSpy reads(&detail, &Dataset::layoutReset);
        QSignalSpy scrolls(&detail, &Dataset::afterScroll);
        info.open();
        QCOMPARE(reads.count(), 1);
        QCOMPARE(detail.recordCount(), 2);
        detail.next();
        info.first(); // the same client
        QCOMPARE(reads.count(), 1);
        QCOMPARE(detail.recNo(), 0);
        QCOMPARE(scrolls.count(), 3); // open, the detail's own next, the master's first
        m_db->exec("insert into detail (id_info, id_year, qty) values (1, 15, 0.5)");
        info.first();
        QCOMPARE(reads.count(), 2);
        QCOMPARE(detail.recordCount(), 3);
        QCOMPARE(detail.asFloat("qty"), 0.5);
        info.next();
        QCOMPARE(reads.count(), 3);
        QCOMPARE(detail.recordCount(), 1);
        info.refresh();
        QCOMPARE(reads.count(), 4);
        // A row read inside a transaction or a savepoint that is then rolled back is gone
        // again, although no row was written since.
        for (const bool nested : {false, true}) {
            std::optional<Transaction> outer;
            if (nested)
                outer.emplace(*m_db);
            {
                Transaction tx(*m_db);
                m_db->exec("insert into detail (id_info, id_year, qty) values (1, 15, 0.25)");
                info.first();
                QCOMPARE(detail.recordCount(), 4);
            }
            info.first();
            QCOMPARE(detail.recordCount(), 3);
            if (outer)
                outer->commit();
        }
    }

    // The statements a dataset keeps (its insert, update and read-back) belong to the table
    // as it was opened: reopened after an upgrade step changed the table, it writes and
    // reads the new columns, the values the table fills in itself among them.
    void reopenedAfterTableChangeUsesTheNewColumns()
    {
        Dataset detail(m_db.get(), "detail", "detail");
        detail.setOrder({"id"});
        detail.open();
        detail.append();
        detail.setValue("qty", 5); // written columns: the fourth
        detail.post();
        detail.setValue("note", "n"); // written columns: the fifth
        detail.post();
        detail.close();
        // The same places now hold other columns.
        m_db->execBatch("alter table detail rename to detail_old;"
                        "create table detail (id integer primary key autoincrement, id_info integer, qty real,"
                        " note text, unit text default 't');"
                        "insert into detail (id, id_info, qty, note) select id, id_info, qty, note from detail_old;"
                        "drop table detail_old;");
        detail.open();
        QCOMPARE(detail.columnNames(), QStringList({"id", "id_info", "qty", "note", "unit"}));
        detail.append();
        detail.setValue("note", "m");
        detail.post();
        QCOMPARE(detail.value("unit").toString(), QString("t")); // read back with the new columns
        detail.setValue("unit", "kg");
        detail.post();
        detail.refresh();
        QCOMPARE(detail.recordCount(), 7);
        detail.last();
        QVERIFY(detail.isNull("qty"));
        QCOMPARE(detail.asString("note"), QString("m"));
        QCOMPARE(detail.asString("unit"), QString("kg"));
        QCOMPARE(m_db->scalar("select note || unit from detail order by id desc limit 1").toString(), QString("mkg"));
    }

    // A post reads its row back with a statement the dataset keeps between posts. Idle, it
    // must hold no read lock (another connection writes and commits meanwhile), and a
    // dataset moved to another connection reads back through that one, not the old one.
    void readBackStatementBetweenPosts()
    {
        const QString path = m_dir.filePath(QString("d%1.db").arg(m_n));
        auto first = Database::open(path, "k");
        Dataset detail(first.get(), "detail", "detail");
        detail.setOrder({"id"});
        detail.open();
        detail.append();
        detail.setValue("qty", 5);
        detail.post();
        QCOMPARE(detail.asFloat("qty"), 5.0);

        auto second = Database::open(path, "k");
        second->setBusyTimeout(0);
        second->exec("update detail set note = 'z' where qty = 5"); // would be refused under a read lock
        detail.refreshRecord();
        QCOMPARE(detail.asString("note"), QString("z"));

        detail.setDatabase(second.get());
        first.reset();
        Transaction tx(*second); // only that connection sees the change before the commit
        detail.setValue("note", "y");
        detail.post();
        QCOMPARE(detail.asString("note"), QString("y"));
        tx.commit();
        QCOMPARE(second->scalar("select note from detail where qty = 5").toString(), QString("y"));
    }

    void emptyValueRules()
    {
        Dataset detail(m_db.get(), "detail", "detail");
        detail.setOrder({"qty"});
        detail.open();
        QVERIFY(detail.isNull("qty")); // empty orders below every number
        QVERIFY_THROWS_EXCEPTION(ConvertError, detail.asFloat("qty"));
        QVERIFY_THROWS_EXCEPTION(ConvertError, detail.asString("note"));
        detail.moveTo(1);
        detail.setValue("qty", "");
        QVERIFY(detail.isNull("qty"));
        detail.setValue("qty", "12,5");
        QCOMPARE(detail.asFloat("qty"), 12.5);
        QVERIFY_THROWS_EXCEPTION(ConvertError, detail.setValue("qty", "dwanaście"));
        QVERIFY_THROWS_EXCEPTION(DatasetError, detail.setValue("id", 77));
        QVERIFY_THROWS_EXCEPTION(DatasetError, detail.value("no_such_field"));
    }

    void rowsWithRepeatedIdAreUpdatedOneAtATime()
    {
        Dataset codes(m_db.get(), "codes", "codes");
        codes.setOrder({"id_info"});
        codes.open();
        codes.moveTo(1);
        codes.setValue("name", "changed");
        codes.post();
        QCOMPARE(m_db->scalar("select group_concat(name) from (select name from codes order by id_info)").toString(),
                 QString("a,changed"));
        codes.remove();
        QCOMPARE(m_db->scalar("select count(*) from codes").toInt(), 1);
    }

    // The read-only key is the table's own primary key: where `id` is a code and the key is
    // another column, the code is written like any other field.
    void keyOfTheTableIsReadOnly()
    {
        Dataset fert(m_db.get(), "fert", "fert");
        QVERIFY(fert.isFieldReadOnly("id_1")); // known before opening, for controls bound early
        QVERIFY(!fert.isFieldReadOnly("id"));
        fert.open();
        fert.append();
        fert.setValue("id", 12001);
        fert.setValue("name", "Obornik");
        fert.post();
        QCOMPARE(m_db->scalar("select id from fert").toInt(), 12001);
        fert.setValue("id", 9123);
        fert.post();
        QCOMPARE(m_db->scalar("select id from fert").toInt(), 9123);
        QVERIFY_THROWS_EXCEPTION(DatasetError, fert.setValue("id_1", 5));

        Dataset codes(m_db.get(), "codes", "codes"); // no declared key: nothing is the key
        codes.open();
        QVERIFY(!codes.isFieldReadOnly("id"));
        Dataset detail(m_db.get(), "detail", "detail");
        detail.open();
        QVERIFY(detail.isFieldReadOnly("id"));
        detail.setFieldReadOnly("id", false); // an owner may still open its key to input
        QVERIFY(!detail.isFieldReadOnly("id"));
    }

    // A detail's pending edit is saved before its master leaves the rows it belongs to: a
    // save the database refuses stops the master where it is, and no detail is left showing
    // (or deleting) the previous master's rows.
    void detailSavedBeforeMasterLeaves()
    {
        m_db->execBatch("create table checked (id integer primary key, id_info integer, id_year integer,"
                        " qty real check (qty >= 0));"
                        "insert into checked (id_info, id_year, qty) values (1, 15, 1), (2, 15, 2);");
        Dataset info(m_db.get(), "info", "info");
        info.setOrder({"id"});
        Dataset strict(m_db.get(), "checked", "checked");
        Dataset other(m_db.get(), "detail", "detail");
        for (Dataset *d : {&strict, &other})
            d->setMaster(&info, {"id", "id_year"}, {"id_info", "id_year"});
        strict.open();
        other.open();
        info.open();
        QSignalSpy scrolled(&info, &Dataset::afterScroll);

        const auto refused = [&](const std::function<void()> &leave) {
            strict.setValue("qty", -5);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, leave());
            QCOMPARE(info.asInteger("id"), 1);
            QCOMPARE(strict.state(), Dataset::Edit);
            QCOMPARE(strict.asFloat("qty"), -5.0);
            QCOMPARE(other.asInteger("id_info"), 1);
            strict.cancel();
        };
        refused([&] { info.next(); });
        refused([&] { info.last(); });
        refused([&] { info.locate("id", 2); });
        refused([&] { info.setValue("id_year", 16); });
        refused([&] { info.remove(); });
        QCOMPARE(info.recordCount(), 4);
        QCOMPARE(info.asInteger("id_year"), 15);
        QCOMPARE(info.state(), Dataset::Browse);
        refused([&] {
            info.setValue("name", "Kowalska");
            info.post();
        });
        QCOMPARE(info.state(), Dataset::Edit); // the master's save did not happen either
        info.cancel();
        QCOMPARE(scrolled.count(), 0);

        // A detail whose save first saves its master (and the master's save saves its details
        // first) is saved once.
        QMetaObject::Connection saveMaster = connect(&strict, &Dataset::beforePost, this, [&info] {
            if (info.isEditing())
                info.post();
        });
        info.setValue("name", "Kowalska");
        strict.setValue("qty", 6);
        strict.post();
        disconnect(saveMaster);
        QCOMPARE(info.state(), Dataset::Browse);
        QCOMPARE(m_db->scalar("select name || '/' || (select qty from checked where id_info = 1) from info where id = 1")
                     .toString(),
                 QString("Kowalska/6.0"));

        // A pending edit that can be saved is saved, and then every detail follows.
        strict.setValue("qty", 4);
        info.next();
        QCOMPARE(m_db->scalar("select qty from checked where id_info = 1").toDouble(), 4.0);
        QCOMPARE(strict.asFloat("qty"), 2.0);
        QCOMPARE(other.asFloat("qty"), 3.0);
    }

    // An edit of a row deleted meanwhile is not reported as saved; a row whose rowid key is
    // rewritten stays the same row for the edits after it.
    void editOfAMissingOrRekeyedRow()
    {
        Dataset detail(m_db.get(), "detail", "detail");
        detail.setOrder({"id"});
        detail.open();
        m_db->exec("delete from detail where id = 1");
        detail.setValue("qty", 50);
        QVERIFY_THROWS_EXCEPTION(DatasetError, detail.post());
        QCOMPARE(detail.state(), Dataset::Edit);
        QCOMPARE(detail.asFloat("qty"), 50.0);
        detail.cancel();

        const auto rekeyThenEdit = [&](Dataset &ds, int id, const QString &note) {
            ds.setFieldReadOnly("id", false);
            ds.setValue("id", id);
            ds.post();
            ds.setValue("note", note);
            ds.post();
            QCOMPARE(m_db->scalar("select note from detail where id = ?", {id}).toString(), note);
        };
        detail.next();
        rekeyThenEdit(detail, 100, "druga zmiana");
        QCOMPARE(detail.asInteger("id"), 100);
        // Rewritten so that it leaves the filter, the row is still the one edited after.
        Dataset some(m_db.get(), "some", "detail");
        some.setFilter("id < 50");
        some.setFiltered(true);
        some.open();
        rekeyThenEdit(some, 200, "poza filtrem");
    }

    // After an insert the dataset holds the row as stored. Where it tells the row from the
    // values written and the constant defaults instead of reading it back, the row must be
    // the one a reading gives: every value and type, for every column type, default and
    // value the engine converts; a default that is an expression is read back.
    void insertedRowIsTheStoredRow()
    {
        m_db->execBatch("create table kinds (id integer primary key, i integer default 1, r real default 0,"
                        " n numeric default 2.0, t text default 'ab''c', v varchar(10) default -3, b blob, u,"
                        " s text default current_timestamp);");
        int selects = 0;
        sqlite3_trace_v2(
            m_db->handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *count, void *, void *sql) {
                if (QByteArray(static_cast<const char *>(sql)).trimmed().toLower().startsWith("select"))
                    ++*static_cast<int *>(count);
                return 0;
            },
            &selects);
        const QStringList columns{"i", "r", "n", "t", "v", "b", "u"};
        const QVariantList values{qlonglong(5), 2.5, 3.0, -0.0, std::nan(""), QString("7"), QString("x"), QString(),
                                  QString(""), 4, true, QByteArray("\x01\x02"), qlonglong(1) << 60};
        int told = 0;
        for (const QString &column : columns)
            for (const QVariant &value : values) {
                const QString what = column + " = " + value.toString() + " (" + value.typeName() + ")";
                Dataset ds(m_db.get(), "kinds", "kinds");
                ds.open();
                ds.append();
                ds.setValue("s", "stały"); // the expression default left out
                ds.post(); // the first told row of an opening is also read back
                ds.append();
                ds.setValue("s", "stały");
                try {
                    ds.setValue(column, value);
                } catch (const Error &) {
                    ds.cancel();
                    continue;
                }
                const int before = selects;
                ds.post();
                told += selects == before;
                const qlonglong id = ds.asInteger("id");
                Dataset fresh(m_db.get(), "fresh", "kinds");
                fresh.open();
                QVERIFY(fresh.locate("id", id));
                for (const QString &c : fresh.fieldNames()) {
                    const QVariant held = ds.value(c), stored = fresh.value(c);
                    QVERIFY2(held.typeId() == stored.typeId() && held.isNull() == stored.isNull()
                                 && (held.isNull() || held == stored),
                             qPrintable(what + ": " + c + " held " + held.toString() + " (" + held.typeName() + "), stored "
                                        + stored.toString() + " (" + stored.typeName() + ")"));
                }
            }
        QVERIFY(told > 20); // most inserts were told, not read back
        // A default that is an expression is not known before the row is stored.
        Dataset ds(m_db.get(), "kinds", "kinds");
        ds.open();
        ds.append();
        ds.post();
        ds.append();
        const int before = selects;
        ds.post();
        QCOMPARE(selects, before + 1);
        QVERIFY(!ds.asString("s").isEmpty());
        sqlite3_trace_v2(m_db->handle(), 0, nullptr, nullptr);
    }

    // What the engine itself does to an insert is what the dataset holds: a key that is not
    // the rowid (INTEGER PRIMARY KEY DESC), a NOT NULL column that replaces an empty value
    // by its default, a trigger (also a temporary one), a row the table's conflict clause
    // skips.
    void insertsTheEngineChanges()
    {
        m_db->execBatch("create table kd (id integer primary key desc, name text);"
                        "create table rp (id integer primary key, q integer not null on conflict replace default 7);"
                        "create table tg (id integer primary key, name text);"
                        "create temp trigger tg_up after insert on main.tg begin"
                        " update tg set name = upper(name) where id = new.id; end;"
                        "create table ig (id integer primary key, code text unique on conflict ignore);");
        const auto insert = [&](Dataset &ds, const QString &field, const QVariant &value) {
            ds.append();
            ds.setValue(field, value);
            ds.post();
        };
        Dataset kd(m_db.get(), "kd", "kd");
        kd.open();
        kd.setFieldReadOnly("id", false);
        insert(kd, "id", 1);
        insert(kd, "id", 10);
        QCOMPARE(kd.asInteger("id"), 10);
        kd.first();
        kd.setValue("id", 2);
        kd.post();
        kd.setValue("name", "a2");
        kd.post();
        QCOMPARE(m_db->scalar("select group_concat(id || ':' || ifnull(name, ''), ' ') from kd").toString(),
                 QString("2:a2 10:"));

        Dataset rp(m_db.get(), "rp", "rp");
        rp.open();
        insert(rp, "q", 3);
        insert(rp, "q", QVariant());
        QCOMPARE(rp.value("q"), QVariant(qlonglong(7)));

        Dataset tg(m_db.get(), "tg", "tg");
        tg.open();
        insert(tg, "name", "a");
        insert(tg, "name", "b");
        QCOMPARE(tg.asString("name"), QString("B"));

        Dataset ig(m_db.get(), "ig", "ig");
        ig.open();
        insert(ig, "code", "a");
        insert(ig, "code", "b");
        ig.append();
        ig.setValue("code", "a");
        QVERIFY_THROWS_EXCEPTION(DatasetError, ig.post());
        QCOMPARE(ig.state(), Dataset::Insert);
        ig.cancel();
        QCOMPARE(ig.recordCount(), 2);
    }

    // A reaction declared OnWrite runs also when the written value equals the one held (a
    // count entered again); an OnChange reaction and fieldChanged only on a real change.
    void reactionOnWriteRunsForAnEqualValue()
    {
        Dataset detail(m_db.get(), "detail", "detail");
        detail.setOrder({"id"});
        int onWrite = 0, onChange = 0;
        QStringList changed;
        detail.setFieldReaction("qty", [&](Dataset &) { ++onWrite; }, Dataset::Trigger::OnWrite);
        detail.setFieldReaction("note", [&](Dataset &) { ++onChange; });
        connect(&detail, &Dataset::fieldChanged, this, [&](const QString &f) { changed << f; });
        detail.open();
        detail.setValue("qty", 1.0); // row 1 holds 1
        detail.setValue("qty", QString("1"));
        QCOMPARE(onWrite, 2);
        QVERIFY(changed.isEmpty());
        detail.setValue("qty", 4.0);
        QCOMPARE(onWrite, 3);
        QCOMPARE(changed, QStringList{"qty"});
        detail.setValue("note", "x");
        detail.setValue("note", "x");
        QCOMPARE(onChange, 1);
    }
};

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
