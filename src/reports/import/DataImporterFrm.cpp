/*
 * Runs a four-page import wizard. The operator picks an Excel file or generates a template,
 * chooses a sheet, maps each target field to a sheet column, then previews the converted rows and
 * writes them. A SheetReader loads the sheet into m_titles and m_rows. Convert turns each
 * non-empty row into a record of m_preview, which also stores the row's sheet row number. Cells
 * that fail conversion are kept in m_refused, and problems found by CheckRows are kept in
 * m_problems, both keyed by sheet row and field, and the preview delegate paints both kinds. Write
 * inserts every preview record inside one TransactionGuard that is committed only after the last
 * insert.
 */
#include "DataImporterFrm.h"

#include "data/Database.h"
#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "platform/Exceptions.h"
#include "platform/xls/SheetReader.h"
#include "platform/xls/XlsxReader.h"
#include "ui/ADlgFrm.h"
#include "ui/TableText.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// AddPage picks a caption by the number of pages already added, so this order must match the order
// in which the constructor creates the pages.
const QStringList kPageCaptions{QStringLiteral("准备"), QStringLiteral("源数据"),
                                QStringLiteral("指定对应关系"), QStringLiteral("结果预览")};
const QColor kMarkColor(255, 140, 140);
// Write lists at most this many problems, followed by a line with the total.
constexpr int kProblemsShown = 5;

// A function-local static shared by every wizard. It starts empty, and while it is empty
// OpenTemplate falls back to QDesktopServices.
TDataImporterFrm::Opener& CurrentOpener() {
    static TDataImporterFrm::Opener opener;
    return opener;
}

// Paints the marked cells of the preview and shows why as their tool tip.
class MarkDelegate : public QStyledItemDelegate {
public:
    // The delegate is parented to the form's own grid, so the form it refers to outlives it.
    MarkDelegate(const TDataImporterFrm& form, QObject* parent)
        : QStyledItemDelegate(parent), m_form(form) {}

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Only tool-tip events on a marked cell are handled here. Every other help event goes to
        // the base class.
        const QString mark = m_form.CellMark(index.row(), index.column());
        if (event->type() != QEvent::ToolTip || mark.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), mark, view);
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Problem marks and refused cells get the same colour. CellMark decides which text the
        // tool tip shows.
        if (!m_form.CellMark(index.row(), index.column()).isEmpty())
            option->backgroundBrush = kMarkColor;
    }

private:
    const TDataImporterFrm& m_form;
};

QLabel* Note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A cell counts as empty when it is invalid, null, or only whitespace once turned into text. For
// example, a cell holding "  " is empty.
bool EmptyCell(const QVariant& value) {
    return !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
}

// An empty list also counts as an empty row, since all_of over no elements is true.
bool EmptyRow(const QVariantList& row) {
    return std::all_of(row.begin(), row.end(), EmptyCell);
}

// A whole double prints without decimals, so 12.0 gives "12". Other doubles use 15 significant
// digits, so 0.1 prints as "0.1".
QString CellText(const QVariant& value) {
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    // A date-time at midnight prints as a date only, so a cell holding just a date shows no time.
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                    : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return value.toString().trimmed();
}

// Tries, in order: a date-time, a date taken at the start of its day, a spreadsheet serial number,
// text that Field::ParseDateTime accepts, and finally the yyyy年M月d日 form. Anything else gives an
// invalid QDateTime, which ConvertCell treats as refused.
QDateTime DateOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::Double) {
        const double serial = value.toDouble();
        // A serial below 1, or at or above the upper bound, is refused instead of being converted.
        return serial >= 1 && serial < 2958466 ? XlsxReader::SerialToDateTime(serial, false)
                                               : QDateTime();
    }
    const QString text = CellText(value);
    const QDateTime dt = Field::ParseDateTime(text);
    if (dt.isValid()) return dt;
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy年M月d日"));
    return date.isValid() ? date.startOfDay() : QDateTime();
}

// Commas are removed from string input before parsing, so "1,250" gives 1250. Date-times and
// booleans are refused even when QVariant can turn them into a double.
QVariant NumberOf(const QVariant& value, bool integer) {
    bool ok = true;
    double number = value.toDouble(&ok);
    if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().remove(u',').toDouble(&ok);
    if (!ok || value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::Bool)
        return {};
    if (!integer) return number;
    // For an integer field a fractional value is refused, not rounded. For example, 2.5 gives an
    // invalid QVariant, while 3.0 gives 3.
    return number == double(qint64(number)) ? QVariant(qint64(number)) : QVariant();
}

