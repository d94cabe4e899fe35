#pragma once

#include "ui/BillFrm.h"

// A maintenance bill: the machine's fields at the top, the work done on it below.
class TMachineBillFrm : public TBillFrm {
    Q_OBJECT
protected:
    using TBillFrm::TBillFrm;

    // The machine's fields two to a row, with the bill's number at the right of the last row.
    QWidget* CreateMachineHeader();
};
