/*
 * Exercises the TjtDBGrid widget against a small in-memory DataSet built by Fill. The tests cover
 * layout text saved to and read back from the syscols table, title clicks that build a
 * multi-column sort, key navigation, footer sums, row colours, the popup menu and the rights
 * behind its items, HTML and Excel export, and the filter, column-picker and batch-update dialogs.
 * Each test builds its own DataSet and grid. Dialogs are driven by WhenShown handlers armed before
 * the action that opens them, and MessageRecorder and ModalCloser are read afterwards for message
 * texts and dialog counts. init and cleanup reset syscols, the current operator and LANYUE_HOME
 * around every test.
 */
#include "ModalDialogs.h"
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "platform/dataset/DataSet.h"
#include "ui/BatchUpdateFrm.h"
#include "ui/FilterFrm.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"
#include "ui/xVisibleFrm.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using Kind = TjtDBGrid::GridKind;
// QFETCH and QTest::addColumn need GridKind registered as a metatype before Kind can be a data
// column in the *_data functions.
Q_DECLARE_METATYPE(TjtDBGrid::GridKind)

namespace {

// Id is not visible, so it is no column of the grid; Qty has a null; Remarks is a memo.
void Fill(DataSet& ds, bool withRows = true) {
    // Field order Id, Code, Name, Qty, Remarks fixes the field indexes the grid uses as column
    // numbers, so index(row, 1) is a Code cell. The last argument is the caption that the filter,
    // column-picker and batch dialogs and the HTML titles show.
    ds.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("编号"));
    ds.AddField(FieldKind::String, QStringLiteral("Code"), 20, true, QStringLiteral("编码"));
    ds.AddField(FieldKind::String, QStringLiteral("Name"), 30, true, QStringLiteral("名称"));
    ds.AddField(FieldKind::Integer, QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    ds.AddField(FieldKind::Memo, QStringLiteral("Remarks"), -1, true, QStringLiteral("备注"));
    // Even without rows the set goes through BeginLoad and EndLoad, so the empty case still has
    // its fields and only lacks records.
    ds.BeginLoad();
    if (withRows) {
        // Load order is SB003, SB001, SB002, SB004, so any sort visibly reorders it. Qty is 5, 2,
        // null, 9, which sums to 16. The null Remarks sits on SB001.
        const QList<QVariantList> rows = {
            {1, "SB003", "车床", 5, "a"},
            {2, "SB001", "铣床", 2, QVariant()},
            {3, "SB002", "钻床", QVariant(), "c"},
            {4, "SB004", "磨床", 9, "d"},
        };
        for (const QVariantList& row : rows) {
            // LoadRow takes a std::vector, so each QVariantList is copied into one.
            std::vector<QVariant> values(row.begin(), row.end());
            ds.LoadRow(values);
        }
    }
    ds.EndLoad();
}

// Reads the field's text row by row up to RecordCount, in the order the data set currently
// presents. After a sort or filter it therefore lists only the visible rows, in their new order,
// which is how tests check both.
QStringList Column(const DataSet& ds, const QString& field) {
    QStringList values;
    const int index = ds.FieldByName(field).Index();
    for (int row = 0; row < ds.RecordCount(); ++row)
        values.append(Field::ToText(ds.ValueAt(row, index)));
    return values;
}

// Walks the grid's columns in grid order and keeps the field names of shown ones only. After a
// layout starting with Qty, the result starts with Qty, not in field order.
QStringList ShownFields(const TjtDBGrid& grid) {
    QStringList names;
    for (const int column : grid.Columns())
        if (grid.ColumnShown(column)) names.append(grid.DataSet()->Fields(column).FieldName());
    return names;
}

// Layouts are keyed by the number in F02, with the text in F06. Returns an empty string when no
// row exists for that number.
QString StoredLayout(int number) {
    ScratchSet.Open(QStringLiteral("select F06 from syscols where F02=%1").arg(number));
    return ScratchSet.DataSet().IsEmpty() ? QString() : ScratchSet.DataSet().Fields(0).AsString();
}

// The refusal text the rights tests expect, with the right number inside the parentheses. The
// leading CRLF and trailing tab match how the other recorded messages are framed.
QString Refusal(int right) {
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

// Header clicks, pixel grabs and key presses need a shown, exposed window. QVERIFY here only
// returns from this helper, but the failure is still recorded against the running test.
void ShowGrid(TjtDBGrid& grid) {
    grid.resize(900, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

// sectionViewportPosition follows moved sections and scrolling, so the click lands mid-title
// wherever the column now sits. A section at x 100 with width 80 is clicked at x 140, half the
// header height down.
void ClickTitle(TjtDBGrid& grid, const QString& field) {
    QHeaderView* header = grid.horizontalHeader();
    const int column = grid.ColumnOf(field);
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Searches the seven grid actions by caption. qFatal ends the whole run, so a mistyped caption in
// rights_data stops every test rather than failing one row.
QAction* ActionByCaption(const TjtDBGrid& grid, const QString& caption) {
    for (QAction* action :
         {grid.ActionSort(), grid.ActionFilter(), grid.ActionColVisible(), grid.ActionTableStyleSave(),
          grid.ActionExport2Excel(), grid.ActionExport2Html(), grid.ActionExport()})
        if (action->text() == caption) return action;
    qFatal("no action %s", qPrintable(caption));
}

// One condition line as the user builds it in the filter dialog.
void AddLine(TFilterFrm& form, const QString& label, const QString& opName, const QString& value) {
    // Both combo boxes are chosen by their shown text, so label and opName must match item texts
    // exactly. The value goes to a plain-text memo editor when that is the current value control,
    // else to a line edit. The build button then adds the line to the dialog.
    form.FieldBox()->setCurrentText(label);
    form.OperatorBox()->setCurrentText(opName);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(form.ValueControl())) memo->setPlainText(value);
    else qobject_cast<QLineEdit*>(form.ValueControl())->setText(value);
    QTest::mouseClick(form.BuildButton(), Qt::LeftButton);
}

// Opens 筛选... from the grid's menu and accepts the dialog with the line given (none when
// the label is empty); returns the fields the dialog offered.
QStringList FilterFromMenu(TjtDBGrid& grid, const QString& label = {}, const QString& opName = {},
                           const QString& value = {}) {
    QStringList offered;
    // The handler is armed before the trigger because the dialog is expected to open inside the
    // trigger call. The handler's OK click is what ends it. It records every field label in combo
    // order before adding the optional line.
    WhenShown<TFilterFrm>([&](TFilterFrm& form) {
        for (int i = 0; i < form.FieldBox()->count(); ++i) offered.append(form.FieldBox()->itemText(i));
        if (!label.isEmpty()) AddLine(form, label, opName, value);
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    });
    grid.ActionFilter()->trigger();
    return offered;
}

// Emitting aboutToShow lets the grid refresh the enabled state of its clear-filter action as it
// would just before the menu opens. The return value tells whether clearing is on offer now.
bool ClearOffered(TjtDBGrid& grid) {
    Q_EMIT grid.PopupMenuJt()->aboutToShow();
    return grid.ActionClearFilter()->isEnabled();
}

// Builds the expected export file: seven fixed opening lines, then the body, then three closing
// tags. All are joined by CRLF with a CRLF after the last. An empty body therefore gives ten
// lines.
QString Html(const QStringList& body) {
    QStringList lines{
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"),
        QStringLiteral("<title></title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table>")};
    lines += body;
    lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// Keeps the engine given at start-up, one test database for the whole run, and a temporary
// directory recreated for each test.
class tst_JtDBGrid : public QObject {
    Q_OBJECT
public:
    explicit tst_JtDBGrid(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void layoutRoundTripThroughSyscols();
    void applyLayout_data();
    void applyLayout();
    void missingLayout_data();
    void missingLayout();
    void titleClicks_data();
    void titleClicks();
    void titleMarkers_data();
    void titleMarkers();
    void keys_data();
    void keys();
    void followsDataSetCursor();
    void footerSum();
    void rowColour();
    void popupMenuOrder();
    void rights_data();
    void rights();
    void needsOpenDataSet_data();
    void needsOpenDataSet();
    void htmlExport_data();
    void htmlExport();
    void excelExport_data();
    void excelExport();
    void excelExportNamedAfterWindow_data();
    void excelExportNamedAfterWindow();
    void filterFromMenu_data();
    void filterFromMenu();
    void filterKeepsWindowFilter();
    void filterUnreadableComesBack();
    void pickColumns_data();
    void pickColumns();
    void batchUpdateMessages_data();
    void batchUpdateMessages();
    void batchUpdateSelectedRows();

private:
    // Chosen when the class is constructed; every database this run touches is opened on this
    // engine.
    TestEngine m_engine;
    // Lives from initTestCase to cleanupTestCase, so schema creation happens once per run.
    std::unique_ptr<TestDatabase> m_db;
    // Recreated in init and dropped in cleanup, so exported files from one test never reach the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_JtDBGrid::initTestCase() {
    // The database object is made first, then CreateSchema builds the tables on the global DB,
    // including syscols.
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
}

void tst_JtDBGrid::cleanupTestCase() {
    m_db.reset();
}

void tst_JtDBGrid::init() {
    // Emptying syscols lets the layout and rights tests count rows under a layout number from
    // zero. With login sa and no rights, other tests trigger exports freely; excelExport expects
    // no message at all. rights switches to another login to see refusals.
    DB.ExecSQL(QStringLiteral("delete from syscols"));
    CurrentOperator.LoginId = QStringLiteral("sa");
    CurrentOperator.Rights.clear();
    // The directory exists before its path is put into LANYUE_HOME.
    m_dir = std::make_unique<QTemporaryDir>();
    // Exported workbooks land in the data directory's export folder.
    qputenv("LANYUE_HOME", QFile::encodeName(m_dir->path()));
}

void tst_JtDBGrid::cleanup() {
    // Restores the same operator state even when a test changed it. The variable is unset before
    // the directory it names is removed.
    CurrentOperator.LoginId = QStringLiteral("sa");
    CurrentOperator.Rights.clear();
    qunsetenv("LANYUE_HOME");
    m_dir.reset();
}

void tst_JtDBGrid::layoutRoundTripThroughSyscols() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    // Each layout line is Field=ShownWidth, ending in CRLF. SaveLayout(7) is expected to store the
    // text unchanged under number 7.
    grid.SetLayout(
        QStringLiteral("Remarks=False90\r\nQty=True55\r\nCode=True70\r\nName=True110\r\n"));
    QVERIFY(grid.SaveLayout(7));
    QCOMPARE(StoredLayout(7),
             QStringLiteral("Remarks=False90\r\nQty=True55\r\nCode=True70\r\nName=True110\r\n"));

    // Widens Name, shows Remarks and moves Name to the front, so the second save differs in width,
    // shown flag and order.
    grid.setColumnWidth(grid.ColumnOf(QStringLiteral("Name")), 150);
    grid.SetColumnShown(grid.ColumnOf(QStringLiteral("Remarks")), true);
    grid.horizontalHeader()->moveSection(3, 0); // Name to the front
    QVERIFY(grid.SaveLayout(7));
    // Saving to the same number again must replace the stored row, not add a second.
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from syscols where F02=7")), 1);

    TjtDBGrid other;
    other.SetDataSet(&ds);
    // A second grid reads number 7 through SetLayoutId and reports it through Layout. Name comes
    // first at 150, Remarks is now True, and Qty and Code keep their order and widths.
    other.SetLayoutId(7);
    QCOMPARE(other.Layout(),
             QStringLiteral("Name=True150\r\nRemarks=True90\r\nQty=True55\r\nCode=True70\r\n"));
}

void tst_JtDBGrid::applyLayout_data() {
    // Expected layout lines; "*" stands for the column's default width.
    QTest::addColumn<QString>("text");
    // Rows cover CRLF and bare LF separators, a missing final line break, case-insensitive names
    // and True/False, unknown names, the invisible Id, and an unreadable width.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("order, shown and widths")
        << QStringLiteral("Qty=True50\r\nCode=False70\r\nName=True120\r\nRemarks=True200")
        << QStringList{"Qty=True50", "Code=False70", "Name=True120", "Remarks=True200"};
    // Lower-case false hides Remarks, and Layout writes it back capitalised as False.
    QTest::newRow("lower case false hides")
        << QStringLiteral("Code=True80\nName=True100\nQty=True60\nRemarks=false90")
        << QStringList{"Code=True80", "Name=True100", "Qty=True60", "Remarks=False90"};
    // Ghost and Nope are not fields, and Id is not a visible column, so all three are dropped.
    // Remarks and Code take the first places with their widths. Name and Qty follow in field
    // order, shown, at default width.
    QTest::newRow("unknown and invisible names ignored")
        << QStringLiteral(
               "Ghost=True10\r\nId=True50\r\nRemarks=True40\r\nCode=True30\r\nNope=False5")
        << QStringList{"Remarks=True40", "Code=True30", "Name=True*", "Qty=True*"};
    // With Qty=abc in the text, the expected result keeps Code=False30 and Name=True10 first. Qty
    // is hidden at default width, and Remarks is shown at default width in last place.
    QTest::newRow("bad width stops at that column")
        << QStringLiteral("Remarks=True40\r\nCode=False30\r\nQty=abc\r\nName=True10")
        << QStringList{"Code=False30", "Name=True10", "Qty=False*", "Remarks=True*"};
    // Lower- and upper-case names still find Qty and Code. The unnamed Name and Remarks follow
    // shown at default widths.
    QTest::newRow("names match in any case")
        << QStringLiteral("qty=True44\r\nCODE=True33")
        << QStringList{"Qty=True44", "Code=True33", "Name=True*", "Remarks=True*"};
}

void tst_JtDBGrid::applyLayout() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    DataSet ds;
    Fill(ds);
    // A grid with no layout supplies the default width of each column, to fill the "*" places.
    TjtDBGrid fresh;
    fresh.SetDataSet(&ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    grid.SetLayout(text);
    for (QString& line : expected) {
        // The field name is the text before the first '=', so "Qty=False*" gives "Qty". Its "*"
        // becomes the fresh grid's width for that column.
        const QString name = line.left(line.indexOf(u'='));
        line.replace(u'*', QString::number(fresh.ColumnWidth(fresh.ColumnOf(name))));
    }
    // Layout puts CRLF after every line, the last included.
    QCOMPARE(grid.Layout(), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void tst_JtDBGrid::missingLayout_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("TjtDBGrid shows every visible field")
        << Kind::DBGrid << QStringList{"Code", "Name", "Qty", "Remarks"};
    // Gridcx shows no columns when no layout is stored, where the DBGrid kind shows every visible
    // field in field order.
    QTest::newRow("TjtGridcx shows none") << Kind::Gridcx << QStringList{};
}

void tst_JtDBGrid::missingLayout() {
    QFETCH(Kind, kind);
    QFETCH(QStringList, shown);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid(kind);
    grid.SetDataSet(&ds);
    // Hiding Code here shows that a failed load does not keep the earlier layout: DBGrid still
    // shows Code afterwards.
    grid.SetLayout(QStringLiteral("Code=False40"));
    // init emptied syscols, so number 99 has nothing to load and LoadLayout must return false.
    QVERIFY(!grid.LoadLayout(99));
    QCOMPARE(ShownFields(grid), shown);
    // In both kinds the column of the invisible Id stays hidden.
    QVERIFY(grid.isColumnHidden(ds.FieldByName(QStringLiteral("Id")).Index()));
}

void tst_JtDBGrid::titleClicks_data() {
    // Each title click steps its column through ascending, descending and unsorted. The sort
    // string lists marked columns in the order they were first marked.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("codes");
    // Ascending on Qty puts the null first: SB002 (null), SB001 (2), SB003 (5), SB004 (9).
    QTest::newRow("one click sorts ascending") << QStringList{"Qty"} << QStringLiteral("Qty")
                                               << QStringList{"SB002", "SB001", "SB003", "SB004"};
    QTest::newRow("two clicks sort descending")
        << QStringList{"Qty", "Qty"} << QStringLiteral("Qty DESC")
        << QStringList{"SB004", "SB003", "SB001", "SB002"};
    QTest::newRow("three clicks unsort") << QStringList{"Qty", "Qty", "Qty"} << QString()
                                         << QStringList{"SB003", "SB001", "SB002", "SB004"};
    // Remarks ascending puts the null first: SB001 (null), SB003 (a), SB002 (c), SB004 (d). Code
    // then only breaks ties, and there are none.
    QTest::newRow("columns in marking order")
        << QStringList{"Remarks", "Code"} << QStringLiteral("Remarks, Code")
        << QStringList{"SB001", "SB003", "SB002", "SB004"};
    // Turning Remarks descending keeps it first in the sort string. The order reverses to d, c, a,
    // null: SB004, SB002, SB003, SB001.
    QTest::newRow("descending keeps its place")
        << QStringList{"Remarks", "Code", "Remarks"} << QStringLiteral("Remarks DESC, Code")
        << QStringList{"SB004", "SB002", "SB003", "SB001"};
    // Name's third click unsorts it, leaving Code alone in the sort string. The rows come back in
    // code order.
    QTest::newRow("unmarked first leaves the second")
        << QStringList{"Name", "Code", "Name", "Name"} << QStringLiteral("Code")
        << QStringList{"SB001", "SB002", "SB003", "SB004"};
}

void tst_JtDBGrid::titleClicks() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, sort);
    QFETCH(QStringList, codes);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    // Clicks go to the header viewport, so the grid must be on screen first.
    ShowGrid(grid);
    for (const QString& field : clicks)
        ClickTitle(grid, field);
    // The result is read back twice: as the data set's sort string and as the row order of Code.
    QCOMPARE(ds.Sort(), sort);
    QCOMPARE(Column(ds, QStringLiteral("Code")), codes);
}

// Which way the marker at the right end of a title points: the wide edge of a triangle
// pointing down is at its top.
QString MarkerShape(TjtDBGrid& grid, const QString& field) {
    // Grabs the header and, for each pixel row, counts dark pixels (lightness below 100) in the 14
    // pixels left of the section's right edge. Rows with no dark pixel are skipped. Widths
    // 1,3,5,7,9 from top to bottom read as up; 9,7,5,3,1 read as down. No dark row at all gives
    // none. This assumes nothing else dark reaches that strip.
    QHeaderView* header = grid.horizontalHeader();
    const QImage image = header->viewport()->grab().toImage();
    const int column = grid.ColumnOf(field);
    const int right = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    QList<int> widths;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = right - 14; x < right; ++x)
            dark += image.pixelColor(x, y).lightness() < 100;
        if (dark > 0) widths.append(dark);
    }
    if (widths.isEmpty()) return QStringLiteral("none");
    return widths.first() > widths.last() ? QStringLiteral("down") : QStringLiteral("up");
}

void tst_JtDBGrid::titleMarkers_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("shape");
    QTest::newRow("unsorted") << 0 << "none";
    // Per these rows, ascending draws a triangle pointing down and descending one pointing up.
    QTest::newRow("ascending") << 1 << "down";
    QTest::newRow("descending") << 2 << "up";
    QTest::newRow("unsorted again") << 3 << "none";
}

void tst_JtDBGrid::titleMarkers() {
    QFETCH(int, clicks);
    QFETCH(QString, shape);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    ShowGrid(grid);
    // Name is clicked the given number of times, then Qty once. Qty must show down (ascending)
    // alongside Name's marker, and Code, never clicked, shows none.
    for (int i = 0; i < clicks; ++i)
        ClickTitle(grid, QStringLiteral("Name"));
    ClickTitle(grid, QStringLiteral("Qty"));
    QCOMPARE(MarkerShape(grid, QStringLiteral("Name")), shape);
    QCOMPARE(MarkerShape(grid, QStringLiteral("Qty")), QStringLiteral("down"));
    QCOMPARE(MarkerShape(grid, QStringLiteral("Code")), QStringLiteral("none"));
}

void tst_JtDBGrid::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("startField");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    // The layout in keys puts Remarks, Code, Name (hidden), Qty. Right from Code skips Name and
    // lands on Qty.
    QTest::newRow("right skips a hidden column") << int(Qt::Key_Right) << 0 << "Code" << 0 << "Qty";
    QTest::newRow("left skips a hidden column") << int(Qt::Key_Left) << 0 << "Qty" << 0 << "Code";
    // Right from Remarks goes to Code, so movement follows the layout's column order, not field
    // order where Remarks is last.
    QTest::newRow("right follows the column order")
        << int(Qt::Key_Right) << 0 << "Remarks" << 0 << "Code";
    QTest::newRow("down") << int(Qt::Key_Down) << 1 << "Qty" << 2 << "Qty";
    QTest::newRow("up") << int(Qt::Key_Up) << 1 << "Code" << 0 << "Code";
}

