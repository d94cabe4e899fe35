/*
 * Dialog for the backup plan and folder. Plan radio ids are the positions in kPlans.
 * ShowBackupSettings loads the stored plan and saves it on OK. The Backup and Restore buttons sit
 * in the dialog's button row. Each asks for a .bak file, starting in the directory the edit shows,
 * then runs the backup or restore through ReportOutcome, which shows the success text or the error
 * message.
 */
#include "FrmBackup.h"

#include "DirPickerFrm.h"
#include "admin/Backup.h"
#include "data/jtLib.h"
#include "jtEdit.h"
#include "mainFrm.h"
#include "platform/Exceptions.h"

#include <algorithm>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QStringList kPlans = {QStringLiteral("不备份"), QStringLiteral("每次系统退出时备份"),
                            QStringLiteral("每周星期一备份"), QStringLiteral("每月一号备份")};

// The success message appears only when the work returns. EAbort ends quietly. Other Exception
// types show their message, and anything else propagates.
void ReportOutcome(const std::function<void()>& work, const QString& success) {
    try {
        work();
        ShowMessage(success, QMessageBox::Information, QMessageBox::Ok);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowMessage(QStringLiteral("\r\n") + e.Message(), QMessageBox::Information,
                    QMessageBox::Ok);
    }
}

} // namespace

TFrmBackup::TFrmBackup(QWidget* parent)
    : TADlgFrm(parent), rgPlan1(new QButtonGroup(this)), edtDir1(new TjtEdit),
      btnDir1(new QPushButton(QStringLiteral("..."))),
      // Backups are written and read by this program, so the folder is one of this computer.
      lblNote1(new QLabel(QStringLiteral("注意：这里指的是本机(运行本程序的计算机)上的目录."))),
      btnRestore1(new QPushButton(QStringLiteral("恢复"), this)),
      btnBackup1(new QPushButton(QStringLiteral("备份"), this)) {
    setWindowTitle(QStringLiteral("备份设置与恢复"));
    setObjectName(QStringLiteral("FrmBackup"));
    auto* plans = new QGroupBox(QStringLiteral("备份计划"));
    auto* planLayout = new QVBoxLayout(plans);
    for (int i = 0; i < kPlans.size(); ++i) {
        auto* button = new QRadioButton(kPlans[i]);
        rgPlan1->addButton(button, i);
        planLayout->addWidget(button);
    }
    auto* dirBox = new QGroupBox(QStringLiteral("备份目录"));
    auto* dirLayout = new QGridLayout(dirBox);
    edtDir1->setMinimumWidth(280);
    btnDir1->setAutoDefault(false);
    dirLayout->addWidget(edtDir1, 0, 0);
    dirLayout->addWidget(btnDir1, 0, 1);
    dirLayout->addWidget(lblNote1, 1, 0, 1, 2);
    auto* body = new QVBoxLayout(Body());
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(plans);
    body->addWidget(dirBox);
    // The two buttons stand beside the dialog's own, at the left of the row.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout())) {
        for (QPushButton* button : {btnBackup1, btnRestore1}) {
            button->setAutoDefault(false);
            row->insertWidget(0, button);
        }
    }
    connect(btnDir1, &QPushButton::clicked, this,
            [this] { edtDir1->setText(PickDirectory(edtDir1->text(), this)); });
    connect(btnBackup1, &QPushButton::clicked, this, &TFrmBackup::BackupClick);
    connect(btnRestore1, &QPushButton::clicked, this, &TFrmBackup::RestoreClick);
}

// Returns -1 when no plan is checked; ShowBackupSettings clamps that to 0 before saving.
int TFrmBackup::TypeId() const {
    return rgPlan1->checkedId();
}

void TFrmBackup::SetTypeId(int typeId) {
    // An id without a button leaves the selection unchanged.
    if (QAbstractButton* button = rgPlan1->button(typeId)) button->setChecked(true);
}

QString TFrmBackup::Directory() const {
    return edtDir1->text();
}

void TFrmBackup::SetDirectory(const QString& dir) {
    edtDir1->setText(dir);
}

void TFrmBackup::ShowBackupSettings(QWidget* parent) {
    TFrmBackup dialog(parent);
    const TBackupPlan plan = ReadBackupPlan();
    dialog.SetTypeId(plan.TypeId);
    dialog.SetDirectory(plan.BackDir.isEmpty() ? DefaultBackupDir() : plan.BackDir);
    // A failed save shows the error and reopens the same dialog with the user's entries intact.
    // Cancel or EAbort ends the loop.
    while (dialog.exec() == QDialog::Accepted) {
        try {
            SaveBackupPlan(std::max(dialog.TypeId(), 0), dialog.Directory());
            return;
        } catch (const EAbort&) {
            return;
        } catch (const Exception& e) {
            ShowError(e);
        }
    }
}

// Saving allows a new name and adds the bak suffix when none is typed. Opening requires an
// existing file. Cancel gives an empty string, and the callers then do nothing.
QString TFrmBackup::ChooseFile(bool forSaving) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A backup replaces an earlier one of the same name without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({QStringLiteral("备份文件(*.bak)"), QStringLiteral("所有文件(*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("bak"));
    dialog.setDirectory(Directory());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void TFrmBackup::BackupClick() {
    const QString file = ChooseFile(true);
    if (!file.isEmpty()) BackupToFile(file);
}

void TFrmBackup::RestoreClick() {
    const QString file = ChooseFile(false);
    if (!file.isEmpty()) RestoreFromFile(file);
}

void TFrmBackup::BackupToFile(const QString& file) {
    ReportOutcome([&] { BackupTo(file); }, QStringLiteral("\r\n备份操作执行成功!"));
}

void TFrmBackup::RestoreFromFile(const QString& file) {
    // Nothing happens unless the user confirms. If a main window exists and a child window refuses
    // to close, the restore is abandoned; with no main window it goes ahead.
    if (ShowMessage(QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t"), QMessageBox::Warning,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The list windows read through the connection that the restore closes and reopens.
    if (TmainFrm* main = TmainFrm::Instance(); main && !main->CloseChildren()) return;
    ReportOutcome([&] { RestoreFrom(file); }, QStringLiteral("\r\n恢复操作执行成功!"));
}
