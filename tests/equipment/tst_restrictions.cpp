/*
 * Tests that an operator's restrictions (a code prefix, a department condition and three hidden
 * columns) narrow the machine lists and keep the hidden columns out of grids, exports, statistics,
 * searches and update logs. init builds a fresh database with four machines, their accessories and
 * update logs for each test, and cleanup resets the application-wide Restrictions and closes
 * KeyValue2 before dropping that database. The data-driven tests look up a lambda by name in the
 * static tables Lists and Leaks. They call it once without restrictions, then call Restrict and
 * call it again. The other tests drive the add window and the asset set's save methods, then check
 * what the MessageRecorder caught and what the table stored.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AccessoriesSet.h"
#include "equipment/AccessoriesWhere.h"
#include "equipment/AssetAddorFrm.h"
#include "equipment/AssetFind2Frm.h"
#include "equipment/AssetPickerFrm.h"
#include "equipment/AssetRestriction.h"
#include "equipment/AssetUpdatelogsFra.h"
#include "equipment/AssetsSet.h"
#include "equipment/DeptSet.h"
#include "equipment/EqiCountSet.h"
#include "equipment/EquiplogsReport.h"
#include "equipment/SystatuSet.h"
#include "platform/Exceptions.h"
#include "ui/DataExporterFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include <functional>

namespace {

// The operator of these tests: codes beginning with A, the departments under 生产部 (01), and
// neither the model, the maker nor the original value.
void Restrict() {
    // Restrictions is shared application state, and init and cleanup both reset it to defaults, so
    // what is set here lasts only for the current test.
    Restrictions.CodePrefix = QStringLiteral("A");
    // The department condition is a clause fragment starting with " and ", and '01%' matches both
    // 01 and its child 0101 but not 02.
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId like '01%'");
    Restrictions.PartnoVisible = false;
    Restrictions.FactoryVisible = false;
    Restrictions.ValueVisible = false;
}

// Every machine is inserted with status 在用, and the UTF-8 literals are converted so the Chinese
// names and makers reach the table intact.
void InsertMachine(int id, const char* code, const char* name, const char* partNo, const char* maker,
                   const char* dept, double value) {
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,PartNo,Manufactory,UseDeptId,Status,OriginalValue)"
               "values(:Id,:Code,:Name,:PartNo,:Maker,:Dept,'在用',:Value)",
               {DBParam("Id", id), DBParam("Code", QString::fromUtf8(code)),
                DBParam("Name", QString::fromUtf8(name)), DBParam("PartNo", QString::fromUtf8(partNo)),
                DBParam("Maker", QString::fromUtf8(maker)), DBParam("Dept", QString::fromUtf8(dept)),
                DBParam("Value", value)});
}

void InsertAccessory(int id, int eqiId, const char* name) {
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName)values(:Id,:EqiId,:Name)",
               {DBParam("Id", id), DBParam("EqiId", eqiId), DBParam("Name", QString::fromUtf8(name))});
}

// Writes one detail row per changed field, and several details can share one log header.
void InsertUpdate(int detailId, int logId, int equipId, const char* field, const char* oldValue,
                  const char* newValue) {
    // The header in equiplogs is written only the first time a log id appears, so details 1 and 2
    // below both hang under log 1.
    if (ScalarInt(QStringLiteral("select count(*) from equiplogs where Id=%1").arg(logId)) == 0)
        DB.ExecSQL("insert into equiplogs(Id,EquipId,Updateman,UpdateTime)values(:Id,:EquipId,'sa',:Time)",
                   {DBParam("Id", logId), DBParam("EquipId", equipId),
                    DBParam("Time", QDateTime(QDate(2026, 1, 5), QTime(9, 0)))});
    // FldName is bound to both FldName and FldLabel, so a detail's label is its raw field name.
    DB.ExecSQL("insert into equiplogsdl(Id,LogId,FldName,FldLabel,OldValue,NewValue)"
               "values(:Id,:LogId,:FldName,:FldName,:OldValue,:NewValue)",
               {DBParam("Id", detailId), DBParam("LogId", logId),
                DBParam("FldName", QString::fromUtf8(field)), DBParam("OldValue", QString::fromUtf8(oldValue)),
                DBParam("NewValue", QString::fromUtf8(newValue))});
}

// Machines 1 and 2 are the restricted operator's; 3 has another prefix, 4 another department.
void InsertFixture() {
    // The codes form a tree by prefix (0101 under 01), which is what the like '01%' condition
    // depends on.
    for (const char* dept : {"('01','生产部')", "('0101','一车间')", "('02','后勤部')"})
        DB.ExecSQL(QStringLiteral("insert into department(Code,Name)values") + QString::fromUtf8(dept));
    // Reloaded after inserting, so the application-wide department list holds exactly these three
    // codes.
    DeptSet.LoadAll();
    InsertMachine(1, "A001", "车床", "C6140", "沈阳机床", "01", 1000);
    InsertMachine(2, "A002", "铣床", "X62", "北京一机", "0101", 2000);
    InsertMachine(3, "B001", "磨床", "M7130", "上海机床", "01", 3000);
    InsertMachine(4, "A003", "钻床", "Z35", "沈阳机床", "02", 4000);
    // 电机 sits on machines 1, 3 and 4, so the accessory search finds 1,3,4 and only 1 once
    // restricted, while 皮带 on 2 gives the full accessory list all four machines.
    InsertAccessory(1, 1, "电机");
    InsertAccessory(2, 3, "电机");
    InsertAccessory(3, 4, "电机");
    InsertAccessory(4, 2, "皮带");
    // Log 1 has two details for machine 1 and log 2 one for machine 4, which is why the update-log
    // window lists 1,1,4, and detail 2 carries machine 1's part number C6140.
    InsertUpdate(1, 1, 1, "Status", "闲置", "在用");
    InsertUpdate(2, 1, 1, "PartNo", "C6132", "C6140");
    InsertUpdate(3, 2, 4, "Status", "在用", "维修");
}

// One column of every row, sorted and joined.
QString Column(DataSet& data, const char* name) {
    // Duplicates are kept and the values are sorted, so the order of the query does not matter;
    // three log rows give "1,1,4" and an empty set gives "".
    QStringList values;
    const Field& field = data.FieldByName(QString::fromLatin1(name));
    for (data.First(); !data.Eof(); data.Next()) values.append(field.AsString());
    values.sort();
    return values.join(u',');
}

// The machines a window or set shows, by the way it is opened.
const QHash<QString, std::function<QString()>>& Lists() {
    // Built once, but each lambda makes its own set or window on every call, so each call reads
    // the Restrictions in force at that moment.
    static const QHash<QString, std::function<QString()>> lists{
        {QStringLiteral("ledger"),
         [] {
             TAssetsSet set;
             set.OpenByWhere();
             return Column(set.Query(), "Id");
         }},
        {QStringLiteral("find by accessories"),
         [] {
             TAccessoriesWhere where;
             where.ProductNameFld->SetAsString(QStringLiteral("电机"));
             TAssetsSet set;
             set.OpenByAccessories(where);
             return Column(set.Query(), "Id");
         }},
        {QStringLiteral("accessory list"),
         [] {
             TAccessoriesWhere where;
             // An empty condition lists every accessory, one EqiId per accessory row.
             TAccessoriesSet set;
             set.OpenByWhere(where);
             return Column(set.Query(), "EqiId");
         }},
        {QStringLiteral("update-log window"),
         [] {
             TEquiplogsReport report;
             report.OpenByWhere();
             return Column(report.Query(), "EquipId");
         }},
        {QStringLiteral("update-log page of another department's machine"),
         [] {
             TAssetUpdatelogsFra page;
             // Machine 4 is in department 02, outside the restricted operator's departments, so
             // its page should show no rows once restricted.
             page.SetAssetId(4);
             return Column(page.Report().Query(), "EquipId");
         }},
        {QStringLiteral("picker"),
         [] {
             TAssetPickerFrm picker(1, {});
             return Column(picker.Assets().Query(), "Id");
         }},
    };
    return lists;
}

// The labels of the three columns Restrict hides, read from a set that is never opened.
QStringList HiddenLabels() {
    TAssetsSet set;
    QStringList labels;
    for (const char* name : {"PartNo", "Manufactory", "OriginalValue"})
        labels.append(set.Query().FieldByName(QString::fromLatin1(name)).DisplayLabel());
    return labels;
}

// Keeps the order and repeats of shown and matches whole texts only.
QStringList Among(const QStringList& shown, const QStringList& hidden) {
    QStringList found;
    for (const QString& text : shown)
        if (hidden.contains(text)) found.append(text);
    return found;
}

QStringList ComboItems(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items.append(combo.itemText(i));
    return items;
}

// The ledger's ids found when searching by one condition.
QString Found(const char* field, const QString& value, bool filter) {
    TAssetsSet set;
    if (filter) {
        // The condition is cleared before opening, so the filter has the whole ledger to narrow.
        set.Where.Clear();
        set.OpenByWhere();
        set.Where.DataSet().FieldByName(QString::fromLatin1(field)).SetAsString(value);
        set.FilterByWhere();
    } else {
        set.Where.DataSet().FieldByName(QString::fromLatin1(field)).SetAsString(value);
        set.OpenByWhere();
    }
    return Column(set.Query(), "Id");
}

// What of the hidden columns (titles, values, or searches that tell values) each place lets
// through; nothing for the restricted operator.
const QHash<QString, std::function<QStringList()>>& Leaks() {
    // Each lambda returns the hidden titles, values or matching search words it found, and an
    // empty list means nothing got through.
    static const QHash<QString, std::function<QStringList()>> leaks{
        {QStringLiteral("ledger grid"),
         [] {
             TAssetsSet set;
             QStringList shown;
             // Only visible columns count, so hiding a column in the grid is enough to pass.
             for (int i = 0; i < set.Query().FieldCount(); ++i)
                 if (set.Query().Fields(i).Visible()) shown.append(set.Query().Fields(i).DisplayLabel());
             return Among(shown, HiddenLabels());
         }},
        {QStringLiteral("export field list"),
         [] {
             TAssetsSet set;
             set.OpenByWhere();
             // The exporter's list of available fields is what a user could choose to export.
             TDataExporterFrm form(set.Query());
             QStringList offered;
             for (int i = 0; i < form.AvailableList()->count(); ++i)
                 offered.append(form.AvailableList()->item(i)->text());
             return Among(offered, HiddenLabels());
         }},
        {QStringLiteral("statistics sums and groups"),
         [] {
             TAssetsSet set;
             set.OpenByWhere();
             TEqiCountSet counts;
             // Counts the opened ledger grouped by 设备状况.
             counts.SetSourceSet(&set.Query());
             counts.Count(QStringLiteral("设备状况"));
             QStringList shown;
             // Any hidden column offered as a grouping counts as a leak.
             counts.GroupLabels(shown);
             QStringList found = Among(shown, HiddenLabels());
             // A field named Fnd in the counts, when there is one, is reported with its label and
             // value.
             if (const Field* sum = counts.DataSet().FindField(QStringLiteral("Fnd")))
                 found.append(sum->DisplayLabel() + u'=' + sum->AsString());
             return found;
         }},
        {QStringLiteral("keyword search"),
         [] {
             QStringList found;
             // C6140 is machine 1's part number and 沈阳 is in the makers of machines 1 and 4.
             // Machine 1 stays visible when restricted, so any hit on either path means the search
             // still looked at a hidden column.
             for (const QString& keyword : {QStringLiteral("C6140"), QStringLiteral("沈阳")})
                 for (bool filter : {false, true})
                     if (!Found("Keyword", keyword, filter).isEmpty()) found.append(keyword);
             return found;
         }},
        {QStringLiteral("find conditions"),
         [] {
             QStringList found;
             // X62 and 北京 match only machine 2's part number and maker. A result of exactly "2"
             // means the condition narrowed the list, while an ignored condition gives "1,2" and
             // is not counted.
             for (const auto& [field, value] : {std::pair{"PartNo", "X62"}, std::pair{"Manufactory", "北京"}})
                 for (bool filter : {false, true})
                     if (Found(field, QString::fromUtf8(value), filter) == u"2")
                         found.append(QString::fromUtf8(value));
             return found;
         }},
        {QStringLiteral("find window inputs"),
         [] {
             TAssetFind2Frm dialog;
             QStringList captions;
             // Captions of the find window's first page, compared as literal texts.
             for (const QLabel* label : dialog.Pages()->widget(0)->findChildren<QLabel*>())
                 captions.append(label->text());
             return Among(captions, {QStringLiteral("规格型号"), QStringLiteral("制造厂家")});
         }},
        {QStringLiteral("picker search items"),
         [] {
             TAssetPickerFrm picker(1, {});
             // The items of the picker's search-field combo.
             return Among(ComboItems(*picker.ItemCombo()), HiddenLabels());
         }},
        {QStringLiteral("update log"),
         [] {
             TEquiplogsReport report;
             report.OpenByWhere();
             QStringList found;
             // A visible part-number column counts, and so does each PartNo detail's new value,
             // since a log row would otherwise show the hidden value (C6140 from detail 2).
             if (report.EqiPartNoFld->Visible()) found.append(report.EqiPartNoFld->DisplayLabel());
             DataSet& d = report.Query();
             for (d.First(); !d.Eof(); d.Next())
                 if (report.FldNameFld->AsString() == u"PartNo") found.append(report.NewValueFld->AsString());
             return found;
         }},
    };
    return leaks;
}

QString StoredDept(int id) {
    // Reads the table directly rather than through a restricted set, so DeptCondition cannot hide
    // the row being checked.
    ScratchSet.Open(QStringLiteral("select UseDeptId from equipments where Id=%1").arg(id));
    return ScratchSet.DataSet().Fields(0).AsString();
}

} // namespace

class tst_Restrictions : public QObject {
    Q_OBJECT
public:
    explicit tst_Restrictions(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void listsShowOnlyAllowedMachines_data();
    void listsShowOnlyAllowedMachines();
    void hiddenColumnsStayHidden_data();
    void hiddenColumnsStayHidden();
    void pickerKeepsItsRememberedItem();
    void newMachineStartsInFirstAllowedDept_data();
    void newMachineStartsInFirstAllowedDept();
    void departmentOutsideIsRefused();
    void newMachineNeedsAnAllowedDeptAndCode();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_Restrictions::init() {
    // The database must exist before the schema is created in it and before any set below loads
    // from it.
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    // Empties the department table so that the fixture's three codes are the only departments.
    DB.ExecSQL("delete from department");
    SystatuSet.Load();
    KeyValue2.DataSet().Close();  // the application-wide copy belongs to the previous database
    CurrentOperator.Load("sa");
    // Resets the shared settings to default-constructed values so that nothing from an earlier
    // test carries over.
    Restrictions = TOperatorRestrictions();
    AppLabels = TAppLabels();
    InsertFixture();
    // Created after the fixture is inserted.
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_Restrictions::cleanup() {
    // Restrictions is reset here too so later test classes in the same process start unrestricted.
    Restrictions = TOperatorRestrictions();
    m_messages.reset();
    // Closed before the database is dropped because it holds that database's data.
    KeyValue2.DataSet().Close();
    m_db.reset();
}

void tst_Restrictions::listsShowOnlyAllowedMachines_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("restricted");
    QTest::addColumn<QString>("everyone");
    QTest::newRow("ledger") << "ledger" << "1,2" << "1,2,3,4";
    QTest::newRow("find by accessories") << "find by accessories" << "1" << "1,3,4";
    QTest::newRow("accessory list") << "accessory list" << "1,2" << "1,2,3,4";
    // The two details of log 1 both belong to machine 1, so it appears twice.
    QTest::newRow("update-log window") << "update-log window" << "1" << "1,1,4";
    // The restricted result is empty: the page opened for machine 4 shows none of its rows.
    QTest::newRow("update-log page") << "update-log page of another department's machine" << "" << "4";
    QTest::newRow("picker") << "picker" << "1,2" << "1,2,3,4";
}

void tst_Restrictions::listsShowOnlyAllowedMachines() {
    QFETCH(QString, list);
    QFETCH(QString, restricted);
    QFETCH(QString, everyone);
    // The same lambda runs twice. The unrestricted run proves the list reaches all the fixture's
    // rows before Restrict narrows it.
    const std::function<QString()> shown = Lists().value(list);
    QCOMPARE(shown(), everyone);
    Restrict();
    QCOMPARE(shown(), restricted);
    // Narrowing is silent: no message should be shown in either run.
    QVERIFY(m_messages->Texts().isEmpty());
}

void tst_Restrictions::hiddenColumnsStayHidden_data() {
    QTest::addColumn<QString>("place");
    for (const char* place : {"ledger grid", "export field list", "statistics sums and groups",
                              "keyword search", "find conditions", "find window inputs", "picker search items",
                              "update log"})
        QTest::newRow(place) << QString::fromLatin1(place);
}

// What the place lets through with every column visible shows that the check can see it.
void tst_Restrictions::hiddenColumnsStayHidden() {
    QFETCH(QString, place);
    const std::function<QStringList()> leaks = Leaks().value(place);
    QVERIFY(!leaks().isEmpty());
    Restrict();
    // After Restrict, every place must let nothing through.
    QCOMPARE(leaks(), QStringList());
}

// The remembered item counts in the full list of items, so hiding one moves no other.
void tst_Restrictions::pickerKeepsItsRememberedItem() {
    // The stored 3 is the remembered item, counted in the full list.
    KeyValue2.SetInt(117, 3);
    Restrict();
    TAssetPickerFrm picker(1, {});
    // With three hidden items removed, 3 items remain. Index 3 would be past the end of indexes
    // 0–2, yet the remembered factory-code item is still the one chosen.
    QCOMPARE(picker.ItemCombo()->count(), 3);
    QCOMPARE(picker.ItemCombo()->currentText(), picker.Assets().Where.FactoryCodeFld->DisplayLabel());
    // Typing in the value box fills the remembered item's own where field, proving that the combo
    // and the condition agree.
    picker.ValueEdit()->setText(QStringLiteral("F-2"));
    QCOMPARE(picker.Assets().Where.FactoryCodeFld->AsString(), QStringLiteral("F-2"));
}

void tst_Restrictions::newMachineStartsInFirstAllowedDept_data() {
    QTest::addColumn<QString>("departments");
    QTest::addColumn<QString>("dept");
    QTest::newRow("a subtree") << " and UseDeptId like '01%'" << "01";
    // Code order puts 0101 before 02, so 0101 wins although 02 is written first.
    QTest::newRow("a list, in code order") << " and UseDeptId in ('02', '0101')" << "0101";
    QTest::newRow("one department") << " and UseDeptId='02'" << "02";
    // With no department condition, no department is filled in and the stored value is empty.
    QTest::newRow("every department: none given") << "" << "";
}

// Added through the add window, the machine is still in the ledger when it is read again.
void tst_Restrictions::newMachineStartsInFirstAllowedDept() {
    QFETCH(QString, departments);
    QFETCH(QString, dept);
    // Only the department is restricted here, so any code passes.
    Restrictions.DeptCondition = departments;
    TAssetAddorFrm dialog;
    dialog.CodeEdit()->setText(QStringLiteral("A009"));
    dialog.NameEdit()->setText(QStringLiteral("新车床"));
    dialog.accept();
    // On failure, the recorded messages are shown to explain why no id was given.
    QVERIFY2(dialog.NewId() > 0, qPrintable(m_messages->Texts().join(u'\n')));
    QCOMPARE(StoredDept(dialog.NewId()), dept);
    TAssetsSet ledger;
    ledger.OpenByWhere();
    // Finding the new row in the restricted ledger proves the chosen department satisfies the
    // condition.
    QVERIFY(ledger.Query().Locate(QStringLiteral("Id"), dialog.NewId()));
}

void tst_Restrictions::departmentOutsideIsRefused() {
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId like '01%'");
    TAssetsSet set;
    set.OpenById(1);
    set.Query().Edit();
    set.Query().FieldByName(QStringLiteral("UseDeptId")).SetAsString(QStringLiteral("02"));
    // Moving machine 1 from 01 to 02 is refused: SaveBasic returns false and shows the department
    // refusal.
    QVERIFY(!set.SaveBasic());
    QCOMPARE(m_messages->Last().trimmed(), DeptRefusal());
    QCOMPARE(StoredDept(1), QStringLiteral("01"));
    // SaveAll refuses the same edit by throwing, and the stored department still stays 01.
    QVERIFY_THROWS_EXCEPTION(Exception, set.SaveAll());
    QCOMPARE(StoredDept(1), QStringLiteral("01"));

    // Cleared so the final check covers only the allowed save.
    m_messages->Clear();
    // Cancel drops the pending 02 edit before the next one starts.
    set.Query().Cancel();
    set.Query().Edit();
    // 0101 lies under 01, so this move stays inside the allowed departments.
    set.Query().FieldByName(QStringLiteral("UseDeptId")).SetAsString(QStringLiteral("0101"));
    QVERIFY(set.SaveBasic());
    QCOMPARE(StoredDept(1), QStringLiteral("0101"));
    QVERIFY(m_messages->Texts().isEmpty());
}

void tst_Restrictions::newMachineNeedsAnAllowedDeptAndCode() {
    // Counted before all three attempts, so the end can check that none of them added a row.
    const int machines = ScalarInt("select count(*) from equipments");
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId like '01%'");
    TAssetsSet set;
    // No fixture row has id -1, so the set opens empty, ready to append into.
    set.OpenById(-1);
    set.Query().Append();
    set.CodeFld->SetAsString(QStringLiteral("A010"));
    set.Query().FieldByName(QStringLiteral("UseDeptId")).SetAsString(QStringLiteral("02"));
    QVERIFY(!set.AddNew());
    QCOMPARE(m_messages->Last().trimmed(), DeptRefusal());

    // No department to start in: the machine is refused, not left without one.
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId='99'");
    m_messages->Clear();
    TAssetAddorFrm noDept;
    noDept.CodeEdit()->setText(QStringLiteral("A011"));
    noDept.NameEdit()->setText(QStringLiteral("无部门"));
    noDept.accept();
    QCOMPARE(m_messages->Last().trimmed(), DeptRefusal());

    // Back to defaults, and then only the prefix is set, so the department is free and only the
    // code B009 fails.
    Restrictions = TOperatorRestrictions();
    Restrictions.CodePrefix = QStringLiteral("A");
    m_messages->Clear();
    TAssetAddorFrm otherCode;
    otherCode.CodeEdit()->setText(QStringLiteral("B009"));
    otherCode.NameEdit()->setText(QStringLiteral("磨床"));
    otherCode.accept();
    QCOMPARE(m_messages->Last().trimmed(), QStringLiteral("编码不符合要求."));
    // NewId stays 0 when the add is refused, and the table still holds the starting count of
    // machines.
    QCOMPARE(otherCode.NewId(), 0);
    QCOMPARE(ScalarInt("select count(*) from equipments"), machines);
}

LANYUE_ENGINE_TEST_MAIN(tst_Restrictions)
#include "tst_restrictions.moc"
