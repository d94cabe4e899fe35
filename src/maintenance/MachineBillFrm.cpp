#include "MachineBillFrm.h"

#include "equipment/AssetLabels.h"

#include <QGridLayout>
#include <QLabel>

QWidget* TMachineBillFrm::CreateMachineHeader() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const int rows = AddShownFields(
        grid,
        {{"设备编号:", "AssetCode"}, {"设备名称:", "AssetName"}, {"规格型号:", "AssetPartno"},
         {"生产厂家:", "AssetManufactory"}, {"使用部门:", "UseDeptPath"}, {"安装地点:", "AssetFixplace"},
         {"操作人员:", "AssetFunctionary"}, {nullptr, "AssetClassA"}},
        AssetLabel(QStringLiteral("ClassA")) + u':');
    grid->addWidget(NumberLabel(), rows, 3, Qt::AlignRight);
    return box;
}
