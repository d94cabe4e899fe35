#pragma once

// What the item set and the care record set share: both rows carry an item's columns and a
// care record's columns under the same names (each set keeps its own keys), and both write
// care records with the same statements.

#include "CareData.h"
#include "data/Database.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <functional>

namespace careui {

// A care date as the rows keep it: midnight of the day, or null.
inline QVariant DateOnly(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QVariant();
    const QDate day = value.toDate();
    return day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant();
}

// The item's columns ciCarename … ciCareworks.
inline void GetItemColumns(const DataSet& data, TCareitemData& item) {
    const auto field = [&data](const char* name) -> const Field& {
        return data.FieldByName(QString::fromLatin1(name));
    };
    item.ciCarename = field("ciCarename").AsString();
    item.ciCareitem = field("ciCareitem").AsString();
    item.ciPlanhours = field("ciPlanhours").Value();
    item.ciFixedays = field("ciFixedays").Value();
    item.ciCareworks = field("ciCareworks").AsString();
}

inline void SetItemColumns(DataSet& data, const TCareitemData& item) {
    const auto field = [&data](const char* name) -> Field& {
        return data.FieldByName(QString::fromLatin1(name));
    };
    field("ciCarename").SetAsString(item.ciCarename);
    field("ciCareitem").SetAsString(item.ciCareitem);
    field("ciPlanhours").SetValue(item.ciPlanhours);
    field("ciFixedays").SetValue(item.ciFixedays);
    field("ciCareworks").SetAsString(item.ciCareworks);
}

// The record's columns crCaredate, crCareman and crCaretents.
inline void GetRecordColumns(const DataSet& data, TCarecordData& record) {
    record.crCaredate = data.FieldByName(QStringLiteral("crCaredate")).Value();
    record.crCareman = data.FieldByName(QStringLiteral("crCareman")).AsString();
    record.crCaretents = data.FieldByName(QStringLiteral("crCaretents")).AsString();
}

inline void SetRecordColumns(DataSet& data, const TCarecordData& record) {
    data.FieldByName(QStringLiteral("crCaredate")).SetValue(DateOnly(record.crCaredate));
    data.FieldByName(QStringLiteral("crCareman")).SetAsString(record.crCareman);
    data.FieldByName(QStringLiteral("crCaretents")).SetAsString(record.crCaretents);
}

const QString kInsertRecord = QStringLiteral(
    "insert into carecords( crId, crAssetId, crItemId, crCaredate, crCareman, crCaretents, crCaremarks )"
    "values(:crId,:crAssetId,:crItemId,:crCaredate,:crCareman,:crCaretents,:crCaremarks )");
const QString kUpdateRecord = QStringLiteral(
    "update carecords set crAssetId=:crAssetId, crItemId=:crItemId, crCaredate=:crCaredate, "
    "crCareman=:crCareman, crCaretents=:crCaretents, crCaremarks=:crCaremarks where crId=:Id");
const QString kSetLastCare = QStringLiteral("update careitems set ciLastCareId=:crId where ciId=:ciId");

// A new record and its item's last care are one write, and only while the item is still
// there: another workstation may have deleted it, and a record without its item would be
// left behind. insert() writes the record and gives crId its key.
inline bool InsertRecordOfItem(TDatabase& db, const Field& crId, const QVariant& itemId,
                               const std::function<bool()>& insert) {
    TransactionGuard guard(db);
    if (!insert()) return false;
    if (db.ExecSQL(kSetLastCare, {DBParam(QStringLiteral("crId"), crId.Value()),
                                  DBParam(QStringLiteral("ciId"), itemId)}) != 1)
        throw EDatabaseError(QStringLiteral("保存失败, 该保养项目已被其他用户删除."), EDatabaseError::Reason::Failed);
    guard.Commit();
    return true;
}

} // namespace careui
