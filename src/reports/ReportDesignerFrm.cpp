/*
 * Provides a designer window for a TRep's template text, with a tree of tag names to insert, a
 * plain-text editor and a live page preview side by side. Each edit restarts a 400 ms single-shot
 * timer whose timeout re-renders the first kPreviewRows rows through TReportDocument and shows up
 * to kPreviewPages page images scaled to the pane. The buttons save to the database through the
 * TRep, write and read .lrt files, write a default list template, rewrite the page-setup comment
 * line, or preview with the editor's text put into the TRep just for that call. Closing with
 * unsaved changes asks whether to save first.
 */
#include "ReportDesignerFrm.h"

#include "DefaultReports.h"
#include "Rep.h"
#include "ReportDocument.h"
#include "ReportPreview.h"
#include "TemplateHighlighter.h"
#include "data/RecordSet.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"
#include "ui/ADlgFrm.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTime>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kFileFilter = QStringLiteral("报表模板 (*.lrt);;所有文件 (*)");
// Holds the tag an item inserts. Group items have none, so double-clicking them does nothing.
constexpr int kTagRole = Qt::UserRole;

// Name is shown in the tree, Tag is inserted into the editor and Label explains it.
struct TNameInfo {
    const char* Name;
    const char* Tag;
    const char* Label;
};

// What every data set brings besides its fields; %1 stands for the data set's name.
const TNameInfo kSectionNames[] = {
    {"{{#%1}}…{{/%1}}", "{{#%1}}\n{{/%1}}", "每行重复一次"},
    {"RowNo", "{{RowNo}}", "行号,从 1 起"},
    {"First", "{{#First}}{{/First}}", "只在第一行"},
    {"Cells", "{{#Cells}}<td>{{.}}</td>{{/Cells}}", "各显示列的值"},
    {"Items", "{{#Items}}{{Label}}: {{Value}}{{/Items}}", "各列标题和值"},
    {"FilledItems", "{{#FilledItems}}{{Label}}: {{Value}}{{/FilledItems}}", "有值的各字段"},
    {"QR_字段", "<img src=\"{{QR_Code}}\" width=\"90\" height=\"90\">", "字段内容的二维码"},
    {"%1_in3", "{{#%1_in3}}<tr>{{#Rows}}<td></td>{{/Rows}}</tr>{{/%1_in3}}", "每 3 行一组(标签纸)"},
    {"%1_count", "{{%1_count}}", "行数"},
    {"%1_columns", "{{#%1_columns}}<th>{{Label}}</th>{{/%1_columns}}", "各显示列的标题"},
};

// Fixed variables; FillNames adds the TRep's own variables after these when their tags are not
// already listed.
const TNameInfo kVariables[] = {
    {"u_Company", "{{u_Company}}", "公司名称"}, {"u_Tel", "{{u_Tel}}", "电话"},
    {"u_Fax", "{{u_Fax}}", "传真"},             {"u_Address", "{{u_Address}}", "地址"},
    {"u_Zip", "{{u_Zip}}", "邮编"},             {"u_Operator", "{{u_Operator}}", "操作员"},
    {"PrintDate", "{{PrintDate}}", "打印日期"},
};

// Header and footer markers and the page counters usable inside them.
const TNameInfo kPageNames[] = {
    {"页眉", "<!--header-->\n<!--/header-->", "每页顶部"},
    {"页脚", "<!--footer-->\n<!--/footer-->", "每页底部"},
    {"Page", "{{Page}}", "页码(页眉页脚中)"},
    {"Pages", "{{Pages}}", "总页数(页眉页脚中)"},
};

