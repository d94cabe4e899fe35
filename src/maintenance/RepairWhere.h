#pragma once

#include "equipment/AssetCondWhere.h"

// Conditions on the repair list: the list's search panel fills them, the equipment page and
// the bill narrow them to one machine or one repair.
class TRepairWhere : public TAssetCondWhere {
public:
    TRepairWhere();

    // The conditions in force, each as " and <comparison>" on the repairs (r) joined with
    // their equipment (e).
    QString Conditions();

    Field* IdFld;
    Field* AssetIdFld;
    Field* RepairDate1Fld;
    Field* RepairDate2Fld;
    Field* SendDate1Fld;
    Field* SendDate2Fld;
    Field* RepairClassFld;
    Field* RepairFactoryFld;
    Field* HandmanFld;
    Field* SanctionmanFld;
    Field* KeywordFld;
    Field* IsFinishFld;
};
