/*
 * A dialog for choosing and then clearing one of two data scopes, each picked by a radio button
 * with an indented explanation under it. On OK, accept checks that a scope was picked, asks for
 * delete confirmation, clears that scope, reports, closes the main window and restarts the
 * program. The operator must decide on every step, because the constructor leaves both buttons
 * unchecked.
 */
#include "ClearDataFrm.h"

#include "admin/DataClearing.h"
#include "data/jtLib.h"
#include "mainFrm.h"
#include "platform/Restart.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The left margin of 20 moves the wrapped text in under its radio button's caption instead of the
// button's indicator.
QLabel* Explanation(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setContentsMargins(20, 0, 0, 6);
    return label;
}

} // namespace

TClearDataFrm::TClearDataFrm(QWidget* parent)
    : TADlgFrm(parent), rbBusiness1(new QRadioButton(QStringLiteral("部份数据，包括："))),
      rbAll1(new QRadioButton(QStringLiteral("所有数据，包括设备基础信息部份"))) {
    setWindowTitle(QStringLiteral("数据清理"));
    setObjectName(QStringLiteral("ClearDataFrm"));
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("请选择清除范围:")));
    layout->addWidget(rbBusiness1);
    layout->addWidget(Explanation(
        QStringLiteral("设备保养、变更、维修、事故记录，备件申购、消耗、安装、维修等")));
    layout->addWidget(rbAll1);
    layout->addWidget(
        Explanation(QStringLiteral("除以上的各类业务数据外，还包括清除设备信息及部份系统数据")));
    auto* warning =
        new QLabel(QStringLiteral("<b><font color=\"red\">警告：</font>"
                                  "<font color=\"maroon\">数据清除之后将不可恢复！</font></b>"));
    warning->setObjectName(QStringLiteral("lblWarning1"));
    layout->addWidget(warning);
    setMinimumWidth(440);
}

void TClearDataFrm::accept() {
    // Neither button starts checked, so this is the normal state until the operator picks one.
    // Returning without the base accept keeps the dialog open.
    if (!rbBusiness1->isChecked() && !rbAll1->isChecked()) {
        ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
        return;
    }
    if (!ConfirmDelete(QStringLiteral("所选中的数据"))) return;
    // Exactly one button is checked here, so an unchecked rbAll1 means the business scope.
    ClearData(rbAll1->isChecked() ? TClearScope::Everything : TClearScope::Business);
    ShowInfo(QStringLiteral("操作已完成,软件将需要重新启动!"));
    // Reached only after ClearData returns. If it throws, the dialog stays open and nothing is
    // closed or restarted.
    TADlgFrm::accept();
    // The main window's close runs the exit steps, the planned backup among them.
    if (TmainFrm* main = TmainFrm::Instance()) main->close();
    // Runs after the main window's close, so the exit steps finish before the restart.
    RestartProgram();
}
