#pragma once

#include "PartRecordSet.h"
#include "PartfixsWhere.h"

#include <QDateTime>
#include <QString>

struct TAssetData;

// What the installation editor collects. A null Unfixtime means the part is still installed.
struct TPartfixInput {
    QDateTime Fixtime;
    QString Fixman;
    double FixQty = 0;
    QDateTime Unfixtime;
    QString Unfixman;
    QString UnfixReason;
    QString Remarks;
};

// Parts installed on equipment, with the hours each has run.
class TPartfixsSet : public TPartRecordSet {
public:
    TPartfixsSet();

    int Search() override;
    // Appends (isNew) or edits the current row, writes it and posts the row, or cancels it.
    // A failure is shown; false keeps the caller's input.
    bool Save(bool isNew, const TAssetData& asset, const TPartData& part, const TPartfixInput& input);

    TAssetData AssetData() const;
    void SetAssetData(const TAssetData& asset);
    TPartfixInput Input() const;
    // A null removal time empties the remover and the reason too.
    void SetInput(const TPartfixInput& input);

    // Whole hours between installation and removal, or until now while installed; null
    // without an installation time.
    static QVariant RunHours(const QVariant& fixtime, const QVariant& unfixtime, const QDateTime& now);

    Field* AssetIdFld;
    Field* FixtimeFld;
    Field* FixmanFld;
    Field* FixQtyFld;
    Field* UnfixtimeFld;
    Field* UnfixmanFld;
    Field* UnfixReasonFld;
    Field* RuntimesFld;
    Field* RemarksFld;
    TPartfixsWhere Where;

protected:
    TDBParameters RowParams() const override;
};
