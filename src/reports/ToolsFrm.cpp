/*
 * Lists the stored tool links by title and lets the user create, edit and delete them, each
 * through TToolEditorFrm or a confirmation. A new link reloads the whole list. An edit changes
 * only the selected entry's title, and a delete removes only the selected entry, so the rest of
 * the list is not read again. Each action loads its link fresh by key before acting.
 */
#include "ToolsFrm.h"

#include "Link.h"
#include "ManagerList.h"
#include "ToolEditorFrm.h"
#include "data/jtLib.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TToolsFrm::TToolsFrm(QWidget* parent)
    : TAInfoDlgFrm(parent), lbLinks1(new QListWidget(Body())),
      btnNew1(ManagerButton("btnNew1", QStringLiteral("创建新链接..."), Body())),
      btnProperties1(ManagerButton("btnProperties1", QStringLiteral("属性..."), Body())),
      btnDelete1(ManagerButton("btnDelete1", QStringLiteral("删除(&D)"), Body())) {
    setWindowTitle(QStringLiteral("工具菜单设置"));
    setObjectName(QStringLiteral("ToolsFrm"));
    lbLinks1->setObjectName(QStringLiteral("lbLinks1"));
    lbLinks1->setMinimumSize(280, 220);
    auto* newNote = new QLabel(QStringLiteral("要新建链接，请单击“创建新链接”按钮。"), Body());
    auto* editNote = new QLabel(
        QStringLiteral("要删除或修改项目，请先选定列表中的项目，然后单击“删除”或“属性”按钮"), Body());
    editNote->setWordWrap(true);
    auto* newRow = new QHBoxLayout;
    newRow->addWidget(newNote, 1);
    newRow->addWidget(btnNew1);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(editNote, 1);
    editRow->addWidget(btnProperties1);
    editRow->addWidget(btnDelete1);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(newRow);
    layout->addWidget(lbLinks1, 1);
    layout->addLayout(editRow);
    connect(btnNew1, &QPushButton::clicked, this, &TToolsFrm::NewClick);
    connect(btnProperties1, &QPushButton::clicked, this, &TToolsFrm::PropertiesClick);
    connect(btnDelete1, &QPushButton::clicked, this, &TToolsFrm::DeleteClick);
    connect(lbLinks1, &QListWidget::itemDoubleClicked, this, &TToolsFrm::PropertiesClick);
    // Filled last, once the buttons and signals are in place.
    Reload();
}

void TToolsFrm::Reload() {
    TLinkSet links;
    // Each entry carries the link's Id as the key SelectedKey returns.
    FillList(lbLinks1, links, *links.IdFld, *links.TitleFld);
}

int TToolsFrm::SelectedLink() const {
    const int key = SelectedKey(lbLinks1);
    if (key == -1) ShowInfo(QStringLiteral("请先从列表中选中一个项目再操作."));
    return key;
}

void TToolsFrm::NewClick() {
    TLink link;
    TToolEditorFrm editor(link, this);
    if (editor.exec() == QDialog::Accepted) Reload();
}

void TToolsFrm::PropertiesClick() {
    TLink link;
    const int key = SelectedLink();
    // A link that no longer loads is skipped without a message.
    if (key == -1 || !link.Load(key)) return;
    TToolEditorFrm editor(link, this);
    // Only the title can change the entry shown, so the list is not reloaded.
    if (editor.exec() == QDialog::Accepted) SetSelectedTitle(lbLinks1, link.Title);
}

void TToolsFrm::DeleteClick() {
    TLink link;
    const int key = SelectedLink();
    if (key == -1 || !link.Load(key) || !ConfirmDelete(link.Title)) return;
    link.Delete();
    // The entry is removed from the list after deleting rather than reloading the whole list.
    RemoveSelected(lbLinks1);
}
