/*
 * Builds the animal-register CSV import window on the shared CsvImportDialog frame and drives one
 * AnimalRegisterImport created for the client. The flow is: choose a file, which enables loading
 * and clears any old summary. Then load, which reads the file under withProgress and shows a
 * per-type summary only when the farm number matches. Then save, which shows a review of changes,
 * backs up the database when existing rows will be replaced, and transfers. Button actions go
 * through run(). If the import cannot be created, m_import stays null and loading and saving stay
 * disabled.
 */
#include "TReadCSV_ob.h"

#include "Backup.h"
#include "DataModule.h"
#include "Messages.h"
#include "PolishCount.h"
#include "Utils_prog.h"
#include "plan/csvparser.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kes::herd {

namespace {
const QColor DjpColour(177, 232, 245); // 16115889

// Column positions in the summary grid; ColumnCount is the number of columns (eight) and is used
// to size the table.
enum Column { GroupCol, TypeCol, StartCol, InCol, OutCol, EndCol, AvgCol, DjpCol, ColumnCount };

QString number(const QVariant &v)
{
    // Null or invalid values give an empty cell instead of a formatted zero.
    return v.isNull() || !v.isValid() ? QString() : formatFloat(QStringLiteral("#0.#0"), v.toDouble());
}
} // namespace

TReadCSV_ob::TReadCSV_ob(TDM &dm, qint64 clientId, QWidget *parent)
    : CsvImportDialog(dm, QStringLiteral("TReadCSV_ob"), QStringLiteral("Ładowanie z CSV (obrót stada)"), parent),
      m_client(clientId)
{
    // This is the default backup step; it is a public member, so the owner may replace it or clear
    // it.
    beforeReplace = [this] { return kes::Backup::beforeChange(m_dm, QStringLiteral("Import obrotu stada z pliku CSV")); };

    auto *layout = new QVBoxLayout(this);
    QBoxLayout *fileRow = addFileRow(layout);
    b_load = new QPushButton(QStringLiteral("Załaduj dane z pliku "), this);
    b_load->setObjectName(QStringLiteral("b_load"));
    // Loading stays disabled until chooseFile sees a path while an import exists.
    b_load->setEnabled(false);
    fileRow->addWidget(b_load);

    // The farm number shown here is the one read from the file's rows, after "Załaduj dane z pliku ".
    auto *infoRow = new QHBoxLayout;
    Label_period = new QLabel(this);
    Label_period->setObjectName(QStringLiteral("Label_period"));
    infoRow->addWidget(Label_period);
    infoRow->addSpacing(24);
    addFarmLabels(infoRow);
    infoRow->addStretch(1);
    layout->addLayout(infoRow);
    Label_info = new QLabel(this);
    Label_info->setObjectName(QStringLiteral("Label_info"));
    Label_info->setWordWrap(true);
    layout->addWidget(Label_info);

    DBGrid_summary = new QTableWidget(0, ColumnCount, this);
    DBGrid_summary->setObjectName(QStringLiteral("DBGrid_summary"));
    DBGrid_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_summary->verticalHeader()->hide();
    DBGrid_summary->setWordWrap(true);
    const QString method = QStringLiteral("Metoda 1 Obliczenia według\nwzorów CDR(bydło mleczne,\nbydło mięsne)\n");
    const QStringList titles{QStringLiteral("Grup zwierząt"),
                             QStringLiteral("Rodzaj zwierząt"),
                             QStringLiteral("Stan na\npoczątku roku"),
                             QStringLiteral("Przychody\nrazem"),
                             QStringLiteral("Rozchody\nrazem"),
                             QStringLiteral("Stan na\nkoniec roku"),
                             method + QStringLiteral("Stan średnio- roczny"),
                             method + QStringLiteral("Ilość DJP")};
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(titles.at(c));
        // Only the two Method 1 columns (the average stock and DJP) get the coloured header.
        if (c >= AvgCol)
            item->setBackground(DjpColour);
        DBGrid_summary->setHorizontalHeaderItem(c, item);
    }
    QHeaderView *header = DBGrid_summary->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setFixedHeight(78);
    DBGrid_summary->setColumnWidth(GroupCol, 120);
    header->setSectionResizeMode(TypeCol, QHeaderView::Stretch);
    for (int c = StartCol; c <= EndCol; ++c)
        DBGrid_summary->setColumnWidth(c, 88);
    DBGrid_summary->setColumnWidth(AvgCol, 180);
    DBGrid_summary->setColumnWidth(DjpCol, 180);
    layout->addWidget(DBGrid_summary, 1);

    b_save = new QPushButton(QStringLiteral("Załaduj dane  (Metoda 1) do bazy danych i zamknij"), this);
    b_save->setObjectName(QStringLiteral("b_save"));
    b_save->setEnabled(false);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(b_save);
    layout->addLayout(saveRow);

    connect(b_load, &QPushButton::clicked, this, [this] { run([this] { b_loadClick(); }); });
    connect(b_save, &QPushButton::clicked, this, [this] { run([this] { b_saveClick(); }); });

    // If creating the import fails inside run(), m_import stays null, which the check below relies
    // on.
    run([this] {
        m_import = std::make_unique<AnimalRegisterImport>(m_dm, m_client);
        Label_period->setText(QStringLiteral("Zakres danych od: %1 do %2")
                                  .arg(m_import->period().P.toString(QStringLiteral("yyyy-MM-dd")),
                                       m_import->period().K.toString(QStringLiteral("yyyy-MM-dd"))));
    });
    if (!m_import) {
        b_file->setEnabled(false);
        Label_info->setText(QStringLiteral("Import nie jest możliwy: wybierz klienta i jego rok sprawozdawczy."));
    }
    resize(1180, 620);
}

