#pragma once

#include <QString>

// Codes are typed freely, so a code may already be in use. True when no other machine has it
// (whatever the letter case) or the user keeps it all the same. ownId is the machine being
// changed, whose own code is not asked about again; -1 for a new machine.
bool ConfirmCodeInUse(const QString& code, int ownId);