// The pages' tabs are hidden, so each shows its caption at its top.
void AddPage(QStackedWidget* pages, QWidget* page) {
    // The caption comes from the current page count, so adding a page needs a matching entry in
    // kPageCaptions first.
    auto* caption = new QLabel(kPageCaptions[pages->count()], page);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    // A page whose layout is not a box layout gets no caption. All four pages here use a
    // QVBoxLayout.
    if (auto* layout = qobject_cast<QBoxLayout*>(page->layout())) layout->insertWidget(0, caption);
    pages->addWidget(page);
}

} // namespace

TDataImporterFrm::TDataImporterFrm(QWidget* parent)
    : TaFrm(parent), m_pages(new QStackedWidget(this)), m_progress(new QProgressBar(this)),
      m_back(new QPushButton(QStringLiteral("上一步(&P)"), this)),
      m_next(new QPushButton(QStringLiteral("下一步(&N)"), this)) {
    setWindowTitle(QStringLiteral("导入"));
    setObjectName(QStringLiteral("DataImporterFrm"));
    setModal(true);
    resize(760, 540);
    // Pages are added in the same order as the captions and the page indices that ShowPage and
    // Next switch on.
    for (QWidget* page :
         {CreatePrepPage(), CreateSourcePage(), CreateMappingPage(), CreatePreviewPage()})
        AddPage(m_pages, page);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* help = new QPushButton(QStringLiteral("帮助"), this);
    connect(m_back, &QPushButton::clicked, this, &TDataImporterFrm::Back);
    connect(m_next, &QPushButton::clicked, this, &TDataImporterFrm::Next);
    // Enter goes on to the next page, not to the file browser beside the file name.
    m_next->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &TDataImporterFrm::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    // The progress bar shows only while converting or writing.
    m_progress->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_progress);
    layout->addLayout(ButtonRow({m_back, m_next, cancel, help}));
    // Disables Back and sets the Next caption for the first page.
    ShowPage(PrepPage);
}

TDataImporterFrm::~TDataImporterFrm() = default;

// Swaps the opener shared by every wizard and returns the previous one, so a caller can put it
// back later. An empty Opener restores the desktop default.
TDataImporterFrm::Opener TDataImporterFrm::SetOpener(Opener opener) {
    return std::exchange(CurrentOpener(), std::move(opener));
}

QWidget* TDataImporterFrm::CreatePrepPage() {
    auto* page = new QWidget(this);
    m_file = new QLineEdit(page);
    m_template = new QLineEdit(page);
    // Read-only, because its path always comes from TemplatePath, through showEvent or
    // OpenTemplate.
    m_template->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("..."), page);
    auto* open = new QPushButton(QStringLiteral("打开"), page);
    connect(browse, &QPushButton::clicked, this, &TDataImporterFrm::BrowseClick);
    connect(open, &QPushButton::clicked, this, &TDataImporterFrm::OpenTemplate);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(m_template, 1);
    templateRow->addWidget(open);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Note(QStringLiteral("欢迎使用数据导入向导。"), page));
    layout->addSpacing(12);
    layout->addWidget(Note(QStringLiteral("请选择将要导入的 Excel 文件"), page));
    layout->addLayout(fileRow);
    layout->addSpacing(12);
    layout->addWidget(Note(QStringLiteral("您可以参照此 Excel 模版来制作源文件"), page));
    layout->addLayout(templateRow);
    layout->addStretch(1);
    return page;
}

QWidget* TDataImporterFrm::CreateSourcePage() {
    auto* page = new QWidget(this);
    m_sheets = new QListWidget(page);
    m_sheets->setMaximumHeight(90);
    m_source = new QTableWidget(page);
    m_source->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Choosing another sheet rereads it at once. m_reader is null until a workbook has opened.
    connect(m_sheets, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && m_reader) ReadSheet(row);
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Note(QStringLiteral("请选择一个表名："), page));
    layout->addWidget(m_sheets);
    layout->addWidget(m_source, 1);
    layout->addWidget(Note(QStringLiteral("提示：以上是将要导入的数据，请检查是否有误。"), page));
    return page;
}

