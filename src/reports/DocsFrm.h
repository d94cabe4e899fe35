#pragma once

#include "ui/AInfoDlgFrm.h"

class QListWidget;
class QPushButton;
class TDoc;

// "文档管理器": the documents of the library by title; add, change, delete, open and save them.
class TDocsFrm : public TAInfoDlgFrm {
    Q_OBJECT
public:
    explicit TDocsFrm(QWidget* parent = nullptr);

    QListWidget* DocList() const { return lbDocs1; }
    QPushButton* AddButton() const { return btnAdd1; }
    QPushButton* ChangeButton() const { return btnChange1; }
    QPushButton* DeleteButton() const { return btnDelete1; }
    QPushButton* OpenButton() const { return btnOpen1; }
    QPushButton* SaveAsButton() const { return btnSaveAs1; }

private:
    void Reload();
    void AddClick();
    void ChangeClick();
    void DeleteClick();
    void OpenClick();
    void SaveAsClick();
    // The selected document, read from the database; false, said when none is selected, or
    // when its row is gone.
    bool Selected(TDoc& doc);

    QListWidget* lbDocs1;
    QPushButton* btnAdd1;
    QPushButton* btnChange1;
    QPushButton* btnDelete1;
    QPushButton* btnOpen1;
    QPushButton* btnSaveAs1;
};
