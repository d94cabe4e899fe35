/*
 * Tests four grid helpers against a DataSet. TSortFrm turns a grid of fields and directions into a
 * sort string. TFilterFrm builds filter lines from field, operator and value. BatchUpdate with
 * TBatchUpdateFrm sets one field on the selected rows through a save callback. TDataExporterFrm
 * and ExportDataSet write the chosen columns as CSV, text, tab-separated xls, HTML or xlsx. Most
 * cases fill the set with the same five rows via Fill, then compare ids, texts or written bytes.
 * Dialogs opened inside a call are driven by WhenShown handlers registered before it, and
 * MessageRecorder captures and answers message boxes.
 */
#include "ModalDialogs.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"

#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/Schema.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"
#include "platform/xls/ZipArchive.h"
#include "ui/BatchUpdateFrm.h"
#include "ui/DataExporterFrm.h"
#include "ui/FilterFrm.h"
#include "ui/SortFrm.h"
#include "ui/TableText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// One Fill row; QVariant members let a row carry nulls, such as the Qty of id 4 and the Notes of
// ids 2 and 5.
struct Row {
    int id;
    QVariant name, code, model, qty, flag, date, notes;
};

// Five rows: an apostrophe in a name, a null quantity, both flags, a memo.
void Fill(DataSet& ds, bool withRows = true) {
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("编号"));
    ds.AddField(FieldKind::String, QStringLiteral("Name"), 50, true, QStringLiteral("名称"));
    ds.AddField(FieldKind::String, QStringLiteral("Code"), 20, true, QStringLiteral("编码"));
    ds.AddField(FieldKind::String, QStringLiteral("Model"), 20, true, QStringLiteral("型号"));
    ds.AddField(FieldKind::Integer, QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    ds.AddField(FieldKind::Boolean, QStringLiteral("Flag"), -1, true, QStringLiteral("在用"));
    ds.AddField(FieldKind::DateTime, QStringLiteral("BuyDate"), -1, true, QStringLiteral("购置日期"));
    ds.AddField(FieldKind::Memo, QStringLiteral("Notes"), -1, true, QStringLiteral("备注"));
    const QList<Row> rows = {
        {1, "abc车床", "SB001", "C6140", 3, true, "2024-01-05", "主轴异响"},
        {2, "O'Brien钻床", "SB002", "Z3040", 12, false, "2024-03-01", QVariant()},
        {3, "铣床abc", "SB003", "X62W", 7, true, "2024-06-30", "换过皮带"},
        {4, "Abd磨床", "XY001", "M1432", QVariant(), false, "2023-12-31", "皮带松"},
        {5, "刨床", "XY002", "B665", 5, true, "2024-03-01 10:00:00", QVariant()},
    };
    // Rows are loaded between BeginLoad and EndLoad; with withRows false the fields exist but the
    // set is empty, which the empty HTML export uses.
    ds.BeginLoad();
    if (withRows) {
        std::vector<QVariant> values;
        for (const Row& r : rows) {
            // The order follows the AddField calls, so values[i] goes to field i.
            values = {r.id, r.name, r.code, r.model, r.qty, r.flag, r.date, r.notes};
            ds.LoadRow(values);
        }
    }
    ds.EndLoad();
}

// Reads Id from column 0 of each row the set currently shows, so the result reflects any filter
// and sort.
QList<int> Ids(DataSet& ds) {
    QList<int> ids;
    for (int row = 0; row < ds.RecordCount(); ++row) ids.append(ds.ValueAt(row, 0).toInt());
    return ids;
}

// Column 0 holds field labels and column 1 holds directions.
QStringList GridColumn(const TSortFrm& form, int column) {
    QStringList texts;
    for (int row = 0; row < form.Grid()->rowCount(); ++row)
        texts.append(form.Grid()->item(row, column)->text());
    return texts;
}

void DoubleClickRow(TSortFrm& form, int row) {
    QTableWidget* grid = form.Grid();
    const QPoint centre = grid->visualRect(grid->model()->index(row, 0)).center();
    // A real double-click: the first click, then the second that arrives as the double-click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre);
}

// One condition line as the user builds it: field, operator, value, "生成".
void AddLine(TFilterFrm& form, const QString& label, const QString& opName, const QString& value) {
    // Field and operator are chosen by text, so the labels must match the combo items exactly.
    form.FieldBox()->setCurrentText(label);
    form.OperatorBox()->setCurrentText(opName);
    // The value control depends on the field type: a line edit, a memo, a date edit, or a group of
    // radio buttons where the one whose text equals value is clicked, for example "True".
    QWidget* control = form.ValueControl();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->setPlainText(value);
    } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
        date->setDate(QDate::fromString(value, Qt::ISODate));
    } else {
        for (QRadioButton* button : control->findChildren<QRadioButton*>())
            if (button->text() == value) button->click();
    }
    QTest::mouseClick(form.BuildButton(), Qt::LeftButton);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives empty bytes, which then fails the content comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// UTF-8 byte order mark that the CSV, text and tab-separated xls exports are expected to start
// with; the HTML export does not.
const QByteArray kBom("\xEF\xBB\xBF");

// The wizard driven through both pages to OK; the question to open the file is declined.
// Returns the messages shown, empty when the wizard did not close.
QStringList ExportThroughWizard(DataSet& ds, const QStringList& labels,
                                TDataExporterFrm::Format format, const QString& path) {
    TDataExporterFrm form(ds);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return {};
    form.SetSelectedFields(labels);
    form.SetExportFormat(format);
    form.FileEdit()->setText(path);
    // Cancel answers the closing question, so the written file is not opened.
    MessageRecorder messages(QMessageBox::Cancel);
    // NextPage goes straight to the output page, where a click on Next acts as OK.
    form.NextPage();
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    return form.result() == QDialog::Accepted ? messages.Texts() : QStringList();
}

