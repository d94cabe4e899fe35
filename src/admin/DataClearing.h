#pragma once

#include <QStringList>

enum class TClearScope { Business, Everything };

// The statements of a clearing, in the order they run.
QStringList ClearingStatements(TClearScope scope);
// Runs them in one transaction; any failure rolls all of them back and is passed on.
void ClearData(TClearScope scope);
