#include "PartrepairsSet.h"

#include "equipment/AssetColumns.h"

namespace {

const QString kInsert = QStringLiteral(
    "insert into Partrepairs( Id, PartId, RepairDate, Troubles, RepairDetails, Repairman, CostTime, "
    "CostMoney, Notes)values(:Id,:PartId,:RepairDate,:Troubles,:RepairDetails,:Repairman,:CostTime,"
    ":CostMoney,:Notes)");

const QString kUpdate = QStringLiteral(
    "update Partrepairs set PartId=:PartId, RepairDate=:RepairDate, Troubles=:Troubles, "
    "RepairDetails=:RepairDetails, Repairman=:Repairman, CostTime=:CostTime, CostMoney=:CostMoney, "
    "Notes=:Notes where Id=:Id");

using K = FieldKind;

} // namespace

// Keeps repairs of spare parts in the Partrepairs table. The base class gets the table name with
// the insert and update statements, and RowParams supplies their named values from the fields.
// Input and SetInput copy between the current row and a TPartrepairInput; the repair date is held
// as a datetime at midnight. Save fills a new or current row with the part and the input inside
// SaveRecord. Search runs the view filtered by Where.
TPartrepairsSet::TPartrepairsSet() : TPartRecordSet(QStringLiteral("Partrepairs"), kInsert, kUpdate) {
    AddKeyFields(3);
    AddFieldDefs(*this,
                 {{K::DateTime, "RepairDate", -1, "维修日期", nullptr},
                  {K::Memo, "Troubles", -1, "故障描述", nullptr},
                  {K::Memo, "RepairDetails", -1, "维修描述", nullptr},
                  {K::String, "Repairman", 20, "维修人", nullptr},
                  {K::Float, "CostTime", -1, "维修工时", nullptr},
                  {K::Float, "CostMoney", -1, "维修费用", nullptr},
                  {K::String, "Notes", 250, "备注", nullptr}});
    // Looks each field up by its Latin-1 name in the query after AddFieldDefs has declared it.
    const auto field = [this](const char* name) { return &Query().FieldByName(QString::fromLatin1(name)); };
    RepairDateFld = field("RepairDate");
    TroublesFld = field("Troubles");
    RepairDetailsFld = field("RepairDetails");
    RepairmanFld = field("Repairman");
    CostTimeFld = field("CostTime");
    CostMoneyFld = field("CostMoney");
    NotesFld = field("Notes");
    // Only the date part is displayed, since SetInput always stores the time as midnight.
    RepairDateFld->SetDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

int TPartrepairsSet::Search() {
    return SearchView(Where.Conditions());
}

TDBParameters TPartrepairsSet::RowParams() const {
    // Each pair names a statement parameter and the field it is read from.
    return FieldParams({{"PartId", "PartId"}, {"RepairDate", "RepairDate"}, {"Troubles", "Troubles"},
                        {"RepairDetails", "RepairDetails"}, {"Repairman", "Repairman"},
                        {"CostTime", "CostTime"}, {"CostMoney", "CostMoney"}, {"Notes", "Notes"}});
}

bool TPartrepairsSet::Save(bool isNew, const TPartData& part, const TPartrepairInput& input) {
    // The part is set before the input so the editor's values are written onto the right part.
    return SaveRecord(isNew, [&] {
        SetPartData(part);
        SetInput(input);
    });
}

TPartrepairInput TPartrepairsSet::Input() const {
    TPartrepairInput input;
    // A null date becomes an invalid QDate, which the editor shows as an empty picker.
    input.RepairDate = RepairDateFld->IsNull() ? QDate() : RepairDateFld->AsDateTime().date();
    input.Troubles = TroublesFld->AsString();
    input.RepairDetails = RepairDetailsFld->AsString();
    input.Repairman = RepairmanFld->AsString();
    input.CostTime = CostTimeFld->AsFloat();
    input.CostMoney = CostMoneyFld->AsFloat();
    input.Notes = NotesFld->AsString();
    return input;
}

void TPartrepairsSet::SetInput(const TPartrepairInput& input) {
    // Stores a valid date as that day at 00:00 and an invalid one as null. Reading back with Input
    // keeps only the date.
    RepairDateFld->SetValue(input.RepairDate.isValid() ? QVariant(QDateTime(input.RepairDate, QTime(0, 0)))
                                                       : QVariant());
    TroublesFld->SetAsString(input.Troubles);
    RepairDetailsFld->SetAsString(input.RepairDetails);
    RepairmanFld->SetAsString(input.Repairman);
    CostTimeFld->SetAsFloat(input.CostTime);
    CostMoneyFld->SetAsFloat(input.CostMoney);
    NotesFld->SetAsString(input.Notes);
}
