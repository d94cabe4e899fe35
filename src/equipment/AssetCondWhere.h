#pragma once

#include "data/CustomWhere.h"

class DataSource;
class QWidget;

// Conditions that narrow a search by the machine it concerns: its code, name, class path
// with the six class columns, and using department (with the department's name and path).
class TAssetCondWhere : public TCustomWhere {
public:
    // How the search's statement names the machine's columns: "e.Code", "e.ClassA",
    // "e.UseDeptId" on a join with equipments e; "AssetCode", "AssetClassA", "UseDeptId"
    // on a query that renamed them.
    enum class Columns { Joined, Renamed };

    // Empties the class path and the six class columns, then sets the picked one.
    void SetClass(const QString& fieldName, const QString& value, const QString& path);
    // Opens the class and department pickers on these conditions; the inputs bound through
    // source follow the pick.
    void PickClass(DataSource& source, QWidget* parent);
    void PickDept(DataSource& source, QWidget* parent);

    Field* AssetCodeFld = nullptr;
    Field* AssetNameFld = nullptr;
    Field* AssetClassFld = nullptr;
    Field* AssetClassAFld = nullptr;
    Field* AssetClassBFld = nullptr;
    Field* AssetClassCFld = nullptr;
    Field* AssetClassDFld = nullptr;
    Field* AssetClassEFld = nullptr;
    Field* AssetClassFFld = nullptr;
    Field* AssetUseDeptFld = nullptr;

protected:
    // Declares the machine's fields in their usual order; the name is left out when the
    // search has no input for it.
    void AddAssetFields(bool withName = true);
    void AddAssetCode();
    void AddAssetName();
    // The using department, with its name and path.
    void AddAssetDept();
    // Code and name bound by "like", the classes by "=", the department with its children;
    // and, whatever the search, only machines the operator may see. assetId names the
    // machine's id in the statement: "e.Id" on the join unless given.
    void AddAssetClauses(TConditionText& c, Columns columns, const QString& assetId = {}) const;
};
