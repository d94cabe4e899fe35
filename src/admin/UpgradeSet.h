#pragma once

#include "data/BatchEditSet.h"

// The stored upgrade scripts, one per older version, edited as a whole and saved at once.
class TUpgradeSet : public TBatchEditSet {
public:
    TUpgradeSet();

    void Open();
    // Moves to the row of the version; false when none has it.
    bool Find(const QString& version);
    void MarkDeleted() { DeleteRow(); }
    bool Save();

    Field* IdFld;
    Field* VersionFld;
    Field* SqlTextFld;

protected:
    int InsertRecord(int key) override;
    int UpdateRecord() override;
};
