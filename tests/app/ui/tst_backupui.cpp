/*
 * UI tests of the backup and farm-transfer commands: where they sit in the menus, the restore
 * dialog's list and the restore itself, exporting a farm and reviewing the file for import, and a
 * review that blocks the import. Each test builds its own UiFixture. Clock::setNow fixes the times
 * that appear in backup names and list rows. The fixture's message sink records every text shown
 * or asked, and replies to questions with the answers queued in it.
 */
#include "BackupDialogs.h"
#include "Clock.h"
#include "UiFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kes;

class TestBackupUi : public QObject
{
    Q_OBJECT

    static QAction *action(ui::TMainForm &form, const char *name) { return form.findChild<QAction *>(QLatin1String(name)); }

private Q_SLOTS:
    void commandsAreInTheFileMenuAndTheClientList()
    {
        UiFixture f;
        QStringList file;
        // Separators are skipped, so the comparison sees only the command texts, in menu order.
        for (QAction *a : f.form->Zamknijprogram1->actions())
            if (!a->isSeparator())
                file << a->text();
        QCOMPARE(file, (QStringList{"Utwórz kopię zapasową", "Przywróć z kopii zapasowej…", "Eksportuj gospodarstwo…",
                                    "Importuj gospodarstwo…", "Zamknij program"}));
        auto *pm = f.form->findChild<QMenu *>("pm_client");
        QVERIFY(pm->actions().contains(action(*f.form, "act_farm_export")));
        QVERIFY(pm->actions().contains(action(*f.form, "act_farm_import")));
    }

    void restoreListShowsEachBackupAndRestoresTheChosenOne()
    {
        Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
        UiFixture f; // the migration took the first backup
        // A later time gives the on-demand backup its own file name and puts it first in the list.
        Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        action(*f.form, "act_backup_create")->trigger();
        QVERIFY(f.prog.messages().shown.last().startsWith("Utworzono kopię zapasową „db_2026-03-10_09-00-00.db”"));
        // A client deleted after the backup gives the restore something to bring back. The refresh
        // makes the client list see the deletion first.
        f.dm().db().exec("delete from t_info where code_firm = '000000001'");
        f.dm().t_info_n_natur->refresh();

        ui::TRestoreBackup dialog(f.dm(), f.form.get());
        // Row 0 is the newest backup. The row below it is the one taken by the database update.
        QCOMPARE(dialog.Grid_backups->rowCount(), 2);
        QCOMPARE(dialog.Grid_backups->item(0, 0)->text(), QString("10.03.2026 09:00:00"));
        QCOMPARE(dialog.Grid_backups->item(0, 1)->text(), QString("Kopia na żądanie"));
        QCOMPARE(dialog.Grid_backups->item(0, 3)->text(), QString("2"));
        QCOMPARE(dialog.Grid_backups->item(0, 4)->text(), QString("2025"));
        QCOMPARE(dialog.Grid_backups->item(1, 1)->text(), QString("Aktualizacja bazy danych"));
        QVERIFY(dialog.b_restore->isEnabled());

        Clock::setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        // The queued true answers yes to the confirmation question the restore button asks.
        f.prog.messages().answers = {true};
        dialog.b_restore->click();
        QVERIFY(dialog.restored());
        QCOMPARE(f.prog.messages().asked.last().left(56), QString("Czy na pewno chcesz przywrócić kopię zapasową z 10.03.20"));
        QCOMPARE(f.prog.messages().shown.last(), QString("Przywrócono kopię zapasową z 10.03.2026 09:00:00."));
        // After the restore, both clients are back in the database and in the open client list.
        QCOMPARE(f.dm().db().scalar("select count(*) from t_info").toInt(), 2);
        QCOMPARE(f.dm().t_info_n_natur->recordCount(), 2); // the client list reads the restored rows
        Clock::reset();
    }

    void exportThenImportAsNewFarm()
    {
        UiFixture f;
        QTemporaryDir dir;
        QString proposed;
        // The save-file chooser is replaced for the test. It keeps the proposed name and returns a
        // path with no extension, which the export completes with .kgosp.
        ui::chooseFarmFileToSave = [&](QWidget *, const QString &, const QString &p) {
            proposed = p;
            return dir.filePath("gospodarstwo");
        };
        action(*f.form, "act_farm_export")->trigger();
        // The proposed name is built from the farm number and the client name.
        QCOMPARE(QFileInfo(proposed).fileName(), QString("123456781 KOWALSKI JAN.kgosp"));
        QVERIFY(QFileInfo::exists(dir.filePath("gospodarstwo.kgosp")));

        const FarmData data = farm::readFile(dir.filePath("gospodarstwo.kgosp"));
        const FarmReview review = farm::review(f.dm().db(), data);
        ui::TFarmImportReview dialog(data, review, f.form.get());
        // Replace is preselected because the farm number in the file already exists in this
        // database. Choosing Add makes a second client with the same number.
        QVERIFY(dialog.rb_replace->isChecked()); // the farm number exists here
        QVERIFY(dialog.b_import->isEnabled());
        dialog.rb_add->setChecked(true);
        QCOMPARE(dialog.mode(), FarmImportMode::Add);
        QVERIFY(farm::importCommand(f.dm(), data, dialog.mode(), dialog.targetClient()));
        QCOMPARE(f.dm().db().scalar("select count(*) from t_info where code_firm = '123456781'").toInt(), 2);
    }

    void reviewWithProblemsCannotImport()
    {
        UiFixture f;
        FarmData data = farm::read(f.dm().db(), 1);
        // One year id now points at a year the database lacks, so the review must report a
        // problem.
        data.yearById[data.yearById.keys().first()] = "2099";
        const FarmReview review = farm::review(f.dm().db(), data);
        ui::TFarmImportReview dialog(data, review, f.form.get());
        QVERIFY(!dialog.b_import->isEnabled());
        auto *problems = dialog.findChild<QLabel *>("Problems");
        // With a problem, import stays disabled and the Problems label names the unknown year.
        QVERIFY(problems && problems->text().contains("2099"));
    }
};

QTEST_MAIN(TestBackupUi)
#include "tst_backupui.moc"
