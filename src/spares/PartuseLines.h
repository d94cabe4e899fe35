#pragma once

#include "PartindlEditorFrm.h"
#include "PartuseSet.h"
#include "ui/BillFrm.h"

// The parts a repair bill or a care record bill used, as the bill's lines: 添加 picks parts one
// after the other, each refused when the bill has it already, 更改 edits the current line and
// 删除 deletes it after asking.
class TPartuseLines : public TBillLines {
public:
    // billColumn: "RepairId" or "CarecordId".
    explicit TPartuseLines(const QString& billColumn);

    TPartuseSet& Usage() { return m_usage; }

    DataSet& Data() override { return m_usage.Query(); }
    void Load(int billKey) override;
    void Add(QWidget* owner) override;
    void Change(QWidget* owner) override;
    void Remove(QWidget* owner) override;

private:
    bool Picked(const TPartData& part, QWidget* owner);
    bool Save(bool isNew, const TPartindlInput& input);

    TPartuseSet m_usage;
    bool m_byRepair;
};

// Gives the maintenance bills their part lines.
void InstallPartuseLines();
