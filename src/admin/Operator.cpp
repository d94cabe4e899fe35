/*
 * Keeps the operator records: the rights catalogue and the ",n," text that stores granted rights,
 * the logged-in TOperator, and TOperatorSet, the editable list of operators other than sa.
 * TOperator::Load reads one row by login. CheckPassword and UpgradePassword then test the typed
 * password and turn a plain stored one into a digest from PasswordHash, and HasRight and
 * CheckRight test the Rights text, which sa always passes. TOperatorSet writes each change to the
 * operator table first and then mirrors it into its open dataset, so the list shows what was
 * stored, digests included.
 */
#include "Operator.h"

#include "PasswordHash.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

// Stored rights hold numbers, not positions, so reordering entries changes only the order of text
// written later, not what stored text means; the list is built once, on the first call.
const QList<TRightItem>& RightsCatalogue() {
    static const QList<TRightItem> catalogue = {
        {118, "设备.增加"}, {119, "设备.修改"}, {140, "设备.修改日志.查阅"}, {120, "设备.删除"},
        {121, "设备.导入"}, {138, "设备.图片.查看"}, {113, "设备.图片.增加"},
        {114, "设备.图片.修改"}, {112, "设备.图片.删除"}, {139, "设备.附件.查看"},
        {115, "设备.附件.增加"}, {116, "设备.附件.修改"}, {117, "设备.附件.删除"},
        {137, "设备.文档.查阅"}, {105, "设备.文档.管理"}, {136, "设备.记事.查阅"},
        {127, "设备.记事.编辑"}, {131, "设备变更.查阅"}, {102, "设备变更.申请"},
        {130, "设备变更.批准"}, {142, "设备保养.查阅"}, {143, "设备保养点.设置"},
        {144, "设备保养记录.编辑"}, {132, "设备维修.查阅"}, {141, "设备维修.审批"},
        {103, "设备维修.管理"}, {135, "设备事故.查阅"}, {128, "设备事故.管理"},
        {122, "备件.增加权限"}, {151, "备件.导入"}, {123, "备件.修改权限"},
        {124, "备件.删除权限"}, {152, "备件申购.查阅"}, {125, "备件申购.制单"},
        {145, "备件安装.添加"}, {146, "备件安装.修改"}, {147, "备件安装.删除"},
        {148, "备件维修.添加"}, {149, "备件维修.修改"}, {150, "备件维修.删除"},
        {110, "设备权限控制"}, {107, "选项设置"}, {108, "部门设置"}, {109, "统计查阅权限"},
        {0, "清除数据"}, {9, "备份设置"}, {1, "选项设置"}, {7, "文档菜单设置权限"},
        {10000, "公司信息设置"}, {100001, "操作员及权限管理"}, {10002, "打印"},
        {10003, "打印设计"}, {10004, "数据导出"}, {10008, "列选择"}, {10006, "列样式保存"},
        {10005, "备份设置"}, {10007, "工具菜单设置"},
    };
    return catalogue;
}

// Walks the catalogue, not the granted list, so a number missing from the catalogue is dropped and
// the output follows catalogue order: granted {120, 118} gives ",118,,120," because 118 is listed
// before 120.
QString RightsText(const QList<int>& granted) {
    QString text;
    for (const TRightItem& item : RightsCatalogue())
        if (granted.contains(item.Number)) text += u',' + QString::number(item.Number) + u',';
    return text;
}

// Each number is stored between its own commas, so a search for ",12," cannot hit ",120,"; an
// empty rights text contains nothing.
bool RightsContain(const QString& rights, int number) {
    return rights.contains(u',' + QString::number(number) + u',');
}