void tst_JtDBGrid::keys() {
    QFETCH(int, key);
    QFETCH(int, startRow);
    QFETCH(QString, startField);
    QFETCH(int, row);
    QFETCH(QString, field);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    // Name is hidden here so the left and right rows can show the skip.
    grid.SetLayout(QStringLiteral("Remarks=True60\r\nCode=True60\r\nName=False60\r\nQty=True60"));
    ShowGrid(grid);
    QList<int> heard;
    // keyDown must report each key exactly once, even for keys the grid handles itself.
    connect(&grid, &TjtDBGrid::keyDown, this,
            [&](QKeyEvent* event) { heard.append(event->key()); });
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(startRow, grid.ColumnOf(startField)));
    QTest::keyClick(&grid, Qt::Key(key));
    QCOMPARE(grid.currentIndex().row(), row);
    QCOMPARE(grid.currentIndex().column(), grid.ColumnOf(field));
    // RecNo counts from 1, so grid row 2 corresponds to RecNo 3.
    QCOMPARE(ds.RecNo(), row + 1);
    QCOMPARE(heard, QList<int>{key});
}

void tst_JtDBGrid::followsDataSetCursor() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    ShowGrid(grid);
    // SB002 is the third loaded row, row 2. Moving the data set must move the grid's current row
    // and leave only that row selected.
    QVERIFY(ds.Locate(QStringLiteral("Code"), QStringLiteral("SB002")));
    QCOMPARE(grid.currentIndex().row(), 2);
    QCOMPARE(grid.SelectedRows(), QList<int>{2});
    // The other direction: making row 3 current puts the data set on SB004.
    grid.setCurrentIndex(grid.model()->index(3, 1));
    QCOMPARE(ds.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("SB004"));
}

