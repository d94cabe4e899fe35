/*
 * Drives the machine import wizard end to end against a real database engine, from file choice
 * through column mapping and preview to the write, and checks what lands in the equipments table.
 * Sheets are written to a temporary directory, and the wizard is stepped with Next and Back. A
 * MessageRecorder captures message boxes, and Stored or StoredMachine read the table back
 * afterwards. Subclasses of the wizard hook InsertRow to make the write fail at a set row, or to
 * let a second connection insert while the import runs. Each test starts from the database that
 * init seeds, and cleanup restores the global operator and restrictions that some tests change.
 */
#include "AppDatabase.h"
#include "EngineTest.h"
#include "ImportSheets.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "data/RecordSet.h"
#include "equipment/AssetLabels.h"
#include "equipment/AssetListFrm.h"
#include "equipment/AssetsSet.h"
#include "platform/xls/SheetReader.h"
#include "reports/import/AssetImportFrm.h"
#include "reports/import/ImportCommands.h"
#include "ui/Importing.h"
#include "ui/jtPopupMenu.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

// Turns a column name into the title the ledger shows for it, so the sheets use the same titles
// the wizard matches against.
QString L(const char* field) {
    return AssetLabel(QString::fromLatin1(field));
}

// Codes SB101, SB102, ... with a name each, under the ledger's own titles.
Rows Machines(int count) {
    // The first row is the title row; data rows follow, so data row i is sheet row i + 1.
    Rows rows{{L("Code"), L("EqiName"), L("Status")}};
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("SB%1").arg(100 + i), QStringLiteral("设备%1").arg(i),
                     QStringLiteral("在用")});
    return rows;
}

// Every stored column of the machine with the code, by column name.
QVariantHash StoredMachine(const QString& code) {
    // Column names are lower-cased before they are used as keys, so callers can look up "addman"
    // or "usedeptid" whatever case the engine reports.
    ScratchSet.Open(QStringLiteral("select * from equipments where Code=:Code"),
                    {DBParam(QStringLiteral("Code"), code)});
    const DataSet& data = ScratchSet.DataSet();
    QVariantHash columns;
    for (int i = 0; i < data.FieldCount(); ++i)
        columns.insert(data.Fields(i).FieldName().toLower(), data.Fields(i).Value());
    return columns;
}

// The preview's row saved as a new machine through the ledger's record set, under another code.
void SaveThroughLedger(TDataImporterFrm& wizard, int row, const QString& code) {
    TAssetsSet assets;
    // Opened on an id no machine has, so the set starts with no rows and Append adds the only one.
    assets.OpenById(-1);
    DataSet& data = assets.Query();
    data.Append();
    for (int i = 0; i < wizard.Preview().FieldCount(); ++i) {
        const QString name = wizard.Preview().Fields(i).FieldName();
        // SheetRow exists only in the preview and has no column in the table, so it is skipped.
        if (name != u"SheetRow") data.FieldByName(name).SetValue(wizard.Preview().ValueAt(row, i));
    }
    // The code is changed so that the ledger's save does not clash with the machine the import
    // already stored under the original code.
    assets.CodeFld->SetAsString(code);
    QVERIFY(assets.SaveAll());
}

// What the table holds, row by row, to compare before and after.
QStringList Stored() {
    // Ordered by Id, so two snapshots compare equal only if no row was added, removed or changed.
    ScratchSet.Open(QStringLiteral("select Id, Code, EqiName from equipments order by Id"));
    QStringList rows;
    DataSet& data = ScratchSet.DataSet();
    for (data.First(); !data.Eof(); data.Next())
        rows.append(data.Fields(0).AsString() + u'|' + data.Fields(1).AsString() + u'|' +
                    data.Fields(2).AsString());
    return rows;
}

// The write step refused: one message, naming the sheet row; nothing stored, no transaction left
// open, the wizard still on its preview.
void ExpectRefused(TDataImporterFrm& wizard, const QStringList& before, const QString& row,
                   QString* message = nullptr) {
    MessageRecorder messages;
    // Next on the preview page is the write step; exactly one message is expected, naming the row
    // that stopped the import.
    wizard.Next();
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY2(messages.Last().contains(row), qPrintable(messages.Last()));
    if (message) *message = messages.Last();
    QCOMPARE(Stored(), before);
    // A transaction left open would hold the rows back from the next test and keep locks on the
    // database, so the check catches a rollback that was skipped.
    QVERIFY(!DB.InTransaction());
    QCOMPARE(wizard.PageIndex(), int(TDataImporterFrm::PreviewPage));
}

