/*
 * Loads bill lines joined with their bill headers and parts, for the bill line listing. Search
 * appends the where object's line conditions to a fixed select. The fields are declared in the
 * grid's order: the header fields, a calculated text for the direction, the line keys, PartS1 to
 * PartS8, and then the quantities. QtyR comes from the select itself. The in-memory calculation
 * fills only the direction text.
 */
#include "PartinstailSet.h"

#include "PartindlSet.h"
#include "PartinSet.h"
#include "equipment/AssetColumns.h"

namespace {

// The trailing space lets LineConditions append its " and …" clauses straight after the join
// conditions. QtyR is computed by the database here, as Qty minus QtyA.
const QString kSelect = QStringLiteral(
    "select m.*, d.*, d.Qty-d.QtyA as QtyR, p.S1 as PartS1, p.S2 as PartS2, p.S3 as PartS3, "
    "p.S4 as PartS4, p.S5 as PartS5, p.S6 as PartS6, p.S7 as PartS7, p.S8 as PartS8 "
    "from partin m, partindl d, parts p where m.Id=d.InId and d.PartId=p.Id ");

} // namespace

TPartinstailSet::TPartinstailSet() {
    using K = FieldKind;
    AddFieldDefs(*this, {{K::DateTime, "Indate", -1, "日期", nullptr},
                         {K::String, "Intype", 30, "类别", nullptr},
                         {K::String, "Incode", 30, "单号", nullptr},
                         {K::Integer, "Inout", -1, "方向", nullptr}});
    // The direction's text; its name is not Latin-1, so it is declared on its own.
    Field* inoutText = AddField(K::String, QStringLiteral("方向txt"), 30, true, QStringLiteral("方向"));
    AddFieldDefs(*this, {{K::String, "Handman", 30, "经手人", nullptr},
                         {K::String, "Billman", 30, "制单人", nullptr},
                         {K::DateTime, "BillTime", -1, "制单时间", nullptr},
                         {K::Memo, "Notes", -1, "备注", nullptr},
                         {K::Integer, "Stateid", -1, "", nullptr},
                         {K::String, "Receman", 30, "确认者", nullptr},
                         {K::DateTime, "Recedate", -1, "确认时间", nullptr},
                         {K::Integer, "dlId", -1, "", nullptr},
                         {K::Integer, "InId", -1, "", nullptr},
                         {K::Integer, "PartId", -1, "", nullptr}},
                 {"PartId"});
    AddPartTextFields(*this);
    AddFieldDefs(*this, {{K::Float, "Qty", -1, "计划数量", nullptr},
                         {K::Float, "QtyA", -1, "入库数量", nullptr},
                         {K::Float, "QtyR", -1, "在途数量", nullptr},
                         {K::String, "dlNote", 250, "备注", nullptr}});
    DataSet& data = Query();
    // Looked up by name after every field has been declared, because the field definitions do not
    // return the pointers.
    InIdFld = &data.FieldByName(QStringLiteral("InId"));
    QtyRFld = &data.FieldByName(QStringLiteral("QtyR"));
    Field* inout = &data.FieldByName(QStringLiteral("Inout"));
    inoutText->SetCalculated(true);
    // The lambda holds the two field pointers, not this, and turns each row's Inout number into
    // its text through InoutText.
    data.OnCalcFields = [inout, inoutText](DataSet&) {
        inoutText->SetAsString(InoutText(inout->AsInteger()));
    };
}

int TPartinstailSet::Search(TPartinWhere& where) {
    return Open(kSelect + where.LineConditions());
}
