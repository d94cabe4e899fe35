#pragma once

#include "ui/aFrm.h"

class QLabel;
class QPushButton;

// "关于...": the product, where the program lives, which database it works on, and how to
// reach the maker.
class TaboutFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TaboutFrm(QWidget* parent = nullptr);
    static void Execute(QWidget* parent);

    QLabel* FolderLabel() const { return lblFolder1; }
    QLabel* DataSourceLabel() const { return lblSource1; }
    QPushButton* UserInfoButton() const { return btnUser1; }

private:
    QLabel* lblFolder1;
    QLabel* lblSource1;
    QPushButton* btnUser1;
};
