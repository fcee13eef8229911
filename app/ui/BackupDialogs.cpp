/*
 * Runs the backup and farm-file menu commands and builds their two dialogs over the core's Backup
 * and farm:: calls. installBackupCommands adds the commands to the main window's menus, and each
 * menu item calls one of the free command functions. The restore command opens TRestoreBackup,
 * which lists summarized backups and restores the chosen readable one after confirmation. The
 * import command reads and reviews the file first, then shows TFarmImportReview. Only after that
 * dialog is accepted does it pass the chosen mode and target client to farm::importCommand. The
 * two file choosers are replaceable std::function objects, so these commands can run without a
 * real file dialog.
 */
#include "BackupDialogs.h"

#include "DataModule.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "Messages.h"
#include "ProgramFolder.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kes::ui {

// Default save chooser: the common save dialog, limited to farm files.
std::function<QString(QWidget *, const QString &, const QString &)> chooseFarmFileToSave =
    [](QWidget *parent, const QString &caption, const QString &proposed) {
        return saveFileName(parent, caption, proposed, QStringLiteral("Plik gospodarstwa (*.kgosp)"));
    };
// The open chooser also offers "all files", so a file without the .kgosp extension can still be
// picked.
std::function<QString(QWidget *, const QString &, const QString &)> chooseFarmFileToOpen =
    [](QWidget *parent, const QString &caption, const QString &proposed) {
        return openFileName(parent, caption, proposed, QStringLiteral("Plik gospodarstwa (*.kgosp);;Wszystkie pliki (*)"));
    };

