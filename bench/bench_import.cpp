// The equipment import of 10,000 machines from an .xlsx of the fixtures' shape (编号, 名称, 型号,
// 部门 by name, 状况, 购置日期, 原值, 备注): the wizard's conversion and write into a fresh
// database, against the same rows inserted through one prepared statement in one transaction
// into another fresh database in the same run.
//
//   bench_import [rows] [sqlite|postgresql]   (postgresql needs LANYUE_TEST_PG)

#include "MessageRecorder.h"
#include "TestDatabase.h"

#include "admin/AppLabels.h"
#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "equipment/DeptSet.h"
#include "equipment/SystatuSet.h"
#include "reports/import/AssetImportFrm.h"
#include "ui/TableText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The sheet's headings, paired by position with kFields, which names the equipments column each
// one fills.
const QStringList kTitles{"设备编号", "设备名称", "型号规格", "部门编码",
                          "设备状况", "购置日期", "设备原值", "备注"};
const QStringList kFields{"Code",   "EqiName", "PartNo",        "UseDeptId",
                          "Status", "BuyDate", "OriginalValue", "Remark"};
// Rows name departments 车间0 to 车间19 through i % kDepts, and FreshDatabase inserts the same 20
// names, so every row's department is found.
constexpr int kDepts = 20;

// One run only, no best-of: each wizard step moves it on, so a step cannot be repeated.
double Timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The workbook: text cells, the value as a number, departments by name.
void WriteWorkbook(int rows, const QString& path) {
    // Only OriginalValue is Float; every other field is String of width 50, so dates go into the
    // workbook as ISO text.
    DataSet data;
    for (const QString& name : kFields)
        data.AddField(name == u"OriginalValue" ? FieldKind::Float : FieldKind::String, name, 50);
    data.CreateDataSet();
    for (int i = 1; i <= rows; ++i) {
        data.Append();
        // Row 42 gets SB000042; six padded digits keep codes unique up to 999,999 rows.
        data.Fields(0).SetAsString(QStringLiteral("SB%1").arg(i, 6, 10, QChar(u'0')));
        data.Fields(1).SetAsString(QStringLiteral("数控车床%1").arg(i % 97));
        data.Fields(2).SetAsString(QStringLiteral("CK%1").arg(6100 + i % 50));
        data.Fields(3).SetAsString(QStringLiteral("车间%1").arg(i % kDepts));
        // Every seventh row is 停用, the rest 在用; one row in three carries a remark, the others an
        // empty one.
        data.Fields(4).SetAsString(i % 7 == 0 ? QStringLiteral("停用") : QStringLiteral("在用"));
        data.Fields(5).SetAsString(QDate(2015, 1, 1).addDays(i % 3000).toString(Qt::ISODate));
        data.Fields(6).SetAsFloat(1000.0 + i * 3.25);
        data.Fields(7).SetAsString(i % 3 == 0 ? QStringLiteral("一车间东侧") : QString());
        data.Post();
    }
    // Indexes 0 to 7, every field in order, matching kTitles.
    QList<int> fields;
    for (int i = 0; i < kFields.size(); ++i)
        fields.append(i);
    WriteXlsxTable(data, fields, kTitles, path);
}

// A fresh database with the schema, the departments and the loaded sets the wizard reads.
std::unique_ptr<TestDatabase> FreshDatabase(TestEngine engine) {
    auto database = std::make_unique<TestDatabase>(engine);
    CreateSchema(DB);
    // Department codes are the index padded to two digits, e.g. 7 gives "07" named 车间7.
    for (int d = 0; d < kDepts; ++d)
        DB.ExecSQL("insert into department(Code,Name)values(:C,:N)",
                   {DBParam("C", QStringLiteral("%1").arg(d, 2, 10, QChar(u'0'))),
                    DBParam("N", QStringLiteral("车间%1").arg(d))});
    // The loads follow the inserts so the loaded sets see all 20 departments.
    DeptSet.LoadAll();
    SystatuSet.Load();
    AppLabels = TAppLabels();
    CurrentOperator.Load(QStringLiteral("sa"));
    return database;
}

// Every field the wizard writes, and the preview's rows as they go into the table, Id first.
QStringList Targets(const DataSet& preview) {
    // SheetRow is left out, so the list holds only what goes into equipments; its order fixes the
    // bare insert's column order.
    QStringList names;
    for (int field = 0; field < preview.FieldCount(); ++field)
        if (preview.Fields(field).FieldName() != u"SheetRow")
            names.append(preview.Fields(field).FieldName());
    return names;
}