QWidget* TDataImporterFrm::CreateMappingPage() {
    auto* page = new QWidget(this);
    m_mapping = new QTableWidget(0, 2, page);
    m_mapping->setHorizontalHeaderLabels({QStringLiteral("目标字段"), QStringLiteral("源字段")});
    m_mapping->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Neither column is edited as text. The source is picked in the combo box that BuildMapping
    // places in column 1.
    m_mapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* outer = new QVBoxLayout(page);
    auto* layout = new QHBoxLayout;
    outer->addLayout(layout, 1);
    layout->addWidget(m_mapping, 3);
    auto* notes = new QVBoxLayout;
    for (const char* text :
         {"若没有对应的源字段,则将该源字段设为空白即可", "目标字段",
          "是指本系统中该资料的项目名称(中文)", "源字段", "是指源文件中各列的标题名称",
          "请从源字段列表中选择相应的项目来匹配目标字段", "但是有些目标字段是必须的"})
        notes->addWidget(Note(QString::fromUtf8(text), page));
    // Which ones: the table shows them in bold.
    notes->addWidget(Note(QStringLiteral("(粗体显示的目标字段必须指定源字段)"), page));
    notes->addStretch(1);
    layout->addLayout(notes, 2);
    return page;
}

QWidget* TDataImporterFrm::CreatePreviewPage() {
    auto* page = new QWidget(this);
    m_grid = new TjtDBGrid(page);
    // The grid owns the delegate, which asks this form for each cell's mark.
    m_grid->setItemDelegate(new MarkDelegate(*this, m_grid));
    m_grid->SetEditable(true);
    m_refusedNote = Note(QString(), page);
    m_refusedNote->setStyleSheet(QStringLiteral("color: #c00000"));
    CreatePreviewMenu();
    // Edits and deletions recount the refused cells, so a refused cell the operator fills in drops
    // out of the note.
    connect(&m_preview, &DataSet::rowChanged, this, &TDataImporterFrm::UpdateRefusedNote);
    connect(&m_preview, &DataSet::rowRemoved, this, &TDataImporterFrm::UpdateRefusedNote);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_refusedNote);
    for (const char* text :
         {"您可以在该表格中将各项内容补充完整再导入.",
          "以上表格数据处于预览状态，未正式导入数据库.",
          "要批量修改时，请先把鼠标移到表格的最左列(硬列),"
          "当鼠标变成箭头时再上下拖拉或配合Ctrl及Shift键来"
          "选择要修改的行，然后右键单击要修改的某列，输入要修改的值即可.",
          "系统是不允许导入空行的,如果有空行可先将其选中再在表格上按右键菜单将其删除."})
        layout->addWidget(Note(QString::fromUtf8(text), page));
    return page;
}

void TDataImporterFrm::CreatePreviewMenu() {
    auto* modify = new QAction(QStringLiteral("批量修改选中行的该栏值"), m_grid);
    auto* remove = new QAction(QStringLiteral("删除"), m_grid);
    connect(modify, &QAction::triggered, this, &TDataImporterFrm::BatchModifyClick);
    connect(remove, &QAction::triggered, this, &TDataImporterFrm::DeleteClick);
    m_grid->InsertMenuAction(modify);
    m_grid->InsertMenuAction(remove);
    auto* separator = new QAction(m_grid);
    separator->setSeparator(true);
    m_grid->InsertMenuAction(separator);
}

void TDataImporterFrm::showEvent(QShowEvent* event) {
    // Filled in on first show rather than in the constructor, because TemplateName is virtual and
    // a call during construction would not reach the subclass.
    if (m_template->text().isEmpty()) m_template->setText(QDir::toNativeSeparators(TemplatePath()));
    TaFrm::showEvent(event);
}

int TDataImporterFrm::PageIndex() const {
    return m_pages->currentIndex();
}

// On the last page Next becomes the finish button and writes the records.
void TDataImporterFrm::ShowPage(int page) {
    m_pages->setCurrentIndex(page);
    m_back->setEnabled(page != PrepPage);
    m_next->setText(page == PreviewPage ? QStringLiteral("完成(&N)")
                                        : QStringLiteral("下一步(&N)"));
}

void TDataImporterFrm::Back() {
    if (PageIndex() > PrepPage) ShowPage(PageIndex() - 1);
}

