#pragma once

#include "platform/dataset/DataSet.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>
#include <vector>

// An engine that leaves every row to the Qt driver's values: what the engine's own reading of
// the rows must come out as.
template <typename Engine> class DriverRows : public Engine {
public:
    bool LoadRows(QSqlQuery&, DataSet&, const std::vector<int>&) const override { return false; }
};

// The first cell in which two loads of the same rows differ (value or null; NaN equals NaN),
// or an empty text.
inline QString FirstDifference(const DataSet& a, const DataSet& b) {
    if (a.RecordCount() != b.RecordCount() || a.FieldCount() != b.FieldCount())
        return QStringLiteral("%1×%2 cells / %3×%4").arg(a.RecordCount()).arg(a.FieldCount())
            .arg(b.RecordCount()).arg(b.FieldCount());
    for (int row = 0; row < a.RecordCount(); ++row)
        for (int field = 0; field < a.FieldCount(); ++field) {
            const QVariant x = a.ValueAt(row, field), y = b.ValueAt(row, field);
            const bool nans = x.typeId() == QMetaType::Double && std::isnan(x.toDouble()) &&
                              std::isnan(y.toDouble());
            if (x.isNull() != y.isNull() || (x != y && !nans))
                return QStringLiteral("row %1, %2: %3 / %4")
                    .arg(row)
                    .arg(a.Fields(field).FieldName(), x.toString(), y.toString());
        }
    return QString();
}
