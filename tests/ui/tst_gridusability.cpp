/*
 * Qt Test cases for how the data grid and its filter and sort dialogs present a small equipment
 * data set. The grid should hide key columns by default, keep numeric columns readable beside long
 * texts, and sort a lookup column by the text it shows when its title is clicked. The filter
 * dialog should offer looked-up names as values, and the sort dialog's buttons should build a sort
 * string. Each test builds its own DataSet, mostly through Fill, and reads the record order back
 * through Codes. ClickTitle aims at real header geometry, so the grid must be shown and sized
 * before it is called.
 */
#include "platform/dataset/DataSet.h"
#include "ui/FilterFrm.h"
#include "ui/SortFrm.h"
#include "ui/jtDBGrid.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Maps a department code to its name for the DeptName lookup. QHash::value returns an empty
// QString for a code not in the table, so an unknown code shows as empty text.
const QHash<QString, QString> kDepts{{QStringLiteral("01"), QStringLiteral("生产部")},
                                     {QStringLiteral("02"), QStringLiteral("动力车间")},
                                     {QStringLiteral("03"), QStringLiteral("质检科")}};

// Keys (Id, dlId, ciId) beside the columns users read, and a department name looked up from its
// code, as the equipment rows have it.
void Fill(DataSet& ds) {
    // Id, dlId and ciId are the keys; keyColumnsStartHidden expects all three hidden unless a
    // saved layout names one, even though Id has a label.
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("序号"));
    ds.AddField(FieldKind::Integer, QStringLiteral("dlId"), -1, true, QString());
    ds.AddField(FieldKind::Integer, QStringLiteral("ciId"), -1, true, QString());
    ds.AddField(FieldKind::String, QStringLiteral("Code"), 50, true, QStringLiteral("设备编号"));
    Field* dept = ds.AddField(FieldKind::String, QStringLiteral("DeptId"), 20, true,
                              QStringLiteral("部门代码"));
    ds.AddField(FieldKind::Integer, QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    Field* name = ds.AddField(FieldKind::String, QStringLiteral("DeptName"), 50, true,
                              QStringLiteral("使用部门"));
    // DeptName is loaded as null in every row, and its value comes from DeptId through kDepts. For
    // example, row SB1 has code 03 and shows 质检科.
    name->SetLookup(*dept, [](const QVariant& code) { return QVariant(kDepts.value(code.toString())); });
    ds.BeginLoad();
    // The values in each row must follow the AddField order above: Id, dlId, ciId, Code, DeptId,
    // Qty, DeptName.
    const QList<QVariantList> rows = {{1, 11, 21, "SB1", "03", 5, QVariant()},
                                      {2, 12, 22, "SB2", "01", 2, QVariant()},
                                      {3, 13, 23, "SB3", "02", 7, QVariant()},
                                      {4, 14, 24, "SB4", "01", 1, QVariant()}};
    for (const QVariantList& row : rows) {
        // LoadRow takes a std::vector, so each QVariantList is copied into one.
        std::vector<QVariant> values(row.begin(), row.end());
        ds.LoadRow(values);
    }
    ds.EndLoad();
}

// Reads Code row by row through ValueAt, so the list follows the data set's current sort order.
// After SetFiltered it holds only the rows the filter keeps, as filterOffersLookupValues expects.
QStringList Codes(const DataSet& ds) {
    QStringList codes;
    for (int row = 0; row < ds.RecordCount(); ++row)
        codes.append(ds.ValueAt(row, ds.FieldByName(QStringLiteral("Code")).Index()).toString());
    return codes;
}

// Clicks the middle of the field's header section in viewport coordinates. The grid must be shown
// and sized first, or the section has no real position or width to aim at.
void ClickTitle(TjtDBGrid& grid, const QString& field) {
    QHeaderView* header = grid.horizontalHeader();
    const int column = grid.ColumnOf(field);
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class tst_GridUsability : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyColumnsStartHidden_data();
    void keyColumnsStartHidden();
    void longTextsLeaveRoomForNumbers();
    void lookupTitleSortsByWhatItShows();
    void filterOffersLookupValues();
    void sortDialogNamesItsColumnsAndDirections();
};

// Each row gives a saved layout string and the field names expected to be visible. A layout that
// names only Qty leaves the default hiding alone, while one that names dlId shows that key beside
// the usual four columns.
void tst_GridUsability::keyColumnsStartHidden_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("shown");
    const QStringList plain{"Code", "DeptId", "Qty", "DeptName"};
    QTest::newRow("no layout") << QString() << plain;
    QTest::newRow("layout names others") << QStringLiteral("Qty=True60\r\n") << plain;
    QTest::newRow("user showed a key")
        << QStringLiteral("dlId=True50\r\n") << QStringList{"dlId", "Code", "DeptId", "Qty", "DeptName"};
}

// Compares the count and then checks that each expected name is present, so column order is not
// part of the check.
void tst_GridUsability::keyColumnsStartHidden() {
    QFETCH(QString, layout);
    QFETCH(QStringList, shown);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    grid.SetLayout(layout);
    QStringList names;
    for (const int column : grid.Columns())
        if (grid.ColumnShown(column)) names.append(ds.Fields(column).FieldName());
    QCOMPARE(names.size(), shown.size());
    for (const QString& name : shown) QVERIFY2(names.contains(name), qPrintable(name));
    // Hidden keys stay in the column choice, so a user can still show them.
    QCOMPARE(grid.Columns().size(), ds.FieldCount());
}