// The success text with the row count; for example, Done(3) matches the three filtered rows of
// exportFormats.
QString Done(int rows) {
    return QStringLiteral("\r\n数据导出成功,共 %1条记录,是否现在就打开?    ").arg(rows);
}

} // namespace

class tst_GridDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { RefuseUnexpectedMessages(); }
    void sortTextRoundTrip_data();
    void sortTextRoundTrip();
    void sortDirectionsAndMoves();
    void sortSkipsMemoBlobAndCalculated();
    void filterLine_data();
    void filterLine();
    void filterBracketsAndRelations();
    void filterValueControls();
    void batchUpdate_data();
    void batchUpdate();
    void batchUpdateDialog();
    void batchUpdateWithoutSaveProcedure();
    void exportFormats_data();
    void exportFormats();
    void separatedValues_data();
    void separatedValues();
    void exportCsvQuoting();
    void exportWorkbook();
    void exportChecks_data();
    void exportChecks();
    void exportOverwrite();
    void exportColumnMoves();
    void exportFormatChangesExtension_data();
    void exportFormatChangesExtension();
    void exportWizardPages();
    void exportDataSetRemembersChoice();
    void exportDataSetRefuses();

private:
    QTemporaryDir m_dir;
};

void tst_GridDialogs::sortTextRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("directions");
    QTest::addColumn<QString>("sortString");
    QTest::addColumn<QString>("sortLabels");
    // Fields named in the text move to the top in that order with their directions, and the rest
    // follow with no direction.
    QTest::newRow("two fields") << "Code ASC,Name DESC"
                                << QStringList{"编码", "名称", "编号"}
                                << QStringList{"升序", "降序", ""} << "Code ASC,Name DESC"
                                << "编码 升序,名称 降序";
    QTest::newRow("blanks separate too") << "  Name   DESC , Id ASC"
                                         << QStringList{"名称", "编号", "编码"}
                                         << QStringList{"降序", "升序", ""} << "Name DESC,Id ASC"
                                         << "名称 降序,编号 升序";
    // Price is not a field, so its pair is dropped and Code takes the first row.
    QTest::newRow("unknown field skipped") << "Price ASC,Code DESC"
                                           << QStringList{"编码", "编号", "名称"}
                                           << QStringList{"降序", "", ""} << "Code DESC"
                                           << "编码 降序";
    // A field named without a direction is not moved up, so Name stays below Id.
    QTest::newRow("half pair ignored") << "Code ASC,Name"
                                       << QStringList{"编码", "编号", "名称"}
                                       << QStringList{"升序", "", ""} << "Code ASC" << "编码 升序";
    // Empty text keeps the field order and gives empty strings.
    QTest::newRow("unsorted") << "" << QStringList{"编号", "名称", "编码"}
                              << QStringList{"", "", ""} << "" << "";
}

void tst_GridDialogs::sortTextRoundTrip() {
    QFETCH(QString, text);
    DataSet ds;
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("编号"));
    ds.AddField(FieldKind::String, QStringLiteral("Name"), 50, true, QStringLiteral("名称"));
    ds.AddField(FieldKind::String, QStringLiteral("Code"), 20, false, QStringLiteral("编码"));
    ds.CreateDataSet();

    TSortFrm form;
    // With true, LoadFields also lists fields added with false as the fourth AddField argument,
    // such as Code here.
    form.LoadFields(ds, true);
    form.SetSortString(text);
    QTEST(GridColumn(form, 0), "labels");
    QTEST(GridColumn(form, 1), "directions");
    QTEST(form.SortString(), "sortString");
    QTEST(form.SortLabels(), "sortLabels");

    // What the dialog gives back sorts the data set.
    ds.SetSort(form.SortString());
}

void tst_GridDialogs::sortDirectionsAndMoves() {
    DataSet ds;
    Fill(ds);
    TSortFrm form;
    form.LoadFields(ds, true);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Up starts disabled and Down enabled, as for a current first row.
    QVERIFY(!form.UpButton()->isEnabled());
    QVERIFY(form.DownButton()->isEnabled());

    // Each double-click moves a row's direction one step: ascending, descending, then none, which
    // drops the field from SortString.
    for (const char* expected : {"升序", "降序", ""}) {
        DoubleClickRow(form, 1);
        QCOMPARE(form.Grid()->item(1, 1)->text(), QString::fromUtf8(expected));
    }
    QCOMPARE(form.SortString(), QString());

    // Row 4 (Qty) is set to descending with two double-clicks and row 2 (Code) to ascending with
    // one; two Up clicks then move Qty from row 4 to row 2, ahead of Code.
    DoubleClickRow(form, 4);
    DoubleClickRow(form, 4);
    DoubleClickRow(form, 2);
    form.Grid()->selectRow(4);
    QTest::mouseClick(form.UpButton(), Qt::LeftButton);
    QTest::mouseClick(form.UpButton(), Qt::LeftButton);
    QCOMPARE(form.Grid()->currentRow(), 2);
    QCOMPARE(form.Grid()->item(2, 0)->text(), QStringLiteral("数量"));
    QCOMPARE(form.SortString(), QStringLiteral("Qty DESC,Code ASC"));
    QCOMPARE(form.SortLabels(), QStringLiteral("数量 降序,编码 升序"));

    // Dragging the first row down two places takes its direction along.
    QWidget* viewport = form.Grid()->viewport();
    const auto rowCentre = [&form](int row) {
        return form.Grid()->visualRect(form.Grid()->model()->index(row, 0)).center();
    };
    // Id in row 0 is made ascending first, so the drag has a direction to carry.
    DoubleClickRow(form, 0);
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseMove(viewport, rowCentre(1));
    QTest::mouseMove(viewport, rowCentre(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(2));
    QCOMPARE(GridColumn(form, 0).mid(0, 4),
             (QStringList{QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("编号"),
                          QStringLiteral("编码")}));
    QCOMPARE(form.SortString(), QStringLiteral("Qty DESC,Id ASC,Code ASC"));

    // Moving the second-last row down makes it last, which disables Down and enables Up.
    const int last = form.Grid()->rowCount() - 1;
    form.Grid()->selectRow(last - 1);
    QTest::mouseClick(form.DownButton(), Qt::LeftButton);
    QCOMPARE(form.Grid()->currentRow(), last);
    QVERIFY(form.UpButton()->isEnabled());
    QVERIFY(!form.DownButton()->isEnabled());
}

void tst_GridDialogs::sortSkipsMemoBlobAndCalculated() {
    DataSet ds;
    ds.AddField(FieldKind::String, QStringLiteral("Code"), 20, true, QStringLiteral("编码"));
    ds.AddField(FieldKind::Memo, QStringLiteral("Notes"), -1, true, QStringLiteral("备注"));
    ds.AddField(FieldKind::Blob, QStringLiteral("Photo"), -1, true, QStringLiteral("照片"));
    ds.AddField(FieldKind::Float, QStringLiteral("Total"), -1, true, QStringLiteral("合计"))
        ->SetCalculated(true);
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("编号"));
    ds.CreateDataSet();

    TSortFrm form;
    // Memo, blob and calculated fields are never listed; false also leaves out Id, which was added
    // with false, and true brings it back.
    form.LoadFields(ds, false);
    QCOMPARE(GridColumn(form, 0), QStringList{QStringLiteral("编码")});
    form.LoadFields(ds, true);
    QCOMPARE(GridColumn(form, 0), (QStringList{QStringLiteral("编码"), QStringLiteral("编号")}));
}

