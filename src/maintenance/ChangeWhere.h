#pragma once

#include "equipment/AssetCondWhere.h"

// Conditions on the change requests: the list window's search panel fills them, the
// equipment page narrows them to one machine.
class TChangeWhere : public TAssetCondWhere {
public:
    TChangeWhere();

    // The conditions in force, each as " and <comparison>" on the requests (m) joined with
    // their equipment (e).
    QString Conditions();

    Field* IdFld;
    Field* AssetIdFld;
    Field* ChgDate1Fld;
    Field* ChgDate2Fld;
    Field* ChgReasonFld;
    Field* ItmLabelFld;
    Field* ItmValue1Fld;
    Field* ItmValue2Fld;
    Field* ChgmanFld;
    Field* SanctionmanFld;
    Field* UnsancFld;
    Field* RemarksFld;
};