namespace {

// Converts bytes to mebibytes with one decimal in the current locale. For example, 1572864 bytes
// gives 1.5, shown as "1,5 MB" under a Polish locale.
QString sizeText(qint64 bytes)
{
    return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // The returned item has no owner until a table's setItem takes it.
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    // Leaving out ItemIsEditable keeps the cell selectable but not editable, on top of the table's
    // NoEditTriggers.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidget *readOnlyTable(QWidget *parent, const QStringList &titles)
{
    auto *t = new QTableWidget(0, int(titles.size()), parent);
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->setVisible(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Columns fit their contents and the last one takes the leftover width; the restore list later
    // stretches its reason column instead.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

const QStringList &countTitles()
{
    // The order of these titles must match the order of values in addCounts, because the two are
    // laid side by side in the same columns.
    static const QStringList t = {QStringLiteral("Obrót\nstada"),       QStringLiteral("Nawozy\nnaturalne"),
                                  QStringLiteral("Nawozy\nmineralne"),   QStringLiteral("Działki"),
                                  QStringLiteral("Zastosowania\nnaturalne"), QStringLiteral("Zastosowania\nmineralne"),
                                  QStringLiteral("Umowy\nzbycia"),       QStringLiteral("Pozycje\numów"),
                                  QStringLiteral("Składowanie")};
    return t;
}

void addCounts(QTableWidget *t, int row, int first, const FarmYearCounts &c)
{
    // The nine counts of one year in countTitles order. `first` is the column of the first count:
    // 1 in the file table after "Rok", 2 in the database table after the farm and year.
    const int values[] = {c.herd, c.natural, c.mineral, c.plots, c.naturalApplications, c.mineralApplications, c.contracts,
                          c.contractLines, c.storage};
    for (int i = 0; i < 9; ++i)
        t->setItem(row, first + i, cell(QString::number(values[i]), Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace

// ------------------------------------------------------------------ commands

void createBackupNow(kes::TDM &dm)
{
    // Shows a message only when the backup succeeds. The file name shown is taken from the first
    // entry of Backup::list(), or left blank if the list comes back empty.
    if (Backup::beforeChange(dm, QStringLiteral("Kopia na żądanie"))) {
        const QList<BackupFile> files = Backup::list();
        dm.messages().information(QStringLiteral("Utworzono kopię zapasową „%1” w folderze %2.")
                                      .arg(files.isEmpty() ? QString() : QFileInfo(files.first().path).fileName(),
                                           QDir::toNativeSeparators(ProgramFolder::backupDir())));
    }
}

void restoreFromBackup(kes::TDM &dm, QWidget *parent)
{
    // With no backups the dialog is not opened at all; an information box explains why.
    if (Backup::list().isEmpty()) {
        dm.messages().information(QStringLiteral("Nie ma jeszcze żadnej kopii zapasowej."));
        return;
    }
    TRestoreBackup dialog(dm, parent);
    dialog.exec();
}

void exportCurrentFarm(kes::TDM &dm, QWidget *parent)
{
    Dataset *client = dm.t_info_n_natur;
    // A farm must be current: the client dataset must be open, positioned on a row, and that row
    // must have an id.
    if (!client->isOpen() || client->recNo() < 0 || client->isNull(QStringLiteral("id"))) {
        dm.messages().information(QStringLiteral("Wybierz gospodarstwo na liście klientów."));
        return;
    }
    // A pending edit of the client row is posted before exporting. If posting throws, the error
    // text is shown and nothing is exported.
    if (client->isEditing()) {
        try {
            client->post();
        } catch (const std::exception &e) {
            dm.messages().information(QStringLiteral("Nie można zapisać danych gospodarstwa (%1).").arg(QString::fromUtf8(e.what())));
            return;
        }
    }
    const qint64 id = client->value(QStringLiteral("id")).toLongLong();
    // The export folder is created first so the proposed path points at an existing directory.
    QDir().mkpath(ProgramFolder::exportDir());
    const QString proposed = QDir(ProgramFolder::exportDir())
                                 .filePath(farm::fileName(client->displayText(QStringLiteral("code_firm")),
                                                          client->displayText(QStringLiteral("name_firm"))));
    QString path = chooseFarmFileToSave(parent, QStringLiteral("Eksportuj gospodarstwo"), proposed);
    if (path.isEmpty())
        return;
    // Adds the extension only when it is missing, compared without regard to case. "farm" becomes
    // "farm.kgosp", while "farm.KGOSP" stays as it is.
    if (!path.endsWith(QStringLiteral(".kgosp"), Qt::CaseInsensitive))
        path += QStringLiteral(".kgosp");
    farm::exportCommand(dm, id, path);
}

void importFarm(kes::TDM &dm, QWidget *parent)
{
    const QString path = chooseFarmFileToOpen(parent, QStringLiteral("Importuj gospodarstwo"), ProgramFolder::exportDir());
    if (path.isEmpty())
        return;
    FarmData data;
    FarmReview review;
    // Reading and reviewing share one try block, so a failure in either shows one message and
    // stops before any dialog opens. A FarmTransferError's own message is shown as is; any other
    // exception's text is wrapped in a generic read-failure sentence.
    try {
        data = farm::readFile(path);
        review = farm::review(dm.db(), data);
    } catch (const FarmTransferError &e) {
        dm.messages().information(e.message());
        return;
    } catch (const std::exception &e) {
        dm.messages().information(QStringLiteral("Nie można odczytać pliku gospodarstwa (%1).").arg(QString::fromUtf8(e.what())));
        return;
    }
    TFarmImportReview dialog(data, review, parent);
    // Cancel or closing the review imports nothing. Otherwise the user's add/replace choice and
    // target id go to the core import.
    if (dialog.exec() != QDialog::Accepted)
        return;
    farm::importCommand(dm, data, dialog.mode(), dialog.targetClient());
}

void installBackupCommands(TMainForm &mainForm)
{
    kes::TDM &dm = mainForm.dm();
    // Each new item is inserted before the menu's first existing action. The items therefore
    // appear at the top in order: create, restore, separator, export, import, separator.
    QMenu *file = mainForm.Zamknijprogram1;
    QAction *first = file->actions().value(0);
    // Actions are owned by the main form, and each lambda uses the form as its connection context,
    // so the references it captures to dm and the form are used only while the form exists.
    auto add = [&](const QString &name, const QString &text, std::function<void()> run) {
        auto *a = new QAction(text, &mainForm);
        a->setObjectName(name);
        QObject::connect(a, &QAction::triggered, &mainForm, std::move(run));
        file->insertAction(first, a);
        return a;
    };
    add(QStringLiteral("act_backup_create"), QStringLiteral("Utwórz kopię zapasową"), [&dm] { createBackupNow(dm); });
    add(QStringLiteral("act_backup_restore"), QStringLiteral("Przywróć z kopii zapasowej…"),
        [&dm, &mainForm] { restoreFromBackup(dm, &mainForm); });
    file->insertSeparator(first);
    QAction *exportFarm = add(QStringLiteral("act_farm_export"), QStringLiteral("Eksportuj gospodarstwo…"),
                              [&dm, &mainForm] { exportCurrentFarm(dm, &mainForm); });
    QAction *importFarmAction = add(QStringLiteral("act_farm_import"), QStringLiteral("Importuj gospodarstwo…"),
                                    [&dm, &mainForm] { importFarm(dm, &mainForm); });
    file->insertSeparator(first);
    // The same export and import actions are added to the client list's context menu, when a menu
    // with that object name exists. They share one action each, so both menus run the same
    // command.
    if (auto *pm = mainForm.findChild<QMenu *>(QStringLiteral("pm_client"))) {
        pm->addSeparator();
        pm->addAction(exportFarm);
        pm->addAction(importFarmAction);
    }
}

// ------------------------------------------------------------------ restore list

TRestoreBackup::TRestoreBackup(kes::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("RestoreBackup"));
    setWindowTitle(QStringLiteral("Przywróć z kopii zapasowej"));
    auto *l = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Wybierz kopię, którą chcesz przywrócić. Bieżące dane zostaną przed tym zapisane "
                                            "w nowej kopii zapasowej."),
                             this);
    intro->setWordWrap(true);
    l->addWidget(intro);

    Grid_backups = readOnlyTable(this, {QStringLiteral("Data i godzina"), QStringLiteral("Powód"), QStringLiteral("Rozmiar"),
                                        QStringLiteral("Liczba klientów"), QStringLiteral("Najnowszy rok")});
    Grid_backups->setObjectName(QStringLiteral("Grid_backups"));
    Grid_backups->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Each backup is summarized once, up front; the rows of m_backups match the rows of the table
    // one to one.
    for (const BackupFile &f : Backup::list())
        m_backups << Backup::summarize(f);
    Grid_backups->setRowCount(int(m_backups.size()));
    for (int r = 0; r < m_backups.size(); ++r) {
        const BackupSummary &s = m_backups.at(r);
        Grid_backups->setItem(r, 0, cell(s.file.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
        Grid_backups->setItem(r, 1, cell(s.file.reason));
        Grid_backups->setItem(r, 2, cell(sizeText(s.file.size), Qt::AlignRight | Qt::AlignVCenter));
        // A summary that could not be read shows "uszkodzona" instead of a client count and no
        // year. chosenPath refuses it, so such a row can never be restored.
        Grid_backups->setItem(r, 3, cell(s.readable ? QString::number(s.clients) : QStringLiteral("uszkodzona"),
                                         Qt::AlignRight | Qt::AlignVCenter));
        Grid_backups->setItem(r, 4, cell(s.readable ? s.newestYear : QString(), Qt::AlignCenter));
    }
    l->addWidget(Grid_backups, 1);
    auto *where = new QLabel(QStringLiteral("Folder kopii: ") + QDir::toNativeSeparators(ProgramFolder::backupDir()), this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(where);

    auto *buttons = new QDialogButtonBox(this);
    b_restore = buttons->addButton(QStringLiteral("Przywróć"), QDialogButtonBox::AcceptRole);
    b_restore->setObjectName(QStringLiteral("b_restore"));
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    l->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRestoreBackup::restoreChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The restore button follows the selection, so it is enabled only for a selected, readable
    // backup.
    connect(Grid_backups, &QTableWidget::itemSelectionChanged, this,
            [this] { b_restore->setEnabled(!chosenPath().isEmpty()); });
    connect(Grid_backups, &QTableWidget::cellDoubleClicked, this, &TRestoreBackup::restoreChosen);
    // The button starts disabled. Selecting the first row after the connections are made fires the
    // selection signal, which enables the button if that backup is readable.
    b_restore->setEnabled(false);
    if (!m_backups.isEmpty())
        Grid_backups->selectRow(0);
    resize(760, 440);
}

QString TRestoreBackup::chosenPath() const
{
    const int row = Grid_backups->currentRow();
    // currentRow can stay set after the selection is cleared, so an empty selection also counts as
    // no choice.
    if (row < 0 || row >= m_backups.size() || Grid_backups->selectedItems().isEmpty())
        return QString();
    return m_backups.at(row).readable ? m_backups.at(row).file.path : QString();
}

void TRestoreBackup::restoreChosen()
{
    const QString path = chosenPath();
    if (path.isEmpty())
        return;
    // Safe to index because chosenPath has just confirmed that currentRow is inside m_backups.
    const BackupSummary &s = m_backups.at(Grid_backups->currentRow());
    if (!m_dm.messages().confirm(QStringLiteral("Czy na pewno chcesz przywrócić kopię zapasową z %1? Bieżące dane zostaną "
                                                "zastąpione; program najpierw zapisze je w nowej kopii.")
                                     .arg(s.file.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))))
        return;
    // If the restore fails, the dialog stays open and m_restored stays false, so the user can pick
    // another backup or cancel.
    m_restored = Backup::restore(m_dm, path);
    if (m_restored) {
        m_dm.messages().information(QStringLiteral("Przywrócono kopię zapasową z %1.")
                                        .arg(s.file.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))));
        accept();
    }
}

// ------------------------------------------------------------------ import review

TFarmImportReview::TFarmImportReview(const kes::FarmData &data, const kes::FarmReview &review, QWidget *parent)
    : QDialog(parent), m_review(review)
{
    setObjectName(QStringLiteral("FarmImportReview"));
    setWindowTitle(QStringLiteral("Import gospodarstwa"));
    auto *l = new QVBoxLayout(this);

    const QStringList years = data.years();
    auto *head = new QLabel(this);
    head->setTextFormat(Qt::RichText);
    // The farm's code, name and program version are HTML-escaped because the label renders rich
    // text. A file with no years shows "brak danych".
    head->setText(QStringLiteral("<b>%1 %2</b><br>Plik zapisano %3 w programie w wersji %4.<br>Lata w pliku: %5")
                      .arg(data.codeFirm.toHtmlEscaped(), data.nameFirm.toHtmlEscaped(),
                           data.exported.toString(QStringLiteral("dd.MM.yyyy HH:mm")), data.programVersion.toHtmlEscaped(),
                           years.isEmpty() ? QStringLiteral("brak danych") : years.join(QStringLiteral(", "))));
    l->addWidget(head);

    auto *fileBox = new QGroupBox(QStringLiteral("Zawartość pliku"), this);
    auto *fileLayout = new QVBoxLayout(fileBox);
    auto *fileTable = readOnlyTable(fileBox, QStringList{QStringLiteral("Rok")} + countTitles());
    fileTable->setObjectName(QStringLiteral("Grid_file"));
    fileTable->setRowCount(int(review.file.size()));
    for (int r = 0; r < review.file.size(); ++r) {
        fileTable->setItem(r, 0, cell(review.file.at(r).year, Qt::AlignCenter));
        addCounts(fileTable, r, 1, review.file.at(r));
    }
    fileLayout->addWidget(fileTable);
    l->addWidget(fileBox, 1);

    auto *dbBox = new QGroupBox(QStringLiteral("W bazie danych"), this);
    auto *dbLayout = new QVBoxLayout(dbBox);
    if (review.existing.isEmpty()) {
        dbLayout->addWidget(new QLabel(QStringLiteral("Nie ma gospodarstwa o numerze %1.").arg(data.codeFirm), dbBox));
    } else {
        auto *dbTable = readOnlyTable(dbBox, QStringList{QStringLiteral("Gospodarstwo"), QStringLiteral("Rok")} + countTitles());
        dbTable->setObjectName(QStringLiteral("Grid_existing"));
        int rows = 0;
        // Each existing farm takes one row per year, or a single row when it has no years. For
        // example, farms with 0 and 3 years give 1 + 3 = 4 rows.
        for (const ExistingFarm &e : review.existing)
            rows += qMax(1, int(e.years.size()));
        dbTable->setRowCount(rows);
        int r = 0;
        for (const ExistingFarm &e : review.existing) {
            const QString who = QStringLiteral("%1 %2").arg(e.codeFirm, e.nameFirm);
            // A farm with no years gets only its name, marked "(bez danych)". The loop below adds
            // nothing for it, and r moves past its single row.
            if (e.years.isEmpty())
                dbTable->setItem(r++, 0, cell(who + QStringLiteral(" (bez danych)")));
            for (const FarmYearCounts &c : e.years) {
                dbTable->setItem(r, 0, cell(who));
                dbTable->setItem(r, 1, cell(c.year, Qt::AlignCenter));
                addCounts(dbTable, r, 2, c);
                ++r;
            }
        }
        dbLayout->addWidget(dbTable);
    }
    l->addWidget(dbBox, 1);

    if (!review.problems.isEmpty()) {
        auto *problems = new QLabel(this);
        problems->setObjectName(QStringLiteral("Problems"));
        problems->setWordWrap(true);
        problems->setTextFormat(Qt::PlainText);
        problems->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;"));
        // Any problem blocks the import: updateButtons keeps "Importuj" disabled whenever the
        // problem list is not empty. Plain text format means problem texts need no escaping.
        problems->setText(QStringLiteral("Importu nie można wykonać, nic nie zostanie zapisane:\n") + review.problems.join(QLatin1Char('\n')));
        l->addWidget(problems);
    }

    auto *choice = new QGroupBox(QStringLiteral("Co zrobić z gospodarstwem z pliku?"), this);
    auto *choiceLayout = new QVBoxLayout(choice);
    rb_add = new QRadioButton(QStringLiteral("Dodaj jako nowe gospodarstwo"), choice);
    rb_add->setObjectName(QStringLiteral("rb_add"));
    rb_replace = new QRadioButton(QStringLiteral("Zastąp w istniejącym gospodarstwie lata z pliku (%1)")
                                      .arg(years.isEmpty() ? QStringLiteral("brak") : years.join(QStringLiteral(", "))),
                                  choice);
    rb_replace->setObjectName(QStringLiteral("rb_replace"));
    cb_target = new QComboBox(choice);
    cb_target->setObjectName(QStringLiteral("cb_target"));
    for (const ExistingFarm &e : review.existing)
        cb_target->addItem(QStringLiteral("%1 %2").arg(e.codeFirm, e.nameFirm), e.id);
    auto *replaceRow = new QHBoxLayout;
    replaceRow->addWidget(rb_replace);
    replaceRow->addWidget(cb_target, 1);
    choiceLayout->addWidget(rb_add);
    choiceLayout->addLayout(replaceRow);
    auto *group = new QButtonGroup(this);
    group->addButton(rb_add);
    group->addButton(rb_replace);
    (review.existing.isEmpty() ? rb_add : rb_replace)->setChecked(true);
    rb_replace->setEnabled(!review.existing.isEmpty());
    l->addWidget(choice);

    auto *buttons = new QDialogButtonBox(this);
    b_import = buttons->addButton(QStringLiteral("Importuj"), QDialogButtonBox::AcceptRole);
    b_import->setObjectName(QStringLiteral("b_import"));
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    l->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The radio buttons were checked before this connection was made, so updateButtons is called
    // once by hand to set the first state.
    connect(group, &QButtonGroup::buttonToggled, this, &TFarmImportReview::updateButtons);
    updateButtons();
    resize(1040, 580);
}

kes::FarmImportMode TFarmImportReview::mode() const
{
    // Any state other than "replace" counts as adding.
    return rb_replace->isChecked() ? FarmImportMode::ReplaceYears : FarmImportMode::Add;
}

// Returns the id stored with the chosen combo entry when replacing, and 0 when adding.
qint64 TFarmImportReview::targetClient() const { return mode() == FarmImportMode::ReplaceYears ? cb_target->currentData().toLongLong() : 0; }

void TFarmImportReview::updateButtons()
{
    // The target list is enabled only when replacing and there are at least two farms to choose
    // between; with a single farm it is fixed.
    cb_target->setEnabled(rb_replace->isChecked() && cb_target->count() > 1);
    // Import needs no problems, plus either the add mode or at least one existing farm to replace
    // into.
    b_import->setEnabled(m_review.problems.isEmpty() && (rb_add->isChecked() || cb_target->count() > 0));
}

} // namespace kes::ui
