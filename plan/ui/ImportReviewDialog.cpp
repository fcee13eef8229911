/*
 * Shows an import's planned changes and the file lines it skipped before anything is written, and
 * gives the user's answer through confirmImportReview(). Under a heading and a bold line of counts
 * comes a table of changes, with removed rows in red. Below it is a table of skipped lines, hidden
 * when there are none, then an optional question in red and the buttons "Zapisz zmiany" and
 * "Anuluj". The dialog only displays the data it is given and writes nothing itself.
 */
#include "ImportReviewDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
QString kindText(kes::plan::ReviewChange::Kind kind)
{
    switch (kind) {
    case kes::plan::ReviewChange::Added: return QStringLiteral("Dodany");
    case kes::plan::ReviewChange::Replaced: return QStringLiteral("Zastąpiony");
    case kes::plan::ReviewChange::Removed: return QStringLiteral("Usunięty");
    }
    // A value outside the three kinds gives an empty cell.
    return {};
}

QTableWidget *table(const QStringList &titles, QWidget *parent)
{
    // The table starts with no rows; callers set the row count and then fill it with setRow().
    auto *t = new QTableWidget(0, int(titles.size()), parent);
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    // A highlighted title is drawn bold and no longer fits the width measured for it.
    t->horizontalHeader()->setHighlightSections(false);
    return t;
}

// Creates one item per cell. The row must already exist, so setRowCount comes first.
void setRow(QTableWidget *t, int row, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c)
        t->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}
} // namespace

ImportReviewDialog::ImportReviewDialog(const kes::plan::ImportReviewData &data, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportReviewDialog"));
    // An empty title falls back to the general one.
    setWindowTitle(data.title.isEmpty() ? QStringLiteral("Przegląd zmian przed zapisem") : data.title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(data.heading, this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    // The skipped count is the length of the list; the other three come from the data's own
    // counters.
    auto *counts = new QLabel(QStringLiteral("Dodane wiersze: %1, zastąpione: %2, usunięte: %3, pominięte wiersze pliku: %4.")
                                  .arg(data.added())
                                  .arg(data.replaced())
                                  .arg(data.removed())
                                  .arg(data.skipped.size()),
                              this);
    counts->setObjectName(QStringLiteral("Label_counts"));
    QFont bold = counts->font();
    bold.setBold(true);
    counts->setFont(bold);
    layout->addWidget(counts);

    m_changes = table({QStringLiteral("Zmiana"), QStringLiteral("Pozycja"), data.beforeTitle, data.afterTitle}, this);
    m_changes->setObjectName(QStringLiteral("Grid_changes"));
    m_changes->setRowCount(int(data.changes.size()));
    for (int i = 0; i < data.changes.size(); ++i) {
        const auto &c = data.changes.at(i);
        setRow(m_changes, i, {kindText(c.kind), c.what, c.before, c.after});
        // setRow() has just filled all four cells of the row, so item() is never null in this
        // loop.
        if (c.kind == kes::plan::ReviewChange::Removed)
            for (int col = 0; col < 4; ++col)
                m_changes->item(i, col)->setForeground(QColor(180, 30, 30));
    }
    // Measured with the last column unstretched: its title counts then, as the others' do.
    m_changes->horizontalHeader()->setStretchLastSection(false);
    m_changes->resizeColumnsToContents();
    // Only the item column stretches afterwards; the other columns keep their measured widths.
    m_changes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The before and after columns are as wide as each other, and never narrower than a title.
    const int sideWidth = qMax(190, qMax(m_changes->columnWidth(2), m_changes->columnWidth(3)));
    m_changes->setColumnWidth(2, sideWidth);
    m_changes->setColumnWidth(3, sideWidth);
    layout->addWidget(m_changes, 3);

    auto *skippedLabel = new QLabel(data.skipped.isEmpty()
                                        ? QStringLiteral("Wszystkie wiersze pliku zostały wczytane.")
                                        : QStringLiteral("Wiersze pliku pominięte przy imporcie:"),
                                    this);
    layout->addWidget(skippedLabel);
    m_skipped = table({QStringLiteral("Wiersz pliku"), QStringLiteral("Identyfikator"), QStringLiteral("Powód")}, this);
    m_skipped->setObjectName(QStringLiteral("Grid_skipped"));
    m_skipped->setRowCount(int(data.skipped.size()));
    for (int i = 0; i < data.skipped.size(); ++i) {
        const auto &s = data.skipped.at(i);
        setRow(m_skipped, i, {QString::number(s.line), s.identifier, s.reason});
    }
    m_skipped->resizeColumnsToContents();
    // Hidden when there are no skipped lines; the label above then says that all lines were read.
    m_skipped->setVisible(!data.skipped.isEmpty());
    // Stretch factors 3 and 2 split extra height between the changes and the skipped lines.
    layout->addWidget(m_skipped, 2);

    if (!data.question.isEmpty()) {
        auto *question = new QLabel(data.question, this);
        question->setObjectName(QStringLiteral("Label_question"));
        question->setWordWrap(true);
        question->setStyleSheet(QStringLiteral("color: rgb(180, 30, 30);"));
        layout->addWidget(question);
    }
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *save = buttons->addButton(QStringLiteral("Zapisz zmiany"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("b_confirm"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("b_cancel"));
    // Anuluj is the default button, so Enter does not save.
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(820, 560);
}

bool confirmImportReview(const kes::plan::ImportReviewData &data, QWidget *parent)
{
    // exec() blocks; anything but "Zapisz zmiany" (Anuluj, Esc, closing the window) returns false.
    ImportReviewDialog dialog(data, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kes::ui
