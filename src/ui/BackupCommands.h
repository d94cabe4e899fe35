#pragma once

class TmainFrm;

// The main window's commands of backup and data clearing, and the planned backup at exit.
void AddBackupCommands(TmainFrm& main);
