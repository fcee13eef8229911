#pragma once
// Entry points of the reports for the main window, and the program's report host (the
// preview window and the system's file manager).
#include "reports/ReportRunner.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace kes {
class Messages;
class TDM;
} // namespace kes

namespace kes::reports {

class WidgetReportHost : public ReportHost
{
public:
    WidgetReportHost(kes::Messages &messages, QWidget *parent);
    void preview(ReportDocument &doc, const QString &pdfPath) override;
    // QDesktopServices: the system's file manager.
    void openFolder(const QString &dir) override;

private:
    kes::Messages &m_messages;
    QWidget *m_parent;
};

// Menu "Wydruki": the modal print-selection dialog for the client `idClient` (the main
// window's id_client).
void showPrintDialog(kes::TDM &dm, const QVariant &idClient, QWidget *parent = nullptr);
// The same for the current row of the client list (t_info_n_natur).
void showPrintDialog(kes::TDM &dm, QWidget *parent = nullptr);

// A page's report button: runs the report `name` for the year and client ids (decimal
// texts) and shows it in the modal preview; false when nothing was shown (refused, empty,
// failed: the user has been told).
bool printReport(kes::TDM &dm, const QString &name, const QString &idYear, const QString &idInfo, QWidget *parent = nullptr);
bool printReport(kes::TDM &dm, const QString &name, qint64 idYear, qint64 idInfo, QWidget *parent = nullptr);
// The same with the ids of a page's current row (0 and 0 when the page has no row).
bool printReport(kes::TDM &dm, const QString &name, const ReportIds &ids, QWidget *parent = nullptr);

// The contract print: the report "Umowa" for the year and client, its rows filtered to
// the contract `idContract`.
bool printContract(kes::TDM &dm, qint64 idYear, qint64 idInfo, qint64 idContract, QWidget *parent = nullptr);

} // namespace kes::reports