void tst_JtDBGrid::footerSum() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    grid.SumFooter(QStringLiteral("Qty"));
    ShowGrid(grid);
    // 5 + 2 + 9 = 16, since the null Qty adds nothing. Code has no sum footer, so its text is
    // empty.
    QCOMPARE(grid.FooterText(QStringLiteral("Qty")), QStringLiteral("16"));
    QCOMPARE(grid.FooterText(QStringLiteral("Code")), QString());

    // The filter leaves 5 and 9, and the footer is expected to follow it to 14.
    ds.SetFilter(QStringLiteral("Qty > 3"));
    ds.SetFiltered(true);
    QCOMPARE(grid.FooterText(QStringLiteral("Qty")), QStringLiteral("14"));

    // Under the filter the first record is SB003. Changing its 5 to 10 gives 10 + 9 = 19.
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Qty")).SetAsInteger(10);
    ds.Post();
    QCOMPARE(grid.FooterText(QStringLiteral("Qty")), QStringLiteral("19"));

    // The last row can still be brought above the footer.
    ds.SetFiltered(false);
    // With the filter off again, the grid is shrunk to the header plus three default row heights.
    // Four rows and the footer cannot all be visible, so reaching the last row needs scrolling.
    const QModelIndex last = grid.model()->index(ds.RecordCount() - 1, 1);
    grid.resize(900, grid.horizontalHeader()->height() +
                         3 * grid.verticalHeader()->defaultSectionSize());
    QApplication::processEvents();
    grid.scrollTo(last);
    const QWidget* footer = grid.findChild<QWidget*>(QStringLiteral("footer"));
    QVERIFY(footer && footer->isVisible());
    // footer->y() and the viewport's y are both in grid coordinates. Their difference is the
    // footer's top inside the viewport, the same coordinates visualRect uses.
    const int footerTop = footer->y() - grid.viewport()->y();
    QVERIFY(grid.visualRect(last).bottom() < footerTop);
}

