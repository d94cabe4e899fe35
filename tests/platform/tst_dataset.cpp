/*
 * Exercises DataSet, its filter and sort texts, DataSetModel and DataSource under QtTest. Most
 * cases start from the same eight rows built by Fill. Fill adds the fields, lets a caller add
 * more, then loads the rows between BeginLoad and EndLoad. Ids reads back the Id column of
 * whatever rows the current sort and filter leave visible. Each slot builds its own DataSet, so no
 * state passes between cases. Models and editors are bound to that set and must follow its edits,
 * moves and disabled controls.
 */
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/FilterExpression.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// One test row in field order; a default QVariant in any column is loaded as that field's null.
struct Row {
    int id;
    QVariant code, name, qty, flag, date;
};

// Eight rows with a null in each nullable column somewhere and an apostrophe in a name.
void Fill(DataSet& ds, const std::function<void(DataSet&)>& moreFields = {}) {
    // The fields get indices 0 to 5 in this order, and the Row values and every ValueAt column
    // number in the tests rely on it.
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("编号"));
    ds.AddField(FieldKind::String, QStringLiteral("Code"), 20, true, QStringLiteral("设备编号"));
    ds.AddField(FieldKind::String, QStringLiteral("Name"), 50, true, QStringLiteral("设备名称"));
    ds.AddField(FieldKind::Float, QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    ds.AddField(FieldKind::Boolean, QStringLiteral("Flag"), -1, true, QStringLiteral("标记"));
    ds.AddField(FieldKind::DateTime, QStringLiteral("BuyDate"), -1, true, QStringLiteral("购置日期"));
    // Row 3's lowercase code and row 8's repeat of SB001 give sorts and Locate cases of letter
    // case and of ties; dates come both with and without a time of day.
    const QList<Row> rows = {
        {1, "SB001", "车床", 5.0, true, "2009-01-06"},
        {2, "SB002", "O'Brien钻床", 12.5, false, "2009-01-07 08:30:00"},
        {3, "sb003", "铣床", 0.0, true, QVariant()},
        {4, "XY001", QVariant(), 7.0, false, "2010-05-01"},
        {5, "XY002", "abc", QVariant(), true, "2008-12-31"},
        {6, "SB010", "ABD", 5.0, QVariant(), "2009-01-06 23:59:59"},
        {7, "ZZ999", "刨床", -3.0, false, "2011-11-11"},
        {8, "SB001", "车床二", 5.0, true, "2012-02-29"},
    };
    // The hook runs after the six base fields exist and before any row is loaded, so a field it
    // adds can refer to them and still gets a slot in each loaded row.
    if (moreFields) moreFields(ds);
    ds.BeginLoad();
    std::vector<QVariant> values;
    for (const Row& r : rows) {
        values = {r.id, r.code, r.name, r.qty, r.flag, r.date};
        // Padding to the full field count gives each field added by the hook a null value, so
        // every row passed to LoadRow has one value per field.
        values.resize(size_t(ds.FieldCount()));
        ds.LoadRow(values);
    }
    // Tests that bind editors straight after Fill find row 1 current once loading ends.
    ds.EndLoad();
}

// Reads Id through ValueAt rather than by moving the cursor, so the current row is left alone; row
// numbers follow the active sort and filter.
QList<int> Ids(DataSet& ds) {
    QList<int> ids;
    for (int row = 0; row < ds.RecordCount(); ++row) ids.append(ds.ValueAt(row, 0).toInt());
    return ids;
}

} // namespace

// Each private slot is one QtTest case; a slot with a _data twin runs once per row the twin adds,
// reading its columns with QFETCH.
class tst_DataSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesEveryKindCompactly();
    void appendPostCancelDelete();
    void editOnEmptySetAppends();
    void navigationAndEof();
    void locateAndBookmarks();
    void sortText_data();
    void sortText();
    void sortAgreesWithCollator_data();
    void sortAgreesWithCollator();
    void wholeViewFilterAgreesRowByRow();
    void filterSeesChangedRows();
    void filterText_data();
    void filterText();
    void badFilterAndSortTexts_data();
    void badFilterAndSortTexts();
    void postedRowLeavesFilter();
    void disabledControlsSignalOnce();
    void calculatedFields();
    void lookupFieldsFollowTheirKey();
    void modelFollowsEdits();
    void dataSourceBindsEditors();
    void dataSourceCombosAndMemos();
    void emptyTextIsNotNull();
    void dateEditorsWriteMidnight();
};

