#pragma once

#include "AssetEditorBaseFra.h"

class QGridLayout;
class QLabel;
class QLayout;

// The "基本" tab: the record's identifying, purchase, department and class columns.
class TAssetEditorFra : public TAssetEditorBaseFra {
    Q_OBJECT
public:
    explicit TAssetEditorFra(QWidget* parent = nullptr);

    QPushButton* CodeButton() const { return btnCode1; }
    QPushButton* DeptButton() const { return btnDept1; }

protected:
    bool Save() override;
    void EditableChanged(bool editable) override;
    // Class titles, values and use, the statuses and the pick lists as the options give them.
    void OptionsChanged() override;

private:
    struct TClassCell {
        int Row = 0;
        int Column = 0;
        QLabel* Caption = nullptr;
        QWidget* Input = nullptr;
    };

    QLayout* FieldGrid();
    void RebuildClass(int level);
    // An edit for a column the operator may not see: disabled, unbound, saying so.
    QWidget* RestrictedEdit(const QString& fieldName);
    QWidget* ClassCombo(int level);
    void CodeClick();
    void DeptClick();

    TjtEdit* edtCode1;
    QPushButton* btnCode1;
    QPushButton* btnDept1;
    QGridLayout* m_grid = nullptr;
    QWidget* m_beforeClasses = nullptr;
    TClassCell m_classes[6];
};
