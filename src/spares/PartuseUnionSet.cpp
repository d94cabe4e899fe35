/*
 * Gathers part usage from care records and from repairs into one result. Branch builds each select
 * from the shared column list, with the branch's own five columns at %1, then its from text and
 * the conditions from TPartuseWhere. Search joins the two selects with union all. The fields
 * follow the maintenance branch's column names, because the union takes its names from the first
 * select.
 */
#include "PartuseUnionSet.h"

#include "PartLabels.h"
#include "PartuseWhere.h"
#include "equipment/AssetColumns.h"

namespace {

// The columns both branches share, after each branch's own; the union takes the names of the
// maintenance branch, so a repair row's handler, send date, completion date and fault text
// stand in Useman, UseDate, UseDate2 and UseContent.
const char* const kPartAndMachine =
    "p.S1 as PartS1, p.S2 as PartS2, p.S3 as PartS3, p.S4 as PartS4, p.S5 as PartS5, p.S6 as PartS6, "
    "p.S7 as PartS7, p.S8 as PartS8, %1, e.Id as AssetId, e.Code as AssetCode, e.EqiName as AssetName, "
    "e.Partno as AssetPartno, e.Manufactory as AssetManufactory, e.UseDeptId, e.Fixplace as AssetFixplace, "
    "e.Functionary as AssetFunctionary, e.Status as AssetStatus, e.Chkacpt as AssetChkacpt, "
    "e.ClassA as AssetClassA, e.ClassB as AssetClassB, e.ClassC as AssetClassC, e.ClassD as AssetClassD, "
    "e.ClassE as AssetClassE, e.ClassF as AssetClassF ";

// These five columns sit in the same positions as the repair branch's five. Null fills UseDate2,
// since the maintenance branch has no completion column.
const char* const kMaintenance =
    "'保养' as UseItem, crCareman as Useman, crCaredate as UseDate, null as UseDate2, crCaretents as UseContent";
// The from text ends inside a where clause, so the conditions appended to it must continue that
// clause or be empty.
const char* const kMaintenanceFrom =
    "from carecords c, parts p, equipments e, partuse u where c.crId=u.CarecordId and u.PartId=p.Id "
    "and c.crAssetId=e.Id ";

const char* const kRepair = "'维修' as UseItem, r.Handman, r.SendDate, r.RepairDate, r.Trouble";
const char* const kRepairFrom =
    "from repairs r, parts p, equipments e, partuse u where r.Id=u.RepairId and u.PartId=p.Id "
    "and r.EqiId=e.Id ";

// For example, the repair branch gives "select u.*, p.S1 as PartS1, …, '维修' as UseItem, r.Handman,
// … from repairs r, … and r.EqiId=e.Id " followed by the repair conditions.
QString Branch(const char* own, const char* from, const QString& conditions) {
    return QStringLiteral("select u.*, ") +
           QString::fromLatin1(kPartAndMachine).arg(QString::fromUtf8(own)) + QString::fromLatin1(from) +
           conditions;
}

using K = FieldKind;

} // namespace

TPartuseUnionSet::TPartuseUnionSet() {
    for (const char* name : {"dlId", "RepairId", "CarecordId", "PartId"})
        AddField(K::Integer, QString::fromLatin1(name), -1, false, QString());
    for (const char* text : {"S1", "S2", "S3", "S4"}) {
        const QString name = QString::fromLatin1(text);
        AddField(K::String, QStringLiteral("Part") + name, 50, true, PartLabel(name));
    }
    AddFieldDefs(*this, {{K::Float, "Qty", -1, "数量", nullptr},
                         {K::String, "dlNote", 50, "备注", nullptr},
                         {K::String, "UseItem", 50, "类别", nullptr},
                         {K::String, "Useman", 50, "操作人", nullptr},
                         {K::DateTime, "UseDate", -1, "消耗日期", nullptr},
                         {K::DateTime, "UseDate2", -1, "完工日期", nullptr},
                         {K::Memo, "UseContent", -1, "详细说明", nullptr},
                         {K::Integer, "AssetId", -1, "", nullptr},
                         kAssetNames,
                         {K::String, "AssetManufactory", 50, nullptr, "Manufactory"},
                         {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                         {K::String, "AssetFixplace", 50, nullptr, "FixPlace"},
                         {K::String, "AssetFunctionary", 50, nullptr, "Functionary"},
                         kAssetClasses},
                 {"AssetId"});
    // The pointers are taken only after every field definition has been added.
    QtyFld = &Query().FieldByName(QStringLiteral("Qty"));
    UseItemFld = &Query().FieldByName(QStringLiteral("UseItem"));
    UseDateFld = &Query().FieldByName(QStringLiteral("UseDate"));
}

int TPartuseUnionSet::Search(TPartuseWhere& where) {
    const QString maintenance = Branch(kMaintenance, kMaintenanceFrom, where.MaintenanceConditions());
    const QString repair = Branch(kRepair, kRepairFrom, where.RepairConditions());
    // union all keeps every row from both branches, with none of the duplicate removal that a
    // plain union does.
    return Open(maintenance + QStringLiteral(" union all ") + repair);
}
