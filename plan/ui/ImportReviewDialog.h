#pragma once
// "Przegląd zmian przed zapisem": the changes an import is about to make and the file
// lines it left out; the user confirms with "Zapisz zmiany" or goes back with "Anuluj".
#include "plan/ImportReview.h"

#include <QDialog>

class QTableWidget;

namespace kes::ui {

class ImportReviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportReviewDialog(const kes::plan::ImportReviewData &data, QWidget *parent = nullptr);
    QTableWidget *changesTable() const { return m_changes; }
    QTableWidget *skippedTable() const { return m_skipped; }

private:
    QTableWidget *m_changes;
    QTableWidget *m_skipped;
};

// Shows the dialog modal; true when the user confirmed.
bool confirmImportReview(const kes::plan::ImportReviewData &data, QWidget *parent);

} // namespace kes::ui
