#pragma once

// Installs the spreadsheet import behind the lists' "从Excel导入".
void InstallImporting();
