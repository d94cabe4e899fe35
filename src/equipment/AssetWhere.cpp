/*
 * Builds the equipment list's conditions from a one-row set of condition fields. The constructor
 * defines each field, titled like the ledger column it matches. Conditions turns each filled field
 * into an " and …" fragment through TConditionText's printf-like formats. ListSql puts the
 * visibility condition in front and orders by Id for a database query. FilterText strips the
 * leading " and " to filter rows already loaded. Model and maker conditions, and the keyword's
 * terms on those columns, are left out when the operator may not see them.
 */
#include "AssetWhere.h"

#include "AssetLabels.h"
#include "AssetRestriction.h"
#include "DeptFld.h"

TAssetWhere::TAssetWhere() {
    // AstId carries no title; a positive value pins the list to one machine.
    AstIdFld = AddFieldDef(FieldKind::Integer, QStringLiteral("AstId"), 0, true, QString());
    CodeFld = AddTextDef("Code", 50, "Code");
    EqiNameFld = AddTextDef("EqiName", 50, "EqiName");
    PartNoFld = AddTextDef("PartNo", 50, "PartNo");
    MainCodeFld = AddTextDef("MainCode", 50, "MainCode");
    // A null labelOf leaves this condition without a title.
    AssetClassFld = AddTextDef("AssetClass", 250, nullptr);
    AssetClassAFld = AddTextDef("AssetClassA", 50, "ClassA");
    AssetClassBFld = AddTextDef("AssetClassB", 50, "ClassB");
    AssetClassCFld = AddTextDef("AssetClassC", 50, "ClassC");
    AssetClassDFld = AddTextDef("AssetClassD", 50, "ClassD");
    AssetClassEFld = AddTextDef("AssetClassE", 50, "ClassE");
    AssetClassFFld = AddTextDef("AssetClassF", 50, "ClassF");
    ChkAcptFld = AddTextDef("ChkAcpt", 50, "ChkAcpt");
    StatusFld = AddTextDef("Status", 50, "Status");
    UseDeptFld = AddTextDef("UseDeptId", 50, "UseDeptId");
    // Ties the department lookups to the condition's department field, as TAssetsSet does for its
    // UseDeptId column.
    AddDeptLookups(DataSet(), *UseDeptFld);
    CatIdFld = AddTextDef("CatId", 50, nullptr);
    FixPlaceFld = AddTextDef("FixPlace", 50, "FixPlace");
    ManufactoryFld = AddTextDef("Manufactory", 50, "Manufactory");
    FactoryCodeFld = AddTextDef("FactoryCode", 50, "FactoryCode");
    FundSourceFld = AddTextDef("FundSource", 50, "FundSource");
    FunctionaryFld = AddTextDef("Functionary", 50, "Functionary");
    // BuyDate1 and BuyDate2 are the lower and upper bounds of the purchase date.
    BuyDate1Fld = AddFieldDef(FieldKind::DateTime, QStringLiteral("BuyDate1"), 0, true, QString());
    BuyDate2Fld = AddFieldDef(FieldKind::DateTime, QStringLiteral("BuyDate2"), 0, true, QString());
    RemarkFld = AddTextDef("Remark", 50, "Remark");
    FinanceTypeFld = AddTextDef("FinanceType", 50, "FinanceType");
    Str1Fld = AddTextDef("Str1", 50, "Str1");
    Str2Fld = AddTextDef("Str2", 50, "Str2");
    Str3Fld = AddTextDef("Str3", 50, "Str3");
    Str4Fld = AddTextDef("Str4", 50, "Str4");
    Str5Fld = AddTextDef("Str5", 50, "Str5");
    Str6Fld = AddTextDef("Str6", 50, "Str6");
    KeywordFld = AddTextDef("Keyword", 50, nullptr);
    // Runs after every field has been defined.
    CreateConditionRow();
}

// labelOf names the ledger column whose title the condition shows; null for no title.
Field* TAssetWhere::AddTextDef(const char* name, int size, const char* labelOf) {
    // Titles are read from the options once, at construction. A later change of options does not
    // retitle an existing condition set.
    const QString label = labelOf ? AssetLabel(QString::fromLatin1(labelOf)) : QString();
    return AddFieldDef(FieldKind::String, QString::fromLatin1(name), size, true, label);
}

