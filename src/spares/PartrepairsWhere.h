#pragma once

#include "PartCondWhere.h"

// Conditions on the part repair list; the part texts only show what was picked.
class TPartrepairsWhere : public TPartCondWhere {
public:
    TPartrepairsWhere();

    // The " where " clause of the part repairs in force, empty for none.
    QString Conditions();

    Field* RepairIdFld;
    Field* RepairDate1Fld;
    Field* RepairDate2Fld;
    Field* TroublesFld;
    Field* RepairDetailsFld;
    Field* RepairmanFld;
    Field* NotesFld;
};
