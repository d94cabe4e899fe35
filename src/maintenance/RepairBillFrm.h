#pragma once

#include "MachineBillFrm.h"
#include "RepairSet.h"

class QPlainTextEdit;

// "设备维修单": one repair with its machine, read-only, with the commands to add, change,
// delete and step through the machine's repairs.
class TRepairBillFrm : public TMachineBillFrm {
    Q_OBJECT
public:
    explicit TRepairBillFrm(QWidget* parent = nullptr);

    TRepairSet& Repairs() { return m_repairs; }
    QPlainTextEdit* TroubleMemo() const { return m_trouble; }
    QPlainTextEdit* DetailsMemo() const { return m_details; }
    // The repairs changed or added while the bill was open.
    const QList<int>& WrittenKeys() const { return m_written; }

protected:
    DataSet& Bill() override { return m_repairs.Query(); }
    bool LoadKey(int key) override;
    int CurrentKey() const override { return m_repairs.IdFld->AsInteger(); }
    int PriorKey() override { return m_repairs.PriorId(); }
    int NextKey() override { return m_repairs.NextId(); }
    void NewClick() override;
    void EditClick() override;
    bool DeleteClick() override;
    void ShowRest(bool shown) override;

private:
    QWidget* CreateBody();
    void NoteRows();

    TRepairSet m_repairs;
    QPlainTextEdit* m_trouble = nullptr;
    QPlainTextEdit* m_details = nullptr;
    QList<int> m_written;
};

// Opens the bill on the repair, or says "没有找到该维修记录"; returns the repairs the bill
// changed or added.
QList<int> ShowRepairBill(int key, QWidget* parent = nullptr);