// The lower-case comparison is the one the index made by UpgradeSchema serves.
void TOperator::Load(const QString& loginId) {
    ScratchSet.Open(QStringLiteral("select LoginId,Password,Name,Contact,[Note],Rights from operator "
                                   "where lower(LoginId)=lower(:LoginId)"),
                    {DBParam(QStringLiteral("LoginId"), loginId)});
    const DataSet& rows = ScratchSet.DataSet();
    // Spellings that differ in case only can be left from before logins compared this way;
    // the exact one wins, and with none of them exact nobody is found.
    int row = rows.RecordCount() == 1 ? 0 : -1;
    for (int i = 0; i < rows.RecordCount(); ++i)
        if (rows.ValueAt(i, 0).toString() == loginId) row = i;
    // row stays -1 when no row matched, or when several matched and none exactly; every field then
    // becomes empty, and the empty LoginId makes CheckPassword fail.
    const auto text = [&](int field) { return row < 0 ? QString() : rows.ValueAt(row, field).toString(); };
    LoginId = text(0);
    Password = text(1);
    Name = text(2);
    Contact = text(3);
    Note = text(4);
    Rights = text(5);
}

// An empty LoginId means Load found nobody, so even an empty password against an empty stored text
// is refused.
bool TOperator::CheckPassword(const QString& password) const {
    return !LoginId.isEmpty() && PasswordMatches(password, Password);
}

void TOperator::UpgradePassword(const QString& password) {
    // An operator not loaded, or whose stored text already parses as a digest, is left alone; only
    // the statement's EDatabaseError is caught below.
    if (LoginId.isEmpty() || IsPasswordHash(Password)) return;
    const QString digest = HashPassword(password);
    try {
        // Only the text just checked is replaced: another workstation may have set a new one.
        const int rows = DB.ExecSQL(
            QStringLiteral("update operator set [Password]=:Digest where LoginId=:LoginId "
                           "and coalesce([Password],'')=coalesce(:Old,'')"),
            {DBParam(QStringLiteral("Digest"), digest), DBParam(QStringLiteral("LoginId"), LoginId),
             DBParam(QStringLiteral("Old"), Password)});
        // rows is 0 when the stored text changed in the meantime; the object then keeps the text
        // it read.
        if (rows == 1) Password = digest;
    } catch (const EDatabaseError&) {
        // The next login tries again; this one has been checked already.
    }
}

bool TOperator::HasRight(int right) const {
    return IsSa() || RightsContain(Rights, right);
}

bool TOperator::CheckRight(int right, bool abort) {
    if (HasRight(right)) return true;
    ShowInfo(Format("对不起,您没有该功能的操作权限,请与管理员联系(%d).", {right}));
    if (abort) throw EAbort();
    return false;
}

// The EAbort ends the command; StartUp, for one, catches it without a further message.
void TOperator::RequireSa() const {
    if (IsSa()) return;
    ShowInfo(QStringLiteral("只有系统用户(sa)才能执行此操作."));
    throw EAbort();
}

// The row is found by the exact LoginId, which after Load is the stored spelling; the in-memory
// text changes only once ExecSQL has returned.
void TOperator::SetPassword(const QString& password) {
    const QString digest = HashPassword(password);
    DB.ExecSQL(QStringLiteral("update operator set [Password]=:Password where LoginId=:LoginId"),
               {DBParam(QStringLiteral("Password"), digest), DBParam(QStringLiteral("LoginId"), LoginId)});
    Password = digest;
}

// Allocated once and never freed, so the reference stays valid for the whole life of the process.
TOperator& CurrentOperator = *new TOperator;

// The 200-character password field matches the width SchemaUpgrade gives the column; the query
// leaves sa out, so sa never appears in this list.
TOperatorSet::TOperatorSet() {
    LoginIdFld = AddField(FieldKind::String, QStringLiteral("LoginId"), 50, true, QStringLiteral("登陆名"));
    PasswordFld = AddField(FieldKind::String, QStringLiteral("Password"), 200, true, QStringLiteral("密码"));
    NameFld = AddField(FieldKind::String, QStringLiteral("Name"), 50, true, QStringLiteral("姓名"));
    ContactFld = AddField(FieldKind::String, QStringLiteral("Contact"), 50, true, QStringLiteral("联系方式"));
    NoteFld = AddField(FieldKind::String, QStringLiteral("Note"), 50, true, QStringLiteral("备注"));
    RightsFld = AddField(FieldKind::Memo, QStringLiteral("Rights"), -1, true, QStringLiteral("权限"));
    Open(QStringLiteral("select * from operator where LoginId<>'sa'"));
}

