#pragma once

class TmainFrm;

// Puts the document library and the tool links into the main window: their manager commands
// and the menu entries built from them.
void AddReportsCommands(TmainFrm& main);
