/*
 * Gathers what a report is printed from: named text variables and named DataSet bindings in
 * m_input, and the template text stored in the report table's Fr3File column. LoadTemplate reads
 * the template text and remembers its Id, which SaveTemplate then writes back. Preview and Design
 * both load first and then hand *this to the preview or the designer. TProjRep starts with the
 * company's details and the operator's login already set. ScratchSet is reused for each query.
 */
#include "Rep.h"

#include "ReportDesignerFrm.h"
#include "ReportPreview.h"
#include "admin/Company.h"
#include "admin/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"

void TRep::SetVariable(const QString& name, const QString& text) {
    // An empty name is ignored. Empty text is stored as one space, so SetVariable("u_Fax", "")
    // reads back as " ".
    if (name.isEmpty()) return;
    const QString value = text.isEmpty() ? QStringLiteral(" ") : text;
    // An existing name keeps its place and takes the new value; a new name is appended.
    for (auto& [n, v] : m_input.Variables)
        if (n == name) {
            v = value;
            return;
        }
    m_input.Variables.append({name, value});
}

bool TRep::HasVariable(const QString& name) const {
    for (const auto& variable : m_input.Variables)
        if (variable.first == name) return true;
    return false;
}

QString TRep::Variable(const QString& name) const {
    for (const auto& [n, v] : m_input.Variables)
        if (n == name) return v;
    // An unknown name gives a null string, which differs from the " " stored for empty text.
    return QString();
}

void TRep::BindDataSet(const QString& name, DataSet* data) {
    // Names are not checked for repeats; the lookups by name return the first binding with that
    // name.
    m_input.DataSets.append({name, data, {}});
}

void TRep::BindDataSets(const QList<DataSet*>& dataSets) {
    // Bindings are named by position: d0, d1 and so on.
    for (int i = 0; i < dataSets.size(); ++i) BindDataSet(QStringLiteral("d%1").arg(i), dataSets[i]);
}

void TRep::SetShownFields(const QString& name, const QList<int>& fields) {
    for (TReportBinding& binding : m_input.DataSets)
        if (binding.Name == name) binding.Shown = fields;
}

QList<int> TRep::ShownFields(const QString& name) const {
    for (const TReportBinding& binding : m_input.DataSets)
        if (binding.Name == name) return binding.Shown;
    return {};
}

QStringList TRep::DataSetNames() const {
    QStringList names;
    for (const TReportBinding& binding : m_input.DataSets) names.append(binding.Name);
    return names;
}

DataSet* TRep::BoundDataSet(const QString& name) const {
    for (const TReportBinding& binding : m_input.DataSets)
        if (binding.Name == name) return binding.Data;
    return nullptr;
}

void TRep::LoadTemplate(int id) {
    // Clearing first leaves an empty template when the Id has no row.
    m_content.clear();
    ScratchSet.Open(QStringLiteral("select * from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
    DataSet& row = ScratchSet.DataSet();
    if (!row.IsEmpty()) m_content = QString::fromUtf8(row.FieldByName(QStringLiteral("Fr3File")).AsBytes());
    // The Id is remembered even when no row was found, so a later SaveTemplate inserts it.
    m_currentId = id;
}

void TRep::SaveTemplate() {
    const TDBParameters id{DBParam(QStringLiteral("Id"), m_currentId)};
    const TxDBParameters content{xDBParam(QStringLiteral("Fr3File"), m_content.toUtf8())};
    ScratchSet.Open(QStringLiteral("select 1 from report where Id=:Id"), id);
    // An existing row gets its template text updated; otherwise a row with only the Id and the
    // text is inserted.
    if (!ScratchSet.DataSet().IsEmpty())
        DB.ExecSQL(QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id"), id, content);
    else
        DB.ExecSQL(QStringLiteral("insert into report (Fr3File,Id)values(:Fr3File,:Id)"), id, content);
}

int TRep::NewTemplate(const QString& title, int groupId) {
    // Another workstation adding a template at the same moment gets the next key.
    return DB.InsertNewKey(QStringLiteral("report"), QStringLiteral("Id"), [&](int key) {
        return DB.ExecSQL(QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"),
                          {DBParam(QStringLiteral("Id"), key), DBParam(QStringLiteral("GroupId"), groupId),
                           DBParam(QStringLiteral("Title"), title)});
    });
}

void TRep::DeleteTemplate(int id) {
    DB.ExecSQL(QStringLiteral("delete from report where Id=:Id"), {DBParam(QStringLiteral("Id"), id)});
}

void TRep::RenameTemplate(int id, const QString& title) {
    DB.ExecSQL(QStringLiteral("update report set Title=:Title where Id=:Id"),
               {DBParam(QStringLiteral("Title"), title), DBParam(QStringLiteral("Id"), id)});
}

void TRep::Preview(int id, QWidget* owner) {
    // The template is read again on every call, replacing whatever content was held.
    LoadTemplate(id);
    PreviewReport(*this, owner);
}

void TRep::Design(int id, QWidget* owner) {
    LoadTemplate(id);
    TReportDesignerFrm designer(*this, owner);
    designer.exec();
}

TProjRep::TProjRep() {
    // Empty company details and an empty login are stored as one space by SetVariable.
    SetVariable(QStringLiteral("u_Company"), Company.CompanyName);
    SetVariable(QStringLiteral("u_Tel"), Company.Tel);
    SetVariable(QStringLiteral("u_Fax"), Company.Fax);
    SetVariable(QStringLiteral("u_Address"), Company.Address);
    SetVariable(QStringLiteral("u_Zip"), Company.Zip);
    SetVariable(QStringLiteral("u_Operator"), CurrentOperator.LoginId);
}