// Families are tried in order. The monospace hint applies when none is installed, so Chinese and
// Latin text stay aligned where a listed font is present.
QFont EditorFont() {
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"), 10);
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Sarasa Mono SC"),
                      QStringLiteral("NSimSun"), QStringLiteral("新宋体"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// Tooltips repeat the tag and label because narrow columns can cut them off.
QTreeWidgetItem* AddName(QTreeWidgetItem* parent, const QString& name, const QString& tag, const QString& label) {
    auto* item = new QTreeWidgetItem(parent, {name, label});
    item->setData(0, kTagRole, tag);
    item->setToolTip(0, tag);
    item->setToolTip(1, label);
    return item;
}

// Only texts containing %1 get the data set name. With "d1", "%1_count" becomes "d1_count" and its
// tag "{{d1_count}}". Other texts are left as they are.
void AddNames(QTreeWidgetItem* parent, const TNameInfo* first, const TNameInfo* last, const QString& arg = {}) {
    const auto filled = [&arg](const char* text) {
        const QString s = QString::fromUtf8(text);
        return s.contains(QStringLiteral("%1")) ? s.arg(arg) : s;
    };
    for (const TNameInfo* n = first; n != last; ++n)
        AddName(parent, filled(n->Name), filled(n->Tag), QString::fromUtf8(n->Label));
}

// A bold caption across both columns, with no tag, so it only groups.
QTreeWidgetItem* AddGroup(QTreeWidget* tree, const QString& caption) {
    auto* group = new QTreeWidgetItem(tree, {caption});
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    group->setFirstColumnSpanned(true);
    return group;
}

// Falls back to the caption "报表" when the row is missing or the query throws, as with Id 0 before
// any load.
QString TemplateTitle(int id) {
    try {
        ScratchSet.Open(QStringLiteral("select Title from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
        if (!ScratchSet.DataSet().IsEmpty()) return ScratchSet.DataSet().Fields(0).AsString();
    } catch (const Exception&) {
    }
    return QStringLiteral("报表");
}

// The page setup dialog: paper, orientation and the four margins.
class TPageSetupDlg : public TADlgFrm {
public:
    // When page.Size is not among Sizes(), findData gives -1 and max picks the first entry. Any
    // orientation other than Landscape shows as portrait.
    TPageSetupDlg(const TReportPageSetup& page, QWidget* parent) : TADlgFrm(parent) {
        setWindowTitle(QStringLiteral("页面设置"));
        auto* form = new QFormLayout(Body());
        m_size = new QComboBox(this);
        m_size->setObjectName(QStringLiteral("size"));
        for (const auto& [caption, id] : Sizes()) m_size->addItem(caption, int(id));
        m_size->setCurrentIndex(std::max(0, m_size->findData(int(page.Size))));
        m_orientation = new QComboBox(this);
        m_orientation->setObjectName(QStringLiteral("orientation"));
        m_orientation->addItem(QStringLiteral("纵向"), int(QPageLayout::Portrait));
        m_orientation->addItem(QStringLiteral("横向"), int(QPageLayout::Landscape));
        m_orientation->setCurrentIndex(page.Orientation == QPageLayout::Landscape ? 1 : 0);
        form->addRow(QStringLiteral("纸张:"), m_size);
        form->addRow(QStringLiteral("方向:"), m_orientation);
        const QMarginsF& m = page.Margins;
        // Margins are appended in the order left, top, right, bottom, which Page() relies on. The
        // spin box clamps them to 0–60 mm with one decimal.
        for (const auto& [caption, value] : {std::pair{"左边距:", m.left()}, std::pair{"上边距:", m.top()},
                                             std::pair{"右边距:", m.right()}, std::pair{"下边距:", m.bottom()}}) {
            auto* margin = new QDoubleSpinBox(this);
            margin->setRange(0, 60);
            margin->setDecimals(1);
            margin->setSuffix(QStringLiteral(" 毫米"));
            margin->setValue(value);
            form->addRow(QString::fromUtf8(caption), margin);
            m_margins.append(margin);
        }
    }

    // Rebuilds the setup from the widgets; m_margins[0..3] map to QMarginsF's left, top, right and
    // bottom.
    TReportPageSetup Page() const {
        TReportPageSetup page;
        page.Size = QPageSize::PageSizeId(m_size->currentData().toInt());
        page.Orientation = QPageLayout::Orientation(m_orientation->currentData().toInt());
        page.Margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                                 m_margins[3]->value());
        return page;
    }

    // Ignores the topic it is given and opens the designer's help instead.
    void ShowHelp(const QString&) override { TADlgFrm::ShowHelp(QStringLiteral("ReportDesigner")); }

private:
    static QList<std::pair<QString, QPageSize::PageSizeId>> Sizes() {
        return {{QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
                {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("B5"), QPageSize::B5},
                {QStringLiteral("Letter"), QPageSize::Letter}};
    }

    QComboBox* m_size;
    QComboBox* m_orientation;
    QList<QDoubleSpinBox*> m_margins;
};

} // namespace

// The text is loaded before textChanged is connected, so loading does not start the refresh timer;
// the last line renders it right away.
TReportDesignerFrm::TReportDesignerFrm(TRep& rep, QWidget* parent) : TaFrm(parent), m_rep(rep) {
    setObjectName(QStringLiteral("ReportDesignerFrm"));
    setWindowTitle(QStringLiteral("打印设计"));
    m_editor = new QPlainTextEdit(this);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setFont(EditorFont());
    // Tab stops are four spaces of the editor font.
    m_editor->setTabStopDistance(4 * m_editor->fontMetrics().horizontalAdvance(u' '));
    new TTemplateHighlighter(m_editor->document());
    m_editor->setPlainText(rep.Content());

    auto* split = new QSplitter(this);
    split->addWidget(NamesPanel());
    split->addWidget(m_editor);
    split->addWidget(PreviewPanel());
    // Only the editor and preview grow when the window widens; the names panel keeps its width.
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 1);
    split->setSizes({270, 470, 460});

    m_buttons = new QHBoxLayout;
    AddButton(QStringLiteral("保存"), QStringLiteral("把模板存入数据库"), &TReportDesignerFrm::SaveClick);
    AddButton(QStringLiteral("另存为..."), QStringLiteral("把模板存为 .lrt 文件"), &TReportDesignerFrm::SaveAsClick);
    AddButton(QStringLiteral("打开..."), QStringLiteral("从 .lrt 文件读入模板"), &TReportDesignerFrm::OpenClick);
    AddButton(QStringLiteral("默认模板"), QStringLiteral("写入列出 d0 各显示列的清单模板"),
              &TReportDesignerFrm::DefaultClick);
    AddButton(QStringLiteral("页面设置..."), QStringLiteral("纸张、方向和页边距"), &TReportDesignerFrm::PageSetupClick);
    AddButton(QStringLiteral("预览"), QStringLiteral("用全部数据预览当前模板(不保存)"), &TReportDesignerFrm::PreviewClick);
    m_status = new QLabel(this);
    m_buttons->addSpacing(12);
    m_buttons->addWidget(m_status, 1);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("关闭"));
    close->setAutoDefault(false);
    // Close goes through reject so the unsaved-changes question runs.
    connect(close, &QPushButton::clicked, this, &TReportDesignerFrm::reject);
    m_buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(m_buttons);

    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(400);
    connect(m_refresh, &QTimer::timeout, this, &TReportDesignerFrm::RefreshPreview);
    // Each change restarts the timer, so typing re-renders only after a 400 ms pause.
    connect(m_editor, &QPlainTextEdit::textChanged, m_refresh, qOverload<>(&QTimer::start));
    // Only becoming modified is shown here. Save clears the flag and writes its own status.
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        if (changed) m_status->setText(QStringLiteral("已修改"));
    });
    resize(1200, 720);
    RefreshPreview();
}

