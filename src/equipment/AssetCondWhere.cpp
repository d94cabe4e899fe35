/*
 * Builds the search conditions that narrow a query to certain equipment, and fills them from
 * pickers. AddAssetFields declares text fields on the condition's data set and keeps pointers to
 * them; AddAssetClauses and both pickers read those pointers, so they need AddAssetFields to run
 * first. AddAssetClauses writes one clause for each declared field, using joined or renamed column
 * names as Columns chooses, and always ends with the visibility restriction. Each picker first
 * commits pending typing, then writes the pick into the fields and refreshes the source so the
 * bound inputs show it.
 */
#include "AssetCondWhere.h"

#include "AssetLabels.h"
#include "AssetRestriction.h"
#include "CataPickerFrm.h"
#include "DeptFld.h"
#include "DeptPickerFrm.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSource.h"

namespace {

// One letter for each class column; index i gives the column and field names, e.g. i = 2 gives
// "ClassC" and "AssetClassC".
const char* const kClasses = "ABCDEF";

// A condition input takes the label AssetLabel gives the equipment column, so its title follows
// the configured column titles.
QString AssetTitle(const char* column) {
    return AssetLabel(QString::fromLatin1(column));
}

} // namespace

void TAssetCondWhere::AddAssetCode() {
    AssetCodeFld = AddText("AssetCode", 50, AssetTitle("Code"));
}

void TAssetCondWhere::AddAssetName() {
    AssetNameFld = AddText("AssetName", 50, AssetTitle("EqiName"));
}

void TAssetCondWhere::AddAssetDept() {
    AssetUseDeptFld = AddText("UseDeptId", 50, AssetTitle("UseDeptId"));
    // The lookups are added against the field just declared, so they must follow the AddText.
    AddDeptLookups(DataSet(), *AssetUseDeptFld);
}

void TAssetCondWhere::AddAssetFields(bool withName) {
    AddAssetCode();
    if (withName) AddAssetName();
    // The class path holds the whole chain of levels, hence 250 against 50 for each single level.
    AssetClassFld = AddText("AssetClass", 250, QStringLiteral("设备分类"));
    Field** classes[] = {&AssetClassAFld, &AssetClassBFld, &AssetClassCFld,
                         &AssetClassDFld, &AssetClassEFld, &AssetClassFFld};
    for (int i = 0; i < 6; ++i) {
        // For i = 0: column "ClassA", field name "AssetClassA", title from the label of "ClassA",
        // stored through the pointer table into AssetClassAFld.
        const QByteArray column = QByteArray("Class") + kClasses[i];
        const QByteArray name = "Asset" + column;
        *classes[i] = AddText(name.constData(), 50, AssetTitle(column.constData()));
    }
    AddAssetDept();
}

void TAssetCondWhere::AddAssetClauses(TConditionText& c, Columns columns, const QString& assetId) const {
    const bool joined = columns == Columns::Joined;
    const QByteArray code = joined ? "e.Code" : "AssetCode";
    const QByteArray name = joined ? "e.EqiName" : "AssetName";
    const QByteArray classPrefix = joined ? "e.Class" : "AssetClass";
    const QByteArray dept = joined ? "e.UseDeptId" : "UseDeptId";
    // A field left undeclared (null, e.g. the name when withName was false) adds no clause.
    const auto add = [&c](const QByteArray& format, const Field* field) {
        if (field) c.AddText(format.constData(), *field);
    };
    // In these formats %% stands for a literal %, so code and name match anywhere in the column,
    // while the department below matches by prefix and so takes its child departments.
    add("%s and " + code + " like '%%%s%%'", AssetCodeFld);
    add("%s and " + name + " like '%%%s%%'", AssetNameFld);
    const Field* classes[] = {AssetClassAFld, AssetClassBFld, AssetClassCFld,
                              AssetClassDFld, AssetClassEFld, AssetClassFFld};
    // With joined columns, i = 1 gives "e.ClassB = '...'"; with renamed ones, "AssetClassB =
    // '...'".
    for (int i = 0; i < 6; ++i) add("%s and " + classPrefix + kClasses[i] + " = '%s'", classes[i]);
    add("%s and " + dept + " like '%s%%'", AssetUseDeptFld);
    // An empty assetId falls back to "e.Id", which exists only on the join, so Renamed callers
    // must pass their own id column.
    AddVisibleAssets(c, assetId.isEmpty() ? QStringLiteral("e.Id") : assetId);
}

void TAssetCondWhere::SetClass(const QString& fieldName, const QString& value, const QString& path) {
    // All seven are emptied first, so a level picked earlier leaves no stale value; an empty
    // fieldName just clears the class condition.
    for (Field* field : {AssetClassFld, AssetClassAFld, AssetClassBFld, AssetClassCFld, AssetClassDFld,
                         AssetClassEFld, AssetClassFFld})
        field->Clear();
    if (fieldName.isEmpty()) return;
    AssetClassFld->SetAsString(path);
    // fieldName must name a field of this condition's data set, e.g. "AssetClassB".
    DataSet().FieldByName(fieldName).SetAsString(value);
}

namespace {

// Bad text in another input (a number box) is said, and nothing is picked.
bool Committed(DataSource& source) {
    try {
        source.CommitEdits();
        return true;
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
}

} // namespace

void TAssetCondWhere::PickClass(DataSource& source, QWidget* parent) {
    // Committing first keeps the Refresh in the callback from reloading the inputs over text not
    // yet taken into its field.
    if (!Committed(source)) return;
    ::PickClass(AssetClassFld->AsString(),
                [this, &source](const QString& fieldName, const QString& value, const QString& path) {
                    SetClass(fieldName, value, path);
                    source.Refresh();
                    return true;
                },
                parent);
}

void TAssetCondWhere::PickDept(DataSource& source, QWidget* parent) {
    if (!Committed(source)) return;
    // Only the code is kept; the name and path the picker passes are ignored.
    PickDepartment(AssetUseDeptFld->AsString(), [this, &source](const QString& code, const QString&, const QString&) {
        AssetUseDeptFld->SetAsString(code);
        source.Refresh();
        return true;
    }, parent);
}
