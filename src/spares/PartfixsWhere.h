#pragma once

#include "PartCondWhere.h"

// Conditions on the installation list. The part and equipment texts only show the user what
// was picked; the Ids are what narrow the list.
class TPartfixsWhere : public TPartCondWhere {
public:
    TPartfixsWhere();

    // The " where " clause of the installations in force on the machines the operator may
    // see, empty for none.
    QString Conditions();
    // Opens the machine picker on the machine in force; the inputs bound through source
    // follow the pick.
    void PickAsset(DataSource& source, QWidget* parent);

    Field* FixIdFld;
    Field* AssetIdFld;
    Field* AssetPartnoFld;
    Field* Fixtime1Fld;
    Field* Fixtime2Fld;
    Field* FixmanFld;
    Field* Unfixtime1Fld;
    Field* Unfixtime2Fld;
    Field* UnfixmanFld;
    Field* UnfixReasonFld;
    Field* RemarksFld;
};
