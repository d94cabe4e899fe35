/*
 * Holds partin bill headers in a query set and writes them back only through explicit SQL
 * statements. The constructor declares the columns, keeps a Field pointer for each, and computes
 * InoutText from Inout for every row. Save and SaveState pass their values and their statement to
 * SaveRow, which posts or cancels the row by the result. PriorId and NextId query ScratchSet, so
 * the loaded bill stays in place.
 */
#include "PartinSet.h"

#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "equipment/AssetColumns.h"

namespace {

// Only the insert writes Billman and BillTime, and it always writes Stateid as 0.
const QString kInsert = QStringLiteral(
    "insert into partin( Id, Indate, Intype, Incode, Inout, Handman, Billman, BillTime, Notes, "
    "Stateid)values(:Id,:Indate,:Intype,:Incode,:Inout,:Handman,:Billman,:BillTime,:Notes, 0)");

// The update leaves the maker, making time and state alone, so editing a header cannot change who
// made it or whether it is confirmed.
const QString kUpdate = QStringLiteral(
    "update partin set Indate=:Indate, Intype=:Intype, Incode=:Incode, Inout=:Inout,  "
    "Handman=:Handman,  Notes=:Notes where Id=:Id");

const QString kState = QStringLiteral(
    "update partin set Stateid=:Stateid, Receman=:Receman, Recedate=:Recedate where Id=:Id");

// A valid date becomes that day at 00:00; an invalid one becomes null.
QVariant DateOnly(const QDate& date) {
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

} // namespace

TPartinInput NewPartinInput() {
    TPartinInput input;
    input.Indate = QDate::currentDate();
    input.Handman = CurrentOperator.LoginId;
    return input;
}

QString InoutText(int inout) {
    if (inout == 1) return QStringLiteral("增加");
    if (inout == -1) return QStringLiteral("减少");
    // Any other value is shown as its number, for example 0 gives "0".
    return QString::number(inout);
}

TPartinSet::TPartinSet() {
    using K = FieldKind;
    AddFieldDefs(*this, {{K::Integer, "Id", -1, "Id", nullptr},
                         {K::DateTime, "Indate", -1, "日期", nullptr},
                         {K::String, "Intype", 30, "类别", nullptr},
                         {K::String, "Incode", 30, "单号", nullptr},
                         {K::Integer, "Inout", -1, "", nullptr},
                         {K::String, "InoutText", 30, "方向", nullptr},
                         {K::String, "Handman", 30, "经手人", nullptr},
                         {K::String, "Billman", 30, "制单人", nullptr},
                         {K::DateTime, "BillTime", -1, "制单时间", nullptr},
                         {K::Memo, "Notes", -1, "备注", nullptr},
                         {K::Integer, "Stateid", -1, "", nullptr},
                         {K::String, "Receman", 30, "确认者", nullptr},
                         {K::DateTime, "Recedate", -1, "确认时间", nullptr}});
    const auto field = [this](const char* name) {
        return &Query().FieldByName(QString::fromLatin1(name));
    };
    IdFld = field("Id");
    IndateFld = field("Indate");
    IntypeFld = field("Intype");
    IncodeFld = field("Incode");
    InoutFld = field("Inout");
    InoutTextFld = field("InoutText");
    HandmanFld = field("Handman");
    BillmanFld = field("Billman");
    BillTimeFld = field("BillTime");
    NotesFld = field("Notes");
    StateidFld = field("Stateid");
    RecemanFld = field("Receman");
    RecedateFld = field("Recedate");
    // InoutText is calculated on each row and never written: it appears in none of the statements.
    InoutTextFld->SetCalculated(true);
    Query().OnCalcFields = [this](DataSet&) {
        InoutTextFld->SetAsString(InoutText(InoutFld->AsInteger()));
    };
}

int TPartinSet::OpenById(int id) {
    return Open(QStringLiteral("select * from partin where Id=:Id"),
                {DBParam(QStringLiteral("Id"), id)});
}

int TPartinSet::Search(TPartinWhere& where) {
    // "where 1=1" lets every condition fragment start with "and".
    return Open(QStringLiteral("select m.* from partin m where 1=1 ") + where.BillConditions());
}

bool TPartinSet::HasBill() const {
    // A bill counts as loaded only when the query is open and has a row.
    return Query().Active() && !Query().IsEmpty();
}

TDBParameters TPartinSet::HeaderParams() const {
    // Insert and update share these six header columns.
    return FieldParams({{"Indate", "Indate"}, {"Intype", "Intype"}, {"Incode", "Incode"},
                        {"Inout", "Inout"}, {"Handman", "Handman"}, {"Notes", "Notes"}});
}

bool TPartinSet::Insert() {
    // Pending edits are committed before the parameters are read from the fields.
    CommitEdits();
    BillmanFld->SetAsString(CurrentOperator.LoginId);
    // The making time comes from the database server, not from the client's clock.
    BillTimeFld->SetAsDateTime(Database().ServerNow());
    const TDBParameters params =
        HeaderParams() << FieldParams({{"Billman", "Billman"}, {"BillTime", "BillTime"}});
    // On failure Stateid is left untouched.
    if (!InsertWithKey(QStringLiteral("partin"), *IdFld, kInsert, params)) return false;
    // This mirrors the 0 written by the insert statement, so the window sees a new bill as open
    // without reloading it.
    StateidFld->SetAsInteger(0);
    return true;
}

bool TPartinSet::Update() {
    return ExecForKey(kUpdate, *IdFld, HeaderParams());
}

bool TPartinSet::Delete() {
    return DeleteByKey(QStringLiteral("delete from partin where Id=:Id"), *IdFld);
}

bool TPartinSet::UpdateState() {
    return ExecForKey(kState, *IdFld, FieldParams({{"Stateid", "Stateid"}, {"Receman", "Receman"},
                                                   {"Recedate", "Recedate"}}));
}

bool TPartinSet::Save(bool isNew, const TPartinInput& input) {
    return SaveRow(isNew, [&] { SetInput(input); }, [this, isNew] { return isNew ? Insert() : Update(); },
                   QString());
}

bool TPartinSet::SaveState(bool confirmed, const QString& man, const QDateTime& when) {
    return SaveRow(false, [&] {
        // Confirming sets Stateid 1 with the man and time. Withdrawing sets 0 and makes both null.
        StateidFld->SetAsInteger(confirmed ? 1 : 0);
        RecemanFld->SetValue(confirmed ? QVariant(man) : QVariant());
        RecedateFld->SetValue(confirmed ? QVariant(when) : QVariant());
    }, [this] { return UpdateState(); }, QString());
}

int TPartinSet::Neighbour(const char* withBill, const char* withoutBill) {
    // ScratchSet is a separate set, so the current bill's row and position stay as they are.
    TRecordSet& scratch = ScratchSet;
    if (HasBill())
        scratch.Open(QString::fromLatin1(withBill), {DBParam(QStringLiteral("Id"), IdFld->Value())});
    else
        scratch.Open(QString::fromLatin1(withoutBill));
    const DataSet& data = scratch.DataSet();
    // An empty result gives 0, which callers treat as "no neighbour".
    return data.IsEmpty() ? 0 : data.Fields(0).AsInteger();
}

int TPartinSet::PriorId() {
    return Neighbour("select max(Id) from partin where Id<:Id", "select min(Id) from partin");
}

int TPartinSet::NextId() {
    return Neighbour("select min(Id) from partin where Id>:Id", "select max(Id) from partin");
}

TPartinInput TPartinSet::Input() const {
    TPartinInput input;
    input.Incode = IncodeFld->AsString();
    input.Intype = IntypeFld->AsString();
    // Only the date part reaches the editor.
    input.Indate = IndateFld->AsDateTime().date();
    input.Inout = InoutFld->AsInteger();
    input.Handman = HandmanFld->AsString();
    input.Notes = NotesFld->AsString();
    return input;
}

void TPartinSet::SetInput(const TPartinInput& input) {
    IncodeFld->SetAsString(input.Incode);
    IntypeFld->SetAsString(input.Intype);
    // DateOnly stores the date at midnight, or null when the date is invalid.
    IndateFld->SetValue(DateOnly(input.Indate));
    InoutFld->SetAsInteger(input.Inout);
    HandmanFld->SetAsString(input.Handman);
    NotesFld->SetAsString(input.Notes);
}
