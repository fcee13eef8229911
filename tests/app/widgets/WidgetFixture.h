/*
 * Points the program folder and log directory at a temporary directory, creates the database there
 * and wraps types and herd in datasets that are opened at once; the destructor undoes this in
 * reverse order. Tests use the datasets and the scripted messages directly, and iniFile gives the
 * Options.ini inside the temporary folder.
 */
#pragma once
// A small database for the grid and control tests: a herd-like table with a lookup to
// animal types, a reaction that derives a total, and a scripted message sink.
#include "Messages.h"
#include "ProgramFolder.h"
#include "UiErrors.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <memory>

namespace kes::test {

class WidgetFixture
{
public:
    WidgetFixture()
    {
        kes::ProgramFolder::setRoot(m_dir.path());
        kes::ProgramFolder::setLogDir(m_dir.path());
        // Created inside m_dir, so the database file goes away with the directory.
        db = Database::create(m_dir.filePath(QStringLiteral("w.db")), "k");
        // id_info 1 has rows in two groups, one with null qty, total and chk_buy; one row belongs
        // to id_info 2, for filter and empty-value cases.
        db->execBatch(QStringLiteral(R"(
            create table types (id integer primary key, name text, grp text, time_p real);
            create table herd (id integer primary key autoincrement, id_info integer, grp text, id_type integer,
                               qty real, total real, chk_buy integer, kind integer, note text, data_add text,
                               code_post text, name text);
            insert into types values (1, 'Krowy mleczne', 'Bydło', 12), (2, 'Jałówki', 'Bydło', 6),
                                     (3, 'Tuczniki', 'Świnie', 4), (4, 'Prosięta', 'Świnie', 2);
            insert into herd (id_info, grp, id_type, qty, total, chk_buy, kind) values
                (1, 'Bydło', 1, 10, 20, 1, 1), (1, 'Bydło', 2, 2.5, 5, 0, 0), (1, 'Świnie', 3, null, null, null, 1),
                (1, 'Świnie', 4, 7.25, 14.5, 1, 0), (2, 'Owce', 1, 3, 6, 0, 1);
        )"));
        types = std::make_unique<Dataset>(db.get(), "types", "types");
        types->setOrder({"id"});
        herd = std::make_unique<Dataset>(db.get(), "herd", "herd");
        herd->setOrder({"id"});
        // type_name is looked up from id_type against types.id and shows types.name.
        herd->addLookup({"type_name", "id_type", types.get(), "id", "name"});
        // total is made writable so the qty reaction can set it.
        herd->setFieldReadOnly("total", false);
        // Editing qty sets total to twice it, so 7.25 gives 14.5, and a null qty clears total; the
        // seeded rows follow the same rule.
        herd->setFieldReaction("qty", [](Dataset &d) {
            d.setValue("total", d.isNull("qty") ? QVariant() : QVariant(d.asFloat("qty") * 2));
        });
        // types is opened before herd, whose lookup reads from it.
        types->open();
        herd->open();
        // UI messages go to the scripted sink for the fixture's lifetime.
        setUiMessages(&messages);
    }
    ~WidgetFixture()
    {
        setUiMessages(nullptr);
        // Datasets are released before the database they were built on, and the folders are reset
        // last.
        herd.reset();
        types.reset();
        db.reset();
        kes::ProgramFolder::setRoot(QString());
        kes::ProgramFolder::setLogDir(QString());
    }

    QString iniFile() const { return kes::ProgramFolder::optionsIni(); }

    // Declared first so the temporary folder exists before every other member and outlives them
    // all.
    QTemporaryDir m_dir;
    ScriptedMessages messages;
    std::unique_ptr<Database> db;
    std::unique_ptr<Dataset> types;
    std::unique_ptr<Dataset> herd;
};

} // namespace kes::test
