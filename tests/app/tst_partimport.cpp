/*
 * Tests importing spare parts from a spreadsheet. Each test writes a sheet into a temporary
 * directory and drives the part import wizard to its preview with ToPreview. It then calls Next to
 * write the rows and checks the stored parts and the messages shown. init adds one stored part, Id
 * 41 numbered BJ041, which Id numbering and duplicate checks are measured against. The last two
 * tests go through the parts list's import command and the TImporting handler, restoring the
 * previous handler at the end.
 */
#include "AppDatabase.h"
#include "EngineTest.h"
#include "ImportSheets.h"
#include "MessageRecorder.h"
#include "ModalDialogs.h"

#include "data/RecordSet.h"
#include "reports/import/ImportCommands.h"
#include "reports/import/PartImportFrm.h"
#include "spares/PartLabels.h"
#include "spares/PartsInfoFrm.h"
#include "spares/PartsSet.h"
#include "ui/Importing.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <memory>

namespace {

// The heading PartLabel gives a part field, so sheets can be built with the headings the wizard
// matches; for S1 this is 备件编号, as systemLabelsAreMatched checks.
QString L(const char* field) {
    return PartLabel(QString::fromLatin1(field));
}

// A heading row of the S1, S2 and MinQty labels, then count parts. Part i gets number BJ(100+i),
// name 备件i and minimum i, so i=1 gives BJ101, 备件1, 1, and the sheet has count+1 rows.
Rows Parts(int count) {
    Rows rows{{L("S1"), L("S2"), L("MinQty")}};
    for (int i = 1; i <= count; ++i)
        rows.append({QStringLiteral("BJ%1").arg(100 + i), QStringLiteral("备件%1").arg(i),
                     QString::number(i)});
    return rows;
}

// Counts every row of the parts table through the shared ScratchSet, replacing whatever that set
// held before.
int StoredParts() {
    ScratchSet.Open(QStringLiteral("select count(*) from parts"));
    return ScratchSet.DataSet().Fields(0).AsInteger();
}

// The tool bar action captioned 从Excel导入..., or null when the tool bar has none; callers check its
// visibility themselves.
QAction* ImportCommand(const TListFrm& list) {
    for (QAction* action : list.ToolBar()->actions())
        if (action->text() == u"从Excel导入...") return action;
    return nullptr;
}

// Every stored column of the part with the number, by column name.
QVariantHash StoredPart(const QString& number) {
    ScratchSet.Open(QStringLiteral("select * from parts where S1=:S1"),
                    {DBParam(QStringLiteral("S1"), number)});
    const DataSet& data = ScratchSet.DataSet();
    QVariantHash columns;
    for (int i = 0; i < data.FieldCount(); ++i)
        columns.insert(data.Fields(i).FieldName().toLower(), data.Fields(i).Value());
    // An imported part and its catalogue copy differ only in Id and number, so both are dropped
    // before comparing. Keys are lowered so the comparison does not hang on the case of column
    // names.
    columns.remove(QStringLiteral("id"));
    columns.remove(QStringLiteral("s1"));
    return columns;
}

// The preview's row inserted as the catalogue's editor inserts a new part, under another number.
void InsertThroughCatalogue(TDataImporterFrm& wizard, int row, const QString& number) {
    TPartsSet parts;
    parts.OpenById(-1);
    DataSet& data = parts.Query();
    data.Append();
    for (int i = 0; i < wizard.Preview().FieldCount(); ++i) {
        const QString name = wizard.Preview().Fields(i).FieldName();
        // SheetRow is skipped; every other preview column is copied into the field of the same
        // name.
        if (name != u"SheetRow") data.FieldByName(name).SetValue(wizard.Preview().ValueAt(row, i));
    }
    data.FieldByName(QStringLiteral("S1")).SetAsString(number);
    // A blank minimum becomes 0 here, as the catalogue's editor gives it.
    if (parts.MinQtyFld->IsNull()) parts.MinQtyFld->SetAsFloat(0);
    QVERIFY(parts.InsertCurrent());
}

} // namespace

