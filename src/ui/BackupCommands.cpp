/*
 * Puts the data-clearing and backup commands, each with its right number, on the main window and
 * sets the backup that runs at exit.
 */
#include "BackupCommands.h"

#include "ClearDataFrm.h"
#include "FrmBackup.h"
#include "admin/Backup.h"
#include "mainFrm.h"

namespace {
constexpr int kClearDataRight = 0;
constexpr int kBackupRight = 9;
} // namespace

void AddBackupCommands(TmainFrm& main) {
    main.AddCommand(TMainSlot::ClearData, QStringLiteral("初始化数据..."), kClearDataRight,
                    [window = &main] {
                        // The dialog lives on the stack: exec blocks until it closes, and it is
                        // destroyed after.
                        TClearDataFrm dialog(window);
                        dialog.exec();
                    });
    main.AddCommand(TMainSlot::Backup, QStringLiteral("自动备份与恢复"), kBackupRight,
                    [window = &main] { TFrmBackup::ShowBackupSettings(window); });
    main.SetExitBackup([] { AutoBackup(); });
}
