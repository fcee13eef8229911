#include "TReadCSV.h"

#include "Backup.h"
#include "DataModule.h"
#include "ImportReviewDialog.h"
#include "Messages.h"
#include "plan/csvparser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

TReadCSV::TReadCSV(kes::TDM &dm, qint64 clientId, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TReadCSV"));
    setWindowTitle(QStringLiteral("Ładowanie z CSV"));
    setModal(true);
    confirmReview = [this](const kes::plan::ImportReviewData &data) { return confirmImportReview(data, this); };
    beforeReplace = [this] { return kes::Backup::beforeChange(m_dm, QStringLiteral("Import działek z pliku CSV")); };

    auto *layout = new QVBoxLayout(this);
    auto *fileRow = new QHBoxLayout;
    b_file = new QPushButton(QStringLiteral("Wybierz plik"), this);
    b_file->setObjectName(QStringLiteral("b_file"));
    Edit_path = new QLineEdit(this);
    Edit_path->setObjectName(QStringLiteral("Edit_path"));
    Edit_path->setPlaceholderText(QStringLiteral("Wybierz plik do przesłania"));
    Edit_path->setReadOnly(true);
    fileRow->addWidget(b_file);
    fileRow->addWidget(Edit_path, 1);
    layout->addLayout(fileRow);

    auto *farmRow = new QHBoxLayout;
    Label_farm = new QLabel(QStringLiteral("Numer identyfikacyjny gospodarstwa:"), this);
    Label_farm->setObjectName(QStringLiteral("Label_farm"));
    Label_farm_no = new QLabel(this);
    Label_farm_no->setObjectName(QStringLiteral("Label_farm_no"));
    QFont bold = Label_farm_no->font();
    bold.setBold(true);
    Label_farm_no->setFont(bold);
    Label_farm->hide();
    Label_farm_no->hide();
    farmRow->addWidget(Label_farm);
    farmRow->addWidget(Label_farm_no);
    farmRow->addStretch(1);
    layout->addLayout(farmRow);

    Memo_lines = new QPlainTextEdit(this);
    Memo_lines->setObjectName(QStringLiteral("Memo_lines"));
    Memo_lines->setReadOnly(true);
    Memo_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo_lines, 1);

    auto *buttons = new QHBoxLayout;
    b_read = new QPushButton(QStringLiteral("Załaduj dane z pliku "), this);
    b_read->setObjectName(QStringLiteral("b_read"));
    b_read->setEnabled(false);
    b_load = new QPushButton(QStringLiteral("Załaduj dane do bazy danych i zamknij"), this);
    b_load->setObjectName(QStringLiteral("b_load"));
    b_load->setEnabled(false);
    buttons->addWidget(b_read);
    buttons->addStretch(1);
    buttons->addWidget(b_load);
    layout->addLayout(buttons);

    connect(b_file, &QPushButton::clicked, this, [this] { run([this] { b_fileClick(); }); });
    connect(b_read, &QPushButton::clicked, this, [this] { run([this] { b_readClick(); }); });
    connect(b_load, &QPushButton::clicked, this, [this] { run([this] { b_loadClick(); }); });
    run([this, clientId] { m_import = std::make_unique<kes::plan::PlotImport>(m_dm, clientId); });
    if (!m_import)
        b_file->setEnabled(false);
    resize(900, 520);
}

TReadCSV::~TReadCSV() = default;

void TReadCSV::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        m_dm.messages().error(describeException(e));
    }
}

void TReadCSV::b_fileClick()
{
    Memo_lines->clear();
    QFileDialog dialog(this, QStringLiteral("Wybierz plik"));
    dialog.setNameFilter(QStringLiteral("csv (*.csv)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    connect(&dialog, &QFileDialog::currentChanged, this, [this](const QString &path) {
        if (QFileInfo(path).isFile())
            chooseFile(path);
    });
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chooseFile(dialog.selectedFiles().first());
}

void TReadCSV::chooseFile(const QString &path)
{
    Edit_path->setText(QDir::toNativeSeparators(path));
    Label_farm->show();
    Label_farm_no->show();
    Label_farm_no->setText(kes::plan::farmNumberOfPlotFile(path));
    b_read->setEnabled(m_import != nullptr);
}

void TReadCSV::b_readClick()
{
    const QString path = QDir::fromNativeSeparators(Edit_path->text());
    if (!m_import || path.isEmpty())
        return;
    if (!m_import->fileMatchesFarm(path)) {
        m_dm.messages().information(QString::fromUtf8(kes::plan::PlotFarmMismatchMessage));
        return;
    }
    Memo_lines->clear();
    m_skipped.clear();
    QProgressDialog progress(QStringLiteral("Wczytywanie działek z pliku..."), QStringLiteral("Anuluj"), 0, 1, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    kes::plan::PlotReadResult r;
    try {
        r = m_import->read(path, [&progress](qint64 done, qint64 total) {
            progress.setMaximum(int(total));
            progress.setValue(int(done));
            return !progress.wasCanceled();
        });
    } catch (const kes::plan::ImportCancelled &) {
        progress.reset();
        m_dm.messages().information(QStringLiteral("Wczytywanie przerwane. Nic nie zostało zapisane."));
        return;
    } catch (const kes::Error &e) {
        progress.reset();
        m_dm.messages().error(QString::fromUtf8(kes::plan::PlotReadErrorMessage) + QStringLiteral("\n") + e.message());
        b_load->setEnabled(false);
        return;
    }
    progress.reset();
    Memo_lines->setPlainText(r.shown.join(QLatin1Char('\n')));
    m_skipped = r.skipped;
    if (r.stoppedAtLine > 0)
        m_dm.messages().error(QStringLiteral("%1\n%2\nWczytano %3 wierszy sprzed wiersza %4; dalsze wiersze nie zostały wczytane.")
                                  .arg(QString::fromUtf8(kes::plan::PlotReadErrorMessage), r.stopMessage)
                                  .arg(r.linesRead)
                                  .arg(r.stoppedAtLine));
    b_load->setEnabled(true);
}

void TReadCSV::b_loadClick()
{
    if (!m_import)
        return;
    kes::plan::ImportReviewData data = m_import->review();
    data.skipped = m_skipped;
    if (!confirmReview(data))
        return; // the dialog stays open, nothing changed
    if (m_import->existingPlots() > 0 && beforeReplace && !beforeReplace())
        return;
    m_loaded = m_import->load();
    accept();
}

} // namespace kes::ui
