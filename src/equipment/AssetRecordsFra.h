#pragma once

#include "AssetPageFra.h"
#include "ui/Printing.h"

#include <QHash>

#include <functional>
#include <memory>

class DataSet;
class QAction;
class QHBoxLayout;
class QPushButton;
class TAssetsSet;
class TjtDBGrid;

// A detail-panel page listing one machine's records: a row of buttons above the grid, the
// grid's menu, double click = edit, and what the page prints. Commands that need a current
// row are enabled only while there is one.
class TAssetRecordsFra : public TAssetPageFra {
    Q_OBJECT
public:
    ~TAssetRecordsFra() override;

    TjtDBGrid* Grid() const { return m_grid; }
    const TPrintDeclaration& Printing() const { return m_printing; }
    QAction* PrintAction() const { return m_print; }

    // Loads the machine's records, then keeps the Id.
    void SetAssetId(int id) override;
    // Re-evaluates which buttons and commands can run.
    void UpdateCommands();

protected:
    explicit TAssetRecordsFra(QWidget* parent = nullptr);

    void SetRows(DataSet& rows, int layoutId);
    // Opens the machine's records; a refused statement has been shown and leaves it empty.
    virtual void Load(int assetId) = 0;

    // A button in the row above the grid.
    QPushButton* AddButton(const QString& caption, std::function<void()> run, bool needsRow = false);
    // A command of the grid's menu, before its own entries or (append) after them.
    QAction* AddMenuCommand(const QString& caption, std::function<void()> run, bool needsRow = true,
                            bool append = false);
    // A separator after the grid's own entries.
    void AddMenuSeparator();
    // A button that drops the grid's menu down.
    QPushButton* AddMenuButton(const QString& caption);
    void SetDoubleClick(std::function<void()> run);

    // The commands of a page that adds, changes and deletes the machine's records: buttons
    // 添加, 修改, 删除 and 更多...↓ (the grid's menu), 删除 and 修改 at the end of the grid's menu
    // each after a separator, and double click = 修改.
    struct TRecordCommands {
        QPushButton* Add;
        QPushButton* Edit;
        QPushButton* Delete;
        QPushButton* More;
        QAction* EditAction;
        QAction* DeleteAction;
    };
    TRecordCommands AddRecordCommands(const std::function<void()>& add, const std::function<void()>& edit,
                                      const std::function<void()>& remove);
    void SetPrinting(int group, QList<DataSet*> dataSets);
    // Prints the rows as d0 and, as d1, the machine's own ledger row, read just before printing.
    void SetPrintingWithMachine(int group, DataSet& rows);
    // An extra condition for a button or command that needs a row.
    void SetEnabledWhen(QObject* command, std::function<bool()> enabled);
    bool HasCurrentRow() const;

private:
    TjtDBGrid* m_grid;
    DataSet* m_rows = nullptr;
    QHBoxLayout* m_buttons;
    QAction* m_print;
    QList<QObject*> m_rowCommands;
    QHash<QObject*, std::function<bool()>> m_conditions;
    std::function<void()> m_doubleClick;
    TPrintDeclaration m_printing;
    std::unique_ptr<TAssetsSet> m_machine;
};
