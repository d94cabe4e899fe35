#pragma once

#include "data/QuerySet.h"

class TPartuseWhere;

// The consumption listing: every usage row with where it came from (类别 保养 or 维修), who
// and when, and the machine it was used on. Maintenance usage first, then repair usage.
class TPartuseUnionSet : public TQuerySet {
public:
    TPartuseUnionSet();

    // The usage rows meeting the conditions; returns the row count.
    int Search(TPartuseWhere& where);

    Field* QtyFld;
    Field* UseItemFld;
    Field* UseDateFld;
};
