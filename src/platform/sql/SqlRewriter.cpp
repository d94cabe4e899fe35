/*
 * Rewrites the program's SQL text for SQLite or PostgreSQL. tokenize splits the text once into
 * tokens that cover it without gaps, and pairs the parentheses. Rewriter::Level then walks one
 * parenthesis level, copying tokens and recursing into balanced groups, while word, single,
 * nocaseComparison and dateDiff rewrite the constructs each engine reads differently. Output goes
 * into an AdaptedSql whose text carries a '?' for each ':name' parameter, with the offset of each
 * '?' in markers and the names in parameters, both in text order. AdaptSql, outside the anonymous
 * namespace, builds one Rewriter per call.
 */
#include "SqlRewriter.h"

#include <QStringView>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A token's kind decides how Rewriter treats it. Punct covers any single character no other kind
// claims, and also the two-character cast "::", which patternEnd recognises by its length of 2.
enum class Tok { Space, Comment, Word, Bracketed, Quoted, String, Number, Date, Param, Punct };

struct Token {
    Tok kind;
    qsizetype pos;
    qsizetype len;
    // Stays -1 for every token that is not a parenthesis, and for a parenthesis with no partner.
    qsizetype match = -1; // the partner of a balanced '(' or ')'
};

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isWordStart(QChar c) {
    const char16_t u = c.unicode();
    // ASCII takes the fast path. Beyond it any letter starts a word, and both halves of a
    // surrogate pair count, so a character outside the Basic Multilingual Plane stays inside one
    // word token.
    if (u < 0x80) return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_';
    return c.isLetter() || c.isSurrogate();
}

bool isWordChar(QChar c) {
    // Digits may continue a word but not start one, so "x1" is one Word while "1x" is a Number
    // followed by a Word.
    return isWordStart(c) || isDigit(c) || (c.unicode() >= 0x80 && c.isNumber());
}

// Index just past a literal opened at `start` and closed by `close`; a doubled `close` is
// an escaped one. An unterminated literal runs to the end rather than being reinterpreted.
qsizetype skipLiteral(QStringView s, qsizetype start, QChar close) {
    // Example: for 'it''s' starting at 0, the search finds the quote at 3, sees its double at 4
    // and resumes at 5. It then finds the quote at 6 with nothing after it and returns 7, the full
    // length.
    qsizetype i = start + 1;
    while (true) {
        i = s.indexOf(close, i);
        if (i < 0) return s.size();
        if (i + 1 < s.size() && s[i + 1] == close) {
            i += 2;
            continue;
        }
        return i + 1;
    }
}

// A Jet date literal such as #2009-01-06 15:30:00#; anything else keeps '#' an operator
// (PostgreSQL's bitwise xor).
qsizetype dateLiteralEnd(QStringView s, qsizetype start) {
    // "#1-2#" returns the index after its closing '#'. "a # 3" returns -1 at once because a space
    // follows the '#', and "#1 #" fails because the character before the closing '#' is not a
    // digit.
    qsizetype i = start + 1;
    if (i >= s.size() || !isDigit(s[i])) return -1;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'#') return isDigit(s[i - 1]) ? i + 1 : -1;
        if (!isDigit(c) && c != u'-' && c != u'/' && c != u':' && c != u' ' && c != u'.') return -1;
        ++i;
    }
    return -1;
}

qsizetype numberEnd(QStringView s, qsizetype i) {
    const qsizetype n = s.size();
    while (i < n && isDigit(s[i]))
        ++i;
    // A fraction or exponent is taken only when a digit follows. So "1.x" ends after "1", and in
    // "1e" or "1e+" the 'e' is left to start a Word, while "2.5E-3" is read whole.
    if (i + 1 < n && s[i] == u'.' && isDigit(s[i + 1])) {
        ++i;
        while (i < n && isDigit(s[i]))
            ++i;
    }
    if (i + 1 < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j + 1 < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (j < n && isDigit(s[j])) {
            i = j;
            while (i < n && isDigit(s[i]))
                ++i;
        }
    }
    return i;
}