class tst_PartImport : public QObject {
    Q_OBJECT
public:
    explicit tst_PartImport(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void systemLabelsAreMatched();
    void idsFollowSheetOrder();
    void duplicateNumberIsRefusedBeforeWriting();
    void storedAsTheCatalogueStoresIt();
    void listCommandNeedsRight151();
    void listCommandOpensTheWizard();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
    QTemporaryDir m_dir;
};

void tst_PartImport::init() {
    // The callback stores part 41, BJ041, which idsFollowSheetOrder numbers on from and
    // duplicateNumberIsRefusedBeforeWriting clashes with.
    PrepareAppDatabase(m_engine, m_db, m_pub, [] {
        DB.ExecSQL("insert into parts(Id,S1,S2,MinQty)values(41,'BJ041','旧轴承',0)");
    });
}

void tst_PartImport::cleanup() {
    // Tests replace CurrentOperator, so the sa operator is loaded again after each one.
    CurrentOperator.Load("sa");
}

// "备件编号" and "备件名称" in the first row are matched without any choice by the user.
void tst_PartImport::systemLabelsAreMatched() {
    QCOMPARE(L("S1"), QStringLiteral("备件编号"));
    const Rows rows{{"备注", "备件名称", "备件编号"}, {"x", "轴承", "BJ900"}};
    TPartImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "parts_gb.csv", rows)));
    // Index 0 means no source, and the sheet's columns count from 1. 备件编号 is the third heading,
    // giving 3, and 备件名称 the second, giving 2. S3 is absent, so its index stays 0 and its preview
    // cell is empty.
    QCOMPARE(wizard.SourceBox(TargetRow(wizard, L("S1")))->currentIndex(), 3);
    QCOMPARE(wizard.SourceBox(TargetRow(wizard, L("S2")))->currentIndex(), 2);
    QCOMPARE(wizard.SourceBox(TargetRow(wizard, L("S3")))->currentIndex(), 0);
    QCOMPARE(Column(wizard.Preview(), 0, "S1"), QStringLiteral("BJ900"));
    QCOMPARE(Column(wizard.Preview(), 0, "S3"), QString());
}

// 100 parts into a catalogue whose largest Id is 41 get 42 to 141 in sheet order.
void tst_PartImport::idsFollowSheetOrder() {
    TPartImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "parts.xlsx", Parts(100))));
    MessageRecorder messages;
    // Next writes the preview into the parts table. The success message is matched with its
    // trailing tabs.
    wizard.Next();
    QVERIFY2(messages.Last().contains(QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t")),
             qPrintable(messages.Last()));
    ScratchSet.Open(QStringLiteral("select Id, S1, MinQty from parts where Id>41 order by Id"));
    DataSet& data = ScratchSet.DataSet();
    QCOMPARE(data.RecordCount(), 100);
    int id = 42;
    for (data.First(); !data.Eof(); data.Next(), ++id) {
        QCOMPARE(data.Fields(0).AsInteger(), id);
        // Id 42 holds the first sheet part, BJ101 with minimum 1, and Id 141 the last, BJ200 with
        // minimum 100.
        QCOMPARE(data.Fields(1).AsString(), QStringLiteral("BJ%1").arg(100 + id - 41));
        QCOMPARE(data.Fields(2).AsFloat(), double(id - 41));
    }
}

void tst_PartImport::duplicateNumberIsRefusedBeforeWriting() {
    // BJ500 repeats on sheet rows 2 and 4, counting the heading as row 1. bj041 on row 3 matches
    // the stored BJ041 apart from case.
    const Rows rows{{L("S1"), L("S2")}, {"BJ500", "甲"}, {"bj041", "乙"}, {"BJ500", "丙"}};
    TPartImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "dup.csv", rows)));
    MessageRecorder messages;
    wizard.Next();
    // The message names rows 3 and 4, the clash with the stored part and the repeat.
    QVERIFY2(messages.Last().contains(QStringLiteral("第3行")), qPrintable(messages.Last()));
    QVERIFY2(messages.Last().contains(QStringLiteral("第4行")), qPrintable(messages.Last()));
    // Only the fixture's part remains, so nothing of the sheet was written, not even the first
    // BJ500.
    QCOMPARE(StoredParts(), 1);
    // Preview row 1, bj041, carries a mark in column 0. Row 0, the first BJ500, does not.
    QVERIFY(!wizard.CellMark(1, 0).isEmpty());
    QVERIFY(wizard.CellMark(0, 0).isEmpty());
}

