/*
 * Tests AdaptSql, which rewrites one SQL text for a given SqlFlavor. It returns the new text, the
 * names of the parameters and the positions of the ? markers that replaced them. adapt_data lists
 * rows of input, flavor, expected text and expected parameter names; row tags each one with its
 * flavor, and both adds the same case for SQLite and for PostgreSQL. adapt checks the text, the
 * names in order, and that every marker position points at a '?' in the rewritten text.
 */
#include "platform/sql/SqlRewriter.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_SqlRewriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void adapt_data();
    void adapt();
};

namespace {

void row(const char* name, SqlFlavor flavor, const QString& input, const QString& expected,
         const QStringList& parameters = {}) {
    // The suffix keeps tags unique when one name has a row for each flavor, as both and the paired
    // row calls produce.
    const char* suffix = flavor == SqlFlavor::SQLite ? "/sqlite" : "/postgresql";
    // The tag is built in a QByteArray so that its char pointer stays alive for the newRow call.
    const QByteArray tag = QByteArray(name) + suffix;
    QTest::newRow(tag.constData()) << input << flavor << expected << parameters;
}

// Rows for statements that both engines receive alike.
void both(const char* name, const QString& input, const QString& expected,
          const QStringList& parameters = {}) {
    row(name, SqlFlavor::SQLite, input, expected, parameters);
    row(name, SqlFlavor::PostgreSQL, input, expected, parameters);
}

} // namespace