// Writes one row with a value of each field kind and a second row with nothing assigned, then
// reads both back. The first row uses the smallest 32-bit integer, a date with milliseconds and a
// 5000-character memo.
void tst_DataSet::storesEveryKindCompactly() {
    DataSet ds;
    ds.AddField(FieldKind::Integer, QStringLiteral("I"));
    ds.AddField(FieldKind::Float, QStringLiteral("F"));
    ds.AddField(FieldKind::Boolean, QStringLiteral("B"));
    ds.AddField(FieldKind::DateTime, QStringLiteral("D"));
    ds.AddField(FieldKind::String, QStringLiteral("S"));
    ds.AddField(FieldKind::Memo, QStringLiteral("M"));
    ds.AddField(FieldKind::Blob, QStringLiteral("X"));
    // CreateDataSet opens the set with no rows and no load, so Append can start at once.
    ds.CreateDataSet();
    const QDateTime when(QDate(1899, 12, 30), QTime(23, 59, 58, 125));
    const QByteArray bytes("\0\1\2\xff", 4);
    ds.Append();
    // Lowercase i still finds field I, because FieldByName matches names without regard to case.
    ds.FieldByName(QStringLiteral("i")).SetAsInteger(-2147483648LL);
    ds.FieldByName(QStringLiteral("F")).SetAsFloat(3.141592653589793);
    ds.FieldByName(QStringLiteral("B")).SetAsBoolean(true);
    ds.FieldByName(QStringLiteral("D")).SetAsDateTime(when);
    ds.FieldByName(QStringLiteral("S")).SetAsString(QStringLiteral("设备 é 😀"));
    ds.FieldByName(QStringLiteral("M")).SetAsString(QString(5000, u'长'));
    ds.FieldByName(QStringLiteral("X")).SetAsBytes(bytes);
    ds.Post();
    ds.Append();
    ds.Post();  // nothing assigned: an all-null row
    ds.First();
    QCOMPARE(ds.FieldByName(QStringLiteral("I")).AsInteger(), int(-2147483648LL));
    QCOMPARE(ds.FieldByName(QStringLiteral("F")).AsFloat(), 3.141592653589793);
    QCOMPARE(ds.FieldByName(QStringLiteral("B")).AsBoolean(), true);
    QCOMPARE(ds.FieldByName(QStringLiteral("D")).AsDateTime(), when);
    QCOMPARE(ds.FieldByName(QStringLiteral("S")).AsString(), QStringLiteral("设备 é 😀"));
    QCOMPARE(ds.FieldByName(QStringLiteral("M")).AsString().size(), 5000);
    QCOMPARE(ds.FieldByName(QStringLiteral("X")).AsBytes(), bytes);
    ds.Next();
    // Every field of the untouched row is null, and the typed readers give QString() and 0 for it
    // instead of throwing.
    for (int i = 0; i < ds.FieldCount(); ++i) QVERIFY(ds.Fields(i).IsNull());
    QCOMPARE(ds.FieldByName(QStringLiteral("S")).AsString(), QString());
    QCOMPARE(ds.FieldByName(QStringLiteral("I")).AsInteger(), 0);
}

// Walks the edit states on the filled set: Insert at row 3, Append then Cancel, Edit then Cancel,
// an edit that blanks a text, and a delete at the end, checking count, position and state after
// each.
void tst_DataSet::appendPostCancelDelete() {
    DataSet ds;
    Fill(ds);
    // The Field reference stays usable across all the state changes below, and its value follows
    // the current row.
    Field& code = ds.FieldByName(QStringLiteral("Code"));
    ds.SetRecNo(3);
    // Insert places the new row before current row 3 and counts it at once, so RecordCount is 9
    // before Post; after Post the cursor stays on row 3 and the old row 3 becomes row 4.
    ds.Insert();
    QCOMPARE(ds.State(), DataSetState::Insert);
    QCOMPARE(ds.RecordCount(), 9);
    code.SetAsString(QStringLiteral("NEW"));
    ds.Post();
    QCOMPARE(ds.RecNo(), 3);
    QCOMPARE(ds.ValueAt(2, 1).toString(), QStringLiteral("NEW"));

    ds.Append();
    code.SetAsString(QStringLiteral("GONE"));
    // Cancel on an appended row removes it again, so the count stays 9, not 10.
    ds.Cancel();
    QCOMPARE(ds.RecordCount(), 9);
    QCOMPARE(ds.State(), DataSetState::Browse);

    ds.First();
    ds.Edit();
    code.SetAsString(QStringLiteral("CHANGED"));
    // Cancel on an edit restores the value the row held before Edit.
    ds.Cancel();
    QCOMPARE(code.AsString(), QStringLiteral("SB001"));

    ds.Edit();
    code.SetAsString(QStringLiteral(""));  // an empty text is null
    ds.Post();
    QVERIFY(code.IsNull());

    ds.Last();
    // Deleting the last of nine rows leaves the cursor on the new last row, number 8.
    ds.Delete();
    QCOMPARE(ds.RecordCount(), 8);
    QCOMPARE(ds.RecNo(), 8);
    // Back in Browse state, assigning a field throws instead of starting an edit.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, code.SetAsString(QStringLiteral("x")));
}

// Edit with no rows to edit turns into an insert.
void tst_DataSet::editOnEmptySetAppends() {
    DataSet ds;
    ds.AddField(FieldKind::String, QStringLiteral("Name"));
    ds.CreateDataSet();
    ds.Edit();
    QCOMPARE(ds.State(), DataSetState::Insert);
    ds.Fields(0).SetAsString(QStringLiteral("a"));
    ds.First();  // moving posts a modified row
    QCOMPARE(ds.RecordCount(), 1);
    ds.Append();
    ds.First();  // and cancels an untouched one
    QCOMPARE(ds.RecordCount(), 1);
    // The first Delete removes the single posted row.
    ds.Delete();
    ds.Delete();  // deleting from an empty set does nothing
    QVERIFY(ds.IsEmpty());
}

