#pragma once

#include "ADlgFrm.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class TjtEdit;

// The backup plan and directory, with backup and restore on the spot.
class TFrmBackup : public TADlgFrm {
    Q_OBJECT
public:
    explicit TFrmBackup(QWidget* parent = nullptr);

    // The dialog with the stored plan; OK saves it, a failed save shows why and asks again.
    static void ShowBackupSettings(QWidget* parent = nullptr);

    int TypeId() const;
    void SetTypeId(int typeId);
    QString Directory() const;
    void SetDirectory(const QString& dir);

    // What the two buttons do once a file is chosen: each reports success or the error.
    void BackupToFile(const QString& file);
    void RestoreFromFile(const QString& file);

    TjtEdit* DirectoryEdit() const { return edtDir1; }
    QPushButton* BrowseButton() const { return btnDir1; }
    QPushButton* BackupButton() const { return btnBackup1; }
    QPushButton* RestoreButton() const { return btnRestore1; }
    QLabel* NoteLabel() const { return lblNote1; }

private:
    QString ChooseFile(bool forSaving);
    void BackupClick();
    void RestoreClick();

    QButtonGroup* rgPlan1;
    TjtEdit* edtDir1;
    QPushButton* btnDir1;
    QLabel* lblNote1;
    QPushButton* btnRestore1;
    QPushButton* btnBackup1;
};
