#pragma once

#include "data/RecordSet.h"

// The templates of one report group, by title.
class TRepSet : public TRecordSet {
public:
    TRepSet();
    void OpenGroup(int groupId);

    Field* IdField;
    Field* TitleField;
};