void tst_JtDBGrid::rowColour() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    // An invalid QColor is returned for every row but 1, leaving those rows in the default colour.
    grid.SetRowColor([](int row) { return row == 1 ? QColor(Qt::red) : QColor(); });
    ShowGrid(grid);
    // The selection is cleared first so its highlight cannot hide or fake the colour in the first
    // grab.
    grid.clearSelection();
    QImage image = grid.viewport()->grab().toImage();
    // The text of row 1 is drawn red; nothing of row 2 is.
    const auto hasRed = [&](int row) {
        // Scans every pixel of the row's Code cell for a strongly red one: red above 200, green
        // and blue below 80.
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    };
    QVERIFY(hasRed(1));
    QVERIFY(!hasRed(2));
    // Selected, the row keeps its colour.
    grid.selectRow(1);
    // The image is grabbed again because the first was taken before selectRow.
    image = grid.viewport()->grab().toImage();
    QVERIFY(hasRed(1));
}

void tst_JtDBGrid::popupMenuOrder() {
    TjtDBGrid grid;
    QAction edit(QStringLiteral("修改"));
    QAction remove(QStringLiteral("删除"));
    // Inserted actions are expected ahead of the built-in items, in the order inserted. Separators
    // are rendered as a dash in the caption list.
    grid.InsertMenuAction(&edit);
    grid.InsertMenuAction(&remove);
    QStringList captions;
    for (const QAction* action : grid.PopupMenuJt()->actions())
        captions.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    QCOMPARE(captions, (QStringList{"修改", "删除", "排序", "筛选...", "取消筛选", "—", "列选择",
                                    "保存表格样式", "—", "导出到Excel文档", "导出到Html网页文件"}));
    // ActionExport is not among the menu's captions, so its text is checked on its own.
    QCOMPARE(grid.ActionExport()->text(), QStringLiteral("导出"));
}

