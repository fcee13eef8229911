// Sale contracts: the first line started from a fertiliser, the temporary link of a new
// contract's lines, saving, abandoning and deleting contracts with the balances of the
// natural list, each in one transaction.
#include "support/TestSupport.h"

#include "DataModule.h"
#include "fertilisers/Contracts.h"

#include <QTest>

using namespace kes;
using namespace kes::fert;
using namespace kes::test;

namespace {

constexpr int Client = 1;
constexpr int Year = 902; // 2024
constexpr int Manure = 12001;
constexpr int Slurry = 14003;

class ContractFixture
{
public:
    ContractFixture()
    {
        m_prog.migrate();
        db().execBatch(QStringLiteral(R"(
            insert into t_year (id, year) values (901, '2023'), (902, '2024');
            insert into t_info (id, code_firm, name_firm, adress_firm, id_year) values
                (1, '123456781', 'KOWALSKI JAN', 'Stara Wieś 12', 902), (2, '000000001', 'INNY', '', 902);
            insert into t_list_natural (id, name, col_natural, col_Azot_tn, id_natural_fert, col_inv, col_p, saldo, id_info, id_year) values
                (12001, 'Obornik z obory płytkiej (Bydło mleczne)', 40, 6.5, 12, 0, 0, 40, 1, 902),
                (14003, 'Gnojowica z obory bezściółkowej (Świnie)', 300, 4.3, 14, 0, 0, 300, 1, 902),
                (40001, 'Zabiegi polowe', 0, 0, 0, 0, 0, 0, 1, 902),
                (12001, 'Obornik z obory płytkiej (Bydło mleczne)', 80, 5.0, 12, 0, 0, 80, 2, 902);
        )"));
        installContractReactions(dm());
        dm().openFertiliserLists();
        dm().connect_table();
        dm().t_info_n_natur->locate(QStringLiteral("id"), Client);
    }
    TDM &dm() { return m_prog.dm(); }
    Database &db() { return m_prog.db(); }
    ScriptedMessages &messages() { return m_prog.messages(); }
    Dataset &contracts() { return *dm().t_contract; }
    Dataset &lines() { return *dm().t_contract_detail; }
    // Sold and left of a fertiliser of the client, as stored.
    QPair<double, double> balance(int code, int client = Client)
    {
        const QVariantMap r = db().selectAll(QStringLiteral("select col_p, saldo from t_list_natural where id = ? and id_info = ? "
                                                            "and id_year = ?"),
                                             {code, client, Year})
                                  .value(0);
        return {r.value(QStringLiteral("col_p")).toDouble(), r.value(QStringLiteral("saldo")).toDouble()};
    }
    int count(const char *sql) { return db().scalar(QString::fromLatin1(sql)).toInt(); }

private:
    TempProgram m_prog{TempProgram::SchemaOnly};
};

void fillParties(Dataset &c)
{
    c.setValue(QStringLiteral("nom_contract"), QStringLiteral("12/2024"));
    c.setValue(QStringLiteral("name_client"), QStringLiteral("NOWAK ANNA"));
    c.setValue(QStringLiteral("adr_client"), QStringLiteral("Nowa Wieś 3"));
    c.setValue(QStringLiteral("way_sale"), QStringLiteral("gotówka"));
}

} // namespace

class TestContracts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliveryPeriods_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::newRow("2024") << "2024" << "01.07.2023" << "30.06.2024";
        QTest::newRow("2031") << "2031" << "01.07.2030" << "30.06.2031";
        QTest::newRow("not a year") << "rok" << "" << "";
    }
    void deliveryPeriods()
    {
        QFETCH(QString, year);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        const DeliveryPeriod p = deliveryPeriod(year);
        QCOMPARE(p.begin, begin);
        QCOMPARE(p.end, end);
    }

    // A contract started from 40 t of manure at 6.5 kg N/t: the first line offers all of
    // it, linked to -1 while no contract was ever stored; saving re-links it and sells it.
    void contractFromFertiliser()
    {
        ContractFixture f;
        QCOMPARE(temporaryContractId(f.db()), -1);
        {
            ContractSession s(f.dm(), Client, Year);
            s.today = [] { return QDate(2024, 3, 14); };
            s.startNewFor(Manure);
            QVERIFY(s.isNew());
            QCOMPARE(s.contractDate(), QDate(2024, 3, 14));
            QCOMPARE(f.lines().value(QStringLiteral("id_contract")).toLongLong(), -1);
            QCOMPARE(f.lines().value(QStringLiteral("col_naw")).toDouble(), 40.0);
            QCOMPARE(f.lines().value(QStringLiteral("col_N")).toDouble(), 6.5);
            QCOMPARE(f.lines().value(QStringLiteral("sale_data_beg")).toString(), QStringLiteral("01.07.2023"));
            QCOMPARE(f.lines().value(QStringLiteral("sale_data_end")).toString(), QStringLiteral("30.06.2024"));
            QCOMPARE(f.lines().displayText(QStringLiteral("naw_name")), QStringLiteral("Obornik z obory płytkiej (Bydło mleczne)"));
            fillParties(f.contracts());
            // Stored lines of a contract not yet saved do not count as sold.
            f.lines().post();
            QCOMPARE(f.balance(Manure), qMakePair(0.0, 40.0));
            s.save(QDate(2024, 3, 15));
            QVERIFY(!s.isNew());
            QVERIFY(s.contractId() > 0);
            QCOMPARE(f.lines().recordCount(), 1);
        }
        const QVariantMap c = f.db().selectAll(QStringLiteral("select * from t_contract")).value(0);
        QCOMPARE(c.value(QStringLiteral("data_contract")).toString(), QStringLiteral("15.03.2024"));
        QCOMPARE(c.value(QStringLiteral("id_info")).toInt(), Client);
        QCOMPARE(c.value(QStringLiteral("id_year")).toInt(), Year);
        QCOMPARE(f.db().scalar(QStringLiteral("select id_contract from t_contract_detail")), c.value(QStringLiteral("id")));
        QCOMPARE(f.balance(Manure), qMakePair(40.0, 0.0));
        QCOMPARE(f.balance(Manure, 2), qMakePair(0.0, 80.0)); // another farm's row is its own
        QCOMPARE(f.dm().t_list_natural->recordCount(), 3);   // the whole list is shown again
    }

    // With contracts stored before, a new contract's lines carry minus the id it will get.
    // Closing without saving leaves no contract and no line, and nothing sold; a line left
    // behind by an abandoned contract never joins the next one.
    void abandonedContractLeavesNothing()
    {
        ContractFixture f;
        f.db().exec(QStringLiteral("insert into t_contract (id_info, id_year) values (2, 902)"));
        {
            ContractSession s(f.dm(), Client, Year);
            s.startNewFor(Manure);
            QCOMPARE(s.temporaryId(), -2);
            f.lines().post();
            s.addLine();
            f.lines().setValue(QStringLiteral("id_naw"), Slurry);
            f.lines().post();
            QCOMPARE(f.count("select count(*) from t_contract_detail where id_contract = -2"), 2);
            s.close();
        }
        QCOMPARE(f.count("select count(*) from t_contract"), 1);
        QCOMPARE(f.count("select count(*) from t_contract_detail"), 0);
        QCOMPARE(f.balance(Manure), qMakePair(0.0, 40.0));

        // A line stranded by a run that ended with the dialog open.
        f.db().exec(QStringLiteral("insert into t_contract_detail (id_contract, id_naw, col_naw) values (-2, 12001, 5)"));
        {
            ContractSession s(f.dm(), Client, Year);
            s.startNew();
            fillParties(f.contracts());
            s.save(QDate(2024, 1, 2));
        }
        QCOMPARE(f.count("select count(*) from t_contract_detail"), 0);
        QCOMPARE(f.balance(Manure), qMakePair(0.0, 40.0));
    }

    // A failure while saving leaves no contract, the lines with their temporary link and the
    // dialog's values in place.
    void failedSaveStoresNothing()
    {
        ContractFixture f;
        ContractSession s(f.dm(), Client, Year);
        s.startNewFor(Manure);
        fillParties(f.contracts());
        f.lines().post();
        f.db().exec(QStringLiteral("create trigger no_relink before update of id_contract on t_contract_detail "
                                   "begin select raise(abort, 'relink refused'); end"));
        QVERIFY_THROWS_EXCEPTION(kes::DatabaseError, s.save(QDate(2024, 3, 15)));
        QCOMPARE(f.count("select count(*) from t_contract"), 0);
        QCOMPARE(f.count("select count(*) from t_contract_detail where id_contract = -1"), 1);
        QCOMPARE(f.balance(Manure), qMakePair(0.0, 40.0));
        QVERIFY(s.isNew());
        QCOMPARE(f.contracts().state(), Dataset::Insert);
        QCOMPARE(f.contracts().value(QStringLiteral("name_client")).toString(), QStringLiteral("NOWAK ANNA"));

        f.db().exec(QStringLiteral("drop trigger no_relink"));
        s.save(QDate(2024, 3, 15));
        QCOMPARE(f.count("select count(*) from t_contract"), 1);
        QCOMPARE(f.balance(Manure), qMakePair(40.0, 0.0));
    }

    // Deleting a contract deletes its lines and gives the quantities back; deleting a line
    // of a stored contract does the same for that line. Both ask first.
    void deletingGivesQuantitiesBack()
    {
        ContractFixture f;
        {
            ContractSession s(f.dm(), Client, Year);
            s.startNewFor(Manure);
            s.addLine();
            f.lines().setValue(QStringLiteral("id_naw"), Slurry);
            f.lines().setValue(QStringLiteral("col_naw"), 100);
            fillParties(f.contracts());
            s.save(QDate(2024, 3, 15));
        }
        QCOMPARE(f.balance(Slurry), qMakePair(100.0, 200.0));
        QCOMPARE(f.balance(Manure), qMakePair(40.0, 0.0));

        // A line of the stored contract, deleted in the dialog.
        {
            ContractSession s(f.dm(), Client, Year);
            QVERIFY(f.lines().locate(QStringLiteral("id_naw"), Slurry));
            f.messages().answers = {false, true};
            QVERIFY(!s.deleteLine());
            QCOMPARE(f.count("select count(*) from t_contract_detail"), 2);
            QVERIFY(s.deleteLine());
            QCOMPARE(f.messages().asked, (QStringList{kDeleteQuestion, kDeleteQuestion}));
            QCOMPARE(f.balance(Slurry), qMakePair(0.0, 300.0));
        }

        f.messages().answers = {false};
        QVERIFY(!deleteContract(f.dm()));
        QCOMPARE(f.count("select count(*) from t_contract"), 1);
        QVERIFY(deleteContract(f.dm()));
        QCOMPARE(f.count("select count(*) from t_contract"), 0);
        QCOMPARE(f.count("select count(*) from t_contract_detail"), 0);
        QCOMPARE(f.balance(Manure), qMakePair(0.0, 40.0));
        QVERIFY(f.contracts().isEmpty());
    }

    // Reopening a stored contract shows its date; saving changes keeps its lines.
    void editingStoredContract()
    {
        ContractFixture f;
        {
            ContractSession s(f.dm(), Client, Year);
            s.startNewFor(Manure);
            fillParties(f.contracts());
            s.save(QDate(2024, 3, 15));
        }
        {
            ContractSession s(f.dm(), Client, Year);
            QVERIFY(!s.isNew());
            QCOMPARE(s.contractDate(), QDate(2024, 3, 15));
            f.contracts().setValue(QStringLiteral("name_client"), QStringLiteral("WIŚNIEWSKI PIOTR"));
            f.lines().setValue(QStringLiteral("col_naw"), 25);
            s.save(QDate(2024, 4, 1));
        }
        QCOMPARE(f.db().scalar(QStringLiteral("select name_client from t_contract")).toString(), QStringLiteral("WIŚNIEWSKI PIOTR"));
        QCOMPARE(f.db().scalar(QStringLiteral("select data_contract from t_contract")).toString(), QStringLiteral("01.04.2024"));
        QCOMPARE(f.balance(Manure), qMakePair(25.0, 15.0));
        // Changes dropped by closing.
        {
            ContractSession s(f.dm(), Client, Year);
            f.contracts().setValue(QStringLiteral("name_client"), QStringLiteral("NIKT"));
        }
        QCOMPARE(f.db().scalar(QStringLiteral("select name_client from t_contract")).toString(), QStringLiteral("WIŚNIEWSKI PIOTR"));
    }

    // The drop-down offers only fertilisers with something left; the whole list comes back.
    void restrictionToAvailable()
    {
        ContractFixture f;
        ContractSession s(f.dm(), Client, Year);
        s.startNew();
        s.restrictToAvailable();
        QCOMPARE(f.dm().t_list_natural->recordCount(), 2); // not the field operations at 0
        s.close();
        QCOMPARE(f.dm().t_list_natural->recordCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestContracts)
#include "tst_contracts.moc"
