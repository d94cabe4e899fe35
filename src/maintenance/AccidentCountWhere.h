#pragma once

#include "data/CustomWhere.h"

// The date range of the accident analysis.
class TAccidentCountWhere : public TCustomWhere {
public:
    TAccidentCountWhere();

    // " where ..." over the accidents table, of the machines the operator may see; empty when
    // no date is set and the operator sees every machine.
    QString Where();

    Field* AccDate1Fld;
    Field* AccDate2Fld;
};
