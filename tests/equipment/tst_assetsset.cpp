/*
 * Qt Test suite for TAssetsSet, the equipment ledger data set, run against a fresh test database
 * of the engine given to the constructor. init builds the schema, seeds three departments, loads
 * operator "sa", resets the global restrictions and labels with operator logging switched on, and
 * starts recording user messages; cleanup releases them in reverse order. Helpers in the anonymous
 * namespace add assets through the set, read single values and update-log detail rows through the
 * shared ScratchSet, and install a trigger that makes detail inserts fail. The tests cover labels
 * and visibility, numbering, operator and change logging, failure and rollback, SaveAll, cascading
 * delete, edit rights and the code prefix check.
 */
#include "EngineTest.h"
#include "MessageRecorder.h"

#include "admin/AppLabels.h"
#include "admin/CodeRightSet.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/AssetsSet.h"
#include "equipment/DeptSet.h"

namespace {

// Returns the first column of the first row as text, or a null QString when the query gives no
// row; it reuses the global ScratchSet, so each call replaces the result of the previous Text or
// DetailRows call.
QString Text(const QString& sql) {
    ScratchSet.Open(sql);
    return ScratchSet.DataSet().IsEmpty() ? QString() : ScratchSet.DataSet().Fields(0).AsString();
}

// Inserts a ledger row through the set, as the add window does.
int AddAsset(const QString& code, const QString& name) {
    TAssetsSet set;
    // The set is opened by Id -1 before Append, the same sequence the SaveAll test uses to start a
    // new row.
    set.OpenById(-1);
    set.Query().Append();
    set.CodeFld->SetAsString(code);
    set.EqiNameFld->SetAsString(name);
    set.PartNoFld->SetAsString(QStringLiteral("C6140"));
    set.ManufactoryFld->SetAsString(QStringLiteral("沈阳机床"));
    // A failed AddNew returns 0, which the callers' Id comparisons then catch; after Post, IdFld
    // holds the stored Id, 1 for the first asset and 2 for the second.
    if (!set.AddNew()) return 0;
    set.Query().Post();
    return set.IdFld->AsInteger();
}

// Each update-log detail row becomes "FldName|OldValue|NewValue", ordered by Id, so comparisons
// check both the content and the order in which fields were logged.
QStringList DetailRows() {
    QStringList rows;
    ScratchSet.Open(QStringLiteral("select FldName, OldValue, NewValue from equiplogsdl order by Id"));
    DataSet& d = ScratchSet.DataSet();
    for (d.First(); !d.Eof(); d.Next())
        rows.append(d.Fields(0).AsString() + u'|' + d.Fields(1).AsString() + u'|' + d.Fields(2).AsString());
    return rows;
}

// Every insert into the update-log detail fails, as a full disk or a lost connection would.
void RefuseDetailRows(TestEngine engine) {
    // SQLite can abort from a trigger body with raise(abort), while PostgreSQL needs a plpgsql
    // trigger function fired for each row; in both cases the message text reaches the caller's
    // error, which exceptionRollsBackAndIsLogged looks for.
    if (engine == TestEngine::SQLite) {
        DB.Execute("create trigger refuse before insert on equiplogsdl begin select raise(abort, '拒绝写入'); end");
        return;
    }
    DB.Execute("create function refuse() returns trigger as $$ begin raise exception '拒绝写入'; end $$ "
               "language plpgsql");
    DB.Execute("create trigger refuse before insert on equiplogsdl for each row execute function refuse()");
}

} // namespace