// Eof turns true only after Next moves past the last row, and RecNo then stays at 8, not 9; the
// backward loop does the same with Bof, so each loop counts all eight rows.
void tst_DataSet::navigationAndEof() {
    DataSet ds;
    Fill(ds);
    int seen = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) ++seen;
    QCOMPARE(seen, 8);
    QCOMPARE(ds.RecNo(), 8);
    for (ds.Last(); !ds.Bof(); ds.Prior()) --seen;
    QCOMPARE(seen, 0);
    // After Close there is no current row, so reading any field throws EDatabaseError.
    ds.Close();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.FieldByName(QStringLiteral("Id")).AsInteger());
}

void tst_DataSet::locateAndBookmarks() {
    DataSet ds;
    Fill(ds);
    // Locate compares with case by default: it finds XY002 but not SB003, which row 3 stores as
    // sb003, until loCaseInsensitive is given.
    QVERIFY(ds.Locate(QStringLiteral("Code"), QStringLiteral("XY002")));
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 5);
    QVERIFY(!ds.Locate(QStringLiteral("Code"), QStringLiteral("SB003")));
    QVERIFY(ds.Locate(QStringLiteral("Code"), QStringLiteral("SB003"), loCaseInsensitive));
    // Several fields go in one name list split by ';', with one value per field in the same order;
    // row 1 is the first row with SB001 and Qty 5, ahead of row 8.
    QVERIFY(ds.Locate(QStringLiteral("code;qty"), {QStringLiteral("SB001"), 5}));
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 1);
    // loPartialKey matches a leading part, so o'b finds row 2, whose name starts O'Brien.
    QVERIFY(ds.Locate(QStringLiteral("Name"), QStringLiteral("o'b"), loCaseInsensitive | loPartialKey));
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    QVERIFY(ds.Locate(QStringLiteral("Id"), QStringLiteral("7")));  // converted to the field's type
    // A value that cannot be converted to the integer field just fails to match instead of
    // throwing.
    QVERIFY(!ds.Locate(QStringLiteral("Id"), QStringLiteral("seven")));

    // The bookmark is taken on row 7, where the last Locate stopped, and must still lead there
    // after the re-sort moves that row.
    const DataSet::Bookmark mark = ds.GetBookmark();
    ds.SetSort(QStringLiteral("Name DESC"));
    ds.GotoBookmark(mark);
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 7);
    ds.Delete();
    // Deleting the bookmarked row makes the bookmark invalid, and going to it then throws instead
    // of landing on some other row.
    QVERIFY(!ds.BookmarkValid(mark));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.GotoBookmark(mark));
}

// Each row pairs a sort text with the Ids expected in order; an empty text keeps load order.
void tst_DataSet::sortText_data() {
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("load order") << "" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // Code compares without case, so row 3's sb003 falls between SB002 and SB010; the two SB001
    // rows, 1 and 8, are ordered by Name DESC, which puts row 8's longer name first.
    QTest::newRow("code then name desc")
        << "Code ASC,Name DESC" << QList<int>{8, 1, 2, 3, 6, 4, 5, 7};
    // With Qty ascending, row 5's null comes first and the three 5.0 rows keep load order 1, 6, 8;
    // the next row keeps that same tie order when descending and moves the null to the end.
    QTest::newRow("numbers, nulls first") << "Qty" << QList<int>{5, 7, 3, 1, 6, 8, 4, 2};
    QTest::newRow("descending numbers") << "qty desc" << QList<int>{2, 4, 1, 6, 8, 3, 7, 5};
    // A bracketed field name is accepted; row 3's null date comes first, and row 6's time of day
    // puts it after row 1 on the same day.
    QTest::newRow("dates") << "[BuyDate]" << QList<int>{3, 5, 1, 6, 2, 4, 7, 8};
    // Row 6's null flag comes first, then false before true, each group ordered by Id DESC.
    QTest::newRow("booleans then id desc") << "Flag, Id DESC" << QList<int>{6, 7, 4, 2, 8, 5, 3, 1};
    // Row 4's null name leads; the expected list then puts the Han names in collator order, then
    // the Latin names compared without case.
    QTest::newRow("names, pinyin order") << "Name" << QList<int>{4, 1, 8, 7, 3, 5, 6, 2};
    QTest::newRow("names descending") << "Name DESC" << QList<int>{2, 6, 5, 3, 7, 8, 1, 4};
}

// Each pool is the alphabet for random names; one holds only ASCII, the other mixes Han
// characters, Latin letters with and without an accent, digits and punctuation.
void tst_DataSet::sortAgreesWithCollator_data() {
    QTest::addColumn<QString>("pool");
    QTest::newRow("ascii, mixed case") << QStringLiteral("aAbBzZ09_-. [");
    QTest::newRow("chinese with latin") << QStringLiteral("车床铣钻磨数控中心aAbBzZé09_-. ");
}

