/*
 * The manager window of the document library. The list holds titles, and each entry keeps its
 * row's Id. Change, Delete, Open and Save As first reread the selected row through Selected, so
 * they work on what the database holds now, bytes included. Add reads a file and lets the editor
 * insert it, then reloads the whole list. Change and Delete adjust only the selected entry without
 * reading the list again.
 */
#include "DocsFrm.h"

#include "Doc.h"
#include "DocEditorFrm.h"
#include "ManagerList.h"
#include "data/jtLib.h"
#include "equipment/AttachmentFiles.h"
#include "equipment/DocumentSet.h"
#include "platform/Exceptions.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDocsFrm::TDocsFrm(QWidget* parent)
    : TAInfoDlgFrm(parent), lbDocs1(new QListWidget(Body())),
      btnAdd1(ManagerButton("btnAdd1", QStringLiteral("添加..."), Body())),
      btnChange1(ManagerButton("btnChange1", QStringLiteral("更改..."), Body())),
      btnDelete1(ManagerButton("btnDelete1", QStringLiteral("删除(&D)"), Body())),
      btnOpen1(ManagerButton("btnOpen1", QStringLiteral("打开(&O)"), Body())),
      btnSaveAs1(ManagerButton("btnSaveAs1", QStringLiteral("另存为..."), Body())) {
    setWindowTitle(QStringLiteral("文档管理器"));
    setObjectName(QStringLiteral("DocsFrm"));
    lbDocs1->setObjectName(QStringLiteral("lbDocs1"));
    lbDocs1->setMinimumSize(280, 260);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnAdd1, btnChange1, btnDelete1, btnOpen1, btnSaveAs1})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbDocs1, 1);
    layout->addLayout(buttons);
    connect(btnAdd1, &QPushButton::clicked, this, &TDocsFrm::AddClick);
    connect(btnChange1, &QPushButton::clicked, this, &TDocsFrm::ChangeClick);
    connect(btnDelete1, &QPushButton::clicked, this, &TDocsFrm::DeleteClick);
    connect(btnOpen1, &QPushButton::clicked, this, &TDocsFrm::OpenClick);
    connect(btnSaveAs1, &QPushButton::clicked, this, &TDocsFrm::SaveAsClick);
    // Fills the list once, before the window is shown.
    Reload();
}

void TDocsFrm::Reload() {
    // TDocSet runs its query in its constructor, so each reload reads the table afresh.
    TDocSet docs;
    FillList(lbDocs1, docs, *docs.IdFld, *docs.TitleFld);
}

bool TDocsFrm::Selected(TDoc& doc) {
    const int key = SelectedKey(lbDocs1);
    if (key == -1) {
        ShowInfo(QStringLiteral("请先从列表中选中一项."));
        return false;
    }
    // A vanished row yields false here without a message of its own.
    return doc.LoadFromDatabase(key);
}

void TDocsFrm::AddClick() {
    const QString file = ChooseDocumentFile(this, QString());
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty()) return;
    TDoc doc;
    try {
        // Throws when the file is too large or cannot be read; nothing is stored then.
        doc.LoadFromFile(file);
    } catch (const Exception& e) {
        ShowError(e);
        return;
    }
    TDocEditorFrm editor(doc, this);
    // The reload is needed because the new row's Id comes from the database and must be in the
    // list before the entry can be selected. A cancelled editor discards the loaded bytes with
    // doc.
    if (editor.exec() == QDialog::Accepted) Reload();
}

void TDocsFrm::ChangeClick() {
    TDoc doc;
    if (!Selected(doc)) return;
    TDocEditorFrm editor(doc, this);
    // The database was already updated by the editor; only the entry's text is refreshed.
    if (editor.exec() == QDialog::Accepted) SetSelectedTitle(lbDocs1, doc.Title);
}

void TDocsFrm::DeleteClick() {
    TDoc doc;
    // The document is loaded before confirming, so the prompt names the title the database holds.
    if (!Selected(doc) || !ConfirmDelete(doc.Title)) return;
    doc.Delete();
    RemoveSelected(lbDocs1);
}

void TDocsFrm::OpenClick() {
    TDoc doc;
    if (!Selected(doc)) return;
    try {
        // Open throws when the temporary copy cannot be written; its false result is not acted on
        // here.
        doc.Open();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TDocsFrm::SaveAsClick() {
    TDoc doc;
    if (!Selected(doc)) return;
    // The document's own file name is offered as the default.
    const QString file = QFileDialog::getSaveFileName(this, QString(), FileNamePart(doc.Source));
    if (file.isEmpty()) return;
    try {
        doc.SaveAs(file);
    } catch (const Exception& e) {
        ShowError(e);
    }
}
