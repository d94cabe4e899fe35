#pragma once

#include "PartRecordSet.h"
#include "PartrepairsWhere.h"

#include <QDate>
#include <QString>

// What the part repair editor collects.
struct TPartrepairInput {
    QDate RepairDate;
    QString Troubles;
    QString RepairDetails;
    QString Repairman;
    double CostTime = 0;
    double CostMoney = 0;
    QString Notes;
};

// Repairs carried out on spare parts.
class TPartrepairsSet : public TPartRecordSet {
public:
    TPartrepairsSet();

    int Search() override;
    // Appends (isNew) or edits the current row, writes it and posts the row, or cancels it.
    // A failure is shown; false keeps the caller's input.
    bool Save(bool isNew, const TPartData& part, const TPartrepairInput& input);

    TPartrepairInput Input() const;
    void SetInput(const TPartrepairInput& input);

    Field* RepairDateFld;
    Field* TroublesFld;
    Field* RepairDetailsFld;
    Field* RepairmanFld;
    Field* CostTimeFld;
    Field* CostMoneyFld;
    Field* NotesFld;
    TPartrepairsWhere Where;

protected:
    TDBParameters RowParams() const override;
};
