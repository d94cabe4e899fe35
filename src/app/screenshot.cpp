// Renders one of the program's windows with demonstration data to a PNG, so that screens can
// be checked by eye: lanyue_screenshot <window> <file.png>. scripts/screenshot runs it under
// Xvfb. Windows: grid, sort, filter, export, config, controls, upgrade, upgradeconfig, backup,
// dirpicker, cleardata, bugger, feedback, tips, about, docs, weblink, programlink, and Qt's own
// boxes as the program shows them: messagebox, filedialog, calendar, inputbox; help; the part
// usage windows: repairbill, carebill, partuseeditor, partustail; printing: reporter (the report
// list of the ledger), reportdesigner, and printed pages: reportcard, repairbill-print, the
// labels label50, label70 and labelsheet; the
// equipment import wizard's four pages: import1, import2, import3, import4.

#include "data/DBConfigFrm.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/DatabaseSetup.h"
#include "data/jtLib.h"
#include "admin/Company.h"
#include "admin/Operator.h"
#include "equipment/AssetsSet.h"
#include "equipment/DeptSet.h"
#include "maintenance/CarecordBillFrm.h"
#include "maintenance/RepairBillFrm.h"
#include "platform/dataset/DataSet.h"
#include "support/AboutFrm.h"
#include "support/BuggerFrm.h"
#include "support/FeedbackFrm.h"
#include "support/TipsFrm.h"
#include "reports/Doc.h"
#include "spares/PartuseEditorFrm.h"
#include "spares/PartuseLines.h"
#include "spares/PartustailReportFrm.h"
#include "reports/DocsFrm.h"
#include "reports/DefaultReports.h"
#include "reports/Link.h"
#include "reports/Rep.h"
#include "reports/ReportDesignerFrm.h"
#include "reports/ReportDocument.h"
#include "reports/ReporterFrm.h"
#include "reports/ToolEditorFrm.h"
#include "reports/import/AssetImportFrm.h"
#include "ui/ADlgFrm.h"
#include "ui/Application.h"
#include "ui/BasicFrm.h"
#include "ui/ClearDataFrm.h"
#include "ui/DBUpgradeFrm.h"
#include "ui/DataExporterFrm.h"
#include "ui/DirPickerFrm.h"
#include "ui/FilterFrm.h"
#include "ui/FrmBackup.h"
#include "ui/HelpWindow.h"
#include "ui/SortFrm.h"
#include "ui/TableText.h"
#include "ui/jtComboBox.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>

