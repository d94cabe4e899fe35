/*
 * Builds the login dialog: a large title, an editable combo of the operator logins with the
 * remembered one preselected, and a starred password input. On OK, accept loads the operator named
 * in the combo and checks the typed password against it. A wrong password keeps the dialog open
 * with the password selected for retyping. A right one is passed to UpgradePassword, the loaded
 * operator becomes CurrentOperator, its login is written back as the last one, and only then does
 * the dialog close.
 */
#include "LoginFrm.h"

#include "platform/StarPassword.h"
#include "data/DBConfiger.h"
#include "data/jtLib.h"
#include "jtComboBox.h"
#include "jtEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TLoginFrm::TLoginFrm(QWidget* parent)
    : TADlgFrm(parent), lblTitle1(new QLabel(ApplicationTitle(), Body())),
      cbLoginId1(new TjtComboBox(Body())), edtPassword1(new TjtEdit(Body())) {
    setWindowTitle(QStringLiteral("登陆"));
    lblTitle1->setObjectName(QStringLiteral("lblTitle1"));
    QFont heading = lblTitle1->font();
    // Twice the label's default size, e.g. 9 points becomes 18.
    heading.setPointSize(heading.pointSize() * 2);
    heading.setBold(true);
    lblTitle1->setFont(heading);

    cbLoginId1->setObjectName(QStringLiteral("cbLoginId1"));
    cbLoginId1->setEditable(true);
    // A typed name not in the list stays as the current text only; the list itself is not
    // extended.
    cbLoginId1->setInsertPolicy(QComboBox::NoInsert);
    cbLoginId1->setMinimumWidth(180);
    TOperatorSet operators;
    // LoginList gives one login per CRLF-separated line; SkipEmptyParts drops the empty piece a
    // trailing line break would leave.
    cbLoginId1->addItems(operators.LoginList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    const QString last = TDBConfiger().ReadLastLoginId();
    // With nothing remembered yet, "sa" is offered.
    cbLoginId1->setCurrentText(last.isEmpty() ? QStringLiteral("sa") : last);

    edtPassword1->setObjectName(QStringLiteral("edtPassword1"));
    MaskWithStars(edtPassword1);
    // The last input: Enter here logs in instead of moving on.
    edtPassword1->SetTabOnEnter(false);
    // Enter goes through the OK button, so it reaches accept exactly as a click does.
    connect(edtPassword1, &QLineEdit::returnPressed, OkButton(), &QPushButton::click);

    auto* userLabel = new QLabel(QStringLiteral("用户名(&U)"), Body());
    userLabel->setBuddy(cbLoginId1);
    auto* passwordLabel = new QLabel(QStringLiteral("密码(&P)"), Body());
    passwordLabel->setBuddy(edtPassword1);
    auto* form = new QFormLayout;
    form->addRow(userLabel, cbLoginId1);
    form->addRow(passwordLabel, edtPassword1);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblTitle1);
    layout->addWidget(new QLabel(QStringLiteral("请输入您的用户名和密码:"), Body()));
    layout->addLayout(form);
    setTabOrder(cbLoginId1, edtPassword1);
    setTabOrder(edtPassword1, OkButton());
    // The login name is usually the remembered one; the password is what is left to type.
    edtPassword1->setFocus();
}

void TLoginFrm::accept() {
    // Loaded from whatever the combo shows, picked or typed; CheckPassword decides whether it may
    // log in.
    m_operator.Load(cbLoginId1->currentText());
    if (!m_operator.CheckPassword(edtPassword1->text())) {
        edtPassword1->setFocus();
        edtPassword1->selectAll();
        return;
    }
    // Reached only with a verified password.
    m_operator.UpgradePassword(edtPassword1->text());
    // The login as stored, whatever its case as typed: rights and restrictions go by it.
    CurrentOperator = m_operator;
    // Read back by the constructor the next time the dialog opens.
    TDBConfiger().WriteLastLoginId(m_operator.LoginId);
    TADlgFrm::accept();
}