// Each step must succeed before the page advances. An Exception from any step hides the progress
// bar and leaves the wizard on its current page.
void TDataImporterFrm::Next() {
    try {
        switch (PageIndex()) {
        case PrepPage:
            if (OpenWorkbook()) ShowPage(SourcePage);
            break;
        case SourcePage:
            // A sheet with no titles cannot be mapped, so the wizard stays on the source page.
            if (m_titles.isEmpty()) {
                ShowInfo(QStringLiteral("该表没有可以导入的列,请选择另一个表."));
                break;
            }
            // Rebuilt on every pass, so going back and choosing another sheet resets every choice
            // to its title-matching default.
            BuildMapping();
            ShowPage(MappingPage);
            break;
        case MappingPage:
            Convert();
            ShowPage(PreviewPage);
            break;
        default:
            Write();
        }
    } catch (const Exception& e) {
        m_progress->hide();
        ShowError(e);
    }
}

QString TDataImporterFrm::TemplatePath() const {
    // The template always lives at the same path under the data directory, so OpenTemplate
    // overwrites it each time.
    return QDir(DataDir()).filePath(TemplateName());
}

void TDataImporterFrm::BrowseClick() {
    const QString file =
        QFileDialog::getOpenFileName(this, QString(), m_file->text(), SheetReader::FileFilter());
    if (!file.isEmpty()) m_file->setText(QDir::toNativeSeparators(file));
}

void TDataImporterFrm::OpenTemplate() {
    m_reader.reset();
    const QString path = TemplatePath();
    m_template->setText(QDir::toNativeSeparators(path));
    QStringList labels;
    QStringList example;
    // The first row holds the target labels and the second their examples. BuildMapping matches
    // sheet titles against these same labels, so a filled-in template maps itself.
    for (const TImportTarget& target : Targets()) {
        labels.append(target.Label);
        example.append(ExampleValue(target.Name));
    }
    try {
        WriteXlsxCells({labels, example}, path);
    } catch (const Exception& e) {
        ShowError(e);
        return;
    }
    // When an opener is set, its return value alone decides whether the warning appears.
    const Opener& opener = CurrentOpener();
    const bool opened =
        opener ? opener(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened)
        ShowMessage(QStringLiteral("没有找到可以打开 Excel 文件的程序, 模版已保存为:\r\n%1")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Warning, QMessageBox::Ok);
}

// ---- step 1: the workbook ---------------------------------------------------------------------

bool TDataImporterFrm::OpenWorkbook() {
    // The old mapping is cleared even when the file then fails to open.
    m_mapping->setRowCount(0);
    const QString file = m_file->text().trimmed();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ShowMessage(QStringLiteral("\r\n源文件%1不存在,请检查.").arg(file), QMessageBox::Warning,
                    QMessageBox::Ok);
        m_file->setFocus();
        return false;
    }
    QString error;
    // The previous workbook's reader and data are dropped before the new open, so a failed open
    // leaves none of them behind.
    m_reader.reset();
    m_titles.clear();
    m_rows.clear();
    std::unique_ptr<SheetReader> reader = SheetReader::Open(file, &error);
    if (!reader) {
        ShowInfo(error);
        return false;
    }
    m_reader = std::move(reader);
    // Signals are blocked so that filling the list does not fire currentRowChanged partway
    // through. The first sheet is then read explicitly.
    const QSignalBlocker blocker(m_sheets);
    m_sheets->clear();
    m_sheets->addItems(m_reader->Sheets());
    m_sheets->setCurrentRow(0);
    ReadSheet(0);
    return true;
}

void TDataImporterFrm::ReadSheet(int index) {
    QString error;
    // On failure the titles and rows are emptied, and Next then refuses to leave the source page.
    if (!m_reader->ReadSheet(index, &m_titles, &m_rows, &error)) {
        m_titles.clear();
        m_rows.clear();
        ShowInfo(error);
    }
    m_source->clear();
    m_source->setColumnCount(int(m_titles.size()));
    m_source->setRowCount(int(m_rows.size()));
    m_source->setHorizontalHeaderLabels(m_titles);
    // Cells beyond the title count are not shown, in line with the columns the mapping can offer.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_rows[r].size() && c < m_titles.size(); ++c)
            m_source->setItem(r, c, new QTableWidgetItem(CellText(m_rows[r][c])));
}

