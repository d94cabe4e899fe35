#pragma once

#include "PartData.h"
#include "data/QuerySet.h"

// The parts one repair or one maintenance record used. Each row lowers its part's stock by
// its quantity; a row belongs to its repair or record and is deleted with it.
class TPartuseSet : public TQuerySet {
public:
    TPartuseSet();

    // The usage of a repair, or of a maintenance record, in the order it was entered.
    int OpenByRepair(int repairId);
    int OpenByCarecord(int carecordId);
    // Whether the open result already has a row of this part.
    bool HasPart(int partId) const;
    // Appends a row of the part to the open repair or record (isNew), or edits the current
    // row, and writes it: posted when exactly one row was written, cancelled otherwise.
    bool Save(bool isNew, const TPartData& part, double qty, const QString& note);
    // Deletes the current row; it leaves the list only when exactly it was deleted.
    bool Delete();

    Field* dlIdFld;
    Field* RepairIdFld;
    Field* CarecordIdFld;
    Field* PartIdFld;
    Field* QtyFld;
    Field* dlNoteFld;

private:
    bool Insert();
    bool Update();
    TDBParameters RowParams() const;

    int m_repairId = 0;
    int m_carecordId = 0;
};
