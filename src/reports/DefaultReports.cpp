/*
 * Builds the program's built-in report templates as HTML with {{...}} tags and stores them in the
 * report table. The helpers return template text: a page setup line or {{!page}} tag, usually a
 * header and footer, then a body that repeats over the data sets d0 and d1. DefaultReports lists
 * every template with its group and title, and EnsureDefaultReports inserts them in one
 * transaction for groups that had none.
 */
#include "DefaultReports.h"

#include "ReportData.h"
#include "ReportTemplate.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "platform/dataset/DataSet.h"

#include <QSet>

namespace {

struct TGroupTitle {
    int Group;
    const char* Title;
};

// Each entry gets one template in DefaultReports: a bill for groups 127 to 129 and a list for the
// rest; group 1 also gets the asset card.
const TGroupTitle kListGroups[] = {
    {1, "设备清单"},         {100, "设备变更清单"},   {101, "设备维修清单"},     {102, "维修记录"},
    {103, "变更记录"},       {105, "设备统计"},       {106, "设备附件清单"},     {107, "附件统计"},
    {108, "备件清单"},       {111, "备件安装清单"},   {112, "备件维修清单"},     {113, "设备修改日志"},
    {116, "设备事故清单"},   {122, "事故分析"},       {123, "操作日志"},         {124, "事故记录"},
    {125, "保养点清单"},     {126, "保养记录清单"},   {127, "保养记录单"},       {128, "设备维修单"},
    {129, "备件申购单"},     {130, "备件申购单清单"}, {131, "备件消耗清单"},
};

const QString kTableStart = QStringLiteral(
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" style=\"font-size:9pt\">\n");

QString HeaderFooter(const QString& title) {
    // Only the title is filled in here, HTML-escaped; every {{...}} tag (company, print date,
    // operator, page numbers) is left in the text for the renderer.
    return QStringLiteral(
               "<!--header--><table width=\"100%\"><tr><td>{{u_Company}}</td>"
               "<td align=\"right\">%1</td></tr></table><hr><!--/header-->\n"
               "<!--footer--><hr><table width=\"100%\" style=\"font-size:8pt\"><tr>"
               "<td>打印日期: {{PrintDate}}　操作员: {{u_Operator}}</td>"
               "<td align=\"right\">第 {{Page}} 页 / 共 {{Pages}} 页</td></tr></table><!--/footer-->\n")
        .arg(title.toHtmlEscaped());
}

QString PageLine(QPageLayout::Orientation orientation) {
    TReportPageSetup page;
    page.Orientation = orientation;
    // The same 12 on every side; Line() gives the page setup as the template's first line.
    page.Margins = QMarginsF(12, 12, 12, 12);
    return page.Line() + u'\n';
}

QString Title(const QString& title) {
    return QStringLiteral("<h2 align=\"center\">%1</h2>\n").arg(title.toHtmlEscaped());
}

// Each d0 record becomes one card. The page break sits in a {{^First}} section, the photo
// paragraph in the Photo section, and FilledItems gives one label and value row per item.
QString AssetCard() {
    return PageLine(QPageLayout::Portrait) + HeaderFooter(QStringLiteral("设备卡片")) +
           QStringLiteral(
               "{{#d0}}\n"
               "<h2 align=\"center\" {{^First}}style=\"page-break-before:always\"{{/First}}>设备卡片</h2>\n"
               "<p><b>设备编号:</b> {{Code}}　<b>设备名称:</b> {{EqiName}}</p>\n"
               "<p><b>使用部门:</b> {{UseDeptPath}}</p>\n"
               "{{#Photo}}<p align=\"center\" style=\"margin-bottom:8px\"><img src=\"{{Photo}}\" width=\"280\"></p>"
               "{{/Photo}}\n") +
           kTableStart +
           QStringLiteral("{{#FilledItems}}<tr><th width=\"30%\" align=\"left\">{{Label}}</th><td>{{Value}}</td></tr>"
                          "{{/FilledItems}}\n</table>\n{{/d0}}\n");
}

// The first table lists d0's label and value pairs. The detail table below takes its headings from
// d1_columns and its rows from d1, each numbered by RowNo, followed by the d1 count and the
// signature lines.
QString Bill(const QString& title) {
    return PageLine(QPageLayout::Portrait) + HeaderFooter(title) + Title(title) +
           QStringLiteral("{{#d0}}\n") + kTableStart +
           QStringLiteral("{{#FilledItems}}<tr><th width=\"30%\" align=\"left\">{{Label}}</th><td>{{Value}}</td></tr>"
                          "{{/FilledItems}}\n</table>\n{{/d0}}\n<h3>明细</h3>\n") +
           kTableStart +
           QStringLiteral("<thead><tr><th>序号</th>{{#d1_columns}}<th>{{Label}}</th>{{/d1_columns}}</tr></thead>\n"
                          "{{#d1}}<tr><td>{{RowNo}}</td>{{#Cells}}<td>{{.}}</td>{{/Cells}}</tr>{{/d1}}\n"
                          "</table>\n<p>共 {{d1_count}} 项</p>\n"
                          "<p><br>经办人: ________　　审核人: ________　　批准人: ________　　日期: ________</p>\n");
}

bool IsBill(int group) {
    return group == 127 || group == 128 || group == 129;
}

bool GroupHasTemplates(int group) {
    // Runs on the shared ScratchSet, whose first field then holds the count.
    ScratchSet.Open(QStringLiteral("select count(*) as N from report where GrpId=:GroupId"),
                    {DBParam(QStringLiteral("GroupId"), group)});
    return ScratchSet.DataSet().Fields(0).AsInteger() > 0;
}

void Insert(const TDefaultReport& report) {
    // InsertNewKey hands the lambda the key to use as Id; the template text goes into Fr3File as
    // UTF-8 bytes through xDBParam.
    DB.InsertNewKey(QStringLiteral("report"), QStringLiteral("Id"), [&](int key) {
        return DB.ExecSQL(QStringLiteral("insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GroupId,:Title,:Fr3File)"),
                          {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("GroupId"), report.Group),
                           DBParam(QStringLiteral("Title"), report.Title)},
                          {xDBParam(QStringLiteral("Fr3File"), report.Content.toUtf8())});
    });
}

} // namespace

