#pragma once

#include <QString>

// The product facts the support windows show and report.
inline QString ProductEdition() { return QStringLiteral("工业版 2.45"); }
inline QString ProductCode() { return QStringLiteral("JTEAM245"); }
