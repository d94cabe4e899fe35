#pragma once

#include "CarecordSet.h"
#include "CareitemWhere.h"
#include "MachineBillFrm.h"

class QPlainTextEdit;

// "设备保养单": one care record with its machine and item, read-only, with the commands to add,
// change, delete and step through the machine's records.
class TCarecordBillFrm : public TMachineBillFrm {
    Q_OBJECT
public:
    explicit TCarecordBillFrm(QWidget* parent = nullptr);

    TCarecordSet& Records() { return m_records; }
    QPlainTextEdit* WorkMemo() const { return m_work; }

protected:
    DataSet& Bill() override { return m_records.Query(); }
    bool LoadKey(int key) override;
    int CurrentKey() const override { return m_records.crIdFld->AsInteger(); }
    int PriorKey() override { return m_records.PriorId(); }
    int NextKey() override { return m_records.NextId(); }
    void NewClick() override;
    void EditClick() override;
    bool DeleteClick() override;
    void ShowRest(bool shown) override;

private:
    QWidget* CreateBody();

    TCarecordSet m_records;
    TCarecordWhere m_where;
    QPlainTextEdit* m_works = nullptr;
    QPlainTextEdit* m_work = nullptr;
};

// Opens the bill on the record, or says "没有找到该记录".
void ShowCarecordBill(int key, QWidget* parent = nullptr);
