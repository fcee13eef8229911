#pragma once
// Commands of backups and of farm files, and their two dialogs: the list of backups to
// restore and the review of a farm file before its import. The work is done by the core
// (Backup, farm::); the dialogs only show it and take the user's choice.
#include "Backup.h"
#include "FarmTransfer.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kes {
class TDM;
}

namespace kes::ui {

class TMainForm;

// Adds to the menu "File" the backup commands and the farm file commands, and the farm file
// commands to the context menu of the client list.
void installBackupCommands(TMainForm &mainForm);

// File choosers of the farm commands; tests and the screenshot tool replace them.
// Arguments: parent, caption, proposed path; result: the chosen path, "" when cancelled.
extern std::function<QString(QWidget *, const QString &, const QString &)> chooseFarmFileToSave;
extern std::function<QString(QWidget *, const QString &, const QString &)> chooseFarmFileToOpen;

// Commands (the menu items run these).
void createBackupNow(kes::TDM &dm);
void restoreFromBackup(kes::TDM &dm, QWidget *parent);
void exportCurrentFarm(kes::TDM &dm, QWidget *parent);
void importFarm(kes::TDM &dm, QWidget *parent);

// "Przywróć z kopii zapasowej…": backups with their date, reason, size, number of clients
// and newest year; "Przywróć" restores the chosen one.
class TRestoreBackup : public QDialog
{
    Q_OBJECT
public:
    TRestoreBackup(kes::TDM &dm, QWidget *parent = nullptr);
    QTableWidget *Grid_backups = nullptr;
    QPushButton *b_restore = nullptr;
    // Path of the chosen backup, "" when none.
    QString chosenPath() const;
    bool restored() const { return m_restored; }

private:
    void restoreChosen();
    kes::TDM &m_dm;
    QList<kes::BackupSummary> m_backups;
    bool m_restored = false;
};

// "Import gospodarstwa": what the file holds per year, what the database holds for the same
// farm number, the problems that refuse the import, and the choice add / replace / cancel.
class TFarmImportReview : public QDialog
{
    Q_OBJECT
public:
    TFarmImportReview(const kes::FarmData &data, const kes::FarmReview &review, QWidget *parent = nullptr);
    QRadioButton *rb_add = nullptr;
    QRadioButton *rb_replace = nullptr;
    QComboBox *cb_target = nullptr;
    QPushButton *b_import = nullptr;
    kes::FarmImportMode mode() const;
    qint64 targetClient() const;

private:
    void updateButtons();
    kes::FarmReview m_review;
};

} // namespace kes::ui
