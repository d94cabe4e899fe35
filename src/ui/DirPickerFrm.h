#pragma once

#include "ADlgFrm.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// Picks a directory: a drive (mounted volume) list, the directory list of the drive — the
// open directory's ancestors, then its subdirectories — and the selected directory below.
class TDirPickerFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TDirPickerFrm(QWidget* parent = nullptr);

    // Opens the drive holding the path, then the path itself; false when it does not exist.
    bool SelectDirectory(const QString& path);
    // The directory the label shows.
    QString Directory() const;

    QComboBox* DriveList() const { return cbDrive1; }
    QListWidget* DirectoryList() const { return lstDir1; }
    QLabel* DirectoryLabel() const { return lblDir1; }

private:
    void OpenDirectory(const QString& path);
    void SelectDrive(const QString& path);
    void ItemChanged(QListWidgetItem* item);

    QComboBox* cbDrive1;
    QListWidget* lstDir1;
    QLabel* lblDir1;
};

// The directory picker started at the initial directory; the initial value when cancelled.
QString PickDirectory(const QString& initial, QWidget* parent = nullptr);