// Fails on the fiftieth row with the database's own error, after writing the rows before it.
class FailingImport : public TAssetImportFrm {
protected:
    void InsertRow(const DataSet& rows) override {
        // The failing statement runs before the base insert, so record 50 is never written and
        // records 1 to 49 are already in the transaction when the error comes.
        if (rows.RecNo() == 50) DB.ExecSQL(QStringLiteral("insert into nosuchtable(Id)values(1)"));
        TAssetImportFrm::InsertRow(rows);
    }
};

// Another workstation adds a machine while the import is writing its tenth row.
class NeighbourImport : public TAssetImportFrm {
public:
    explicit NeighbourImport(const QString& connection) {
        // A second connection to the same database stands in for another workstation.
        m_other.Connect(connection);
        // The wait gives SQLite a short time for the import's lock to clear; after that the
        // neighbour's insert throws, and Refused keeps the message.
        m_other.SetBusyWait(300);
    }
    QString Refused;

protected:
    void InsertRow(const DataSet& rows) override {
        // The neighbour inserts before record 10 is written, so on a server records 1 to 9 already
        // hold Ids 42 to 50 and take the neighbour's Id 51 is left free.
        if (rows.RecNo() == 10) AddNeighbour();
        TAssetImportFrm::InsertRow(rows);
    }

private:
    void AddNeighbour() {
        try {
            // Id 51 is chosen to fall inside the range the import will use, to see whether the
            // import's keys step past it.
            m_other.ExecSQL(
                QStringLiteral("insert into equipments(Id,Code,EqiName)values(51,'XX051','别处')"));
        } catch (const Exception& e) {
            Refused = e.Message();
        }
    }

    TDatabase m_other;
};

} // namespace

