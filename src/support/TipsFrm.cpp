/*
 * The tip-of-the-day dialog. Execute fills it from DailyTips through AddTip and shows it modally.
 * The first show that is not spontaneous draws a random tip, and the previous and next buttons
 * each draw another random tip, which may be the same one. CurrentTip strips the lead-in that
 * ShowRandomTip puts in front. The check box writes key value 1 on each user click.
 */
#include "TipsFrm.h"

#include "admin/KeyValue.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Two empty lines above the tip, as the editor keeps line breaks.
const QString kLeadIn = QStringLiteral("\n\n");

} // namespace

TTipsFrm::TTipsFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("TipsFrm"));
    setWindowTitle(QStringLiteral("每日一贴"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    btnPrev1 = new QPushButton(QStringLiteral("前一贴"), this);
    btnNext1 = new QPushButton(QStringLiteral("后一贴"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("启动时显示每日一贴"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(KeyValue.GetBool(1));
    // clicked does not fire for the setChecked above, so only the user's change is stored.
    connect(CheckBox1, &QCheckBox::clicked, this, [](bool on) { KeyValue.Set(1, on); });
    // Both buttons draw at random, so neither steps through the list in order.
    connect(btnPrev1, &QPushButton::clicked, this, &TTipsFrm::ShowRandomTip);
    connect(btnNext1, &QPushButton::clicked, this, &TTipsFrm::ShowRandomTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(btnPrev1);
    buttons->addWidget(btnNext1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    resize(460, 240);
}

// The list is built once, on first use, and kept for later calls.
const QStringList& TTipsFrm::DailyTips() {
    static const QStringList tips{
        QStringLiteral("在所有录入和编辑界面中,敲回车可将焦点移到下一个框内"),
        QStringLiteral("在所有录入和编辑界面中,“Ctrl+回车”相当于按“确定”按纽"),
        QStringLiteral("在所有模式窗体中,按ESC键相当于按“取消”按纽退出该窗体"),
        QStringLiteral("双击列表中的某记录可自动弹出相应的编辑界面或其详情界面"),
        QStringLiteral("所有打印都是可以自定义的，请点开“打印设计”来操作"),
        QStringLiteral("数据都可以选择特定列来导出到文本文件、Excel、网页和CSV文件格式"),
        QStringLiteral("在所有窗体上按F1键可打开相应的帮助"),
    };
    return tips;
}

void TTipsFrm::Execute(QWidget* parent) {
    TTipsFrm tips(parent);
    // The tips are added before exec, because showing the dialog draws the first tip from them.
    for (const QString& tip : DailyTips()) tips.AddTip(tip);
    tips.exec();
}

void TTipsFrm::ShowRandomTip() {
    // With no tips the memo keeps its current text.
    if (m_tips.isEmpty()) return;
    // bounded(n) gives 0 to n-1, so seven tips give an index from 0 to 6.
    const int index = QRandomGenerator::global()->bounded(int(m_tips.size()));
    Memo1->setPlainText(kLeadIn + m_tips[index]);
}

QString TTipsFrm::CurrentTip() const {
    const QString text = Memo1->toPlainText();
    // Text without the lead-in is returned whole.
    return text.startsWith(kLeadIn) ? text.mid(kLeadIn.size()) : text;
}

void TTipsFrm::showEvent(QShowEvent* event) {
    // A spontaneous show, such as the system restoring the window, keeps the current tip. Only the
    // application's own show draws a new one.
    if (!event->spontaneous()) ShowRandomTip();
    TaFrm::showEvent(event);
}