class tst_AssetsSet : public QObject {
    Q_OBJECT
public:
    // The engine is kept so init can build a database of that kind and RefuseDetailRows can choose
    // the matching trigger syntax.
    explicit tst_AssetsSet(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void fieldsFollowLabelsAndRestrictions();
    void addNewNumbersAndLogs();
    void operatorLogSwitchedOff();
    void basicSaveLogsChangedFields();
    void extendedSaveComparesItsOwnFields();
    void emptyValuesLoggedAsEmptyText();
    void updateOfVanishedRecordFails();
    void exceptionRollsBackAndIsLogged();
    void saveAllInsertsAndUpdatesEveryColumn();
    void deleteRemovesEverythingHangingOnIt();
    void canEdit_data();
    void canEdit();
    void codePrefix();

private:
    TestEngine m_engine;
    // Owns the database for one test function only; init creates it and cleanup drops it.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MessageRecorder> m_messages;
};

// Department '0000' is placed under '00', which gives the path \\生产部\一车间 checked later; DeptSet is
// reloaded after the inserts so it sees them, and Restrictions and AppLabels are reset because
// tests change these globals.
void tst_AssetsSet::init() {
    m_db = std::make_unique<TestDatabase>(m_engine);
    CreateSchema(DB);
    DB.ExecSQL("delete from department");
    DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
    DB.ExecSQL("insert into department(Code,Name)values('0000','一车间')");
    DB.ExecSQL("insert into department(Code,Name)values('01','后勤部')");
    DeptSet.LoadAll();
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
    AppLabels = TAppLabels();
    AppLabels.OperatorLog = true;
    m_messages = std::make_unique<MessageRecorder>();
}

void tst_AssetsSet::cleanup() {
    m_messages.reset();
    m_db.reset();
}

// Labels and restrictions are changed before the set is built, so the field labels and visibility
// checked here come from the values set at that point.
void tst_AssetsSet::fieldsFollowLabelsAndRestrictions() {
    AppLabels.EquipmentStr[0] = QStringLiteral("车间代号");
    AppLabels.ClassLabels[1] = QStringLiteral("精度等级");
    Restrictions.ValueVisible = false;
    TAssetsSet set;
    const DataSet& d = set.Query();
    QCOMPARE(d.FieldByName("Str1").DisplayLabel(), QStringLiteral("车间代号"));
    QCOMPARE(d.FieldByName("ClassB").DisplayLabel(), QStringLiteral("精度等级"));
    QCOMPARE(d.FieldByName("Code").DisplayLabel(), QStringLiteral("设备编号"));
    // With ValueVisible false, OriginalValue is hidden, while PartNo and Manufactory stay visible
    // and Remark is hidden as well.
    QVERIFY(!d.FieldByName("OriginalValue").Visible());
    QVERIFY(d.FieldByName("PartNo").Visible() && d.FieldByName("Manufactory").Visible());
    QVERIFY(!d.FieldByName("Remark").Visible());
    // The two fields after UseDeptId are UseDeptName and a field labelled 使用部门, the label that
    // also appears in the detail log for UseDeptPath.
    const int dept = d.FieldByName("UseDeptId").Index();
    QCOMPARE(d.Fields(dept + 1).FieldName(), QStringLiteral("UseDeptName"));
    QCOMPARE(d.Fields(dept + 2).DisplayLabel(), QStringLiteral("使用部门"));
}

void tst_AssetsSet::addNewNumbersAndLogs() {
    QCOMPARE(AddAsset("SB0001", "车床"), 1);
    QCOMPARE(AddAsset("SB0002", "铣床"), 2);
    QCOMPARE(Text("select Addman from equipments where Id=2"), QStringLiteral("sa"));
    QVERIFY(!Text("select AddTime from equipments where Id=2").isEmpty());
    QCOMPARE(ScalarInt("select count(*) from logs where Actname='添加设备' and Results='成功'"), 2);
    // Details list each logged field on its own line, with a leading CRLF, as "label := value",
    // starting with the new Id.
    QCOMPARE(Text("select Details from logs where Id=2"),
             QStringLiteral("\r\nID := 2\r\n设备编号 := SB0002\r\n设备名称 := 铣床\r\n型号规格 := C6140"
                            "\r\n制造厂家 := 沈阳机床"));
}

// With OperatorLog off, nothing reaches the logs table, but the equipment detail log is still
// written.
void tst_AssetsSet::operatorLogSwitchedOff() {
    AppLabels.OperatorLog = false;
    const int id = AddAsset("SB0001", "车床");
    TAssetsSet set;
    set.OpenById(id);
    set.Query().Edit();
    set.Query().FieldByName("Status").SetAsString("在用");
    QVERIFY(set.SaveBasic());
    set.Query().Post();
    QCOMPARE(ScalarInt("select count(*) from equiplogsdl where FldName='Status'"), 1);
    QVERIFY(set.DeleteCurrent());
    QCOMPARE(ScalarInt("select count(*) from logs"), 0);
}

void tst_AssetsSet::basicSaveLogsChangedFields() {
    const int id = AddAsset("SB0001", "车床");
    DB.ExecSQL("update equipments set UseDeptId='0000', Status='在用' where Id=1");
    TAssetsSet set;
    set.OpenById(id);
    QCOMPARE(set.Query().FieldByName("UseDeptPath").AsString(), QStringLiteral("\\\\生产部\\一车间"));
    set.Query().Edit();
    // A save with no changes still writes one equiplogs header, which is why a second header
    // exists after the next save.
    QVERIFY(set.SaveBasic());  // nothing changed: header, no details
    set.Query().Post();
    QCOMPARE(ScalarInt("select count(*) from equiplogs"), 1);
    QCOMPARE(DetailRows(), QStringList());

    set.Query().Edit();
    set.Query().FieldByName("Status").SetAsString("封存");
    set.Query().FieldByName("UseDeptId").SetAsString("01");
    set.Query().FieldByName("Weight").SetAsFloat(12);  // not a basic column
    QVERIFY(set.SaveBasic());
    set.Query().Post();
    // The department change is logged as UseDeptPath with old and new paths, not as the Id, and
    // Weight is neither logged nor stored by the basic save, so it stays null.
    QCOMPARE(DetailRows(), (QStringList{QStringLiteral("Status|在用|封存"),
                                        QStringLiteral("UseDeptPath|\\\\生产部\\一车间|\\\\后勤部")}));
    QCOMPARE(Text("select FldLabel from equiplogsdl where FldName='UseDeptPath'"), QStringLiteral("使用部门"));
    QCOMPARE(Text("select UseDeptId from equipments"), QStringLiteral("01"));
    QCOMPARE(ScalarInt("select count(*) from equipments where Weight is null"), 1);
    // Both counts are 2 because each of the two basic saves is logged once; the add is logged
    // under a different action name.
    QCOMPARE(ScalarInt("select count(*) from logs where Actname='修改设备基本信息' and Results='成功'"), 2);
    QCOMPARE(ScalarInt("select count(*) from equiplogs where EquipId=1 and Updateman='sa'"), 2);
}

void tst_AssetsSet::extendedSaveComparesItsOwnFields() {
    const int id = AddAsset("SB0001", "车床");
    TAssetsSet set;
    set.OpenById(id);
    set.Query().Edit();
    set.Query().FieldByName("Str7").SetAsString("七");
    set.Query().FieldByName("Remark").SetAsString("备注");
    QVERIFY(set.SaveExtended());
    set.Query().Post();
    // Changes to Str7 and Remark are stored but give no detail rows here.
    QCOMPARE(DetailRows(), QStringList());
    QCOMPARE(Text("select Str7 from equipments"), QStringLiteral("七"));
    QCOMPARE(Text("select Remark from equipments"), QStringLiteral("备注"));

    set.Query().Edit();
    set.Query().FieldByName("Weight").SetAsFloat(1500.5);
    set.Query().FieldByName("Float8").SetAsFloat(8);
    QVERIFY(set.SaveExtended());
    set.Query().Post();
    // Weight and Float8 were null before, so each detail row has an empty old value, and 1500.5 is
    // logged as typed.
    QCOMPARE(DetailRows(), (QStringList{QStringLiteral("Weight||1500.5"), QStringLiteral("Float8||8")}));
    QCOMPARE(ScalarInt("select count(*) from logs where Actname='修改设备扩展信息'"), 2);
}

void tst_AssetsSet::emptyValuesLoggedAsEmptyText() {
    const int id = AddAsset("SB0001", "车床");
    TAssetsSet set;
    set.OpenById(id);
    set.Query().Edit();
    set.Query().FieldByName("Status").SetAsString("在用");
    set.Query().FieldByName("Manufactory").Clear();
    QVERIFY(set.SaveBasic());
    set.Query().Post();
    // Null values, the old Status and the cleared Manufactory, are logged as empty text and never
    // as NULL.
    QCOMPARE(ScalarInt("select count(*) from equiplogsdl where OldValue is null or NewValue is null"), 0);
    QCOMPARE(ScalarInt("select count(*) from equiplogsdl where FldName='Status' and OldValue=''"), 1);
    QCOMPARE(ScalarInt("select count(*) from equiplogsdl where FldName='Manufactory' and NewValue=''"), 1);
}

void tst_AssetsSet::updateOfVanishedRecordFails() {
    const int id = AddAsset("SB0001", "车床");
    TAssetsSet set;
    set.OpenById(id);
    DB.ExecSQL("delete from equipments");
    set.Query().Edit();
    set.Query().FieldByName("Status").SetAsString("在用");
    // The row was deleted behind the open set, so the save fails without showing a message, is
    // logged as 失败, and still leaves one equiplogs header.
    QVERIFY(!set.SaveBasic());
    QCOMPARE(m_messages->Texts(), QStringList());
    QCOMPARE(ScalarInt("select count(*) from logs where Actname='修改设备基本信息' and Results='失败'"), 1);
    QCOMPARE(ScalarInt("select count(*) from equiplogs"), 1);
}

void tst_AssetsSet::exceptionRollsBackAndIsLogged() {
    const int id = AddAsset("SB0001", "车床");
    RefuseDetailRows(m_engine);
    TAssetsSet set;
    set.OpenById(id);
    set.Query().Edit();
    set.Query().FieldByName("Status").SetAsString("在用");
    // The refused detail insert fails the whole save: one message is requested, the header is
    // rolled back, and Status stays null in the table.
    QVERIFY(!set.SaveBasic());
    QCOMPARE(m_messages->Requests().size(), 1);
    QCOMPARE(ScalarInt("select count(*) from equiplogs"), 0);
    QCOMPARE(ScalarInt("select count(*) from equipments where Status is null"), 1);
    const QString details = Text("select Details from logs where Results='异常'");
    QVERIFY(m_messages->Last().contains(QStringLiteral("拒绝写入")));
    // The 异常 log Details begin with the shown message and end with the asset's field listing.
    QVERIFY(details.startsWith(m_messages->Last().trimmed()));
    QVERIFY(details.endsWith(QStringLiteral("设备名称 := 车床\r\n型号规格 := C6140")));
}

void tst_AssetsSet::saveAllInsertsAndUpdatesEveryColumn() {
    AddAsset("SB0001", "车床");
    TAssetsSet set;
    set.OpenById(-1);
    DataSet& d = set.Query();
    d.Append();
    // An Id of 0 on an appended row is replaced by the next stored Id, here 2, since one asset
    // already exists.
    d.FieldByName("Id").SetAsInteger(0);
    d.FieldByName("Code").SetAsString("SB0009");
    d.FieldByName("Float4").SetAsFloat(4.25);
    d.FieldByName("Float8").SetAsFloat(8.5);
    d.FieldByName("Date3").SetAsDateTime(QDateTime(QDate(2024, 2, 29), QTime()));
    d.FieldByName("Remark").SetAsString("多行\r\n备注");
    d.FieldByName("Configs").SetAsString("项目=数据");
    d.FieldByName("OriginalValue").SetAsFloat(99000);
    QVERIFY(set.SaveAll());
    QCOMPARE(d.State(), DataSetState::Browse);
    QCOMPARE(set.IdFld->AsInteger(), 2);
    QCOMPARE(Text("select Addman from equipments where Id=2"), QStringLiteral("sa"));
    TAssetsSet stored;
    stored.OpenById(2);
    const DataSet& s = stored.Query();
    QCOMPARE(s.FieldByName("Float4").AsFloat(), 4.25);
    QCOMPARE(s.FieldByName("Float8").AsFloat(), 8.5);
    // The leap day 2024-02-29 checks that Date3 survives the round trip through the database.
    QCOMPARE(s.FieldByName("Date3").AsDateTime().date(), QDate(2024, 2, 29));
    QCOMPARE(s.FieldByName("Remark").AsString(), QStringLiteral("多行\r\n备注"));
    QCOMPARE(s.FieldByName("Configs").AsString(), QStringLiteral("项目=数据"));
    QCOMPARE(s.FieldByName("OriginalValue").AsFloat(), 99000.0);

    d.Edit();
    d.FieldByName("Float8").SetAsFloat(1);
    QVERIFY(set.SaveAll());
    // The second call starts from Browse state and still only updates row 2, so the row count
    // stays 2 and no log other than the add is written.
    QVERIFY(set.SaveAll());  // a browsing row is put into edit state and saved again
    QCOMPARE(ScalarInt("select count(*) from equipments"), 2);
    QCOMPARE(ScalarInt("select count(*) from equipments where [Float8]=1 and Id=2"), 1);
    QCOMPARE(ScalarInt("select count(*) from logs where Actname<>'添加设备'"), 0);
}

void tst_AssetsSet::deleteRemovesEverythingHangingOnIt() {
    const int keep = AddAsset("SB0001", "车床");
    const int gone = AddAsset("SB0002", "铣床");
    // Each asset gets one row in every dependent table plus two partuse rows, one linked by
    // RepairId and one by CarecordId with dlId Id+10, e.g. 12 for asset 2.
    for (const int id : {keep, gone}) {
        const QString n = QString::number(id);
        DB.ExecSQL("insert into accessories(Id,EqiId,ProductName)values(" + n + "," + n + ",'卡盘')");
        DB.ExecSQL("insert into repairs(Id,EqiId)values(" + n + "," + n + ")");
        DB.ExecSQL("insert into partuse(dlId,RepairId)values(" + n + "," + n + ")");
        DB.ExecSQL("insert into careitems(ciId,ciAssetId)values(" + n + "," + n + ")");
        DB.ExecSQL("insert into carecords(crId,crAssetId)values(" + n + "," + n + ")");
        DB.ExecSQL("insert into partuse(dlId,CarecordId)values(" + QString::number(id + 10) + "," + n + ")");
        DB.ExecSQL("insert into equiplogs(Id,EquipId)values(" + n + "," + n + ")");
        DB.ExecSQL("insert into equiplogsdl(Id,LogId)values(" + n + "," + n + ")");
        DB.ExecSQL("insert into accidents(Id,AssetId)values(" + n + "," + n + ")");
        DB.ExecSQL("insert into changes(Id,AssetId)values(" + n + "," + n + ")");
    }
    TAssetsSet set;
    set.OpenById(gone);
    QVERIFY(set.DeleteCurrent());
    QVERIFY(set.Query().IsEmpty());
    for (const char* table : {"equipments", "accessories", "repairs", "careitems", "carecords", "equiplogs",
                              "equiplogsdl", "accidents", "changes"})
        QCOMPARE(ScalarInt(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))), 1);
    // Only the two partuse rows of the kept asset remain, and the smallest RepairId left is that
    // asset's Id.
    QCOMPARE(ScalarInt("select count(*) from partuse"), 2);
    QCOMPARE(ScalarInt("select min(RepairId) from partuse"), keep);
    QCOMPARE(Text("select Details from logs where Actname='删除设备' and Results='成功'"),
             QStringLiteral("\r\nID := 2\r\n设备编号 := SB0002\r\n设备名称 := 铣床\r\n型号规格 := C6140"
                            "\r\n制造厂家 := 沈阳机床"));
}

