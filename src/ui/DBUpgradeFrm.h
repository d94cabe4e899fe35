#pragma once

#include "ADlgFrm.h"
#include "admin/UpgradeSet.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TjtDBGrid;

// "数据升级": runs the stored upgrade script of an older version; its hidden configuration
// mode ("升级配置") edits the stored scripts.
class TDBUpgradeFrm : public TADlgFrm {
    Q_OBJECT
public:
    enum class Mode { Upgrade, Config };

    // The configuration mode starts at the given version.
    explicit TDBUpgradeFrm(Mode mode, QWidget* parent = nullptr, const QString& version = QString());

    // The main window's "从旧版本升级...": the upgrade mode, modal.
    static void Upgrade(QWidget* parent);
    // Runs the script with the window's progress bar; true when it was committed.
    bool RunScript(const QString& script);

    Mode WindowMode() const { return m_mode; }
    TUpgradeSet& Set() { return m_set; }
    QComboBox* VersionBox() const { return m_versions; }
    QPushButton* SetupButton() const { return m_setup; }
    QLabel* Picture() const { return m_picture; }
    TjtDBGrid* VersionGrid() const { return m_grid; }
    QPlainTextEdit* ScriptMemo() const { return m_memo; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RenameButton() const { return m_rename; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* TestButton() const { return m_test; }

    void accept() override;
    void SetupClick();
    void AddClick();
    void RenameClick();
    void DeleteClick();
    void TestClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateUpgradePage();
    QWidget* CreateConfigPage();
    void LoadVersions();
    void UpgradeClick();
    void SaveClick();
    void ShowScript();
    void StoreScript();
    void UpdateButtons();
    // The answer to "版本代号 " under the title; empty when cancelled.
    QString AskVersion(const QString& title, const QString& current);

    Mode m_mode;
    TUpgradeSet m_set;
    QProgressBar* m_progress;
    QComboBox* m_versions = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_setup = nullptr;
    int m_pictureClicks = 0;
    TjtDBGrid* m_grid = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_test = nullptr;
};