// Random texts sort as the case-insensitive Chinese collator orders them, ties in load order; a
// column of ASCII texts only as a plain case-insensitive compare does.
void tst_DataSet::sortAgreesWithCollator() {
    QFETCH(QString, pool);
    DataSet ds;
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"));
    ds.AddField(FieldKind::String, QStringLiteral("Name"), 20);
    ds.BeginLoad();
    // A fixed seed and the same multiply-and-add step give the same 400 names on each run; each
    // name takes 1 to 6 characters, as n starts from 0 to 5 and counts down to 0 inclusive.
    quint32 seed = 11;
    std::vector<QVariant> values;
    for (int id = 0; id < 400; ++id) {
        QString text;
        for (int n = int((seed = seed * 1103515245u + 12345u) >> 16) % 6; n >= 0; --n)
            text += pool[int((seed = seed * 1103515245u + 12345u) >> 16) % pool.size()];
        // Every Id divisible by 37 gets a null name, 11 rows from 0 to 370, so null ordering is
        // checked too.
        values = {id, id % 37 == 0 ? QVariant() : QVariant(text)};
        ds.LoadRow(values);
    }
    ds.EndLoad();
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const QString& sort : {QStringLiteral("Name"), QStringLiteral("Name DESC, Id")}) {
        ds.SetSort(sort);
        // Only the second text contains DESC, so sign flips the expected comparison for it; both
        // texts must leave equal names in ascending Id order, the first through load order and the
        // second through its Id key.
        const int sign = sort.contains(u"DESC") ? -1 : 1;
        for (int row = 1; row < ds.RecordCount(); ++row) {
            const QVariant a = ds.ValueAt(row - 1, 1), b = ds.ValueAt(row, 1);
            // When a neighbour is null: ascending fails on a non-null followed by a null,
            // descending fails on a null followed by a non-null, so nulls must sort first and last
            // respectively.
            if (!a.isValid() || !b.isValid()) {
                QVERIFY2(sign > 0 ? !a.isValid() || b.isValid() : a.isValid() || !b.isValid(), qPrintable(sort));
                continue;
            }
            // The ASCII pool is judged by a plain case-insensitive compare and the other by the
            // collator; whether the pool holds 车 tells them apart.
            const bool ascii = !pool.contains(u'车');
            const int order = sign * (ascii ? a.toString().compare(b.toString(), Qt::CaseInsensitive)
                                            : collator.compare(a.toString(), b.toString()));
            // Adjacent rows pass if strictly ordered, or equal with the lower Id first.
            QVERIFY2(order < 0 || (order == 0 && ds.ValueAt(row - 1, 0).toInt() < ds.ValueAt(row, 0).toInt()),
                     qPrintable(QStringLiteral("%1: %2 before %3").arg(sort, a.toString(), b.toString())));
        }
    }
}

// Applies one sort text to a fresh filled set and checks both the order and that sorting leaves
// the cursor on row 1.
void tst_DataSet::sortText() {
    QFETCH(QString, sort);
    QFETCH(QList<int>, ids);
    DataSet ds;
    Fill(ds);
    ds.SetSort(sort);
    QCOMPARE(Ids(ds), ids);
    QCOMPARE(ds.RecNo(), 1);
}

// A filter narrows a whole view with its own pass per condition; each row must end up as the
// same filter judges it alone.
void tst_DataSet::wholeViewFilterAgreesRowByRow() {
    const QStringList texts = {"aba", "ABA", "ab", "ba", "a", "", "abab", "车床A", "数控车床", "车",
                               "x%y", "Kb", "aXbXa", "ßa"};
    DataSet ds;
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"));
    ds.AddField(FieldKind::String, QStringLiteral("Name"), 20);
    ds.BeginLoad();
    std::vector<QVariant> values;
    // Ids run from 0 to texts.size() inclusive; the extra last row gets a null name, so every
    // pattern also meets a null next to the empty text.
    for (int id = 0; id <= texts.size(); ++id) {
        values = {id, id < texts.size() ? QVariant(texts[id]) : QVariant()};
        ds.LoadRow(values);
    }
    ds.EndLoad();
    // These indices match the set's columns, so the standalone expression reads field 1 as the
    // Name column.
    const std::vector<FilterField> fields{{QStringLiteral("Id"), FieldKind::Integer},
                                          {QStringLiteral("Name"), FieldKind::String}};
    const QStringList patterns = {"a%", "%a", "%b%", "ab%ba", "a%b%a", "aba", "%", "", "车%", "%车床%",
                                  "%床a", "a_a", "%x%y%", "k%", "%SS%", "ab%ab", "%a%a%a%"};
    for (const QString& pattern : patterns) {
        // Each pattern is tried as LIKE, as NOT LIKE joined by OR to an Id condition, and as plain
        // equality.
        for (const QString& filter : {QStringLiteral("Name like '%1'").arg(pattern),
                                      QStringLiteral("Name not like '%1' or Id = 3").arg(pattern),
                                      QStringLiteral("Name = '%1'").arg(pattern)}) {
            const FilterExpression alone(filter, fields);
            QList<int> expected;
            // The expected Ids are worked out while Filtered is off, so row index equals id and
            // ValueAt(id, 1) is that row's name; Id is handed over as qint64.
            for (int id = 0; id <= texts.size(); ++id)
                if (alone.Matches([&](int field) { return field == 0 ? QVariant(qint64(id)) : ds.ValueAt(id, 1); }))
                    expected.append(id);
            ds.SetFilter(filter);
            ds.SetFiltered(true);
            QVERIFY2(Ids(ds) == expected, qPrintable(filter));
            // Filtered goes off at the end of each round, so the next round's expected Ids read
            // unfiltered rows again.
            ds.SetFiltered(false);
        }
    }
}

