/*
 * Gives a data set's configurable ledger columns the titles the options hold now. A name pattern
 * picks those columns and AssetLabel supplies each title. A connection to the options-changed
 * notice repeats the relabelling and repaints the grid's header.
 */
#include "AssetRelabel.h"

#include "AssetLabels.h"
#include "platform/dataset/DataSet.h"
#include "ui/Notices.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

bool ConfiguredLabel(const QString& fieldName) {
    // Matches the whole name in any case: 'STR3' and 'classb' qualify, while 'Str8', 'Float10' and
    // 'ClassA1' do not.
    static const QRegularExpression configured(
        QStringLiteral("^(class[a-f]|str[1-7]|float[1-9]|date[1-3])$"),
        QRegularExpression::CaseInsensitiveOption);
    return configured.match(fieldName).hasMatch();
}

void RelabelAssetFields(DataSet& data) {
    for (int i = 0; i < data.FieldCount(); ++i) {
        Field& field = data.Fields(i);
        if (ConfiguredLabel(field.FieldName())) field.SetDisplayLabel(AssetLabel(field.FieldName()));
    }
}

void FollowAssetLabels(DataSet& data, QTableView* grid) {
    QObject::connect(&TNotices::Instance(), &TNotices::optionsChanged, grid, [&data, grid] {
        RelabelAssetFields(data);
        grid->horizontalHeader()->viewport()->update();
    });
}