namespace {

// Declares six fields and loads 40 demonstration rows between BeginLoad and EndLoad. LoadRow takes
// the values by position, so each row must follow the order in which the fields were added.
void FillDemo(DataSet& data) {
    data.AddField(FieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("编号"));
    data.AddField(FieldKind::String, QStringLiteral("Code"), 20, true, QStringLiteral("设备编号"));
    data.AddField(FieldKind::String, QStringLiteral("EqiName"), 50, true, QStringLiteral("设备名称"));
    data.AddField(FieldKind::String, QStringLiteral("Status"), 20, true, QStringLiteral("状态"));
    data.AddField(FieldKind::DateTime, QStringLiteral("BuyDate"), -1, true, QStringLiteral("购置日期"));
    data.AddField(FieldKind::Float, QStringLiteral("OrigValue"), -1, true, QStringLiteral("原值"));
    const QStringList names{QStringLiteral("数控车床"), QStringLiteral("立式铣床"), QStringLiteral("摇臂钻床"),
                            QStringLiteral("平面磨床"), QStringLiteral("加工中心")};
    const QStringList statuses{QStringLiteral("在用"), QStringLiteral("闲置"), QStringLiteral("维修")};
    data.BeginLoad();
    std::vector<QVariant> row(6);
    for (int i = 1; i <= 40; ++i) {
        // For i = 7 this gives Code SB000007 (the number padded to six digits), the name at index
        // 7 % 5 = 2 and the status at index 7 % 3 = 1. The purchase date lies 37 × 7 days after
        // the base day, and the value is 12500 + 731.5 × 7 = 17620.5.
        row = {i, QStringLiteral("SB%1").arg(i, 6, 10, QLatin1Char('0')), names[i % names.size()],
               statuses[i % statuses.size()], QDateTime(QDate(2009, 1, 6).addDays(37 * i), QTime(0, 0)),
               12500.0 + 731.5 * i};
        data.LoadRow(row);
    }
    data.EndLoad();
}

// A ledger-like grid over the demonstration set. It has a summed value footer and one selected
// row, so the screenshot shows a selection.
QWidget* GridWindow(DataSet& data) {
    auto* window = new TBasicFrm;
    window->setWindowTitle(QStringLiteral("设备台账"));
    auto* layout = new QVBoxLayout(window);
    auto* grid = new TjtDBGrid(window);
    grid->SetDataSet(&data);
    grid->SumFooter(QStringLiteral("OrigValue"));
    // Column 3 is Status. Rows with the third status of the list are painted red: those with i % 3
    // == 2, such as Id 2, 5 and 8. The other rows get an invalid colour. The lambda holds data by
    // reference, which stays valid because main keeps the set alive until after the window is
    // deleted.
    grid->SetRowColor([&data](int row) {
        return data.ValueAt(row, 3).toString() == QStringLiteral("维修") ? QColor(Qt::red) : QColor();
    });
    layout->addWidget(grid);
    grid->selectRow(2);
    window->resize(900, 520);
    return window;
}

// A dialog whose body is a form, and the form.
std::pair<TADlgFrm*, QFormLayout*> FormDialog(const QString& title) {
    auto* dialog = new TADlgFrm;
    dialog->setWindowTitle(title);
    // The form is parented to the dialog's body, so rows added to the returned layout appear
    // inside the dialog.
    return {dialog, new QFormLayout(dialog->Body())};
}

// A form with each of the program's input editors holding a sample value; the date picker keeps
// its default.
QWidget* ControlsWindow() {
    auto [dialog, form] = FormDialog(QStringLiteral("输入控件"));
    auto* number = new TjtEdit;
    number->SetEditType(etNumber);
    number->setText(QStringLiteral("1234.5"));
    auto* name = new TjtEdit;
    name->setText(QStringLiteral("数控车床"));
    auto* status = new TjtComboBox;
    status->addItems({QStringLiteral("在用"), QStringLiteral("闲置"), QStringLiteral("维修")});
    auto* date = new TjtDateTimePicker;
    form->addRow(QStringLiteral("设备名称"), name);
    form->addRow(QStringLiteral("原值"), number);
    form->addRow(QStringLiteral("状态"), status);
    form->addRow(QStringLiteral("购置日期"), date);
    // Without a window manager nothing activates the window; the focused input shows aqua.
    QTimer::singleShot(100, name, [dialog, name] {
        QApplication::setActiveWindow(dialog);
        name->setFocus(Qt::OtherFocusReason);
    });
    return dialog;
}

// Writes the same upgrade script into the upgrade table under three versions before the upgrade
// window is built. Ids 1, 2 and 3 go to 2.40, 2.30 and 2.20 in that order.
void StoreDemoScripts() {
    const QString script = QStringLiteral(
        "lanyue-2.40.db\nattach database '%dir/lanyue-2.40.db' as old\n// 设备台账\n"
        "delete from assets\ninsert into assets select * from old.assets\nmsg:设备台账已升级");
    int id = 0;
    for (const QString& version : {QStringLiteral("2.40"), QStringLiteral("2.30"), QStringLiteral("2.20")})
        DB.Execute(QStringLiteral("insert into upgrade (Id, Version, SqlText) values (:Id, :Version, :Sql)"),
                   {DBParam(QStringLiteral("Id"), ++id), DBParam(QStringLiteral("Version"), version),
                    DBParam(QStringLiteral("Sql"), script)});
}

QWidget* UpgradeWindow(TDBUpgradeFrm::Mode mode) {
    StoreDemoScripts();
    auto* window = new TDBUpgradeFrm(mode, nullptr, QStringLiteral("2.30"));
    // Only Upgrade mode preselects the version box's first entry; Config mode leaves the box as
    // the window set it.
    if (mode == TDBUpgradeFrm::Mode::Upgrade) window->VersionBox()->setCurrentIndex(0);
    return window;
}

QWidget* DocsWindow() {
    // Inserts four document records before the list window is built: the first title appears twice
    // and all records share one source path.
    for (const char* title : {"设备操作规程", "车间平面布置图", "供应商名录", "设备操作规程"}) {
        TDoc doc;
        doc.Title = QString::fromUtf8(title);
        doc.Source = QStringLiteral("/home/lanyue/docs/a.pdf");
        doc.Insert();
    }
    return new TDocsFrm;
}

QWidget* LinkEditor(bool web) {
    // Static, so the link outlives this function and the editor built over it. Both link windows
    // use it, and each call overwrites every field. The web variant stores TLink::WebFile and an
    // address as parameters; the program variant stores an executable path and no parameters.
    static TLink link;
    link.Id = 1;
    link.Title = web ? QStringLiteral("厂内网站") : QStringLiteral("记事本");
    link.File = web ? TLink::WebFile : QStringLiteral("/usr/bin/gedit");
    link.Parameters = web ? QStringLiteral("https://www.example.com/") : QString();
    link.Note = web ? QStringLiteral("公司内部网页") : QStringLiteral("打开文本编辑器");
    return new TToolEditorFrm(link);
}

QWidget* ErrorBox() {
    // A critical box with Yes and No buttons, whose text is the sample error as
    // TApplication::ExceptionText formats it.
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("澜岳设备管理系统"),
                                TApplication::ExceptionText(QStringLiteral("磁盘已满,无法写入数据库文件")),
                                QMessageBox::Yes | QMessageBox::No);
    return box;
}

