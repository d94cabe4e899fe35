/*
 * Manages operator logins: a list of logins read from the operator set, with Add, Properties and
 * Delete buttons, the last two enabled only while a login is selected. Add and Properties open the
 * operator editor, and EditUntilSaved reopens it after each failed insert or update until one
 * succeeds or the editor is cancelled. Delete asks first, then removes the login from the set and
 * its item from the list. Each handler updates the list by hand, so the list and m_operators stay
 * in step without being reloaded.
 */
#include "OperatorsFrm.h"

#include "OperatorEditorFrm.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* NewButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default: a focused button never takes Enter from the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TOperatorsFrm::TOperatorsFrm(QWidget* parent)
    : TAInfoDlgFrm(parent), lbUsers1(new QListWidget(Body())),
      btnAdd1(NewButton("btnAdd1", QStringLiteral("添加"), Body())),
      btnProperties1(NewButton("btnProperties1", QStringLiteral("属性"), Body())),
      btnDelete1(NewButton("btnDelete1", QStringLiteral("删除"), Body())) {
    setWindowTitle(QStringLiteral("操作员及权限"));
    auto* group = new QGroupBox(QStringLiteral("用户列表"), Body());
    auto* groupLayout = new QVBoxLayout(group);
    lbUsers1->setObjectName(QStringLiteral("lbUsers1"));
    lbUsers1->setMinimumSize(200, 240);
    groupLayout->addWidget(lbUsers1);
    // One login per CRLF-separated line, as in the login dialog.
    lbUsers1->addItems(m_operators.LoginList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnAdd1, btnProperties1, btnDelete1})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1: the list's group takes the extra width, and the buttons keep their size.
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    connect(btnAdd1, &QPushButton::clicked, this, &TOperatorsFrm::AddClick);
    connect(btnProperties1, &QPushButton::clicked, this, &TOperatorsFrm::PropertiesClick);
    connect(btnDelete1, &QPushButton::clicked, this, &TOperatorsFrm::DeleteClick);
    connect(lbUsers1, &QListWidget::itemDoubleClicked, this, &TOperatorsFrm::PropertiesClick);
    connect(lbUsers1, &QListWidget::itemSelectionChanged, this, &TOperatorsFrm::UpdateButtons);
    // Nothing is selected yet, so Properties and Delete start disabled.
    UpdateButtons();
}

void TOperatorsFrm::UpdateButtons() {
    const bool selected = !lbUsers1->selectedItems().isEmpty();
    btnProperties1->setEnabled(selected);
    btnDelete1->setEnabled(selected);
}

bool TOperatorsFrm::EditUntilSaved(TOperatorEditorFrm& editor, bool adding) {
    // Each OK tries to save; any failure other than EAbort is shown and the editor opens again.
    while (editor.exec() == QDialog::Accepted) {
        const TOperator op = editor.Operator();
        try {
            if (adding)
                m_operators.Insert(op.LoginId, op.Password, op.Rights, op.Note, op.Contact,
                                   op.Name);
            else
                m_operators.Update(op.LoginId, op.Password, op.Rights, op.Note, op.Contact,
                                   op.Name);
            return true;
        } catch (const EAbort&) {
            throw; // a silent cancellation is never shown
        } catch (const EDatabaseError& e) {
            // Logins differ in more than case: "Zhang" is taken when "zhang" is.
            if (e.DuplicateKey())
                ShowInfo(QStringLiteral("登陆名\"%1\"已经存在,请换一个登陆名.").arg(op.LoginId));
            else
                ShowError(e);
        } catch (const Exception& e) {
            ShowError(e);
        }
    }
    // Reached only when the editor is cancelled, with nothing saved.
    return false;
}

void TOperatorsFrm::AddClick() {
    TOperatorEditorFrm editor(this);
    editor.Clear();
    // The list grows only after a successful insert, by the login the editor returns.
    if (EditUntilSaved(editor, true)) lbUsers1->addItem(editor.Operator().LoginId);
}

void TOperatorsFrm::PropertiesClick() {
    const QList<QListWidgetItem*> selected = lbUsers1->selectedItems();
    if (selected.isEmpty()) return;
    const QString loginId = selected.first()->text();
    // Locate moves the data set to that login's row, so the field values read below belong to it;
    // an unknown login opens nothing.
    if (!m_operators.DataSet().Locate(QStringLiteral("LoginId"), loginId)) return;
    TOperator op;
    op.LoginId = loginId;
    op.Password = m_operators.PasswordFld->AsString();
    op.Name = m_operators.NameFld->AsString();
    op.Contact = m_operators.ContactFld->AsString();
    op.Note = m_operators.NoteFld->AsString();
    op.Rights = m_operators.RightsFld->AsString();
    TOperatorEditorFrm editor(this);
    editor.SetOperator(op);
    // The list item is left unchanged after an update.
    EditUntilSaved(editor, false);
}

void TOperatorsFrm::DeleteClick() {
    const QList<QListWidgetItem*> selected = lbUsers1->selectedItems();
    if (selected.isEmpty()) return;
    QListWidgetItem* item = selected.first();
    if (!ConfirmDelete(item->text())) return;
    m_operators.Delete(item->text());
    // Deleting the item removes it from the list widget as well.
    delete item;
    lbUsers1->clearSelection();
    // Selection and current row are cleared, so UpdateButtons disables Properties and Delete until
    // another login is chosen.
    lbUsers1->setCurrentRow(-1);
    UpdateButtons();
}
