/*
 * Maps the upgrade table into a TBatchEditSet keyed by Id, whose rows are edited in memory and
 * saved together. The overrides InsertRecord and UpdateRecord write one new or changed row with
 * the current field values.
 */
#include "UpgradeSet.h"

TUpgradeSet::TUpgradeSet() : TBatchEditSet(QStringLiteral("upgrade"), QStringLiteral("Id")) {
    AddDeleIdField();
    IdFld = AddField(FieldKind::Integer, QStringLiteral("Id"), 0, false, QString());
    VersionFld = AddField(FieldKind::String, QStringLiteral("Version"), 50, true, QStringLiteral("版本"));
    SqlTextFld = AddField(FieldKind::Memo, QStringLiteral("SqlText"), -1, true, QStringLiteral("SQL"));
}

void TUpgradeSet::Open() {
    // The select supplies DeleId as a copy of Id, alongside the field added by AddDeleIdField.
    OpenBatch(QStringLiteral("select d.*, d.Id AS DeleId from upgrade d "));
}

bool TUpgradeSet::Find(const QString& version) {
    return Query().Locate(QStringLiteral("Version"), version);
}

// Answers true once the base Save has returned.
bool TUpgradeSet::Save() {
    TBatchEditSet::Save();
    return true;
}

// Id comes from the key handed in, not from IdFld; the result is the row count ExecSQL reports.
int TUpgradeSet::InsertRecord(int key) {
    return Database().ExecSQL(
        QStringLiteral("insert into upgrade( Id, Version, SqlText )values(:Id,:Version,:SqlText )"),
        {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("Version"), VersionFld->Value()),
         DBParam(QStringLiteral("SqlText"), SqlTextFld->Value())});
}

int TUpgradeSet::UpdateRecord() {
    // The row is matched by IdFld, so Version and SqlText change and the Id stays.
    return Database().ExecSQL(
        QStringLiteral("update upgrade set Version=:Version, SqlText=:SqlText where Id=:Id"),
        {DBParam(QStringLiteral("Version"), VersionFld->Value()),
         DBParam(QStringLiteral("SqlText"), SqlTextFld->Value()),
         DBParam(QStringLiteral("Id"), IdFld->AsInteger())});
}