// Four 50-character text columns and one Float column must fit in under 1000 pixels in total. The
// Qty column must still be at least as wide as its caption 计划数量 in the grid's font.
void tst_GridUsability::longTextsLeaveRoomForNumbers() {
    DataSet ds;
    for (int i = 1; i <= 4; ++i)
        ds.AddField(FieldKind::String, QStringLiteral("S%1").arg(i), 50, true, QStringLiteral("名称%1").arg(i));
    ds.AddField(FieldKind::Float, QStringLiteral("Qty"), -1, true, QStringLiteral("计划数量"));
    // The load adds no rows, so no cell contents are there to widen any column.
    ds.BeginLoad();
    ds.EndLoad();
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    const int qty = grid.ColumnOf(QStringLiteral("Qty"));
    int right = 0;
    for (const int column : grid.Columns()) right += grid.ColumnWidth(column);
    QVERIFY2(right < 1000, qPrintable(QString::number(right)));
    QVERIFY(grid.ColumnWidth(qty) >= grid.fontMetrics().horizontalAdvance(QStringLiteral("计划数量")));
}

// Clicking the DeptName title sets Sort to DeptName and orders rows by the looked-up names, not
// the codes. Sorting by code would give SB2, SB4, SB3, SB1 instead.
void tst_GridUsability::lookupTitleSortsByWhatItShows() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    grid.resize(900, 300);
    grid.show();
    // The window must be exposed before ClickTitle, so the header has geometry to click.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    ClickTitle(grid, QStringLiteral("DeptName"));
    QCOMPARE(ds.Sort(), QStringLiteral("DeptName"));
    // 动力车间 (dong), 生产部 (sheng), 质检科 (zhi).
    QCOMPARE(Codes(ds), (QStringList{"SB3", "SB2", "SB4", "SB1"}));
    // The second click reverses the department order, but the two 生产部 rows keep SB2 ahead of SB4.
    // The expected list is therefore not the exact reverse of the first one.
    ClickTitle(grid, QStringLiteral("DeptName"));
    QCOMPARE(Codes(ds), (QStringList{"SB1", "SB2", "SB4", "SB3"}));
}

// For a lookup field, the value box offers each looked-up name once. Four rows give three names,
// in the same order as the sort test. Choosing 等于 with index 1 (生产部) builds a filter that keeps
// only the two rows with code 01.
void tst_GridUsability::filterOffersLookupValues() {
    DataSet ds;
    Fill(ds);
    TFilterFrm form;
    form.InitFrm(ds);
    // The field is chosen by its display label, not by its field name.
    form.FieldBox()->setCurrentText(QStringLiteral("使用部门"));
    auto* values = qobject_cast<QComboBox*>(form.ValueControl());
    QVERIFY(values);
    QStringList offered;
    for (int i = 0; i < values->count(); ++i) offered.append(values->itemText(i));
    QCOMPARE(offered, (QStringList{"动力车间", "生产部", "质检科"}));
    form.OperatorBox()->setCurrentText(QStringLiteral("等于"));
    values->setCurrentIndex(1);
    // The build button adds the condition as a line in the form. GetFilterStr gives the text that
    // SetFilter takes, and SetFiltered(true) switches it on.
    QTest::mouseClick(form.BuildButton(), Qt::LeftButton);
    ds.SetFilter(form.GetFilterStr());
    ds.SetFiltered(true);
    QCOMPARE(Codes(ds), (QStringList{"SB2", "SB4"}));
    // The line users see joins the label, the operator and the quoted value without spaces.
    QCOMPARE(form.Lines()->item(0)->text(), QStringLiteral("使用部门等于\"生产部\""));
}

// The sort dialog lists fields by label in a two-column table headed 字段 and 排序方式, and SortString
// names them by field name. Qty is set first and Id second, yet SortString gives Id ASC before Qty
// DESC.
void tst_GridUsability::sortDialogNamesItsColumnsAndDirections() {
    DataSet ds;
    Fill(ds);
    TSortFrm form;
    form.LoadFields(ds, false);
    // isVisible is false for any widget whose window is hidden, so the form is shown before its
    // header is checked.
    form.show();
    QVERIFY(form.Grid()->horizontalHeader()->isVisible());
    QCOMPARE(form.Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("字段"));
    QCOMPARE(form.Grid()->horizontalHeaderItem(1)->text(), QStringLiteral("排序方式"));
    // One click on a button sets the chosen field's direction; 不排序 takes it out again.
    const int qty = int(form.Grid()->findItems(QStringLiteral("数量"), Qt::MatchExactly).first()->row());
    form.Grid()->selectRow(qty);
    form.DescButton()->click();
    QCOMPARE(form.SortString(), QStringLiteral("Qty DESC"));
    QCOMPARE(form.Grid()->item(qty, 1)->text(), QStringLiteral("降序"));
    form.Grid()->selectRow(0);
    form.AscButton()->click();
    QCOMPARE(form.SortString(), QStringLiteral("Id ASC,Qty DESC"));
    // Row 0 is still selected, so only Id leaves the sort.
    form.NoneButton()->click();
    QCOMPARE(form.SortString(), QStringLiteral("Qty DESC"));
}

QTEST_MAIN(tst_GridUsability)
#include "tst_gridusability.moc"
