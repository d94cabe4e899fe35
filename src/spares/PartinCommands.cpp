/*
 * Registers two windows with the main window: the inbound bill window, opened afresh each time,
 * and the detail listing of inbound parts.
 */
#include "PartinCommands.h"

#include "PartinBillFrm.h"
#include "PartinstailReportFrm.h"
#include "ui/PubFrm.h"
#include "ui/mainFrm.h"

void AddPartinCommands(TmainFrm& main) {
    main.AddWindowAction(TMainSlot::PartinBill, QStringLiteral("申购单"), TImages::PartinBill,
                         TWindowClass::Of<TPartinBillFrm>(), true, TmainFrm::Opening::AlwaysNew);
    main.AddWindowAction(TMainSlot::Partinstail, QStringLiteral("备件申购"), TImages::Partinstail,
                         TWindowClass::Of<TPartinstailReportFrm>());
}
