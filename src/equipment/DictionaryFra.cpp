/*
 * Builds grid-based options pages over a TBatchEditSet. The base page binds the grid to the set's
 * query and the "+" and "-" buttons to adding and deleting rows. The query's row signals set a
 * changed flag, and Save writes the set only when that flag is set. BlankCell first commits any
 * open cell editor, so the blank check sees typed text, and a caller can pair it with RefuseBlank
 * to hold back a save. One derived page owns a freshly loaded rules set, and the other edits the
 * shared status set, which its Discard reloads.
 */
#include "DictionaryFra.h"

#include "CoderSet.h"
#include "SystatuSet.h"
#include "data/jtLib.h"
#include "ui/jtDBGrid.h"

#include <QAbstractItemDelegate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The rules are loaded before the set reaches the base constructor, so the grid is bound to a
// query that is already filled.
std::unique_ptr<TBatchEditSet> LoadedRules() {
    auto rules = std::make_unique<TCoderSet>();
    rules->Load();
    return rules;
}

} // namespace

// m_set binds to shared when it is non-null and to *m_owned otherwise, so one of the two must be
// given. m_owned is declared before m_set and is therefore initialised before m_set refers to it.
TDictionaryFra::TDictionaryFra(std::unique_ptr<TBatchEditSet> owned, TBatchEditSet* shared, int layoutId,
                               const QStringList& required, const QString& title, const QString& note,
                               QWidget* parent)
    : TOptionPageFra(parent), m_owned(std::move(owned)), m_set(shared ? *shared : *m_owned),
      m_grid(new TjtDBGrid(this)),
      m_add(new QToolButton(this)), m_remove(new QToolButton(this)), m_required(required) {
    m_grid->SetDataSet(&m_set.Query());
    m_grid->SetLayoutId(layoutId);
    m_grid->SetEditable(true);
    m_add->setText(QStringLiteral("+"));
    m_remove->setText(QStringLiteral("-"));
    connect(m_add, &QToolButton::clicked, this, &TDictionaryFra::AddRow);
    // The set does the deleting; the query's rowRemoved signal then marks the page changed.
    connect(m_remove, &QToolButton::clicked, this, [this] { m_set.DeleteRow(); });
    // Every edit, insert or removal of a row marks the page changed. Save writes the set only
    // after one of these.
    const auto changed = [this] { m_changed = true; };
    ::DataSet& data = m_set.Query();
    connect(&data, &DataSet::rowChanged, this, changed);
    connect(&data, &DataSet::rowInserted, this, changed);
    connect(&data, &DataSet::rowRemoved, this, changed);

    auto* group = new QGroupBox(title, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto* inner = new QVBoxLayout(group);
    inner->addLayout(buttons);
    inner->addWidget(m_grid, 1);
    auto* noteLabel = new QLabel(note, this);
    noteLabel->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(noteLabel);
}

// The empty row is appended and posted at once, then editing opens on the first required field of
// that row. m_required must not be empty. RecNo is 1-based: after appending to three rows RecNo is
// 4, which is model row 3.
void TDictionaryFra::AddRow() {
    ::DataSet& data = m_set.Query();
    data.Append();
    data.Post();
    const int field = data.FieldByName(m_required.first()).Index();
    const QModelIndex first = m_grid->model()->index(data.RecNo() - 1, field);
    m_grid->setCurrentIndex(first);
    m_grid->setFocus();
    m_grid->edit(first);
}

// The cell editor writes its text when it loses the focus; OK taken by its shortcut, or from
// code, leaves it where it is.
void TDictionaryFra::CommitEditing() {
    // Each direct child widget of the viewport is taken as an open editor, and its text is pushed
    // into the model through the delegate.
    for (QWidget* editor : m_grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Q_EMIT m_grid->itemDelegate()->commitData(editor);
}

// Scans row by row, checking the required fields in their listed order. Text is trimmed, so a cell
// holding only spaces counts as blank. With required Kind and Label, a blank Label in row 0 is
// found before a blank Kind in row 1.
QModelIndex TDictionaryFra::BlankCell() {
    CommitEditing();
    const ::DataSet& data = m_set.Query();
    for (int row = 0; row < data.RecordCount(); ++row) {
        for (const QString& name : m_required) {
            const int field = data.FieldByName(name).Index();
            if (data.ValueAt(row, field).toString().trimmed().isEmpty())
                return m_grid->model()->index(row, field);
        }
    }
    return {};
}

void TDictionaryFra::RefuseBlank(const QModelIndex& cell) {
    // The row is shown 1-based, and the column is named by its field's display label.
    ShowInfo(QStringLiteral("第%1行的\"%2\"不能为空,请填写,或按\"-\"删除这一行.")
                 .arg(cell.row() + 1)
                 .arg(m_set.Query().Fields(cell.column()).DisplayLabel()));
    m_grid->setCurrentIndex(cell);
    m_grid->setFocus();
}

// The flag is cleared only after the set's Save returns; if that Save throws, the flag stays set.
void TDictionaryFra::Save() {
    if (m_changed) m_set.Save();
    m_changed = false;
}

TCodeFormatFra::TCodeFormatFra(QWidget* parent)
    : TDictionaryFra(LoadedRules(), nullptr, 131, {QStringLiteral("Kind"), QStringLiteral("Label")},
                     QStringLiteral("设备的自动编号规则"),
                     QStringLiteral("   注: 段名是指编码的分段, 在同一个分段下可以设置多个项目, 项目由代码应用到编号中, "
                                    "编数指项目的当前计数, 位数指项目的编数长度."),
                     parent) {
    // Until the operator saves widths of his own, all five columns fit the options window.
    if (!Grid()->LoadLayout(Grid()->LayoutId()))
        Grid()->SetLayout(QStringLiteral("Kind=True100\r\nLabel=True120\r\nCode=True80\r\n"
                                         "MaxId=True60\r\nDigit=True60\r\n"));
}

TSystatusFra::TSystatusFra(QWidget* parent)
    : TDictionaryFra({}, &SystatuSet, 132, {QStringLiteral("Status")}, QStringLiteral("设备状况的定义"),
                     QStringLiteral("   注: 颜色项目只支持TColor类型的cl格式, 例clRed或clYellow."), parent) {
    // Clicking a column title does nothing on this page.
    Grid()->horizontalHeader()->setSectionsClickable(false);
}

void TSystatusFra::Discard() {
    // Reloading the shared set drops the in-memory edits; when nothing changed, the set is left as
    // it is.
    if (Changed()) SystatuSet.Load();
}
