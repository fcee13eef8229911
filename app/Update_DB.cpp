#include "Update_DB.h"

#include "Backup.h"
#include "DataModule.h"
#include "Messages.h"
#include "Update_DB_catalogues.h"
#include "Utils_prog.h"
#include "db/Errors.h"

#include <QStringList>

namespace kes {

namespace {

QString dq(const char *text) { return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"'); }
QString dq(const char8_t *text) { return dq(reinterpret_cast<const char *>(text)); }

// The migration uses a statement runner of its own on the shared connection.
// The statement texts below are fixed by the program; no outside value enters them.
// Each statement of a batch counts on its own: when one fails, the ones before it stay done.
// The scope therefore commits up to the failure on purpose; it only spares a disk sync per
// statement.
void runBatch(TDM &dm, const QStringList &lines)
{
    Transaction tx(dm.db());
    try {
        dm.db().execBatch(lines.join(QLatin1Char('\n')));
    } catch (...) {
        tx.commit();
        throw;
    }
    tx.commit();
}

// A catalogue replacement: its rows are replaced as a whole or not at all, so a statement
// that cannot run leaves the catalogue (and the stored version) as they were.
void runAtomic(TDM &dm, const QStringList &lines)
{
    Transaction tx(dm.db());
    dm.db().execBatch(lines.join(QLatin1Char('\n')));
    tx.commit();
}

void log(const QString &line)
{
    try {
        WriteLog(line);
    } catch (const std::exception &) {
        // A log that cannot be written must not stop the migration.
    }
}

// A guarded batch: its failure is logged and the step goes on.
void guarded(TDM &dm, const QStringList &lines)
{
    try {
        runBatch(dm, lines);
    } catch (const std::exception &e) {
        log(describeException(e));
    }
}

// Runs a step's version lines and logs the version. `additionsPresent` says whether the
// tables and columns the step adds are all there: an addition that failed because it already
// existed is there; one that failed for another reason (the file locked by another program
// for longer than the wait, a full disk) is not, and the stored version is then kept so that
// the step runs again at the next start: a version that said the schema was complete would
// skip the step for good. The version is logged either way.
void versionStep(TDM &dm, const QStringList &lines, const char *version, bool additionsPresent = true)
{
    if (additionsPresent)
        guarded(dm, lines);
    log(QStringLiteral("vers = ") + QLatin1String(version));
}

bool hasColumn(TDM &dm, const char *table, const char *column)
{
    return dm.db().columns(QLatin1String(table)).contains(QLatin1String(column), Qt::CaseInsensitive);
}

const QStringList &stepCStatements()
{
    static const QStringList s = {
        QStringLiteral("update t_type_animal set name = \"Warchlaki\" where id = 18;"),
        QStringLiteral("update t_type_animal set name = \"Tuczniki, loszki i knurki Hodowlane\" where id = 19;"),
        QStringLiteral("update t_type_animal set name = \"Prosięta\" where id = 17;"),
        QStringLiteral("update t_type_animal set coef_DJP = \"0.04\" where id = 18;"),
        QStringLiteral("update t_type_animal set name = \"Kurczęta brojlery\" where id = 42;"),
        QStringLiteral("update t_type_animal set name = \"Szynszyle samce\" where id = 67;"),
        QStringLiteral("update t_type_animal set coef_DJP = \"0.044\" where id = 45;"),
        QStringLiteral("update t_type_animal set name = \"Lamy samice pow. 1 roku\" where id = 123;"),
        QStringLiteral("update t_type_animal set name = \"Lamy samce pow. 1 roku\" where id = 124;"),
        QStringLiteral("update t_type_animal set name = \"Lamy młode od 1/2 roku do 1 roku\" where id = 125;"),
        QStringLiteral("update t_type_animal set name = \"Lamy cielęta/cria do 1/2 roku\" where id = 126;"),
        QStringLiteral("update t_type_animal set name = \"Alpaki samice pow. 1 roku\" where id = 127;"),
        QStringLiteral("update t_type_animal set name = \"Alpaki samce pow. 1 roku\" where id = 128;"),
        QStringLiteral("update t_type_animal set name = \"Alpaki młode od 1/2 roku do 1 roku\" where id = 129;"),
        QStringLiteral("update t_type_animal set name = \"Alpaki cielęta/cria do 1/2 roku\" where id = 130;"),
        QStringLiteral("update t_type_animal set name = \"Koźlęta od 3,5 mies. do 1,5 roku\" where id = 13;"),
        QStringLiteral("update t_type_animal set name = \"Szynszyle samice\" where id = 68;"),
        QStringLiteral("update t_type_animal set coef_DJP = \"0.01\" where id = 17;"),
        QStringLiteral("update t_type_animal set id_group_animal = 20 where id in (76,77);"),
        QStringLiteral("update t_group_animal set chk_pom_odch = 1 where id in (12,13,14,15,16,17,18,19);"),
        QStringLiteral("update t_type_animal set id_group_animal = 29 where id in (40,41,42,43,44,45,46,48);"),
    };
    return s;
}

QString plitaCreateStatement()
{
    QStringList cols{QStringLiteral("\"id\" INTEGER NOT NULL")};
    for (int i = 1; i <= 10; ++i)
        cols << QStringLiteral("\"chk_%1\" INTEGER").arg(i);
    for (const char *c : {"G1", "G2", "G3", "H1", "H2", "H3", "U1", "U2", "U3", "W"})
        cols << QStringLiteral("\"%1\" REAL").arg(QLatin1String(c));
    for (int i = 1; i <= 5; ++i)
        cols << QStringLiteral("\"T_%1\" TEXT").arg(i);
    cols << QStringLiteral("\"id_info\" INTEGER") << QStringLiteral("\"id_year\" INTEGER");
    for (int i = 1; i <= 5; ++i)
        cols << QStringLiteral("\"R_%1\" REAL").arg(i);
    for (int i = 1; i <= 15; ++i)
        cols << QStringLiteral("\"X1_%1\" REAL DEFAULT 0.00").arg(i);
    cols << QStringLiteral("PRIMARY KEY(\"id\" AUTOINCREMENT)");
    return QStringLiteral("CREATE TABLE \"t_plita_obornika\" (\n\t") + cols.join(QStringLiteral(",\n\t")) + QStringLiteral("\n)");
}

} // namespace

QString readDbVersion(TDM &dm)
{
    Statement st(dm.db(), QStringLiteral("select prog_ver from t_options "));
    if (!st.step())
        return QString();
    const QVariant v = st.value(0);
    return v.isNull() ? QString() : v.toString();
}

namespace migration {

void stepA(TDM &dm)
{
    // A1: the storage table; its failure (usually: it exists) is shown.
    try {
        runBatch(dm, {plitaCreateStatement()});
        if (dm.t_Plita && !dm.t_Plita->isOpen())
            dm.t_Plita->open();
    } catch (const std::exception &e) {
        dm.messages().information(describeException(e));
    }
    guarded(dm, {QStringLiteral("ALTER TABLE t_type_animal ADD COLUMN \"coef_plita_calc\"\tREAL DEFAULT 1")});
    // A3 is unguarded: a failure ends the run.
    QStringList a3{QStringLiteral("update t_type_animal set coef_plita_calc = 1.1 where id = 3;"),
                   QStringLiteral("update t_type_animal set coef_plita_calc = 1.2 where id = 4;"),
                   QStringLiteral("update t_type_animal set coef_plita_calc = 1.2 where id = 104;")};
    if (dm.db().tableExists(QStringLiteral("t_plita_obornika"))) // else kept, as versionStep keeps it
        a3 << QStringLiteral("update t_options set prog_ver = \"1.5.1\";");
    runBatch(dm, a3);
}

void stepB(TDM &dm)
{
    // Columns that a partly migrated database already has are skipped: one of them would
    // stop the batch before the others, and the catalogue below needs them all.
    QStringList alters;
    const QStringList present = dm.db().columns(QStringLiteral("t_list_natural_sprav"));
    for (const char *c : {"Ca", "El_1", "El_2", "El_3"})
        if (!present.contains(QLatin1String(c), Qt::CaseInsensitive))
            alters << QStringLiteral("ALTER TABLE t_list_natural_sprav ADD COLUMN \"%1\"\tREAL DEFAULT 0;").arg(QLatin1String(c));
    if (!alters.isEmpty())
        guarded(dm, alters);

    // B2 is unguarded: the catalogue is replaced as a whole, and a failure ends the run.
    QStringList catalogue{QStringLiteral("delete from t_list_natural_sprav; ")};
    for (const NaturalCatalogueRow &r : naturalCatalogue()) {
        const QStringList values{dq(r.id),     dq(r.name),      dq("0.0"),           dq(r.P),
                                 dq(r.K2O),    dq(r.MgO),       dq(r.Ca),            dq("0.0"),
                                 dq("0.0"),    dq("0.0"),       dq(r.id_natural_fert), dq(r.id_group_ob_przed),
                                 dq(r.id_term), dq(""),         dq(r.id_type)};
        catalogue << QStringLiteral("INSERT INTO \"main\".\"t_list_natural_sprav\" (\"id\", \"name\", \"N\", \"P\", \"K2O\", "
                                    "\"MgO\", \"Ca\", \"El_1\", \"El_2\", \"El_3\", \"id_natural_fert\", \"id_group_ob_przed\", "
                                    "\"id_term\", \"id_group_animals\", \"id_type\") VALUES (%1);")
                         .arg(values.join(QStringLiteral(", ")));
    }
    runAtomic(dm, catalogue);

    guarded(dm, {QStringLiteral("ALTER TABLE t_list_natural ADD COLUMN \"col_CaO\"\tREAL DEFAULT 0;")});
    guarded(dm, {QStringLiteral("ALTER TABLE t_list_mineral_nitr_fert ADD COLUMN \"CaO\"\tREAL DEFAULT 0;")});
    guarded(dm, {QStringLiteral("ALTER TABLE t_list_mineral_sprav ADD COLUMN \"CaO\"\tREAL DEFAULT 0;")});
    guarded(dm, {QStringLiteral("update t_list_mineral_sprav set CaO = \"3.6\" where id in (23,24,25,26);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"3.5\" where id in (27);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"0.2\" where id in (28);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"6\" where id in (29,30);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"2\" where id in (53);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"4\" where id in (54,55);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"30\" where id in (64);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"50\" where id in (65);"),
                 QStringLiteral("update t_list_mineral_sprav set CaO = \"90\" where id in (66);")});
    guarded(dm, {QStringLiteral("update t_nitr_fert_by_time set term_autumn_G_P_Od = \"0.65\" where id in (6);"),
                 QStringLiteral("update t_nitr_fert_by_time set term_spring_G_P_Od = \"0.75\" where id in (6);")});
    versionStep(dm, {QStringLiteral("update t_options set prog_ver = \"1.6\"")}, "1.6",
                hasColumn(dm, "t_list_natural", "col_CaO") && hasColumn(dm, "t_list_mineral_nitr_fert", "CaO")
                    && hasColumn(dm, "t_list_mineral_sprav", "CaO"));
}

void stepC(TDM &dm)
{
    QStringList batch = stepCStatements();
    batch << QStringLiteral("update t_options set prog_ver = \"1.6.1\"");
    versionStep(dm, batch, "1.6.1");
}

void stepD(TDM &dm)
{
    QStringList batch = stepCStatements().mid(0, 5);
    batch << QStringLiteral("update t_options set prog_ver = \"1.6.2\"");
    versionStep(dm, batch, "1.6.2");
}

void stepE(TDM &dm)
{
    QStringList batch{QStringLiteral("delete from t_list_mineral_sprav where id <= 66; ")};
    for (const MineralCatalogueRow &r : mineralCatalogue()) {
        const QStringList values{dq(r.id), dq(r.name), dq(r.N),  dq(r.P2O5), dq(r.K20),
                                 dq(r.Mg), dq(r.CaO),  dq(r.Fertilizer_consumption), dq("")};
        batch << QStringLiteral("INSERT INTO \"main\".\"t_list_mineral_sprav\" (\"id\", \"Name\", \"N\", \"P2O5\", \"K20\", "
                                "\"Mg\", \"CaO\", \"Fertilizer_consumption\", \"Comments\") VALUES (%1);")
                     .arg(values.join(QStringLiteral(", ")));
    }
    batch << QStringLiteral("update t_options set prog_ver = \"1.6.3\"");
    // Replaced as a whole with its version: when a row cannot be written the catalogue keeps
    // its rows and the step runs again at the next start.
    try {
        runAtomic(dm, batch);
    } catch (const std::exception &e) {
        log(describeException(e));
    }
    log(QStringLiteral("vers = 1.6.3"));
}

void stepF(TDM &dm)
{
    QStringList batch;
    for (int id : {5, 6, 7, 8})
        batch << QStringLiteral("update t_soil_category set coef_CaO = \"1.0\" where id = %1;").arg(id);
    batch << QStringLiteral("update t_options set prog_ver = \"1.6.4\";");
    versionStep(dm, batch, "1.6.4");
}

void stepG(TDM &dm)
{
    guarded(dm, {QStringLiteral("CREATE TABLE \"t_natural_calc_hl\" (\n\t\"id\" INTEGER NOT NULL,\n\t\"name\" TEXT,\n\t\"col\" "
                                "REAL,\n\t\"id_type\" INTEGER,\n\t\"N\" REAL,\n\tPRIMARY KEY(\"id\")\n)")});
    versionStep(dm, {QStringLiteral("update t_options set prog_ver = \"1.7\"")}, "1.7",
                dm.db().tableExists(QStringLiteral("t_natural_calc_hl")));
}

} // namespace migration

void Update_data_DB(TDM &dm)
{
    using namespace migration;
    struct Step
    {
        QStringList from;
        void (*run)(TDM &);
    };
    const Step chain[] = {
        {{QString(), QStringLiteral("1.11.1.0"), QStringLiteral("1.11.2.0"), QStringLiteral("1.5")}, stepA},
        {{QStringLiteral("1.5.1")}, stepB},
        {{QStringLiteral("1.6")}, stepC},
        {{QStringLiteral("1.6.1")}, stepD},
        {{QStringLiteral("1.6.2")}, stepE},
        {{QStringLiteral("1.6.3")}, stepF},
        {{QStringLiteral("1.6.4")}, stepG},
    };
    // A database that the chain will change is backed up first; without a backup it stays
    // as it is (the user has been told why).
    const QString start = readDbVersion(dm);
    bool changes = false;
    for (const Step &step : chain)
        changes = changes || step.from.contains(start) || (start.isEmpty() && step.from.first().isNull());
    if (changes && !Backup::beforeChange(dm, QStringLiteral("Aktualizacja bazy danych")))
        return;
    for (const Step &step : chain) {
        // Read afresh: a step that stored its target lets the next one run in the same start.
        const QString version = readDbVersion(dm);
        if (step.from.contains(version.isNull() ? QString() : version)
            || (version.isEmpty() && step.from.first().isNull()))
            step.run(dm);
    }
}

} // namespace kes
