#pragma once

#include "ReportData.h"
#include "ReportTemplate.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A rendered report laid out on pages: the body flows over the pages, the header and footer
// are drawn on each. Layout units are pixels at 96 dpi, whatever device it is painted on, so
// the preview, the printer and every export page alike.
class TReportDocument {
public:
    static constexpr qreal LayoutDpi = 96;

    // Renders the template over the input (rowLimit < 0: every row); the layout, the long
    // step, comes apart so that the caller can say what is going on first.
    TReportDocument(const QString& content, const TReportInput& input, int rowLimit = -1);
    void Layout();
    // Another page size, orientation or margins than the template's; before Layout().
    void SetPageLayout(const QPageLayout& layout) { m_layout = layout; }
    // Drops the laid-out documents, on the thread that made them.
    void Release();
    ~TReportDocument();
    TReportDocument(const TReportDocument&) = delete;
    TReportDocument& operator=(const TReportDocument&) = delete;

    int PageCount() const { return m_pages; }
    const QPageLayout& PageLayout() const { return m_layout; }
    QTextDocument& Body() const { return *m_body; }
    const QString& BodyHtml() const { return m_html; }

    // One page in layout units, the printable area's top left at the origin.
    void PaintPage(QPainter& painter, int page) const;
    // Every page straight onto a device whose page layout the caller has set to PageLayout();
    // progress(page) false stops. False when stopped.
    bool Paint(QPagedPaintDevice& device, const std::function<bool(int page)>& progress = {}) const;
    // One page as an image at the given resolution.
    QImage PageImage(int page, int dpi) const;

private:
    // pageHeight 0: one unbroken page as high as the text.
    std::unique_ptr<QTextDocument> NewDocument(const QString& html, qreal pageHeight = 0) const;
    qreal PartHeight(const QString& html) const;
    void PaintPart(QPainter& painter, const QString& html, qreal top, int page) const;

    TReportImages m_images;
    QPageLayout m_layout;
    QString m_html;
    QString m_header;
    QString m_footer;
    std::unique_ptr<QTextDocument> m_body;
    QSizeF m_paper;      // the printable area in layout units
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
    int m_pages = 1;
};