void tst_GridDialogs::filterLine_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("opName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QList<int>>("ids");
    // filter is what GetFilterStr returns, leading blank included; display is the text of the line
    // in the list; ids are the Fill rows that remain once filter is applied.
    QTest::newRow("text starts with") << "名称" << "以...开头" << "abc" << " Name like 'abc%'"
                                      << "名称以\"abc\"开头" << QList<int>{1};
    QTest::newRow("text does not end with") << "名称" << "不以...结尾" << "床"
                                            << " Name not like '%床'" << "名称不以\"床\"结尾"
                                            << QList<int>{3};
    // Matching ignores case: "ab" also takes "Abd磨床", which is id 4.
    QTest::newRow("text contains, any case") << "名称" << "包含" << "ab" << " Name like '%ab%'"
                                             << "名称包含\"ab\"" << QList<int>{1, 3, 4};
    // The apostrophe is doubled in the SQL literal but shown as typed.
    QTest::newRow("apostrophe") << "名称" << "等于" << "O'Brien钻床"
                                << " Name = 'O''Brien钻床'" << "名称等于\"O'Brien钻床\""
                                << QList<int>{2};
    // Id 4 has a null Qty, so it matches neither "greater than 5" nor "not equal to 5".
    QTest::newRow("integer greater") << "数量" << "大于" << "5" << " Qty > 5"
                                     << "数量大于\"5\"" << QList<int>{2, 3};
    QTest::newRow("integer not equal") << "数量" << "不等于" << "5" << " Qty <> 5"
                                       << "数量不等于\"5\"" << QList<int>{1, 2, 3};
    QTest::newRow("boolean true item") << "在用" << "等于" << "True" << " Flag = 1"
                                       << "在用等于\"True\"" << QList<int>{1, 3, 5};
    QTest::newRow("boolean false item") << "在用" << "等于" << "False" << " Flag = 0"
                                        << "在用等于\"False\"" << QList<int>{2, 4};
    // Date values appear with SQL quotes inside the display quotes.
    QTest::newRow("date from") << "购置日期" << "大于等于" << "2024-03-01"
                               << " BuyDate >= '2024-03-01'" << "购置日期大于等于\"'2024-03-01'\""
                               << QList<int>{2, 3, 5};
    // A day takes in the rows of that day that carry a time (row 5, 10:00).
    QTest::newRow("date equal, the whole day")
        << "购置日期" << "等于" << "2024-03-01"
        << " (BuyDate >= '2024-03-01' and BuyDate < '2024-03-02')" << "购置日期等于\"'2024-03-01'\""
        << QList<int>{2, 5};
    QTest::newRow("date other than the day")
        << "购置日期" << "不等于" << "2024-03-01"
        << " (BuyDate < '2024-03-01' or BuyDate >= '2024-03-02')" << "购置日期不等于\"'2024-03-01'\""
        << QList<int>{1, 3, 4};
    // "Up to the day" becomes "before the next day", so id 5 at 10:00 on that day is included,
    // while "after the day" starts at the next day.
    QTest::newRow("date up to the day") << "购置日期" << "小于等于" << "2024-03-01"
                                        << " BuyDate < '2024-03-02'"
                                        << "购置日期小于等于\"'2024-03-01'\"" << QList<int>{1, 2, 4, 5};
    QTest::newRow("date after the day") << "购置日期" << "大于" << "2024-03-01"
                                        << " BuyDate >= '2024-03-02'"
                                        << "购置日期大于\"'2024-03-01'\"" << QList<int>{3};
    QTest::newRow("memo contains") << "备注" << "包含" << "皮带" << " Notes like '%皮带%'"
                                   << "备注包含\"皮带\"" << QList<int>{3, 4};
}

void tst_GridDialogs::filterLine() {
    QFETCH(QString, label);
    QFETCH(QString, opName);
    QFETCH(QString, value);
    QFETCH(QString, filter);
    DataSet ds;
    Fill(ds);
    TFilterFrm form;
    form.InitFrm(ds);
    AddLine(form, label, opName, value);

    QCOMPARE(form.GetFilterStr(), filter);
    QCOMPARE(form.Lines()->count(), 1);
    QTEST(form.Lines()->item(0)->text(), "display");
    // Applying the built string shows the DataSet accepts it as a filter and keeps the expected
    // rows.
    ds.SetFilter(filter);
    ds.SetFiltered(true);
    QTEST(Ids(ds), "ids");
}