void tst_JtDBGrid::rights_data() {
    // Each row gives the caption to trigger and the operator's comma-delimited rights. It then
    // gives the expected messages, modal dialogs counted, file-opener calls and syscols rows saved
    // under number 12.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("saved");
    // Column picking needs right 10008, saving the style 10006, and all three exports 10004.
    QTest::newRow("列选择 refused") << "列选择"
                                    << "" << QStringList{Refusal(10008)} << 0 << 0 << 0;
    QTest::newRow("列选择 granted") << "列选择"
                                    << ",10008," << QStringList{} << 1 << 0 << 0;
    QTest::newRow("保存表格样式 refused") << "保存表格样式"
                                          << "" << QStringList{Refusal(10006)} << 0 << 0 << 0;
    // A granted save writes one syscols row and reports success; no dialog appears.
    QTest::newRow("保存表格样式 granted")
        << "保存表格样式"
        << ",10006," << QStringList{"\r\n列样式保存成功.\t"} << 0 << 0 << 1;
    QTest::newRow("导出到Excel文档 refused") << "导出到Excel文档"
                                             << "" << QStringList{Refusal(10004)} << 0 << 0 << 0;
    // A granted Excel export opens the written file once without any dialog. The HTML export and
    // the plain export show one dialog instead and open nothing.
    QTest::newRow("导出到Excel文档 granted") << "导出到Excel文档"
                                             << ",10004," << QStringList{} << 0 << 1 << 0;
    // Holding 10006 and 10008 does not stand in for 10004; only the matching right counts.
    QTest::newRow("导出到Html网页文件 refused")
        << "导出到Html网页文件"
        << ",10006,10008," << QStringList{Refusal(10004)} << 0 << 0 << 0;
    QTest::newRow("导出到Html网页文件 granted") << "导出到Html网页文件"
                                                << ",10004," << QStringList{} << 1 << 0 << 0;
    QTest::newRow("导出 refused") << "导出"
                                  << "" << QStringList{Refusal(10004)} << 0 << 0 << 0;
    QTest::newRow("导出 granted") << "导出"
                                  << ",10004," << QStringList{} << 1 << 0 << 0;
}

void tst_JtDBGrid::rights() {
    QFETCH(QString, caption);
    QFETCH(QString, rights);
    QFETCH(QStringList, messages);
    QFETCH(int, dialogs);
    QFETCH(int, opened);
    QFETCH(int, saved);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    // The tag is the number the save goes under, checked below as F02=12.
    grid.SetTag(12);
    int openCalls = 0;
    // The opener deletes the exported file and counts its calls. Its result is always true, since
    // the count is at least 1 after the increment.
    grid.SetFileOpener([&](const QString& path) {
        QFile::remove(path);
        return ++openCalls > 0;
    });
    // A login other than sa, with exactly the row's rights.
    CurrentOperator.LoginId = QStringLiteral("op");
    CurrentOperator.Rights = rights;
    MessageRecorder recorder;
    ModalCloser counter;
    ActionByCaption(grid, caption)->trigger();
    QCOMPARE(recorder.Texts(), messages);
    QCOMPARE(counter.Seen(), dialogs);
    QCOMPARE(openCalls, opened);
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from syscols where F02=12")), saved);
}

void tst_JtDBGrid::needsOpenDataSet_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("withDataSet");
    QTest::addColumn<QString>("message");
    // Without a data set the message names the grid kind. A closed data set gives one message for
    // both kinds.
    QTest::newRow("TjtDBGrid without data set")
        << Kind::DBGrid << false
        << QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!");
    QTest::newRow("TjtGridcx without data set")
        << Kind::Gridcx << false
        << QStringLiteral("系统错误: 没有为TjtGridcx.DataSource指定DataSet对象,请与作者联系!");
    QTest::newRow("closed data set")
        << Kind::DBGrid << true << QStringLiteral("系统提示: 请先打开数据再操作!");
}

