#pragma once

#include "equipment/AssetCondWhere.h"

class DataSource;
class QWidget;

// Conditions that narrow a search by the part it concerns (and, when declared, by the
// machine). The part's texts only show the user what was picked; its Id narrows the list.
class TPartCondWhere : public TAssetCondWhere {
public:
    // Opens the part picker on the part in force; the inputs bound through source follow
    // the pick.
    void PickPart(DataSource& source, QWidget* parent);

    Field* PartIdFld = nullptr;
    Field* PartS1Fld = nullptr;
    Field* PartS2Fld = nullptr;
    Field* PartS3Fld = nullptr;

protected:
    // PartId with the texts S1–S3, titled as the catalogue titles them.
    void AddPartFields();
    // Id 0 is what a cleared pick leaves behind: no part, no narrowing.
    void AddPartClause(TConditionText& c) const;
};
