/*
 * Makes sure a search condition selects the same machines whether the database runs it as a where
 * clause (Found) or the dataset's in-memory filter applies it to every row (Filtered).
 * initTestCase creates the schema and inserts eight machines once for the whole test case; the
 * rows mix letter case, empty text beside null, a backslash, a quote and times at and away from
 * midnight. Some tests build their condition as the search panels do, from a Conditions field
 * through TConditionText, and strip its leading " and ". The others use literal conditions. Each
 * data row lists the expected ids in ascending order.
 */
#include "EngineTest.h"

#include "data/CustomWhere.h"
#include "data/RecordSet.h"
#include "data/Schema.h"

namespace {

// What a search panel holds: one text and one date.
class Conditions : public TCustomWhere {
public:
    // One text field of length 50 and one date-time field, followed by the condition row.
    Conditions() {
        TextFld = AddText("Text", 50, QStringLiteral("文本"));
        DateFld = AddValue(FieldKind::DateTime, "Day", QStringLiteral("日期"));
        CreateConditionRow();
    }
    Field* TextFld;
    Field* DateFld;
};

// Names and statuses differing only in case, '' beside null, a backslash and a quote; purchase
// dates at midnight and at other times of a day.
void Machines() {
    // A null pointer in any text member stands for a SQL null.
    struct Machine {
        int id;
        const char* name;
        const char* status;
        const char* bought;
    };
    const Machine machines[] = {
        {1, "S1", "S1", "2026-12-12 20:39:05"}, {2, "s1", "s1", "2026-12-12 00:00:00"},
        {3, "S1", "S1", "2026-12-13 00:00:00"}, {4, "s10", "s10", "2026-12-11 23:59:59"},
        {5, "", "", nullptr},                   {6, nullptr, nullptr, nullptr},
        {7, "A\\B", "在用", "2026-12-14 00:00:00"}, {8, "AB", "O'k", "2026-12-12 23:59:59"},
    };
    // Keeps "" and a null pointer apart, so machine 5 stores empty strings and machine 6 stores
    // nulls.
    const auto value = [](const char* text) { return text ? QVariant(QString::fromUtf8(text)) : QVariant(); };
    for (const Machine& m : machines) {
        // A null bought leaves BuyDate null.
        const QVariant bought = m.bought ? QVariant(QDateTime::fromString(QString::fromLatin1(m.bought),
                                                                          u"yyyy-MM-dd hh:mm:ss"))
                                         : QVariant();
        DB.ExecSQL("insert into equipments(Id,Code,EqiName,Status,BuyDate)"
                   "values(:Id,:Code,:Name,:Status,:Bought)",
                   {DBParam("Id", m.id), DBParam("Code", QStringLiteral("SB%1").arg(m.id)),
                    DBParam("Name", value(m.name)), DBParam("Status", value(m.status)),
                    DBParam("Bought", bought)});
    }
}

QList<int> Ids(DataSet& rows) {
    QList<int> ids;
    // Reads the first column as an integer from First to Eof, in the dataset's own order.
    for (rows.First(); !rows.Eof(); rows.Next()) ids.append(rows.Fields(0).AsInteger());
    return ids;
}

// The machines the database finds with the condition.
QList<int> Found(const QString& condition) {
    TRecordSet set;
    // Ordered by Id so the result compares directly with the ascending expected lists.
    set.Open(QStringLiteral("select Id from equipments where ") + condition + QStringLiteral(" order by Id"));
    return Ids(set.DataSet());
}

// The machines the in-memory filter leaves of all of them.
QList<int> Filtered(const QString& condition) {
    TRecordSet set;
    // Selects every column the conditions mention and leaves all row selection to the filter.
    set.Open(QStringLiteral("select Id, Code, EqiName, Status, BuyDate from equipments order by Id"));
    set.DataSet().SetFilter(condition);
    set.DataSet().SetFiltered(true);
    return Ids(set.DataSet());
}

// A condition text built as the search panels build theirs, without its leading " and ".
QString Condition(const TConditionText& c) {
    // Drops the first five characters, " and ", so " and Status = 'S1'" becomes "Status = 'S1'".
    return c.Conditions().mid(5);
}

} // namespace

// The list of a search and the quick find over the same rows find the same machines.
class tst_TextSearch : public QObject {
    Q_OBJECT
public:
    explicit tst_TextSearch(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void typedTextFindsAlike_data();
    void typedTextFindsAlike();
    void emptyTextAndNullAgree_data();
    void emptyTextAndNullAgree();
    void dateRangesTakeWholeDays_data();
    void dateRangesTakeWholeDays();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

void tst_TextSearch::initTestCase() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    Machines();
}

void tst_TextSearch::cleanupTestCase() {
    m_db.reset();
}

void tst_TextSearch::typedTextFindsAlike_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("ids");