// The object name is the caption, which is how Button finds it. autoDefault is off so Enter in the
// editor does not press a button.
void TReportDesignerFrm::AddButton(const QString& caption, const QString& hint, void (TReportDesignerFrm::*click)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(caption);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, click);
    m_buttons->addWidget(button);
}

// Looks up by caption; null when no button has it.
QPushButton* TReportDesignerFrm::Button(const QString& caption) const {
    return findChild<QPushButton*>(caption);
}

QWidget* TReportDesignerFrm::NamesPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_names = new QTreeWidget(panel);
    m_names->setColumnCount(2);
    m_names->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("说明")});
    m_names->setColumnWidth(0, 130);
    // m_names must exist before FillNames, which fills it.
    FillNames();
    connect(m_names, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString tag = item->data(0, kTagRole).toString();
        if (!tag.isEmpty()) InsertName(tag);
    });
    layout->addWidget(m_names, 1);
    layout->addWidget(new QLabel(QStringLiteral("双击插入到光标处"), panel));
    return panel;
}

QWidget* TReportDesignerFrm::PreviewPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_note = new QLabel(QStringLiteral("预览前 %1 行").arg(kPreviewRows), panel);
    m_preview = new QTextBrowser(panel);
    // The grey background sets the white page images apart.
    m_preview->setStyleSheet(QStringLiteral("QTextBrowser { background: #808080; }"));
    // The pages follow the pane's width.
    m_preview->viewport()->installEventFilter(this);
    layout->addWidget(m_note);
    layout->addWidget(m_preview, 1);
    return panel;
}