QString ListTemplate(const QString& title) {
    // Landscape, with headings from d0_columns and, for each d0 row, its RowNo and Cells, so one
    // template fits any list.
    return PageLine(QPageLayout::Landscape) + HeaderFooter(title) + Title(title) +
           QStringLiteral("<p>共 {{d0_count}} 条记录</p>\n") + kTableStart +
           QStringLiteral("<thead><tr><th>序号</th>{{#d0_columns}}<th>{{Label}}</th>{{/d0_columns}}</tr></thead>\n"
                          "{{#d0}}<tr><td>{{RowNo}}</td>{{#Cells}}<td>{{.}}</td>{{/Cells}}</tr>{{/d0}}\n</table>\n");
}

QString ListTemplateFor(const DataSet* d0, const QList<int>& shown, const QString& title) {
    // Without a data set this falls back to the generic list. Otherwise the columns are fixed from
    // ReportColumns: each label is escaped into a heading and each field name goes into its own
    // {{name}} tag.
    if (!d0) return ListTemplate(title);
    QString heads, cells;
    for (const Field* f : ReportColumns(*d0, shown)) {
        heads += QStringLiteral("<th>%1</th>").arg(f->DisplayLabel().toHtmlEscaped());
        cells += QStringLiteral("<td>{{%1}}</td>").arg(f->FieldName());
    }
    return PageLine(QPageLayout::Landscape) + HeaderFooter(title) + Title(title) +
           QStringLiteral("<p>共 {{d0_count}} 条记录</p>\n") + kTableStart +
           QStringLiteral("<thead><tr><th>序号</th>%1</tr></thead>\n{{#d0}}<tr><td>{{RowNo}}</td>%2</tr>{{/d0}}\n</table>\n")
               .arg(heads, cells);
}