QWidget* FileDialog(const QString& folder) {
    // Creates three empty picture files in the folder so the dialog's filter has matches to list.
    // Each QFile closes when it goes out of scope at the end of its loop pass.
    for (const char* name : {"车床照片.jpg", "铣床照片.png", "设备铭牌.bmp"}) {
        QFile picture(QDir(folder).filePath(QString::fromUtf8(name)));
        picture.open(QIODevice::WriteOnly);
    }
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("选择图片"), folder,
                                   QStringLiteral("图片 (*.jpg *.png *.bmp)"));
    // The Qt-drawn dialog is used instead of the platform's, so it is an ordinary widget that can
    // be grabbed.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->resize(720, 460);
    return dialog;
}

// Shows a date picker with its calendar pop-up open, using mouse events sent 300 ms after the
// event loop starts.
QWidget* CalendarPopup() {
    auto [window, form] = FormDialog(QStringLiteral("日期"));
    auto* picker = new TjtDateTimePicker;
    picker->setDate(QDate(2026, 3, 9));
    form->addRow(QStringLiteral("购置日期"), picker);
    // The pop-up opens as a click on the picker's arrow opens it.
    QTimer::singleShot(300, picker, [picker] {
        // The arrow point is 6 pixels inside the right edge and halfway down; for a 120 × 24
        // picker that is (114, 12).
        const QPoint arrow(picker->width() - 6, picker->height() / 2);
        const QPoint global = picker->mapToGlobal(arrow);
        // Both events go straight to the picker at the arrow point: first a move, then a
        // left-button press. No release is sent.
        QMouseEvent move(QEvent::MouseMove, arrow, global, Qt::NoButton, {}, {});
        QApplication::sendEvent(picker, &move);
        QMouseEvent press(QEvent::MouseButtonPress, arrow, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(picker, &press);
    });
    return window;
}

QWidget* InputBox() {
    auto* box = new QInputDialog;
    box->setWindowTitle(QStringLiteral("澜岳设备管理系统"));
    box->setLabelText(QStringLiteral("请输入升级到的版本号:"));
    box->setTextValue(QStringLiteral("2.45"));
    return box;
}

// A machine with a repair and a care record of today, each using two parts.
void PutUsage() {
    // A single current date-time is bound as :d in both the repair and the care record, so both
    // carry the same moment.
    const TDBParameters now{DBParam(QStringLiteral("d"), QDateTime::currentDateTime())};
    DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
    // The department set is reloaded after the insert so that code reading DeptSet sees the new
    // department.
    DeptSet.LoadAll();
    CurrentOperator.Load(QStringLiteral("sa"));
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,PartNo,Manufactory,UseDeptId,FixPlace,Functionary,"
               "ClassA)values(1,'SB000001','数控车床','CK6140','沈阳机床厂','00','一号厂房','刘师傅','金切')");
    DB.ExecSQL("insert into parts(Id,S1,S2,S3,Status)values(1,'ZC-6204','深沟球轴承','6204','在用')");
    DB.ExecSQL("insert into parts(Id,S1,S2,S3,Status)values(2,'MF-35','骨架油封','35x52x7','在用')");
    DB.ExecSQL("insert into repairs(Id,EqiId,SendDate,Handman,Trouble,RepairClass)"
               "values(1,1,:d,'张三','主轴异响, 温升过快','机械')", now);
    DB.ExecSQL("insert into careitems(ciId,ciAssetId,ciCarename,ciFixedays,ciCareworks)"
               "values(1,1,'主轴箱换油',90,'放净旧油, 清洗滤网, 加注新油')");
    DB.ExecSQL("insert into carecords(crId,crAssetId,crItemId,crCaredate,crCareman,crCaretents)"
               "values(1,1,1,:d,'李四','换油并更换油封')", now);
    // Three part lines are stored: part 1 (qty 2) and part 2 (qty 1) on repair 1, and part 2 (qty
    // 2) on care record 1. Each line names either a RepairId or a CarecordId.
    DB.ExecSQL("insert into partuse(dlId,RepairId,PartId,Qty,dlNote)values(1,1,1,2,'主轴前轴承')");
    DB.ExecSQL("insert into partuse(dlId,RepairId,PartId,Qty)values(2,1,2,1)");
    DB.ExecSQL("insert into partuse(dlId,CarecordId,PartId,Qty)values(3,1,2,2)");
    InstallPartuseLines();
}