void tst_SqlRewriter::adapt_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<SqlFlavor>("flavor");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("parameters");

    const auto sqlite = SqlFlavor::SQLite;
    const auto pg = SqlFlavor::PostgreSQL;

    both("plain statement", u"select max(Id) from equipments"_s,
         u"select max(Id) from equipments"_s);
    // Each :name becomes ?, and its name is appended to parameters in the order it is met.
    both("insert parameters", u"insert into t(Id, Name)values(:Id, :Name)"_s,
         u"insert into t(Id, Name)values(?, ?)"_s, {u"Id"_s, u"Name"_s});
    // A name used twice gives two markers and is listed twice. A '::' after a parameter or a name
    // is a cast and stays, so :B::int yields B and keeps ::int.
    both("repeated parameter and casts",
         u"update t set a=:EqiName, b=:B::int, c=x::text where d=:EqiName"_s,
         u"update t set a=?, b=?::int, c=x::text where d=?"_s,
         {u"EqiName"_s, u"B"_s, u"EqiName"_s});
    // Identifiers and literals outside ASCII pass through unchanged.
    both("chinese identifiers and text",
         u"select 设备名称 from equipments where 状态='在用' and EqiName=:EqiName"_s,
         u"select 设备名称 from equipments where 状态='在用' and EqiName=?"_s, {u"EqiName"_s});
    // Nothing inside a quoted literal is rewritten: no parameters, dates, top, like or brackets. A
    // doubled quote does not end the literal.
    both("literals untouched",
         u"select 'top 5', ':x', '[a]', 'like', '#2009-01-01#', 'it''s :y now' from t "
         "where a=:A"_s,
         u"select 'top 5', ':x', '[a]', 'like', '#2009-01-01#', 'it''s :y now' from t "
         "where a=?"_s,
         {u"A"_s});
    // Block and line comments are copied as they are. The line comment ends at the newline, and
    // the :B after it is rewritten.
    both("comments untouched",
         u"select a /* top 1 :x [b] like now */ from t -- :y now len(\nwhere b=:B"_s,
         u"select a /* top 1 :x [b] like now */ from t -- :y now len(\nwhere b=?"_s, {u"B"_s});
    // Malformed input is passed on unchanged rather than refused; an unclosed quote hides the :x
    // inside it.
    both("unterminated literal", u"select 'abc :x from t"_s, u"select 'abc :x from t"_s);
    both("unbalanced parenthesis", u"select now( from t"_s, u"select now( from t"_s);
    // now is rewritten only where it stands alone, so a qualified column, a quoted name and a
    // longer word keep it.
    both("now as a name", u"select t.now, \"now\", nowhere from t"_s,
         u"select t.now, \"now\", nowhere from t"_s);
    // A date between # marks becomes quoted text, and a date with no time gets 00:00:00, so
    // #2009-01-06# turns into '2009-01-06 00:00:00'.
    both("jet dates",
         u"select * from logs where Logtime>=#2009-01-06# and Logtime<#2009-01-07 15:30:00# "
         "order by Id desc"_s,
         u"select * from logs where Logtime>='2009-01-06 00:00:00' and Logtime<'2009-01-07 15:30:00' "
         "order by Id desc"_s);
    // top n is removed, and limit n is added at the end of its statement.
    both("top", u"select top 1 Id from report order by Id desc"_s,
         u"select Id from report order by Id desc limit 1"_s);
    // A top after DISTINCT still moves. The limit goes before the semicolon, not after it.
    both("distinct top before semicolon", u"SELECT DISTINCT TOP 10 Code FROM t ;\n"_s,
         u"SELECT DISTINCT Code FROM t limit 10 ;\n"_s);
    // The limit goes before a trailing line comment, which would otherwise swallow it.
    both("top before trailing comment", u"select top 2 a from t -- newest\n"_s,
         u"select a from t limit 2 -- newest\n"_s);
    // Each select level takes its own top. The inner limit 5 closes the parenthesised select after
    // its nested in list, and limit 1 ends the outer select after its order by.
    both("top at each level",
         u"select top 1 x from (select top 5 x from t where y in (select y from u)) s order by x"_s,
         u"select x from (select x from t where y in (select y from u) limit 5) s order by x "
         "limit 1"_s);

    // SQLite keeps [name] quoting. PostgreSQL gets double-quoted names in lower case, so [Value]
    // becomes "value".
    row("brackets", sqlite, u"update keyvalue set [Value]=:Value where [Key]=:Key"_s,
        u"update keyvalue set [Value]=? where [Key]=?"_s, {u"Value"_s, u"Key"_s});
    row("brackets", pg, u"update keyvalue set [Value]=:Value where [Key]=:Key"_s,
        u"update keyvalue set \"value\"=? where \"key\"=?"_s, {u"Value"_s, u"Key"_s});
    // A bracketed now is a name, not the current time, so it is only requoted.
    row("bracketed now", pg, u"select [now], [backup] from t"_s,
        u"select \"now\", \"backup\" from t"_s);
    // A bare now becomes a call on SQLite and LOCALTIMESTAMP(0) on PostgreSQL, whatever its case.
    row("select now", sqlite, u"select now"_s, u"select now()"_s);
    row("select now", pg, u"select NOW"_s, u"select LOCALTIMESTAMP(0)"_s);
    // SQLite gets calls that already have parentheses unchanged. On PostgreSQL, GetDate() and Now
    // ( ), with its spaces, both become LOCALTIMESTAMP(0).
    row("getdate and now calls", sqlite, u"select GetDate(), Now ( )"_s,
        u"select GetDate(), Now ( )"_s);
    row("getdate and now calls", pg, u"select GetDate(), Now ( )"_s,
        u"select LOCALTIMESTAMP(0), LOCALTIMESTAMP(0)"_s);
    row("like", sqlite, u"select * from t where Name like :N and Code NOT LIKE 'a%'"_s,
        u"select * from t where Name like ? and Code NOT LIKE 'a%'"_s, {u"N"_s});
    // On PostgreSQL, like in either case becomes ilike, and escape '' is added after the pattern.
    row("like", pg, u"select * from t where Name like :N and Code NOT LIKE 'a%'"_s,
        u"select * from t where Name ilike ? escape '' and Code NOT ilike 'a%' escape ''"_s,
        {u"N"_s});
    // A backslash in a pattern is itself on every engine: PostgreSQL is told there is no escape.
    row("like pattern built of parts", pg,
        u"select a from t where a like '%' || :x || '%' order by a"_s,
        u"select a from t where a ilike '%' || ? || '%' escape '' order by a"_s, {u"x"_s});
    // The pattern ends where its expression ends, after the call's closing parenthesis, even when
    // no space comes before and.
    row("like pattern from a call", pg, u"select a from t where upper(a) like upper(:x)and b=1"_s,
        u"select a from t where upper(a) ilike upper(?) escape ''and b=1"_s, {u"x"_s});
    // A closing parenthesis of the enclosing level also ends a pattern, so escape '' lands inside
    // the parentheses; the backslash in the literal is left as it is.
    row("like ending a level", pg,
        u"select a from t where (a like 'x\\%' or b like (:y))"_s,
        u"select a from t where (a ilike 'x\\%' escape '' or b ilike (?) escape '')"_s, {u"y"_s});
    // Both rewrites apply in one statement: escape '' follows the pattern, then comes the limit
    // from top, and both go before the line comment.
    row("like before top's limit", pg, u"select top 3 a from t where a like 'b%' -- first\n"_s,
        u"select a from t where a ilike 'b%' escape '' limit 3 -- first\n"_s);
    // A like that has its own escape clause gets ilike but no second escape.
    row("like with its own escape", pg, u"select a from t where a like 'x!%%' escape '!'"_s,
        u"select a from t where a ilike 'x!%%' escape '!'"_s);
    // A cast on the pattern belongs to the pattern, so escape '' goes after ::text.
    row("like with a cast pattern", pg, u"select a from t where a like :x::text"_s,
        u"select a from t where a ilike ?::text escape ''"_s, {u"x"_s});
    // An exact match without regard to case: SQLite knows the collation, PostgreSQL compares
    // lower() on both sides.
    const QString nocase =
        u"select Id from equipments e where e.Status = '在用' collate nocase and [ClassA]<>:C "
        "COLLATE NOCASE and Str1!='x'collate nocase and Code = 'SB' collate \"C\""_s;
    // SQLite gets every collation unchanged; only the parameter becomes ?.
    row("nocase comparisons", sqlite, nocase,
        u"select Id from equipments e where e.Status = '在用' collate nocase and [ClassA]<>? "
        "COLLATE NOCASE and Str1!='x'collate nocase and Code = 'SB' collate \"C\""_s,
        {u"C"_s});
    // Only collate nocase, in either case and with or without a space before it, is rewritten:
    // both operands are wrapped in lower() and the clause is dropped. collate "C" stays, and
    // [ClassA] becomes a lower-case quoted name.
    row("nocase comparisons", pg, nocase,
        u"select Id from equipments e where lower(e.Status) = lower('在用') and "
        "lower(\"classa\")<>lower(?) and lower(Str1)!=lower('x') and Code = 'SB' collate \"C\""_s,
        {u"C"_s});
    // left( is quoted so that SQLite takes it as a function name rather than a keyword; len is
    // left as it is.
    row("left and len", sqlite,
        u"select count(code) from department where code<=left(a.code,len(a.code)-2)"_s,
        u"select count(code) from department where code<=\"left\"(a.code,len(a.code)-2)"_s);
    // A left that is not followed by ( is the join keyword and is not quoted on either engine.
    both("left join is not a call", u"select * from a left join b on a.Id=b.Id"_s,
         u"select * from a left join b on a.Id=b.Id"_s);
    // On PostgreSQL, left stays as it is and len becomes length.
    row("left and len", pg,
        u"select count(code) from department where code<=left(a.code,len(a.code)-2)"_s,
        u"select count(code) from department where code<=left(a.code,length(a.code)-2)"_s);

    // This is the PostgreSQL form of a day difference: both dates are cast to date and subtracted,
    // with the current time written as LOCALTIMESTAMP(0).
    const QString careDue = u"select * from t where Flag=1 and (CAST(LOCALTIMESTAMP(0) AS date) - "
                            "CAST(crCareDate AS date))+1 > ciFixedays"_s;
    // SQLite keeps DateDiff calls, and an already quoted unit stays as it is.
    row("datediff quoted day", sqlite,
        u"select * from t where Flag=1 and DateDiff('d', crCareDate, Now())+1 > ciFixedays"_s,
        u"select * from t where Flag=1 and DateDiff('d', crCareDate, Now())+1 > ciFixedays"_s);
    // Both 'd' and a bare day mean days, and the result is the third argument minus the second.
    row("datediff quoted day", pg,
        u"select * from t where Flag=1 and DateDiff('d', crCareDate, Now())+1 > ciFixedays"_s,
        careDue);
    // A bare unit name is quoted on SQLite, so day gives 'day'.
    row("datediff bare day", sqlite,
        u"select * from t where Flag=1 and DateDiff(day, crCareDate, GetDate())+1 > ciFixedays"_s,
        u"select * from t where Flag=1 and DateDiff('day', crCareDate, GetDate())+1 > "
        "ciFixedays"_s);
    row("datediff bare day", pg,
        u"select * from t where Flag=1 and DateDiff(day, crCareDate, GetDate())+1 > ciFixedays"_s,
        careDue);
    // A double-quoted unit gets single quotes, while week is left bare.
    row("datediff double-quoted", sqlite, u"select DateDiff(\"m\", a, b), DateDiff(week, a, b)"_s,
        u"select DateDiff('m', a, b), DateDiff(week, a, b)"_s);
    // A year difference subtracts the EXTRACT YEAR of each side. The GetDate() nested inside
    // coalesce is rewritten too, and :From comes second in the text, so that is where it is
    // listed.
    row("datediff year with nested call", pg,
        u"select DateDiff(yyyy, :From, coalesce(x, GetDate())) from t"_s,
        u"select CAST(EXTRACT(YEAR FROM coalesce(x, LOCALTIMESTAMP(0))) - EXTRACT(YEAR FROM ?) "
        "AS integer) from t"_s,
        {u"From"_s});
    // A month difference uses each argument twice, once for the years times 12 and once for the
    // months, so its parameters appear in text order B, A, B, A. For example, A=2015-11 and
    // B=2016-02 give (2016-2015)*12+2-11 = 3.
    row("datediff month repeats its parameters", pg, u"select DateDiff(\"mm\", :A, :B)"_s,
        u"select CAST((EXTRACT(YEAR FROM ?) - EXTRACT(YEAR FROM ?)) * 12 + EXTRACT(MONTH FROM ?) "
        "- EXTRACT(MONTH FROM ?) AS integer)"_s,
        {u"B"_s, u"A"_s, u"B"_s, u"A"_s});
    // Hours and minutes truncate both sides to the unit and divide the epoch seconds by the unit's
    // length, 3600 or 60.
    row("datediff hour and minute", pg, u"select DateDiff(hh, a, b), DateDiff(N, a, b)"_s,
        u"select CAST(EXTRACT(EPOCH FROM date_trunc('hour', b) - date_trunc('hour', a)) / 3600 "
        "AS integer), CAST(EXTRACT(EPOCH FROM date_trunc('minute', b) - date_trunc('minute', "
        "a)) / 60 AS integer)"_s);
    // Seconds divide by 1, and the nested select inside the call still has its top turned into a
    // limit inside the parentheses.
    row("datediff around a select with top", pg,
        u"select DateDiff(s, :A, (select top 1 t from x order by t))"_s,
        u"select CAST(EXTRACT(EPOCH FROM date_trunc('second', (select t from x order by t "
        "limit 1)) - date_trunc('second', ?)) / 1 AS integer)"_s,
        {u"A"_s});
    // A unit with no PostgreSQL form here (week) and calls with other than three arguments are
    // left for the engine; only the parameter is rewritten.
    row("datediff left for the engine", pg,
        u"select DateDiff(week, a, b), DateDiff(d, :A), DateDiff(d, a, b, c)"_s,
        u"select DateDiff(week, a, b), DateDiff(d, ?), DateDiff(d, a, b, c)"_s, {u"A"_s});
}

void tst_SqlRewriter::adapt() {
    QFETCH(QString, input);
    QFETCH(SqlFlavor, flavor);
    QFETCH(QString, expected);
    QFETCH(QStringList, parameters);

    const AdaptedSql adapted = AdaptSql(input, flavor);
    QCOMPARE(adapted.text, expected);
    QCOMPARE(adapted.parameters, parameters);
    // Each parameter has exactly one marker, and each marker index must point at a '?' in the
    // final text, so the positions account for every rewrite before them.
    QCOMPARE(adapted.markers.size(), parameters.size());
    for (const qsizetype at : adapted.markers) QCOMPARE(adapted.text.at(at), u'?');
}

QTEST_GUILESS_MAIN(tst_SqlRewriter)
#include "tst_sqlrewriter.moc"