QList<QVariantList> Converted(DataSet& preview) {
    QList<int> fields;
    for (const QString& name : Targets(preview))
        fields.append(preview.FieldByName(name).Index());
    QList<QVariantList> rows;
    for (int row = 0; row < preview.RecordCount(); ++row) {
        // Each row starts with row + 1 as its Id, so preview row 0 is stored as Id 1, followed by
        // values in Targets order.
        QVariantList values{row + 1};
        for (const int field : fields)
            values.append(preview.ValueAt(row, field));
        rows.append(values);
    }
    return rows;
}

bool BareInsert(const QStringList& fields, const QList<QVariantList>& rows) {
    QSqlDatabase& connection = DB.Connection();
    QSqlQuery query(connection);
    // One ",?" per field after the leading ? for Id, e.g. 8 fields give eight ",?" and nine marks
    // in all.
    const QString marks = QStringLiteral(",?").repeated(int(fields.size()));
    if (!query.prepare(QStringLiteral("insert into equipments(Id,%1)values(?%2)")
                           .arg(fields.join(u','), marks)))
        return false;
    connection.transaction();
    for (const QVariantList& row : rows) {
        // Positional binding: index 0 is the Id, then the fields in Targets order.
        for (int i = 0; i < row.size(); ++i)
            query.bindValue(i, row[i]);
        // The first failing row prints its error and rolls back, so Stored finds no partial set.
        if (!query.exec()) {
            std::printf("bare insert: %s\n", qPrintable(query.lastError().text()));
            connection.rollback();
            return false;
        }
    }
    return connection.commit();
}

// Counts the rows in equipments; main checks it after each write against the requested row count.
int Stored() {
    ScratchSet.Open(QStringLiteral("select count(*) from equipments"));
    return ScratchSet.DataSet().Fields(0).AsInteger();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const TestEngine engine = argc > 2 && QByteArray(argv[2]) == "postgresql"
                                  ? TestEngine::PostgreSQL
                                  : TestEngine::SQLite;
    // A non-empty reason means the engine cannot be used; it is printed and the run ends with 1.
    const QString why = TestDatabase::Unavailable(engine);
    if (!why.isEmpty()) {
        std::printf("%s\n", qPrintable(why));
        return 1;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("machines.xlsx"));
    WriteWorkbook(rows, file);
    std::printf("engine %s, %d machines\n", qPrintable(EngineName(engine)), rows);

    std::unique_ptr<TestDatabase> database = FreshDatabase(engine);
    MessageRecorder messages;
    TAssetImportFrm wizard;
    wizard.FileEdit()->setText(file);
    // The first two Next calls cover pages 1 and 2, reading the workbook; they are timed but left
    // out of the ratio.
    const double read = Timed([&] {
        wizard.Next();
        wizard.Next();
    });
    const double convert = Timed([&] { wizard.Next(); });
    // Fields and values are taken from the preview after conversion and before the write, so the
    // bare insert stores exactly what the wizard stored.
    const QStringList fields = Targets(wizard.Preview());
    const QList<QVariantList> converted = Converted(wizard.Preview());
    const double write = Timed([&] { wizard.Next(); });
    // Success needs both an accepted dialog and every row stored.
    if (wizard.result() != QDialog::Accepted || Stored() != rows) {
        std::printf("the import failed: %s\n", qPrintable(messages.Last()));
        return 1;
    }

    // The first database is dropped before the second is made, so each write starts from an empty
    // table.
    database.reset();
    database = FreshDatabase(engine);
    bool inserted = false;
    const double bare = Timed([&] { inserted = BareInsert(fields, converted); });
    if (!inserted || Stored() != rows) return 1;

    std::printf("read the workbook (pages 1-2, not compared) %8.1f ms\n", read);
    std::printf("conversion (page 3)                         %8.1f ms\n", convert);
    std::printf("write (page 4)                              %8.1f ms\n", write);
    std::printf("bare prepared insert, one transaction       %8.1f ms\n", bare);
    // Reading is left out: e.g. 300 ms conversion plus 600 ms write against a 300 ms bare insert
    // gives 3.00, just at the aim.
    std::printf("import / bare insert: %.2f (aim <= 3)\n", (convert + write) / bare);
    return 0;
}