    // "%%" in a format becomes one literal percent sign, so contains wraps the typed text in LIKE
    // wildcards.
    const QString exact = QStringLiteral("%s and Status = '%s'");
    const QString contains = QStringLiteral("%s and EqiName like '%%%s%%'");
    // Equality ignores case: "s1" and "S1" each find machines 1, 2 and 3.
    QTest::newRow("exact, other case") << exact << "s1" << QList<int>{1, 2, 3};
    QTest::newRow("exact, upper case") << exact << "S1" << QList<int>{1, 2, 3};
    QTest::newRow("exact chinese") << exact << "在用" << QList<int>{7};
    // The typed quote must survive into the condition; "o'K" finds "O'k" whatever the case.
    QTest::newRow("exact with a quote") << exact << "o'K" << QList<int>{8};
    // A typed percent sign is not a wildcard in an exact match, so nothing is found.
    QTest::newRow("exact takes % as itself") << exact << "s1%" << QList<int>{};
    // The empty status of machine 5 counts as different from S1, but machine 6's null does not.
    QTest::newRow("other than, '' included")
        << QStringLiteral("%s and Status<>'%s'") << "S1" << QList<int>{4, 5, 7, 8};
    // Contains also finds machine 4, since "s10" holds "s1".
    QTest::newRow("contains, any case") << contains << "s1" << QList<int>{1, 2, 3, 4};
    QTest::newRow("contains a backslash") << contains << "\\" << QList<int>{7};
    // The backslash is matched as itself, not as an escape, so "a\b" finds "A\B" and not "AB".
    QTest::newRow("backslash before a letter") << contains << "a\\b" << QList<int>{7};
    QTest::newRow("prefix") << QStringLiteral("%s and Code like '%s%%'") << "sb"
                            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
}

void tst_TextSearch::typedTextFindsAlike() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QList<int>, ids);

    Conditions where;
    where.TextFld->SetAsString(typed);
    TConditionText c;
    c.AddText(format.toUtf8().constData(), *where.TextFld);
    QCOMPARE(Found(Condition(c)), ids);
    QCOMPARE(Filtered(Condition(c)), ids);
}

void tst_TextSearch::emptyTextAndNullAgree_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QList<int>>("ids");

    // Null never satisfies a comparison: machine 6 is left out of both forms of "other than",
    // while machine 5's '' is kept.
    QTest::newRow("other than") << "EqiName <> 'AB'" << QList<int>{1, 2, 3, 4, 5, 7};
    QTest::newRow("not equal") << "not EqiName = 'AB'" << QList<int>{1, 2, 3, 4, 5, 7};
    QTest::newRow("equal to ''") << "EqiName = ''" << QList<int>{5};
    // '' is not above '', so machine 5 drops out.
    QTest::newRow("above ''") << "EqiName > ''" << QList<int>{1, 2, 3, 4, 7, 8};
    QTest::newRow("is null") << "EqiName is null" << QList<int>{6};
    QTest::newRow("is not null") << "EqiName is not null" << QList<int>{1, 2, 3, 4, 5, 7, 8};
    QTest::newRow("like anything") << "EqiName like '%'" << QList<int>{1, 2, 3, 4, 5, 7, 8};
    // Ignores case again: "s1" and "s10" are excluded with "S1", and so is the null of machine 6.
    QTest::newRow("not like") << "EqiName not like 'S%'" << QList<int>{5, 7, 8};
    QTest::newRow("nocase") << "EqiName = 's1' collate nocase" << QList<int>{1, 2, 3};
    QTest::newRow("nocase other than") << "EqiName <> 'S1' collate nocase" << QList<int>{4, 5, 7, 8};
    QTest::newRow("ends with") << "EqiName like '%1'" << QList<int>{1, 2, 3};
    // "%" may match nothing, so "AB" fits as well as "A\B".
    QTest::newRow("first and last letters") << "EqiName like 'a%b'" << QList<int>{7, 8};
    QTest::newRow("one character") << "EqiName like '_1'" << QList<int>{1, 2, 3};
    QTest::newRow("chinese at the end") << "Status like '%用'" << QList<int>{7};
    QTest::newRow("or, and, not")
        << "(EqiName like 's%' or Status = '在用') and not Code = 'SB1'" << QList<int>{2, 3, 4, 7};
    // Machine 6 comes in only through "Status is null".
    QTest::newRow("or over nulls") << "EqiName = 'AB' or Status is null or Id > 6" << QList<int>{6, 7, 8};
}

void tst_TextSearch::emptyTextAndNullAgree() {
    QFETCH(QString, condition);
    QFETCH(QList<int>, ids);

    QCOMPARE(Found(condition), ids);
    QCOMPARE(Filtered(condition), ids);
}

void tst_TextSearch::dateRangesTakeWholeDays_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<int>>("ids");

    // The searched day has machines at midnight (2), late evening (1) and one second before
    // midnight (8); machine 4 is one second before that day begins, and 3 and 7 are on later days.
    // "From" gives 1, 2, 3, 7, 8 and "up to" gives 1, 2, 4, 8. Null dates are never found.
    QTest::newRow("from the day") << "%s and BuyDate>=%s" << QList<int>{1, 2, 3, 7, 8};
    QTest::newRow("up to the day") << "%s and BuyDate<=%s" << QList<int>{1, 2, 4, 8};
    QTest::newRow("after the day") << "%s and BuyDate>%s" << QList<int>{3, 7};
    QTest::newRow("before the day") << "%s and BuyDate<%s" << QList<int>{4};
}

// A search by day finds the rows of that day whatever time they carry.
void tst_TextSearch::dateRangesTakeWholeDays() {
    QFETCH(QString, format);
    QFETCH(QList<int>, ids);

    Conditions where;
    where.DateFld->SetAsDateTime(QDateTime(QDate(2026, 12, 12), QTime(9, 15)));
    TConditionText c;
    c.AddDateAt(format.toUtf8().constData(), *where.DateFld);
    QCOMPARE(Found(Condition(c)), ids);
    QCOMPARE(Filtered(Condition(c)), ids);
}

LANYUE_ENGINE_TEST_MAIN(tst_TextSearch)
#include "tst_textsearch.moc"
