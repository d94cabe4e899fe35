#pragma once

#include <functional>

class QWidget;

// What can be loaded from a spreadsheet.
enum class TImportKind { Assets, Parts, Careitems };

// The spreadsheet import, installed by the report library at start-up; until then the lists
// offer no "从Excel导入".
class TImporting {
public:
    // Runs the import wizard; true when rows were written. assetId: the machine that
    // maintenance items are imported for.
    using Handler = std::function<bool(TImportKind kind, QWidget* owner, int assetId)>;

    // Returns the handler in place before.
    static Handler SetHandler(Handler handler);
    static bool Installed();
    static bool Run(TImportKind kind, QWidget* owner, int assetId = 0);
};
