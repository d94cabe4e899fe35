/*
 * Lets the current operator change the password: the login is shown read-only, followed by the
 * current password and the new one twice, all starred. accept only checks that the two new entries
 * match, clearing both on a mismatch. Execute runs one dialog repeatedly: it checks the current
 * password against CurrentOperator and sets the new one. A wrong password or an error shows a
 * message and reopens the dialog, until the change is saved or the dialog is cancelled.
 */
#include "PasswordChangerFrm.h"

#include "platform/StarPassword.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "jtEdit.h"
#include "platform/Exceptions.h"

#include <QFormLayout>

namespace {

// Masked unless told otherwise; only the login field is created unmasked.
TjtEdit* NewEdit(const char* name, QWidget* parent, bool masked = true) {
    auto* edit = new TjtEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(180);
    if (masked) MaskWithStars(edit);
    return edit;
}

} // namespace

TPasswordChangerFrm::TPasswordChangerFrm(QWidget* parent)
    : TADlgFrm(parent), edtUser1(NewEdit("edtUser1", Body(), false)),
      edtPassword1(NewEdit("edtPassword1", Body())),
      edtNewPassword1(NewEdit("edtNewPassword1", Body())),
      edtNewPassword2(NewEdit("edtNewPassword2", Body())) {
    setWindowTitle(QStringLiteral("更改密码"));
    edtUser1->setText(CurrentOperator.LoginId);
    // Disabled: the password changed is always CurrentOperator's.
    edtUser1->setEnabled(false);
    auto* form = new QFormLayout(Body());
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("当前用户"), edtUser1);
    form->addRow(QStringLiteral("当前密码"), edtPassword1);
    form->addRow(QStringLiteral("新密码"), edtNewPassword1);
    form->addRow(QStringLiteral("新密码验证"), edtNewPassword2);
    edtPassword1->setFocus();
}

QString TPasswordChangerFrm::CurrentPassword() const {
    return edtPassword1->text();
}

QString TPasswordChangerFrm::NewPassword() const {
    return edtNewPassword1->text();
}

void TPasswordChangerFrm::accept() {
    // An exact text comparison.
    if (edtNewPassword1->text() != edtNewPassword2->text()) {
        ShowMessage(QStringLiteral("两次输入的新密码不一样,请确认并重新输入."), QMessageBox::NoIcon,
                    QMessageBox::Ok);
        edtNewPassword1->clear();
        edtNewPassword2->clear();
        edtNewPassword1->setFocus();
        return;
    }
    TADlgFrm::accept();
}

void TPasswordChangerFrm::Execute(QWidget* parent) {
    TPasswordChangerFrm dialog(parent);
    // The same dialog object is shown again on each pass, so a wrong current password only costs
    // another try.
    while (dialog.exec() == QDialog::Accepted) {
        try {
            if (!CurrentOperator.CheckPassword(dialog.CurrentPassword())) {
                ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
                continue;
            }
            // Reached only after the current password has been verified.
            CurrentOperator.SetPassword(dialog.NewPassword());
            ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
            return;
        } catch (const EAbort&) {
            throw; // a silent cancellation is never shown
        } catch (const Exception& e) {
            ShowError(e);
        }
    }
}