// rights is a comma-delimited list in which 119 grants editing; hoursAgo sets how old AddTime is,
// and a negative value puts it in the future.
void tst_AssetsSet::canEdit_data() {
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("dayEdit");
    QTest::addColumn<int>("hoursAgo");
    QTest::addColumn<bool>("editable");
    QTest::newRow("right, no day limit, old record") << ",119," << false << 24 * 400 << true;
    QTest::newRow("day limit, 23 hours") << ",119," << true << 23 << true;
    QTest::newRow("day limit, 25 hours") << ",119," << true << 25 << false;
    QTest::newRow("day limit, clock ahead") << ",119," << true << -2 << true;
    QTest::newRow("no right 119") << ",100,120," << false << 0 << false;
}

void tst_AssetsSet::canEdit() {
    QFETCH(QString, rights);
    QFETCH(bool, dayEdit);
    QFETCH(int, hoursAgo);
    QFETCH(bool, editable);
    const int id = AddAsset("SB0001", "车床");
    // AddTime is moved back hoursAgo hours; 25 hours is 90000 seconds, beyond the day limit, while
    // 23 hours is within it.
    DB.ExecSQL("update equipments set AddTime=:T",
               {DBParam("T", QDateTime::currentDateTime().addSecs(-3600 * hoursAgo))});
    // Login, rights and DayEdit are changed after the asset was added as "sa" and before the set
    // is opened.
    CurrentOperator.LoginId = "op";
    CurrentOperator.Rights = rights;
    Restrictions.DayEdit = dayEdit;
    TAssetsSet set;
    set.OpenById(id);
    QCOMPARE(set.CanEdit(), editable);
}

void tst_AssetsSet::codePrefix() {
    // With no prefix set, any code is accepted.
    QVERIFY(CheckCodePrefix("anything"));
    Restrictions.CodePrefix = "SB";
    QVERIFY(CheckCodePrefix("SB01"));
    QVERIFY(m_messages->Texts().isEmpty());
    // The prefix check is case sensitive, so "sb01" is refused and one message is shown.
    QVERIFY(!CheckCodePrefix("sb01"));
    QCOMPARE(m_messages->Last().trimmed(), QStringLiteral("编码不符合要求."));
}

LANYUE_ENGINE_TEST_MAIN(tst_AssetsSet)
#include "tst_assetsset.moc"
