/*
 * Reads a CSV file of recorded field practices through plan::RegisterImport, lets the user give
 * natural fertilisers and amounts to its rows, and writes the rows of one kind into the fertiliser
 * register. The rows read live in m_import->rows(); the grid is only a view of the rows whose pref
 * equals m_pref, rebuilt by fillGrid after every change, and each cell carries its row's id so a
 * selection can be turned back into ids. chooseFile reads a file and switches to the liquid kind;
 * setKind refills the fertiliser list and the grid for a kind. b_loadClick reviews, writes with
 * progress, refreshes the open register datasets, closes the dialog and then offers
 * openGroupChange.
 */
#include "TReadCSV_pr.h"

#include "DataModule.h"
#include "Messages.h"
#include "PolishCount.h"
#include "Utils_prog.h"
#include "plan/csvparser.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kes::ui {

namespace {
// Background of every cell of a row that still lacks a date, an amount or a fertiliser.
const QColor Incomplete(253, 245, 221);
// Background of the date cell alone when the date falls outside the import's reporting period; set
// after the row tint, so it wins on that cell.
const QColor OutOfPeriod(249, 174, 155);
// Column order shared by the header labels, the widths array and the cells list in fillGrid;
// ColumnCount sizes them all.
enum Column { PlotCol, CropCol, DateCol, TermCol, FertCol, AmountCol, KindCol, ColumnCount };
} // namespace

