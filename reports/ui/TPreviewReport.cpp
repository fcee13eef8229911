/*
 * Shows a prepared report one page at a time in a modal dialog. PreviewPageView paints a single
 * PreparedPage at the current scale inside a scroll area, while TPreviewReport keeps the page
 * index, the zoom and the fit mode. Every navigation and zoom command ends in refresh, which
 * clamps the page, recomputes any fitting zoom and resyncs the spin box and combo box. Printing,
 * page setup and PDF output hand the document's prepared pages to the report engine, and any
 * failure is reported through Messages.
 */
#include "reports/ui/TPreviewReport.h"

#include "FileDialogs.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "reports/ReportPainter.h"
#include "reports/ReportRunner.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace kes::reports {

// Paints one page of the report on a white sheet.
class PreviewPageView : public QWidget
{
public:
    static constexpr int kMargin = 12; // px of grey around the sheet

    explicit PreviewPageView(QWidget *parent) : QWidget(parent) {}
    // The fixed size is the sheet in screen pixels plus a margin on each side, and a null page
    // leaves only the grey margins. For example a 210 mm wide page at zoom 1 and 96 dpi is
    // round(210*96/25.4) = 794 px, so the widget is 818 px wide.
    void setPage(const PreparedPage *page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSizeF mm = page ? page->setup.sizeMm() : QSizeF();
        setFixedSize(QSize(qRound(mm.width() * dotsPerMm()), qRound(mm.height() * dotsPerMm()))
                     + QSize(2 * kMargin, 2 * kMargin));
        update();
    }
    // Screen pixels per millimetre: the zoom times the horizontal logical dpi, divided by 25.4 mm
    // per inch, and used for both axes.
    double dotsPerMm() const { return m_zoom * logicalDpiX() / 25.4; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!m_page)
            return;
        const QRect sheet = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
        // The darker rectangle, offset 3 px down and right, shows as a shadow behind the white
        // sheet.
        p.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(sheet, Qt::white);
        // paintPage draws from the origin, so the painter is first moved to the sheet's corner.
        p.translate(sheet.topLeft());
        paintPage(p, *m_page, dotsPerMm());
    }

private:
    const PreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
};

namespace {
const QList<QPair<QString, double>> &zoomChoices()
{
    // The values 0 and -1 are markers rather than scales: 0 means fit to width and -1 means fit
    // the whole page. cb_zoomChange and refresh rely on these two entries sitting at indexes 0 and
    // 1.
    static const QList<QPair<QString, double>> z{
        {QStringLiteral("Szerokość strony"), 0}, {QStringLiteral("Cała strona"), -1}, {QStringLiteral("50%"), 0.5},
        {QStringLiteral("75%"), 0.75},           {QStringLiteral("100%"), 1.0},       {QStringLiteral("150%"), 1.5},
        {QStringLiteral("200%"), 2.0}};
    return z;
}
} // namespace

