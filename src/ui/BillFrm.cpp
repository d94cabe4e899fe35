/*
 * Base of the one-record bill windows, plus global registries by which other libraries attach
 * lines and openers under a bill column name. The constructor makes the title and button column; a
 * subclass adds fields with AddShownFields and AddMemo, calls SetLines before SetParts, and loads
 * a bill through OpenKey, which calls the subclass's LoadKey and then ShowCurrent. ShowCurrent
 * fills the shown fields, the number and the title, enables the commands and reloads the lines;
 * each line command enables the line buttons again afterwards.
 */
#include "BillFrm.h"

#include "jtDBGrid.h"
#include "platform/dataset/DataSet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Function-local statics, so the registries exist before any library installs into them.
TBillFrm::LinesMaker& LinesMakerInstalled() {
    static TBillFrm::LinesMaker maker;
    return maker;
}

QHash<QString, TBillFrm::Opener>& Openers() {
    static QHash<QString, TBillFrm::Opener> openers;
    return openers;
}

} // namespace

void TBillFrm::SetLinesMaker(LinesMaker maker) {
    LinesMakerInstalled() = std::move(maker);
}

std::unique_ptr<TBillLines> TBillFrm::MakeLines(const QString& billColumn) {
    const LinesMaker& maker = LinesMakerInstalled();
    // Without a maker installed, this gives null and the bill has no lines.
    return maker ? maker(billColumn) : nullptr;
}

void TBillFrm::SetOpener(const QString& billColumn, Opener opener) {
    // Installing again for the same column replaces the opener.
    Openers().insert(billColumn, std::move(opener));
}

bool TBillFrm::Open(const QString& billColumn, int key, QWidget* parent) {
    // An unknown column gives an empty opener, hence false.
    const Opener opener = Openers().value(billColumn);
    if (!opener) return false;
    opener(key, parent);
    return true;
}

