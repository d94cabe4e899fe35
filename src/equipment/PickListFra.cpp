/*
 * The pick-list options page: named pick lists on the left and a memo on the right showing the
 * selected list one item per line. Each list's text is loaded once into m_entries. Switching lists
 * or leaving the memo stores the memo's text back into the shown entry, marking it changed when it
 * differs. Save stores the memo once more and writes only changed entries, split at line breaks.
 * The page's own save and cancel buttons accept or reject the dialog it sits in.
 */
#include "PickListFra.h"

#include "admin/KeyValue.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Whatever leaves the memo stores it: focus moving away or another list being chosen.
class TMemo : public QPlainTextEdit {
public:
    std::function<void()> Left;
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        if (Left) Left();
        QPlainTextEdit::focusOutEvent(event);
    }
};

struct ListName {
    int key;
    const char* name;
};

// Each key names a stored list. The order here is both the list widget's row order and the index
// into m_entries.
const ListName kLists[] = {
    {101, "设备.资金来源"}, {102, "设备.验收状态"}, {115, "安装地点"},    {103, "设备文档.类别"},
    {104, "设备维修.类别"}, {105, "设备维修.厂家"}, {110, "事故.级别"},   {111, "事故.性质"},
    {112, "保养.名称"},     {113, "保养.项目"},     {106, "计量单位"},    {114, "职工"},
    {108, "附件.分类"},     {107, "备件.状态"},     {109, "备件.分类"},   {116, "备件申购.类别"},
};

// The store keeps CR LF between items, the memo LF; either break reads as one.
QString MemoText(int key) {
    QString text = PickLists.GetStr(key);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

TPickListFra::TPickListFra(QWidget* parent) : TOptionPageFra(parent) {
    // Refreshed before reading, so the memos start from the lists as now stored.
    KeyValue2.Refresh();
    m_lists = new QListWidget(this);
    auto* memo = new TMemo(this);
    memo->setPlaceholderText(QStringLiteral("一行一项,切勿空行！"));
    memo->setToolTip(QStringLiteral("一行一项,切勿空行！"));
    memo->Left = [this] { StoreMemo(); };
    m_memo = memo;
    for (const ListName& list : kLists) {
        m_entries.append({list.key, MemoText(list.key)});
        m_lists->addItem(QString::fromUtf8(list.name));
    }
    auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    connect(save, &QPushButton::clicked, this, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->reject();
    });
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("下拉选项"), this));
    right->addWidget(m_memo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_lists, 1);
    layout->addLayout(right, 2);
    connect(m_lists, &QListWidget::currentRowChanged, this, &TPickListFra::Select);
    // Setting row 0 runs Select, which shows the first list in the memo.
    m_lists->setCurrentRow(0);
}

void TPickListFra::StoreMemo() {
    // No list is shown yet, so there is nothing to store.
    if (m_shown < 0) return;
    Entry& entry = m_entries[m_shown];
    const QString text = m_memo->toPlainText();
    if (text != entry.Text) {
        entry.Text = text;
        entry.Changed = true;
    }
}

void TPickListFra::Select(int row) {
    // The memo's text belongs to the list shown until now, so it is stored before m_shown moves to
    // the new row.
    StoreMemo();
    m_shown = row;
    // A row of -1, as when no item is current, leaves the memo empty.
    m_memo->setPlainText(row >= 0 ? m_entries[row].Text : QString());
}

void TPickListFra::Save() {
    // Typing not yet stored is caught here when the save comes without focus leaving the memo.
    StoreMemo();
    for (const Entry& entry : m_entries)
        if (entry.Changed) PickLists.SetItems(entry.Key, entry.Text.split(u'\n'));
}