// Every column alike; a part without a stock minimum gets 0, as the editor gives it.
void tst_PartImport::storedAsTheCatalogueStoresIt() {
    const Rows rows{{L("S1"), L("S2"), L("S3"), L("F1"), L("ClassA"), L("Status"), L("MinQty")},
                    {"BJ801", "轴承", "6205", "12.5", "轴承", "正常", "10"},
                    {"BJ802", "皮带", "", "", "", "", ""}};
    TPartImportFrm wizard;
    QVERIFY(ToPreview(wizard, WriteSheet(m_dir, "alike.csv", rows)));
    MessageRecorder messages;
    wizard.Next();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    for (int row = 0; row < 2; ++row) {
        const QString number = Column(wizard.Preview(), row, "S1");
        // Each imported part is inserted again under its number with R in front, e.g. BJ801 as
        // RBJ801. Both stored rows must then agree in every column but Id and number.
        InsertThroughCatalogue(wizard, row, u'R' + number);
        QCOMPARE(StoredPart(number), StoredPart(u'R' + number));
    }
    QCOMPARE(StoredPart("BJ802").value("minqty").toDouble(), 0.0);
    // BJ802's minimum was blank in the sheet; it is stored as 0, not null.
    QVERIFY(!StoredPart("BJ802").value("minqty").isNull());
}

void tst_PartImport::listCommandNeedsRight151() {
    int runs = 0;
    // The handler counts its calls and, for the parts kind, inserts part 77 and reports success,
    // so the list's reload after an import shows. SetHandler hands back the handler it replaces.
    const auto previous = TImporting::SetHandler([&runs](TImportKind kind, QWidget*, int) {
        ++runs;
        if (kind != TImportKind::Parts) return false;
        DB.ExecSQL("insert into parts(Id,S1,S2,MinQty)values(77,'BJ077','新件',0)");
        return true;
    });
    // wang holds right 122 but not 151. The command is visible, yet it refuses with a message
    // naming 151 and never reaches the handler.
    CurrentOperator = TOperator();
    CurrentOperator.LoginId = QStringLiteral("wang");
    CurrentOperator.Rights = QStringLiteral(",122,");
    TPartsInfoFrm list;
    QAction* import = ImportCommand(list);
    QVERIFY(import && import->isVisible());
    // The list opens empty until the first search.
    QCOMPARE(list.Grid()->DataSet()->RecordCount(), 0);
    {
        MessageRecorder messages;
        import->trigger();
        QVERIFY2(messages.Last().contains(QStringLiteral("(151)")), qPrintable(messages.Last()));
        QCOMPARE(runs, 0);
    }
    // With 151 added, one trigger runs the handler once. The list, empty until then, holds every
    // stored part: 41 and the inserted 77.
    CurrentOperator.Rights = QStringLiteral(",122,151,");
    import->trigger();
    QCOMPARE(runs, 1);
    QCOMPARE(list.Grid()->DataSet()->RecordCount(), StoredParts());
    QCOMPARE(StoredParts(), 2);
    TImporting::SetHandler(previous);
}

void tst_PartImport::listCommandOpensTheWizard() {
    // With an empty handler the list shows no usable import command. InstallImporting then sets
    // the handler that opens the wizard; the WhenShown callback reads its title and rejects it.
    const auto previous = TImporting::SetHandler({});
    {
        TPartsInfoFrm list;
        QAction* import = ImportCommand(list);
        QVERIFY(!import || !import->isVisible());
    }
    InstallImporting();
    TPartsInfoFrm list;
    QString shown;
    WhenShown<TPartImportFrm>([&shown](TPartImportFrm& wizard) {
        shown = wizard.windowTitle();
        wizard.reject();
    });
    ImportCommand(list)->trigger();
    QCOMPARE(shown, QStringLiteral("导入"));
    TImporting::SetHandler(previous);
}

LANYUE_ENGINE_TEST_MAIN(tst_PartImport)
#include "tst_partimport.moc"
