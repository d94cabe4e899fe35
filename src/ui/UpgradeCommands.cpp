/*
 * Registers the upgrade menu command on the main window, limited to SaOnly.
 */
#include "UpgradeCommands.h"

#include "DBUpgradeFrm.h"
#include "mainFrm.h"

void AddUpgradeCommands(TmainFrm& main) {
    main.AddCommand(TMainSlot::Upgrade, QStringLiteral("从旧版本升级..."), TmainFrm::SaOnly,
                    [window = &main] { TDBUpgradeFrm::Upgrade(window); });
}
