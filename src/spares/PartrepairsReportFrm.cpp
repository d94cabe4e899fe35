/*
 * Shows the repair records of spare parts, with a search panel whose widgets are bound to the
 * condition fields in m_partrepairs.Where. The base class gets the set, its conditions and the
 * command texts through SetRecords. FillPanel then builds and binds the panel, and FinishRecords
 * completes setup using the start-date field. Adding picks a part first and then opens the repair
 * editor. Editing opens the editor on the current row's part and values. The editor saves through
 * m_partrepairs.Save.
 */
#include "PartrepairsReportFrm.h"

#include "PartPickerFrm.h"
#include "PartrepairEditorFrm.h"
#include "platform/dataset/DataSource.h"
#include "ui/ListParts.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

const TPartRecordsFrm::TRecordList kList{114, 112, "添加备件维修记录", "修改当前维修记录", "删除当前维修记录",
                                         148, 149, 150};
// The pick list of staff names.
constexpr int kStaffList = 114;

} // namespace

TPartrepairsReportFrm::TPartrepairsReportFrm(QWidget* parent) : TPartRecordsFrm(parent) {
    setWindowTitle(QStringLiteral("备件维修"));
    setObjectName(QStringLiteral("PartrepairsReportFrm"));
    SetRecords(m_partrepairs, m_partrepairs.Where, kList);
    FillPanel();
    // Runs after FillPanel, so the panel's widgets are already bound when the records are
    // finished.
    FinishRecords(*m_partrepairs.Where.RepairDate1Fld);
}

TPartrepairsReportFrm::~TPartrepairsReportFrm() = default;

void TPartrepairsReportFrm::FillPanel() {
    QWidget* panel = Panel();
    m_dateFrom = DateCondition(panel);
    m_dateTo = DateCondition(panel);
    m_repairman = PickListCombo(kStaffList, panel);
    m_troubles = new TjtEdit(panel);
    m_details = new TjtEdit(panel);
    m_notes = new TjtEdit(panel);

    TPartrepairsWhere& where = m_partrepairs.Where;
    DataSource& source = WhereSource();
    // Binding links each widget to its condition field, so Conditions reads whatever the panel
    // shows.
    source.Bind(m_dateFrom, *where.RepairDate1Fld);
    source.Bind(m_dateTo, *where.RepairDate2Fld);
    source.Bind(m_repairman, *where.RepairmanFld);
    source.Bind(m_troubles, *where.TroublesFld);
    source.Bind(m_details, *where.RepairDetailsFld);
    source.Bind(m_notes, *where.NotesFld);

    QGridLayout* grid = PanelGrid();
    grid->addWidget(Caption(where.RepairDate1Fld->DisplayLabel()), 0, 0);
    // Both dates share one cell, joined by a dash caption, so the range reads as a single
    // condition.
    grid->addLayout(RangeRow(m_dateFrom, m_dateTo, Caption(QStringLiteral("-"))), 0, 1);
    grid->addWidget(Caption(where.RepairmanFld->DisplayLabel()), 0, 2);
    grid->addWidget(m_repairman, 0, 3);
    grid->addWidget(Caption(where.TroublesFld->DisplayLabel()), 1, 0);
    grid->addWidget(m_troubles, 1, 1);
    grid->addWidget(Caption(where.RepairDetailsFld->DisplayLabel()), 1, 2);
    grid->addWidget(m_details, 1, 3);
    grid->addWidget(Caption(where.NotesFld->DisplayLabel()), 1, 4);
    grid->addWidget(m_notes, 1, 5);
}

int TPartrepairsReportFrm::Edit(bool isNew, const TPartData& part) {
    TPartrepairInput input;
    // A new repair starts on today's date. An edit starts from the values of the current row.
    if (isNew) input.RepairDate = QDate::currentDate();
    else input = m_partrepairs.Input();
    TPartrepairEditorFrm editor(part, input,
                                [this, isNew](const TPartData& p, const TPartrepairInput& typed) {
                                    // Save's result decides whether the editor closes. On false
                                    // the editor stays open with the typed input.
                                    return m_partrepairs.Save(isNew, p, typed);
                                },
                                this);
    return editor.exec();
}

void TPartrepairsReportFrm::AddClick() {
    // With no current row the picker gets −1, so no part starts out chosen.
    const int current = HasCurrentRow() ? m_partrepairs.PartIdFld->AsInteger() : -1;
    // The picker closes after the editor, whether or not the repair was saved.
    PickPart(current, [this](const TPartData& part) {
        Edit(true, part);
        return true;
    }, this);
}

void TPartrepairsReportFrm::EditClick() {
    // Does nothing when no row is current.
    if (HasCurrentRow()) Edit(false, m_partrepairs.PartData());
}
