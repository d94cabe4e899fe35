/*
 * Wires the support windows into the main window. It adds three commands that need no right, sets
 * the feedback form as the exit feedback, and makes TBuggerFrm::Report the application's error
 * report. The lambdas capture main by reference, so main must outlive its commands. ShowStartupTip
 * reads key value 1, the same key the tips window's check box writes.
 */
#include "SupportCommands.h"

#include "AboutFrm.h"
#include "BuggerFrm.h"
#include "FeedbackFrm.h"
#include "TipsFrm.h"
#include "admin/KeyValue.h"
#include "ui/Application.h"
#include "ui/mainFrm.h"

void AddSupportCommands(TmainFrm& main) {
    main.AddCommand(TMainSlot::Tip, QStringLiteral("每日一贴"), TmainFrm::NoRight,
                    [&main] { TTipsFrm::Execute(&main); });
    main.AddCommand(TMainSlot::Feedback, QStringLiteral("在线反馈"), TmainFrm::NoRight,
                    [&main] { TFeedbackFrm::Execute(&main); });
    main.AddCommand(TMainSlot::About, QStringLiteral("关于..."), TmainFrm::NoRight,
                    [&main] { TaboutFrm::Execute(&main); });
    main.SetExitFeedback([](QWidget* parent) { TFeedbackFrm::Execute(parent); });
    TApplication::SetErrorReport(&TBuggerFrm::Report);
}

void ShowStartupTip(TmainFrm& main) {
    if (KeyValue.GetBool(1)) TTipsFrm::Execute(&main);
}