// Fills the usage data and opens record 1 in the bill. Bill must be default-constructible and have
// an OpenKey that takes the key.
template <class Bill> QWidget* UsageBill() {
    PutUsage();
    auto* bill = new Bill;
    bill->OpenKey(1);
    return bill;
}

QWidget* PartuseEditor() {
    PutUsage();
    TPartindlInput input;
    input.Part.Id = 1;
    input.Part.S1 = QStringLiteral("ZC-6204");
    input.Part.S2 = QStringLiteral("深沟球轴承");
    input.Part.S3 = QStringLiteral("6204");
    input.Qty = 2;
    input.Note = QStringLiteral("主轴前轴承");
    return new TPartuseEditorFrm(input, nullptr);
}

// A few machines of two workshops, the company and the default report templates.
void PutMachines() {
    Company.CompanyName = QStringLiteral("重庆澜岳机械厂");
    DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
    // Department codes 0000 and 0001 are the two workshops that the machines below use as
    // UseDeptId.
    DB.ExecSQL("insert into department(Code,Name)values('0000','一车间')");
    DB.ExecSQL("insert into department(Code,Name)values('0001','二车间')");
    DeptSet.LoadAll();
    CurrentOperator.Load(QStringLiteral("sa"));
    // Each row lists code, name, model, maker, department code and class, in the order m[0] to
    // m[5] are bound below.
    const char* machines[][6] = {
        {"SB000001", "数控车床", "CK6140", "沈阳机床厂", "0000", "金切"},
        {"SB000002", "立式铣床", "X5032", "北京第一机床厂", "0000", "金切"},
        {"SB000003", "摇臂钻床", "Z3050", "中捷机床", "0001", "金切"},
        {"SB000004", "平面磨床", "M7130", "杭州机床厂", "0001", "磨削"},
        {"SB000005", "空气压缩机", "LG-10/8", "开山压缩机", "0001", "动力"},
    };
    int id = 0;
    // A braced list is evaluated left to right, so Id takes the incremented id and Value uses that
    // same id. Machine 1 is worth 86000 + 12500 = 98500, machine 5 is worth 148500.
    for (const auto& m : machines)
        DB.ExecSQL(QStringLiteral("insert into equipments(Id,Code,EqiName,PartNo,Manufactory,UseDeptId,ClassA,Status,"
                                  "FixPlace,Functionary,OriginalValue,BuyDate)values(:Id,:Code,:Name,:PartNo,:Factory,"
                                  ":Dept,:Class,'在用','一号厂房','刘师傅',:Value,'2019-05-20')"),
                   {DBParam(QStringLiteral("Id"), ++id), DBParam(QStringLiteral("Code"), QString::fromUtf8(m[0])),
                    DBParam(QStringLiteral("Name"), QString::fromUtf8(m[1])),
                    DBParam(QStringLiteral("PartNo"), QString::fromUtf8(m[2])),
                    DBParam(QStringLiteral("Factory"), QString::fromUtf8(m[3])),
                    DBParam(QStringLiteral("Dept"), QString::fromUtf8(m[4])),
                    DBParam(QStringLiteral("Class"), QString::fromUtf8(m[5])),
                    DBParam(QStringLiteral("Value"), 86000.0 + 12500 * id)});
    // The report templates must exist before ReportId looks them up by group and title.
    EnsureDefaultReports();
}