void tst_JtDBGrid::needsOpenDataSet() {
    QFETCH(Kind, kind);
    QFETCH(bool, withDataSet);
    QFETCH(QString, message);
    DataSet ds;
    Fill(ds);
    // Fill leaves the set open, so it is closed here for the closed-set row.
    ds.Close();
    TjtDBGrid grid(kind);
    if (withDataSet) grid.SetDataSet(&ds);
    int openCalls = 0;
    grid.SetFileOpener([&](const QString&) { return ++openCalls > 0; });
    MessageRecorder recorder;
    ModalCloser counter;
    // Sort, both exports, the plain export and the filter each must refuse: five identical framed
    // messages, no dialog, no file opened.
    for (QAction* action : {grid.ActionSort(), grid.ActionExport2Excel(), grid.ActionExport2Html(),
                            grid.ActionExport()})
        action->trigger();
    grid.FilterClick();
    const QString shown = QStringLiteral("\r\n") + message + QStringLiteral("\t");
    QCOMPARE(recorder.Texts(), QStringList(5, shown));
    QCOMPARE(counter.Seen(), 0);
    QCOMPARE(openCalls, 0);
}

void tst_JtDBGrid::htmlExport_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answer");
    // Name is hidden, so the columns are Qty, Code, Remarks in layout order, titled by caption.
    // Every cell ends in &nbsp;. The null Remarks of SB001 and the null Qty of SB002 leave only
    // the &nbsp;.
    QTest::newRow("shown columns in column order")
        << Kind::DBGrid << true
        << QStringLiteral("Qty=True50\r\nCode=True60\r\nName=False70\r\nRemarks=True80")
        << Html({"<tr>",
                 "<td nowrap>数量&nbsp;</td>",
                 "<td nowrap>编码&nbsp;</td>",
                 "<td nowrap>备注&nbsp;</td>",
                 "</tr>",
                 "<tr>",
                 "<td nowrap>5&nbsp;</td>",
                 "<td nowrap>SB003&nbsp;</td>",
                 "<td nowrap>a&nbsp;</td>",
                 "</tr>",
                 "<tr>",
                 "<td nowrap>2&nbsp;</td>",
                 "<td nowrap>SB001&nbsp;</td>",
                 "<td nowrap>&nbsp;</td>",
                 "</tr>",
                 "<tr>",
                 "<td nowrap>&nbsp;</td>",
                 "<td nowrap>SB002&nbsp;</td>",
                 "<td nowrap>c&nbsp;</td>",
                 "</tr>",
                 "<tr>",
                 "<td nowrap>9&nbsp;</td>",
                 "<td nowrap>SB004&nbsp;</td>",
                 "<td nowrap>d&nbsp;</td>",
                 "</tr>"})
        << QStringLiteral("\r\n导出成功,是否现在就打开?    ") << int(QMessageBox::Ok);
    // With no rows only the title row is written. The question then includes a count of 0 records,
    // and Cancel is the answer.
    QTest::newRow("empty data set writes the titles only")
        << Kind::Gridcx << false << QStringLiteral("Name=True70\r\nCode=True60")
        << Html({"<tr>", "<td nowrap>名称&nbsp;</td>", "<td nowrap>编码&nbsp;</td>", "</tr>"})
        << QStringLiteral("\r\n导出成功, 共 0 条记录,是否现在就打开?    ")
        << int(QMessageBox::Cancel);
}