// Data sets whose binding has no data are left out. Each other one gets the section names with its
// own name filled in, then the fields ReportFieldAllowed passes.
void TReportDesignerFrm::FillNames() {
    for (const QString& name : m_rep.DataSetNames()) {
        const DataSet* data = m_rep.BoundDataSet(name);
        if (!data) continue;
        QTreeWidgetItem* group = AddGroup(m_names, QStringLiteral("数据集 %1").arg(name));
        AddNames(group, std::begin(kSectionNames), std::end(kSectionNames), name);
        // Photo is offered only under d0, and only when the job has a row photo source.
        if (name == u"d0" && m_rep.Input().RowPhoto)
            AddName(group, QStringLiteral("Photo"), QStringLiteral("{{#Photo}}<img src=\"{{Photo}}\" width=\"280\">{{/Photo}}"),
                    QStringLiteral("设备照片"));
        for (int i = 0; i < data->FieldCount(); ++i) {
            const Field& f = data->Fields(i);
            if (ReportFieldAllowed(f))
                AddName(group, f.FieldName(), QStringLiteral("{{%1}}").arg(f.FieldName()), f.DisplayLabel());
        }
        // Only d0 starts expanded.
        group->setExpanded(name == u"d0");
    }
    QTreeWidgetItem* variables = AddGroup(m_names, QStringLiteral("变量"));
    AddNames(variables, std::begin(kVariables), std::end(kVariables));
    // A variable already in the tree, such as one of kVariables, is not added twice, because
    // NameItem searches every group.
    for (const auto& [name, value] : m_rep.Variables()) {
        Q_UNUSED(value);
        if (!NameItem(QStringLiteral("{{%1}}").arg(name))) AddName(variables, name, QStringLiteral("{{%1}}").arg(name), {});
    }
    variables->setExpanded(true);
    QTreeWidgetItem* page = AddGroup(m_names, QStringLiteral("页眉页脚"));
    AddNames(page, std::begin(kPageNames), std::end(kPageNames));
    page->setExpanded(true);
}

// Walks every item in order and returns the first whose tag matches exactly.
QTreeWidgetItem* TReportDesignerFrm::NameItem(const QString& tag) const {
    for (QTreeWidgetItemIterator it(m_names); *it; ++it)
        if ((*it)->data(0, kTagRole).toString() == tag) return *it;
    return nullptr;
}

// Inserting replaces any selection. For "{{#d0}}\n{{/d0}}" at position 10, inside is 7, so the
// cursor goes to 18, the start of "{{/d0}}", and typing lands inside the section.
void TReportDesignerFrm::InsertName(const QString& tag) {
    QTextCursor cursor = m_editor->textCursor();
    const int start = cursor.selectionStart();
    cursor.insertText(tag);
    // A block to fill in: the cursor waits on the line between its start and its end.
    const int inside = tag.indexOf(u'\n');
    if (inside >= 0) cursor.setPosition(start + inside + 1);
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
}

// Positions are document characters. The edit goes through a cursor, so it can be undone, marks
// the document modified and restarts the refresh timer.
void TReportDesignerFrm::ReplaceRange(int start, int end, const QString& text) {
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

bool TReportDesignerFrm::IsModified() const {
    return m_editor->document()->isModified();
}

// Stops any pending timer so a direct call is not followed by a second render. Only Exception is
// caught, and its message is shown escaped in red in place of the pages.
void TReportDesignerFrm::RefreshPreview() {
    m_refresh->stop();
    try {
        TReportDocument report(m_editor->toPlainText(), m_rep.Input(), kPreviewRows);
        report.Layout();
        ShowPages(report);
    } catch (const Exception& e) {
        m_preview->clear();
        m_preview->setHtml(QStringLiteral("<p style=\"background:#ffffff; color:#c00000\"><b>%1</b></p>").arg(e.Message().toHtmlEscaped()));
    }
}

// Only viewport resizes more than 20 px from the last rendered width trigger a refresh. After
// rendering at 460, 475 is ignored and 490 re-renders.
bool TReportDesignerFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_preview->viewport() && event->type() == QEvent::Resize &&
        std::abs(m_preview->viewport()->width() - m_pagesWidth) > 20)
        m_refresh->start();
    return TaFrm::eventFilter(watched, event);
}

