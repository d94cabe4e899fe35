/*
 * Adds the maintenance menus and windows to a main window: the repair, change and care commands,
 * the bill openers, the accident page on the machine frame, and the accident list and analysis
 * windows.
 */
#include "MaintenanceCommands.h"

#include "AccidentCountFrm.h"
#include "AccidentListFrm.h"
#include "AssetAccidentsFra.h"
#include "CareCommands.h"
#include "ChangeCommands.h"
#include "MachineBillFrm.h"
#include "RepairCommands.h"
#include "equipment/AssetFra.h"
#include "ui/PubFrm.h"
#include "ui/mainFrm.h"

void AddMaintenanceCommands(TmainFrm& main) {
    AddRepairCommands(main);
    AddChangeCommands(main);
    AddCareCommands(main);
    InstallMaintenanceBills();
    // Pages are registered for the whole program; another main window must not add them again.
    static const bool pagesRegistered = [] {
        // A function-local static is initialised only once per program run, so a second main
        // window skips the page registration; the other steps run for each window.
        TAssetFra::RegisterPage(3, [](QWidget* parent) { return new TAssetAccidentsFra(parent); },
                                QStringLiteral("事故"), 135);
        return true;
    }();
    // Only the initialisation matters; the flag itself is never read.
    Q_UNUSED(pagesRegistered);
    main.AddWindowAction(TMainSlot::AccidentList, QStringLiteral("设备事故"), TImages::Accident,
                         TWindowClass::Of<TAccidentListFrm>());
    main.AddWindowAction(TMainSlot::AccidentCount, QStringLiteral("事故分析"), TImages::AccidentCount,
                         TWindowClass::Of<TAccidentCountFrm>(), true);
}