void tst_GridDialogs::filterBracketsAndRelations() {
    DataSet ds;
    Fill(ds);
    TFilterFrm form;
    form.InitFrm(ds);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.GetFilterStr(), QString());

    AddLine(form, QStringLiteral("数量"), QStringLiteral("大于"), QStringLiteral("5"));
    AddLine(form, QStringLiteral("名称"), QStringLiteral("包含"), QStringLiteral("abc"));
    AddLine(form, QStringLiteral("在用"), QStringLiteral("等于"), QStringLiteral("True"));
    // Selects a line, clicks a bracket button and a relation button by id, and checks the same
    // line is still selected.
    const auto choose = [&form](int line, int bracket, int relation) {
        form.Lines()->setCurrentRow(line);
        form.Brackets()->button(bracket)->click();
        form.Relations()->button(relation)->click();
        QCOMPARE(form.Lines()->currentRow(), line);
    };
    choose(0, 0, 1);  // "(" and " or"
    choose(1, 1, 0);  // ")" and " and"

    QCOMPARE(form.GetFilterStr(),
             QStringLiteral(" (Qty > 5 or Name like '%abc%') and Flag = 1"));
    QCOMPARE(form.Lines()->item(0)->text(), QStringLiteral("(数量大于\"5\" 或者"));
    QCOMPARE(form.Lines()->item(1)->text(), QStringLiteral("名称包含\"abc\") 并且"));
    QCOMPARE(form.StatusStrip()->text(), QStringLiteral("Name like '%abc%') and"));
    ds.SetFilter(form.GetFilterStr());
    ds.SetFiltered(true);
    // Qty > 5 keeps ids 2 and 3, and the name test keeps 1 and 3, so their union is 1, 2 and 3;
    // Flag = 1 keeps 1, 3 and 5, which leaves 1 and 3.
    QCOMPARE(Ids(ds), (QList<int>{1, 3}));

    // Selecting a line shows its bracket and relation.
    form.Lines()->setCurrentRow(0);
    QCOMPARE(form.Brackets()->checkedId(), 0);
    QCOMPARE(form.Relations()->checkedId(), 1);
    QCOMPARE(form.StatusStrip()->text(), QStringLiteral("(Qty > 5 or"));

    form.Lines()->setCurrentRow(1);
    QTest::mouseClick(form.ClearButton(), Qt::LeftButton);
    QCOMPARE(form.Lines()->count(), 2);
    QCOMPARE(form.Lines()->currentRow(), 0);
    // No check of balance: the data set is what refuses the dangling bracket.
    QCOMPARE(form.GetFilterStr(), QStringLiteral(" (Qty > 5 or Flag = 1"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds.SetFilter(form.GetFilterStr()));
}

void tst_GridDialogs::filterValueControls() {
    DataSet ds;
    ds.AddField(FieldKind::String, QStringLiteral("Name"), 50, true, QStringLiteral("名称"));
    ds.AddField(FieldKind::Integer, QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    ds.AddField(FieldKind::Boolean, QStringLiteral("Flag"), -1, true, QStringLiteral("在用"))
        ->SetDisplayFormat(QStringLiteral("是;否"));
    ds.AddField(FieldKind::DateTime, QStringLiteral("BuyDate"), -1, true, QStringLiteral("购置日期"));
    ds.AddField(FieldKind::Blob, QStringLiteral("Photo"), -1, true, QStringLiteral("照片"));
    ds.CreateDataSet();
    TFilterFrm form;
    form.InitFrm(ds);
    // All five fields are offered, the blob too, although it gets no value control.
    QCOMPARE(form.FieldBox()->count(), 5);

    const auto operators = [&form] {
        QStringList names;
        for (int i = 0; i < form.OperatorBox()->count(); ++i) names.append(form.OperatorBox()->itemText(i));
        return names;
    };
    form.FieldBox()->setCurrentText(QStringLiteral("名称"));
    QVERIFY(qobject_cast<QLineEdit*>(form.ValueControl()));
    // A string field gets twelve operators, with the first one selected.
    QCOMPARE(operators().size(), 12);
    QCOMPARE(form.OperatorBox()->currentIndex(), 0);

    form.FieldBox()->setCurrentText(QStringLiteral("数量"));
    QCOMPARE(operators().join(u','), QStringLiteral("等于,不等于,大于,小于,大于等于,小于等于"));

    form.FieldBox()->setCurrentText(QStringLiteral("在用"));
    QCOMPARE(operators().join(u','), QStringLiteral("等于,不等于"));
    const QList<QRadioButton*> items = form.ValueControl()->findChildren<QRadioButton*>();
    QCOMPARE(items.size(), 2);
    // The items follow the display format "是;否", with the false text first.
    QCOMPARE(items[0]->text(), QStringLiteral("否"));
    QCOMPARE(items[1]->text(), QStringLiteral("是"));

    form.FieldBox()->setCurrentText(QStringLiteral("购置日期"));
    auto* date = qobject_cast<QDateEdit*>(form.ValueControl());
    QVERIFY(date);
    // The date control starts at today's date.
    QCOMPARE(date->date(), QDate::currentDate());

    // A field without a value control builds nothing.
    form.FieldBox()->setCurrentText(QStringLiteral("照片"));
    QVERIFY(!form.ValueControl());
    QTest::mouseClick(form.BuildButton(), Qt::LeftButton);
    QCOMPARE(form.Lines()->count(), 0);
}

void tst_GridDialogs::batchUpdate_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("savedIds");
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QList<int>>("idsAfter");
    // selected holds row numbers, not ids: rows 3 and 1 save ids 4 and 2, in ascending row order.
    QTest::newRow("two rows") << QList<int>{3, 1} << QString() << QList<int>{2, 4}
                              << QStringList{"C6140", "新型", "X62W", "新型", "B665"}
                              << QList<int>{1, 2, 3, 4, 5};
    // With no selection nothing is saved and every model keeps its value.
    QTest::newRow("no selection") << QList<int>{} << QString() << QList<int>{}
                                  << QStringList{"C6140", "Z3040", "X62W", "M1432", "B665"}
                                  << QList<int>{1, 2, 3, 4, 5};
    // The changed rows leave the filter only once all of them are saved.
    QTest::newRow("rows leave the filter") << QList<int>{0, 1} << QStringLiteral("Model like '%4%'")
                                           << QList<int>{1, 2}
                                           << QStringList{"新型", "新型", "X62W", "M1432", "B665"}
                                           << QList<int>{4};
}