// The client id is kept because the fertiliser list and the grid's fertiliser names are both
// queried by it for the client's year.
TReadCSV_pr::TReadCSV_pr(kes::TDM &dm, qint64 clientId, QWidget *parent)
    : CsvImportDialog(dm, QStringLiteral("TReadCSV_pr"), QStringLiteral("Ładowanie z CSV_Praktyka"), parent), m_client(clientId)
{
    auto *layout = new QVBoxLayout(this);
    addFileRow(layout);

    auto *infoRow = new QHBoxLayout;
    Label_period = new QLabel(this);
    Label_period->setObjectName(QStringLiteral("Label_period"));
    addFarmLabels(infoRow);
    infoRow->addSpacing(24);
    infoRow->addWidget(Label_period);
    infoRow->addStretch(1);
    auto *kindBox = new QGroupBox(QStringLiteral(" Rodzaj obornika "), this);
    auto *kindLayout = new QHBoxLayout(kindBox);
    rb_solid = new QRadioButton(QStringLiteral(" Nawóz stały"), kindBox);
    rb_liquid = new QRadioButton(QStringLiteral(" Nawozy płynne"), kindBox);
    kindLayout->addWidget(rb_solid);
    kindLayout->addWidget(rb_liquid);
    infoRow->addWidget(kindBox);
    layout->addLayout(infoRow);

    layout->addWidget(new QLabel(
        QStringLiteral("Wybierz te, które chcesz zmienić (trzymając przycisk Ctrl wybierz żądane pozycje myszką)"), this));

    auto *middle = new QHBoxLayout;
    DBGrid_data = new QTableWidget(0, ColumnCount, this);
    DBGrid_data->setObjectName(QStringLiteral("DBGrid_data"));
    DBGrid_data->setHorizontalHeaderLabels({QStringLiteral("Ozn. działki rolnej"), QStringLiteral("Zasiew"),
                                            QStringLiteral("Data zastosowania nawozu"), QStringLiteral("Termin naw."),
                                            QStringLiteral("Planowany rodzaj nawozu"), QStringLiteral("Ilość w t/ha lub m3/ha"),
                                            QStringLiteral("Rodzaj nawozu")});
    DBGrid_data->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid_data->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid_data->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid_data->verticalHeader()->hide();
    // Every column at least as wide as its title in the program's header font; the last one
    // takes what is left.
    DBGrid_data->horizontalHeader()->ensurePolished();
    // Minimum widths indexed by Column; e.g. a header hint of 230 for the fertiliser column gives
    // max(200, 238) = 238.
    const int widths[ColumnCount] = {110, 160, 110, 80, 200, 90, 90};
    for (int c = 0; c < ColumnCount; ++c)
        DBGrid_data->setColumnWidth(c, std::max(widths[c], DBGrid_data->horizontalHeader()->sectionSizeHint(c) + 8));
    DBGrid_data->horizontalHeader()->setStretchLastSection(true);
    middle->addWidget(DBGrid_data, 1);

    auto *panel = new QVBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("Planowany rodzaj nawozu naturalnego"), this));
    cb_naw = new QComboBox(this);
    cb_naw->setObjectName(QStringLiteral("cb_naw"));
    cb_naw->setMinimumWidth(210);
    panel->addWidget(cb_naw);
    panel->addWidget(new QLabel(QStringLiteral("Ilość w t/ha lub m3/ha"), this));
    Edit_col = new QLineEdit(this);
    Edit_col->setObjectName(QStringLiteral("Edit_col"));
    panel->addWidget(Edit_col);
    b_add = new QPushButton(QStringLiteral("Dodaj wybrane"), this);
    b_add->setObjectName(QStringLiteral("b_add"));
    // Enter after typing the amount gives it to the selected rows; without a default button
    // of its own the window would press the first one, "Wybierz plik".
    b_add->setDefault(true);
    b_delete = new QPushButton(QStringLiteral("Usuń"), this);
    b_delete->setObjectName(QStringLiteral("b_delete"));
    panel->addWidget(b_add);
    panel->addWidget(b_delete);
    panel->addStretch(1);
    middle->addLayout(panel);
    layout->addLayout(middle, 1);

    b_load = new QPushButton(QStringLiteral("Załaduj dane do bazy danych i zamknij"), this);
    b_load->setObjectName(QStringLiteral("b_load"));
    b_load->setEnabled(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(b_load);
    layout->addLayout(bottom);

    // toggled fires for the button turned off as well as the one turned on; acting only on "on"
    // runs setKind once per change, with 2 for solid and 1 for liquid.
    connect(rb_solid, &QRadioButton::toggled, this, [this](bool on) { if (on) run([this] { setKind(2); }); });
    connect(rb_liquid, &QRadioButton::toggled, this, [this](bool on) { if (on) run([this] { setKind(1); }); });
    connect(cb_naw, &QComboBox::currentTextChanged, this, [this] { updateButtons(); });
    connect(Edit_col, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(DBGrid_data, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(b_add, &QPushButton::clicked, this, [this] { run([this] { b_addClick(); }); });
    connect(b_delete, &QPushButton::clicked, this, [this] { run([this] { b_deleteClick(); }); });
    connect(b_load, &QPushButton::clicked, this, [this] { run([this] { b_loadClick(); }); });

    // If m_import is still null after run, the file button is disabled below, and every handler
    // that needs the import returns early.
    run([this] {
        m_import = std::make_unique<kes::plan::RegisterImport>(m_dm, m_client);
        Label_period->setText(QStringLiteral("Okres raportowania: %1-%2")
                                  .arg(dateToText(m_import->periodStart()), dateToText(m_import->periodEnd())));
    });
    if (!m_import)
        b_file->setEnabled(false);
    // Checking the liquid button fires its toggled signal, so setKind(1) fills the fertiliser list
    // and the grid once the window is built.
    rb_liquid->setChecked(true);
    updateButtons();
    resize(1340, 620);
}

TReadCSV_pr::~TReadCSV_pr() = default;

void TReadCSV_pr::b_fileClick()
{
    // The rows on show, with the fertilisers and amounts given to them, go only when another
    // file is chosen: a file dialog left with "Anuluj" keeps them, and the file row shows
    // again the file they come from, not the last one the selection passed over.
    const ShownFile shown = shownFile();
    // Passing over a file in the dialog only shows its farm number; reading happens in chooseFile,
    // for the path finally accepted.
    const QString path = askForFile(QStringLiteral("csv (prak*.csv)"), [this](const QString &passed) {
        showFile(passed, kes::plan::farmNumberOfPracticeFile(passed));
    });
    if (!path.isEmpty())
        chooseFile(path);
    else
        showAgain(shown);
}

void TReadCSV_pr::chooseFile(const QString &path)
{
    if (!m_import)
        return;
    // The earlier file's rows are dropped and the grid emptied before the farm check, so a file of
    // another farm leaves nothing of the old one on show.
    m_import->rows().clear();
    fillGrid();
    showFile(path, kes::plan::farmNumberOfPracticeFile(path));
    if (!m_import->fileMatchesFarm(path)) {
        tellFarmMismatch(kes::plan::RegisterFarmMismatchMessage, m_import->codeFirm());
        // The farm number read from the rejected file's name is not left on show.
        Label_farm_no->clear();
        return;
    }
    kes::plan::PracticeReadResult r;
    const Outcome outcome = withProgress(
        QStringLiteral("Wczytywanie pliku praktyk..."),
        [&](const kes::plan::ImportProgress &progress) { r = m_import->read(path, progress); },
        QStringLiteral("Wczytywanie przerwane. Nic nie zostało wczytane."), QString::fromUtf8(kes::plan::RegisterReadErrorMessage));
    // A cancelled reading drops the rows read so far; any other outcome but Done leaves the rows
    // as read and returns without touching the load button.
    if (outcome == Outcome::Cancelled)
        m_import->rows().clear();
    if (outcome != Outcome::Done)
        return;
    // A reading stopped at a bad line keeps the rows read before it; they stay loadable and their
    // count is reported.
    if (r.stoppedAtLine > 0)
        m_dm.messages().error(QStringLiteral("%1\n%2\nWczytano %3 sprzed tego wiersza; dalsze wiersze nie zostały wczytane.")
                                  .arg(QString::fromUtf8(kes::plan::RegisterReadErrorMessage), r.stopMessage)
                                  .arg(countLines(m_import->rows().size())));
    b_load->setEnabled(true);
    // setChecked emits toggled only when the button was not already checked, so setKind(1) is also
    // called directly to show the new rows when liquid was already on.
    rb_liquid->setChecked(true);
    setKind(1);
}

void TReadCSV_pr::setKind(int pref)
{
    // m_pref decides which rows the grid shows, which fertiliser groups the list offers, and which
    // rows review and load work on.
    m_pref = pref;
    Edit_col->clear();
    fillFertilisers();
    fillGrid();
    DBGrid_data->clearSelection();
    updateButtons();
}

void TReadCSV_pr::fillFertilisers()
{
    cb_naw->clear();
    // Kind 2 (solid) takes fertilisers of group 3; any other kind takes groups 4 and 5.
    const QString groups = m_pref == 2 ? QStringLiteral("id_group_ob_przed = 3") : QStringLiteral("id_group_ob_przed in (4, 5)");
    // Only the client's own list for the client's year; both parameters are the client id, one for
    // id_info and one for the year subquery.
    const auto rows = m_dm.db().selectAll(
        QStringLiteral("select id, name, saldo from t_list_natural where id_info = ? and id_year = "
                       "(select id_year from t_info where id = ?) and ") + groups + QStringLiteral(" order by name"),
        {m_client, m_client});
    for (const QVariantMap &r : rows)
        cb_naw->addItem(QStringLiteral("%1 (saldo %2)")
                            .arg(r.value(QStringLiteral("name")).toString(),
                                 formatFloat(QStringLiteral("#0.#0"), r.value(QStringLiteral("saldo")).toDouble())),
                        r.value(QStringLiteral("id")));
    // No fertiliser is preselected, so b_add stays disabled until the user picks one.
    cb_naw->setCurrentIndex(-1);
    // An empty choice is otherwise silent: the farm's list for the year has none of the kind
    // (not generated yet, or no such fertiliser on the farm).
    cb_naw->setPlaceholderText(cb_naw->count() == 0 ? QStringLiteral("brak w wykazie gospodarstwa") : QString());
}

void TReadCSV_pr::fillGrid()
{
    // The grid is rebuilt from nothing, which also drops the selection; callers restore or clear
    // it afterwards.
    DBGrid_data->setRowCount(0);
    if (!m_import)
        return;
    QHash<qint64, QString> names;
    QHash<int, QString> terms;
    // A fertiliser's code is its id within the farm's list of one year: another year's list
    // may hold the same code under another name.
    for (const QVariantMap &n : m_dm.db().selectAll(QStringLiteral("select id, name from t_list_natural where id_info = ? and "
                                                                   "id_year = (select id_year from t_info where id = ?)"),
                                                    {m_client, m_client}))
        names.insert(n.value(QStringLiteral("id")).toLongLong(), n.value(QStringLiteral("name")).toString());
    // Term names for all terms, looked up by each row's id_term; an unknown id shows an empty
    // cell.
    for (const QVariantMap &t : m_dm.db().selectAll(QStringLiteral("select id, name_term from t_term")))
        terms.insert(t.value(QStringLiteral("id")).toInt(), t.value(QStringLiteral("name_term")).toString());
    int row = 0;
    // std::as_const keeps the loop on the list's const begin and end, so a shared Qt list is not
    // copied here.
    for (const kes::plan::PracticeRow &r : std::as_const(m_import->rows())) {
        // Grid row numbers count only the shown rows, so they differ from positions in rows(); the
        // row's identity is the id stored with each cell.
        if (r.pref != m_pref)
            continue;
        DBGrid_data->insertRow(row);
        // A row without a fertiliser (id_naw 0) shows an empty name rather than a lookup.
        const QStringList cells{r.n_dz, r.cult, r.data_1, terms.value(r.id_term), r.id_naw ? names.value(r.id_naw) : QString(),
                                formatFloat(QStringLiteral("0.##"), r.col), r.type_naw};
        const bool incomplete = r.data_1.isEmpty() || r.col == 0 || r.id_naw == 0;
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            // Every cell carries the row id; selectedIds reads it from column 0.
            item->setData(Qt::UserRole, r.id);
            if (incomplete)
                item->setBackground(Incomplete);
            if (c == DateCol && !r.data_1.isEmpty() && !m_import->inPeriod(r.data_1))
                item->setBackground(OutOfPeriod);
            if (c == AmountCol)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid_data->setItem(row, c, item);
        }
        ++row;
    }
}

QList<int> TReadCSV_pr::selectedIds() const
{
    QList<int> ids;
    // With whole-row selection each selected row appears once here and gives its import id.
    for (const QModelIndex &i : DBGrid_data->selectionModel()->selectedRows())
        ids << DBGrid_data->item(i.row(), 0)->data(Qt::UserRole).toInt();
    return ids;
}

void TReadCSV_pr::selectRows(QList<int> rows)
{
    // One selection of runs of rows: selecting thousands of rows one by one would tell the
    // grid of each of them.
    std::sort(rows.begin(), rows.end());
    QItemSelection chosen;
    const QAbstractItemModel *model = DBGrid_data->model();
    // Sorted rows are merged into runs of consecutive numbers: rows 3, 4, 5 and 9 become the
    // ranges 3–5 and 9–9; the "<=" also folds duplicates, so 2, 2, 3 give one range 2–3.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) <= rows.at(j) + 1)
            ++j;
        chosen.select(model->index(rows.at(i), 0), model->index(rows.at(j), ColumnCount - 1));
        i = j + 1;
    }
    // The previous selection is cleared so only the given rows end up selected.
    DBGrid_data->clearSelection();
    DBGrid_data->selectionModel()->select(chosen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TReadCSV_pr::updateButtons()
{
    // b_add needs a chosen fertiliser and a non-blank amount; with no rows selected the click
    // assigns to an empty id list.
    b_add->setEnabled(!cb_naw->currentText().isEmpty() && !Edit_col->text().trimmed().isEmpty());
    // Whole rows are selected, so any selection is a row to remove; asking for the rows
    // themselves would walk the whole selection at every change of it.
    b_delete->setEnabled(DBGrid_data->selectionModel()->hasSelection());
}

void TReadCSV_pr::b_addClick()
{
    if (!m_import)
        return;
    // parseFloat throws kes::Error on text that is not a number; the user is told and nothing is
    // assigned.
    double amount = 0;
    try {
        amount = parseFloat(Edit_col->text().trimmed());
    } catch (const kes::Error &) {
        m_dm.messages().information(QStringLiteral("Ilość „%1” nie jest liczbą.").arg(Edit_col->text()));
        return;
    }
    // The grid shows the same rows again, with what they were given: the rows stay selected
    // and in view, as they were on a file of thousands of lines.
    QList<int> selected;
    // Grid row numbers and the scroll position are taken before fillGrid rebuilds the grid, then
    // applied to it again.
    for (const QModelIndex &i : DBGrid_data->selectionModel()->selectedRows())
        selected << i.row();
    const int scrolled = DBGrid_data->verticalScrollBar()->value();
    // The fertiliser id is read from the combo box before it is cleared below; clearing first
    // would pass the id of no item.
    m_import->assign(selectedIds(), cb_naw->currentData().toLongLong(), amount);
    cb_naw->setCurrentIndex(-1);
    Edit_col->clear();
    fillGrid();
    selectRows(selected);
    DBGrid_data->verticalScrollBar()->setValue(scrolled);
    updateButtons();
}

void TReadCSV_pr::b_deleteClick()
{
    const QList<int> ids = selectedIds();
    if (ids.isEmpty())
        return;
    // Rows are removed only on confirmation, but the grid is refilled and the selection cleared
    // either way.
    if (m_dm.messages().confirm(QStringLiteral("Czy na pewno chcesz usunąć informacje?")))
        m_import->remove(ids);
    fillGrid();
    DBGrid_data->clearSelection();
    updateButtons();
}

void TReadCSV_pr::b_loadClick()
{
    if (!m_import)
        return;
    // Formats skipped rows one per line, e.g. "wiersz 12 (identifier): reason", under a count of
    // rows.
    auto notWrittenList = [](const QList<kes::plan::ReviewSkip> &skipped) {
        QStringList lines;
        for (const auto &s : skipped)
            lines << QStringLiteral("wiersz %1 (%2): %3").arg(s.line).arg(s.identifier, s.reason);
        return QStringLiteral("Nie zapisano %1:\n%2")
            .arg(countNoun(skipped.size(), "wiersza", "wierszy", "wierszy"), lines.join(QLatin1Char('\n')));
    };
    // The review covers only the rows of the kind on show.
    const kes::plan::ImportReviewData review = m_import->review(m_pref);
    // Nothing of the kind shown to write (none read, all removed, or none with a plot): the
    // window stays open for the other kind or another file, and no load is reported.
    if (review.added() == 0) {
        QString text = QStringLiteral("Brak wierszy do załadowania do rejestru nawozów (%1). Nic nie zostało zapisane.")
                           .arg(m_pref == 2 ? QStringLiteral("nawóz stały") : QStringLiteral("nawozy płynne"));
        if (!review.skipped.isEmpty())
            text += QStringLiteral("\n\n") + notWrittenList(review.skipped);
        m_dm.messages().information(text);
        return;
    }
    if (!confirmReview(review))
        return;
    kes::plan::RegisterLoadResult r;
    // Any outcome but Done leaves the dialog open; withProgress has already told the user what
    // was, or was not, saved.
    if (withProgress(
            QStringLiteral("Zapisywanie do rejestru nawozów..."),
            [&](const kes::plan::ImportProgress &progress) { r = m_import->load(m_pref, progress); },
            QStringLiteral("Zapis przerwany. Nic nie zostało zapisane."), QString::fromUtf8(kes::plan::RegisterLoadErrorMessage),
            QStringLiteral("Nic nie zostało zapisane."))
        != Outcome::Done)
        return;
    // Open register and fertiliser-list datasets are refreshed so other views show the written
    // rows; null or closed ones are skipped.
    for (kes::Dataset *d : {m_dm.t_plan_nawozovy, m_dm.t_plan_nawozovy_natural, m_dm.t_list_natural})
        if (d && d->isOpen())
            d->refresh();
    QStringList notes;
    if (!r.skipped.isEmpty())
        notes << notWrittenList(r.skipped);
    if (!r.notComputed.isEmpty())
        notes << QStringLiteral("Nie przeliczono działek:\n%1").arg(r.notComputed.join(QLatin1Char('\n')));
    if (!notes.isEmpty())
        m_dm.messages().information(notes.join(QStringLiteral("\n\n")));
    // The dialog is accepted before the question, and openGroupChange runs only when it is set and
    // the user agrees.
    accept();
    if (m_dm.messages().confirm(QString::fromUtf8(kes::plan::RegisterLoadedQuestion)) && openGroupChange)
        openGroupChange();
}

} // namespace kes::ui
