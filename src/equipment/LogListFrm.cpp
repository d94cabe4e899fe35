/*
 * Base window for browsing a log. CreateWindow binds the grid to the log rows and a DataSource to
 * the condition set, adds the "功能 ▼" button and builds an empty find bar. Descendants then add
 * captioned inputs through AddEdit, AddCombo and AddDateRange, laid out three pairs to a row.
 * FinishLogWindow installs the bar as the search panel and finishes the window. "查找" commits typed
 * values to the conditions and calls the descendant's OpenLog; "重置" clears the conditions and
 * refreshes the bound inputs.
 */
#include "LogListFrm.h"

#include "admin/Operator.h"
#include "data/CustomWhere.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtComboBox.h"
#include "ui/jtDBGrid.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

namespace {
// Each input takes two grid columns: its caption, then the editor.
constexpr int kInputsPerRow = 3;
}

TLogListFrm::TLogListFrm(QWidget* parent) : TListFrm(parent) {}

void TLogListFrm::CreateWindow(DataSet& rows, TCustomWhere& where, int layoutId, int reportGroup) {
    m_where = &where;
    m_findSource = new DataSource(where.DataSet(), this);
    SetRows(rows, layoutId);
    // The click is routed to the grid's popup handler, so the button drops down the grid's own
    // menu.
    m_functionButton = TextButton(QStringLiteral("功能 ▼"), ToolBar());
    connect(m_functionButton, &QToolButton::clicked, Grid(), &TjtDBGrid::PopupButtonClick);
    AddToolWidget(m_functionButton);
    AddSeparator(CommandPlace::ToolBar);
    m_findBar = CreateFindBar();
    SetPrinting(reportGroup, {&rows, &where.DataSet()}, CommandPlace::GridMenu);
}

void TLogListFrm::FinishLogWindow() {
    // The bar is handed to the search panel only after descendants have filled it; the panel's two
    // actions run the same handlers as the buttons.
    SetSearchPanel(m_findBar, [this] { FindClick(); }, [this] { ResetClick(); });
    FinishWindow();
}

QWidget* TLogListFrm::CreateFindBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    m_inputs = new QGridLayout;
    row->addLayout(m_inputs, 1);
    m_findButton = TextButton(QStringLiteral("查找"), bar);
    m_resetButton = TextButton(QStringLiteral("重置"), bar);
    connect(m_findButton, &QToolButton::clicked, this, &TLogListFrm::FindClick);
    connect(m_resetButton, &QToolButton::clicked, this, &TLogListFrm::ResetClick);
    row->addWidget(m_findButton, 0, Qt::AlignBottom);
    row->addWidget(m_resetButton, 0, Qt::AlignBottom);
    return bar;
}

void TLogListFrm::AddInput(const QString& caption, QWidget* input) {
    const int row = m_inputCount / kInputsPerRow;
    // Example: the fifth input (count 4) lands on row 4/3 = 1, columns (4%3)*2 = 2 and 3.
    const int column = m_inputCount % kInputsPerRow * 2;
    m_inputs->addWidget(new QLabel(caption, m_findBar), row, column);
    m_inputs->addWidget(input, row, column + 1);
    // Only editor columns stretch, so captions keep their natural width.
    m_inputs->setColumnStretch(column + 1, 1);
    ++m_inputCount;
}

QLineEdit* TLogListFrm::AddEdit(const QString& caption, Field& field) {
    auto* edit = new TjtEdit(m_findBar);
    m_findSource->Bind(edit, field);
    AddInput(caption, edit);
    return edit;
}

QComboBox* TLogListFrm::AddCombo(const QString& caption, Field& field, const QStringList& items) {
    auto* combo = new TjtComboBox(m_findBar);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Nothing is preselected, so the condition starts empty. NoInsert keeps typed text out of the
    // item list while it still reaches the bound field.
    combo->setCurrentIndex(-1);
    m_findSource->Bind(combo, field);
    AddInput(caption, combo);
    return combo;
}

QPair<TjtDateTimePicker*, TjtDateTimePicker*>
TLogListFrm::AddDateRange(const QString& caption, Field& from, Field& to) {
    auto* range = new QWidget(m_findBar);
    auto* row = new QHBoxLayout(range);
    row->setContentsMargins(0, 0, 0, 0);
    auto* first = new TjtDateTimePicker(range);
    auto* last = new TjtDateTimePicker(range);
    for (TjtDateTimePicker* picker : {first, last}) {
        // Each end shows a checkbox, so either end of the range can be left unchecked.
        picker->SetShowCheckbox(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_findSource->Bind(first, from);
    m_findSource->Bind(last, to);
    row->addWidget(first, 1);
    row->addWidget(new QLabel(QStringLiteral("-"), range));
    row->addWidget(last, 1);
    AddInput(caption, range);
    return {first, last};
}

void TLogListFrm::FindClick() {
    // Typed values reach the condition fields only on commit; without it, a value still being
    // edited would be left out of the search.
    m_findSource->CommitEdits();
    try {
        OpenLog();
    } catch (const Exception&) {
        // The open has shown the statement and the database's message.
    }
}

void TLogListFrm::ResetClick() {
    m_where->Clear();
    m_findSource->Refresh();
}

QStringList TLogListFrm::OperatorLogins() {
    TOperatorSet operators;
    // "sa" is offered first, ahead of the operator list.
    QStringList logins{QStringLiteral("sa")};
    // LoginList gives one login per CR LF line; empty pieces, such as one after a trailing break,
    // are dropped.
    logins.append(operators.LoginList().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    return logins;
}