// Password is left out so each caller decides whether it is stored; the parameter names double as
// the field names PutRow writes into.
TDBParameters TOperatorSet::Values(const QString& loginId, const QString& rights,
                                   const QString& note, const QString& contact,
                                   const QString& name) const {
    return {DBParam(QStringLiteral("LoginId"), loginId), DBParam(QStringLiteral("Name"), name),
            DBParam(QStringLiteral("Contact"), contact), DBParam(QStringLiteral("Note"), note),
            DBParam(QStringLiteral("Rights"), rights)};
}

// Works on the dataset's current row, which the caller has put into Append or Edit state first.
void TOperatorSet::PutRow(const TDBParameters& values) {
    for (const TDBParameter& p : values) DataSet().FieldByName(p.Name).SetValue(p.Value);
    DataSet().Post();
}

// The table is written first, so a failing insert leaves the cached list as it was; the cached row
// then holds the digest, so an Update handed that text back treats it as not retyped.
void TOperatorSet::Insert(const QString& loginId, const QString& password, const QString& rights,
                          const QString& note, const QString& contact, const QString& name) {
    TDBParameters values = Values(loginId, rights, note, contact, name);
    values.append(DBParam(QStringLiteral("Password"), HashPassword(password)));
    DB.ExecSQL(QStringLiteral("insert into operator(LoginId,[Password],Name,Contact,[Note],Rights)"
                              "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights)"),
               values);
    DataSet().Append();
    PutRow(values);
}

void TOperatorSet::Update(const QString& loginId, const QString& password, const QString& rights,
                          const QString& note, const QString& contact, const QString& name) {
    // Locate also makes the operator's row current, which both PasswordFld below and PutRow rely
    // on.
    const bool listed = DataSet().Locate(QStringLiteral("LoginId"), loginId);
    TDBParameters values = Values(loginId, rights, note, contact, name);
    // The stored text handed back means the password was not retyped: whatever the row holds
    // now, perhaps set meanwhile at another workstation, stays.
    const bool retyped = !listed || password != PasswordFld->AsString();
    if (retyped) values.append(DBParam(QStringLiteral("Password"), HashPassword(password)));
    // Retyped, the statement reads "update operator set [Password]=:Password,Name=:Name,...";
    // otherwise %1 is empty and the password column goes unmentioned. An operator missing from the
    // cached list always gets the digest of the text passed.
    DB.ExecSQL(QStringLiteral("update operator set %1Name=:Name,Contact=:Contact,[Note]=:Note,"
                              "Rights=:Rights where LoginId=:LoginId")
                   .arg(retyped ? QStringLiteral("[Password]=:Password,") : QString()),
               values);
    // With no cached row only the table is changed.
    if (!listed) return;
    DataSet().Edit();
    PutRow(values);
}

void TOperatorSet::Delete(const QString& loginId) {
    DB.ExecSQL(QStringLiteral("delete from operator where LoginId=:LoginId"),
               {DBParam(QStringLiteral("LoginId"), loginId)});
    // The cached row is removed only if present, so a login the list never showed is still deleted
    // from the table.
    if (DataSet().Locate(QStringLiteral("LoginId"), loginId)) DataSet().Delete();
}

QString TOperatorSet::LoginList() {
    // The logins of the set, joined by CRLF.
    return JoinValues(*LoginIdFld, QStringLiteral("\r\n"));
}