void tst_GridDialogs::batchUpdate() {
    QFETCH(QList<int>, selected);
    QFETCH(QString, filter);
    DataSet ds;
    Fill(ds);
    if (!filter.isEmpty()) {
        ds.SetFilter(filter);
        ds.SetFiltered(true);
    }
    // The last row is made current so the test can check that BatchUpdate makes it current again.
    ds.SetRecNo(ds.RecordCount());
    const int currentId = ds.FieldByName(QStringLiteral("Id")).AsInteger();

    QList<int> saved;
    QList<QString> savedModels;
    // The callback runs once for each changed row, with the set back in Browse state and that row
    // current.
    const auto save = [&ds, &saved, &savedModels] {
        QCOMPARE(ds.State(), DataSetState::Browse);
        saved.append(ds.FieldByName(QStringLiteral("Id")).AsInteger());
        savedModels.append(ds.FieldByName(QStringLiteral("Model")).AsString());
    };
    // The handler picks the model field, types the new value and confirms.
    WhenShown<TBatchUpdateFrm>([](TBatchUpdateFrm& form) {
        form.ItemBox()->setCurrentText(QStringLiteral("型号"));
        form.ValueEdit()->setText(QStringLiteral("新型"));
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    });
    BatchUpdate(ds, selected, save);

    QTEST(saved, "savedIds");
    QCOMPARE(savedModels, QList<QString>(saved.size(), QStringLiteral("新型")));
    QTEST(Ids(ds), "idsAfter");
    QCOMPARE(ds.FieldByName(QStringLiteral("Id")).AsInteger(), currentId);
    // The filter is switched off so the model column (index 3) can be read for all five rows.
    ds.SetFiltered(false);
    QStringList models;
    for (int row = 0; row < ds.RecordCount(); ++row) models.append(ds.ValueAt(row, 3).toString());
    QTEST(models, "models");
}

void tst_GridDialogs::batchUpdateDialog() {
    DataSet ds;
    Fill(ds);
    // Id is read-only and Code is hidden, so neither should be offered.
    ds.FieldByName(QStringLiteral("Id")).SetReadOnly(true);
    ds.FieldByName(QStringLiteral("Code")).SetVisible(false);
    QStringList items;
    bool refused = false;
    WhenShown<TBatchUpdateFrm>([&items, &refused](TBatchUpdateFrm& form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("修改"));
        for (int i = 0; i < form.ItemBox()->count(); ++i) items.append(form.ItemBox()->itemText(i));
        QCOMPARE(form.ItemIndex(), -1);
        QCOMPARE(form.Value(), QString());
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
        // OK with no field chosen must leave the dialog open.
        refused = form.isVisible();
        form.ItemBox()->setCurrentIndex(0);
        form.SetValue(QStringLiteral("新名"));
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    });
    int saves = 0;
    // The grid's own column order: model before name, and the hidden code column.
    BatchUpdate(ds, {0}, [&saves] { ++saves; }, nullptr, {3, 2, 1, 0});
    QVERIFY(refused);
    // The order {3, 2, 1, 0} is Model, Code, Name, Id; the hidden Code and the read-only Id drop
    // out, which leaves Model and Name.
    QCOMPARE(items, (QStringList{QStringLiteral("型号"), QStringLiteral("名称")}));
    // Cancel after a value was entered saves nothing, and row 0's model stays as it was.
    QCOMPARE(saves, 0);
    QCOMPARE(ds.FieldByName(QStringLiteral("Model")).AsString(), QStringLiteral("C6140"));
}

void tst_GridDialogs::batchUpdateWithoutSaveProcedure() {
    DataSet ds;
    Fill(ds);
    MessageRecorder messages;
    // With an empty callback, BatchUpdate stops with one message.
    BatchUpdate(ds, {0, 1}, {});
    QCOMPARE(messages.Texts(),
             QStringList{QStringLiteral("\r\n没有指定更新过程BatchProc, 操作被取消.\t")});
}

void tst_GridDialogs::exportFormats_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // Only ids 1, 2 and 5, because exportFormats filters out ids 3 and 4; every line ends with CR
    // LF.
    const QByteArray rows = "abc车床,C6140\r\nO'Brien钻床,Z3040\r\n刨床,B665\r\n";
    QTest::newRow("csv") << int(TDataExporterFrm::CsvFormat) << true << "out.csv"
                         << QByteArray(kBom + "名称,型号\r\n" + rows);
    QByteArray tabs = kBom + "名称\t型号\r\n" + rows;
    // The text and xls formats write the same tab-separated bytes.
    tabs.replace(',', '\t');
    QTest::newRow("text") << int(TDataExporterFrm::TextFormat) << true << "out.txt" << tabs;
    QTest::newRow("spreadsheet") << int(TDataExporterFrm::ExcelFormat) << true << "out.xls" << tabs;
    // The HTML has no byte order mark, and every cell text ends with &nbsp;.
    const QByteArray head = "<html>\r\n<head>\r\n"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                            "<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>\r\n"
                            "<td nowrap>名称&nbsp;</td>\r\n<td nowrap>型号&nbsp;</td>\r\n</tr>\r\n";
    const QByteArray tail = "</table>\r\n</body>\r\n</html>\r\n";
    // An empty set still writes the header row.
    QTest::newRow("html, empty set") << int(TDataExporterFrm::HtmlFormat) << false << "empty.html"
                                     << QByteArray(head + tail);
    QTest::newRow("html") << int(TDataExporterFrm::HtmlFormat) << true << "out.html"
                          << QByteArray(head +
                                 "<tr>\r\n<td nowrap>abc车床&nbsp;</td>\r\n<td nowrap>C6140&nbsp;</td>\r\n</tr>\r\n"
                                 "<tr>\r\n<td nowrap>O'Brien钻床&nbsp;</td>\r\n<td nowrap>Z3040&nbsp;</td>\r\n</tr>\r\n"
                                 "<tr>\r\n<td nowrap>刨床&nbsp;</td>\r\n<td nowrap>B665&nbsp;</td>\r\n</tr>\r\n" +
                                 tail);
}

