/*
 * Builds the two search statements over accessories from the condition row: one lists the machines
 * that have a matching accessory, the other lists accessory rows joined with their machine's
 * columns. Each method first commits the typed conditions, then adds one clause per condition
 * field to a TConditionText and appends its text after a fixed select. The doubled %% in each
 * format stands for a literal %, so a product name of pump is matched as like '%pump%', anywhere
 * in the column.
 */
#include "AccessoriesWhere.h"

#include "AssetRestriction.h"

TAccessoriesWhere::TAccessoriesWhere() {
    IdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("Id"), 0, true, QString());
    AssetIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("AstId"), 0, true, QString());
    ProductNameFld = AddText("ProductName", 50, QString());
    PartNoFld = AddText("PartNo", 50, QString());
    MadeinFld = AddText("Madein", 50, QString());
    ClassAFld = AddText("ClassA", 50, QString());
    F11Fld = AddFieldDef(FieldKind::Float, QStringLiteral("F11"), 0, true, QString());
    F12Fld = AddFieldDef(FieldKind::Float, QStringLiteral("F12"), 0, true, QString());
    AddAssetFields();
    CreateConditionRow();
}

// Only the four text conditions narrow the inner select; the id, machine and number fields are not
// read here.
QString TAccessoriesWhere::EquipmentSql() {
    // Commits pending edits to the condition fields before they are read.
    CommitEdits();
    TConditionText c;
    c.AddText("%s and ProductName like '%%%s%%'", *ProductNameFld);
    c.AddText("%s and PartNo like '%%%s%%'", *PartNoFld);
    c.AddText("%s and Madein like '%%%s%%'", *MadeinFld);
    c.AddText("%s and ClassA='%s'", *ClassAFld);
    // where 1=1 lets every added clause start with and; the visibility clause stands outside the
    // parenthesis, so it filters the machines by their own Id rather than the accessories.
    return QStringLiteral(
               "select * from equipments where Id in (select distinct EqiId from accessories "
               "where 1=1 ") +
           c.Conditions() + QStringLiteral(")") + VisibleAssetsClause(QStringLiteral("Id")) +
           QStringLiteral(" order by Id");
}

QString TAccessoriesWhere::AccessoryListSql() {
    CommitEdits();
    TConditionText c;
    c.AddInteger("%s and r.Id=%d", *IdFld);
    c.AddInteger("%s and e.Id=%d", *AssetIdFld);
    c.AddText("%s and r.ProductName like '%%%s%%'", *ProductNameFld);
    c.AddText("%s and r.PartNo like '%%%s%%'", *PartNoFld);
    c.AddText("%s and r.Madein like '%%%s%%'", *MadeinFld);
    c.AddText("%s and r.ClassA='%s'", *ClassAFld);
    // F11 and F12 bound the same column F1 from below and above; with 2 and 5 the rows kept have
    // r.F1 between 2 and 5, both ends included.
    c.AddFloat("%s and r.F1>=%f", *F11Fld);
    c.AddFloat("%s and r.F1<=%f", *F12Fld);
    AddAssetClauses(c, Columns::Joined);
    // The machine's columns are renamed with an Asset prefix because accessories have columns of
    // the same names, such as ClassA and PartNo; UseDeptId keeps its name.
    return QStringLiteral(
               "select r.*, e.Id as AssetId, e.Code as AssetCode, e.EqiName as AssetName, e.Partno "
               "as "
               "AssetPartno, e.Manufactory as AssetManufactory, e.UseDeptId, e.Fixplace as "
               "AssetFixplace, "
               "e.Functionary as AssetFunctionary, e.Status as AssetStatus, e.Chkacpt as "
               "AssetChkacpt, "
               "e.ClassA as AssetClassA, e.ClassB as AssetClassB, e.ClassC as AssetClassC, "
               "e.ClassD as "
               "AssetClassD, e.ClassE as AssetClassE, e.ClassF as AssetClassF from equipments e, "
               "accessories r where e.Id=r.EqiId ") +
           c.Conditions();
}
