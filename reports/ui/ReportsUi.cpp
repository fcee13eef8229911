/*
 * Connects the report runner to the program's windows. WidgetReportHost shows each prepared
 * document in a maximized modal TPreviewReport and opens folders through the desktop services. The
 * free functions build such a host on the stack and hand it either to open_report or to the
 * print-selection dialog. The host's preview blocks in exec until the user closes the preview
 * window.
 */
#include "reports/ui/ReportsUi.h"

#include "DataModule.h"
#include "Messages.h"
#include "reports/ui/TPreviewReport.h"
#include "reports/ui/TPrintReport.h"

#include <QDesktopServices>
#include <QUrl>

namespace kes::reports {

WidgetReportHost::WidgetReportHost(kes::Messages &messages, QWidget *parent) : m_messages(messages), m_parent(parent) {}

void WidgetReportHost::preview(ReportDocument &doc, const QString &pdfPath)
{
    TPreviewReport window(doc, pdfPath, m_messages, m_parent);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

void WidgetReportHost::openFolder(const QString &dir) { QDesktopServices::openUrl(QUrl::fromLocalFile(dir)); }

void showPrintDialog(kes::TDM &dm, const QVariant &idClient, QWidget *parent)
{
    // Exceptions from building the dialog, including reading the client, are shown through the
    // data module's messages instead of reaching the menu's caller.
    try {
        TPrintReport dialog(dm, idClient, nullptr, parent);
        dialog.exec();
    } catch (const std::exception &e) {
        dm.messages().error(errorText(e));
    }
}

void showPrintDialog(kes::TDM &dm, QWidget *parent)
{
    kes::Dataset *clients = dm.t_info_n_natur;
    // When the client list is missing, closed or empty, a null QVariant is passed on, and the
    // dialog reads the client for that null id.
    const QVariant id = clients && clients->isOpen() && !clients->isEmpty() ? clients->value(QStringLiteral("id")) : QVariant();
    showPrintDialog(dm, id, parent);
}

bool printReport(kes::TDM &dm, const QString &name, const QString &idYear, const QString &idInfo, QWidget *parent)
{
    WidgetReportHost host(dm.messages(), parent);
    return open_report(dm, host, name, idYear, idInfo);
}

bool printReport(kes::TDM &dm, const QString &name, qint64 idYear, qint64 idInfo, QWidget *parent)
{
    // The ids go on as decimal text; for example 5 and 17 become "5" and "17".
    return printReport(dm, name, QString::number(idYear), QString::number(idInfo), parent);
}

bool printReport(kes::TDM &dm, const QString &name, const ReportIds &ids, QWidget *parent)
{
    return printReport(dm, name, ids.idYear, ids.idInfo, parent);
}

bool printContract(kes::TDM &dm, qint64 idYear, qint64 idInfo, qint64 idContract, QWidget *parent)
{
    WidgetReportHost host(dm.messages(), parent);
    // Only the report rows whose id column equals idContract are kept.
    return open_report(dm, host, QStringLiteral("Umowa"), QString::number(idYear), QString::number(idInfo),
                       RowFilter{QStringLiteral("id"), idContract});
}

} // namespace kes::reports
