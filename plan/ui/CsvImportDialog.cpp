/*
 * Builds the file row and farm-number labels shared by the CSV import windows, and the helpers a
 * subclass calls around an import: the open-file dialog, work run under a progress dialog that can
 * be cancelled, writing that tells the user when the database refuses, and a guard that turns a
 * command's exception into the error box. The "Wybierz plik" button goes through run() to the
 * subclass's b_fileClick(), so a std::exception from choosing or importing a file ends in the
 * error box. The farm labels stay hidden until showFile() or showAgain() shows them.
 */
#include "CsvImportDialog.h"

#include "DataModule.h"
#include "FileDialogs.h"
#include "ImportReviewDialog.h"
#include "Messages.h"
#include "db/Errors.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace kes::ui {

CsvImportDialog::CsvImportDialog(kes::TDM &dm, const QString &objectName, const QString &caption, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
    // By default the review is the modal ImportReviewDialog; assigning another function answers it
    // without a window.
    confirmReview = [this](const kes::plan::ImportReviewData &data) { return confirmImportReview(data, this); };

    b_file = new QPushButton(QStringLiteral("Wybierz plik"), this);
    b_file->setObjectName(QStringLiteral("b_file"));
    Edit_path = new QLineEdit(this);
    Edit_path->setObjectName(QStringLiteral("Edit_path"));
    Edit_path->setPlaceholderText(QStringLiteral("Wybierz plik do przesłania"));
    Edit_path->setReadOnly(true);
    Label_farm = new QLabel(QStringLiteral("Numer identyfikacyjny gospodarstwa:"), this);
    Label_farm->setObjectName(QStringLiteral("Label_farm"));
    Label_farm_no = new QLabel(this);
    Label_farm_no->setObjectName(QStringLiteral("Label_farm_no"));
    QFont bold = Label_farm_no->font();
    bold.setBold(true);
    Label_farm_no->setFont(bold);
    // Hidden until showFile() puts a number in; showPath() hides them again.
    Label_farm->hide();
    Label_farm_no->hide();
    connect(b_file, &QPushButton::clicked, this, [this] { run([this] { b_fileClick(); }); });
}

CsvImportDialog::~CsvImportDialog() = default;

QBoxLayout *CsvImportDialog::addFileRow(QBoxLayout *layout)
{
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(b_file);
    fileRow->addWidget(Edit_path, 1);
    layout->addLayout(fileRow);
    return fileRow;
}

void CsvImportDialog::addFarmLabels(QBoxLayout *farmRow)
{
    farmRow->addWidget(Label_farm);
    farmRow->addWidget(Label_farm_no);
}

void CsvImportDialog::showFile(const QString &path, const QString &farmNumber)
{
    Edit_path->setText(QDir::toNativeSeparators(path));
    Label_farm->show();
    Label_farm_no->show();
    Label_farm_no->setText(farmNumber);
}

void CsvImportDialog::showPath(const QString &path)
{
    Edit_path->setText(QDir::toNativeSeparators(path));
    Label_farm->hide();
    Label_farm_no->hide();
}

CsvImportDialog::ShownFile CsvImportDialog::shownFile() const
{
    // The number's style sheet is kept too, so showAgain() puts a styled number back as it was.
    // numberShown is read from Label_farm alone because both labels are always shown and hidden
    // together.
    return {Edit_path->text(), Label_farm_no->text(), Label_farm_no->styleSheet(), !Label_farm->isHidden()};
}

void CsvImportDialog::showAgain(const ShownFile &shown)
{
    Edit_path->setText(shown.path);
    Label_farm_no->setText(shown.farmNumber);
    Label_farm_no->setStyleSheet(shown.farmNumberStyle);
    Label_farm->setHidden(!shown.numberShown);
    Label_farm_no->setHidden(!shown.numberShown);
}

QString CsvImportDialog::chosenPath() const
{
    // Edit_path holds native separators, because showFile() and showPath() convert to them. This
    // converts back, e.g. "C:\dane\plik.csv" to "C:/dane/plik.csv".
    return QDir::fromNativeSeparators(Edit_path->text());
}

QString CsvImportDialog::askForFile(const QString &filter, const std::function<void(const QString &)> &passedOver)
{
    QFileDialog dialog(this, QStringLiteral("Wybierz plik"));
    dialog.setNameFilter(filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    showPolishFileDetails(dialog);
    // currentChanged fires for each file the selection moves to. The dialog lives only in this
    // call, so the connection ends with it.
    if (passedOver)
        connect(&dialog, &QFileDialog::currentChanged, this, passedOver);
    // Empty both when the dialog is cancelled and when it is accepted with nothing selected.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().first();
    return {};
}

CsvImportDialog::Outcome CsvImportDialog::withProgress(const QString &label, const std::function<void(const kes::plan::ImportProgress &)> &work,
                                   const QString &cancelled, const QString &failure, const QString &failureTail)
{
    QProgressDialog progress(label, QStringLiteral("Anuluj"), 0, 1, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // Work that finishes within 400 ms never shows the progress window.
    progress.setMinimumDuration(400);
    // The callback `work` calls with its totals: it sets the maximum and the value, and returns
    // false once Anuluj was pressed. readCsvLines turns that false into ImportCancelled.
    const kes::plan::ImportProgress report = [&progress](qint64 done, qint64 total) {
        progress.setMaximum(int(total));
        progress.setValue(int(done));
        return !progress.wasCanceled();
    };
    QString error;
    try {
        work(report);
        // The progress window is closed before any message box, on each of the three paths.
        progress.reset();
        return Outcome::Done;
    } catch (const kes::plan::ImportCancelled &) {
        progress.reset();
        m_dm.messages().information(cancelled);
        return Outcome::Cancelled;
    } catch (const kes::Error &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = shownText(e);
    }
    progress.reset();
    // With failureTail the error box has three lines (failure, error, tail); without it, two.
    QString text = failure + QStringLiteral("\n") + error;
    if (!failureTail.isEmpty())
        text += QStringLiteral("\n") + failureTail;
    m_dm.messages().error(text);
    return Outcome::Failed;
}

bool CsvImportDialog::writeOrTell(const std::function<void()> &write, const QString &unchanged)
{
    try {
        write();
        return true;
    } catch (const kes::DatabaseError &e) {
        m_dm.messages().error(QStringLiteral("%1\nNic nie zostało zapisane: %2").arg(e.message(), unchanged));
        return false;
    }
}

void CsvImportDialog::tellFarmMismatch(const char *message, const QString &clientFarm)
{
    QString text = QString::fromUtf8(message);
    // With no client number there is nothing to compare, so the message also says where to enter
    // it.
    if (clientFarm.isEmpty())
        text += QStringLiteral("\nKlient nie ma wpisanego numeru identyfikacyjnego gospodarstwa: wpisz go w danych "
                               "gospodarstwa.");
    m_dm.messages().information(text);
}

void CsvImportDialog::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        m_dm.messages().error(shownText(e));
    }
}

} // namespace kes::ui