// Returns the Id in the first row of the report selected by group and title. It reuses the shared
// ScratchSet, so a later query there replaces this result.
int ReportId(int group, const QString& title) {
    ScratchSet.Open(QStringLiteral("select Id from report where GrpId=:G and Title=:T"),
                    {DBParam(QStringLiteral("G"), group), DBParam(QStringLiteral("T"), title)});
    return ScratchSet.DataSet().Fields(0).AsInteger();
}

// The ledger's machines bound as d0, as the ledger prints them; lives as long as the program.
TProjRep& LedgerJob() {
    // Both the asset set and the job are allocated and never freed, so the reference handed to
    // windows stays valid.
    auto* assets = new TAssetsSet;
    assets->OpenByWhere();
    auto* rep = new TProjRep;
    rep->BindDataSets({&assets->Query()});
    QList<int> shown;
    // Each name is turned into its column index in the query, and SetShownFields receives the
    // indexes in the order of the names.
    for (const char* name : {"Code", "EqiName", "PartNo", "ClassA", "Status", "UseDeptPath", "Manufactory", "BuyDate"})
        shown.append(assets->Query().FieldByName(QString::fromLatin1(name)).Index());
    rep->SetShownFields(QStringLiteral("d0"), shown);
    return *rep;
}

// A report list for group 1 over the ledger job, with designing allowed.
QWidget* ReporterWindow() {
    PutMachines();
    auto* window = new TReporterFrm;
    window->SetReper(&LedgerJob());
    window->SetGroupId(1);
    window->SetCanDesign(true);
    return window;
}

QWidget* DesignerWindow() {
    PutMachines();
    TProjRep& rep = LedgerJob();
    // The designer opens on the template that ReportId finds in group 1, loaded into the job.
    rep.LoadTemplate(ReportId(1, QStringLiteral("设备清单")));
    return new TReportDesignerFrm(rep);
}

// Paints a 320 × 220 picture in memory and returns it as PNG bytes: a vertical gradient, a rounded
// box and a caption at the bottom.
QByteArray DemoPhoto() {
    QImage image(320, 220, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(0x9c, 0xc3, 0xe6));
    sky.setColorAt(1, QColor(0x5b, 0x7f, 0xa6));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(0x44, 0x4c, 0x56));
    painter.drawRoundedRect(40, 90, 240, 90, 8, 8);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("设备照片"));
    // The painter is ended before the image is encoded, so no painting is still active on it while
    // it is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The first page of a template printed over the job, as the preview shows it.
QWidget* PrintedPage(const QString& content, const TRep& rep) {
    // The document is laid out before a page is rendered. Page 0 at 96 dpi becomes the label's
    // pixmap, and the label is sized to fit it.
    TReportDocument report(content, rep.Input());
    report.Layout();
    auto* page = new QLabel;
    page->setPixmap(QPixmap::fromImage(report.PageImage(0, 96)));
    page->resize(page->sizeHint());
    return page;
}