std::vector<Token> tokenize(QStringView s) {
    std::vector<Token> tokens;
    tokens.reserve(s.size() / 3 + 4);
    // Indices of '(' tokens still waiting for their ')'; any left at the end keep match -1.
    std::vector<qsizetype> open;
    const qsizetype n = s.size();
    // Lookahead past the end yields a null QChar, which matches none of the tests below.
    const auto at = [&](qsizetype k) { return k < n ? s[k] : QChar(); };
    qsizetype i = 0;
    // Every branch advances i by at least one, so the tokens cover the text without gaps and their
    // texts joined give the input back. Rewriter relies on this when it copies spans by position.
    while (i < n) {
        const qsizetype start = i;
        const QChar c = s[i];
        Tok kind = Tok::Punct;
        qsizetype end = -1;
        if (c.isSpace()) {
            kind = Tok::Space;
            while (i < n && s[i].isSpace())
                ++i;
        } else if (c == u'-' && at(i + 1) == u'-') {
            kind = Tok::Comment;
            // The newline is not part of the comment; it becomes the following Space token.
            i = s.indexOf(u'\n', i);
            if (i < 0) i = n;
        } else if (c == u'/' && at(i + 1) == u'*') {
            kind = Tok::Comment;
            i = s.indexOf(u"*/", i + 2);
            // An unterminated block comment runs to the end of the text.
            i = i < 0 ? n : i + 2;
        } else if (c == u'\'') {
            kind = Tok::String;
            i = skipLiteral(s, i, u'\'');
        } else if (c == u'"') {
            kind = Tok::Quoted;
            i = skipLiteral(s, i, u'"');
        } else if (c == u'[') {
            kind = Tok::Bracketed;
            i = skipLiteral(s, i, u']');
        } else if (c == u'#' && (end = dateLiteralEnd(s, i)) > 0) {
            kind = Tok::Date;
            i = end;
        } else if (c == u':' && isWordStart(at(i + 1))) {
            kind = Tok::Param;
            i += 2;
            while (i < n && isWordChar(s[i]))
                ++i;
        } else if (c == u':' && at(i + 1) == u':') {
            i += 2;
        } else if (isDigit(c) || (c == u'.' && isDigit(at(i + 1)))) {
            kind = Tok::Number;
            i = numberEnd(s, c == u'.' ? i + 1 : i);
        } else if (isWordStart(c)) {
            kind = Tok::Word;
            while (i < n && isWordChar(s[i]))
                ++i;
        } else {
            ++i;
        }
        const auto index = qsizetype(tokens.size());
        tokens.push_back({kind, start, i - start});
        // Parentheses pair through a stack, innermost first. A ')' with nothing open stays
        // unmatched, and Level copies it as ordinary punctuation.
        if (kind == Tok::Punct && c == u'(') {
            open.push_back(index);
        } else if (kind == Tok::Punct && c == u')' && !open.empty()) {
            tokens[index].match = open.back();
            tokens[open.back()].match = index;
            open.pop_back();
        }
    }
    return tokens;
}

enum class Unit { None, Day, Month, Year, Hour, Minute, Second };

// The intervals both engines understand; the SQLite datediff function takes the same names.
Unit unitOf(QStringView name) {
    // Matching ignores case. A name outside this table makes dateDiff leave the call unchanged on
    // PostgreSQL, and keeps isSqliteInterval from quoting it on SQLite. Each name array holds up
    // to six characters plus its terminator.
    static constexpr struct {
        char16_t name[7];
        Unit unit;
    } units[] = {
        {u"d", Unit::Day},     {u"dd", Unit::Day},        {u"day", Unit::Day},
        {u"yyyy", Unit::Year}, {u"year", Unit::Year},     {u"m", Unit::Month},
        {u"mm", Unit::Month},  {u"month", Unit::Month},   {u"h", Unit::Hour},
        {u"hh", Unit::Hour},   {u"hour", Unit::Hour},     {u"n", Unit::Minute},
        {u"mi", Unit::Minute}, {u"minute", Unit::Minute}, {u"s", Unit::Second},
        {u"ss", Unit::Second}, {u"second", Unit::Second},
    };
    for (const auto& u : units) {
        if (name.compare(QStringView(u.name), Qt::CaseInsensitive) == 0) return u.unit;
    }
    return Unit::None;
}