class tst_AssetImport : public QObject {
    Q_OBJECT
public:
    explicit tst_AssetImport(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void exactLabelsArePreselected_data();
    void exactLabelsArePreselected();
    void blankMappingStaysEmpty();
    void idsFollowSheetOrder();
    void batchModifyChangesSelectedRowsOfFocusedColumn();
    void deleteRemovesSelectedRows();
    void failureOnRow50LeavesDatabaseAsBefore();
    void backFromPreviewConvertsAfresh();
    void anotherWorkstationWritesMeanwhile();
    void rowTheDatabaseRefusesUndoesTheImport();
    void storedAsTheLedgersOwnSave_data();
    void storedAsTheLedgersOwnSave();
    void duplicateCodeIsRefusedBeforeWriting_data();
    void duplicateCodeIsRefusedBeforeWriting();
    void datesAreReadInTheirUsualForms();
    void badDateIsKeptEmptyAndCounted();
    void emptyRowsAreSkipped();
    void missingFileKeepsFirstPage();
    void restrictedOperatorIsRespected();
    void templateHoldsCurrentLabels();
    void ledgerCommandNeedsRight121();
    void ledgerCommandOpensTheWizard();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
    QTemporaryDir m_dir;
};

void tst_AssetImport::init() {
    // Besides the common seed, machine 41 is added, so imported machines take Ids from 42 onward.
    // Department 01 is added as well, so department names in the sheets have a second code to
    // resolve to.
    PrepareAppDatabase(m_engine, m_db, m_pub, [] {
        OneMachine();
        DB.ExecSQL("insert into department(Code,Name)values('01','维修部')");
        DB.ExecSQL(
            "insert into equipments(Id,Code,EqiName,UseDeptId)values(41,'SB041','铣床','00')");
    });
}

void tst_AssetImport::cleanup() {
    // Some tests replace the current operator or the restrictions, which are globals, so both are
    // reset here to keep later tests unaffected.
    CurrentOperator.Load("sa");
    Restrictions = TOperatorRestrictions();
}

void tst_AssetImport::exactLabelsArePreselected_data() {
    // Each file is written as UTF-8 CSV, GB-encoded CSV or xlsx, to show that the title matching
    // works for each reader.
    QTest::addColumn<QString>("file");
    for (const char* file : {"utf8.csv", "gb.csv", "sheet.xlsx"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

// Titles equal to the ledger's labels are matched wherever they stand; others are not.
void tst_AssetImport::exactLabelsArePreselected() {
    QFETCH(QString, file);
    // Column 1 matches no label; column 2 is the name and column 3 the code. Column 4 is the name
    // with a trailing space, which must not match, because only exact titles count.
    const Rows rows{{QStringLiteral("备注说明"), L("EqiName"), L("Code"), L("EqiName") + u' '},
                    {QStringLiteral("x"), QStringLiteral("车床"), QStringLiteral("SB900"),
                     QStringLiteral("y")}};
    TAssetImportFrm wizard;
    wizard.FileEdit()->setText(WriteSheet(m_dir, file, rows));
    wizard.Next();
    wizard.Next();
    QCOMPARE(wizard.PageIndex(), int(TDataImporterFrm::MappingPage));
    const QList<std::pair<QString, int>> expected{
        {L("Code"), 3}, {L("EqiName"), 2}, {L("PartNo"), 0}, {L("Remark"), 0}};
    for (const auto& [label, index] : expected) {
        const int row = TargetRow(wizard, label);
        QVERIFY2(row >= 0, qPrintable(label));
        QCOMPARE(wizard.SourceBox(row)->currentIndex(), index);
    }
    // The empty choice plus the four sheet columns gives five entries.
    QCOMPARE(wizard.SourceBox(0)->count(), 5);
    wizard.Next();
    QCOMPARE(Column(wizard.Preview(), 0, "Code"), QStringLiteral("SB900"));
    QCOMPARE(Column(wizard.Preview(), 0, "EqiName"), QStringLiteral("车床"));
}

void tst_AssetImport::blankMappingStaysEmpty() {
    TAssetImportFrm wizard;
    const Rows rows{
        {L("Code"), L("EqiName"), L("PartNo")}, {"SB1", "甲", "型号1"}, {"SB2", "乙", "型号2"}};
    wizard.FileEdit()->setText(WriteSheet(m_dir, "blank.csv", rows));
    wizard.Next();
    wizard.Next();
    // Index 0 unmaps PartNo even though the sheet has a PartNo column with values in it.
    wizard.SourceBox(TargetRow(wizard, L("PartNo")))->setCurrentIndex(0);
    wizard.Next();
    QCOMPARE(wizard.Preview().RecordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        // An unmapped field stays null, not an empty string, while the other mapped columns are
        // still filled.
        QVERIFY(!wizard.Preview()
                     .ValueAt(row, wizard.Preview().FieldByName("PartNo").Index())
                     .isValid());
        QVERIFY(!Column(wizard.Preview(), row, "EqiName").isEmpty());
    }
}

void tst_AssetImport::idsFollowSheetOrder() {
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "hundred.xlsx", Machines(100))));
    MessageRecorder messages;
    // No answer is set on the recorder, so the success message is simply recorded while the import
    // finishes and the wizard closes as accepted.
    wizard.Next();
    QVERIFY2(messages.Last().contains(QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t")),
             qPrintable(messages.Last()));
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    ScratchSet.Open(
        QStringLiteral("select Id, Code, Status from equipments where Id>41 order by Id"));
    DataSet& data = ScratchSet.DataSet();
    QCOMPARE(data.RecordCount(), 100);
    // With 41 as the highest stored Id, sheet order gives Id 42 to the first machine, SB101, so Id
    // n carries code SB(100 + n - 41); for example Id 141 carries SB200.
    int id = 42;
    for (data.First(); !data.Eof(); data.Next(), ++id) {
        QCOMPARE(data.Fields(0).AsInteger(), id);
        QCOMPARE(data.Fields(1).AsString(), QStringLiteral("SB%1").arg(100 + id - 41));
        QCOMPARE(data.Fields(2).AsString(), QStringLiteral("在用"));
    }
}

void tst_AssetImport::batchModifyChangesSelectedRowsOfFocusedColumn() {
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "five.csv", Machines(5))));
    DataSet& preview = wizard.Preview();
    // The third argument sets the focused column, and BatchModify writes only that column in the
    // selected rows.
    SelectRows(wizard, {1, 3}, preview.FieldByName("Status").Index());
    QVERIFY(wizard.BatchModify(QStringLiteral("停用")));
    for (int row = 0; row < 5; ++row) {
        const bool selected = row == 1 || row == 3;
        QCOMPARE(Column(preview, row, "Status"),
                 selected ? QStringLiteral("停用") : QStringLiteral("在用"));
        QCOMPARE(Column(preview, row, "EqiName"), QStringLiteral("设备%1").arg(row + 1));
    }
    // A value the focused field cannot take changes nothing and says why.
    SelectRows(wizard, {0}, preview.FieldByName("Weight").Index());
    MessageRecorder messages;
    QVERIFY(!wizard.BatchModify(QStringLiteral("很重")));
    QCOMPARE(messages.Texts().size(), 1);
    QVERIFY(!preview.ValueAt(0, preview.FieldByName("Weight").Index()).isValid());
}

