/*
 * Each test runs once per fixture file listed by AddFiles and checks one stage of the import.
 * First the sheet reader must return kTitles and the rows of kSheet. Then the import wizard,
 * driven page by page with Next, must map each title to its own column and build the kConverted
 * preview. A final Next must store those rows in the equipments table. Text and Texts turn cells
 * of any type into strings, so all three sources compare against the same string tables.
 */
#include "AppDatabase.h"
#include "EngineTest.h"
#include "ImportSheets.h"
#include "MessageRecorder.h"

#include "data/RecordSet.h"
#include "platform/xls/SheetReader.h"
#include "reports/import/AssetImportFrm.h"

#include <QComboBox>

#include <memory>

// The same machines saved by a spreadsheet program as .xls, .xlsx and GB18030 text (see
// tests/fixtures/import/README.txt): whichever the user picks, the import must come out the same.

namespace {

// The header row the reader must return; the mapping page is also searched by these titles.
const QStringList kTitles{"设备编号", "设备名称", "型号规格", "部门编码",
                          "设备状况", "购置日期", "设备原值", "备注"};

// The sheet below its titles as the spreadsheet program shows it; row 4 is empty.
const Rows kSheet{
    {"SB1001", "数控车床", "CK6140", "生产部", "在用", "2024-03-15", "85000", "一车间"},
    {"SB1002", "立式铣床", "X5032", "维修部", "在用", "2023-11-02", "42000.5", ""},
    {"", "", "", "", "", "", "", ""},
    {"SB1003", "摇臂钻床", "Z3050", "生产部", "停用", "2024-02-30", "31000", "购置日期有误"},
    {"SB1004", "平面磨床", "M7130", "维修部", "在用", "2022-06-08", "27600", "二车间,东侧"}};

// The fields the titles name, in the same order.
const QStringList kFields{"Code",   "EqiName", "PartNo",        "UseDeptId",
                          "Status", "BuyDate", "OriginalValue", "Remark"};

// The preview (and the table after the import): departments by code, the bad date empty.
const Rows kConverted{
    {"SB1001", "数控车床", "CK6140", "00", "在用", "2024-03-15", "85000", "一车间"},
    {"SB1002", "立式铣床", "X5032", "01", "在用", "2023-11-02", "42000.5", ""},
    {"SB1003", "摇臂钻床", "Z3050", "00", "停用", "", "31000", "购置日期有误"},
    {"SB1004", "平面磨床", "M7130", "01", "在用", "2022-06-08", "27600", "二车间,东侧"}};

// QFINDTESTDATA looks the path up beside the test's source and binary and yields an empty string,
// with a warning, when nothing is found.
QString Fixture(const QString& name) {
    return QFINDTESTDATA(QStringLiteral("../fixtures/import/") + name);
}

// One data row per fixture, named after the file, so a failure names the file that broke it.
void AddFiles() {
    QTest::addColumn<QString>("file");
    for (const char* file : {"machines.xls", "machines.xlsx", "machines.csv"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

// A cell as text: numbers without a needless fraction, date cells as dates.
QString Text(const QVariant& value) {
    // Fifteen significant digits with 'g' drop a needless fraction: a double 85000.0 gives "85000"
    // and 42000.5 gives "42000.5", the same as the text file's cells.
    if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
    // A date cell read as a QDateTime keeps only its date, e.g. "2024-03-15".
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(Qt::ISODate);
    return value.toString().trimmed();
}

// values.value(i) yields an invalid QVariant past the end, whose text is empty, so a short row is
// padded with "" up to count cells.
QStringList Texts(const QVariantList& values, qsizetype count) {
    QStringList texts;
    for (qsizetype i = 0; i < count; ++i)
        texts.append(Text(values.value(i)));
    return texts;
}

// Reads by field name in kFields order, so the result lines up with kConverted whatever column
// order the preview uses.
QStringList PreviewRow(DataSet& preview, int row) {
    QVariantList values;
    for (const QString& name : kFields)
        values.append(preview.ValueAt(row, preview.FieldByName(name).Index()));
    return Texts(values, values.size());
}

// The imported machines as stored, Id first.
Rows Stored() {
    // Id>1 leaves out the machine already in the database; the imported rows are expected from Id
    // 2 on.
    ScratchSet.Open(QStringLiteral("select Id, %1 from equipments where Id>1 order by Id")
                        .arg(kFields.join(u',')));
    DataSet& data = ScratchSet.DataSet();
    Rows rows;
    for (data.First(); !data.Eof(); data.Next()) {
        QVariantList values;
        for (int i = 0; i < data.FieldCount(); ++i)
            values.append(data.Fields(i).IsNull() ? QVariant() : data.Fields(i).Value());
        rows.append(Texts(values, values.size()));
    }
    return rows;
}

} // namespace

class tst_ImportFixtures : public QObject {
    Q_OBJECT
public:
    explicit tst_ImportFixtures(TestEngine engine) : m_engine(engine) {}

private Q_SLOTS:
    void init();
    void readerGivesTheSheetAsShown_data() { AddFiles(); }
    void readerGivesTheSheetAsShown();
    void previewIsTheSameForEveryKind_data() { AddFiles(); }
    void previewIsTheSameForEveryKind();
    void importStoresTheSameMachines_data() { AddFiles(); }
    void importStoresTheSameMachines();

private:
    TestEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TPubFrm> m_pub;
};

// Each data row starts from a freshly prepared database; the department coded '01' is the code the
// preview expects for the second department name.
void tst_ImportFixtures::init() {
    PrepareAppDatabase(m_engine, m_db, m_pub, [] {
        OneMachine();
        DB.ExecSQL("insert into department(Code,Name)values('01','维修部')");
    });
}

void tst_ImportFixtures::readerGivesTheSheetAsShown() {
    QFETCH(QString, file);
    QString error;
    const auto reader = SheetReader::Open(Fixture(file), &error);
    QVERIFY2(reader, qPrintable(error));
    QStringList titles;
    QList<QVariantList> rows;
    QVERIFY2(reader->ReadSheet(0, &titles, &rows, &error), qPrintable(error));
    QCOMPARE(titles, kTitles);
    // The count includes the empty sheet row: the reader does not skip it, only the wizard does.
    QCOMPARE(rows.size(), kSheet.size());
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(Texts(rows[row], kTitles.size()), kSheet[row]);
}

void tst_ImportFixtures::previewIsTheSameForEveryKind() {
    QFETCH(QString, file);
    TAssetImportFrm wizard;
    wizard.FileEdit()->setText(Fixture(file));
    // Two Next calls move from the file page to the mapping page.
    wizard.Next();
    wizard.Next();
    QCOMPARE(wizard.PageIndex(), int(TDataImporterFrm::MappingPage));
    for (int column = 0; column < kTitles.size(); ++column) {
        const int row = TargetRow(wizard, kTitles[column]);
        QVERIFY2(row >= 0, qPrintable(kTitles[column]));
        // Each target must have picked, by its title, the sheet column at the same position, which
        // sits one entry further down its box than the column number.
        QCOMPARE(wizard.SourceBox(row)->currentIndex(), column + 1);
    }
    wizard.Next();
    DataSet& preview = wizard.Preview();
    // Four rows, not five: the empty sheet row is dropped.
    QCOMPARE(preview.RecordCount(), kConverted.size());
    for (int row = 0; row < kConverted.size(); ++row)
        QCOMPARE(PreviewRow(preview, row), kConverted[row]);
    // The empty sheet row 4 is skipped, yet the rows keep their numbers in the sheet.
    QCOMPARE(wizard.SheetRow(1), 3);
    // Titles fill sheet row 1, so preview rows 0, 1, 2 and 3 come from sheet rows 2, 3, 5 and 6.
    QCOMPARE(wizard.SheetRow(2), 5);
    const int date = preview.FieldByName("BuyDate").Index();
    QCOMPARE(preview.ValueAt(0, date).toDateTime().date(), QDate(2024, 3, 15));
    // 2024-02-30 is not a date, so the cell is left invalid; it is the one refused cell, and its
    // mark keeps the text that was refused.
    QVERIFY(!preview.ValueAt(2, date).isValid());
    QCOMPARE(wizard.RefusedCount(), 1);
    QVERIFY(wizard.CellMark(2, date).contains(QStringLiteral("2024-02-30")));
}

void tst_ImportFixtures::importStoresTheSameMachines() {
    QFETCH(QString, file);
    TAssetImportFrm wizard;
    // ToPreview brings the wizard to the preview page; the Next after it runs the import.
    QVERIFY(ToPreview(wizard, Fixture(file)));
    MessageRecorder messages;
    wizard.Next();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    Rows expected;
    for (int row = 0; row < kConverted.size(); ++row)
        expected.append(QStringList{QString::number(row + 2)} + kConverted[row]);
    QCOMPARE(Stored(), expected);
}

LANYUE_ENGINE_TEST_MAIN(tst_ImportFixtures)
#include "tst_importfixtures.moc"