// A filter run again after edits, an insert and a delete reads the rows as they are now.
void tst_DataSet::filterSeesChangedRows() {
    DataSet ds;
    Fill(ds);
    const QString filter = QStringLiteral("Qty > 6 or Name like '%新%'");
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    // Before any change only Qty 12.5 and 7.0 pass, rows 2 and 4.
    QCOMPARE(Ids(ds), (QList<int>{2, 4}));
    ds.SetFiltered(false);
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Qty")).SetAsFloat(10);
    ds.Post();
    ds.Append();
    ds.FieldByName(QStringLiteral("Id")).SetAsInteger(9);
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("新车床"));
    ds.Post();
    ds.Locate(QStringLiteral("Id"), 4);
    // After row 1 rises to 10, row 9 arrives with a name containing 新 and row 4 is deleted, the
    // filter must give 1, 2, 9 instead of the earlier 2, 4.
    ds.Delete();
    ds.SetFiltered(true);
    QCOMPARE(Ids(ds), (QList<int>{1, 2, 9}));
}

void tst_DataSet::filterText_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("like prefix, any case") << "code like 'sb%'" << QList<int>{1, 2, 3, 6, 8};
    QTest::newRow("and/or with brackets")
        << "Code like 'SB%' and (Qty > 5 or Flag = 1)" << QList<int>{1, 2, 3, 8};
    QTest::newRow("not like and single char")
        << "Code not like 'SB00_'" << QList<int>{4, 5, 6, 7};
    QTest::newRow("apostrophe in value") << "Name = 'O''Brien钻床'" << QList<int>{2};
    // A quoted date means midnight, so the range keeps row 1 at midnight and row 6 at the day's
    // last second, and drops row 2 from the next morning.
    QTest::newRow("date in quotes")
        << "BuyDate >= '2009-01-06' and BuyDate < '2009-01-07'" << QList<int>{1, 6};
    QTest::newRow("null name") << "Name = null" << QList<int>{4};
    // Row 5's null Qty is neither equal nor unequal to 5, so only 2, 3, 4 and 7 remain.
    QTest::newRow("not equal skips nulls") << "Qty <> 5" << QList<int>{2, 3, 4, 7};
    QTest::newRow("chinese value") << "Name like '%床%'" << QList<int>{1, 2, 3, 7, 8};
    QTest::newRow("empty filter") << "  " << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // Numbers and dates are compared on the stored row; nulls stay out, NOT included.
    QTest::newRow("integer range") << "Id >= 2.5 and Id < 4" << QList<int>{3};
    QTest::newRow("integer greater") << "Id > 6" << QList<int>{7, 8};
    QTest::newRow("float bounds") << "Qty > 4.99 and Qty <= 5" << QList<int>{1, 6, 8};
    // NOT over a comparison with null stays not true, so row 6's null flag drops out along with
    // the true flags.
    QTest::newRow("not false skips null flag") << "not Flag = true" << QList<int>{2, 4, 7};
    QTest::newRow("date with seconds")
        << "BuyDate = '2009-01-06 23:59:59' or BuyDate > #2012-02-28#" << QList<int>{6, 8};
    QTest::newRow("not date skips null date")
        << "not BuyDate < '2010-01-01'" << QList<int>{4, 7, 8};
}

// Checks the expected Ids for each filter text and that turning Filtered off brings all eight rows
// back.
void tst_DataSet::filterText() {
    QFETCH(QString, filter);
    QFETCH(QList<int>, ids);
    DataSet ds;
    Fill(ds);
    ds.SetFilter(filter);
    QCOMPARE(ds.RecordCount(), 8);  // a filter counts only while Filtered is on
    ds.SetFiltered(true);
    QCOMPARE(Ids(ds), ids);
    ds.SetFiltered(false);
    QCOMPARE(ds.RecordCount(), 8);
}

// isSort sends the text to SetSort instead of SetFilter; each text is malformed in one way.
void tst_DataSet::badFilterAndSortTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isSort");
    QTest::newRow("unclosed bracket") << "(Qty > 5" << false;
    QTest::newRow("unknown field") << "Weight > 5" << false;
    QTest::newRow("no value") << "Code =" << false;
    QTest::newRow("unterminated quote") << "Code = 'abc" << false;
    QTest::newRow("sort by unknown field") << "Weight DESC" << true;
    QTest::newRow("sort direction") << "Code UP" << true;
}

// A malformed text must throw EDatabaseError whose message quotes the text, and the set must still
// show its eight rows afterwards.
void tst_DataSet::badFilterAndSortTexts() {
    QFETCH(QString, text);
    QFETCH(bool, isSort);
    DataSet ds;
    Fill(ds);
    try {
        if (isSort) ds.SetSort(text);
        else ds.SetFilter(text);
        QFAIL("accepted a malformed text");
    } catch (const EDatabaseError& e) {
        QVERIFY2(e.Message().contains(text), qPrintable(e.Message()));
    }
    QCOMPARE(ds.RecordCount(), 8);
}

// Qty > 0 keeps rows 1, 2, 4, 6 and 8. Posting Qty 0 on row 1 drops it from the view at once, so
// the count falls to 4 and the cursor moves to row 2, the next remaining row. Once the filter is
// off, Locate shows the change was kept.
void tst_DataSet::postedRowLeavesFilter() {
    DataSet ds;
    Fill(ds);
    ds.SetFilter(QStringLiteral("Qty > 0"));
    ds.SetFiltered(true);
    QCOMPARE(ds.RecordCount(), 5);
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Qty")).SetAsFloat(0);
    ds.Post();
    QCOMPARE(ds.RecordCount(), 4);
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    ds.SetFiltered(false);
    QCOMPARE(ds.RecordCount(), 8);
    QVERIFY(ds.Locate(QStringLiteral("Id"), 1));
    QCOMPARE(ds.FieldByName(QStringLiteral("Qty")).AsFloat(), 0.0);
}