// ---- step 2: the mapping ----------------------------------------------------------------------

void TDataImporterFrm::BuildMapping() {
    m_targets = Targets();
    m_mapping->setRowCount(int(m_targets.size()));
    // Choice 0 is the blank entry, so combo index i+1 stands for sheet column i. Convert subtracts
    // one, which gives -1 for an unmapped target.
    QStringList choices{QString()};
    choices.append(m_titles);
    for (int row = 0; row < m_targets.size(); ++row) {
        const TImportTarget& target = m_targets[row];
        auto* item = new QTableWidgetItem(target.Label);
        if (target.Required) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setToolTip(QStringLiteral("必须的"));
        }
        m_mapping->setItem(row, 0, item);
        auto* box = new QComboBox(m_mapping);
        box->addItems(choices);
        // Preselects the column whose title equals the label. When no title matches, indexOf
        // returns -1, which lands on the blank choice.
        box->setCurrentIndex(int(m_titles.indexOf(target.Label)) + 1);
        m_mapping->setCellWidget(row, 1, box);
    }
}

QComboBox* TDataImporterFrm::SourceBox(int row) const {
    return qobject_cast<QComboBox*>(m_mapping->cellWidget(row, 1));
}

// ---- step 3: converting -----------------------------------------------------------------------

QVariant TDataImporterFrm::ConvertCell(const TImportTarget& target, const QVariant& source,
                                       bool* ok) const {
    *ok = true;
    // An empty source cell is accepted with no value, so it is never counted as refused.
    if (EmptyCell(source)) return {};
    QVariant value;
    switch (target.Kind) {
    case FieldKind::Integer:
    case FieldKind::Float:
        value = NumberOf(source, target.Kind == FieldKind::Integer);
        break;
    case FieldKind::DateTime: {
        const QDateTime dt = DateOf(source);
        // The result is rebuilt from its date and time parts.
        if (dt.isValid()) value = QDateTime(dt.date(), dt.time());
        break;
    }
    case FieldKind::Boolean:
        value = Field::Convert(FieldKind::Boolean, CellText(source));
        break;
    default: {
        const QString text = CellText(source);
        // Text longer than a positive Size is refused, not cut. For example, 25 characters for a
        // Size of 20 is refused. A Size of zero or less means no limit.
        if (target.Size <= 0 || text.size() <= target.Size) value = text;
    }
    }
    *ok = value.isValid();
    return value;
}

void TDataImporterFrm::Convert() {
    QList<int> columns;
    // Gives one sheet column per mapping row, in target order.
    for (int row = 0; row < m_targets.size(); ++row)
        columns.append(SourceBox(row)->currentIndex() - 1);
    // Fields are added once, on the first conversion. They follow target order, so field t matches
    // m_targets[t], and the SheetRow field comes after them.
    if (!m_sheetRow) {
        for (const TImportTarget& target : m_targets)
            m_preview.AddField(target.Kind, target.Name, target.Size, true, target.Label);
        m_sheetRow = m_preview.AddField(FieldKind::Integer, QStringLiteral("SheetRow"), -1, false);
    }
    // Closing and recreating the data set empties the records of an earlier pass, such as one made
    // before going back to change the mapping.
    m_preview.Close();
    m_preview.CreateDataSet();
    m_grid->SetDataSet(&m_preview);
    // Marks from an earlier pass are cleared, because they are keyed by sheet row and would
    // otherwise land on the new records.
    m_refused.clear();
    m_problems.clear();
    m_progress->setRange(0, int(m_rows.size()));
    m_progress->setValue(0);
    m_progress->show();
    m_preview.DisableControls();
    try {
        // Blank rows are skipped but i still advances, so each record keeps its true sheet row.
        // For example, m_rows[0] is sheet row 2.
        for (int i = 0; i < m_rows.size(); ++i) {
            // Titles are the sheet's first row, so the data begin on its second.
            if (!EmptyRow(m_rows[i])) ConvertRow(m_rows[i], i + 2, columns);
            m_progress->setValue(i + 1);
        }
    } catch (const Exception&) {
        // The rows converted so far stay in the preview.
        if (m_preview.Editing()) m_preview.Cancel();
        m_preview.EnableControls();
        throw;
    }
    m_preview.EnableControls();
    m_preview.First();
    m_progress->hide();
    ShowMappedColumns(columns);
    UpdateRefusedNote();
    ShowFirstRefused();
}

