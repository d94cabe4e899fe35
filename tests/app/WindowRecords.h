/*
 * Seeds the database with one machine and one row in each table the windows read, so a window
 * under test opens on data rather than on empty sets. Department, machine, part, repair, care,
 * stock, fitting, log and change rows all point back at machine Id 1 or part Id 1. Each dated row
 * shares one timestamp, except the care record, which is set in the past so that its item shows as
 * due. The part-use rows are optional, so a test can choose between a repair and a care record
 * that did or did not use the part.
 */
#pragma once

#include "data/Database.h"

#include <QDateTime>

// Every window opens on rows: one machine with one record of each kind, dated today; with
// partUse the repair and the care record used a part too.
inline void PutWindowRecords(bool partUse = false) {
    // Read once, so every row dated today carries the same instant and the rows agree with each
    // other to the second.
    const QDateTime now = QDateTime::currentDateTime();
    const TDBParameters today{DBParam(QStringLiteral("d"), now)};
    DB.ExecSQL("insert into department(Code,Name)values('00','生产部')");
    DB.ExecSQL("insert into equipments(Id,Code,EqiName,UseDeptId,Status)values(1,'SB001','车床','00','在用')");
    DB.ExecSQL("insert into accessories(Id,EqiId,ProductName)values(1,1,'卡盘')");
    DB.ExecSQL("insert into accidents(Id,AssetId,AccDate,AccClass)values(1,1,:d,'一般')", today);
    DB.ExecSQL("insert into changes(Id,AssetId,ChgDate,ItmLabel,FldIdx,Billman)values(1,1,:d,'设备名称',1,'sa')",
               today);
    DB.ExecSQL("insert into repairs(Id,EqiId,SendDate,Trouble)values(1,1,:d,'异响')", today);
    // Cared for forty days ago every thirty days: the item is due.
    DB.ExecSQL("insert into careitems(ciId,ciAssetId,ciCarename,ciFixedays,ciLastCareId)values(1,1,'润滑',30,1)");
    // The date is put at midnight forty days back, so with a thirty-day interval the item is ten
    // days overdue at any hour the test runs.
    DB.ExecSQL("insert into carecords(crId,crAssetId,crItemId,crCaredate,crCareman)values(1,1,1,:d,'李四')",
               {DBParam(QStringLiteral("d"), QDateTime(now.date().addDays(-40), QTime(0, 0)))});
    DB.ExecSQL("insert into parts(Id,S1,S2,Status)values(1,'P001','轴承','在用')");
    DB.ExecSQL("insert into partin(Id,Indate,Inout,Intype,Incode,Handman,Stateid)values(1,:d,1,'申购','SG1','张三',0)",
               today);
    DB.ExecSQL("insert into partindl(dlId,InId,PartId,Qty,QtyA)values(1,1,1,2,0)");
    // Both rows take part 1, one against repair 1 and one against care record 1, at a quantity of
    // 1 each; stock-in detail 1 holds 2 of that part.
    if (partUse) {
        DB.ExecSQL("insert into partuse(dlId,RepairId,PartId,Qty)values(1,1,1,1)");
        DB.ExecSQL("insert into partuse(dlId,CarecordId,PartId,Qty)values(2,1,1,1)");
    }
    DB.ExecSQL("insert into partfixs(Id,PartId,EqiId,Fixtime,FixQty)values(1,1,1,:d,1)", today);
    DB.ExecSQL("insert into partrepairs(Id,PartId,RepairDate,Troubles)values(1,1,:d,'磨损')", today);
    DB.ExecSQL("insert into equiplogs(Id,EquipId,Updateman,UpdateTime)values(1,1,'sa',:d)", today);
    DB.ExecSQL("insert into equiplogsdl(Id,LogId,FldName,FldLabel,OldValue,NewValue)"
               "values(1,1,'Status','设备状况','闲置','在用')");
    DB.ExecSQL("insert into logs(Id,Actname,Details,Handman,Logtime)values(1,'修改设备','SB001','sa',:d)", today);
}
