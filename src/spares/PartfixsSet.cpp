/*
 * Defines the installation record set: rows of the Partfixs query view with the part's texts, the
 * machine's columns and the installation and removal details, written by the insert and update
 * statements below. Runtimes is not stored but calculated for each row from the installation and
 * removal times, counting to the present while a part is still installed. Save fills a row from
 * the editor's values through the base class's save step.
 */
#include "PartfixsSet.h"

#include "equipment/AssetColumns.h"

#include <cmath>

namespace {

// Every named parameter but :Id is supplied by RowParams, and the statement's EqiId takes the
// set's AssetId column.
const QString kInsert = QStringLiteral(
    "insert into Partfixs( Id, PartId, EqiId, Fixtime, Fixman, FixQty, Unfixtime, Unfixman, "
    "UnfixReason, Remarks)values(:Id,:PartId,:EqiId,:Fixtime,:Fixman,:FixQty,:Unfixtime,"
    ":Unfixman,:UnfixReason,:Remarks)");

const QString kUpdate = QStringLiteral(
    "update Partfixs set PartId=:PartId, EqiId=:EqiId, Fixtime=:Fixtime, Fixman=:Fixman, "
    "FixQty=:FixQty,  Unfixtime=:Unfixtime, Unfixman=:Unfixman, UnfixReason=:UnfixReason, "
    "Remarks=:Remarks where Id=:Id");

// Times are shown to the hour, the precision the editor's hour pickers give.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh'时'");

using K = FieldKind;

} // namespace

TPartfixsSet::TPartfixsSet() : TPartRecordSet(QStringLiteral("Partfixs"), kInsert, kUpdate) {
    // Eight part text fields, PartS1 to PartS8, after Id and PartId.
    AddKeyFields(8);
    AddFieldDefs(*this,
                 {{K::Integer, "AssetId", -1, "", nullptr},
                  kAssetNames,
                  {K::String, "AssetManufactory", 50, nullptr, "Manufactory"},
                  {K::String, "UseDeptId", 50, nullptr, "UseDeptId"},
                  {K::String, "AssetFixplace", 50, nullptr, "FixPlace"},
                  {K::String, "AssetFunctionary", 50, nullptr, "Functionary"},
                  kAssetClasses,
                  {K::DateTime, "Fixtime", -1, "安装时间", nullptr},
                  {K::String, "Fixman", 30, "安装人", nullptr},
                  {K::Float, "FixQty", -1, "数量", nullptr},
                  {K::DateTime, "Unfixtime", -1, "拆卸时间", nullptr},
                  {K::String, "Unfixman", 30, "拆卸人", nullptr},
                  {K::String, "UnfixReason", 50, "拆卸原因", nullptr},
                  {K::Float, "Runtimes", -1, "运行台时", nullptr},
                  {K::Memo, "Remarks", -1, "备注", nullptr}},
                 {"AssetId"});
    const auto field = [this](const char* name) { return &Query().FieldByName(QString::fromLatin1(name)); };
    AssetIdFld = field("AssetId");
    FixtimeFld = field("Fixtime");
    FixmanFld = field("Fixman");
    FixQtyFld = field("FixQty");
    UnfixtimeFld = field("Unfixtime");
    UnfixmanFld = field("Unfixman");
    UnfixReasonFld = field("UnfixReason");
    RuntimesFld = field("Runtimes");
    RemarksFld = field("Remarks");
    FixtimeFld->SetDisplayFormat(kTimeFormat);
    UnfixtimeFld->SetDisplayFormat(kTimeFormat);
    // Runtimes is computed in OnCalcFields rather than read, and it uses the current time, so the
    // hours of a part that is still installed grow from one calculation to the next.
    RuntimesFld->SetCalculated(true);
    Query().OnCalcFields = [this](DataSet&) {
        RuntimesFld->SetValue(RunHours(FixtimeFld->Value(), UnfixtimeFld->Value(),
                                       QDateTime::currentDateTime()));
    };
}

QVariant TPartfixsSet::RunHours(const QVariant& fixtime, const QVariant& unfixtime, const QDateTime& now) {
    if (fixtime.isNull() || !fixtime.toDateTime().isValid()) return QVariant();
    const bool installed = unfixtime.isNull() || !unfixtime.toDateTime().isValid();
    const QDateTime end = installed ? now : unfixtime.toDateTime();
    // Example: installed at 08:00 and removed at 10:59 the same day gives 10740 seconds, which
    // integer division turns into 2, so partial hours are dropped; the absolute value keeps the
    // count positive even if removal precedes installation.
    const qint64 seconds = std::llabs(fixtime.toDateTime().secsTo(end));
    return double(seconds / 3600);
}

int TPartfixsSet::Search() {
    return SearchView(Where.Conditions());
}

TDBParameters TPartfixsSet::RowParams() const {
    return FieldParams({{"PartId", "PartId"}, {"EqiId", "AssetId"}, {"Fixtime", "Fixtime"},
                        {"Fixman", "Fixman"}, {"FixQty", "FixQty"}, {"Unfixtime", "Unfixtime"},
                        {"Unfixman", "Unfixman"}, {"UnfixReason", "UnfixReason"}, {"Remarks", "Remarks"}});
}

bool TPartfixsSet::Save(bool isNew, const TAssetData& asset, const TPartData& part,
                        const TPartfixInput& input) {
    // The lambda runs inside SaveRecord once the row is appended or in edit, so the Set calls
    // write into that row.
    return SaveRecord(isNew, [&] {
        SetAssetData(asset);
        SetPartData(part);
        SetInput(input);
    });
}

TAssetData TPartfixsSet::AssetData() const {
    return AssetColumns(Query(), *AssetIdFld);
}

void TPartfixsSet::SetAssetData(const TAssetData& asset) {
    // The Id goes into AssetIdFld here, and SetAssetColumns fills the descriptive machine columns.
    AssetIdFld->SetAsInteger(asset.Id);
    SetAssetColumns(Query(), asset);
}

TPartfixInput TPartfixsSet::Input() const {
    TPartfixInput input;
    // A null time becomes an invalid QDateTime, which the editor shows as the current time and,
    // for removal, as an unticked box.
    input.Fixtime = FixtimeFld->IsNull() ? QDateTime() : FixtimeFld->AsDateTime();
    input.Fixman = FixmanFld->AsString();
    input.FixQty = FixQtyFld->AsFloat();
    input.Unfixtime = UnfixtimeFld->IsNull() ? QDateTime() : UnfixtimeFld->AsDateTime();
    input.Unfixman = UnfixmanFld->AsString();
    input.UnfixReason = UnfixReasonFld->AsString();
    input.Remarks = RemarksFld->AsString();
    return input;
}

void TPartfixsSet::SetInput(const TPartfixInput& input) {
    // An invalid time is stored as null, the form that Input reads back as invalid.
    const auto time = [](const QDateTime& value) { return value.isValid() ? QVariant(value) : QVariant(); };
    const bool removed = input.Unfixtime.isValid();
    FixtimeFld->SetValue(time(input.Fixtime));
    FixmanFld->SetAsString(input.Fixman);
    FixQtyFld->SetAsFloat(input.FixQty);
    UnfixtimeFld->SetValue(time(input.Unfixtime));
    UnfixmanFld->SetValue(removed ? QVariant(input.Unfixman) : QVariant());
    UnfixReasonFld->SetValue(removed ? QVariant(input.UnfixReason) : QVariant());
    RemarksFld->SetAsString(input.Remarks);
}
