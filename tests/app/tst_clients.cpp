/*
 * Tests client handling in the application: checking farm numbers with correct_num_ident, the
 * client search and its reset, the chain of voivodeship, district and commune choices, switching
 * details by year, and the header and reporting-period texts. Each database test builds a
 * schema-only TempProgram, seeds it through addClients and then works through the TDM data
 * module's datasets. The helper names reads the visible rows back, so each check compares client
 * names in dataset order.
 */
#include "ClientRegistry.h"
#include "DataModule.h"
#include "Update_DB.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace kes;

class TestClients : public QObject
{
    Q_OBJECT

    static void addClients(Database &db)
    {
        // Commune ids are 10 and 20, unlike their codes, so a stored id_place shows which row was
        // chosen. Districts and communes link upward through code_woj and code_pow.
        db.execBatch("insert into t_year (id, year) values (1, '2024'), (2, '2025');"
                     "insert into t_Woj (id, name_woj, code_woj) values (1, 'DOLNOŚLĄSKIE', 2), (2, 'MAZOWIECKIE', 14);"
                     "insert into t_Pow (id, name, code_woj, code_pow) values (1, 'bolesławiecki', 2, 1), (2, 'białobrzeski', 14, 1);"
                     "insert into t_Gmina (id, Name, code_woj, code_pow) values (10, 'Bolesławiec', 2, 1), (20, 'Białobrzegi', 14, 1);");
        // Values follow the insert's column order. The fourth row has chk_visible 0, so opening
        // the client dataset counts 4 of the 5 rows. The second row belongs to year id 2.
        const QList<QVariantList> rows = {
            {"123456781", "KOWALSKI JAN", 1, 1, 14, 1, 20},
            {"PL0000001", "ROLNIK ANNA", 2, 1, 2, 1, 10},
            {"000000001", "O'NEIL FARM", 1, 1, 2, 1, 10},
            {"DE1234567", "UKRYTY ROLNICZY", 1, 0, 2, 1, 10},
            {"999999999", "NOWAK 50% ROL", 1, 1, 2, 1, 10},
        };
        for (const auto &r : rows)
            db.exec("insert into t_info (code_firm, name_firm, id_year, chk_visible, id_woj, id_pow, id_place) values (?, ?, ?, ?, ?, ?, ?)",
                    r);
    }

    // Reads name_firm from each record, from first to last, in the dataset's current order.
    static QStringList names(Dataset &ds)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, "name_firm").toString();
        return out;
    }