TReadCSV_ob::~TReadCSV_ob() = default;

const LoadResult *TReadCSV_ob::result() const
{
    return m_import ? &m_import->result() : nullptr;
}

void TReadCSV_ob::b_fileClick()
{
    // A file dialog left with "Anuluj" changes nothing: the summary of the file loaded, the file
    // and what can be done with it are shown again, whatever file the selection passed over.
    const ShownFile shown = shownFile();
    const QString info = Label_info->text();
    const bool summaryShown = DBGrid_summary->rowCount() > 0;
    const bool canLoad = b_load->isEnabled(), canSave = b_save->isEnabled();
    const QString path = askForFile(QStringLiteral("csv (*.csv)"), [this](const QString &passed) {
        // Only real files go through chooseFile; folders and paths that do not exist are ignored
        // while the user browses.
        if (QFileInfo(passed).isFile())
            chooseFile(passed);
    });
    if (!path.isEmpty()) {
        chooseFile(path);
        return;
    }
    showAgain(shown);
    Label_info->setText(info);
    // The grid is rebuilt from the import's last result, because passing over a file has emptied
    // it.
    if (summaryShown && m_import)
        showSummary(m_import->result());
    b_load->setEnabled(canLoad);
    b_save->setEnabled(canSave);
}

void TReadCSV_ob::chooseFile(const QString &path)
{
    showPath(path);
    // Loading becomes possible only when an import exists, whatever the path.
    b_load->setEnabled(m_import != nullptr);
    // The summary on show is the earlier file's: transferred now, it would replace the
    // year's herd with that file's animals while this file's path is shown.
    forgetSummary();
}

void TReadCSV_ob::forgetSummary()
{
    b_save->setEnabled(false);
    DBGrid_summary->setRowCount(0);
    Label_info->clear();
}

