#pragma once

// What of the equipment the logged-in operator may see, as his restrictions (code prefix,
// departments, hidden columns) say. Every statement, grid, export, statistic and search that
// shows machines asks here, so that no window shows what the ledger would not.

#include <QString>

class DataSet;
class Field;
class TConditionText;

// "Code like 'P%' <departments>" on the equipments table's own columns, as the ledger puts it.
QString VisibleAssetsCondition();
// " and <assetId> in (select Id from equipments where …)" for a statement that reaches its
// machine through an id column; empty for an operator who sees every machine.
QString VisibleAssetsClause(const QString& assetId);
// The same clause joined to conditions being built.
void AddVisibleAssets(TConditionText& c, const QString& assetId);

// Whether the operator may see this column of the ledger: the model (PartNo), the maker
// (Manufactory) and the original value (OriginalValue) may be hidden from him.
bool AssetColumnVisible(const QString& ledgerColumn);
// The hidden ones as an SQL list "'PartNo','Manufactory'"; empty when none is hidden.
QString HiddenAssetColumnList();

// A machine whose department lies outside the operator's departments would vanish from his
// ledger: it starts in his first department and may be moved only to one of his.
// The first department, in code order, the operator may see; empty when he may see all.
QString FirstAllowedDept();
bool DeptAllowed(const QString& deptCode);
// Says why and returns false when the department is not one the operator may see.
bool CheckDeptAllowed(const QString& deptCode);
// The message CheckDeptAllowed shows.
QString DeptRefusal();

// Stepping between the records of machines (repairs, care records): the key openSql finds
// next to the record open in records, given its id as :Id and its machine as :AssetId, or
// with no record open the key closedSql finds among the machines the operator may see,
// whose id a record keeps in assetColumn. 0 when there is none.
int NeighbourRecord(const DataSet& records, const Field& id, const Field& asset, const char* openSql,
                    const char* closedSql, const QString& assetColumn);
