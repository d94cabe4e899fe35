#pragma once

#include "ui/BillFrm.h"

#include <memory>

// A maintenance bill: the machine's fields at the top, the work done on it below.
class TMachineBillFrm : public TBillFrm {
    Q_OBJECT
protected:
    using TBillFrm::TBillFrm;

    // The machine's fields two to a row, with the bill's number at the right of the last row.
    QWidget* CreateMachineHeader();
    // The parts the work used ("消耗备件"), tied to the bill by the column, when the spare parts
    // are installed; the bill prints its record, then those lines.
    void SetPartLines(const QString& billColumn, int reportGroup);

private:
    std::unique_ptr<TBillLines> m_partLines;
};

// Lets windows of other libraries open the repair and care record bills by key.
void InstallMaintenanceBills();
