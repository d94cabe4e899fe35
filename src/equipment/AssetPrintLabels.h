#pragma once

#include <QList>

class DataSet;
class QWidget;

// "打印标签": the labels of the machines chosen in a list: the selected rows, or, when one row
// is selected and the user says so, every row of the list. Opens the label templates' list.
void PrintAssetLabels(DataSet& assets, const QList<int>& selectedRows, QWidget* owner);

// The rows of a data set copied into another with the same fields and the values the first
// shows (lookups resolved), for printing a part of a list.
void CopyRows(const DataSet& from, const QList<int>& rows, DataSet& to);