TPreviewReport::TPreviewReport(ReportDocument &doc, const QString &pdfPath, kes::Messages &messages, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_pdfPath(pdfPath), m_messages(messages)
{
    setObjectName(QStringLiteral("TPreviewReport"));
    setWindowTitle(QStringLiteral("Podgląd wydruku – ") + doc.title());
    setModal(true);
    resize(1100, 800);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar_preview"));
    // Each toolbar action gets an object name, its caption as the tooltip, an optional shortcut
    // and a connection to a slot of this dialog.
    auto action = [&](const char *name, const QString &caption, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("b_print", QStringLiteral("Drukuj"), QKeySequence::Print, &TPreviewReport::b_printClick);
    action("b_page_setup", QStringLiteral("Ustawienia strony"), {}, &TPreviewReport::b_page_setupClick);
    action("b_save_pdf", QStringLiteral("Zapisz jako PDF"), QKeySequence::Save, &TPreviewReport::b_save_pdfClick);
    bar->addSeparator();
    action("b_zoom_out", QStringLiteral("Pomniejsz"), QKeySequence::ZoomOut, &TPreviewReport::b_zoom_outClick);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("cb_zoom"));
    for (const auto &z : zoomChoices())
        m_zoomBox->addItem(z.first);
    bar->addWidget(m_zoomBox);
    // activated fires only on a user's choice, so setCurrentIndex in refresh does not call back
    // here.
    connect(m_zoomBox, &QComboBox::activated, this, &TPreviewReport::cb_zoomChange);
    action("b_zoom_in", QStringLiteral("Powiększ"), QKeySequence::ZoomIn, &TPreviewReport::b_zoom_inClick);
    bar->addSeparator();
    action("b_first", QStringLiteral("Pierwsza strona"), Qt::CTRL | Qt::Key_Home, &TPreviewReport::b_firstClick);
    action("b_prior", QStringLiteral("Poprzednia strona"), Qt::Key_PageUp, &TPreviewReport::b_priorClick);
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("se_page"));
    bar->addWidget(m_pageBox);
    // The spin box counts from 1 and m_page from 0; the comparison ignores values that already
    // match the shown page.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != m_page)
            showPage(v - 1);
    });
    m_pagesLabel = new QLabel(bar);
    bar->addWidget(m_pagesLabel);
    action("b_next", QStringLiteral("Następna strona"), Qt::Key_PageDown, &TPreviewReport::b_nextClick);
    action("b_last", QStringLiteral("Ostatnia strona"), Qt::CTRL | Qt::Key_End, &TPreviewReport::b_lastClick);
    bar->addSeparator();
    action("b_close", QStringLiteral("Zamknij"), {}, &QDialog::accept);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox_preview"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPageView(m_scroll);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);
    // This first refresh fits to width before the dialog has its final viewport size; resizeEvent
    // repeats the fit on every resize.
    refresh();
}

int TPreviewReport::pageCount() const { return int(m_doc.prepared().pages.size()); }

void TPreviewReport::showPage(int index)
{
    // Out-of-range requests are clamped, so prior on page 0 or next on the last page stays put,
    // and an empty document stays at index 0.
    m_page = qBound(0, index, qMax(0, pageCount() - 1));
    refresh();
}

void TPreviewReport::setZoom(double zoom)
{
    // An explicit zoom ends fitting, so later resizes keep this scale. The 0.1 to 8.0 bounds stop
    // repeated 1.25 steps from growing or shrinking without limit.
    m_fit = Fit::None;
    m_zoom = qBound(0.1, zoom, 8.0);
    refresh();
}

void TPreviewReport::cb_zoomChange(int index)
{
    // For an index outside the list, value returns a default pair whose 0 selects fit to width.
    const double z = zoomChoices().value(index).second;
    if (z == 0)
        m_fit = Fit::Width;
    else if (z < 0)
        m_fit = Fit::Page;
    else {
        m_fit = Fit::None;
        m_zoom = z;
    }
    refresh();
}

void TPreviewReport::applyFit()
{
    if (m_fit == Fit::None || pageCount() == 0)
        return;
    // The fit uses the size from the shown page's own setup.
    const QSizeF mm = m_doc.prepared().pages[m_page].setup.sizeMm();
    const double dpmm = logicalDpiX() / 25.4;
    // The usable area excludes the view's margins on both sides plus 4 px of slack.
    const QSize area = m_scroll->viewport()->size() - QSize(2 * PreviewPageView::kMargin + 4, 2 * PreviewPageView::kMargin + 4);
    const double byWidth = area.width() / (mm.width() * dpmm);
    const double byHeight = area.height() / (mm.height() * dpmm);
    // Example: a viewport 800 px wide leaves 772 px, and a 210 mm page at 96 dpi is 793.7 px, so
    // fitting to width gives a zoom of about 0.97.
    m_zoom = qMax(0.1, m_fit == Fit::Width ? byWidth : qMin(byWidth, byHeight));
}