// While controls are disabled, eight edits and moves emit no reset, rowChanged or currentChanged;
// EnableControls then emits exactly one reset and no rowChanged.
void tst_DataSet::disabledControlsSignalOnce() {
    DataSet ds;
    Fill(ds);
    QSignalSpy resets(&ds, &DataSet::reset);
    QSignalSpy changes(&ds, &DataSet::rowChanged);
    QSignalSpy moves(&ds, &DataSet::currentChanged);
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("Qty")).SetAsFloat(1);
        ds.Post();
    }
    QCOMPARE(resets.count() + changes.count() + moves.count(), 0);
    ds.EnableControls();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 0);
}

// After loading, Inout 1 gives the first text; after posting Inout -1 it gives the second, so
// OnCalcFields runs again on Post.
void tst_DataSet::calculatedFields() {
    DataSet ds;
    ds.AddField(FieldKind::Integer, QStringLiteral("Inout"));
    Field* text = ds.AddField(FieldKind::String, QStringLiteral("方向txt"), 30);
    text->SetCalculated(true);
    ds.OnCalcFields = [](DataSet& d) {
        const bool in = d.FieldByName(QStringLiteral("Inout")).AsInteger() > 0;
        d.FieldByName(QStringLiteral("方向txt")).SetAsString(in ? QStringLiteral("入库") : QStringLiteral("出库"));
    };
    ds.BeginLoad();
    // The calculated field still takes a slot in the loaded row; it is given null and filled in by
    // OnCalcFields.
    std::vector<QVariant> values{1, QVariant()};
    ds.LoadRow(values);
    ds.EndLoad();
    QCOMPARE(text->AsString(), QStringLiteral("入库"));
    ds.Edit();
    ds.Fields(0).SetAsInteger(-1);
    ds.Post();
    QCOMPARE(text->AsString(), QStringLiteral("出库"));
}

void tst_DataSet::lookupFieldsFollowTheirKey() {
    DataSet ds;
    QHash<QString, QString> owners{{QStringLiteral("SB001"), QStringLiteral("一车间")},
                                   {QStringLiteral("XY001"), QStringLiteral("二车间")}};
    Field* owner = nullptr;
    // The lookup field is added in Fill's hook so it exists before the rows load; owner is set
    // inside the hook and used after Fill returns.
    Fill(ds, [&](DataSet& d) {
        owner = d.AddField(FieldKind::String, QStringLiteral("Owner"), 30);
        // The lambda holds owners by reference, so changing the hash later changes what the lookup
        // returns; a code missing from the hash gives null.
        owner->SetLookup(d.FieldByName(QStringLiteral("Code")), [&owners](const QVariant& code) {
            const auto found = owners.constFind(code.toString());
            return found == owners.cend() ? QVariant() : QVariant(*found);
        });
    });
    QVERIFY(owner->Calculated() && owner->ReadOnly());
    ds.First();
    QCOMPARE(owner->AsString(), QStringLiteral("一车间"));
    // Row 2's code SB002 is not in the hash, so its owner is null.
    ds.Next();
    QVERIFY(owner->IsNull());

    // While editing, the lookup follows the key typed so far; and a changed source shows at once.
    ds.Edit();
    ds.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("XY001"));
    QCOMPARE(owner->AsString(), QStringLiteral("二车间"));
    ds.Post();
    // ValueAt for the posted row shows the hash change with no further edit, so the owner column
    // is not a value fixed at Post.
    owners[QStringLiteral("XY001")] = QStringLiteral("装配车间");
    QCOMPARE(ds.ValueAt(1, owner->Index()).toString(), QStringLiteral("装配车间"));
    // The lookup field is read-only, so writing it throws.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, owner->SetAsString(QStringLiteral("x")));

    ds.SetFilter(QStringLiteral("Owner = '装配车间' or Owner = '一车间'"));
    ds.SetFiltered(true);
    // Rows 1 and 8 with SB001 and rows 2 and 4, now both XY001, pass.
    QCOMPARE(Ids(ds), (QList<int>{1, 2, 4, 8}));
    ds.SetSort(QStringLiteral("Owner DESC,Id"));
    // Descending puts the 装配车间 rows 2 and 4 before rows 1 and 8, with Id breaking each tie.
    QCOMPARE(Ids(ds), (QList<int>{2, 4, 1, 8}));
    // Later filters over the same keys look them up again.
    ds.SetFilter(QStringLiteral("Owner = '一车间'"));
    QCOMPARE(Ids(ds), (QList<int>{1, 8}));
    // After SB001 is moved to the same owner as XY001, a new filter shows all four rows, so
    // earlier lookups are not reused.
    owners[QStringLiteral("SB001")] = QStringLiteral("装配车间");
    ds.SetFilter(QStringLiteral("Owner = '装配车间'"));
    QCOMPARE(Ids(ds), (QList<int>{1, 2, 4, 8}));
}

