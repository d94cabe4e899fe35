/*
 * Colours the report designer's template source, one line at a time. A fixed list of
 * regular-expression rules, each tied to a token, gives the spans. highlightBlock applies them in
 * rule order, so a later rule's format overwrites an earlier one where they overlap. Spans and
 * Format are static and hold no state, so text spread over several lines, such as a long HTML
 * comment, is only coloured where a single line matches.
 */
#include "TemplateHighlighter.h"

#include <QRegularExpression>

namespace {

struct TRule {
    QRegularExpression Pattern;
    TTemplateToken Token;
    // Group 0 colours the whole match. Group 1 colours only the captured name or value.
    int Group;  // the captured part that is coloured
};

const QList<TRule>& Rules() {
    using T = TTemplateToken;
    // The order matters. Markers come after HTML comments, so <!--header--> gets the marker
    // colour. Mustache rules come last, so in <td width="{{W}}"> the tag, attribute and value are
    // coloured first and {{W}} is then repainted as Mustache.
    static const QList<TRule> rules{
        {QRegularExpression(QStringLiteral(R"(</?[A-Za-z][\w:-]*|/?>)")), T::HtmlTag, 0},
        {QRegularExpression(QStringLiteral(R"(<[A-Za-z][^>]*?\s([\w:-]+)\s*=)")), T::HtmlAttribute, 1},
        {QRegularExpression(QStringLiteral(R"(\s([\w:-]+)\s*=\s*["'])")), T::HtmlAttribute, 1},
        {QRegularExpression(QStringLiteral(R"(=\s*("[^"]*"|'[^']*'))")), T::HtmlValue, 1},
        {QRegularExpression(QStringLiteral(R"(<!--.*?-->)")), T::HtmlComment, 0},
        {QRegularExpression(QStringLiteral(R"(<!--\s*/?\s*(header|footer)\s*-->)"),
                            QRegularExpression::CaseInsensitiveOption),
         T::Marker, 0},
        {QRegularExpression(QStringLiteral(R"(\{\{\{[^}]*\}\}\}|\{\{\s*[^#^/!{][^}]*\}\})")), T::Mustache, 0},
        {QRegularExpression(QStringLiteral(R"(\{\{\s*[#^/][^}]*\}\})")), T::MustacheSection, 0},
        {QRegularExpression(QStringLiteral(R"(\{\{!.*?\}\})")), T::MustacheComment, 0},
    };
    return rules;
}

QTextCharFormat Coloured(const QColor& colour, bool bold = false, bool italic = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) format.setFontWeight(QFont::Bold);
    format.setFontItalic(italic);
    return format;
}

} // namespace

TTemplateHighlighter::TTemplateHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QList<TTemplateSpan> TTemplateHighlighter::Spans(const QString& line) {
    QList<TTemplateSpan> spans;
    for (const TRule& rule : Rules())
        for (auto it = rule.Pattern.globalMatch(line); it.hasNext();) {
            // globalMatch continues after the end of each match, so one rule's matches do not
            // overlap each other.
            const QRegularExpressionMatch m = it.next();
            spans.append({int(m.capturedStart(rule.Group)), int(m.capturedLength(rule.Group)), rule.Token});
        }
    return spans;
}

QTextCharFormat TTemplateHighlighter::Format(TTemplateToken token) {
    switch (token) {
    case TTemplateToken::HtmlTag: return Coloured(QColor(0x00, 0x00, 0xa0));
    case TTemplateToken::HtmlAttribute: return Coloured(QColor(0xa0, 0x40, 0x00));
    case TTemplateToken::HtmlValue: return Coloured(QColor(0x80, 0x00, 0x80));
    case TTemplateToken::HtmlComment: return Coloured(QColor(0x70, 0x70, 0x70), false, true);
    case TTemplateToken::Marker: {
        QTextCharFormat marker = Coloured(QColor(0xff, 0xff, 0xff), true);
        marker.setBackground(QColor(0x2e, 0x7d, 0x32));
        return marker;
    }
    case TTemplateToken::Mustache: return Coloured(QColor(0xc0, 0x00, 0x00), true);
    case TTemplateToken::MustacheSection: {
        QTextCharFormat section = Coloured(QColor(0xc0, 0x00, 0x00), true);
        section.setBackground(QColor(0xff, 0xee, 0xcc));
        return section;
    }
    case TTemplateToken::MustacheComment: return Coloured(QColor(0x00, 0x80, 0x00), false, true);
    }
    // Only reached for a value that no case handles, which gives a default format.
    return {};
}

void TTemplateHighlighter::highlightBlock(const QString& text) {
    for (const TTemplateSpan& span : Spans(text)) setFormat(span.Start, span.Length, Format(span.Token));
}
