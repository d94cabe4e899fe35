/*
 * Loads parts with every column plus five computed columns that the select fills with F1, then
 * overwrites those columns on each row from TPartotal totals. OpenByWhere also drops from the
 * loaded result the rows that fail the stock condition. Writes go through explicit insert, update
 * and delete statements whose parameters come from RowParams, and Save wraps them in SaveRow with
 * SetValues. DeleteCurrent removes the part's fix and repair records before the part inside one
 * transaction.
 */
#include "PartsSet.h"

#include "PartLabels.h"
#include "Partotal.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"

namespace {

// The F1 aliases only give the result its StockQty, BuyingQty, InedQty, UsedQty and MinQtyR
// columns; ComputeStock writes their real values.
const QString kSelect = QStringLiteral(
    "select *, F1, F1 as StockQty, F1 as BuyingQty, F1 as InedQty, F1 as UsedQty, F1 as MinQtyR "
    "from parts ");

// :Id is not among RowParams. InsertCurrent hands IdFld to InsertWithKey, which gives the row its
// new Id.
const QString kInsert = QStringLiteral(
    "insert into parts( Id, ClassA, Status, S1, S2, S3, S4, S5, S6, S7, S8, F1, F2, F3, F4, F5, "
    "Remarks, MinQty)values(:Id,:ClassA,:Status,:S1,:S2,:S3,:S4,:S5,:S6,:S7,:S8,:F1,:F2,:F3,:F4,"
    ":F5,:Remarks,:MinQty)");

const QString kUpdate = QStringLiteral(
    "update parts set ClassA=:ClassA, Status=:Status, S1=:S1, S2=:S2, S3=:S3, S4=:S4, S5=:S5, "
    "S6=:S6, S7=:S7, S8=:S8, F1=:F1, F2=:F2, F3=:F3, F4=:F4, F5=:F5, Remarks=:Remarks, "
    "MinQty=:MinQty where Id=:Id");

struct Computed {
    const char* name;
    const char* label;
};

// The fields are added in this order, after the part columns.
const Computed kComputed[] = {
    {"BuyingQty", "在途申购"}, {"InedQty", "申购确认"}, {"UsedQty", "总消耗"},
    {"StockQty", "库存"},      {"MinQtyR", "库存警示"},
};

// "不限", empty and any other text keep every part.
bool RestrictsStock(const QString& flag) {
    // "低于下限" restricts the list. "不限", the last text, does not, and neither does an empty string
    // or any text outside the list.
    return StockFlags().indexOf(flag) >= 0 && flag != StockFlags().last();
}

// Whether a part stays in the list under the stock condition; empty numbers count as 0.
bool PassesStockFlag(const QString& flag, double stock, double buying, double minimum) {
    // For example, stock 4 with minimum 5 is kept. Under "低于下限(含在途)", stock 4 plus 2 on order
    // makes 6, which is above 5, so that part is dropped.
    if (flag == u"低于下限") return stock <= minimum;
    if (flag == u"低于下限(含在途)") return stock + buying <= minimum;
    if (flag == u"所有在途申购") return buying != 0;
    return true;
}

// Display updates wait until the figures are all written.
class ControlsOff {
public:
    // Controls are re-enabled in the destructor, including when an exception leaves the loop
    // early.
    explicit ControlsOff(DataSet& data) : m_data(data) { m_data.DisableControls(); }
    ~ControlsOff() { m_data.EnableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    DataSet& m_data;
};

} // namespace

TPartsSet::TPartsSet() {
    // The part columns come first and the computed ones after. The field pointers are looked up
    // only once every field exists.
    AddPartFields(*this);
    for (const Computed& c : kComputed)
        AddField(FieldKind::Float, QString::fromLatin1(c.name), -1, true,
                 QString::fromUtf8(c.label));
    const auto field = [this](const char* name) {
        return &Query().FieldByName(QString::fromLatin1(name));
    };
    IdFld = field("Id");
    MinQtyFld = field("MinQty");
    BuyingQtyFld = field("BuyingQty");
    InedQtyFld = field("InedQty");
    UsedQtyFld = field("UsedQty");
    StockQtyFld = field("StockQty");
    MinQtyRFld = field("MinQtyR");
}

void TPartsSet::OpenSql(const QString& where, const TDBParameters& params) {
    Open(kSelect + where, params);
    // Every open, by condition or by Id, fills the figures straight away.
    ComputeStock();
}

void TPartsSet::OpenByWhere() {
    OpenSql(Where.WhereClause());
    // The stock condition applies only here; OpenById keeps its row whatever the figures are.
    ApplyStockFilter();
}

void TPartsSet::OpenById(int id) {
    OpenSql(QStringLiteral("where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
}

void TPartsSet::ComputeStock() {
    ::DataSet& data = Query();
    // An empty result is left alone and no bookmark is taken.
    if (data.IsEmpty()) return;
    // One TPartotal serves the whole loop. Total(id, k) for k from 0 to 3 feeds buying, confirmed,
    // used and stock in that order.
    TPartotal totals;
    ControlsOff off(data);
    // The bookmark returns the cursor to the user's row after the loop has walked every row.
    const ::DataSet::Bookmark current = data.GetBookmark();
    for (data.First(); !data.Eof(); data.Next()) {
        const int id = IdFld->AsInteger();
        data.Edit();
        const double buying = totals.Total(id, 0);
        // A zero buying figure is cleared, so a part with nothing on order shows an empty cell.
        if (buying != 0)
            BuyingQtyFld->SetAsFloat(buying);
        else
            BuyingQtyFld->Clear();
        InedQtyFld->SetAsFloat(totals.Total(id, 1));
        UsedQtyFld->SetAsFloat(totals.Total(id, 2));
        const double stock = totals.Total(id, 3);
        StockQtyFld->SetAsFloat(stock);
        // For example, stock 3 with MinQty 5 gives -2, the value RowColor paints green.
        MinQtyRFld->SetAsFloat(stock - MinQtyFld->AsFloat());
        // The row is posted to the loaded result only; writes to the table are separate
        // statements.
        data.Post();
    }
    data.GotoBookmark(current);
}

void TPartsSet::ApplyStockFilter() {
    ::DataSet& data = Query();
    const QString flag = Where.StockFlagFld->AsString();
    if (RestrictsStock(flag)) {
        ControlsOff off(data);
        data.First();
        // Only a kept row advances the cursor. After a Delete, the loop tests the row that is now
        // current.
        while (!data.Eof()) {
            if (PassesStockFlag(flag, StockQtyFld->AsFloat(), BuyingQtyFld->AsFloat(),
                                MinQtyFld->AsFloat()))
                data.Next();
            else
                data.Delete();
        }
    }
    // The cursor ends on the first row whether or not a filter ran.
    data.First();
}

TDBParameters TPartsSet::RowParams() const {
    TDBParameters params;
    // Every part column except Id is taken by name from the current row.
    for (const QString& name : PartColumns())
        if (name != u"Id") params.append(DBParam(name, Query().FieldByName(name).Value()));
    return params;
}

bool TPartsSet::InsertCurrent() {
    return InsertWithKey(QStringLiteral("parts"), *IdFld, kInsert, RowParams());
}

bool TPartsSet::UpdateCurrent() {
    return ExecForKey(kUpdate, *IdFld, RowParams());
}

bool TPartsSet::Save(bool isNew, const TPartValues& values) {
    return SaveRow(isNew, [&] { SetValues(values); },
                   [this, isNew] { return isNew ? InsertCurrent() : UpdateCurrent(); }, QString());
}

bool TPartsSet::DeleteCurrent() {
    // One PartId value serves both child deletes and also becomes the :Id of the part delete.
    const TDBParameter part = DBParam(QStringLiteral("PartId"), IdFld->AsInteger());
    try {
        TransactionGuard transaction(Database());
        Database().Execute(QStringLiteral("delete from partfixs where PartId=:PartId"), {part});
        Database().Execute(QStringLiteral("delete from partrepairs where PartId=:PartId"), {part});
        // When the part delete touches other than exactly one row, false is returned before Commit
        // and the loaded row stays.
        if (Database().ExecSQL(QStringLiteral("delete from parts where Id=:Id"),
                               {DBParam(QStringLiteral("Id"), part.Value)}) != 1)
            return false;
        transaction.Commit();
    } catch (const Exception& e) {
        ShowError(e);
        return false;
    }
    // The row leaves the list only after the commit succeeds.
    Query().Delete();
    return true;
}

TPartValues TPartsSet::Values() const {
    const auto field = [this](const QString& name) -> const Field& {
        return Query().FieldByName(name);
    };
    TPartValues v;
    v.ClassA = field(QStringLiteral("ClassA")).AsString();
    v.Status = field(QStringLiteral("Status")).AsString();
    // The array sizes drive the names: index 0 gives "S1", and the loops run up to S8 and F5.
    for (size_t i = 0; i < v.S.size(); ++i)
        v.S[i] = field(QStringLiteral("S%1").arg(i + 1)).AsString();
    for (size_t i = 0; i < v.F.size(); ++i)
        v.F[i] = field(QStringLiteral("F%1").arg(i + 1)).AsFloat();
    v.Remarks = field(QStringLiteral("Remarks")).AsString();
    v.MinQty = MinQtyFld->AsFloat();
    return v;
}

void TPartsSet::SetValues(const TPartValues& v) {
    const auto field = [this](const QString& name) -> Field& { return Query().FieldByName(name); };
    field(QStringLiteral("ClassA")).SetAsString(v.ClassA);
    field(QStringLiteral("Status")).SetAsString(v.Status);
    for (size_t i = 0; i < v.S.size(); ++i)
        field(QStringLiteral("S%1").arg(i + 1)).SetAsString(v.S[i]);
    for (size_t i = 0; i < v.F.size(); ++i)
        field(QStringLiteral("F%1").arg(i + 1)).SetAsFloat(v.F[i]);
    field(QStringLiteral("Remarks")).SetAsString(v.Remarks);
    MinQtyFld->SetAsFloat(v.MinQty);
}