void tst_DataSet::modelFollowsEdits() {
    DataSet ds;
    Fill(ds);
    DataSetModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Header text comes from the field's display label, not from its name.
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("设备编号"));
    // A '|' in a display label becomes a line break in the header.
    ds.Fields(3).SetDisplayLabel(QStringLiteral("数量|合计"));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("数量\n合计"));
    // A midnight date shows without a time, a time of day shows to the second, and a float shows
    // as 12.5 with no extra digits.
    QCOMPARE(model.data(model.index(0, 5)).toString(), QStringLiteral("2009-01-06"));
    QCOMPARE(model.data(model.index(1, 5)).toString(), QStringLiteral("2009-01-07 08:30:00"));
    QCOMPARE(model.data(model.index(1, 3)).toString(), QStringLiteral("12.5"));
    ds.SetRecNo(1);
    ds.Edit();
    // The name starts with a CRLF and holds another one inside; the display role drops the leading
    // one and shows the rest on one line with a space, while the tooltip keeps the inner break,
    // and a one-line name gets no tooltip.
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("\r\n车床 := 1\r\n型号 := 2"));
    ds.Post();
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("车床 := 1 型号 := 2"));
    QCOMPARE(model.data(model.index(0, 2), Qt::ToolTipRole).toString(), QStringLiteral("车床 := 1\r\n型号 := 2"));
    QVERIFY(!model.data(model.index(1, 2), Qt::ToolTipRole).isValid());
    // Append and Cancel add and remove a model row at once; QAbstractItemModelTester checks each
    // such change against the model rules.
    ds.Append();
    QCOMPARE(model.rowCount(), 9);
    ds.Cancel();
    QCOMPARE(model.rowCount(), 8);
    // The model follows a re-sort, so Id DESC puts 8 in row 0.
    ds.SetSort(QStringLiteral("Id DESC"));
    QCOMPARE(model.data(model.index(0, 0)).toInt(), 8);
    model.SetEditable(true);
    QSignalSpy failures(&model, &DataSetModel::editFailed);
    // Text that converts to a float is accepted; non-numeric text returns false, emits editFailed
    // once and leaves the set in Browse rather than in Edit.
    QVERIFY(model.setData(model.index(0, 3), QStringLiteral("42")));
    QCOMPARE(model.data(model.index(0, 3), Qt::EditRole).toDouble(), 42.0);
    QVERIFY(!model.setData(model.index(0, 3), QStringLiteral("多")));
    QCOMPARE(failures.count(), 1);
    QCOMPARE(ds.State(), DataSetState::Browse);
}

