/*
 * Moves a part between data sets and TPartData, reading either the catalogue's own columns or the
 * PartId and PartS1–PartS8 columns that other records carry.
 */
#include "PartData.h"

#include "platform/dataset/DataSet.h"

namespace {

// Member pointers in S1–S8 order, so index i pairs with column PartS(i+1); for example, 0 pairs S1
// with PartS1.
QString TPartData::*const kTexts[] = {&TPartData::S1, &TPartData::S2, &TPartData::S3, &TPartData::S4,
                                      &TPartData::S5, &TPartData::S6, &TPartData::S7, &TPartData::S8};

QString PartText(int i) {
    return QStringLiteral("PartS%1").arg(i + 1);
}

} // namespace

TPartData PartDataOf(const DataSet& data) {
    const auto text = [&data](const char* name) {
        return data.FieldByName(QString::fromLatin1(name)).AsString();
    };
    TPartData part;
    part.Id = data.FieldByName(QStringLiteral("Id")).AsInteger();
    part.ClassA = text("ClassA");
    part.Status = text("Status");
    part.S1 = text("S1");
    part.S2 = text("S2");
    part.S3 = text("S3");
    part.S4 = text("S4");
    part.S5 = text("S5");
    part.S6 = text("S6");
    part.S7 = text("S7");
    part.S8 = text("S8");
    return part;
}

TPartData PartTextsOf(const DataSet& data) {
    TPartData part;
    part.Id = data.FieldByName(QStringLiteral("PartId")).AsInteger();
    // A PartS column the set lacks leaves that text empty.
    for (int i = 0; i < 8; ++i)
        if (const Field* field = data.FindField(PartText(i))) part.*kTexts[i] = field->AsString();
    return part;
}

void SetPartTexts(DataSet& data, const TPartData& part) {
    data.FieldByName(QStringLiteral("PartId")).SetAsInteger(part.Id);
    // PartId is looked up with FieldByName, while each text is written only when its column
    // exists.
    for (int i = 0; i < 8; ++i)
        if (Field* field = data.FindField(PartText(i))) field->SetAsString(part.*kTexts[i]);
}
