/*
 * Registers the spares module with the main window, in the order shown. The parts window and the
 * consumption window are added as window actions. The goods-in and fix commands come from their
 * own modules, and InstallPartuseLines sets up the usage lines.
 */
#include "SparesCommands.h"

#include "PartfixCommands.h"
#include "PartinCommands.h"
#include "PartsInfoFrm.h"
#include "PartuseLines.h"
#include "PartustailReportFrm.h"
#include "ui/PubFrm.h"
#include "ui/mainFrm.h"

void AddSparesCommands(TmainFrm& main) {
    main.AddWindowAction(TMainSlot::Parts, QStringLiteral("备件资料"), TImages::Parts,
                         TWindowClass::Of<TPartsInfoFrm>());
    AddPartinCommands(main);
    main.AddWindowAction(TMainSlot::Partustail, QStringLiteral("备件消耗明细"), TImages::Partustail,
                         TWindowClass::Of<TPartustailReportFrm>());
    InstallPartuseLines();
    AddPartfixCommands(main);
}