QWidget* CardPage() {
    PutMachines();
    TProjRep& rep = LedgerJob();
    // Only the first row gets a photo; every other row returns an empty array.
    rep.SetRowPhoto([](int row) { return row == 0 ? DemoPhoto() : QByteArray(); });
    rep.LoadTemplate(ReportId(1, QStringLiteral("设备卡片")));
    return PrintedPage(rep.Content(), rep);
}

// A label template over the ledger's machines: its first page, at the label's own size and
// enlarged so that a screen shows it readably.
QWidget* LabelPage(const QString& title) {
    PutMachines();
    TProjRep& rep = LedgerJob();
    rep.LoadTemplate(ReportId(kLabelGroup, title));
    TReportDocument report(rep.Content(), rep.Input());
    report.Layout();
    auto* page = new QLabel;
    // Pages narrower than 100 mm are rendered at 300 dpi and wider ones at 96. A 50 mm label
    // becomes about 50 / 25.4 × 300 ≈ 591 pixels wide; an A4 sheet of 210 mm becomes about 794.
    const int dpi = report.PageLayout().fullRect(QPageLayout::Millimeter).width() < 100 ? 300 : 96;
    page->setPixmap(QPixmap::fromImage(report.PageImage(0, dpi)));
    page->resize(page->sizeHint());
    return page;
}

QWidget* RepairBillPage() {
    PutUsage();
    DB.ExecSQL("delete from partuse where dlId=2");
    Company.CompanyName = QStringLiteral("重庆澜岳机械厂");
    EnsureDefaultReports();
    TRepairBillFrm bill;
    bill.OpenKey(1);
    // Prepare is an optional hook, run only when set, before the bill's data sets are bound to the
    // job.
    if (bill.Printing().Prepare) bill.Printing().Prepare();
    // A local job is enough: the page is turned into a pixmap before the bill and job go out of
    // scope.
    TProjRep rep;
    rep.BindDataSets(bill.Printing().DataSets);
    rep.LoadTemplate(ReportId(128, QStringLiteral("设备维修单")));
    return PrintedPage(rep.Content(), rep);
}

// New machines of two workshops as a purchase list gives them; the third was bought on a day
// that does not exist, so the preview refuses that cell.
QString WriteNewMachines(const QString& folder) {
    QList<QStringList> rows;
    // The first row is the header. Each row string is split on '|' into cells before the rows are
    // written as a spreadsheet in the folder.
    for (const char* row : {"设备编号|设备名称|型号规格|部门编码|设备状况|购置日期|设备原值",
                            "SB000101|数控车床|CK6150|0000|在用|2024-03-15|128000",
                            "SB000102|立式加工中心|VMC850|0000|在用|2024-01-08|365000",
                            "SB000103|外圆磨床|M1432|0001|在用|2024-02-30|96500",
                            "SB000104|螺杆空压机|LG-7.5/8|0001|闲置|2023-11-20|42000",
                            "SB000105|台式钻床|Z4116|0001|在用|2023-09-02|3800"})
        rows.append(QString::fromUtf8(row).split(u'|'));
    const QString path = QDir(folder).filePath(QStringLiteral("新购设备.xlsx"));
    WriteXlsxCells(rows, path);
    return path;
}

// The equipment import wizard over the new machines, moved on to the page.
QWidget* ImportWizard(const QString& folder, int page) {
    PutMachines();
    auto* wizard = new TAssetImportFrm;
    // The path is shown with the platform's separators, as a user would type it.
    wizard->FileEdit()->setText(QDir::toNativeSeparators(WriteNewMachines(folder)));
    // Calls Next until the wizard reaches the wanted page. If a call leaves the page index
    // unchanged, the wizard refused to move and the loop stops, so the window shows the page where
    // it stopped.
    for (int shown = wizard->PageIndex(); shown < page; shown = wizard->PageIndex()) {
        wizard->Next();
        if (wizard->PageIndex() == shown) break;
    }
    // The refused purchase date lies to the right of the empty columns; the user scrolls to it.
    if (page == TDataImporterFrm::PreviewPage) {
        TjtDBGrid* grid = wizard->PreviewGrid();
        const int column = wizard->Preview().FieldByName(QStringLiteral("BuyDate")).Index();
        // Row 2 is the third machine, the one with the date that does not exist. The scroll waits
        // 200 ms, until the shown grid has been laid out.
        QTimer::singleShot(200, grid, [grid, column] {
            grid->scrollTo(grid->model()->index(2, column), QAbstractItemView::PositionAtCenter);
        });
    }
    return wizard;
}

} // namespace

