/*
 * A detail-panel page showing one list of records in a grid, with a button row above it and the
 * grid's context menu. Subclasses give it the data set with SetRows, add buttons and menu
 * commands, and set up printing. Commands marked as needing a row are enabled when the data set is
 * active and not empty, and when the condition set for them with SetEnabledWhen holds;
 * UpdateCommands rechecks this whenever the rows or the selection change. The print action ends
 * the context menu, and appended commands are inserted before it.
 */
#include "AssetRecordsFra.h"

#include "AssetsSet.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"
#include "ui/ListParts.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TAssetRecordsFra::TAssetRecordsFra(QWidget* parent)
    : TAssetPageFra(parent), m_grid(new TjtDBGrid(TjtDBGrid::GridKind::Gridcx, this)),
      m_buttons(new QHBoxLayout) {
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The action reads m_printing when triggered, so SetPrinting can fill it in later.
    m_print = TPrinting::NewAction(this, m_printing);
    // The stretch stays the last item; buttons inserted at count() - 1 go before it and keep to
    // the left.
    m_buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(m_buttons);
    layout->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_doubleClick) m_doubleClick();
    });
    connect(m_grid, &TjtDBGrid::selectChanged, this, &TAssetRecordsFra::UpdateCommands);
}

TAssetRecordsFra::~TAssetRecordsFra() = default;

void TAssetRecordsFra::SetRows(DataSet& rows, int layoutId) {
    m_rows = &rows;
    m_grid->SetLayoutId(layoutId);
    m_grid->SetDataSet(&rows);
    // From here on, every reset, row change, move and removal rechecks the commands.
    connect(&rows, &DataSet::reset, this, &TAssetRecordsFra::UpdateCommands);
    connect(&rows, &DataSet::rowChanged, this, &TAssetRecordsFra::UpdateCommands);
    connect(&rows, &DataSet::currentChanged, this, &TAssetRecordsFra::UpdateCommands);
    connect(&rows, &DataSet::rowRemoved, this, &TAssetRecordsFra::UpdateCommands);
}

void TAssetRecordsFra::SetAssetId(int id) {
    try {
        Load(id);
    } catch (const EAbort&) {
        // The open has shown the refused statement; the page stays empty.
    }
    // The Id is kept even after an aborted load.
    TAssetPageFra::SetAssetId(id);
    UpdateCommands();
}

bool TAssetRecordsFra::HasCurrentRow() const {
    return m_rows && m_rows->Active() && !m_rows->IsEmpty();
}

void TAssetRecordsFra::UpdateCommands() {
    const bool row = HasCurrentRow();
    for (QObject* command : m_rowCommands) {
        const auto condition = m_conditions.constFind(command);
        // A command without a condition needs only a row; e.g. with rows listed but its condition
        // false, it is disabled.
        const bool enabled = row && (condition == m_conditions.cend() || (*condition)());
        if (auto* action = qobject_cast<QAction*>(command)) action->setEnabled(enabled);
        else if (auto* button = qobject_cast<QWidget*>(command)) button->setEnabled(enabled);
    }
}

QPushButton* TAssetRecordsFra::AddButton(const QString& caption, std::function<void()> run, bool needsRow) {
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    connect(button, &QPushButton::clicked, this, std::move(run));
    if (needsRow) m_rowCommands.append(button);
    return button;
}

QAction* TAssetRecordsFra::AddMenuCommand(const QString& caption, std::function<void()> run, bool needsRow,
                                          bool append) {
    QAction* action = NewAction(this, caption);
    // Qt appends the action when m_print is not in the menu, so without printing an appended
    // command goes to the end.
    if (append) m_grid->PopupMenuJt()->insertAction(m_print, action);
    else m_grid->InsertMenuAction(action);
    connect(action, &QAction::triggered, this, std::move(run));
    if (needsRow) m_rowCommands.append(action);
    return action;
}

void TAssetRecordsFra::AddMenuSeparator() {
    m_grid->PopupMenuJt()->insertSeparator(m_print);
}

QPushButton* TAssetRecordsFra::AddMenuButton(const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setAutoDefault(false);
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    connect(button, &QPushButton::clicked, this, [this, button] {
        // The grid's context menu opens just below the button.
        m_grid->PopupMenuJt()->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

TAssetRecordsFra::TRecordCommands TAssetRecordsFra::AddRecordCommands(const std::function<void()>& add,
                                                                     const std::function<void()>& edit,
                                                                     const std::function<void()>& remove) {
    TRecordCommands commands{};
    // The menu gets a separator, 删除, a separator and 修改, all before the print action.
    AddMenuSeparator();
    commands.DeleteAction = AddMenuCommand(QStringLiteral("删除"), remove, false, true);
    AddMenuSeparator();
    commands.EditAction = AddMenuCommand(QStringLiteral("修改"), edit, false, true);
    commands.Add = AddButton(QStringLiteral("添加"), add);
    commands.Edit = AddButton(QStringLiteral("修改"), edit);
    commands.Delete = AddButton(QStringLiteral("删除"), remove);
    commands.More = AddMenuButton(QStringLiteral("更多...↓"));
    // A double-click on a row edits it.
    SetDoubleClick(edit);
    return commands;
}

void TAssetRecordsFra::SetDoubleClick(std::function<void()> run) {
    m_doubleClick = std::move(run);
}

void TAssetRecordsFra::SetPrinting(int group, QList<DataSet*> dataSets) {
    m_printing.Group = group;
    m_printing.DataSets = std::move(dataSets);
    // The grid's shown columns are read when printing, not now.
    m_printing.ShownFields = [this] { return m_grid->ShownColumns(); };
    // Without the report library's entry point the menu stays as it was.
    if (TPrinting::Installed()) m_grid->PopupMenuJt()->addAction(m_print);
}

void TAssetRecordsFra::SetPrintingWithMachine(int group, DataSet& rows) {
    m_machine = std::make_unique<TAssetsSet>();
    SetPrinting(group, {&rows, &m_machine->Query()});
    // The second data set holds this page's machine, reopened by its current Id just before each
    // print.
    m_printing.Prepare = [this] { m_machine->OpenById(AssetId()); };
}

void TAssetRecordsFra::SetEnabledWhen(QObject* command, std::function<bool()> enabled) {
    // A second call for the same command replaces its condition.
    m_conditions.insert(command, std::move(enabled));
}
