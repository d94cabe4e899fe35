#pragma once

class DataSource;
class QHBoxLayout;
class QLineEdit;
class QWidget;
class TAssetCondWhere;

// The search-panel inputs that narrow by the machine: its code, its name when asked for, and
// the class and department paths, read-only, each with "..." opening its picker.
struct TMachineInputs {
    QLineEdit* Code = nullptr;
    QLineEdit* Name = nullptr;
    QLineEdit* Class = nullptr;
    QLineEdit* Dept = nullptr;
    QHBoxLayout* ClassRow = nullptr;
    QHBoxLayout* DeptRow = nullptr;
};

TMachineInputs MachineInputs(QWidget* panel, TAssetCondWhere& where, DataSource& source,
                             bool withName = false);
