/*
 * Holds a spare-part record list whose rows come from the table's query view and are written by
 * the insert and update statements given at construction. SaveRecord runs fill, then Insert or
 * Update, against the row it opened. Delete removes the database row by Id before it drops the row
 * in memory.
 */
#include "PartRecordSet.h"

#include "PartindlSet.h"

TPartRecordSet::TPartRecordSet(const QString& table, const QString& insertSql, const QString& updateSql)
    : m_table(table), m_insert(insertSql), m_update(updateSql) {}

void TPartRecordSet::AddKeyFields(int texts) {
    IdFld = AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"));
    PartIdFld = AddField(FieldKind::Integer, QStringLiteral("PartId"), -1, false, QString());
    AddPartTextFields(*this, texts);
}

int TPartRecordSet::SearchView(const QString& where) {
    return Open(QStringLiteral("select * from %1Query %2 order by Id").arg(m_table, where));
}

bool TPartRecordSet::Insert() {
    return InsertWithKey(m_table, *IdFld, m_insert, RowParams());
}

bool TPartRecordSet::Update() {
    return ExecForKey(m_update, *IdFld, RowParams());
}

void TPartRecordSet::Delete() {
    ::DataSet& data = Query();
    // Nothing is deleted without an open, non-empty set, or while the row is being appended or
    // edited, since Id would then not name a stored record.
    if (!data.Active() || data.IsEmpty() || data.Editing()) return;
    Database().ExecSQL(QStringLiteral("delete from %1 where Id=:Id").arg(m_table),
                       {DBParam(QStringLiteral("Id"), IdFld->Value())});
    data.Delete();
}

bool TPartRecordSet::SaveRecord(bool isNew, const std::function<void()>& fill) {
    // Only a record deleted at another workstation updates no row.
    return SaveRow(isNew, fill, [this, isNew] { return isNew ? Insert() : Update(); },
                   QStringLiteral("保存失败, 该记录已被删除."));
}

TPartData TPartRecordSet::PartData() const {
    return PartTextsOf(Query());
}

void TPartRecordSet::SetPartData(const TPartData& part) {
    SetPartTexts(Query(), part);
}