TBillFrm::TBillFrm(const QString& caption, const QString& newCaption, QWidget* parent)
    : TaFrm(parent), m_caption(caption), m_title(new QLabel(caption, this)), m_number(new QLabel(this)),
      m_new(new QPushButton(newCaption, this)), m_edit(new QPushButton(QStringLiteral("修改"), this)),
      m_delete(new QPushButton(QStringLiteral("删除"), this)),
      m_prior(new QPushButton(QStringLiteral("前一单"), this)),
      m_next(new QPushButton(QStringLiteral("后一单"), this)),
      m_print(new QPushButton(QStringLiteral("打印"), this)),
      m_close(new QPushButton(QStringLiteral("返回"), this)) {
    setWindowTitle(caption);
    QFont big = m_title->font();
    // The title font is six points larger than the label's and bold.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setAlignment(Qt::AlignCenter);
    m_print->setVisible(false);
    // Nothing to change, delete or print until a bill shows.
    for (QPushButton* button : {m_edit, m_delete, m_print}) button->setEnabled(false);

    // The subclass may move the current row, so the fields are shown again afterwards.
    connect(m_new, &QPushButton::clicked, this, [this] {
        NewClick();
        ShowCurrent();
    });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        EditClick();
        ShowCurrent();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // A deleted bill closes the window with accept.
        if (DeleteClick()) accept();
    });
    // StepTo ignores keys of 0 or less, so PriorKey and NextKey can return 0 at either end.
    connect(m_prior, &QPushButton::clicked, this, [this] { StepTo(PriorKey()); });
    connect(m_next, &QPushButton::clicked, this, [this] { StepTo(NextKey()); });
    connect(m_print, &QPushButton::clicked, this, [this] { TPrinting::Print(m_printing, this); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Two fields per row, label then edit. Example: five fields give rows 0,0,1,1,2 and columns 0/2
// for labels and 1/3 for edits, and it returns (5+1)/2 = 3, the next free row. A field listed
// twice is filled only in its last edit, since the map keeps one edit per name.
int TBillFrm::AddShownFields(QGridLayout* grid, const QList<ShownField>& fields, const QString& nullCaption) {
    QWidget* box = grid->parentWidget();
    int at = 0;
    for (const ShownField& shown : fields) {
        auto* edit = new QLineEdit(box);
        edit->setReadOnly(true);
        m_shown.insert(QString::fromLatin1(shown.field), edit);
        // Captions are read as UTF-8 and field names as Latin-1.
        const QString caption = shown.caption ? QString::fromUtf8(shown.caption) : nullCaption;
        grid->addWidget(new QLabel(caption, box), at / 2, (at % 2) * 2);
        grid->addWidget(edit, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    return (at + 1) / 2;
}

QPlainTextEdit* TBillFrm::AddMemo(QGridLayout* grid, int row, const QString& caption) {
    QWidget* box = grid->parentWidget();
    auto* memo = new QPlainTextEdit(box);
    memo->setReadOnly(true);
    grid->addWidget(new QLabel(caption, box), row, 0, Qt::AlignTop);
    // The memo spans columns 1 to 3: the first value column, the second label column and the
    // second value column.
    grid->addWidget(memo, row, 1, 1, 3);
    return memo;
}

// The lines grid is placed only if SetLines ran before this call, since m_lines is checked here.
void TBillFrm::SetParts(const QList<QWidget*>& parts) {
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_new, m_edit, m_delete, m_prior, m_next, m_print, m_close}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* page = new QVBoxLayout;
    page->addWidget(m_title);
    // The last part stretches only when there is no lines grid; otherwise the grid takes the extra
    // height.
    for (QWidget* part : parts) page->addWidget(part, part == parts.last() && !m_lines ? 1 : 0);
    if (m_lines) page->addWidget(LinesPart(), 1);
    auto* layout = new QHBoxLayout(this);
    const QMargins margins = layout->contentsMargins();
    // The right margin becomes 30; the other margins stay at the style's values.
    layout->setContentsMargins(margins.left(), margins.top(), 30, margins.bottom());
    layout->addLayout(page, 1);
    layout->addLayout(buttons);
}

void TBillFrm::SetLines(DataSet& lines, int layoutId) {
    m_lines = new TjtDBGrid(TjtDBGrid::GridKind::Gridcx, this);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->SetLayoutId(layoutId);
    m_lines->SetDataSet(&lines);
}

void TBillFrm::SetLines(TBillLines& lines, int layoutId, const QString& caption) {
    SetLines(lines.Data(), layoutId);
    // Not owned: the lines object must outlive the window.
    m_billLines = &lines;
    m_linesCaption = new QLabel(caption, this);
    m_lineAdd = new QPushButton(QStringLiteral("添加"), this);
    m_lineChange = new QPushButton(QStringLiteral("更改"), this);
    m_lineRemove = new QPushButton(QStringLiteral("删除"), this);
    connect(m_lineAdd, &QPushButton::clicked, this, [this] { RunLineCommand(&TBillLines::Add); });
    connect(m_lineChange, &QPushButton::clicked, this, [this] { RunLineCommand(&TBillLines::Change); });
    connect(m_lineRemove, &QPushButton::clicked, this, [this] { RunLineCommand(&TBillLines::Remove); });
    EnableLineCommands();
}

// The caption over the grid, the line commands at its right.
QWidget* TBillFrm::LinesPart() {
    // Without a TBillLines, the grid stands alone with no caption or buttons.
    if (!m_billLines) return m_lines;
    auto* part = new QWidget(this);
    auto* grid = new QGridLayout(part);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_lineAdd, m_lineChange, m_lineRemove}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    grid->addWidget(m_linesCaption, 0, 0);
    grid->addWidget(m_lines, 1, 0);
    grid->addLayout(buttons, 1, 1);
    return part;
}

void TBillFrm::RunLineCommand(void (TBillLines::*command)(QWidget*)) {
    (m_billLines->*command)(this);
    EnableLineCommands();
}

// Lines go with a bill shown; changing or deleting one needs one.
void TBillFrm::EnableLineCommands() {
    if (!m_billLines) return;
    const DataSet& bill = Bill();
    const DataSet& lines = m_billLines->Data();
    // Adding needs a bill on show; changing or removing needs a line as well.
    m_lineAdd->setEnabled(bill.Active() && !bill.IsEmpty());
    const bool hasLine = m_lineAdd->isEnabled() && lines.Active() && !lines.IsEmpty();
    m_lineChange->setEnabled(hasLine);
    m_lineRemove->setEnabled(hasLine);
}

void TBillFrm::SetPrinting(int group, QList<DataSet*> dataSets) {
    m_printing.Group = group;
    m_printing.DataSets = std::move(dataSets);
    // The button shows only once printing is installed; ShowCurrent enables it.
    m_print->setVisible(TPrinting::Installed());
}

bool TBillFrm::OpenKey(int key) {
    if (!LoadKey(key)) return false;
    ShowCurrent();
    return true;
}

void TBillFrm::ShowCurrent() {
    const DataSet& data = Bill();
    // An inactive or empty set counts as no bill: every field is cleared and the key is 0.
    const bool shown = data.Active() && !data.IsEmpty();
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it)
        it.value()->setText(shown ? data.FieldByName(it.key()).DisplayText() : QString());
    ShowRest(shown);
    // Example: with no bill, the number reads "NO.0" and the title is the caption followed by 0.
    const int key = shown ? CurrentKey() : 0;
    m_number->setText(QStringLiteral("NO.%1").arg(key));
    setWindowTitle(QStringLiteral("%1 %2").arg(m_caption).arg(key));
    for (QPushButton* button : {m_edit, m_delete, m_print}) button->setEnabled(shown);
    // The lines load for the key on show; 0 empties them.
    if (m_billLines) m_billLines->Load(key);
    EnableLineCommands();
}

void TBillFrm::StepTo(int key) {
    // Keys of 0 or less leave the current bill in place.
    if (key > 0) OpenKey(key);
}