void tst_JtDBGrid::htmlExport() {
    QFETCH(Kind, kind);
    QFETCH(bool, withRows);
    QFETCH(QString, layout);
    QFETCH(QString, html);
    QFETCH(QString, question);
    QFETCH(int, answer);
    DataSet ds;
    Fill(ds, withRows);
    TjtDBGrid grid(kind);
    grid.SetDataSet(&ds);
    grid.SetLayout(layout);
    QStringList opened;
    grid.SetFileOpener([&](const QString& path) {
        opened.append(path);
        return true;
    });
    const QString path = m_dir->filePath(QStringLiteral("grid.html"));
    // The recorder answers the question with the row's button, so Ok and Cancel each get a run.
    MessageRecorder recorder{QMessageBox::StandardButton(answer)};
    grid.ExportToHtml(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared as UTF-8 text, line breaks included.
    QCOMPARE(QString::fromUtf8(file.readAll()), html);
    QCOMPARE(recorder.Texts(), QStringList{question});
    // The question offers Ok and Cancel, and only Ok leads to the opener being called, with the
    // written path.
    QCOMPARE(recorder.Requests().first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(opened, answer == QMessageBox::Ok ? QStringList{path} : QStringList{});
}

void tst_JtDBGrid::excelExport_data() {
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("opened") << true << QStringList{};
    // When the opener reports failure, the user is told Excel is not installed properly. The
    // workbook is still written and offered once.
    QTest::newRow("nothing opens it") << false << QStringList{"Excel 没有正确安装!"};
}

void tst_JtDBGrid::excelExport() {
    QFETCH(bool, canOpen);
    QFETCH(QStringList, messages);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    QStringList opened;
    grid.SetFileOpener([&](const QString& path) {
        opened.append(path);
        return canOpen;
    });
    MessageRecorder recorder;
    grid.ActionExport2Excel()->trigger();
    QCOMPARE(recorder.Texts(), messages);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().endsWith(QStringLiteral(".xlsx")));
    QFile file(opened.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.remove();
    // An .xlsx is a zip archive, so it starts with PK and names its first worksheet part inside.
    QVERIFY(bytes.startsWith("PK"));
    QVERIFY(bytes.contains("xl/worksheets/sheet1.xml"));
}

void tst_JtDBGrid::excelExportNamedAfterWindow_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stem");
    QTest::newRow("window title") << "设备台账" << "设备台账";
    // The slash, colon and asterisk each become an underscore in the file name. An empty title
    // falls back to the stem shown in the last row.
    QTest::newRow("characters no file name takes") << "维修/保养:单据*" << "维修_保养_单据_";
    QTest::newRow("untitled window") << "" << "导出";
}

void tst_JtDBGrid::excelExportNamedAfterWindow() {
    QFETCH(QString, title);
    QFETCH(QString, stem);
    DataSet ds;
    Fill(ds);
    QWidget window;
    window.setWindowTitle(title);
    // The grid is a child of the window, so the export is named after that window's title.
    auto* grid = new TjtDBGrid(&window);
    grid->SetDataSet(&ds);
    QStringList opened;
    grid->SetFileOpener([&](const QString& path) {
        opened.append(path);
        return true;
    });
    // The window is widened by a second on each side so the stamp in the names must fall between
    // the two exports' times.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    grid->ActionExport2Excel()->trigger();
    grid->ActionExport2Excel()->trigger();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    QCOMPARE(opened.size(), 2);
    // Two exports in the same second must not share a name. The second may carry _2, which the
    // pattern allows.
    QVERIFY(opened[0] != opened[1]);
    const QRegularExpression name(QRegularExpression::escape(stem) +
                                  QStringLiteral("_(\\d{8}_\\d{6})(_2)?\\.xlsx"));
    for (const QString& path : opened) {
        const QFileInfo file(path);
        // The file goes to the export folder under LANYUE_HOME, the per-test temporary directory.
        QCOMPARE(file.absolutePath(), QDir(m_dir->path()).filePath(QStringLiteral("export")));
        const QRegularExpressionMatch match = name.match(file.fileName());
        // match is not anchored, so a full-length capture is checked to make the whole file name
        // fit the pattern.
        QVERIFY2(match.hasMatch() && match.capturedLength() == file.fileName().size(),
                 qPrintable(file.fileName()));
        const QDateTime stamp =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyyMMdd_hhmmss"));
        // The stamp has whole seconds, so before is cut to its second. Example: exports at
        // 10:00:06.730 give before 10:00:05.730, cut to 10:00:05.
        QVERIFY(stamp >= before.addMSecs(-before.time().msec()) && stamp <= after);
        // The workbook stays where the user can find it again.
        QVERIFY(file.exists());
        QVERIFY(file.size() > 0);
    }
}

void tst_JtDBGrid::filterFromMenu_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("opName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("codes");
    // Qty greater than 4 keeps 5 and 9, SB003 and SB004; the null Qty does not match.
    QTest::newRow("number") << "数量" << "大于" << "4" << QStringList{"SB003", "SB004"};
    QTest::newRow("text") << "名称" << "等于" << "钻床" << QStringList{"SB002"};
    // Remarks is a memo field, so this line goes through the plain-text value editor in AddLine.
    QTest::newRow("memo") << "备注" << "包含" << "d" << QStringList{"SB004"};
    QTest::newRow("nothing matches") << "编码" << "以...开头" << "XY" << QStringList{};
}

void tst_JtDBGrid::filterFromMenu() {
    QFETCH(QString, label);
    QFETCH(QString, opName);
    QFETCH(QString, value);
    QFETCH(QStringList, codes);
    // The unfiltered codes in load order, expected back after each clear.
    const QStringList all{"SB003", "SB001", "SB002", "SB004"};
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    const QList<QAction*> menu = grid.PopupMenuJt()->actions();
    QVERIFY(menu.contains(grid.ActionFilter()));
    QCOMPARE(grid.ActionFilter()->text(), QStringLiteral("筛选..."));
    // Before any filter the clear action must be disabled.
    QVERIFY(!ClearOffered(grid));

    // The hidden Id is not offered.
    QCOMPARE(FilterFromMenu(grid, label, opName, value), (QStringList{"编码", "名称", "数量", "备注"}));
    // The data set and the grid's row count must agree on the filtered rows.
    QCOMPARE(Column(ds, QStringLiteral("Code")), codes);
    QCOMPARE(grid.RowCount(), codes.size());
    QVERIFY(ClearOffered(grid));

    // Clearing restores every row in load order, switches filtering off and disables the clear
    // action again.
    grid.ActionClearFilter()->trigger();
    QCOMPARE(Column(ds, QStringLiteral("Code")), all);
    QVERIFY(!ds.Filtered());
    QVERIFY(!ClearOffered(grid));

    // Accepting the dialog without lines clears as well.
    FilterFromMenu(grid, label, opName, value);
    QCOMPARE(Column(ds, QStringLiteral("Code")), codes);
    FilterFromMenu(grid);
    QCOMPARE(Column(ds, QStringLiteral("Code")), all);
    QCOMPARE(grid.RowCount(), 4);
}

void tst_JtDBGrid::filterKeepsWindowFilter() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    // The window's own search result: the rows with more than three.
    ds.SetFilter(QStringLiteral("Qty > 3"));
    ds.SetFiltered(true);
    FilterFromMenu(grid, QStringLiteral("名称"), QStringLiteral("不等于"), QStringLiteral("车床"));
    QCOMPARE(Column(ds, QStringLiteral("Code")), QStringList{"SB004"});
    // A second filter replaces the first, still within the window's rows.
    FilterFromMenu(grid, QStringLiteral("编码"), QStringLiteral("以...开头"), QStringLiteral("SB"));
    QCOMPARE(Column(ds, QStringLiteral("Code")), (QStringList{"SB003", "SB004"}));
    // Clearing puts back exactly the window's filter text and leaves filtering on.
    grid.ClearFilterClick();
    QCOMPARE(ds.Filter(), QStringLiteral("Qty > 3"));
    QVERIFY(ds.Filtered());
    QCOMPARE(Column(ds, QStringLiteral("Code")), (QStringList{"SB003", "SB004"}));

    // A new search of the window replaces the user's filter; clearing leaves it alone.
    FilterFromMenu(grid, QStringLiteral("名称"), QStringLiteral("等于"), QStringLiteral("车床"));
    // Here the window sets its own filter directly after a menu filter. The clear action is then
    // no longer offered, and clearing keeps "Qty < 3", which matches only SB001 (2).
    ds.SetFilter(QStringLiteral("Qty < 3"));
    QVERIFY(!ClearOffered(grid));
    grid.ClearFilterClick();
    QCOMPARE(ds.Filter(), QStringLiteral("Qty < 3"));
    QCOMPARE(Column(ds, QStringLiteral("Code")), QStringList{"SB001"});
}

void tst_JtDBGrid::filterUnreadableComesBack() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    int shown = 0;
    QStringList linesSeen;
    // The second showing only records the first line's text and rejects.
    const auto second = [&](TFilterFrm& form) {
        ++shown;
        linesSeen.append(form.Lines()->item(0)->text());
        form.reject();
    };
    WhenShown<TFilterFrm>([&](TFilterFrm& form) {
        ++shown;
        // The first showing builds Qty greater than 4, selects that line and clicks the first
        // bracket button. The line gains an opening parenthesis with no closing one.
        AddLine(form, QStringLiteral("数量"), QStringLiteral("大于"), QStringLiteral("4"));
        form.Lines()->setCurrentRow(0);
        form.Brackets()->button(0)->click();
        // Armed inside the first handler, before OK, so it handles the dialog that comes back
        // after the filter is refused.
        WhenShown<TFilterFrm>(second);
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    });
    MessageRecorder messages;
    grid.ActionFilter()->trigger();
    // The dialog is shown twice with the unbalanced line kept. One message names the refused
    // condition, and after the reject the data set stays unfiltered with all four rows.
    QCOMPARE(shown, 2);
    QCOMPARE(linesSeen, QStringList{"(数量大于\"4\""});
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY(messages.Last().contains(QStringLiteral("过滤条件不正确: (Qty > 4")));
    QVERIFY(!ds.Filtered());
    QCOMPARE(grid.RowCount(), 4);
}