void TReadCSV_ob::b_loadClick()
{
    const QString path = chosenPath();
    // Without an import or a chosen path, the click does nothing and the shown state is kept.
    if (!m_import || path.isEmpty())
        return;
    // The old summary is removed first, so a cancelled or failed read leaves saving disabled.
    forgetSummary();
    // Shown again once this load has read the file's farm number.
    Label_farm->hide();
    Label_farm_no->hide();
    LoadResult r;
    const Outcome outcome = withProgress(
        QStringLiteral("Wczytywanie pliku rejestru zwierząt..."),
        [&](const kes::plan::ImportProgress &progress) { r = m_import->load(path, progress); },
        QStringLiteral("Wczytywanie przerwane. Nic nie zostało zapisane."), QString::fromUtf8(ReadErrorMessage));
    // Only Outcome::Done goes on; on a cancel or read error, withProgress is given the texts to
    // show and the farm labels stay hidden.
    if (outcome != Outcome::Done)
        return;

    Label_farm->show();
    Label_farm_no->show();
    Label_farm_no->setText(r.farmNumber);
    // The file's farm number turns red when it does not match the client's.
    Label_farm_no->setStyleSheet(r.farmMatches ? QString() : QStringLiteral("color: red;"));
    // For example, with 120 rows read out of 130 lines in the file and 10 skipped, the three
    // numbers fill %1, %2 (through countNoun) and %3 in that order.
    QString info = QStringLiteral("Wczytano %1 z %2 danych; pominięto %3 (lista przed zapisem).")
                       .arg(r.linesRead)
                       .arg(countNoun(r.linesInFile, "wiersza", "wierszy", "wierszy"))
                       .arg(r.skipped.size());
    if (r.stoppedAtLine > 0)
        info += QStringLiteral(" Odczyt zatrzymał się w wierszu %1: %2.").arg(r.stoppedAtLine).arg(r.stopReason);
    Label_info->setText(info);
    if (r.stoppedAtLine > 0)
        m_dm.messages().information(QStringLiteral("Odczyt pliku %1 zatrzymał się w wierszu %2 (%3). Wczytano %4 "
                                                   "danych sprzed tego wiersza; dalsze wiersze nie zostały wczytane.")
                                        .arg(QFileInfo(path).fileName())
                                        .arg(r.stoppedAtLine)
                                        .arg(r.stopReason)
                                        .arg(countLines(r.linesRead)));
    // When the farm does not match, no summary is shown and saving stays disabled; b_saveClick
    // checks farmMatches again as a second guard.
    if (!r.farmMatches) {
        QString text = QString::fromUtf8(OtherFarmMessage);
        QStringList fileFarms = r.otherFarms;
        // Empty farm numbers are shown as "(pusty)" only in this copy; r.otherFarms keeps the
        // original values for the test below.
        for (QString &farm : fileFarms)
            if (farm.isEmpty())
                farm = QStringLiteral("(pusty)");
        if (!r.otherFarms.isEmpty())
            text += QStringLiteral("\nNumer w pliku: %1; numer gospodarstwa klienta: %2.")
                        .arg(fileFarms.join(QStringLiteral(", ")),
                             r.clientFarm.isEmpty() ? QStringLiteral("(brak)") : r.clientFarm);
        else if (r.farmNumber.isEmpty()) {
            text += QStringLiteral("\nŻaden wiersz pliku nie dotyczy bydła obecnego w gospodarstwie w tym okresie.");
            // The list before saving is not reached here: say why the lines were left out.
            QList<std::pair<SkipReason, int>> reasons;
            // Counts the skip reasons in the order they first appear. For example, the reasons A,
            // B, A give [(A,2), (B,1)]. The search is linear, which suits a short list of distinct
            // reasons.
            for (const auto &s : std::as_const(r.skipped)) {
                auto at = std::find_if(reasons.begin(), reasons.end(), [&s](const auto &c) { return c.first == s.reason; });
                if (at == reasons.end())
                    reasons.append({s.reason, 1});
                else
                    ++at->second;
            }
            if (!reasons.isEmpty())
                text += QStringLiteral("\nPominięte wiersze:");
            for (const auto &[reason, count] : std::as_const(reasons))
                text += QStringLiteral("\n– %1: %2").arg(skipReasonText(reason), countLines(count));
        }
        m_dm.messages().information(text);
        return;
    }
    showSummary(r);
    b_save->setEnabled(true);
}

