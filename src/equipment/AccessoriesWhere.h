#pragma once

#include "AssetCondWhere.h"

// Conditions on accessories and on the equipment they belong to: finds equipment by its
// accessories, and narrows the accessory list.
class TAccessoriesWhere : public TAssetCondWhere {
public:
    TAccessoriesWhere();

    // Equipment having a matching accessory, of the machines the operator may see.
    QString EquipmentSql();
    // Accessories joined with their equipment's columns, of the machines the operator may see.
    QString AccessoryListSql();

    Field* IdFld;
    Field* AssetIdFld;
    Field* ProductNameFld;
    Field* PartNoFld;
    Field* MadeinFld;
    Field* ClassAFld;
    Field* F11Fld;
    Field* F12Fld;
};