// Binding fills each editor from the current row, and the line edit takes its maxLength from the
// field size, 50 for Name.
void tst_DataSet::dataSourceBindsEditors() {
    DataSet ds;
    Fill(ds);
    DataSource source(ds);
    QLineEdit name;
    QCheckBox flag;
    QDateTimeEdit date;
    source.Bind(&name, ds.FieldByName(QStringLiteral("Name")));
    source.Bind(&flag, ds.FieldByName(QStringLiteral("Flag")));
    source.Bind(&date, ds.FieldByName(QStringLiteral("BuyDate")));
    QCOMPARE(name.text(), QStringLiteral("车床"));
    QCOMPARE(name.maxLength(), 50);
    QVERIFY(flag.isChecked());

    // Typing starts an edit, but the field keeps its old value until UpdateRecord copies the
    // pending editor text in; Cancel then puts the editor back to the stored text.
    QTest::keyClicks(&name, QStringLiteral("X"));
    QCOMPARE(ds.State(), DataSetState::Edit);
    QCOMPARE(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("车床"));  // still pending
    ds.UpdateRecord();
    QCOMPARE(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("车床X"));
    ds.Cancel();
    QCOMPARE(name.text(), QStringLiteral("车床"));

    ds.SetRecNo(3);  // a null date shows as empty and reads back as null
    QCOMPARE(date.text().trimmed(), QString());
    // Unchecking the box starts an edit on row 3; Post writes false for Flag and, from the blank
    // date editor, null for BuyDate.
    flag.setChecked(false);
    ds.Post();
    QVERIFY(ds.FieldByName(QStringLiteral("BuyDate")).IsNull());
    QCOMPARE(ds.FieldByName(QStringLiteral("Flag")).AsBoolean(), false);

    // Text the field refuses stays pending: the next commit refuses it again, not silently.
    QLineEdit qty;
    source.Bind(&qty, ds.FieldByName(QStringLiteral("Qty")));
    QTest::keyClicks(&qty, QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(Exception, source.CommitEdits());
    QVERIFY_THROWS_EXCEPTION(Exception, source.CommitEdits());
    // Once the text converts, the same CommitEdits writes it.
    qty.setText(QStringLiteral("12.5"));
    source.CommitEdits();
    QCOMPARE(ds.FieldByName(QStringLiteral("Qty")).AsFloat(), 12.5);
}

// A non-editable combo shows the item matching the field, an editable one shows the text itself;
// two editors may share the Name field.
void tst_DataSet::dataSourceCombosAndMemos() {
    DataSet ds;
    Fill(ds);
    DataSource source(ds);
    QComboBox code;
    code.addItems({QStringLiteral("SB001"), QStringLiteral("SB002"), QStringLiteral("XY001")});
    QComboBox name;
    name.setEditable(true);
    QPlainTextEdit memo;
    source.Bind(&code, ds.FieldByName(QStringLiteral("Code")));
    source.Bind(&name, ds.FieldByName(QStringLiteral("Name")));
    source.Bind(&memo, ds.FieldByName(QStringLiteral("Name")));
    QCOMPARE(code.currentText(), QStringLiteral("SB001"));
    QCOMPARE(name.currentText(), QStringLiteral("车床"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("车床"));
    QCOMPARE(ds.State(), DataSetState::Browse);  // showing values is not editing

    code.setCurrentIndex(2);
    // activated is emitted by hand, as a user's pick would emit it.
    Q_EMIT code.activated(2);
    memo.setPlainText(QStringLiteral("第一行\n第二行"));
    // Both changes are written; for Name, shared by the editable combo and the memo, the memo's
    // two-line text is what lands.
    source.CommitEdits();
    QCOMPARE(ds.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("XY001"));
    QCOMPARE(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("第一行\n第二行"));
    ds.Post();

    ds.DisableControls();  // detached editors keep what they show until controls come back
    ds.Next();
    QCOMPARE(code.currentText(), QStringLiteral("XY001"));
    ds.EnableControls();
    // EnableControls refreshes every bound editor from the now current row 2.
    QCOMPARE(code.currentText(), QStringLiteral("SB002"));
    QCOMPARE(name.currentText(), QStringLiteral("O'Brien钻床"));
}

// A text read as '' stays '' (SQL tells it from null, and the filter must agree); a blank
// typed or assigned by the program is no value, as before.
void tst_DataSet::emptyTextIsNotNull() {
    DataSet ds;
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"));
    ds.AddField(FieldKind::String, QStringLiteral("Name"));
    // A calculated field makes loading convert every value first.
    Field* shown = ds.AddField(FieldKind::String, QStringLiteral("Shown"));
    shown->SetCalculated(true);
    // Shown copies Name, so the like filter below tests the value as the calculated copy holds it.
    ds.OnCalcFields = [&](DataSet& d) { shown->SetValue(d.FieldByName(QStringLiteral("Name")).Value()); };
    // An empty text, an invalid variant, a null QString and a default QString-typed variant; only
    // the loaded empty text must stay non-null, so rows 3, 4 and 5 read as null.
    const QList<QVariant> names = {QStringLiteral("abc"), QStringLiteral(""), QVariant(),
                                   QVariant(QString()), QVariant(QMetaType::fromType<QString>())};
    ds.BeginLoad();
    for (int i = 0; i < names.size(); ++i) {
        std::vector<QVariant> values = {i + 1, names[i], QVariant()};
        ds.LoadRow(values);
    }
    ds.EndLoad();
    Field& name = ds.FieldByName(QStringLiteral("Name"));
    QList<int> nulls;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (name.IsNull()) nulls.append(ds.RecNo());
    QCOMPARE(nulls, (QList<int>{3, 4, 5}));

    // Name <> 'abc' keeps only row 2's '', since nulls satisfy neither = nor <>; Shown like 'a%'
    // matches only row 1, so the calculated copy keeps '' apart from null too.
    const QList<std::pair<QString, QList<int>>> filters = {
        {QStringLiteral("Name <> 'abc'"), {2}},
        {QStringLiteral("Name = ''"), {2}},
        {QStringLiteral("Name is null"), {3, 4, 5}},
        {QStringLiteral("Shown like 'a%'"), {1}},
    };
    for (const auto& [filter, ids] : filters) {
        ds.SetFilter(filter);
        ds.SetFiltered(true);
        QVERIFY2(Ids(ds) == ids, qPrintable(filter));
    }
    ds.SetFiltered(false);

    ds.SetRecNo(2);
    ds.Edit();  // an edit that leaves the text alone keeps its ''
    ds.FieldByName(QStringLiteral("Id")).SetAsInteger(20);
    ds.Post();
    QVERIFY(!name.IsNull());
    QVERIFY(ds.Locate(QStringLiteral("Name"), QString()));  // a grid shows '' and null alike
    QCOMPARE(ds.RecNo(), 2);
    ds.Edit();
    // '' assigned by the program is a blank, so it stores null, unlike the loaded ''.
    name.SetAsString(QString(""));
    ds.Post();
    QVERIFY(name.IsNull());
}

// An editor that shows no time writes the day's midnight, whatever time of day it holds.
void tst_DataSet::dateEditorsWriteMidnight() {
    DataSet ds;
    Fill(ds);
    DataSource source(ds);
    QDateEdit day;
    QDateTimeEdit moment;
    moment.setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    Field& buyDate = ds.FieldByName(QStringLiteral("BuyDate"));
    source.Bind(&day, buyDate);
    const QDateTime evening(QDate(2026, 12, 12), QTime(20, 39, 5));
    day.setDateTime(evening);
    // Cancel undoes the committed date, so the second editor starts from the stored value.
    source.CommitEdits();
    QCOMPARE(buyDate.AsDateTime(), QDateTime(evening.date(), QTime(0, 0)));
    ds.Cancel();

    // A second DataSource binds an editor that shows the time of day, and committing keeps that
    // time.
    DataSource other(ds);
    other.Bind(&moment, buyDate);
    moment.setDateTime(evening);
    other.CommitEdits();
    QCOMPARE(buyDate.AsDateTime(), evening);
}

// QTEST_MAIN creates the application object the widget tests need and runs every private slot.
QTEST_MAIN(tst_DataSet)
#include "tst_dataset.moc"
