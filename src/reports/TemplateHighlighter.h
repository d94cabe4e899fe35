#pragma once

#include <QList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// What a stretch of a template line is, for colouring the designer's source.
enum class TTemplateToken {
    HtmlTag,          // <table, </td>, >
    HtmlAttribute,    // border=
    HtmlValue,        // "1"
    HtmlComment,      // <!-- … -->
    Marker,           // <!--header--> and the other three section markers
    Mustache,         // {{Code}}, {{{Code}}}
    MustacheSection,  // {{#d0}}, {{^First}}, {{/d0}}
    MustacheComment,  // {{! … }}, the page line among them
};

struct TTemplateSpan {
    int Start;
    int Length;
    TTemplateToken Token;
};

// Colours a template's HTML and Mustache tags; the Mustache tags win where they stand inside
// an HTML tag or attribute value.
class TTemplateHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TTemplateHighlighter(QTextDocument* document);

    // The coloured stretches of one line, later ones over earlier ones.
    static QList<TTemplateSpan> Spans(const QString& line);
    static QTextCharFormat Format(TTemplateToken token);

protected:
    void highlightBlock(const QString& text) override;
};
