#pragma once

#include "ui/ListFrm.h"

#include <QList>

#include <functional>

class DataSource;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class QToolButton;
class TAssetFra;
class TAssetsSet;
class TEquipmentGrid;

// "设备台账": the equipment ledger as a list, with its find bar, the detail panel of the current
// machine below it and the commands that add, find, export and delete machines.
class TAssetListFrm : public TListFrm {
    Q_OBJECT
public:
    explicit TAssetListFrm(QWidget* parent = nullptr);
    ~TAssetListFrm() override;

    TEquipmentGrid* Grid() const { return m_grid; }
    QWidget* FindBar() const { return SearchPanel(); }
    TAssetsSet& Assets() const;
    TAssetFra* Panel() const { return m_panel; }
    QString StatusText(int panel) const;

    QAction* StatAction() const { return m_stat; }
    QLineEdit* DeptEdit() const { return m_dept; }
    QLineEdit* ClassEdit() const { return m_class; }
    // The find bar's 关键字 box; a scanned code followed by Enter goes to that machine.
    QLineEdit* KeywordEdit() const { return m_keyword; }
    // F3: the keyword box, ready for a scan.
    QAction* ScanAction() const { return m_scan; }
    QComboBox* StatusCombo() const { return m_status; }
    QToolButton* FindButton() const { return m_findButton; }
    QToolButton* ResetButton() const { return m_resetButton; }
    // "打印" in the tool bar: 打印设计... and the group's templates; null without the report library.
    QToolButton* PrintButton() const { return m_printButton; }
    // The same list under "打印" in the edit menu, refilled each time that menu opens.
    QMenu* EditPrintMenu() const { return m_editPrintMenu; }
    // What the ledger prints: its rows, each with its machine's first photo.
    const TPrintDeclaration& PrintDeclaration() const { return m_declaration; }

    // Reopens the list and keeps the current machine current (also after a save in the panel).
    void ReopenClick();
    // The find bar: the quick find, and clearing its conditions.
    void QuickFind();
    void ResetFind();
    void PickDept();
    void PickClassClick();
    // Puts a machine added elsewhere into the list without reading the list again.
    void Added(TAssetsSet& added);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateCommands();
    void CreateViewItems();
    QWidget* CreateFindBar();
    void CreateStatusBar();
    void FollowRow();
    void CreateScanKeys();
    void FocusKeyword();
    bool ScanEnter(const QString& code);
    bool KeywordFindsAny(const QString& keyword) const;
    QString Summary() const;
    void AddClick();
    void DeleteClick();
    void FindClick();
    void StatClick();
    void CreatePrintMenus();
    void FillPrintMenu(QMenu* menu);
    void DesignClick();
    void LabelsClick();
    void PreviewClick(int reportId);
    void KeepCurrentRow(const std::function<void()>& run);
    QByteArray RowPhoto(int row) const;

    TEquipmentGrid* m_grid;
    TAssetFra* m_panel;
    QStackedWidget* m_lower;
    QLabel* m_noneSelected;
    DataSource* m_findSource;
    QList<QLabel*> m_panels;
    QActionGroup* m_pageGroup = nullptr;
    QAction* m_stat = nullptr;
    QAction* m_scan = nullptr;
    QLineEdit* m_dept = nullptr;
    QLineEdit* m_class = nullptr;
    QLineEdit* m_keyword = nullptr;
    QComboBox* m_status = nullptr;
    QToolButton* m_findButton = nullptr;
    QToolButton* m_resetButton = nullptr;
    QToolButton* m_printButton = nullptr;
    QMenu* m_editPrintMenu = nullptr;
    TPrintDeclaration m_declaration;
    QString m_hint;
};