void TPreviewReport::refresh()
{
    const int n = pageCount();
    // The page is clamped again because the page count can change, as after a new page setup.
    m_page = qBound(0, m_page, qMax(0, n - 1));
    applyFit();
    m_view->setPage(n ? &m_doc.prepared().pages[m_page] : nullptr, m_zoom);
    // Blocking the spin box's signals keeps setRange and setValue from re-entering showPage.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setRange(n ? 1 : 0, n);
    m_pageBox->setValue(n ? m_page + 1 : 0);
    m_pagesLabel->setText(QStringLiteral(" z %1 ").arg(n));
    // The combo shows the fit entry, or otherwise the fixed percentage equal to the zoom. A zoom
    // reached by 1.25 steps, such as 1.25, matches none and leaves index -1 with no selection,
    // while the tooltip still shows the exact percentage.
    int zoomIndex = m_fit == Fit::Width ? 0 : m_fit == Fit::Page ? 1 : -1;
    for (int i = 2; zoomIndex < 0 && i < zoomChoices().size(); ++i)
        if (qFuzzyCompare(zoomChoices()[i].second, m_zoom))
            zoomIndex = i;
    m_zoomBox->setCurrentIndex(zoomIndex);
    m_zoomBox->setToolTip(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
}

void TPreviewReport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only fitted zooms depend on the viewport size, so fixed zooms skip the refresh.
    if (m_fit != Fit::None)
        refresh();
}

void TPreviewReport::b_printClick()
{
    // HighResolution gives the printer its device resolution rather than the screen's.
    QPrinter printer(QPrinter::HighResolution); // the system's default printer
    printer.setDocName(m_doc.title());
    printer.setPageLayout(m_doc.pageSetup().pageLayout());
    QPrintDialog dialog(&printer, this);
    // The dialog's page range is limited to the document's pages, with at least 1 so an empty
    // document still gives a valid range.
    dialog.setMinMax(1, qMax(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool range = printer.printRange() == QPrinter::PageRange;
    // Only a PageRange choice passes the printer's from and to pages; any other choice passes 1
    // and 0.
    if (!printPages(m_doc.prepared().pages, printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0))
        m_messages.error(QStringLiteral("Nie można wydrukować raportu."));
}

void TPreviewReport::b_page_setupClick()
{
    const PageSetup current = m_doc.pageSetup();
    QPrinter printer(QPrinter::HighResolution);
    // The dialog starts from the document's current size, orientation and margins in millimetres.
    printer.setPageLayout(QPageLayout(QPageSize(current.size), current.orientation, current.margins, QPageLayout::Millimeter));
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout chosen = printer.pageLayout();
    PageSetup setup;
    // A custom size chosen in the dialog is not kept: the previous size stays, while orientation
    // and margins take the new values.
    setup.size = chosen.pageSize().id() == QPageSize::Custom ? current.size : chosen.pageSize().id();
    setup.orientation = chosen.orientation();
    setup.margins = chosen.margins(QPageLayout::Millimeter);
    // If setPageSetup throws, the error is shown and the preview still returns to the first page.
    try {
        m_doc.setPageSetup(setup);
    } catch (const std::exception &e) {
        m_messages.error(errorText(e));
    }
    // Page setup can change the page count, so the preview restarts at the first page.
    showPage(0);
}

bool TPreviewReport::savePdf(const QString &path)
{
    try {
        writePdf(m_doc.prepared().pages, path, m_doc.title());
        return true;
    } catch (const std::exception &e) {
        m_messages.error(errorText(e));
        return false;
    }
}

void TPreviewReport::b_save_pdfClick()
{
    // With a fixed path the file is written without any dialog.
    if (!m_pdfPath.isEmpty()) {
        savePdf(m_pdfPath);
        return;
    }
    // The suggested name is the title passed through Replace_String, with ".pdf" added, placed in
    // the program's export folder.
    const QString suggested = QDir(kes::ProgramFolder::exportDir()).filePath(Replace_String(m_doc.title()) + QStringLiteral(".pdf"));
    const QString path = kes::saveFileName(this, QStringLiteral("Zapisz jako PDF"), suggested, QStringLiteral("Dokument PDF (*.pdf)"));
    // Nothing is written when the file dialog gives an empty path.
    if (!path.isEmpty())
        savePdf(path);
}

} // namespace kes::reports
