/*
 * Splits a report template into page setup, header, footer and body, and swaps the page-number
 * tags for marks that are later filled in page by page. SplitTemplate reads the page line with
 * ReadSetting, then cuts out the header and footer blocks with TakeBlock. Whatever text is left
 * over becomes the body. TReportPageSetup::Line writes a page line in the same key=value form that
 * SplitTemplate reads, and Layout turns the setup into a QPageLayout. WithPageMarks must run
 * before WithPageNumbers, because WithPageNumbers only replaces the marks that WithPageMarks put
 * in.
 */
#include "ReportTemplate.h"

#include <QRectF>
#include <QRegularExpression>

const QString kPageMark = QStringLiteral("\x01Page\x01");
const QString kPagesMark = QStringLiteral("\x01Pages\x01");

namespace {

// Only the first page line is read. Its settings are whatever follows "page" up to the first
// closing brace.
const QRegularExpression kPageLine(QStringLiteral(R"(\{\{!\s*page\b([^}]*)\}\})"));

// Takes out the first non-greedy, case-insensitive block with this name and returns its inner
// text. When there is no such block, it returns an empty string and leaves content as it was.
QString TakeBlock(QString& content, const QString& name) {
    const QRegularExpression block(
        QStringLiteral("<!--\\s*%1\\s*-->(.*?)<!--\\s*/%1\\s*-->").arg(name),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = block.match(content);
    if (!m.hasMatch()) return QString();
    content.remove(m.capturedStart(), m.capturedLength());
    return m.captured(1);
}

// The name is compared without regard to case, so "a5" gives A5. Any name not in the table,
// including a malformed custom size such as "5x5", falls back to A4.
QPageSize::PageSizeId SizeNamed(const QString& name) {
    static const QList<std::pair<QString, QPageSize::PageSizeId>> sizes{
        {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("B5"), QPageSize::B5},
        {QStringLiteral("Letter"), QPageSize::Letter}};
    for (const auto& [n, id] : sizes)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return id;
    return QPageSize::A4;
}

QString SizeName(QPageSize::PageSizeId id) {
    // Every other size is written as the first word of Qt's name. Letter is spelt out so that the
    // name matches SizeNamed's table when read back.
    return id == QPageSize::Letter ? QStringLiteral("Letter") : QPageSize::name(id).section(u' ', 0, 0);
}

// "50x30": width and height in millimetres, within what a printer takes.
QSizeF CustomSize(const QString& value) {
    // Only a lowercase 'x' separates the two numbers. "A4" gives one part and so an empty size,
    // which lets ReadSetting try it as a named size.
    const QStringList mm = value.split(u'x');
    if (mm.size() != 2) return QSizeF();
    bool okW = false, okH = false;
    const double w = mm[0].toDouble(&okW), h = mm[1].toDouble(&okH);
    // Each side must be 10 to 1000 mm. For example, "5x30" is rejected and comes back as an empty
    // size.
    if (!okW || !okH || w < 10 || h < 10 || w > 1000 || h > 1000) return QSizeF();
    return QSizeF(w, h);
}

void ReadSetting(TReportPageSetup& page, const QString& key, const QString& value) {
    if (key == u"size") {
        // Custom is assigned first, so a named size clears any custom size set earlier.
        page.Custom = CustomSize(value);
        if (page.Custom.isEmpty()) page.Size = SizeNamed(value);
    }
    if (key == u"orientation")
        page.Orientation = value == u"landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Keys other than size, orientation and margins are ignored.
    if (key != u"margins") return;
    const QStringList mm = value.split(u',');
    if (mm.size() != 4) return;
    double m[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        m[i] = mm[i].toDouble(&ok);
        // A margin that fails to parse or lies outside 0 to 60 mm leaves all four margins
        // unchanged.
        if (!ok || m[i] < 0 || m[i] > 60) return;
    }
    page.Margins = QMarginsF(m[0], m[1], m[2], m[3]);
}

} // namespace

QPageLayout TReportPageSetup::Layout() const {
    const QPageSize size = Custom.isEmpty() ? QPageSize(Size) : QPageSize(Custom, QPageSize::Millimeter);
    QPageLayout layout(size, Orientation, QMarginsF(), QPageLayout::Millimeter);
    // Margins wider than a small label leaves are cut down to what fits.
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();
    QMarginsF margins = Margins;
    // Example: a 50x30 label with 15 mm margins keeps its side margins, because 30 is not more
    // than 45. Its top and bottom margins become 0, because 30 is more than 25.
    if (margins.left() + margins.right() > paper.width() - 5) margins = QMarginsF(0, margins.top(), 0, margins.bottom());
    if (margins.top() + margins.bottom() > paper.height() - 5) margins = QMarginsF(margins.left(), 0, margins.right(), 0);
    layout.setMargins(margins);
    return layout;
}

QString TReportPageSetup::Line() const {
    const QString size = Custom.isEmpty() ? SizeName(Size)
                                          : QStringLiteral("%1x%2").arg(Custom.width()).arg(Custom.height());
    // Margins are written as left, top, right, bottom, the order ReadSetting passes to QMarginsF.
    return QStringLiteral("{{!page size=%1 orientation=%2 margins=%3,%4,%5,%6}}")
        .arg(size, Orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
        .arg(Margins.left()).arg(Margins.top()).arg(Margins.right()).arg(Margins.bottom());
}

TReportParts SplitTemplate(const QString& content) {
    TReportParts parts;
    QString rest = content;
    const QRegularExpressionMatch line = kPageLine.match(rest);
    if (line.hasMatch()) {
        // Settings are split on spaces, so a value cannot contain a space. The key is the text
        // before the first '=' and the value is everything after it.
        for (const QString& item : line.captured(1).split(u' ', Qt::SkipEmptyParts))
            ReadSetting(parts.Page, item.section(u'=', 0, 0).trimmed(), item.section(u'=', 1).trimmed());
        // The page line is removed before the blocks are taken, so it never ends up in the header,
        // footer or body.
        rest.remove(line.capturedStart(), line.capturedLength());
    }
    parts.Header = TakeBlock(rest, QStringLiteral("header"));
    parts.Footer = TakeBlock(rest, QStringLiteral("footer"));
    parts.Body = rest;
    return parts;
}

QString WithPageMarks(const QString& text) {
    // Spaces inside the braces are allowed, but the tag names are case-sensitive, so {{page}} is
    // left alone.
    static const QRegularExpression page(QStringLiteral(R"(\{\{\s*Page\s*\}\})"));
    static const QRegularExpression pages(QStringLiteral(R"(\{\{\s*Pages\s*\}\})"));
    QString marked = text;
    marked.replace(page, kPageMark);
    marked.replace(pages, kPagesMark);
    return marked;
}

QString WithPageNumbers(const QString& text, int page, int pages) {
    QString numbered = text;
    // Every occurrence is replaced, so a footer may show the page number more than once.
    numbered.replace(kPageMark, QString::number(page));
    numbered.replace(kPagesMark, QString::number(pages));
    return numbered;
}
