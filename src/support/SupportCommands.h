#pragma once

class TmainFrm;

// "每日一贴", "在线反馈" and "关于..." in the help menu, the feedback form at exit and the
// error report behind the error handler's Yes.
void AddSupportCommands(TmainFrm& main);
// The tip of the day after start-up, when it is switched on (key value 1).
void ShowStartupTip(TmainFrm& main);
