/*
 * Defines a record set of report templates with an Id and a Title field, which OpenGroup fills
 * with one group's templates sorted by title.
 */
#include "RepSet.h"

TRepSet::TRepSet() {
    IdField = AddField(FieldKind::Integer, QStringLiteral("Id"), -1, true, QStringLiteral("Id"));
    TitleField = AddField(FieldKind::String, QStringLiteral("Title"), 100, true, QStringLiteral("标题"));
}

void TRepSet::OpenGroup(int groupId) {
    Open(QStringLiteral("select Id,Title from report where GrpId=:GroupId order by Title"),
         {DBParam(QStringLiteral("GroupId"), groupId)});
}