void tst_JtDBGrid::pickColumns_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("OK shows the marked columns") << true << QStringList{"Qty", "Name", "Remarks"};
    QTest::newRow("cancel changes nothing") << false << QStringList{"Qty", "Code", "Remarks"};
}

void tst_JtDBGrid::pickColumns() {
    QFETCH(bool, accept);
    QFETCH(QStringList, shown);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    // Qty, Code and Remarks are shown and Name is hidden at width 70, so the picker lists captions
    // in layout order with marks √, √, empty, √.
    grid.SetLayout(QStringLiteral("Qty=True50\r\nCode=True60\r\nName=False70\r\nRemarks=True80"));
    QStringList titles, marks;
    QString caption, hint;
    WhenShown<TxVisibleFrm>([&](TxVisibleFrm& form) {
        caption = form.windowTitle();
        hint = form.Table()->toolTip();
        for (int row = 0; row < form.Table()->rowCount(); ++row) {
            titles.append(form.Table()->item(row, 0)->text());
            marks.append(form.Table()->item(row, 1)->text());
        }
        // Single clicks on the title cells of rows 1 and 2 flip Code off and Name on.
        for (const int row : {1, 2}) {
            const QRect cell = form.Table()->visualRect(form.Table()->model()->index(row, 0));
            QTest::mouseClick(form.Table()->viewport(), Qt::LeftButton, {}, cell.center());
        }
        QTest::mouseClick(accept ? form.OkButton() : form.CancelButton(), Qt::LeftButton);
    });
    grid.ActionColVisible()->trigger();
    QCOMPARE(caption, QStringLiteral("列选择"));
    QCOMPARE(hint, QStringLiteral("双击可改变当前值"));
    QCOMPARE(titles, (QStringList{"数量", "编码", "名称", "备注"}));
    QCOMPARE(marks, (QStringList{"√", "√", "", "√"}));
    QCOMPARE(ShownFields(grid), shown);
    // Once shown again, Name keeps the 70 from the layout instead of a default width.
    QCOMPARE(grid.ColumnWidth(grid.ColumnOf(QStringLiteral("Name"))), 70);
}

void tst_JtDBGrid::batchUpdateMessages_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("withDataSet");
    QTest::addColumn<QString>("message");
    QTest::newRow("TjtDBGrid without data set")
        << Kind::DBGrid << false << QStringLiteral("没有指定数据集DataSet, 操作被取消.");
    QTest::newRow("TjtDBGrid without procedure")
        << Kind::DBGrid << true << QStringLiteral("没有指定更新过程BatchProc, 操作被取消.");
    QTest::newRow("TjtGridcx without procedure")
        << Kind::Gridcx << true << QStringLiteral("没有指定BatchUpdate更新过程, 操作被取消.");
}

void tst_JtDBGrid::batchUpdateMessages() {
    QFETCH(Kind, kind);
    QFETCH(bool, withDataSet);
    QFETCH(QString, message);
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid(kind);
    if (withDataSet) grid.SetDataSet(&ds);
    MessageRecorder recorder;
    ModalCloser counter;
    grid.BatchUpdateClick();
    QCOMPARE(recorder.Texts(),
             QStringList{QStringLiteral("\r\n") + message + QStringLiteral("\t")});
    QCOMPARE(counter.Seen(), 0);
}

void tst_JtDBGrid::batchUpdateSelectedRows() {
    DataSet ds;
    Fill(ds);
    TjtDBGrid grid;
    grid.SetDataSet(&ds);
    grid.SetLayout(QStringLiteral("Qty=True50\r\nCode=True60\r\nName=True70\r\nRemarks=True80"));
    QStringList saved;
    // BatchProc records the Code of the current record, which shows where the data set stands each
    // time it is called.
    grid.BatchProc = [&] { saved.append(ds.FieldByName(QStringLiteral("Code")).AsString()); };
    // Rows 0 and 2 are selected as whole rows: ClearAndSelect for the first, then Select adds the
    // second.
    grid.selectionModel()->select(grid.model()->index(0, 1),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid.selectionModel()->select(grid.model()->index(2, 1),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(grid.SelectedRows(), (QList<int>{0, 2}));
    QStringList items;
    // The dialog lists the captions in the layout's column order. The handler sets Name to a new
    // value and accepts.
    WhenShown<TBatchUpdateFrm>([&](TBatchUpdateFrm& form) {
        for (int i = 0; i < form.ItemBox()->count(); ++i)
            items.append(form.ItemBox()->itemText(i));
        form.ItemBox()->setCurrentText(QStringLiteral("名称"));
        form.ValueEdit()->setText(QStringLiteral("新名称"));
        QTest::mouseClick(form.OkButton(), Qt::LeftButton);
    });
    grid.BatchUpdateClick();
    QCOMPARE(items, (QStringList{"数量", "编码", "名称", "备注"}));
    // BatchProc runs once per selected row with the data set on that row: SB003 for row 0, then
    // SB002 for row 2.
    QCOMPARE(saved, (QStringList{"SB003", "SB002"}));
    // Only the two selected rows get the new Name; the other rows keep their values.
    QCOMPARE(Column(ds, QStringLiteral("Name")), (QStringList{"新名称", "铣床", "新名称", "磨床"}));
}

// LANYUE_ENGINE_TEST_MAIN provides main for this class. The moc include that follows is needed
// because a Q_OBJECT class is defined in this .cpp file.
LANYUE_ENGINE_TEST_MAIN(tst_JtDBGrid)
#include "tst_jtdbgrid.moc"