// One machine a label: its QR code beside the code in large type and what identifies it.
QString SingleLabel(const char* size, int qr, int codePt, int textPt) {
    // Each arg fills every copy of the lowest marker left, so %2 sets the QR cell's width and the
    // image's width and height at once; the 50x30 label gets a 90 image, 9pt code and 6pt text.
    return QStringLiteral("{{!page size=%1 orientation=portrait margins=2,2,2,2}}\n"
                          "{{#d0}}\n"
                          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                          "{{^First}}style=\"page-break-before:always\"{{/First}}>\n"
                          "<tr><td width=\"%2\" valign=\"middle\"><img src=\"{{QR_Code}}\" width=\"%2\" "
                          "height=\"%2\"></td>\n"
                          "<td valign=\"top\"><p style=\"font-size:%3pt; font-weight:bold\">{{Code}}</p>\n"
                          "<p style=\"font-size:%4pt\">{{EqiName}}<br>{{PartNo}}<br>{{UseDeptPath}}<br>{{u_Company}}"
                          "</p></td></tr>\n</table>\n{{/d0}}\n")
        .arg(QString::fromLatin1(size)).arg(qr).arg(codePt).arg(textPt);
}

// An A4 sheet of labels three across and eight down (the cell padding sets the label's height);
// the rows of labels follow each other down the pages.
QString LabelSheet() {
    // Each d0_in3 entry becomes one table row, and each of its Rows becomes a cell a third of the
    // page wide.
    return QStringLiteral("{{!page size=A4 orientation=portrait margins=8,10,8,10}}\n"
                          "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"20\">\n"
                          "{{#d0_in3}}<tr>{{#Rows}}<td width=\"33%\" "
                          "style=\"border: 1px dashed #999999\">\n"
                          "<table cellspacing=\"0\" cellpadding=\"1\"><tr><td><img src=\"{{QR_Code}}\" width=\"84\" "
                          "height=\"84\"></td>\n"
                          "<td valign=\"top\"><b style=\"font-size:11pt\">{{Code}}</b><br>"
                          "<span style=\"font-size:7pt\">{{EqiName}}<br>{{PartNo}}<br>{{UseDeptPath}}<br>{{u_Company}}"
                          "</span></td></tr></table>\n"
                          "</td>{{/Rows}}</tr>{{/d0_in3}}\n</table>\n");
}

QList<TDefaultReport> DefaultReports() {
    QList<TDefaultReport> reports;
    for (const TGroupTitle& g : kListGroups) {
        const QString title = QString::fromUtf8(g.Title);
        // For group 1 the asset card is added before the list, and both carry group 1.
        if (g.Group == 1) reports.append({1, QStringLiteral("设备卡片"), AssetCard()});
        reports.append({g.Group, title, IsBill(g.Group) ? Bill(title) : ListTemplate(title)});
    }
    reports.append({kLabelGroup, QStringLiteral("设备标签 50×30"), SingleLabel("50x30", 90, 9, 6)});
    reports.append({kLabelGroup, QStringLiteral("设备标签 70×40"), SingleLabel("70x40", 125, 14, 8)});
    reports.append({kLabelGroup, QStringLiteral("A4 标签纸 3×8"), LabelSheet()});
    return reports;
}

int EnsureDefaultReports() {
    QSet<int> filled;
    int added = 0;
    TransactionGuard transaction(DB);
    for (const TDefaultReport& report : DefaultReports()) {
        // A group is checked only until it is added to filled; after that, its later templates are
        // inserted too. So group 1's card and list, and the three label templates, all go in
        // together, while a group that already had templates is skipped.
        if (!filled.contains(report.Group) && GroupHasTemplates(report.Group)) continue;
        filled.insert(report.Group);
        Insert(report);
        ++added;
    }
    transaction.Commit();
    // The count of templates inserted, 0 when every group already had some.
    return added;
}
