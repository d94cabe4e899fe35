#pragma once

#include "PartCondWhere.h"

// Conditions on the consumption listing. The part and machine texts only show the user what
// was picked; the Ids narrow the list. 类别 "维修" or "保养" keeps one kind of usage, any other
// text both.
class TPartuseWhere : public TPartCondWhere {
public:
    TPartuseWhere();

    // The conditions appended to the maintenance branch, and to the repair branch, of the
    // listing's statement; each also keeps to the machines the operator may see.
    QString MaintenanceConditions();
    QString RepairConditions();

    Field* AssetIdFld;
    Field* AssetPartnoFld;
    Field* UseItemFld;
    Field* UseDate1Fld;
    Field* UseDate2Fld;
    Field* UsemanFld;

private:
    struct Columns {
        const char* otherKind;  // the 类别 that leaves this branch empty
        const char* dateFrom;
        const char* dateTo;
        const char* man;
    };
    QString Conditions(const Columns& columns);
};