// Full A4 portrait paper is about 794 px at 96 dpi. A 460 px pane gives width 430 and dpi int(96 ×
// 430 / 794) = 51. Panes under 270 px use 240, and dpi stays within 30–150.
void TReportDesignerFrm::ShowPages(const TReportDocument& report) {
    // The pages as the printer gets them, scaled to the pane's width.
    const qreal paper = report.PageLayout().fullRectPixels(96).width();
    m_pagesWidth = m_preview->viewport()->width();
    const int width = std::max(240, m_pagesWidth - 30);
    const int dpi = std::clamp(int(96 * width / paper), 30, 150);
    QTextDocument* document = m_preview->document();
    m_preview->clear();
    QTextCursor cursor(document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setBottomMargin(8);
    // Pages beyond kPreviewPages are not shown. Resources reuse the names page:0, page:1 and so
    // on, so each refresh replaces the previous images.
    const int pages = std::min(report.PageCount(), kPreviewPages);
    for (int page = 0; page < pages; ++page) {
        const QString name = QStringLiteral("lanyue-page:%1").arg(page);
        document->addResource(QTextDocument::ImageResource, QUrl(name), report.PageImage(page, dpi));
        // Each page after the first gets its own centred block, so pages stack vertically.
        if (page > 0) cursor.insertBlock();
        cursor.setBlockFormat(centred);
        cursor.insertImage(name);
    }
}

// The text is copied into the TRep before saving. On failure the modified flag stays, so closing
// still asks.
bool TReportDesignerFrm::Save() {
    m_rep.SetContent(m_editor->toPlainText());
    try {
        m_rep.SaveTemplate();
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
    m_editor->document()->setModified(false);
    m_status->setText(QStringLiteral("已保存 %1").arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    return true;
}

void TReportDesignerFrm::SaveClick() {
    Save();
}

// Returns an empty string when the dialog is cancelled or nothing is selected.
QString TReportDesignerFrm::AskFileName(bool save) {
    QFileDialog dialog(this, save ? QStringLiteral("另存为") : QStringLiteral("打开"), QString(), kFileFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("lrt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

void TReportDesignerFrm::SaveAsClick() {
    QString fileName = AskFileName(true);
    if (fileName.isEmpty()) return;
    // Adds .lrt when the name still has no suffix.
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".lrt");
    QFile file(fileName);
    // Writes the text as UTF-8 and leaves the modified flag alone, so closing still asks about
    // saving to the database.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(m_editor->toPlainText().toUtf8()) < 0) {
        ShowInfo(QStringLiteral("无法写入文件 %1").arg(fileName));
        return;
    }
    m_status->setText(QStringLiteral("已另存为 %1").arg(QFileInfo(fileName).fileName()));
}

void TReportDesignerFrm::OpenClick() {
    const QString fileName = AskFileName(false);
    if (fileName.isEmpty()) return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfo(QStringLiteral("无法读取文件 %1").arg(fileName));
        return;
    }
    // characterCount() - 1 leaves out the document's final paragraph separator, so the whole text
    // is replaced as one undoable edit. The file is read as UTF-8.
    ReplaceRange(0, m_editor->document()->characterCount() - 1, QString::fromUtf8(file.readAll()));
    RefreshPreview();
}

void TReportDesignerFrm::DefaultClick() {
    const DataSet* d0 = m_rep.BoundDataSet(QStringLiteral("d0"));
    ReplaceRange(0, m_editor->document()->characterCount() - 1,
                 ListTemplateFor(d0, m_rep.ShownFields(QStringLiteral("d0")), TemplateTitle(m_rep.CurrentId())));
    RefreshPreview();
}

// On cancel, page is left untouched and false is returned.
bool TReportDesignerFrm::AskPageSetup(TReportPageSetup& page) {
    TPageSetupDlg dialog(page, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    page = dialog.Page();
    return true;
}

void TReportDesignerFrm::PageSetupClick() {
    // The dialog starts from the settings parsed out of the current editor text, not from the
    // saved template.
    TReportPageSetup page = SplitTemplate(m_editor->toPlainText()).Page;
    if (AskPageSetup(page)) ApplyPageSetup(page);
}

void TReportDesignerFrm::ApplyPageSetup(const TReportPageSetup& page) {
    // Matches a comment tag such as "{{! page …}}". Only the first match is replaced; without one,
    // the line is inserted at the very start.
    static const QRegularExpression line(QStringLiteral(R"(\{\{!\s*page\b[^}]*\}\})"));
    const QRegularExpressionMatch m = line.match(m_editor->toPlainText());
    if (m.hasMatch())
        ReplaceRange(int(m.capturedStart()), int(m.capturedEnd()), page.Line());
    else
        ReplaceRange(0, 0, page.Line() + u'\n');
    RefreshPreview();
}

// The TRep's content is swapped for the editor text only during the call and restored afterwards,
// even when the preview throws, since the Exception is caught first.
void TReportDesignerFrm::PreviewClick() {
    const QString stored = m_rep.Content();
    m_rep.SetContent(m_editor->toPlainText());
    try {
        PreviewReport(m_rep, this);
    } catch (const Exception& e) {
        ShowError(e);
    }
    m_rep.SetContent(stored);
}

// Cancel keeps the window open, and so does Yes when saving fails. No closes and discards the
// edits.
void TReportDesignerFrm::reject() {
    if (IsModified()) {
        const auto answer = ShowMessage(QStringLiteral("模板已修改,是否保存?"), QMessageBox::Question,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !Save())) return;
    }
    TaFrm::reject();
}