void TReadCSV_ob::showSummary(const LoadResult &r)
{
    // There is one row per summary entry plus one footer row, "Razem".
    DBGrid_summary->setRowCount(int(r.summary.size()) + 1);
    int sums[4] = {0, 0, 0, 0};
    double djp = 0;
    QString lastGroup;
    // Cells in the DJP column are always coloured and bold; isBold also bolds the footer.
    auto put = [this](int row, int col, const QString &text, bool right, bool isBold) {
        auto *item = new QTableWidgetItem(text);
        if (right)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (col == DjpCol) {
            item->setBackground(DjpColour);
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        if (isBold) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        DBGrid_summary->setItem(row, col, item);
    };
    for (int i = 0; i < r.summary.size(); ++i) {
        const SummaryRow &s = r.summary.at(i);
        // A group name repeated in consecutive rows is shown once.
        put(i, GroupCol, s.group_animal == lastGroup ? QString() : s.group_animal, false, false);
        lastGroup = s.group_animal;
        put(i, TypeCol, s.type_animal, false, false);
        // The four counts are totalled for the footer. The average stock is not totalled, so its
        // footer cell is empty, while DJP is totalled separately.
        const int counts[4] = {s.stan_na_pocz, s.pr_razem, s.roz_razem, s.stan_na_kon};
        for (int c = 0; c < 4; ++c) {
            put(i, StartCol + c, QString::number(counts[c]), true, false);
            sums[c] += counts[c];
        }
        put(i, AvgCol, number(s.stan_sr_v2), true, false);
        put(i, DjpCol, number(s.DJP_v2), true, false);
        djp += s.DJP_v2.toDouble();
    }
    const int footer = int(r.summary.size());
    put(footer, GroupCol, QStringLiteral("Razem"), false, true);
    put(footer, TypeCol, QString(), false, true);
    for (int c = 0; c < 4; ++c)
        put(footer, StartCol + c, QString::number(sums[c]), true, true);
    put(footer, AvgCol, QString(), true, true);
    put(footer, DjpCol, formatFloat(QStringLiteral("#0.#0"), djp), true, true);
}

kes::plan::ImportReviewData TReadCSV_ob::reviewData()
{
    kes::plan::ImportReviewData data;
    data.title = QStringLiteral("Przegląd zmian obrotu stada przed zapisem");
    const HerdReview review = m_import->review();
    data.heading = QStringLiteral("Obrót stada roku %1 zostanie zastąpiony wynikiem importu (%2 zwierząt).")
                       .arg(m_import->year())
                       .arg(countNoun(m_import->result().summary.size(), "rodzaj", "rodzaje", "rodzajów"));
    // The question is set only when the year already has herd rows; b_saveClick uses this to
    // decide whether to take a backup.
    if (review.existingRows > 0)
        data.question = QString::fromUtf8(ReplaceHerdQuestion);
    data.beforeTitle = QStringLiteral("Stan średnioroczny teraz");
    data.afterTitle = QStringLiteral("Stan średnioroczny po imporcie");
    for (const HerdChange &c : review.changes) {
        kes::plan::ReviewChange rc;
        // Any change kind other than Added or Replaced is shown as Removed.
        rc.kind = c.kind == HerdChange::Added      ? kes::plan::ReviewChange::Added
                  : c.kind == HerdChange::Replaced ? kes::plan::ReviewChange::Replaced
                                                   : kes::plan::ReviewChange::Removed;
        rc.what = QStringLiteral("%1 (%2)").arg(c.type_animal).arg(c.id_type_animal);
        // An added type has no previous average and a removed type has no new one, so the cell on
        // that side is left empty.
        rc.before = c.kind == HerdChange::Added ? QString() : number(c.oldStanSr);
        rc.after = c.kind == HerdChange::Removed ? QString() : number(c.newStanSr);
        data.changes << rc;
    }
    for (const SkippedLine &s : m_import->result().skipped)
        data.skipped << kes::plan::ReviewSkip{s.line, s.num_ident, skipReasonText(s.reason)};
    return data;
}

void TReadCSV_ob::b_saveClick()
{
    // Guards against a save without a loaded matching file, even if the button was enabled some
    // other way.
    if (!m_import || !m_import->result().farmMatches)
        return;
    const kes::plan::ImportReviewData data = reviewData();
    if (!confirmReview(data))
        return; // the window stays open, nothing changed
    // A copy of the database before herd rows of the year are replaced.
    if (!data.question.isEmpty() && beforeReplace && !beforeReplace())
        return;
    // The window closes only when the transfer succeeds; otherwise writeOrTell is given the text
    // saying the year's herd is unchanged.
    if (writeOrTell([this] { m_import->transfer(); }, QStringLiteral("obrót stada roku pozostał bez zmian.")))
        accept();
}

} // namespace kes::herd