void tst_AssetImport::deleteRemovesSelectedRows() {
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "four.csv", Machines(4))));
    SelectRows(wizard, {0, 2}, 0);
    QAction* remove = nullptr;
    for (QAction* action : wizard.PreviewGrid()->PopupMenuJt()->actions())
        if (action->text() == u"删除") remove = action;
    QVERIFY(remove);
    // The first trigger is answered with Cancel, so the confirmation is shown but no row goes.
    MessageRecorder messages(QMessageBox::Cancel);
    remove->trigger();
    QCOMPARE(messages.Last(), QStringLiteral("确定要删除所选中的行吗?"));
    QCOMPARE(wizard.Preview().RecordCount(), 4);
    messages.SetAnswer(QMessageBox::Ok);
    remove->trigger();
    QCOMPARE(wizard.Preview().RecordCount(), 2);
    // Records 0 and 2 (SB101 and SB103) were selected, so SB102 and SB104 remain, in their order.
    QCOMPARE(Column(wizard.Preview(), 0, "Code"), QStringLiteral("SB102"));
    QCOMPARE(Column(wizard.Preview(), 1, "Code"), QStringLiteral("SB104"));
}

void tst_AssetImport::failureOnRow50LeavesDatabaseAsBefore() {
    const QStringList before = Stored();
    FailingImport wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "sixty.csv", Machines(60))));
    QString message;
    // Record 50 follows the title row, so the message should name sheet row 51. The message must
    // also say the work was undone.
    ExpectRefused(wizard, before, QStringLiteral("第 51 行"), &message);
    // ExpectRefused reports its failures through QCOMPARE and QVERIFY inside a helper, so the test
    // must check for them itself before going on.
    if (QTest::currentTestFailed()) return;
    QVERIFY2(message.contains(QStringLiteral("撤销")), qPrintable(message));
    // The preview keeps all 60 records after the failure, so the operator can correct it and write
    // again.
    QCOMPARE(wizard.Preview().RecordCount(), 60);
}

void tst_AssetImport::backFromPreviewConvertsAfresh() {
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "again.csv", Machines(3))));
    SelectRows(wizard, {0}, wizard.Preview().FieldByName("EqiName").Index());
    QVERIFY(wizard.BatchModify(QStringLiteral("改过")));
    // The Ok answer lets DeleteSelected go through its confirmation.
    MessageRecorder messages(QMessageBox::Ok);
    wizard.DeleteSelected();
    QCOMPARE(wizard.Preview().RecordCount(), 2);
    // On the preview page the next button carries the finish caption; Back restores the ordinary
    // next caption.
    QCOMPARE(wizard.NextButton()->text(), QStringLiteral("完成(&N)"));
    wizard.Back();
    QCOMPARE(wizard.NextButton()->text(), QStringLiteral("下一步(&N)"));
    // Clearing the Status mapping before converting again shows that the preview is rebuilt from
    // the sheet: the edit and the deletion are gone, and Status comes out empty.
    wizard.SourceBox(TargetRow(wizard, L("Status")))->setCurrentIndex(0);
    wizard.Next();
    QCOMPARE(wizard.Preview().RecordCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(Column(wizard.Preview(), row, "EqiName"), QStringLiteral("设备%1").arg(row + 1));
        QCOMPARE(Column(wizard.Preview(), row, "Status"), QString());
    }
}

// On a server the neighbour's machine is there at once and the import's keys go past it; a
// SQLite file keeps him waiting until the import is done. No row ever loses its key.
void tst_AssetImport::anotherWorkstationWritesMeanwhile() {
    NeighbourImport wizard(m_db->ConnectionString());
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "twenty.csv", Machines(20))));
    MessageRecorder messages;
    wizard.Next();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    // Every code SB101 to SB120 starts with SB1, so all 20 imported rows are counted, and nothing
    // the neighbour wrote is.
    QCOMPARE(ScalarInt(QStringLiteral("select count(*) from equipments where Code like 'SB1%'")),
             20);
    // Equal counts mean no two rows share an Id, whichever engine runs.
    QCOMPARE(ScalarInt(QStringLiteral("select count(distinct Id) from equipments")),
             ScalarInt(QStringLiteral("select count(*) from equipments")));
    if (m_engine == TestEngine::SQLite) {
        QVERIFY2(!wizard.Refused.isEmpty(), "the import's transaction let him in");
        // The neighbour was shut out, so the 20 imported rows hold Ids 42 to 61 without a gap.
        QCOMPARE(ScalarInt(QStringLiteral("select max(Id) from equipments")), 61);
    } else {
        QVERIFY2(wizard.Refused.isEmpty(), qPrintable(wizard.Refused));
        // The neighbour keeps 51. Record 10, SB110, takes 52, the next Id after it, showing that
        // the import reads the highest key again rather than counting on from 50.
        QCOMPARE(ScalarInt(QStringLiteral("select Id from equipments where Code='XX051'")), 51);
        QCOMPARE(ScalarInt(QStringLiteral("select Id from equipments where Code='SB110'")), 52);
    }
}

