#pragma once
// The print-selection dialog "Wydruki": the current client's lines, one check box per
// document, "Połącz w jeden raport", and the two commands that preview the ticked
// documents or write them to PDF files. The work itself is runPrintReports.
#include "reports/PrintRun.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QFrame;

namespace kes {
class TDM;
}

namespace kes::reports {

class TPrintReport : public QDialog
{
    Q_OBJECT
public:
    // `host` shows previews and opens the export folder; the program's windows when null.
    TPrintReport(kes::TDM &dm, const QVariant &idClient, ReportHost *host = nullptr, QWidget *parent = nullptr);
    ~TPrintReport() override;

    const PrintClient &client() const { return m_client; }
    QCheckBox *box(const QString &report) const;
    QCheckBox *unionBox() const { return m_union; }
    // Report names of the ticked boxes in their order.
    QStringList tickedReports() const;
    const PrintOutcome &lastOutcome() const { return m_outcome; }
    void setOptions(const ReportOptions &options) { m_options = options; }

public Q_SLOTS:
    void b_pdfClick();
    void b_viewClick();
    void N_select_allClick();

private:
    void run(PrintMode mode);

    kes::TDM &m_dm;
    std::unique_ptr<ReportHost> m_ownHost;
    ReportHost *m_host;
    PrintClient m_client;
    ReportOptions m_options;
    PrintOutcome m_outcome;
    QList<QCheckBox *> m_boxes; // in the order of printBoxes()
    QCheckBox *m_union = nullptr;
};

} // namespace kes::reports
