#pragma once

#include <functional>

// Starts a new process of the program with the same arguments and ends this one, as the
// program does after clearing its data or upgrading its database.
void RestartProgram();

// Tests record the request instead of restarting; an empty hook restores the real restart.
using TRestartHook = std::function<void()>;
void SetRestartHook(TRestartHook hook);
