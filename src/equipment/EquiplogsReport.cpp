/*
 * Defines the columns of the change-log report. The machine's code, name and part number come
 * joined from equipments, the field and its old and new values from the detail row, and the
 * operator, time and computer from the header. The machine columns take their labels from
 * AssetLabel. OpenByWhere opens the report with the SQL its Where builds.
 */
#include "EquiplogsReport.h"

#include "AssetLabels.h"
#include "AssetRestriction.h"

TEquiplogsReport::TEquiplogsReport() {
    EqiCodeFld = AddField(FieldKind::String, QStringLiteral("EqiCode"), 50, true,
                          AssetLabel(QStringLiteral("Code")));
    EqiNameFld = AddField(FieldKind::String, QStringLiteral("EqiName"), 50, true,
                          AssetLabel(QStringLiteral("EqiName")));
    // The part number column is shown only to an operator who may see PartNo.
    EqiPartNoFld = AddField(FieldKind::String, QStringLiteral("EqiPartNo"), 50,
                            AssetColumnVisible(QStringLiteral("PartNo")),
                            AssetLabel(QStringLiteral("PartNo")));
    LogIdFld =
        AddField(FieldKind::Integer, QStringLiteral("LogId"), -1, true, QStringLiteral("LogId"));
    // FldName is kept but not shown; FldLabel is the shown name of the changed item.
    FldNameFld = AddField(FieldKind::String, QStringLiteral("FldName"), 50, false,
                          QStringLiteral("字段名称"));
    FldLabelFld = AddField(FieldKind::String, QStringLiteral("FldLabel"), 50, true,
                           QStringLiteral("项目名称"));
    OldValueFld =
        AddField(FieldKind::Memo, QStringLiteral("OldValue"), -1, true, QStringLiteral("改前"));
    NewValueFld =
        AddField(FieldKind::Memo, QStringLiteral("NewValue"), -1, true, QStringLiteral("改后"));
    EquipIdFld = AddField(FieldKind::Integer, QStringLiteral("EquipId"), -1, true,
                          QStringLiteral("EquipId"));
    UpdatemanFld = AddField(FieldKind::String, QStringLiteral("Updateman"), 20, true,
                            QStringLiteral("修改人"));
    UpdateTimeFld = AddField(FieldKind::DateTime, QStringLiteral("UpdateTime"), -1, true,
                             QStringLiteral("修改时间"));
    ComputNameFld = AddField(FieldKind::String, QStringLiteral("ComputName"), 50, true,
                             QStringLiteral("计算机名称"));
    ComputIpFld = AddField(FieldKind::String, QStringLiteral("ComputIp"), 20, true,
                           QStringLiteral("客户端IP"));
}

int TEquiplogsReport::OpenByWhere() {
    // Returns Open's result; Where.Sql commits any pending condition edits first.
    return Open(Where.Sql());
}