void tst_GridDialogs::exportFormats() {
    QFETCH(int, format);
    QFETCH(QString, fileName);
    QFETCH(bool, withRows);
    DataSet ds;
    Fill(ds, withRows);
    // Three rows in the grid's order; the current row is kept.
    ds.SetFilter(QStringLiteral("Id <> 3 and Id <> 4"));
    ds.SetFiltered(true);
    ds.SetSort(QStringLiteral("Id"));
    // Record 2 is made current to check that the export puts back the current record; the empty
    // set keeps its own RecNo.
    if (withRows) ds.SetRecNo(2);
    const int current = ds.RecNo();

    const QString path = m_dir.filePath(fileName);
    QCOMPARE(ExportThroughWizard(ds, {QStringLiteral("名称"), QStringLiteral("型号")},
                                 TDataExporterFrm::Format(format), path),
             QStringList{Done(ds.RecordCount())});
    QTEST(ReadAll(path), "content");
    QCOMPARE(ds.RecNo(), current);
}

void tst_GridDialogs::separatedValues_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("written");
    // A value is quoted only when it holds the separator, a quote or a line break, with inner
    // quotes doubled; a tab counts only when it is the separator, and a comma only when it is.
    QTest::newRow("plain") << "SB001" << "," << "SB001";
    QTest::newRow("empty") << "" << "," << "";
    QTest::newRow("separator and quotes") << "备注,含\"引号\"" << "," << "\"备注,含\"\"引号\"\"\"";
    QTest::newRow("quotes alone") << "12\"显示器" << "," << "\"12\"\"显示器\"";
    QTest::newRow("line break") << "皮带\r\n松" << "," << "\"皮带\r\n松\"";
    QTest::newRow("bare line feed") << "皮带\n松" << "\t" << "\"皮带\n松\"";
    QTest::newRow("tab in csv") << "a\tb" << "," << "a\tb";
    QTest::newRow("tab in tab text") << "a\tb" << "\t" << "\"a\tb\"";
    QTest::newRow("comma in tab text") << "a,b" << "\t" << "a,b";
}

void tst_GridDialogs::separatedValues() {
    QFETCH(QString, value);
    QFETCH(QString, separator);
    QTEST(SeparatedValue(value, separator), "written");
}

void tst_GridDialogs::exportCsvQuoting() {
    DataSet ds;
    Fill(ds);
    // RecNo counts from 1 here: records 1 and 4 are ids 1 and 4, which take the note with a comma
    // and quotes and the note with a line break.
    ds.SetRecNo(1);
    ds.Edit();
    ds.FieldByName(QStringLiteral("Notes")).SetAsString(QStringLiteral("备注,含\"引号\""));
    ds.Post();
    ds.SetRecNo(4);
    ds.Edit();
    ds.FieldByName(QStringLiteral("Notes")).SetAsString(QStringLiteral("皮带\r\n松"));
    ds.Post();
    const QString path = m_dir.filePath(QStringLiteral("quoted.csv"));
    QCOMPARE(ExportThroughWizard(ds, {QStringLiteral("编码"), QStringLiteral("备注")},
                                 TDataExporterFrm::CsvFormat, path),
             QStringList{Done(5)});
    QCOMPARE(QString::fromUtf8(ReadAll(path)),
             QString::fromUtf8(kBom) +
                 QStringLiteral("编码,备注\r\nSB001,\"备注,含\"\"引号\"\"\"\r\nSB002,\r\n"
                                "SB003,换过皮带\r\nXY001,\"皮带\r\n松\"\r\nXY002,\r\n"));
}

void tst_GridDialogs::exportWorkbook() {
    DataSet ds;
    Fill(ds);
    const QString path = m_dir.filePath(QStringLiteral("设备.xlsx"));
    QCOMPARE(ExportThroughWizard(ds, {QStringLiteral("名称"), QStringLiteral("数量")},
                                 TDataExporterFrm::XlsxFormat, path),
             QStringList{Done(5)});
    // An xlsx file is a zip archive, and this is the zip local file header signature.
    QVERIFY(ReadAll(path).startsWith("PK\x03\x04"));
    ZipArchive workbook;
    QVERIFY(workbook.Open(path));
    QByteArray sheetXml;
    QVERIFY(workbook.Read(QStringLiteral("xl/worksheets/sheet1.xml"), &sheetXml));
    const QString sheet = QString::fromUtf8(sheetXml);
    // Titles and names as text, quantities as numbers; the empty quantity leaves no cell.
    for (const char* text : {"名称", "数量", "abc车床", "铣床abc", "Abd磨床", "刨床"})
        QVERIFY2(sheet.contains(u'>' + QString::fromUtf8(text) + u'<'), text);
    // Qty is column B and row 1 holds the titles, so ids 1, 2 and 5 sit in rows 2, 3 and 6 with 3,
    // 12 and 5, and id 4 would be B5.
    for (const char* cell : {"<c r=\"B2\"><v>3</v>", "<c r=\"B3\"><v>12</v>", "<c r=\"B6\"><v>5</v>"})
        QVERIFY2(sheet.contains(QLatin1String(cell)), cell);
    QVERIFY(!sheet.contains(QLatin1String("r=\"B5\"")));
}