// A row the table itself refuses (here a unique column other than the key) is not taken for
// another workstation's key: the import stops there with the database's message.
void tst_AssetImport::rowTheDatabaseRefusesUndoesTheImport() {
    // The index is created only for this test, to make the table itself refuse a row.
    DB.ExecSQL("create unique index ix_import_str1 on equipments(Str1)");
    Rows rows = Machines(40);
    rows[0].append(L("Str1"));
    // Str1 is set to S(i mod 30), so data row 31 repeats the S1 of data row 1. That row is sheet
    // row 32, the first one the index refuses.
    for (int i = 1; i < rows.size(); ++i) rows[i].append(QStringLiteral("S%1").arg(i % 30));
    const QStringList before = Stored();
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "refused.csv", rows)));
    QString message;
    ExpectRefused(wizard, before, QStringLiteral("第 32 行"), &message);
    // The database's own message names the column, which shows that its error reached the operator
    // unchanged.
    QVERIFY2(message.contains(QStringLiteral("str1"), Qt::CaseInsensitive), qPrintable(message));
}

void tst_AssetImport::storedAsTheLedgersOwnSave_data() {
    QTest::addColumn<QString>("deptCondition");
    QTest::addColumn<QString>("emptyDeptStored");
    QTest::newRow("any department") << QString() << QString();
    // With this restriction an empty department is expected to be stored as 01, the first code in
    // the operator's list; with no restriction it stays empty.
    QTest::newRow("restricted") << " and UseDeptId in ('01','02')" << "01";
}

// Each imported machine is stored as the ledger stores a new one: who added it, the server's
// time, an empty department as the operator's first, every other column alike.
void tst_AssetImport::storedAsTheLedgersOwnSave() {
    QFETCH(QString, deptCondition);
    QFETCH(QString, emptyDeptStored);
    DB.ExecSQL("insert into department(Code,Name)values('02','生产部')");
    Restrictions.DeptCondition = deptCondition;
    const Rows rows{{L("Code"), L("EqiName"), L("UseDeptId"), L("Status"), L("BuyDate"),
                     L("OriginalValue"), L("Remark"), L("Float4"), L("Str1"), L("Date1")},
                    {"SB801", "车床", "维修部", "在用", "2024-03-15", "85000.5", "东侧", "1.25",
                     "甲", "2020-01-02"},
                    {"SB802", "铣床", "", "停用", "", "", "", "", "", ""}};
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "alike.csv", rows)));
    // The second is subtracted and added at either end, so that a timestamp stored at whole-second
    // precision still falls inside the window.
    const QDateTime before = DB.ServerNow().addSecs(-1);
    MessageRecorder messages;
    wizard.Next();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    const QDateTime after = DB.ServerNow().addSecs(1);
    for (int row = 0; row < 2; ++row) {
        const QString code = Column(wizard.Preview(), row, "Code");
        // The same preview row is saved through the ledger under an R-prefixed code, so that the
        // two stored rows can be compared column by column.
        SaveThroughLedger(wizard, row, u'R' + code);
        QVariantHash imported = StoredMachine(code);
        QVariantHash saved = StoredMachine(u'R' + code);
        QCOMPARE(imported.value("addman").toString(), CurrentOperator.LoginId);
        const QDateTime added = imported.value("addtime").toDateTime();
        QVERIFY2(added >= before && added <= after, qPrintable(added.toString(Qt::ISODate)));
        // Id, code and add time are bound to differ between the two rows, so they are left out;
        // every other column, including the add operator, must match.
        for (const char* own : {"id", "code", "addtime"}) {
            imported.remove(own);
            saved.remove(own);
        }
        QCOMPARE(imported, saved);
    }
    // The sheet named a department by its name; the stored value is the code of department 01 that
    // init inserted.
    QCOMPARE(StoredMachine("SB801").value("usedeptid").toString(), QStringLiteral("01"));
    QCOMPARE(StoredMachine("SB802").value("usedeptid").toString(), emptyDeptStored);
}

