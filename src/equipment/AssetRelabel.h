#pragma once

class DataSet;
class QTableView;
class QString;

// Whether the ledger column's title is set in the options: the class columns and the
// user-defined Str, Float and Date columns.
bool ConfiguredLabel(const QString& fieldName);
// Gives those columns of the set the titles the options give them now.
void RelabelAssetFields(DataSet& data);
// Each time the options are saved, relabels the set's columns and has the grid show them.
void FollowAssetLabels(DataSet& data, QTableView* grid);