void tst_GridDialogs::exportChecks_data() {
    QTest::addColumn<bool>("chooseColumn");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    // A format of -1 means none is chosen.
    QTest::newRow("no column") << false << -1 << "" << "没有选择任何要导出的列,请返回上一步并选择.";
    QTest::newRow("no format") << true << -1 << "a.txt" << "必须指定要导出的格式.";
    QTest::newRow("blank file") << true << int(TDataExporterFrm::CsvFormat) << "   "
                                << "必须指定要导出的文件位置.";
}

void tst_GridDialogs::exportChecks() {
    QFETCH(bool, chooseColumn);
    QFETCH(int, format);
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    DataSet ds;
    Fill(ds);
    TDataExporterFrm form(ds);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (chooseColumn) form.SetSelectedFields(QStringList{QStringLiteral("名称")});
    form.SetExportFormat(TDataExporterFrm::Format(format));
    form.FileEdit()->setText(fileName);
    form.NextPage();

    MessageRecorder messages;
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(messages.Texts(), QStringList{message});
    // Each failed check shows one message with only an OK button and keeps the wizard open.
    QCOMPARE(messages.Requests().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_GridDialogs::exportOverwrite() {
    DataSet ds;
    Fill(ds);
    const QString path = m_dir.filePath(QStringLiteral("exists.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    TDataExporterFrm form(ds);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetSelectedFields(QStringList{QStringLiteral("编码")});
    form.SetExportFormat(TDataExporterFrm::CsvFormat);
    form.SetFileName(path);
    form.NextPage();

    // Declining the overwrite question keeps the old bytes and the wizard open.
    MessageRecorder messages(QMessageBox::No);
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?")});
    QCOMPARE(ReadAll(path), QByteArray("old"));

    messages.Clear();
    messages.SetAnswer(QMessageBox::Yes);
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    // Two messages the second time: the overwrite question and the success question.
    QCOMPARE(messages.Texts().size(), 2);
    QVERIFY(ReadAll(path).startsWith(QByteArray(kBom + "编码\r\nSB001\r\n")));
}

void tst_GridDialogs::exportColumnMoves() {
    DataSet ds;
    Fill(ds);
    TDataExporterFrm form(ds);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // All eight Fill fields start as available and none is chosen, so Add is off.
    QCOMPARE(form.AvailableList()->count(), 8);
    QVERIFY(!form.AddButton()->isEnabled());

    // Unknown labels are skipped, and SelectedFieldsText joins the labels with CR LF and no
    // trailing break.
    form.SetSelectedFields(QStringLiteral("型号\r\n没有这一列\r\n编号\r\n"));
    QCOMPARE(form.SelectedFieldsText(), QStringLiteral("型号\r\n编号"));

    // Double-click the second available entry: it goes to the end, its place is reselected.
    QListWidget* available = form.AvailableList();
    const QRect second = available->visualItemRect(available->item(1));
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, second.center());
    QVERIFY(form.AddButton()->isEnabled());
    // With 型号 and 编号 taken, the available list reads 名称, 编码, 数量 and so on; 编码 goes to the end of
    // the chosen list and 数量 becomes current in its place.
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(form.SelectedFields(),
             (QStringList{QStringLiteral("型号"), QStringLiteral("编号"), QStringLiteral("编码")}));
    QCOMPARE(available->currentItem()->text(), QStringLiteral("数量"));

    QListWidget* chosen = form.ChosenList();
    QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {},
                      chosen->visualItemRect(chosen->item(2)).center());
    QVERIFY(form.UpButton()->isEnabled());
    QTest::mouseClick(form.UpButton(), Qt::LeftButton);
    QCOMPARE(form.SelectedFields(),
             (QStringList{QStringLiteral("型号"), QStringLiteral("编码"), QStringLiteral("编号")}));
    // The moved item stays current, now at row 1.
    QCOMPARE(chosen->currentRow(), 1);

    // A removed column goes to the end of the available list, not back to its place.
    chosen->setCurrentRow(0);
    QTest::mouseClick(form.RemoveButton(), Qt::LeftButton);
    QCOMPARE(available->item(available->count() - 1)->text(), QStringLiteral("型号"));
    // After row 0 is removed, the new first row becomes current.
    QCOMPARE(chosen->currentItem()->text(), QStringLiteral("编码"));
    QTest::mouseClick(form.RemoveButton(), Qt::LeftButton);
    QTest::mouseClick(form.RemoveButton(), Qt::LeftButton);
    QCOMPARE(chosen->count(), 0);
    // Remove is off once nothing is chosen.
    QVERIFY(!form.RemoveButton()->isEnabled());
    QCOMPARE(form.SelectedFieldsText(), QString());
}

void tst_GridDialogs::exportFormatChangesExtension_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("extension");
    // Choosing a format swaps a typed extension for its own, for example .txt to .html. A dot in a
    // folder name such as v1.2 is not taken as an extension, and an empty name stays empty.
    QTest::newRow("web page") << int(TDataExporterFrm::HtmlFormat) << "/tmp/设备.txt"
                              << "/tmp/设备.html" << "网页文件(*.htm;*.html)|*.htm;*.html" << "html";
    QTest::newRow("text") << int(TDataExporterFrm::TextFormat) << "out.csv" << "out.txt"
                          << "文本文件(*.txt)|*.txt" << "txt";
    QTest::newRow("spreadsheet, no extension")
        << int(TDataExporterFrm::ExcelFormat) << "/tmp/v1.2/设备" << "/tmp/v1.2/设备.xls"
        << "Microsoft Excel 电子表格 (*.xls)|*.xls" << "xls";
    QTest::newRow("workbook") << int(TDataExporterFrm::XlsxFormat) << "/tmp/设备.xls"
                              << "/tmp/设备.xlsx" << "Excel 工作簿 (*.xlsx)|*.xlsx" << "xlsx";
    QTest::newRow("csv, empty field") << int(TDataExporterFrm::CsvFormat) << "" << ""
                                      << "CSV文件(*.csv)|*.csv" << "csv";
}

void tst_GridDialogs::exportFormatChangesExtension() {
    QFETCH(int, format);
    QFETCH(QString, typed);
    DataSet ds;
    Fill(ds);
    TDataExporterFrm form(ds);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.NextPage();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // No format is chosen when the output page first opens.
    QCOMPARE(form.ExportFormat(), TDataExporterFrm::NoFormat);
    form.FileEdit()->setText(typed);
    QList<QRadioButton*> buttons = form.findChildren<QRadioButton*>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](QRadioButton* b) { return !b->isVisible(); }),
                  buttons.end());
    // The test indexes these buttons by the Format value, so their order must follow that enum.
    QCOMPARE(buttons.size(), 5);
    // On the indicator: a radio button only takes clicks on its indicator and text.
    QTest::mouseClick(buttons[format], Qt::LeftButton, {}, QPoint(6, buttons[format]->height() / 2));
    QCOMPARE(int(form.ExportFormat()), format);
    QTEST(form.FileName(), "changed");
    QTEST(form.FileFilter(), "filter");
    QTEST(form.DefaultExt(), "extension");
}