int main(int argc, char* argv[]) {
    // A plain QApplication rather than TApplication, but with the program's Chinese texts switched
    // on.
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("澜岳设备管理系统"));
    TApplication::UseChineseTexts();
    // Both the window name and the output file are required; otherwise the usage goes to stderr
    // and the exit code is 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: lanyue_screenshot grid|sort|filter|export|config|controls|upgrade|"
                             "upgradeconfig|backup|dirpicker|cleardata|bugger|feedback|tips|about|docs|"
                             "weblink|programlink|messagebox|filedialog|calendar|inputbox|help|repairbill|"
                             "carebill|partuseeditor|partustail|reporter|reportdesigner|reportcard|"
                             "repairbill-print|label50|label70|labelsheet|import1|import2|import3|import4 file.png\n");
        return 2;
    }
    const QString which = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    // Each run gets a fresh temporary folder, removed when main returns. LANYUE_HOME points the
    // program there, and the new SQLite file is created in it before connecting.
    QTemporaryDir home;
    qputenv("LANYUE_HOME", home.path().toLocal8Bit());
    const QString db = home.filePath(QStringLiteral("lanyue.db"));
    CreateDatabaseFile(db);
    DB.Connect(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(db));
    // Messages are printed to stderr and answered Ok at once, so no modal box stops the run.
    SetMessageHook([](const MessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return QMessageBox::Ok;
    });

    // The demonstration set lives until main returns, after the window is deleted, so the lambdas
    // below may hold it by reference.
    DataSet data;
    FillDemo(data);
    // Only the chosen factory runs, so only its demonstration rows are written to the fresh
    // database.
    const std::map<QString, std::function<QWidget*()>> windows{
        {QStringLiteral("grid"), [&] { return GridWindow(data); }},
        {QStringLiteral("sort"), [&] {
             auto* f = new TSortFrm;
             f->LoadFields(data);
             f->SetSortString(QStringLiteral("Code ASC,EqiName DESC"));
             return static_cast<QWidget*>(f);
         }},
        {QStringLiteral("filter"), [&] {
             auto* f = new TFilterFrm;
             f->InitFrm(data);
             return static_cast<QWidget*>(f);
         }},
        {QStringLiteral("export"), [&] { return static_cast<QWidget*>(new TDataExporterFrm(data)); }},
        {QStringLiteral("config"), [] { return static_cast<QWidget*>(new TDBConfigFrm); }},
        {QStringLiteral("controls"), [] { return ControlsWindow(); }},
        {QStringLiteral("upgrade"), [] { return UpgradeWindow(TDBUpgradeFrm::Mode::Upgrade); }},
        {QStringLiteral("upgradeconfig"), [] { return UpgradeWindow(TDBUpgradeFrm::Mode::Config); }},
        {QStringLiteral("backup"), [] {
             auto* f = new TFrmBackup;
             f->SetTypeId(2);
             f->SetDirectory(QStringLiteral("/home/lanyue/backup/"));
             return static_cast<QWidget*>(f);
         }},
        {QStringLiteral("dirpicker"), [] { return static_cast<QWidget*>(new TDirPickerFrm); }},
        {QStringLiteral("cleardata"), [] { return static_cast<QWidget*>(new TClearDataFrm); }},
        {QStringLiteral("bugger"), [] {
             return static_cast<QWidget*>(
                 new TBuggerFrm(QStringLiteral("EDatabaseError"), QStringLiteral("磁盘已满,无法写入数据库文件")));
         }},
        {QStringLiteral("feedback"), [] {
             // The company details are set before the feedback form is built.
             Company.CompanyName = QStringLiteral("重庆澜岳机械厂");
             Company.Address = QStringLiteral("重庆市江北区建新路18号");
             Company.Zip = QStringLiteral("400020");
             Company.Manager = QStringLiteral("王建国");
             Company.Tel = QStringLiteral("023-67451234");
             return static_cast<QWidget*>(new TFeedbackFrm);
         }},
        {QStringLiteral("tips"), [] {
             auto* f = new TTipsFrm;
             for (const QString& tip : TTipsFrm::DailyTips()) f->AddTip(tip);
             return static_cast<QWidget*>(f);
         }},
        {QStringLiteral("about"), [] { return static_cast<QWidget*>(new TaboutFrm); }},
        {QStringLiteral("docs"), [] { return DocsWindow(); }},
        {QStringLiteral("weblink"), [] { return LinkEditor(true); }},
        {QStringLiteral("programlink"), [] { return LinkEditor(false); }},
        {QStringLiteral("messagebox"), [] { return ErrorBox(); }},
        {QStringLiteral("filedialog"), [&] { return FileDialog(home.path()); }},
        {QStringLiteral("calendar"), [] { return CalendarPopup(); }},
        {QStringLiteral("inputbox"), [] { return InputBox(); }},
        {QStringLiteral("repairbill"), [] { return UsageBill<TRepairBillFrm>(); }},
        {QStringLiteral("carebill"), [] { return UsageBill<TCarecordBillFrm>(); }},
        {QStringLiteral("partuseeditor"), [] { return PartuseEditor(); }},
        {QStringLiteral("partustail"), [] {
             PutUsage();
             return static_cast<QWidget*>(new TPartustailReportFrm);
         }},
        {QStringLiteral("reporter"), [] { return ReporterWindow(); }},
        {QStringLiteral("reportdesigner"), [] { return DesignerWindow(); }},
        {QStringLiteral("reportcard"), [] { return CardPage(); }},
        {QStringLiteral("repairbill-print"), [] { return RepairBillPage(); }},
        {QStringLiteral("label50"), [] { return LabelPage(QStringLiteral("设备标签 50×30")); }},
        {QStringLiteral("label70"), [] { return LabelPage(QStringLiteral("设备标签 70×40")); }},
        {QStringLiteral("labelsheet"), [] { return LabelPage(QStringLiteral("A4 标签纸 3×8")); }},
        {QStringLiteral("import1"), [&] { return ImportWizard(home.path(), TDataImporterFrm::PrepPage); }},
        {QStringLiteral("import2"), [&] { return ImportWizard(home.path(), TDataImporterFrm::SourcePage); }},
        {QStringLiteral("import3"), [&] { return ImportWizard(home.path(), TDataImporterFrm::MappingPage); }},
        {QStringLiteral("import4"), [&] { return ImportWizard(home.path(), TDataImporterFrm::PreviewPage); }},
        {QStringLiteral("help"), [] {
             // Show opens the "main" page, and Instance returns the window that is grabbed.
             THelpWindow::Show(QStringLiteral("main"));
             return static_cast<QWidget*>(THelpWindow::Instance());
         }},
    };
    const auto found = windows.find(which);
    if (found == windows.end()) {
        std::fprintf(stderr, "unknown window %s\n", argv[1]);
        return 2;
    }
    // A list window frees itself when it closes.
    QPointer<QWidget> window = found->second();
    window->show();
    // Stays 1 unless a grab is saved.
    int result = 1;
    // 700 ms after the loop starts, the window is saved together with any open pop-up and the loop
    // quits. The lambda holds window, file and result by reference, and all of them outlive
    // app.exec().
    QTimer::singleShot(700, [&] {
        // An open pop-up is a window of its own: the screen shows both.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // The union of both frames is grabbed from the screen, because a widget grab would
            // leave out the separate pop-up. Window 0 is the whole desktop, cut to that area.
            const QRect area = window->frameGeometry() | popup->frameGeometry();
            const QPixmap screen = window->screen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                area.height());
            result = screen.save(file) ? 0 : 1;
        } else {
            // Without a pop-up, the window renders itself.
            result = window->grab().save(file) ? 0 : 1;
        }
        app.quit();
    });
    app.exec();
    delete window.data();
    return result;
}
