/*
 * Builds the shared list window for part records. SetRecords wires the set's rows, the add, edit
 * and delete commands and the search panel; a descendant then places its own conditions in the
 * panel's grid, and FinishRecords lays the window out and runs the first search. The condition
 * inputs are bound to the condition's data set through one DataSource, so every search, reset or
 * pick first commits or refreshes through it.
 */
#include "PartRecordsFrm.h"

#include "PartCondWhere.h"
#include "PartRecordSet.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtDBGrid.h"
#include "ui/jtEdit.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

TPartRecordsFrm::TPartRecordsFrm(QWidget* parent) : TListFrm(parent) {}

TPartRecordsFrm::~TPartRecordsFrm() = default;

void TPartRecordsFrm::SetRecords(TPartRecordSet& set, TPartCondWhere& where, const TRecordList& list) {
    m_set = &set;
    m_where = &where;
    m_reportGroup = list.reportGroup;
    // Created before CreatePanel, which binds the part input through it.
    m_whereSource = new DataSource(where.DataSet(), this);
    SetRows(set.Query(), list.layout);
    AddAddCommand(QString::fromUtf8(list.addHint), [this] { AddClick(); }, list.addRight);
    AddEditCommand(QString::fromUtf8(list.editHint), [this] { EditClick(); }, list.editRight);
    AddDeleteCommand(QString::fromUtf8(list.deleteHint), [this] { DeleteClick(); }, list.deleteRight);
    AddSeparator();
    CreatePanel();
}

QLabel* TPartRecordsFrm::Caption(const QString& text) const {
    return new QLabel(text, m_panel);
}

void TPartRecordsFrm::CreatePanel() {
    m_panel = new QWidget(this);
    m_part = new TjtEdit(m_panel);
    m_part->setReadOnly(true);
    m_search = TextButton(QStringLiteral("查找"), m_panel);
    m_reset = TextButton(QStringLiteral("重置"), m_panel);
    auto* partButton = TextButton(QStringLiteral("..."), m_panel);
    auto* menuButton = TextButton(QStringLiteral("功能 ▼"), m_panel);
    m_whereSource->Bind(m_part, *m_where->PartS1Fld);
    connect(m_search, &QToolButton::clicked, this, &TPartRecordsFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TPartRecordsFrm::ResetClick);
    connect(partButton, &QToolButton::clicked, this, &TPartRecordsFrm::PickPartClick);
    connect(menuButton, &QToolButton::clicked, Grid(), &TjtDBGrid::PopupButtonClick);

    m_grid = new QGridLayout(m_panel);
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setHorizontalSpacing(4);
    m_grid->addWidget(Caption(QStringLiteral("备件")), 0, 4);
    m_grid->addLayout(RangeRow(m_part, partButton), 0, 5);
    m_grid->addWidget(m_search, 0, 6);
    m_grid->addWidget(m_reset, 1, 6);
    m_grid->addWidget(menuButton, 0, 7, 2, 1);
}

void TPartRecordsFrm::FinishRecords(Field& fromDate) {
    SetSearchPanel(m_panel, [this] { SearchClick(); }, [this] { ResetClick(); });
    SetPrinting(m_reportGroup, {&m_set->Query(), &m_where->DataSet()});
    FinishWindow();
    // The date condition starts at the current moment, and Refresh makes its bound picker show
    // that value before the first search uses it.
    fromDate.SetAsDateTime(QDateTime::currentDateTime());
    m_whereSource->Refresh();
    SearchClick();
}

bool TPartRecordsFrm::CommitWhere() {
    try {
        // Any Exception raised while committing is shown and turned into false, so callers can
        // stop before searching.
        m_whereSource->CommitEdits();
        return true;
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
}

void TPartRecordsFrm::SearchClick() {
    if (!CommitWhere()) return;
    try {
        m_set->Search();
    } catch (const EAbort&) {
        // The open has shown the refused statement; the list stays empty.
    }
}

void TPartRecordsFrm::ResetClick() {
    // Clearing does not search again; Refresh only redraws the inputs from the emptied condition.
    m_where->Clear();
    m_whereSource->Refresh();
}

void TPartRecordsFrm::PickPartClick() {
    CommitWhere();
    // Committed first so the picker's refresh of the inputs does not drop text typed elsewhere in
    // the panel.
    m_where->PickPart(*m_whereSource, this);
}

void TPartRecordsFrm::DeleteClick() {
    // Needs a current row and the user's confirmation; TPartRecordSet::Delete then refuses a row
    // that is still being edited.
    if (HasCurrentRow() && ConfirmDelete()) m_set->Delete();
}
