/*
 * Writes a laid-out report in one of six forms. PDF and page images are painted page by page
 * through the report's paint methods, with a progress callback that can stop the run. ODT is
 * written from the body document, HTML from the body's HTML with its pictures embedded, and XLSX
 * from the text of the body's top-level tables. A failed write raises Exception naming the file,
 * and a stopped run returns false. ReportFormats gives the preview its menu captions, dialog
 * filters and default extensions. Body() is used, so the report must be laid out first.
 */
#include "ReportExport.h"

#include "ReportDocument.h"
#include "platform/Exceptions.h"
#include "ui/TableText.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>

namespace {

// At 150 dpi an A4 page of 595 × 842 pt becomes an image of about 1240 × 1754 pixels.
constexpr int kImageDpi = 150;

[[noreturn]] void CannotWrite(const QString& fileName) {
    throw Exception(QStringLiteral("无法写入文件 %1,请检查文件是否被其他程序打开,或所在文件夹是否可写.")
                        .arg(fileName));
}

bool ExportPdf(const TReportDocument& report, const QString& fileName, const std::function<bool(int)>& progress) {
    // The inner scope destroys the QPdfWriter, which finishes and closes the file before it is
    // removed or its size checked.
    bool done = false;
    {
        QPdfWriter pdf(fileName);
        // Paint scales by the device's dpi over 96, so here every layout unit becomes 3.125 device
        // dots.
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("澜岳设备管理系统"));
        pdf.setPageLayout(report.PageLayout());
        done = report.Paint(pdf, progress);
    }
    if (!done) QFile::remove(fileName);  // a stopped export leaves no half file behind
    else if (!QFileInfo(fileName).size()) CannotWrite(fileName);
    return done;
}

bool ExportImages(const TReportDocument& report, const QString& fileName, const char* format,
                  const std::function<bool(int)>& progress) {
    const QStringList files = PageImageFiles(fileName, report.PageCount());
    for (int page = 0; page < files.size(); ++page) {
        // A stop happens before the page is written, so the earlier pages stay on disk.
        if (progress && !progress(page)) return false;
        if (!report.PageImage(page, kImageDpi).save(files[page], format)) CannotWrite(files[page]);
    }
    return true;
}

// Pictures travel inside the page, so the file stands on its own.
QString SelfContainedHtml(const TReportDocument& report) {
    QString html = report.BodyHtml();
    QTextDocument& body = report.Body();
    // Each distinct picture address in the body HTML is looked up among the body's resources,
    // encoded as PNG, and replaced everywhere as a base64 data URL. Duplicates are removed so that
    // each picture is encoded only once.
    static const QRegularExpression address(QStringLiteral("lanyue-photo:\\d+"));
    QStringList seen;
    for (auto it = address.globalMatch(html); it.hasNext();) seen.append(it.next().captured());
    seen.removeDuplicates();
    for (const QString& url : seen) {
        const QImage image = body.resource(QTextDocument::ImageResource, QUrl(url)).value<QImage>();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        html.replace(url, QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    }
    return html;
}

void WriteText(const QString& fileName, const QString& text) {
    QFile file(fileName);
    // Truncate makes a shorter text fully replace an older, longer file. The text is written as
    // UTF-8.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        CannotWrite(fileName);
}

// Read block by block: no cursor, so nothing is laid out for it.
QString CellText(const QTextTableCell& cell) {
    QStringList lines;
    // Invalid blocks are skipped, and each valid block of the cell becomes one line.
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (it.currentBlock().isValid()) lines.append(it.currentBlock().text());
    return lines.join(u'\n');
}

void AddTableRows(QTextTable& table, QList<QStringList>& rows) {
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A cell covered by another's span reports the spanning cell's row or column. For
            // example, with a cell spanning columns 0 and 1 of row 0, cellAt(0, 1) reports column
            // 0, so position 1 gets an empty string and every row stays as wide as the table.
            const bool covered = !cell.isValid() || cell.row() != r || cell.column() != c;
            cells.append(covered ? QString() : CellText(cell));
        }
        rows.append(cells);
    }
}

} // namespace

const QList<TReportFormatInfo>& ReportFormats() {
    static const QList<TReportFormatInfo> formats{
        {TReportFormat::Pdf, QStringLiteral("PDF 文件"), QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf")},
        {TReportFormat::Png, QStringLiteral("PNG 图片"), QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("png")},
        {TReportFormat::Jpeg, QStringLiteral("JPEG 图片"), QStringLiteral("JPEG 图片 (*.jpg)"), QStringLiteral("jpg")},
        {TReportFormat::Odt, QStringLiteral("ODT 文档"), QStringLiteral("ODT 文档 (*.odt)"), QStringLiteral("odt")},
        {TReportFormat::Html, QStringLiteral("网页"), QStringLiteral("网页 (*.html)"), QStringLiteral("html")},
        {TReportFormat::Xlsx, QStringLiteral("Excel 工作簿"), QStringLiteral("Excel 工作簿 (*.xlsx)"),
         QStringLiteral("xlsx")}};
    return formats;
}

QStringList PageImageFiles(const QString& fileName, int pages) {
    // One page keeps the name as given. Otherwise "报表.png" with 3 pages gives 报表_1.png, 报表_2.png
    // and 报表_3.png in the same folder; completeBaseName keeps inner dots, so "a.b.png" gives
    // "a.b_1.png".
    if (pages <= 1) return {fileName};
    const QFileInfo info(fileName);
    QStringList files;
    for (int page = 1; page <= pages; ++page)
        files.append(info.dir().filePath(QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(page)
                                             .arg(info.suffix())));
    return files;
}

QList<QStringList> ReportTableRows(const TReportDocument& report) {
    QList<QStringList> rows;
    QTextFrame* root = report.Body().rootFrame();
    // Only tables that are direct children of the root frame are read. The blank separator row
    // goes between tables, never before the first.
    for (QTextFrame* frame : root->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        if (!rows.isEmpty()) rows.append(QStringList());
        AddTableRows(*table, rows);
    }
    return rows;
}

bool ExportReport(const TReportDocument& report, TReportFormat format, const QString& fileName,
                  const std::function<bool(int page)>& progress) {
    switch (format) {
    case TReportFormat::Pdf:
        return ExportPdf(report, fileName, progress);
    case TReportFormat::Png:
        return ExportImages(report, fileName, "PNG", progress);
    case TReportFormat::Jpeg:
        return ExportImages(report, fileName, "JPG", progress);
    case TReportFormat::Odt: {
        // "odf" is QTextDocumentWriter's format name for OpenDocument text.
        QTextDocumentWriter writer(fileName, "odf");
        if (!writer.write(&report.Body())) CannotWrite(fileName);
        return true;
    }
    case TReportFormat::Html:
        WriteText(fileName, SelfContainedHtml(report));
        return true;
    case TReportFormat::Xlsx:
        WriteXlsxCells(ReportTableRows(report), fileName);
        return true;
    }
    // Reached only with a value outside the enum.
    return true;
}
