#pragma once

// What a template is rendered from: the bound data sets as "d0", "d1", …, each a list of rows
// with the fields by name, RowNo (from 1), First, Cells (the shown columns' texts), Items
// (their Label and Value) and FilledItems (Label and Value of every field the data set shows that
// has a value, whatever the grid shows) and QR_<field> (a QR code of the field's text, as an
// image address); beside each dN_count, dN_columns (Name, Label) and dN_in2 … dN_in9 (the rows
// in groups, each group's rows as Rows); the variables; PrintDate.
// Values are the texts a grid shows. Columns the operator may not see in the ledger are not there.

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class DataSet;
class Field;

struct TReportBinding {
    QString Name;
    DataSet* Data = nullptr;
    // The fields a list shows, in order; empty: the fields the data set marks visible.
    QList<int> Shown;
};

struct TReportInput {
    QList<TReportBinding> DataSets;
    QList<std::pair<QString, QString>> Variables;
    // A picture for a row of the first data set, as {{Photo}} (an image address); empty for none.
    std::function<QByteArray(int row)> RowPhoto;
};

// Images the rendered text refers to by address.
using TReportImages = QHash<QString, QImage>;

// Whether a template may read the field: not a blob, and not a column of the machine that the
// operator's restrictions hide.
bool ReportFieldAllowed(const Field& field);
// The columns a list shows: visible and allowed, in the data set's order, or the given
// fields in their order.
QList<const Field*> ReportColumns(const DataSet& data, const QList<int>& shown = {});

// Renders Mustache text over the input. rowLimit < 0 takes every row. Raises Exception with
// a Chinese message when the template's tags do not match.
QString RenderReportText(const QString& text, const TReportInput& input, int rowLimit = -1,
                         TReportImages* images = nullptr);
