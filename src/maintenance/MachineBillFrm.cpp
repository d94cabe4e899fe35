/*
 * Builds the parts shared by the maintenance bills: the machine header filled from the bill's
 * joined asset fields, the optional spare part lines together with what gets printed, and the
 * registration that lets other windows open repair and care record bills by key.
 */
#include "MachineBillFrm.h"

#include "CarecordBillFrm.h"
#include "RepairBillFrm.h"

#include "equipment/AssetColumns.h"
#include "equipment/AssetLabels.h"

#include <QGridLayout>
#include <QLabel>

QWidget* TMachineBillFrm::CreateMachineHeader() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    QList<ShownField> fields{
        {"设备编号:", "AssetCode"}, {"设备名称:", "AssetName"}, {"规格型号:", "AssetPartno"},
        {"生产厂家:", "AssetManufactory"}, {"使用部门:", "UseDeptPath"}, {"安装地点:", "AssetFixplace"},
        {"操作人员:", "AssetFunctionary"}, {nullptr, "AssetClassA"}};
    // The model and maker the operator may not see in the ledger are no part of his bills.
    fields.removeIf([](const ShownField& f) { return !MachineColumnShown(QString::fromLatin1(f.field)); });
    // The class entry has no fixed label. Its label is AssetLabel for ClassA with a colon added,
    // passed to AddShownFields.
    const int rows = AddShownFields(grid, fields, AssetLabel(QStringLiteral("ClassA")) + u':');
    // The bill number goes in column 3 of the row index that AddShownFields returns.
    grid->addWidget(NumberLabel(), rows, 3, Qt::AlignRight);
    return box;
}

namespace {
constexpr int kPartLinesLayout = 138;
}

void TMachineBillFrm::SetPartLines(const QString& billColumn, int reportGroup) {
    m_partLines = MakeLines(billColumn);
    // Without part lines, only the bill record prints.
    if (!m_partLines) {
        SetPrinting(reportGroup, {&Bill()});
        return;
    }
    SetLines(*m_partLines, kPartLinesLayout, QStringLiteral("消耗备件"));
    SetPrinting(reportGroup, {&Bill(), &m_partLines->Data()});
}

void InstallMaintenanceBills() {
    // The openers are keyed by the column names RepairId and CarecordId; the key list returned by
    // the bill functions is dropped here.
    TBillFrm::SetOpener(QStringLiteral("RepairId"),
                        [](int key, QWidget* parent) { ShowRepairBill(key, parent); });
    TBillFrm::SetOpener(QStringLiteral("CarecordId"),
                        [](int key, QWidget* parent) { ShowCarecordBill(key, parent); });
}
