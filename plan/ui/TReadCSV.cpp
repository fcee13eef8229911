#include "TReadCSV.h"

#include "Backup.h"
#include "DataModule.h"
#include "Messages.h"
#include "plan/csvparser.h"
#include "PolishCount.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

TReadCSV::TReadCSV(kes::TDM &dm, qint64 clientId, QWidget *parent)
    : CsvImportDialog(dm, QStringLiteral("TReadCSV"), QStringLiteral("Ładowanie z CSV"), parent)
{
    beforeReplace = [this] { return kes::Backup::beforeChange(m_dm, QStringLiteral("Import działek z pliku CSV")); };

    auto *layout = new QVBoxLayout(this);
    addFileRow(layout);
    auto *farmRow = new QHBoxLayout;
    addFarmLabels(farmRow);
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

    connect(b_read, &QPushButton::clicked, this, [this] { run([this] { b_readClick(); }); });
    connect(b_load, &QPushButton::clicked, this, [this] { run([this] { b_loadClick(); }); });
    run([this, clientId] { m_import = std::make_unique<kes::plan::PlotImport>(m_dm, clientId); });
    if (!m_import)
        b_file->setEnabled(false);
    resize(900, 520);
}

TReadCSV::~TReadCSV() = default;

void TReadCSV::b_fileClick()
{
    // A file dialog left with "Anuluj" changes nothing: the lines read, the file they come from
    // and what can be done with them are shown again, whatever file the selection passed over.
    const ShownFile shown = shownFile();
    const QString lines = Memo_lines->toPlainText();
    const bool canRead = b_read->isEnabled(), canLoad = b_load->isEnabled();
    Memo_lines->clear();
    const QString path = askForFile(QStringLiteral("csv (*.csv)"), [this](const QString &passed) {
        if (QFileInfo(passed).isFile())
            chooseFile(passed);
    });
    if (!path.isEmpty()) {
        chooseFile(path);
        return;
    }
    showAgain(shown);
    Memo_lines->setPlainText(lines);
    b_read->setEnabled(canRead);
    b_load->setEnabled(canLoad);
}

void TReadCSV::chooseFile(const QString &path)
{
    showFile(path, kes::plan::farmNumberOfPlotFile(path));
    b_read->setEnabled(m_import != nullptr);
    // The working table still holds the file read before: loading now would put that
    // file's plots in place of the year's, with this one's path on show.
    b_load->setEnabled(false);
}

void TReadCSV::b_readClick()
{
    const QString path = chosenPath();
    if (!m_import || path.isEmpty())
        return;
    if (!m_import->fileMatchesFarm(path)) {
        tellFarmMismatch(kes::plan::PlotFarmMismatchMessage, m_import->codeFirm());
        return;
    }
    Memo_lines->clear();
    m_skipped.clear();
    // Enabled again only when this file has been read: a failed or cancelled reading leaves
    // the working table with the lines of the file read before.
    b_load->setEnabled(false);
    kes::plan::PlotReadResult r;
    const Outcome outcome = withProgress(
        QStringLiteral("Wczytywanie działek z pliku..."),
        [&](const kes::plan::ImportProgress &progress) { r = m_import->read(path, progress); },
        QStringLiteral("Wczytywanie przerwane. Nic nie zostało zapisane."), QString::fromUtf8(kes::plan::PlotReadErrorMessage));
    if (outcome != Outcome::Done)
        return;
    Memo_lines->setPlainText(r.shown.join(QLatin1Char('\n')));
    m_skipped = r.skipped;
    if (r.stoppedAtLine > 0)
        m_dm.messages().error(QStringLiteral("%1\n%2\nWczytano %3 sprzed wiersza %4; dalsze wiersze nie zostały wczytane.")
                                  .arg(QString::fromUtf8(kes::plan::PlotReadErrorMessage), r.stopMessage)
                                  .arg(countLines(r.linesRead))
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
    if (writeOrTell([this] { m_loaded = m_import->load(); }, QStringLiteral("działki roku pozostały bez zmian.")))
        accept();
}

} // namespace kes::ui