void tst_AssetImport::duplicateCodeIsRefusedBeforeWriting_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("markedRow");
    QTest::newRow("stored") << "SB500"
                            << "sb001" << 1;
    QTest::newRow("twice in the sheet") << "SB500"
                                        << "SB500" << 1;
    // The third case keeps the codes distinct but leaves the second name blank, so the blank name
    // is what gets refused.
    QTest::newRow("name missing") << "SB500"
                                  << "SB501" << 1;
}

void tst_AssetImport::duplicateCodeIsRefusedBeforeWriting() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, markedRow);
    // This holds only for the third case: in the first the second code starts with sb, and in the
    // second the codes are equal.
    const bool nameMissing = first != second && !second.startsWith(u"sb");
    const Rows rows{{L("Code"), L("EqiName")},
                    {first, "甲"},
                    {second, nameMissing ? "" : "乙"},
                    {"SB502", "丙"}};
    const QStringList before = Stored();
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "dup.csv", rows)));
    // markedRow 1 is the second data record, which is sheet row 3. Its cell is marked, while the
    // records on either side stay unmarked.
    ExpectRefused(wizard, before, QStringLiteral("第3行"));
    if (QTest::currentTestFailed()) return;
    const int field = wizard.Preview().FieldByName(nameMissing ? "EqiName" : "Code").Index();
    QVERIFY(!wizard.CellMark(markedRow, field).isEmpty());
    QVERIFY(wizard.CellMark(0, field).isEmpty());
    QVERIFY(wizard.CellMark(2, field).isEmpty());
}

void tst_AssetImport::datesAreReadInTheirUsualForms() {
    // An .xlsx number in a date field is Excel's serial day: 45366 is 2024-03-15.
    DataSet typed;
    typed.AddField(FieldKind::String, "Code", 10);
    typed.AddField(FieldKind::String, "EqiName", 10);
    typed.AddField(FieldKind::Float, "BuyDate");
    typed.CreateDataSet();
    typed.Append();
    typed.Fields(0).SetAsString("SB601");
    typed.Fields(1).SetAsString("甲");
    typed.Fields(2).SetAsFloat(45366);
    typed.Post();
    const QString xlsx = m_dir.filePath("serial.xlsx");
    // The third title is given as literal text rather than through L, and still has to map to
    // BuyDate.
    WriteXlsxTable(typed, {0, 1, 2}, {L("Code"), L("EqiName"), QStringLiteral("购置日期")}, xlsx);
    TAssetImportFrm serial;
    QVERIFY(ToPreview(serial, xlsx));
    QCOMPARE(serial.Preview().FieldByName("BuyDate").AsDateTime().date(), QDate(2024, 3, 15));

    // The three text forms are ISO with dashes, slashes without leading zeros, and a form with
    // year, month and day marks.
    const Rows rows{{L("Code"), L("EqiName"), "购置日期"},
                    {"SB602", "乙", "2024-03-15"},
                    {"SB603", "丙", "2024/3/5"},
                    {"SB604", "丁", "2024年3月6日"}};
    TAssetImportFrm text;
    QVERIFY(ToPreview(text, WriteSheet(m_dir, "dates.csv", rows)));
    const int field = text.Preview().FieldByName("BuyDate").Index();
    const QList<QDate> expected{{2024, 3, 15}, {2024, 3, 5}, {2024, 3, 6}};
    for (int row = 0; row < 3; ++row)
        QCOMPARE(text.Preview().ValueAt(row, field).toDateTime().date(), expected[row]);
    // Every form parsed, so no cell was refused.
    QCOMPARE(text.RefusedCount(), 0);
}

