/*
 * Renders a template's body, header and footer to HTML once, then lays the body out as a paged
 * QTextDocument sized to the printable area less the header and footer heights. Each page is
 * painted as the header, the slice of the body for that page, and the footer. All measuring
 * happens on a fixed 96 dpi image, so page breaks do not depend on the screen; painters are scaled
 * from that resolution to the target's. Layout() must run before painting, PageCount or Body;
 * until then m_body is null and PaintPage draws nothing.
 */
#include "ReportDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>

namespace {

constexpr qreal kLayoutDpi = TReportDocument::LayoutDpi;
constexpr qreal kPartGap = 6;  // between the header or footer and the body

// Fonts are measured at the layout resolution, never at the screen's.
QPaintDevice& LayoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Dots per metre from dots per inch: 96 / 0.0254 ≈ 3779.5, rounded to 3780.
        const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Points are 1/72 inch, so 72 pt becomes 96 layout units.
qreal ToLayout(qreal points) {
    return points * kLayoutDpi / 72.0;
}

} // namespace

// Header and footer go through WithPageMarks before rendering; PaintPart later fills in each
// page's number and the page total with WithPageNumbers. All three parts add their pictures to the
// same m_images.
TReportDocument::TReportDocument(const QString& content, const TReportInput& input, int rowLimit) {
    const TReportParts parts = SplitTemplate(content);
    m_layout = parts.Page.Layout();
    m_html = RenderReportText(parts.Body, input, rowLimit, &m_images);
    m_header = RenderReportText(WithPageMarks(parts.Header), input, rowLimit, &m_images);
    m_footer = RenderReportText(WithPageMarks(parts.Footer), input, rowLimit, &m_images);
}


TReportDocument::~TReportDocument() = default;

// The page is set before the text goes in, so that the text is laid out once.
std::unique_ptr<QTextDocument> TReportDocument::NewDocument(const QString& html, qreal pageHeight) const {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&LayoutDevice());
    // Each picture is registered under its URL key so that the HTML's image references resolve
    // inside this document.
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    doc->setDocumentMargin(0);
    // With a page size the text breaks into pages of that height; otherwise the whole text stays
    // on one unbroken page.
    if (pageHeight > 0) doc->setPageSize(QSizeF(m_paper.width(), pageHeight));
    else doc->setTextWidth(m_paper.width());
    doc->setHtml(html);
    return doc;
}

qreal TReportDocument::PartHeight(const QString& html) const {
    if (html.trimmed().isEmpty()) return 0;
    // The real page numbers are not known yet, so the part is measured as page 1 of 1. kPartGap is
    // added so the body keeps that space from the part.
    return NewDocument(WithPageNumbers(html, 1, 1))->size().height() + kPartGap;
}

void TReportDocument::Layout() {
    const QRectF paint = m_layout.paintRect(QPageLayout::Point);
    m_paper = QSizeF(ToLayout(paint.width()), ToLayout(paint.height()));
    m_headerHeight = PartHeight(m_header);
    m_footerHeight = PartHeight(m_footer);
    // The floor keeps the page height positive when the header and footer fill the paper: for a
    // paper height of 1000, a header of 600 and a footer of 500, the body still gets 50 per page.
    const qreal bodyHeight = std::max<qreal>(m_paper.height() - m_headerHeight - m_footerHeight, 50);
    m_body = NewDocument(m_html, bodyHeight);
    // An empty body still counts as one page.
    m_pages = std::max(1, m_body->pageCount());
}

void TReportDocument::PaintPart(QPainter& painter, const QString& html, qreal top, int page) const {
    if (html.trimmed().isEmpty()) return;
    const auto part = NewDocument(WithPageNumbers(html, page + 1, m_pages));
    painter.save();
    painter.translate(0, top);
    part->drawContents(&painter);
    painter.restore();
}

void TReportDocument::PaintPage(QPainter& painter, int page) const {
    if (!m_body) return;
    const qreal bodyHeight = m_body->pageSize().height();
    PaintPart(painter, m_header, 0, page);
    painter.save();
    // This shifts the body so that its page lies under the header. For page 2 with a body height
    // of 900 and a header of 60, the offset is 60 - 1800, and only y 1800 to 2700 of the body is
    // drawn.
    painter.translate(0, m_headerHeight - page * bodyHeight);
    m_body->drawContents(&painter, QRectF(0, page * bodyHeight, m_paper.width(), bodyHeight));
    painter.restore();
    // m_footerHeight includes the gap, so adding kPartGap back puts the gap above the footer:
    // paper 1000 and footer 40 + 6 give a top of 960.
    PaintPart(painter, m_footer, m_paper.height() - m_footerHeight + kPartGap, page);
}

void TReportDocument::Release() {
    m_body.reset();
}

QImage TReportDocument::PageImage(int page, int dpi) const {
    const QSizeF full = m_layout.fullRect(QPageLayout::Point).size();
    QImage image((full * dpi / 72.0).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF paint = m_layout.paintRect(QPageLayout::Point);
    // After the scale, the translate is in layout units, so the margins are converted with
    // ToLayout first.
    painter.scale(dpi / kLayoutDpi, dpi / kLayoutDpi);
    painter.translate(ToLayout(paint.left()), ToLayout(paint.top()));
    PaintPage(painter, page);
    return image;
}

bool TReportDocument::Paint(QPagedPaintDevice& device, const std::function<bool(int page)>& progress) const {
    QPainter painter(&device);
    // On a 300 dpi device the scale is 300 / 96 = 3.125. newPage is called before every page but
    // the first.
    const qreal scale = device.logicalDpiX() / kLayoutDpi;
    for (int page = 0; page < m_pages; ++page) {
        if (progress && !progress(page)) return false;
        if (page > 0) device.newPage();
        painter.save();
        painter.scale(scale, scale);
        PaintPage(painter, page);
        painter.restore();
    }
    return true;
}