// Fields no sheet column fills stay empty: the preview shows only what the sheet brings and
// what must be given.
void TDataImporterFrm::ShowMappedColumns(const QList<int>& columns) {
    for (int t = 0; t < m_targets.size(); ++t) m_grid->SetColumnShown(t, columns[t] >= 0 || m_targets[t].Required);
}

// The note counts refused cells; the first of them is brought into view.
void TDataImporterFrm::ShowFirstRefused() {
    for (int row = 0; row < m_preview.RecordCount(); ++row)
        for (int field = 0; field < m_targets.size(); ++field)
            if (!RefusedSource(row, field).isEmpty()) {
                m_grid->scrollTo(m_grid->model()->index(row, field));
                return;
            }
}

void TDataImporterFrm::ConvertRow(const QVariantList& source, int sheetRow,
                                  const QList<int>& columns) {
    // One record per non-empty sheet row. Targets that are unmapped, or whose column lies past the
    // end of this row, stay empty.
    m_preview.Append();
    for (int t = 0; t < m_targets.size(); ++t) {
        const int column = columns[t];
        if (column < 0 || column >= source.size()) continue;
        bool ok = false;
        const QVariant value = ConvertCell(m_targets[t], source[column], &ok);
        // Accepted values pass through the subclass's Adjust. A refused value leaves the field
        // empty and keeps its source text for the tool tip.
        if (ok)
            m_preview.Fields(t).SetValue(Adjust(m_targets[t], value));
        else
            m_refused.insert({sheetRow, t}, CellText(source[column]));
    }
    // The record stores its sheet row, so the marks keyed by it stay on the right record after
    // other records are deleted and the positions shift.
    m_sheetRow->SetAsInteger(sheetRow);
    m_preview.Post();
}

int TDataImporterFrm::SheetRow(int previewRow) const {
    // Returns 0 before the first conversion has added the field.
    return m_sheetRow ? m_preview.ValueAt(previewRow, m_sheetRow->Index()).toInt() : 0;
}

QString TDataImporterFrm::RefusedSource(int previewRow, int field) const {
    const auto key = qMakePair(SheetRow(previewRow), field);
    // A refused cell stops being reported once its field holds a value, for example after the
    // operator types one in.
    if (!m_refused.contains(key) || m_preview.ValueAt(previewRow, field).isValid()) return {};
    return m_refused.value(key);
}

// A problem from CheckRows takes precedence over the refused-value text.
QString TDataImporterFrm::CellMark(int previewRow, int field) const {
    if (!m_sheetRow || previewRow < 0 || previewRow >= m_preview.RecordCount()) return {};
    const QString problem = m_problems.value({SheetRow(previewRow), field});
    if (!problem.isEmpty()) return problem;
    const QString refused = RefusedSource(previewRow, field);
    if (refused.isEmpty()) return {};
    return QStringLiteral("源文件中的值“%1”不能作为%2,已留空").arg(refused, m_targets[field].Label);
}

// Applies the same test as RefusedSource to every cell of every record.
int TDataImporterFrm::RefusedCount() const {
    int count = 0;
    for (int row = 0; row < m_preview.RecordCount(); ++row)
        for (int field = 0; field < m_targets.size(); ++field)
            if (m_refused.contains({SheetRow(row), field}) &&
                !m_preview.ValueAt(row, field).isValid())
                ++count;
    return count;
}

void TDataImporterFrm::UpdateRefusedNote() {
    const int refused = RefusedCount();
    m_refusedNote->setText(refused == 0
                               ? QString()
                               : QStringLiteral("有 %1 个单元格的值不能转换,已留空并以红色标出,"
                                                "鼠标停在上面可以看到源文件中的原值.")
                                     .arg(refused));
}

void TDataImporterFrm::MarkCell(int previewRow, int field, const QString& why) {
    // Keyed by sheet row, like m_refused. Write clears these before each call to CheckRows.
    m_problems.insert({SheetRow(previewRow), field}, why);
}

// ---- the preview's menu -----------------------------------------------------------------------

int TDataImporterFrm::FocusedField() const {
    const int column = m_grid->currentIndex().column();
    // Only target columns count. The SheetRow column, or having no current cell, gives -1.
    return column >= 0 && column < m_targets.size() ? column : -1;
}

