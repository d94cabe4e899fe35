#pragma once

class TmainFrm;

// The main window's command of the database upgrade.
void AddUpgradeCommands(TmainFrm& main);