void tst_AssetImport::badDateIsKeptEmptyAndCounted() {
    // The first row's date does not exist because February has no 30th; the second row's weight is
    // text in a numeric column. Each is a refused cell.
    const Rows rows{{L("Code"), L("EqiName"), "购置日期", "重量(kg)"},
                    {"SB701", "甲", "2024-02-30", "12"},
                    {"SB702", "乙", "2024-03-01", "很重"}};
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "bad.csv", rows)));
    DataSet& preview = wizard.Preview();
    const int date = preview.FieldByName("BuyDate").Index();
    const int weight = preview.FieldByName("Weight").Index();
    QCOMPARE(preview.RecordCount(), 2);
    QVERIFY(!preview.ValueAt(0, date).isValid());
    QCOMPARE(preview.ValueAt(0, weight).toDouble(), 12.0);
    QVERIFY(!preview.ValueAt(1, weight).isValid());
    // One bad cell in each of the two rows gives 2; the mark keeps the original text, so the
    // operator can see what was rejected.
    QCOMPARE(wizard.RefusedCount(), 2);
    QVERIFY(wizard.CellMark(0, date).contains(QStringLiteral("2024-02-30")));
    QVERIFY(wizard.CellMark(1, weight).contains(QStringLiteral("很重")));
    QVERIFY(wizard.CellMark(1, date).isEmpty());
    QVERIFY(wizard.RefusedNote()->text().contains(u'2'));
    // Filling a refused cell takes its mark away.
    SelectRows(wizard, {1}, weight);
    // Writing a valid number clears that cell's mark and lowers the count to 1. The bad date is
    // left, and it does not stop the import.
    QVERIFY(wizard.BatchModify(QStringLiteral("8.5")));
    QCOMPARE(wizard.RefusedCount(), 1);
    QVERIFY(wizard.CellMark(1, weight).isEmpty());
    MessageRecorder messages;
    wizard.Next();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    ScratchSet.Open(QStringLiteral("select BuyDate, Weight from equipments where Code='SB701'"));
    // The refused date is stored as null, while the valid weight from the same row is kept.
    QVERIFY(ScratchSet.DataSet().Fields(0).IsNull());
    QCOMPARE(ScratchSet.DataSet().Fields(1).AsFloat(), 12.0);
}

void tst_AssetImport::emptyRowsAreSkipped() {
    const Rows rows{
        {L("Code"), L("EqiName")}, {"SB801", "甲"}, {"", ""}, {" ", ""}, {"SB802", "乙"}};
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "gaps.xlsx", rows)));
    QCOMPARE(wizard.Preview().RecordCount(), 2);
    // The second record keeps its place in the sheet: the title is row 1, SB801 row 2, the blanks
    // rows 3 and 4, so SB802 is row 5.
    QCOMPARE(wizard.SheetRow(1), 5);
}

void tst_AssetImport::missingFileKeepsFirstPage() {
    TAssetImportFrm wizard;
    const QString file = m_dir.filePath("none.xls");
    wizard.FileEdit()->setText(file);
    MessageRecorder messages;
    wizard.Next();
    QCOMPARE(messages.Last(), QStringLiteral("\r\n源文件%1不存在,请检查.").arg(file));
    // The wizard does not leave its first page, so Back stays disabled.
    QCOMPARE(wizard.PageIndex(), int(TDataImporterFrm::PrepPage));
    QVERIFY(!wizard.BackButton()->isEnabled());
}

// Columns hidden from the operator are not offered; a department he may not see is refused,
// as is a code without his prefix.
void tst_AssetImport::restrictedOperatorIsRespected() {
    Restrictions.PartnoVisible = false;
    Restrictions.DeptCondition = QStringLiteral(" and UseDeptId='00'");
    Restrictions.CodePrefix = QStringLiteral("SB");
    const Rows rows{{L("Code"), L("EqiName"), L("UseDeptId"), L("PartNo")},
                    {"SB901", "甲", "00", "X1"},
                    {"SB902", "乙", "维修部", "X2"},
                    {"QT903", "丙", "生产部", "X3"}};
    const QStringList before = Stored();
    TAssetImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "restricted.csv", rows)));
    // With PartNo hidden, it gets no mapping row (TargetRow gives -1) and no preview field, even
    // though the sheet has a PartNo column.
    QCOMPARE(TargetRow(wizard, L("PartNo")), -1);
    QVERIFY(!wizard.Preview().FindField("PartNo"));
    // Department names in the sheet are turned into codes during conversion; row 1 resolves to 01,
    // which the condition excludes.
    QCOMPARE(Column(wizard.Preview(), 1, "UseDeptId"), QStringLiteral("01"));
    QCOMPARE(Column(wizard.Preview(), 2, "UseDeptId"), QStringLiteral("00"));
    MessageRecorder messages;
    wizard.Next();
    // Both faults are reported together in one message: sheet row 3 for its department and sheet
    // row 4 for a code without the SB prefix.
    QVERIFY2(messages.Last().contains(QStringLiteral("第3行")), qPrintable(messages.Last()));
    QVERIFY2(messages.Last().contains(QStringLiteral("第4行")), qPrintable(messages.Last()));
    QVERIFY(!messages.Last().contains(QStringLiteral("第2行")));
    QCOMPARE(Stored(), before);
    // Removing records 1 and 2 leaves only SB901, which passes every restriction, so one machine
    // is added.
    SelectRows(wizard, {1, 2}, 0);
    wizard.DeleteSelected();
    wizard.Next();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QCOMPARE(Stored().size(), before.size() + 1);
}

