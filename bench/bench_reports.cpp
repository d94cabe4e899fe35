// Printing the ledger's default list template for 10,000 machines: the template rendered over
// the rows, laid out on pages and written as PDF, against writing the same rows and columns as
// CSV in the same run. The preview shows its first pages from the first rows at once, lays the
// whole report out behind them and then paints it; both times are printed.
//
//   bench_reports [rows] [sqlite|postgresql]   (postgresql needs LANYUE_TEST_PG)

#include "LedgerBench.h"

#include "equipment/AssetsSet.h"
#include "reports/DefaultReports.h"
#include "reports/Rep.h"
#include "reports/ReportDocument.h"
#include "reports/ReportExport.h"
#include "ui/TableText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Fill(int rows) {
    DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
    DB.BeginTrans();
    for (int id = 1; id <= rows; ++id)
        DB.ExecSQL("insert into equipments(Id,Code,EqiName,PartNo,ClassA,Status,UseDeptId,FixPlace,OriginalValue,"
                   "BuyDate)values(:Id,:Code,'数控车床','CK6140','金切','在用','00','一号厂房',:Value,'2024-05-01')",
                   {DBParam("Id", id), DBParam("Code", QStringLiteral("SB%1").arg(id, 6, 10, QChar(u'0'))),
                    DBParam("Value", 1000.0 + id)});
    DB.CommitTrans();
}

QList<int> ShownColumns(const DataSet& assets) {
    QList<int> shown;
    for (const char* name : {"Code", "EqiName", "PartNo", "ClassA", "Status", "UseDeptPath", "FixPlace",
                             "BuyDate", "OriginalValue"})
        shown.append(assets.FieldByName(QString::fromLatin1(name)).Index());
    return shown;
}

// The preview paints on a high-resolution printer; a PDF one stands in for it.
void PaintAsPreview(const TReportDocument& report, const QString& fileName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageLayout(report.PageLayout());
    report.Paint(printer);
}

double Ms(QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        static char rows[] = "10000";
        static char* args[] = {argv[0], rows, nullptr};
        argv = args;
        argc = 2;
    }
    const auto bench = PrepareLedgerBench(argc, argv, Fill);
    if (!bench) return 0;
    TAssetsSet assets;
    assets.OpenByWhere();
    const QList<int> shown = ShownColumns(assets.Query());
    QTemporaryDir dir;

    QElapsedTimer timer;
    timer.start();
    QStringList titles;
    for (int field : shown) titles.append(assets.Query().Fields(field).DisplayLabel());
    QFile csv(dir.filePath(QStringLiteral("rows.csv")));
    if (!csv.open(QIODevice::WriteOnly)) return 1;
    csv.write(SeparatedText(assets.Query(), shown, titles, QStringLiteral(",")).toUtf8());
    csv.close();
    const double csvMs = Ms(timer);

    TProjRep rep;
    rep.BindDataSets({&assets.Query()});
    rep.SetShownFields(QStringLiteral("d0"), shown);
    timer.restart();
    TReportDocument report(ListTemplate(QStringLiteral("设备清单")), rep.Input());
    const double renderMs = Ms(timer);
    timer.restart();
    report.Layout();
    const double layoutMs = Ms(timer);
    timer.restart();
    PaintAsPreview(report, dir.filePath(QStringLiteral("preview.pdf")));
    const double paintMs = Ms(timer);
    timer.restart();
    ExportReport(report, TReportFormat::Pdf, dir.filePath(QStringLiteral("rows.pdf")));
    const double pdfMs = Ms(timer);

    // What the preview shows first: the first rows laid out and painted on their own, while
    // the whole report is laid out behind them.
    timer.restart();
    TReportDocument first(ListTemplate(QStringLiteral("设备清单")), rep.Input(), 200);
    first.Layout();
    PaintAsPreview(first, dir.filePath(QStringLiteral("first.pdf")));
    const double firstMs = Ms(timer);

    std::printf("rows %d, pages %d, %lld columns\n", assets.Query().RecordCount(), report.PageCount(),
                static_cast<long long>(shown.size()));
    std::printf("csv %.0f ms; render %.0f ms, layout %.0f ms, pages painted %.0f ms, pdf written %.0f ms\n",
                csvMs, renderMs, layoutMs, paintMs, pdfMs);
    std::printf("whole report ready for the preview after %.0f ms (render + layout + painting)\n",
                renderMs + layoutMs + paintMs);
    std::printf("first preview pages (%d) after %.0f ms\n", first.PageCount(), firstMs);
    std::printf("pdf (render + layout + write) / csv: %.1f (aim <= 400)\n",
                (renderMs + layoutMs + pdfMs) / std::max(csvMs, 0.001));
    std::printf("first preview pages / csv: %.1f (aim <= 20)\n", firstMs / std::max(csvMs, 0.001));
    return 0;
}
