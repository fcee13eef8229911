/*
 * Builds the "Wydruki" dialog for one client. The constructor reads the client's data, lays out
 * one check box per printBoxes() entry and wires the PDF and preview buttons to run. run passes
 * the ticked report names, the union flag, the mode and the options to runPrintReports. m_boxes is
 * filled in printBoxes() order, and box, tickedReports and N_select_allClick all pair the two
 * lists by index. The outcome of the last run is kept for lastOutcome.
 */
#include "reports/ui/TPrintReport.h"

#include "DataModule.h"
#include "reports/ui/ReportsUi.h"
#include "WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::reports {

TPrintReport::TPrintReport(kes::TDM &dm, const QVariant &idClient, ReportHost *host, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_host(host)
{
    // Without a host from the caller, the dialog creates a WidgetReportHost whose previews are
    // parented to this dialog. m_ownHost owns it for the dialog's lifetime.
    if (!m_host) {
        m_ownHost = std::make_unique<WidgetReportHost>(dm.messages(), this);
        m_host = m_ownHost.get();
    }
    setObjectName(QStringLiteral("TPrintReport"));
    setWindowTitle(QStringLiteral("Wydruki"));
    setModal(true);

    // If reading the client throws, the exception leaves the constructor, and showPrintDialog
    // shows it instead of the dialog.
    m_client = readPrintClient(dm.db(), idClient);

    auto *layout = new QVBoxLayout(this);
    auto line = [&](const char *name, const QString &text, bool bold) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
        layout->addWidget(l);
        return l;
    };
    line("l_code_firm", m_client.codeFirm, true);
    line("l_name_firm", m_client.nameFirm, true);
    line("l_hint", QStringLiteral("Wybierz raporty, które chcesz wyświetlić lub zapisać..."), false);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("p_reports"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *boxes = new QVBoxLayout(panel);
    for (const PrintBox &b : printBoxes()) {
        auto *c = new QCheckBox(b.caption, panel);
        c->setObjectName(b.objectName);
        boxes->addWidget(c);
        m_boxes << c;
    }
    // The panel's context menu.
    auto *selectAll = new QAction(QStringLiteral("Wybierz wszystko"), panel);
    selectAll->setObjectName(QStringLiteral("N_select_all"));
    connect(selectAll, &QAction::triggered, this, &TPrintReport::N_select_allClick);
    panel->addAction(selectAll);
    // ActionsContextMenu makes a right-click on the panel list its actions, here only select all.
    panel->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(panel);

    m_union = new QCheckBox(QStringLiteral("Połącz w jeden raport"), this);
    m_union->setObjectName(QStringLiteral("chk_union"));
    layout->addSpacing(6);
    layout->addWidget(m_union);

    auto *buttons = new QHBoxLayout;
    auto *pdf = new QPushButton(QStringLiteral("Zapisz w formacie PDF"), this);
    pdf->setObjectName(QStringLiteral("b_pdf"));
    connect(pdf, &QPushButton::clicked, this, &TPrintReport::b_pdfClick);
    auto *view = new QPushButton(QStringLiteral("Zobacz raporty"), this);
    view->setObjectName(QStringLiteral("b_view"));
    connect(view, &QPushButton::clicked, this, &TPrintReport::b_viewClick);
    buttons->addWidget(pdf);
    buttons->addWidget(view);
    layout->addLayout(buttons);
}

TPrintReport::~TPrintReport() = default;

QCheckBox *TPrintReport::box(const QString &report) const
{
    // The report name is matched ignoring case, and the first matching box is returned; nullptr
    // when no entry matches.
    for (int i = 0; i < m_boxes.size(); ++i)
        if (printBoxes()[i].report.compare(report, Qt::CaseInsensitive) == 0)
            return m_boxes[i];
    return nullptr;
}

QStringList TPrintReport::tickedReports() const
{
    QStringList out;
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->isChecked())
            out << printBoxes()[i].report;
    return out;
}

void TPrintReport::N_select_allClick()
{
    // Only entries flagged inSelectAll are ticked; boxes already ticked stay ticked and none are
    // cleared.
    for (int i = 0; i < m_boxes.size(); ++i)
        if (printBoxes()[i].inSelectAll)
            m_boxes[i]->setChecked(true);
}

void TPrintReport::b_pdfClick() { run(PrintMode::Pdf); }
void TPrintReport::b_viewClick() { run(PrintMode::Preview); }

void TPrintReport::run(PrintMode mode)
{
    // Preparing reports takes a while: the wait cursor, lifted while a report or a message is shown.
    const kes::WaitCursor wait;
    // The wait cursor lasts for the whole call. Each run replaces m_outcome, and the options from
    // setOptions are passed as they stand.
    m_outcome = runPrintReports(m_dm, *m_host, m_client, PrintRequest{tickedReports(), m_union->isChecked(), mode}, m_options);
}

} // namespace kes::reports
