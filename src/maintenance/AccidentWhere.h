#pragma once

#include "equipment/AssetCondWhere.h"

// Conditions on the accident list: the list window's search panel fills them, the equipment
// page narrows them to one machine.
class TAccidentWhere : public TAssetCondWhere {
public:
    TAccidentWhere();

    // The conditions in force, each as " and <comparison>" on the accidents (a) joined with
    // their equipment (e).
    QString Conditions();

    Field* IdFld;
    Field* AssetIdFld;
    Field* AccDate1Fld;
    Field* AccDate2Fld;
    Field* AccPropFld;
    Field* AccClassFld;
    Field* AccMoney1Fld;
    Field* AccMoney2Fld;
    Field* KeywordFld;
};
