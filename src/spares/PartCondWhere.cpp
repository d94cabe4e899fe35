/*
 * Adds the part condition inputs to a search, turns the picked Id into a clause and fills the
 * inputs from the part picker.
 */
#include "PartCondWhere.h"

#include "PartLabels.h"
#include "PartPickerFrm.h"
#include "platform/dataset/DataSource.h"

void TPartCondWhere::AddPartFields() {
    PartIdFld = AddValue(FieldKind::Integer, "PartId");
    PartS1Fld = AddText("PartS1", 50, PartLabel(QStringLiteral("S1")));
    PartS2Fld = AddText("PartS2", 50, PartLabel(QStringLiteral("S2")));
    PartS3Fld = AddText("PartS3", 50, PartLabel(QStringLiteral("S3")));
}

void TPartCondWhere::AddPartClause(TConditionText& c) const {
    // Negative Ids add no clause either.
    if (PartIdFld->AsInteger() > 0) c.AddInteger("%s and PartId=%d", *PartIdFld);
}

void TPartCondWhere::PickPart(DataSource& source, QWidget* parent) {
    // A null Id reaches the picker as -1.
    const int current = PartIdFld->IsNull() ? -1 : PartIdFld->AsInteger();
    ::PickPart(current, [this, &source](const TPartData& part) {
        PartIdFld->SetAsInteger(part.Id);
        PartS1Fld->SetAsString(part.S1);
        PartS2Fld->SetAsString(part.S2);
        PartS3Fld->SetAsString(part.S3);
        // Refresh makes the inputs bound through source show the new part, and returning true lets
        // the picker close.
        source.Refresh();
        return true;
    }, parent);
}