void tst_GridDialogs::exportWizardPages() {
    DataSet ds;
    Fill(ds);
    TDataExporterFrm form(ds);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto visibleTabs = [&form] {
        QStringList tabs;
        for (int i = 0; i < form.PageTabs()->count(); ++i)
            if (form.PageTabs()->isTabVisible(i)) tabs.append(form.PageTabs()->tabText(i));
        return tabs;
    };
    // Only the current page's tab is visible, and the Next button reads OK on the last page.
    QCOMPARE(visibleTabs(), QStringList{QStringLiteral("选择数据列")});
    QVERIFY(!form.PriorButton()->isEnabled());
    QCOMPARE(form.NextButton()->text(), QStringLiteral("下一步(&N)"));

    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    QCOMPARE(visibleTabs(), QStringList{QStringLiteral("输出")});
    QVERIFY(form.PriorButton()->isEnabled());
    QCOMPARE(form.NextButton()->text(), QStringLiteral("确定(&N)"));

    QTest::mouseClick(form.PriorButton(), Qt::LeftButton);
    QCOMPARE(form.PageIndex(), 0);
    QCOMPARE(form.NextButton()->text(), QStringLiteral("下一步(&N)"));
    QVERIFY(!form.PriorButton()->isEnabled());
    QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    QCOMPARE(form.PageIndex(), 1);
    QVERIFY(form.isVisible());

    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    // Cancel rejects the dialog.
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void tst_GridDialogs::exportDataSetRemembersChoice() {
    TestDatabase db(TestEngine::SQLite);
    CreateSchema(DB);
    CurrentOperator.LoginId = QStringLiteral("sa");
    // Key 3 holds the remembered column labels separated by CR LF; a label with no matching field
    // is dropped when the columns are offered.
    KeyValue.Set(3, QStringLiteral("型号\r\n已删除的列\r\n名称"));
    DataSet ds;
    Fill(ds);
    const QString path = m_dir.filePath(QStringLiteral("remembered.csv"));

    QStringList offered;
    WhenShown<TDataExporterFrm>([&offered, &path](TDataExporterFrm& form) {
        offered = form.SelectedFields();
        form.ChosenList()->setCurrentRow(0);
        // MoveChosen(1) moves the current row down one place, so 名称 ends up before 型号.
        form.MoveChosen(1);
        form.SetExportFormat(TDataExporterFrm::CsvFormat);
        form.SetFileName(path);
        // Two clicks: Next to reach the output page, then OK.
        QTest::mouseClick(form.NextButton(), Qt::LeftButton);
        QTest::mouseClick(form.NextButton(), Qt::LeftButton);
    });
    MessageRecorder messages(QMessageBox::Cancel);
    ExportDataSet(ds);

    QCOMPARE(offered, (QStringList{QStringLiteral("型号"), QStringLiteral("名称")}));
    // After a finished export, the new order is written back under key 3.
    QCOMPARE(KeyValue.Get(3).toString(), QStringLiteral("名称\r\n型号"));
    QVERIFY(ReadAll(path).startsWith(QByteArray(kBom + "名称,型号\r\n")));

    // Cancelling leaves the remembered choice alone.
    WhenShown<TDataExporterFrm>([](TDataExporterFrm& form) {
        form.ChosenList()->clear();
        QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    });
    ExportDataSet(ds);
    QCOMPARE(KeyValue.Get(3).toString(), QStringLiteral("名称\r\n型号"));
}

void tst_GridDialogs::exportDataSetRefuses() {
    TestDatabase db(TestEngine::SQLite);
    CreateSchema(DB);
    KeyValue.Set(3, QStringLiteral("名称"));
    // Fields are added but CreateDataSet is never called, so the set stays closed.
    DataSet closed;
    closed.AddField(FieldKind::String, QStringLiteral("Name"), 20, true, QStringLiteral("名称"));
    MessageRecorder messages;

    CurrentOperator.LoginId = QStringLiteral("sa");
    ExportDataSet(closed);
    QCOMPARE(messages.Texts(), QStringList{QStringLiteral("\r\n请先打开数据集再操作.\t")});

    messages.Clear();
    // A non-sa login without the needed right gets the rights message and an EAbort, and key 3 is
    // left untouched.
    CurrentOperator.LoginId = QStringLiteral("clerk");
    CurrentOperator.Rights = QStringLiteral(",10006,");
    QVERIFY_THROWS_EXCEPTION(EAbort, ExportDataSet(closed));
    QCOMPARE(messages.Texts(),
             QStringList{QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10004).\t")});
    QCOMPARE(KeyValue.Get(3).toString(), QStringLiteral("名称"));
    // CurrentOperator is shared across cases, so sa is restored for those that follow.
    CurrentOperator.LoginId = QStringLiteral("sa");
}

QTEST_MAIN(tst_GridDialogs)
#include "tst_griddialogs.moc"