void tst_AssetImport::templateHoldsCurrentLabels() {
    // The template is written under the directory this variable names, so the test keeps it inside
    // its temporary directory.
    qputenv("LANYUE_HOME", m_dir.path().toUtf8());
    QString opened;
    // SetOpener returns the opener it replaces; this one records the path instead of opening a
    // program, and the old opener is put back at the end.
    const auto previous = TDataImporterFrm::SetOpener([&opened](const QString& path) {
        opened = path;
        return true;
    });
    TAssetImportFrm wizard;
    wizard.OpenTemplate();
    QVERIFY(QFileInfo::exists(opened));
    QString error;
    auto reader = SheetReader::Open(opened, &error);
    QVERIFY2(reader, qPrintable(error));
    QStringList titles;
    QList<QVariantList> rows;
    QVERIFY(reader->ReadSheet(0, &titles, &rows, &error));
    QCOMPARE(titles.value(0), L("Code"));
    // The template carries one title per importable column, starting with the code, plus one
    // sample row.
    QCOMPARE(titles.size(), 49);
    QCOMPARE(rows.size(), 1);
    // The template goes through the wizard as it stands.
    QVERIFY(ToPreview(wizard, opened));
    QCOMPARE(wizard.RefusedCount(), 0);

    // An opener that returns false stands for a machine with no program that can open the file.
    TDataImporterFrm::SetOpener([](const QString&) { return false; });
    MessageRecorder messages;
    wizard.OpenTemplate();
    QVERIFY(messages.Last().contains(QStringLiteral("没有找到可以打开")));
    TDataImporterFrm::SetOpener(previous);
    qunsetenv("LANYUE_HOME");
}

void tst_AssetImport::ledgerCommandNeedsRight121() {
    int runs = 0;
    // The handler stands in for the import: each run is counted, and for the asset kind it inserts
    // a machine, so a reload of the ledger shows up as one extra row.
    const auto previous = TImporting::SetHandler([&runs](TImportKind kind, QWidget*, int) {
        ++runs;
        if (kind != TImportKind::Assets) return false;
        DB.ExecSQL(
            "insert into equipments(Id,Code,EqiName,UseDeptId)values(77,'SB077','刨床','00')");
        return true;
    });
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    // The rights are a comma-separated list; without 121 the command stays visible but refuses,
    // naming the right it needs.
    CurrentOperator.Rights = QStringLiteral(",118,");
    TAssetListFrm ledger;
    QAction* import = nullptr;
    for (QAction* action : ledger.EditMenu()->actions())
        if (action->text() == u"从Excel导入") import = action;
    QVERIFY(import && import->isVisible());
    const int shown = ledger.Assets().Query().RecordCount();
    {
        MessageRecorder messages;
        import->trigger();
        QVERIFY2(messages.Last().contains(QStringLiteral("(121)")), qPrintable(messages.Last()));
        QCOMPARE(runs, 0);
    }
    CurrentOperator.Rights = QStringLiteral(",118,121,");
    import->trigger();
    QCOMPARE(runs, 1);
    // The ledger reloads its rows after a successful import, so it shows one more row.
    QCOMPARE(ledger.Assets().Query().RecordCount(), shown + 1);
    TImporting::SetHandler(previous);
}

void tst_AssetImport::ledgerCommandOpensTheWizard() {
    // With no handler installed, the ledger must not offer the import command, or must at least
    // hide it.
    const auto previous = TImporting::SetHandler({});
    {
        TAssetListFrm ledger;
        for (QAction* action : ledger.EditMenu()->actions())
            QVERIFY(action->text() != u"从Excel导入" || !action->isVisible());
    }
    InstallImporting();
    TAssetListFrm ledger;
    QAction* import = nullptr;
    for (QAction* action : ledger.EditMenu()->actions())
        if (action->text() == u"从Excel导入") import = action;
    QVERIFY(import && import->isVisible());
    QString shown;
    // The wizard runs modally, so the callback reads its title and closes it; otherwise trigger
    // would not return.
    WhenShown<TAssetImportFrm>([&shown](TAssetImportFrm& wizard) {
        shown = wizard.windowTitle();
        wizard.reject();
    });
    import->trigger();
    QCOMPARE(shown, QStringLiteral("导入"));
    TImporting::SetHandler(previous);
}

LANYUE_ENGINE_TEST_MAIN(tst_AssetImport)
#include "tst_assetimport.moc"
