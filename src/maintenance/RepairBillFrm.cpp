/*
 * Shows one repair record as a bill: the machine header, the repair fields and two memos, plus the
 * spare part lines when they exist. The bill loads its record by key into m_repairs. Adding or
 * editing repairs notes the key of every row in the set, and ShowRepairBill runs the bill modally
 * and hands those keys back to its caller.
 */
#include "RepairBillFrm.h"

#include "RepairEditing.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"

#include <QGridLayout>
#include <QPlainTextEdit>

namespace {
constexpr int kReportGroup = 128;
}

TRepairBillFrm::TRepairBillFrm(QWidget* parent)
    : TMachineBillFrm(QStringLiteral("设备维修单"), QStringLiteral("添加"), parent) {
    setObjectName(QStringLiteral("RepairBillFrm"));
    SetPartLines(QStringLiteral("RepairId"), kReportGroup);
    SetParts({CreateMachineHeader(), CreateBody()});
    // The window is taller when part lines exist, to give them room below the memos.
    resize(760, Lines() ? 720 : 540);
}

QWidget* TRepairBillFrm::CreateBody() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const int row = AddShownFields(grid, {{"维修类别", "RepairClass"},  {"申请人", "RepairHandman"},
                                          {"报修日期", "RepairSendDate"}, {"批准人", "RepairSanctionman"},
                                          {"修复日期", "RepairDate"},    {"修复单位", "RepairFactory"},
                                          {"修复人员", "Repairmans"},    {"维修费用", "RepairCost"},
                                          {"维修工时", "RepairHours"}});
    // The memos take the two rows after the fields, and the row stretches give them the window's
    // spare height.
    m_trouble = AddMemo(grid, row, QStringLiteral("故障描述"));
    m_details = AddMemo(grid, row + 1, QStringLiteral("维修描述"));
    grid->setRowStretch(row, 1);
    grid->setRowStretch(row + 1, 1);
    return box;
}

bool TRepairBillFrm::LoadKey(int key) {
    try {
        return m_repairs.OpenById(key);
    } catch (const EAbort&) {
        return false;
    }
}

void TRepairBillFrm::ShowRest(bool shown) {
    // When nothing is shown the memos are emptied, so no text from an earlier record remains.
    m_trouble->setPlainText(shown ? m_repairs.RepairTroubleFld->AsString() : QString());
    m_details->setPlainText(shown ? m_repairs.RepairDetailsFld->AsString() : QString());
}

void TRepairBillFrm::NewClick() {
    PickAndAddRepair(m_repairs, this);
    NoteRows();
}

void TRepairBillFrm::EditClick() {
    // Keys are noted only when the editor was accepted.
    if (EditRepair(m_repairs, this) == QDialog::Accepted) NoteRows();
}

// The bill's set holds the repair shown and those added to it.
void TRepairBillFrm::NoteRows() {
    const DataSet& data = m_repairs.Query();
    if (!data.Active()) return;
    // Every row's Id is added once, in row order, and keys noted earlier are skipped: rows with
    // Ids 7 and 9, noted twice, give [7, 9].
    for (int row = 0; row < data.RecordCount(); ++row) {
        const int key = data.ValueAt(row, m_repairs.IdFld->Index()).toInt();
        if (!m_written.contains(key)) m_written.append(key);
    }
}

bool TRepairBillFrm::DeleteClick() {
    return DeleteRepair(m_repairs);
}

QList<int> ShowRepairBill(int key, QWidget* parent) {
    TRepairBillFrm bill(parent);
    if (!bill.OpenKey(key)) {
        ShowInfo(QStringLiteral("没有找到该维修记录"));
        // The caller gets an empty list when the key opens nothing.
        return {};
    }
    bill.exec();
    // Returns the keys of the repairs noted while the bill was open.
    return bill.WrittenKeys();
}
