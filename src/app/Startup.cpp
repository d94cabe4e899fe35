/*
 * Drives the start of the program. A splash shows while the connection is made, the schema and
 * settings are brought up to date, and then the main window gets every command group and the login
 * runs. StartUp returns no window when any of these steps fails or is cancelled. AfterStartUp runs
 * after that and asks for the company details when they are missing and the operator may set them.
 */
#include "Startup.h"

#include "admin/AppLabels.h"
#include "admin/Company.h"
#include "admin/KeyValue.h"
#include "admin/Operator.h"
#include "admin/Options.h"
#include "admin/SchemaUpgrade.h"
#include "data/DBConfigFrm.h"
#include "data/Database.h"
#include "data/DatabaseSetup.h"
#include "equipment/DeptSet.h"
#include "equipment/EquipmentCommands.h"
#include "maintenance/MaintenanceCommands.h"
#include "equipment/SystatuSet.h"
#include "platform/Exceptions.h"
#include "reports/DefaultReports.h"
#include "reports/ReportsCommands.h"
#include "spares/SparesCommands.h"
#include "support/SupportCommands.h"
#include "ui/Application.h"
#include "ui/BackupCommands.h"
#include "ui/CompanyInfoFrm.h"
#include "ui/SplashFrm.h"
#include "ui/UpgradeCommands.h"
#include "ui/mainFrm.h"

#include <QApplication>

namespace {

bool Connect(TSplashFrm& splash) {
    splash.ShowHint(QStringLiteral("正在连接数据库,请稍候..."));
    TDBConfigFrm dialog;
    // A false result, from a failed or cancelled connection, ends start-up without a window.
    return ConnectAtStartup(dialog);
}

// A database without templates prints nothing; one that cannot take them now (another
// workstation busy, no write access) gets them at a later start.
void AddDefaultReports() {
    try {
        EnsureDefaultReports();
    } catch (const EDatabaseError&) {
    }
}

void LoadSettings() {
    // Runs first, so the loads after it work on the schema this version writes.
    UpgradeSchema(DB);
    AddDefaultReports();
    Company.Load();
    AppLabels.Load(Options(), KeyValue2);
    DeptSet.LoadAll();
    SystatuSet.Load();
}

} // namespace

std::unique_ptr<TmainFrm> StartUp() {
    auto splash = std::make_unique<TSplashFrm>();
    splash->show();
    // Lets the splash paint before the blocking connection attempt.
    QApplication::processEvents();
    if (!Connect(*splash)) return nullptr;
    splash->ShowHint(QStringLiteral("数据库连接成功,请稍候..."));
    try {
        LoadSettings();
    } catch (const EAbort&) {
        return nullptr;
    } catch (const Exception& e) {
        // What failed is reported as every uncaught error is; start-up stops there.
        TApplication::ShowException(e.Message(), QStringLiteral("Exception"));
        return nullptr;
    }
    auto main = std::make_unique<TmainFrm>();
    // The splash closes only once the main window exists, before the command groups and the login
    // dialog.
    splash.reset();
    AddEquipmentCommands(*main);
    AddMaintenanceCommands(*main);
    AddSparesCommands(*main);
    AddReportsCommands(*main);
    AddUpgradeCommands(*main);
    AddBackupCommands(*main);
    AddSupportCommands(*main);
    if (!main->Login()) return nullptr;
    main->showMaximized();
    return main;
}

void AfterStartUp(TmainFrm& main) {
    // sa passes this check through HasRight even without any rights text.
    if (CurrentOperator.HasRight(10000) && !Company.IsFilled()) TCompanyInfoFrm::Edit(false, &main);
    ShowStartupTip(main);
}
