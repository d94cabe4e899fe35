#pragma once

// A barcode scanner types a machine's code into the focused box and presses Enter. These pieces
// let a find box take such a code as "go to that machine" rather than as a search.

#include <QString>

#include <functional>

class DataSet;
class QLineEdit;
class QObject;

// The id of the machine the operator may see with this code, 0 for none. Codes are compared
// as the ledger's code check compares them: whatever their case.
int VisibleAssetByCode(const QString& code);
// Makes the row with this code current among rows' shown rows; false when none has it.
bool LocateAssetCode(DataSet& rows, const QString& code);
bool SameAssetCode(const QString& a, const QString& b);
QString UnknownCodeMessage(const QString& code);
QString UnlistedCodeMessage(const QString& code);

// Hands the box's trimmed text to onEnter on Enter; the key goes on to the box's other
// handlers unless onEnter returns true. Returns the filter: installing it again on the box puts
// it back in front of handlers installed since.
QObject* ScanKeys(QLineEdit* box, std::function<bool(const QString& code)> onEnter);