private Q_SLOTS:
    // Expected codes: 0 for a valid number or a foreign prefix that is not checked, 1 for a wrong
    // check digit or a letter in the digits, and 2 for a wrong length or empty input.
    void farmNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("result");
        QTest::newRow("valid") << "123456781" << 0;
        QTest::newRow("check digit wrong") << "123456782" << 1;
        QTest::newRow("zeros valid") << "000000001" << 0;
        QTest::newRow("zeros wrong") << "000000000" << 1;
        QTest::newRow("eight digits") << "12345678" << 2;
        QTest::newRow("blanks removed") << "1234 5678 1" << 0;
        QTest::newRow("foreign unchecked") << "DE1234567" << 0;
        QTest::newRow("PL prefix short") << "PL1234567" << 2;
        QTest::newRow("PL prefix valid") << "PL123456781" << 0;
        QTest::newRow("letter inside") << "1234A6781" << 1;
        QTest::newRow("empty") << "" << 2;
    }
    void farmNumber()
    {
        QFETCH(QString, number);
        QFETCH(int, result);
        QCOMPARE(correct_num_ident(number), result);
    }

    void searchIsLiteralAndShowsHiddenUntilReset()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        addClients(prog.db());
        TDM &dm = prog.dm();
        Dataset &c = *dm.t_info_n_natur;
        c.open();
        QCOMPARE(c.recordCount(), 4);
        // Matches the text anywhere in the name. It also finds the row with chk_visible 0, so a
        // search does not apply the visibility filter.
        applyClientSearch(c, "ROL");
        QCOMPARE(names(c), (QStringList{"ROLNIK ANNA", "UKRYTY ROLNICZY", "NOWAK 50% ROL"}));
        applyClientSearch(c, "O'NEIL");
        QCOMPARE(names(c), QStringList{"O'NEIL FARM"});
        applyClientSearch(c, "50%");
        QCOMPARE(names(c), QStringList{"NOWAK 50% ROL"});
        // Quotes and SQL words find nothing, so the search text is matched literally.
        applyClientSearch(c, "\" or 1=1 --");
        QCOMPARE(c.recordCount(), 0);
        // An empty search lists all 5 rows, hidden one included. Only resetClientFilter brings
        // back the visible-only count of 4.
        applyClientSearch(c, "");
        QCOMPARE(c.recordCount(), 5);
        resetClientFilter(c);
        QCOMPARE(c.recordCount(), 4);
        QCOMPARE(prog.db().scalar("select count(*) from t_info").toInt(), 5);
    }

    void unitChangesClearChildrenAndDetailsFollow()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        addClients(prog.db());
        TDM &dm = prog.dm();
        // Reactions are installed before connect_table, which positions the dataset on the first
        // client.
        installClientReactions(dm);
        dm.connect_table();
        Dataset &c = *dm.t_info_n_natur;
        // The first client stores id_woj 14, which shows as MAZOWIECKIE, the row with code_woj 14.
        // After the change below, id_woj becomes 2, the code of DOLNOŚLĄSKIE.
        QCOMPARE(c.value("Woj_name").toString(), QString("MAZOWIECKIE"));
        QCOMPARE(c.value("Pow_name").toString(), QString::fromUtf8("białobrzeski"));
        QCOMPARE(c.value("Gmina_name").toString(), QString::fromUtf8("Białobrzegi"));
        // The same voivodeship chosen again is no change: district and commune stay.
        c.setValue("Woj_name", QString("MAZOWIECKIE"));
        c.setValue("Pow_name", QString::fromUtf8("białobrzeski"));
        QCOMPARE(c.value("Gmina_name").toString(), QString::fromUtf8("Białobrzegi"));
        // A real change clears the child choices: id_pow and id_place drop to 0 and Pow_name
        // becomes null.
        c.setValue("Woj_name", QString::fromUtf8("DOLNOŚLĄSKIE"));
        QCOMPARE(c.asInteger("id_woj"), 2);
        QCOMPARE(c.asInteger("id_pow"), 0);
        QCOMPARE(c.asInteger("id_place"), 0);
        QVERIFY(c.isNull("Pow_name"));
        QCOMPARE(dm.t_Pow->recordCount(), 1); // districts of the new voivodeship at once
        QCOMPARE(dm.t_Pow->value("name").toString(), QString::fromUtf8("bolesławiecki"));
        c.setValue("Pow_name", QString::fromUtf8("bolesławiecki"));
        // Picking a district alone leaves the commune unset until one is chosen.
        QCOMPARE(c.asInteger("id_place"), 0);
        QCOMPARE(dm.t_Gmina->recordCount(), 1);
        c.setValue("Gmina_name", QString::fromUtf8("Bolesławiec"));
        QCOMPARE(c.asInteger("id_place"), 10);
    }

    void yearChangeSwitchesDetailsBeforeSaving()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        addClients(prog.db());
        prog.migrate();
        // Client 1 gets one herd row in year 1 and two in year 2, so the visible count shows which
        // year is used.
        prog.db().execBatch("insert into t_obrot_stada (id_info, id_year, id_type_animal) values (1, 1, 5), (1, 2, 6), (1, 2, 7);");
        TDM &dm = prog.dm();
        dm.openFertiliserLists();
        dm.connect_table();
        QCOMPARE(dm.t_obrot_stada->recordCount(), 1);
        // The detail dataset follows the new year before anything is saved.
        dm.t_info_n_natur->setValue("year", "2025");
        QCOMPARE(dm.t_obrot_stada->recordCount(), 2);
        QCOMPARE(clientHeaderFor(dm), QString("Rok gospodarczy: 2025  (123456781) KOWALSKI JAN"));
    }

    void headerAndPeriodTexts()
    {
        test::TempProgram prog(test::TempProgram::SchemaOnly);
        addClients(prog.db());
        // Year id 77 has no t_year row, so this client's header comes out empty.
        prog.db().exec("update t_info set id_year = 77 where id = 2");
        TDM &dm = prog.dm();
        dm.connect_table();
        QCOMPARE(clientHeaderFor(dm), QString("Rok gospodarczy: 2024  (123456781) KOWALSKI JAN"));
        dm.t_info_n_natur->next();
        QCOMPARE(clientHeaderFor(dm), QString()); // no such year
        // For 2024, the period runs from 2022-07-01 to 2023-06-30. An empty year gives an empty
        // caption.
        QCOMPARE(reportingPeriodCaption("2024"), QString::fromUtf8("Okres raportowania dla \xD0\xBE" "brotu stada od 2022-07-01 do 2023-06-30"));
        QCOMPARE(reportingPeriodCaption(""), QString());
    }
};

QTEST_GUILESS_MAIN(TestClients)
#include "tst_clients.moc"
