#pragma once

#include "ui/AInfoDlgFrm.h"

class QListWidget;
class QPushButton;

// "工具菜单设置": the tool links by title; create, change and delete them.
class TToolsFrm : public TAInfoDlgFrm {
    Q_OBJECT
public:
    explicit TToolsFrm(QWidget* parent = nullptr);

    QListWidget* LinkList() const { return lbLinks1; }
    QPushButton* NewButton() const { return btnNew1; }
    QPushButton* PropertiesButton() const { return btnProperties1; }
    QPushButton* DeleteButton() const { return btnDelete1; }

private:
    void Reload();
    void NewClick();
    void PropertiesClick();
    void DeleteClick();
    // The selected entry's Id; -1, said to the user, when none is selected.
    int SelectedLink() const;

    QListWidget* lbLinks1;
    QPushButton* btnNew1;
    QPushButton* btnProperties1;
    QPushButton* btnDelete1;
};