// Holds a view of the caller's text, which must outlive it, and the tokens made from it once.
// Every method is const and writes only into the AdaptedSql passed to it, which lets
// nocaseComparison and dateDiff rewrite sub-ranges into outputs of their own.
class Rewriter {
public:
    Rewriter(QStringView sql, SqlFlavor flavor)
        : m_sql(sql), m_pg(flavor == SqlFlavor::PostgreSQL), m_tokens(tokenize(sql)) {}

    qsizetype TokenCount() const { return qsizetype(m_tokens.size()); }

    // Rewrites tokens [i, end), one parenthesis level, appending to `out`.
    void Level(qsizetype i, qsizetype end, AdaptedSql& out) const;

private:
    QStringView text(qsizetype i) const { return m_sql.sliced(m_tokens[i].pos, m_tokens[i].len); }
    // Compares only the token's first character, so the "::" token also passes for ':'.
    bool isPunct(qsizetype i, char16_t c) const {
        return m_tokens[i].kind == Tok::Punct && m_sql[m_tokens[i].pos] == c;
    }
    bool isWord(qsizetype i, QStringView word) const {
        return m_tokens[i].kind == Tok::Word && text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    qsizetype skipSpace(qsizetype i, qsizetype end) const {
        while (i < end && m_tokens[i].kind == Tok::Space)
            ++i;
        return i;
    }
    // Steps back over spaces and comments across the whole statement, not only the current level.
    // For the first token inside a group it returns the '('; it returns -1 when nothing
    // significant comes before.
    qsizetype prevSignificant(qsizetype i) const {
        while (--i >= 0 && (m_tokens[i].kind == Tok::Space || m_tokens[i].kind == Tok::Comment)) {
        }
        return i;
    }
    // The '(' right after word i (spaces allowed between), or -1 when i is not a call.
    qsizetype callParen(qsizetype i, qsizetype end) const {
        const qsizetype j = skipSpace(i + 1, end);
        return j < end && isPunct(j, u'(') ? j : -1;
    }
    QString intervalName(qsizetype i) const;
    bool isSqliteInterval(qsizetype i, qsizetype end) const;
    bool isName(qsizetype i) const {
        const Tok kind = m_tokens[i].kind;
        return kind == Tok::Word || kind == Tok::Bracketed || kind == Tok::Quoted;
    }
    void single(qsizetype i, qsizetype end, AdaptedSql& out) const;
    qsizetype word(qsizetype i, qsizetype end, AdaptedSql& out, QStringView& limit) const;
    qsizetype patternEnd(qsizetype i, qsizetype end) const;
    qsizetype nocaseComparison(qsizetype i, qsizetype end, AdaptedSql& out) const;
    qsizetype dateDiff(qsizetype open, qsizetype close, AdaptedSql& out) const;

    QStringView m_sql;
    bool m_pg;
    std::vector<Token> m_tokens;
};

void Rewriter::Level(qsizetype i, qsizetype end, AdaptedSql& out) const {
    // "select top N" becomes "... limit N" after the last significant token of its level, so
    // the limit lands before a closing ')', a ';', trailing spaces and trailing comments.
    QStringView limit;
    // tail is the length of out.text just after the last significant token written. Spaces and
    // comments leave it unchanged because their case continues before tail is updated. Example:
    // "select top 5 * from t -- x" becomes "select * from t limit 5 -- x".
    qsizetype tail = out.text.size();
    const auto flushLimit = [&] {
        if (limit.isEmpty()) return;
        out.text.insert(tail, u" limit "_s.append(limit));
        limit = {};
    };
    // PostgreSQL reads a backslash in a like pattern as an escape; the program's patterns
    // (and the other engines) take it literally, so each like there states it has none.
    qsizetype escapeAt = -1;
    const auto flushEscape = [&] {
        out.text.append(u" escape ''");
        tail = out.text.size();
        escapeAt = -1;
    };
    for (; i < end; ++i) {
        // The clause goes in before token i is written. With "name like :p and x" the text reads
        // "name ilike ? escape '' and x", because patternEnd stops at the space after :p.
        if (i == escapeAt) flushEscape();
        const Token& t = m_tokens[i];
        // Tried first for any name on PostgreSQL, because the comparison has to be rewritten as a
        // whole, starting at the column.
        if (m_pg && isName(i)) {
            if (const qsizetype last = nocaseComparison(i, end, out); last >= 0) {
                i = last;
                tail = out.text.size();
                continue;
            }
        }
        switch (t.kind) {
        case Tok::Space:
        case Tok::Comment:
            out.text.append(text(i));
            continue;
        case Tok::Word:
            if (m_pg && isWord(i, u"like")) {
                out.text.append(u"ilike");
                escapeAt = patternEnd(i + 1, end);
                break;
            }
            i = word(i, end, out, limit);
            break;
        case Tok::Punct:
            // Only a '(' with a partner opens a nested level. Each nested level keeps its own
            // pending limit, so a sub-select's top lands before its ')'.
            if (isPunct(i, u'(') && t.match > i) {
                out.text.append(u'(');
                Level(i + 1, t.match, out);
                out.text.append(u')');
                i = t.match;
            } else {
                // Each statement of a script gets its own limit, inserted before its ';'.
                if (isPunct(i, u';')) flushLimit();
                out.text.append(text(i));
            }
            break;
        default:
            // Param, Date, Bracketed, Quoted, String and Number tokens.
            single(i, end, out);
            break;
        }
        tail = out.text.size();
    }
    // The pattern ran to the end of the level, so the loop never reached escapeAt.
    if (escapeAt == end) flushEscape();
    flushLimit();
}

// A token that stands alone: a parameter, a date literal, a quoted name, an operator.
void Rewriter::single(qsizetype i, qsizetype end, AdaptedSql& out) const {
    const Token& t = m_tokens[i];
    switch (t.kind) {
    // Each parameter yields a '?' in the text, the offset of that '?' in markers and its name
    // without ':' in parameters. A name used twice is recorded twice.
    case Tok::Param:
        out.markers.append(out.text.size());
        out.text.append(u'?');
        out.parameters.append(text(i).sliced(1).toString());
        break;
    case Tok::Date: {
        // "#1-2#" gives the date text "1-2" and is written as '1-2 00:00:00'. A literal that has a
        // time keeps it as written.
        const QStringView date = text(i).sliced(1, t.len - 2);
        out.text.append(u'\'');
        out.text.append(date);
        // SQLite keeps date-times as text, where a bare date sorts before its own midnight;
        // naming the midnight makes "<=" and "=" hold for it.
        if (!date.contains(u' ')) out.text.append(u" 00:00:00"_s);
        out.text.append(u'\'');
        break;
    }
    case Tok::Bracketed:
        // Only a closed bracket is converted. The name is lower-cased, "]]" becomes "]" and '"' is
        // doubled, so [Order]]X] becomes "order]x". In every other case the bracketed name is
        // copied as written.
        if (m_pg && t.len >= 2 && m_sql[t.pos + t.len - 1] == u']') {
            QString name = text(i).sliced(1, t.len - 2).toString().toLower();
            name.replace(u"]]"_s, u"]"_s).replace(u"\""_s, u"\"\""_s);
            out.text.append(u'"');
            out.text.append(name);
            out.text.append(u'"');
        } else {
            out.text.append(text(i));
        }
        break;
    case Tok::Quoted:
        // On SQLite, "dd" as the first argument of DateDiff is written as 'dd'.
        if (!m_pg && isSqliteInterval(i, end)) {
            out.text.append(u'\'');
            out.text.append(text(i).sliced(1, t.len - 2));
            out.text.append(u'\'');
        } else {
            out.text.append(text(i));
        }
        break;
    default:
        out.text.append(text(i));
        break;
    }
}

// Strips the delimiters of a quoted or string token without undoing doubled quotes inside it. Any
// other kind gives an empty name, which unitOf rejects.
QString Rewriter::intervalName(qsizetype i) const {
    const Token& t = m_tokens[i];
    switch (t.kind) {
    case Tok::Word:
        return text(i).toString();
    case Tok::String:
    case Tok::Quoted:
        return t.len >= 2 ? text(i).sliced(1, t.len - 2).toString() : QString();
    default:
        return {};
    }
}

// SQLite's datediff takes its interval as text: a bare or double-quoted first argument of
// DateDiff becomes a string literal.
bool Rewriter::isSqliteInterval(qsizetype i, qsizetype end) const {
    const qsizetype paren = prevSignificant(i);
    if (paren < 0 || !isPunct(paren, u'(')) return false;
    const qsizetype name = prevSignificant(paren);
    if (name < 0 || !isWord(name, u"datediff")) return false;
    // DateDiff(dd, a, b) and DateDiff("dd", a, b) both match. A comment between the interval and
    // the ',' stops the match, because skipSpace does not pass comments.
    const qsizetype comma = skipSpace(i + 1, end);
    return comma < end && isPunct(comma, u',') && unitOf(intervalName(i)) != Unit::None;
}

// Rewrites the word token i (and the call it opens, if any); returns the last token used.
qsizetype Rewriter::word(qsizetype i, qsizetype end, AdaptedSql& out, QStringView& limit) const {
    const qsizetype prev = prevSignificant(i);
    // A word after '.', such as t.now, is a member name and is never rewritten as a function.
    const bool member = prev >= 0 && isPunct(prev, u'.');

    // Only one top is taken per level. The tokens between must be single Space tokens, so a
    // comment there leaves "top" untouched. For "select distinct top 3 x" this writes "select
    // distinct " and holds "3" as the limit.
    if (isWord(i, u"select") && limit.isEmpty()) {
        qsizetype k = i + 2;
        if (k + 1 < end && m_tokens[i + 1].kind == Tok::Space && isWord(k, u"distinct") &&
            m_tokens[k + 1].kind == Tok::Space)
            k += 2;
        if (k + 2 < end && m_tokens[i + 1].kind == Tok::Space && isWord(k, u"top") &&
            m_tokens[k + 1].kind == Tok::Space && m_tokens[k + 2].kind == Tok::Number) {
            out.text.append(m_sql.sliced(m_tokens[i].pos, m_tokens[k].pos - m_tokens[i].pos));
            limit = text(k + 2);
            // The space after the number is consumed too, so the output does not keep the gap that
            // "top N" left.
            return k + 3 < end && m_tokens[k + 3].kind == Tok::Space ? k + 3 : k + 2;
        }
    }

    // Checked before member and call handling: the bare interval word of a SQLite DateDiff is
    // quoted, so DateDiff(d, a, b) becomes DateDiff('d', a, b).
    if (!m_pg && isSqliteInterval(i, end)) {
        out.text.append(u'\'');
        out.text.append(text(i));
        out.text.append(u'\'');
        return i;
    }

    if (!member) {
        const qsizetype paren = callParen(i, end);
        const bool now = isWord(i, u"now");
        // Now without parentheses becomes LOCALTIMESTAMP(0) on PostgreSQL. On SQLite it becomes a
        // call of the registered now function, in the case it was written.
        if (paren < 0 && now) {
            if (m_pg) {
                out.text.append(u"LOCALTIMESTAMP(0)");
            } else {
                out.text.append(text(i));
                out.text.append(u"()");
            }
            return i;
        }
        // SQLite reads left as the keyword of "left join"; quoted, it names the function.
        if (paren >= 0 && !m_pg && isWord(i, u"left")) {
            out.text.append(u"\"left\"");
            return i;
        }
        if (paren >= 0 && m_pg) {
            // An unbalanced '(' has no partner (-1): only the name may change then.
            const qsizetype close = m_tokens[paren].match;
            // For Now() or GetDate() with nothing but spaces between the parentheses, the whole
            // call, parentheses included, is replaced, which is why close is returned. With
            // arguments, the name falls through and is copied.
            if ((now || isWord(i, u"getdate")) && close > paren &&
                skipSpace(paren + 1, close) == close) {
                out.text.append(u"LOCALTIMESTAMP(0)");
                return close;
            }
            // Only the name changes; Level handles the argument list as usual.
            if (isWord(i, u"len")) {
                out.text.append(u"length");
                return i;
            }
            if (isWord(i, u"datediff") && close > paren) {
                // A result of -1 falls through, so the call is copied unchanged.
                const qsizetype last = dateDiff(paren, close, out);
                if (last >= 0) return last;
            }
        }
    }

    out.text.append(text(i));
    return i;
}

// Index just past the pattern of a like whose pattern starts at token i: literals, parameters,
// names, calls and parenthesised groups joined by || or +. -1 when an escape clause follows.
qsizetype Rewriter::patternEnd(qsizetype i, qsizetype end) const {
    // last is the index just past the last complete operand. When no operand is found, it stays at
    // the token right after like.
    qsizetype last = i;
    bool operand = true;
    // Operands and operators alternate. A missing operand after an operator stops the walk, with
    // last still after the previous operand.
    for (qsizetype j = skipSpace(i, end); j < end; j = skipSpace(j, end)) {
        const Token& t = m_tokens[j];
        if (operand) {
            if (t.kind == Tok::Punct && isPunct(j, u'(') && t.match > j) {
                j = t.match;
            } else if (t.kind == Tok::Word) {
                const qsizetype paren = callParen(j, end);
                // A call such as upper(x) counts as one operand; a word with no balanced call is a
                // single token.
                if (paren >= 0 && m_tokens[paren].match > paren) j = m_tokens[paren].match;
            } else if (t.kind == Tok::Punct || t.kind == Tok::Comment || t.kind == Tok::Space) {
                break;
            }
            last = ++j;
            operand = false;
        } else if (j + 1 < end && isPunct(j, u'|') && isPunct(j + 1, u'|')) {
            j += 2;
            operand = true;
        } else if (isPunct(j, u'+') || isPunct(j, u'.') || (t.kind == Tok::Punct && t.len == 2)) {
            ++j; // '+', '.' and the cast '::'
            operand = true;
        } else {
            break;
        }
    }
    const qsizetype next = skipSpace(last, end);
    // Example: "like 'a%' || :p" returns the index after :p. Followed by "escape '!'", it returns
    // -1, so nothing is added.
    return next < end && isWord(next, u"escape") ? -1 : last;
}

// "a.Name = 'x' collate nocase" (or <>, !=, a parameter) compares without regard to case.
// PostgreSQL has no such collation: lower() on both sides compares alike and meets the
// index on lower(column). Returns the last token used, or -1 when i starts no such comparison.
qsizetype Rewriter::nocaseComparison(qsizetype i, qsizetype end, AdaptedSql& out) const {
    const qsizetype prev = prevSignificant(i);
    // A name after '.' is the tail of a qualified name, not its start.
    if (prev >= 0 && isPunct(prev, u'.')) return -1;
    qsizetype column = i;
    // Collects name(.name)* with no spaces around the dots. A trailing '.' with no name after it
    // fails the check below.
    while (column < end && isName(column)) {
        ++column;
        if (column + 1 >= end || !isPunct(column, u'.')) break;
        ++column;
    }
    if (column == i || !isName(column - 1)) return -1;
    const qsizetype op = skipSpace(column, end);
    qsizetype opEnd = op + 1;
    // Accepts "<>" and "!=" as two Punct tokens, and otherwise only a lone '='. "<" or "<=" ends
    // the match.
    if (op + 1 < end && (isPunct(op, u'<') || isPunct(op, u'!')) &&
        isPunct(op + 1, isPunct(op, u'<') ? u'>' : u'='))
        opEnd = op + 2;
    else if (op >= end || !isPunct(op, u'='))
        return -1;
    const qsizetype value = skipSpace(opEnd, end);
    if (value >= end || (m_tokens[value].kind != Tok::String && m_tokens[value].kind != Tok::Param))
        return -1;
    const qsizetype collate = skipSpace(value + 1, end);
    if (collate >= end || !isWord(collate, u"collate")) return -1;
    const qsizetype name = skipSpace(collate + 1, end);
    if (name >= end || !isWord(name, u"nocase")) return -1;
    // On PostgreSQL, "a.[Name] <> :p collate nocase" becomes lower(a."name") <> lower(?). Column
    // and value pass through Level, so brackets and markers are rewritten as elsewhere. The text
    // between them is copied as written, and "collate nocase" is dropped.
    out.text.append(u"lower(");
    Level(i, column, out);
    out.text.append(u')');
    out.text.append(m_sql.sliced(m_tokens[column].pos, m_tokens[value].pos - m_tokens[column].pos));
    out.text.append(u"lower(");
    Level(value, value + 1, out);
    out.text.append(u')');
    return name;
}

// DateDiff(interval, a, b) as SQL Server counts it, the number of interval boundaries crossed
// from a to b. Returns the closing parenthesis, or -1 to leave the call for the engine to
// reject (unknown interval, wrong argument count).
qsizetype Rewriter::dateDiff(qsizetype open, qsizetype close, AdaptedSql& out) const {
    // Holds the '(', the two commas and the ')', so argument a lies strictly between bounds[a] and
    // bounds[a + 1]. Commas inside nested groups are skipped.
    qsizetype bounds[4] = {open, -1, -1, close};
    int commas = 0;
    for (qsizetype j = open + 1; j < close; ++j) {
        if (isPunct(j, u'(') && m_tokens[j].match > j) {
            j = m_tokens[j].match;
        } else if (isPunct(j, u',')) {
            if (++commas > 2) return -1;
            bounds[commas] = j;
        }
    }
    if (commas != 2) return -1;

    // Arguments are rewritten into separate outputs, so a rejected call leaves out untouched and
    // is then copied as written.
    AdaptedSql args[3];
    for (int a = 0; a < 3; ++a) {
        qsizetype b = skipSpace(bounds[a] + 1, bounds[a + 1]);
        qsizetype e = bounds[a + 1];
        while (e > b && m_tokens[e - 1].kind == Tok::Space)
            --e;
        if (b == e) return -1;
        if (a == 0) {
            // The interval must be a single token: a word, a string or a quoted name.
            if (e != b + 1) return -1;
            args[0].text = intervalName(b);
        } else {
            Level(b, e, args[a]);
        }
    }
    const Unit unit = unitOf(args[0].text);
    if (unit == Unit::None) return -1;

    const AdaptedSql& from = args[1];
    const AdaptedSql& to = args[2];
    const auto put = [&out](const AdaptedSql& arg) {
        // Markers of an argument are shifted by the length of out.text at the moment it is
        // appended, so they stay offsets into the final text.
        for (const qsizetype m : arg.markers) out.markers.append(out.text.size() + m);
        out.text.append(arg.text);
        out.parameters.append(arg.parameters);
    };
    // Writes to before from, so the SQL subtracts from from to. Parameters are appended in that
    // same order, which keeps them in text order even though b comes before a.
    const auto diff = [&](QStringView left, QStringView middle, QStringView right) {
        out.text.append(left);
        put(to);
        out.text.append(middle);
        put(from);
        out.text.append(right);
    };
    switch (unit) {
    case Unit::Day:
        // Subtracting one date from another gives whole days in PostgreSQL.
        diff(u"(CAST(", u" AS date) - CAST(", u" AS date))");
        break;
    case Unit::Year:
        diff(u"CAST(EXTRACT(YEAR FROM ", u") - EXTRACT(YEAR FROM ", u") AS integer)");
        break;
    case Unit::Month:
        // Month writes each argument twice, so a parameter used here is bound twice. From the last
        // day of one year to the first of the next: 1 * 12 + 1 - 12 = 1.
        diff(u"CAST((EXTRACT(YEAR FROM ", u") - EXTRACT(YEAR FROM ", u")) * 12");
        diff(u" + EXTRACT(MONTH FROM ", u") - EXTRACT(MONTH FROM ", u") AS integer)");
        break;
    case Unit::Hour:
        // Truncating both ends to the hour counts hour boundaries: 10:59 to 11:01 is 11:00 minus
        // 10:00, 3600 seconds / 3600 = 1.
        diff(u"CAST(EXTRACT(EPOCH FROM date_trunc('hour', ", u") - date_trunc('hour', ",
             u")) / 3600 AS integer)");
        break;
    case Unit::Minute:
        diff(u"CAST(EXTRACT(EPOCH FROM date_trunc('minute', ", u") - date_trunc('minute', ",
             u")) / 60 AS integer)");
        break;
    case Unit::Second:
        diff(u"CAST(EXTRACT(EPOCH FROM date_trunc('second', ", u") - date_trunc('second', ",
             u")) / 1 AS integer)");
        break;
    case Unit::None:
        break;
    }
    return close;
}

} // namespace

AdaptedSql AdaptSql(const QString& sql, SqlFlavor flavor) {
    const Rewriter rewriter(sql, flavor);
    AdaptedSql out;
    // Leaves room for a few inserted words, such as a limit or an escape clause.
    out.text.reserve(sql.size() + 16);
    rewriter.Level(0, rewriter.TokenCount(), out);
    return out;
}
