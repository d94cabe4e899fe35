#pragma once

#include "ui/Printing.h"

#include <QList>
#include <QString>

class DataSet;

// The templates a fresh installation prints with: a list for every report group, the
// equipment card for the ledger and the bills with their lines.
struct TDefaultReport {
    int Group;
    QString Title;
    QString Content;
};
QList<TDefaultReport> DefaultReports();

// Asset labels with QR codes are templates of their own group, printed from the ledger.
constexpr int kLabelGroup = kAssetLabelGroup;

// A list of d0's shown columns that follows whatever the window shows.
QString ListTemplate(const QString& title);
// The same list spelled out field by field over d0's shown columns, for editing in the designer.
QString ListTemplateFor(const DataSet* d0, const QList<int>& shown, const QString& title);

// Adds the default templates of every group that has none. Returns how many were added.
int EnsureDefaultReports();
