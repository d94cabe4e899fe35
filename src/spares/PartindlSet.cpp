/*
 * Loads and writes the lines of one inbound bill. It joins each line with its part so the part
 * texts PartS1 to PartS8 come with it. QtyR, the quantity still in transit, is calculated in
 * memory as Qty minus QtyA. Insert, Update and Delete run explicit statements keyed by dlId. Save
 * and SaveArrival fill the current row through SaveRow and choose which statement writes it.
 * HasPart scans the loaded rows directly, without moving the current row.
 */
#include "PartindlSet.h"

#include "PartLabels.h"

namespace {

// The inner join with parts means a line whose PartId has no part row is not loaded.
const QString kSelect = QStringLiteral(
    "select d.*, p.S1 as PartS1, p.S2 as PartS2, p.S3 as PartS3, p.S4 as PartS4, "
    "p.S5 as PartS5, p.S6 as PartS6, p.S7 as PartS7, p.S8 as PartS8 from partindl d, parts p "
    "where d.PartId=p.Id and InId=:InId order by d.dlId");

const QString kInsert = QStringLiteral(
    "insert into partindl(dlId, InId, PartId, Qty, QtyA, dlNote)values(:dlId,:InId,:PartId,:Qty,"
    ":QtyA,:dlNote)");

const QString kKey = QStringLiteral("dlId");

const QString kUpdate = QStringLiteral(
    "update partindl set PartId=:PartId, Qty=:Qty, QtyA=:QtyA, dlNote=:dlNote where dlId=:Id");

} // namespace

// Declares the fields from first to last inclusive. For example, last 8 and first 5 give PartS5,
// PartS6, PartS7 and PartS8.
void AddPartTextFields(RecordSetBase& set, int last, int first) {
    for (int i = first; i <= last; ++i)
        set.AddField(FieldKind::String, QStringLiteral("PartS%1").arg(i), 50, true,
                     PartLabel(QStringLiteral("S%1").arg(i)));
}

TPartindlSet::TPartindlSet() {
    dlIdFld = AddField(FieldKind::Integer, QStringLiteral("dlId"), -1, true, QStringLiteral("明细序号"));
    InIdFld = AddField(FieldKind::Integer, QStringLiteral("InId"), -1, true, QStringLiteral("入库单序号"));
    PartIdFld = AddField(FieldKind::Integer, QStringLiteral("PartId"), -1, false, QString());
    // The quantities come right after the part's name and model, before its own extra texts.
    AddPartTextFields(*this, 4);
    QtyFld = AddField(FieldKind::Float, QStringLiteral("Qty"), -1, true, QStringLiteral("计划数量"));
    QtyAFld = AddField(FieldKind::Float, QStringLiteral("QtyA"), -1, true, QStringLiteral("入库数量"));
    QtyRFld = AddField(FieldKind::Float, QStringLiteral("QtyR"), -1, true, QStringLiteral("在途数量"));
    dlNoteFld = AddField(FieldKind::String, QStringLiteral("dlNote"), 250, true, QStringLiteral("备注"));
    AddPartTextFields(*this, 8, 5);
    QtyRFld->SetCalculated(true);
    // Recalculates QtyR for each row. For example, Qty 10 and QtyA 4 give 6, and a QtyA of 12
    // gives −2.
    Query().OnCalcFields = [this](DataSet&) {
        QtyRFld->SetAsFloat(QtyFld->AsFloat() - QtyAFld->AsFloat());
    };
}

int TPartindlSet::OpenByBill(int inId) {
    return Open(kSelect, {DBParam(QStringLiteral("InId"), inId)});
}

bool TPartindlSet::HasLines() const {
    return Query().Active() && !Query().IsEmpty();
}

bool TPartindlSet::HasPart(int partId) const {
    const DataSet& data = Query();
    if (!data.Active()) return false;
    // Reads each loaded row by position, so the current row stays where the user left it.
    for (int row = 0; row < data.RecordCount(); ++row)
        if (data.ValueAt(row, PartIdFld->Index()).toInt() == partId) return true;
    return false;
}

TDBParameters TPartindlSet::RowParams() const {
    return FieldParams({{"PartId", "PartId"}, {"Qty", "Qty"}, {"QtyA", "QtyA"}, {"dlNote", "dlNote"}});
}

bool TPartindlSet::Insert() {
    // Passes the table, the key field and the key column to InsertWithKey. InId is added to the
    // shared row parameters because only an insert sets the bill.
    return InsertWithKey(QStringLiteral("partindl"), *dlIdFld, kInsert,
                         RowParams() << FieldParams({{"InId", "InId"}}), kKey);
}

bool TPartindlSet::Update() {
    return ExecForKey(kUpdate, *dlIdFld, RowParams());
}

bool TPartindlSet::Delete() {
    return DeleteByKey(QStringLiteral("delete from partindl where dlId=:Id"), *dlIdFld);
}

bool TPartindlSet::Save(bool isNew, int inId, const TPartData& part, double qty, const QString& note) {
    return SaveRow(isNew, [&] {
        // Only a new line gets its bill and an arrived quantity of 0. An edit leaves InId and QtyA
        // as they are.
        if (isNew) {
            InIdFld->SetAsInteger(inId);
            QtyAFld->SetAsFloat(0);
        }
        SetPartData(part);
        QtyFld->SetAsFloat(qty);
        dlNoteFld->SetAsString(note);
    }, [this, isNew] { return isNew ? Insert() : Update(); }, QString());
}

bool TPartindlSet::SaveArrival(double qtyA) {
    // Changes only QtyA and writes it back through Update, which resends the part, quantity and
    // note unchanged.
    return SaveRow(false, [&] { QtyAFld->SetAsFloat(qtyA); }, [this] { return Update(); }, QString());
}

bool TPartindlSet::DeleteAll(int inId) {
    // Runs on the database directly; this code does not change the rows already loaded in the
    // query.
    Database().ExecSQL(QStringLiteral("delete from partindl where InId=:InId"),
                       {DBParam(QStringLiteral("InId"), inId)});
    return true;
}

TPartData TPartindlSet::PartData() const {
    return PartTextsOf(Query());
}

void TPartindlSet::SetPartData(const TPartData& part) {
    SetPartTexts(Query(), part);
}
