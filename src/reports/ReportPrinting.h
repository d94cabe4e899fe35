#pragma once

#include "ui/Printing.h"

// The printing entry points every printing window reaches through TPrinting.
// "打印": the report list of the declaration's group, for an operator with the right to print.
void OpenReportList(const TPrintDeclaration& declaration, QWidget* owner);
// Previews one template directly (the ledger's print menu).
void PreviewReportById(const TPrintDeclaration& declaration, int reportId, QWidget* owner);
QList<TReportTitle> ReportTitles(int groupId);
// Installs the three into TPrinting; called once at start-up.
void InstallPrinting();
