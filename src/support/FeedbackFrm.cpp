/*
 * Builds the feedback dialog. Line edits are prefilled from Company, with the email left empty,
 * followed by a note memo and a check box tied to key value 0. FeedbackText lays the fields out as
 * labelled lines. accept sends that text and closes the dialog whatever the outcome, since
 * SendToMaker has already told the user.
 */
#include "FeedbackFrm.h"

#include "Httper.h"
#include "admin/Company.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

TFeedbackFrm::TFeedbackFrm(QWidget* parent) : TADlgFrm(parent) {
    setObjectName(QStringLiteral("FeedbackFrm"));
    setWindowTitle(QStringLiteral("用户反馈表"));
    // The form is installed on Body() before any AddEdit call, because AddEdit reaches it through
    // Body()->layout().
    auto* form = new QFormLayout(Body());
    form->setContentsMargins(0, 0, 0, 0);
    edtUser1 = AddEdit(QStringLiteral("用户名称:"), QStringLiteral("edtUser1"), Company.CompanyName);
    edtAddress1 = AddEdit(QStringLiteral("地址:"), QStringLiteral("edtAddress1"), Company.Address);
    edtZip1 = AddEdit(QStringLiteral("邮编:"), QStringLiteral("edtZip1"), Company.Zip);
    edtLinkman1 = AddEdit(QStringLiteral("联系人:"), QStringLiteral("edtLinkman1"), Company.Manager);
    edtTel1 = AddEdit(QStringLiteral("电话:"), QStringLiteral("edtTel1"), Company.Tel);
    edtEmail1 = AddEdit(QStringLiteral("电子邮件:"), QStringLiteral("edtEmail1"), QString());
    Memo1 = new QPlainTextEdit(Body());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    form->addRow(QStringLiteral("意见或建议:"), Memo1);
    CheckBox1 = new QCheckBox(QStringLiteral("退出系统时请显示此反馈表单"), Body());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The box starts from the stored key value 0.
    CheckBox1->setChecked(KeyValue.GetBool(0));
    // clicked fires only on a user click, not on the setChecked above, so the stored value is
    // written only when the user changes it.
    connect(CheckBox1, &QCheckBox::clicked, this, [](bool on) { KeyValue.Set(0, on); });
    form->addRow(CheckBox1);
    resize(460, 420);
}

QLineEdit* TFeedbackFrm::AddEdit(const QString& label, const QString& name, const QString& value) {
    auto* edit = new QLineEdit(value, Body());
    edit->setObjectName(name);
    // This cast holds only because the constructor made Body()'s layout a QFormLayout.
    static_cast<QFormLayout*>(Body()->layout())->addRow(label, edit);
    return edit;
}

QString TFeedbackFrm::FeedbackText() const {
    const QString dashes = StringOfChar(QLatin1Char('-'), 45);
    // Each label is right-aligned to 15 characters, so the values start in one column. The note
    // sits between two 45-dash lines.
    const QStringList lines{
        QStringLiteral("      Company: ") + edtUser1->text(),
        QStringLiteral("      Address: ") + edtAddress1->text(),
        QStringLiteral("          Zip: ") + edtZip1->text(),
        QStringLiteral("      Linkman: ") + edtLinkman1->text(),
        QStringLiteral("      LinkTel: ") + edtTel1->text(),
        QStringLiteral("        Email: ") + edtEmail1->text(),
        QStringLiteral("         Note: "),
        dashes,
        Memo1->toPlainText(),
        dashes,
    };
    // Lines are joined with CR LF, and one more CR LF ends the last line.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TFeedbackFrm::Execute(QWidget* parent) {
    TFeedbackFrm form(parent);
    form.exec();
}

void TFeedbackFrm::accept() {
    // The send result is ignored: the thanks or failure message has already been shown, and the
    // dialog closes either way.
    SendToMaker(FeedbackText(), QStringLiteral(":) 反馈成功！谢谢您的支持！"));
    TADlgFrm::accept();
}
