/*
 * Loads the usage rows of one repair or one care record, joined to parts for the first four part
 * texts. The set remembers which parent opened it so that new rows link to that parent. Each row
 * is written by an explicit insert, update or delete statement, and the loaded row changes only
 * when exactly one row was affected.
 */
#include "PartuseSet.h"

#include "PartLabels.h"

namespace {

// %1 takes the parent condition. Ordering by dlId gives the rows in the order they were entered.
const QString kSelect = QStringLiteral(
    "select d.dlId as DeleId, d.*, p.S1 as PartS1, p.S2 as PartS2, p.S3 as PartS3, p.S4 as PartS4 "
    "from partuse d inner join parts p on d.PartId=p.Id where %1 order by d.dlId");

const QString kInsert = QStringLiteral(
    "insert into partuse(dlId, RepairId, CarecordId, PartId, Qty, dlNote)"
    "values(:dlId,:RepairId,:CarecordId,:PartId,:Qty,:dlNote)");

const QString kUpdate = QStringLiteral(
    "update partuse set RepairId=:RepairId, CarecordId=:CarecordId, PartId=:PartId, Qty=:Qty, "
    "dlNote=:dlNote where dlId=:dlId");

// A link left at 0 is no link: it is written as null.
QVariant Link(int id) {
    // For example, 17 is written as 17, while 0 or any negative id is written as null.
    return id > 0 ? QVariant(id) : QVariant();
}

} // namespace

TPartuseSet::TPartuseSet() {
    dlIdFld = AddField(FieldKind::Integer, QStringLiteral("dlId"), -1, false, QString());
    RepairIdFld = AddField(FieldKind::Integer, QStringLiteral("RepairId"), -1, false, QString());
    CarecordIdFld = AddField(FieldKind::Integer, QStringLiteral("CarecordId"), -1, false, QString());
    PartIdFld = AddField(FieldKind::Integer, QStringLiteral("PartId"), -1, false, QString());
    for (const char* text : {"S1", "S2", "S3", "S4"}) {
        const QString name = QString::fromLatin1(text);
        AddField(FieldKind::String, QStringLiteral("Part") + name, 50, true, PartLabel(name));
    }
    QtyFld = AddField(FieldKind::Float, QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    dlNoteFld = AddField(FieldKind::String, QStringLiteral("dlNote"), 50, true, QStringLiteral("备注"));
}

int TPartuseSet::OpenByRepair(int repairId) {
    m_repairId = repairId;
    // The other link is zeroed so that new rows write it as null.
    m_carecordId = 0;
    return Open(kSelect.arg(QStringLiteral("RepairId=:RepairId")), {DBParam(QStringLiteral("RepairId"), repairId)});
}

int TPartuseSet::OpenByCarecord(int carecordId) {
    m_repairId = 0;
    m_carecordId = carecordId;
    return Open(kSelect.arg(QStringLiteral("CarecordId=:CarecordId")),
                {DBParam(QStringLiteral("CarecordId"), carecordId)});
}

bool TPartuseSet::HasPart(int partId) const {
    const ::DataSet& data = Query();
    if (!data.Active()) return false;
    // The search reads the stored values by index, so the current row does not move. It takes one
    // pass over every row.
    for (int row = 0; row < data.RecordCount(); ++row)
        if (data.ValueAt(row, PartIdFld->Index()).toInt() == partId) return true;
    return false;
}

bool TPartuseSet::Save(bool isNew, const TPartData& part, double qty, const QString& note) {
    return SaveRow(isNew, [&] {
        // The links are written only for new rows, so an edited row keeps its parent.
        if (isNew) {
            RepairIdFld->SetValue(Link(m_repairId));
            CarecordIdFld->SetValue(Link(m_carecordId));
        }
        SetPartTexts(Query(), part);
        QtyFld->SetAsFloat(qty);
        dlNoteFld->SetAsString(note);
    }, [this, isNew] { return isNew ? Insert() : Update(); }, QString());
}

bool TPartuseSet::Delete() {
    ::DataSet& data = Query();
    if (!data.Active() || data.IsEmpty()) return false;
    // The delete uses the current row's dlId. When the count is not exactly one, the row stays in
    // the list.
    if (Database().ExecSQL(QStringLiteral("delete from partuse where dlId=:dlId"),
                           {DBParam(QStringLiteral("dlId"), dlIdFld->Value())}) != 1)
        return false;
    data.Delete();
    return true;
}

TDBParameters TPartuseSet::RowParams() const {
    // dlId is left out; Update appends it, and Insert passes it to InsertWithKey as the key
    // column.
    return FieldParams({{"RepairId", "RepairId"}, {"CarecordId", "CarecordId"}, {"PartId", "PartId"},
                        {"Qty", "Qty"}, {"dlNote", "dlNote"}});
}

bool TPartuseSet::Insert() {
    return InsertWithKey(QStringLiteral("partuse"), *dlIdFld, kInsert, RowParams(), QStringLiteral("dlId"));
}

bool TPartuseSet::Update() {
    // Edits are committed first so that RowParams reads the final values.
    CommitEdits();
    // The update counts as done only when exactly one row changed.
    return UpdateRow(kUpdate, RowParams() << DBParam(QStringLiteral("dlId"), dlIdFld->Value())) == 1;
}