bool TDataImporterFrm::BatchModify(const QString& text) {
    const int field = FocusedField();
    if (field < 0) return false;
    bool ok = false;
    // The text goes through the same conversion as sheet cells. Blank text converts to an empty
    // value, which clears the field in every selected row.
    const QVariant value = ConvertCell(m_targets[field], text, &ok);
    if (!ok && !text.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("“%1”不能作为%2.").arg(text, m_targets[field].Label));
        return false;
    }
    m_preview.CheckBrowseMode();
    for (const int row : m_grid->SelectedRows())
        m_preview.SetValueAt(row, field, Adjust(m_targets[field], value));
    UpdateRefusedNote();
    return true;
}

void TDataImporterFrm::BatchModifyClick() {
    const int field = FocusedField();
    // Does nothing unless a target column has focus and at least one row is selected.
    if (field < 0 || m_grid->SelectedRows().isEmpty()) return;
    QInputDialog box(this);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(QStringLiteral("批量修改"));
    box.setLabelText(m_targets[field].Label);
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    if (box.exec() == QDialog::Accepted) BatchModify(box.textValue());
}

void TDataImporterFrm::DeleteSelected() {
    QList<int> rows = m_grid->SelectedRows();
    // Deletes from the highest row down, so each deletion leaves the lower rows still to be
    // deleted in place. SetRecNo is 1-based, hence row + 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    m_preview.CheckBrowseMode();
    m_preview.DisableControls();
    for (const int row : rows) {
        m_preview.SetRecNo(row + 1);
        m_preview.Delete();
    }
    m_preview.EnableControls();
    UpdateRefusedNote();
}

void TDataImporterFrm::DeleteClick() {
    if (m_grid->SelectedRows().isEmpty()) return;
    if (ShowMessage(QStringLiteral("确定要删除所选中的行吗?"), QMessageBox::Warning,
                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        DeleteSelected();
}

// ---- step 4: writing --------------------------------------------------------------------------

void TDataImporterFrm::Write() {
    m_preview.CheckBrowseMode();
    if (m_preview.IsEmpty()) {
        ShowInfo(QStringLiteral("没有可以导入的记录."));
        return;
    }
    // Marks are worked out again on every attempt. The viewport update repaints cells that gained
    // or lost a mark.
    m_problems.clear();
    const QStringList problems = CheckRows();
    m_grid->viewport()->update();
    if (!problems.isEmpty()) {
        // For example, 8 problems show the first 5 and then a line giving the total of 8.
        QStringList shown = problems.mid(0, kProblemsShown);
        if (problems.size() > kProblemsShown)
            shown.append(QStringLiteral("……共 %1 处").arg(problems.size()));
        ShowMessage(
            QStringLiteral("以下内容需要先在表格中改正(已标为红色),本次没有导入任何记录:\r\n") +
                shown.join(QStringLiteral("\r\n")),
            QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    const int count = m_preview.RecordCount();
    m_progress->setRange(0, count);
    m_progress->setValue(0);
    m_progress->show();
    m_preview.DisableControls();
    int row = 0;
    try {
        // Nothing is committed unless every row inserts. If an exception is thrown, the guard
        // leaves scope without Commit having run.
        TransactionGuard transaction(DB);
        // StartWrite runs inside the transaction and before the first InsertRow, so the subclass's
        // insert setup is ready for every row.
        StartWrite();
        for (; row < count; ++row) {
            m_preview.SetRecNo(row + 1);
            InsertRow(m_preview);
            m_progress->setValue(row + 1);
        }
        transaction.Commit();
    } catch (const Exception& e) {
        m_preview.EnableControls();
        m_progress->hide();
        // When InsertRow throws, row still points at the failing record, so its sheet row is
        // named. A failure in Commit leaves row equal to count and gets the general message.
        const QString where =
            row < count ? QStringLiteral("源文件第 %1 行写入数据库时出错").arg(SheetRow(row))
                        : QStringLiteral("写入数据库时出错");
        ShowMessage(where + QStringLiteral(",本次导入已全部撤销:\r\n") + e.Message(),
                    QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    m_preview.EnableControls();
    m_progress->hide();
    ShowInfo(QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t"));
    // Closes the wizard only after a successful commit.
    accept();
}
