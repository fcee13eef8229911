#pragma once
// The modal preview of a prepared report: print, page setup, save as PDF, zoom and page
// navigation. Painting is the report engine's; this window only shows and forwards.
#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace kes {
class Messages;
}

namespace kes::reports {

class ReportDocument;
class PreviewPageView;

class TPreviewReport : public QDialog
{
    Q_OBJECT
public:
    // With `pdfPath` set (the "Wydruki" dialog), saving as PDF writes that file without
    // asking for a name; otherwise a file dialog asks.
    TPreviewReport(ReportDocument &doc, const QString &pdfPath, kes::Messages &messages, QWidget *parent = nullptr);

    int pageCount() const;
    int pageIndex() const { return m_page; } // 0-based
    void showPage(int index);
    double zoom() const { return m_zoom; }   // 1.0 = 100 %
    void setZoom(double zoom);
    // Writes the PDF; false (with the error shown) when it could not be written.
    bool savePdf(const QString &path);

public Q_SLOTS:
    void b_printClick();
    void b_page_setupClick();
    void b_save_pdfClick();
    void b_firstClick() { showPage(0); }
    void b_priorClick() { showPage(m_page - 1); }
    void b_nextClick() { showPage(m_page + 1); }
    void b_lastClick() { showPage(pageCount() - 1); }
    void b_zoom_inClick() { setZoom(m_zoom * 1.25); }
    void b_zoom_outClick() { setZoom(m_zoom / 1.25); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Fit { None, Width, Page };
    void cb_zoomChange(int index);
    void applyFit();
    void refresh();

    ReportDocument &m_doc;
    QString m_pdfPath;
    kes::Messages &m_messages;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;

    QScrollArea *m_scroll = nullptr;
    PreviewPageView *m_view = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pagesLabel = nullptr;
};

} // namespace kes::reports
