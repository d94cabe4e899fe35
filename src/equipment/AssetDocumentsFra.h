#pragma once

#include "AssetRecordsFra.h"
#include "DocumentSet.h"

class QAction;
class QPushButton;

// "文档": the files kept with the machine shown in the detail panel.
class TAssetDocumentsFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetDocumentsFra(QWidget* parent = nullptr);

    void SetAssetId(int id) override;

    TDocumentSet& Documents() { return m_documents; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* MenuButton() const { return m_menu; }
    QAction* DeleteAction() const { return m_deleteAction; }
    QAction* EditAction() const { return m_editAction; }
    QAction* OpenAction() const { return m_openAction; }

    void AddClick();
    void EditClick();
    void DeleteClick();
    // Writes the current document to a file of its name and opens it on the desktop.
    void OpenClick();

protected:
    void Load(int assetId) override;

private:
    TDocumentSet m_documents;
    QPushButton* m_add;
    QPushButton* m_open;
    QPushButton* m_menu;
    QAction* m_deleteAction;
    QAction* m_editAction;
    QAction* m_openAction;
};