// A condition on a column the operator may not see would tell him its values by what it finds.
QString TAssetWhere::Conditions(bool forFilter) {
    // Commits pending edits first, so text just typed into a condition box is part of the result.
    CommitEdits();
    TConditionText c;
    // The query form always offers the id condition to the builder. The filter form adds it only
    // for a positive id, so an unset AstId cannot narrow the loaded rows.
    if (!forFilter || AstIdFld->AsInteger() > 0) c.AddInteger("%s and Id=%d", *AstIdFld);
    // '%%' in these formats is a literal %, so Code 'A1' becomes " and Code like '%A1%'", a
    // contains match.
    c.AddText("%s and Code like '%%%s%%'", *CodeFld);
    c.AddText("%s and EqiName like '%%%s%%'", *EqiNameFld);
    if (AssetColumnVisible(QStringLiteral("PartNo"))) c.AddText("%s and PartNo like '%%%s%%'", *PartNoFld);
    c.AddText("%s and MainCode like '%%%s%%'", *MainCodeFld);
    // Class, status, fund and the user-defined Str columns match exactly. Names, places and
    // remarks match by contains.
    c.AddText("%s and ClassA = '%s'", *AssetClassAFld);
    c.AddText("%s and ClassB = '%s'", *AssetClassBFld);
    c.AddText("%s and ClassC = '%s'", *AssetClassCFld);
    c.AddText("%s and ClassD = '%s'", *AssetClassDFld);
    c.AddText("%s and ClassE = '%s'", *AssetClassEFld);
    c.AddText("%s and ClassF = '%s'", *AssetClassFFld);
    c.AddText("%s and ChkAcpt = '%s'", *ChkAcptFld);
    c.AddText("%s and Status = '%s'", *StatusFld);
    // The department matches by prefix: 'D01' also takes rows whose UseDeptId is 'D0102'.
    c.AddText("%s and UseDeptId like '%s%%'", *UseDeptFld);
    // The catalogue condition needs a subquery on eqiclass, which only the database query can run.
    // The in-memory filter therefore leaves it out.
    if (!forFilter)
        c.AddText(
            "%s and Id in (select EqiId from eqiclass where CataId like '%s%%' group by EqiId)",
            *CatIdFld);
    c.AddText("%s and FixPlace like '%%%s%%'", *FixPlaceFld);
    if (AssetColumnVisible(QStringLiteral("Manufactory")))
        c.AddText("%s and Manufactory like '%%%s%%'", *ManufactoryFld);
    c.AddText("%s and FactoryCode LIKE '%%%s%%'", *FactoryCodeFld);
    c.AddText("%s and FundSource = '%s'", *FundSourceFld);
    c.AddText("%s and Functionary = '%s'", *FunctionaryFld);
    // The two bounds are added by separate builder calls, one for each end of the range.
    c.AddDateFrom("%s and BuyDate>=%s", *BuyDate1Fld);
    c.AddDateAt("%s and BuyDate<=%s", *BuyDate2Fld);
    c.AddText("%s and Remark like '%%%s%%'", *RemarkFld);
    c.AddText("%s and FinanceType = '%s'", *FinanceTypeFld);
    c.AddText("%s and Str1 = '%s'", *Str1Fld);
    c.AddText("%s and Str2 = '%s'", *Str2Fld);
    c.AddText("%s and Str3 = '%s'", *Str3Fld);
    c.AddText("%s and Str4 = '%s'", *Str4Fld);
    c.AddText("%s and Str5 = '%s'", *Str5Fld);
    c.AddText("%s and Str6 = '%s'", *Str6Fld);
    // The keyword format is rebuilt on each call from the columns the operator may see at that
    // moment.
    c.AddText(KeywordFormat().constData(), *KeywordFld);
    return c.Conditions();
}

QByteArray TAssetWhere::KeywordFormat() {
    QByteArrayList columns;
    // Each visible column adds one like term. Code, EqiName and Remark always pass
    // AssetColumnVisible, so the parenthesis is never empty. With all five visible the condition
    // is " and (Code like '%k%' or EqiName like … or Remark like '%k%')".
    for (const char* column : {"Code", "EqiName", "PartNo", "Manufactory", "Remark"})
        if (AssetColumnVisible(QString::fromLatin1(column)))
            columns.append(QByteArray(column) + " like '%%%s%%'");
    return "%s and (" + columns.join(" or ") + ")";
}

QString TAssetWhere::ListSql() {
    // The visibility condition opens the where clause, and every condition starts with " and ", so
    // they join without extra text.
    return QStringLiteral("select * from equipments where ") + VisibleAssetsCondition() + Conditions(false) +
           QStringLiteral(" order by Id");
}

QString TAssetWhere::FilterText() {
    const QString text = Conditions(true);
    // Every condition begins with " and "; the filter starts with the first comparison.
    return text.isEmpty() ? text : text.mid(5);
}
