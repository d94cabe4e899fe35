/*
 * Connects TPrinting's three entry points to the report module: opening the report list window for
 * a declaration, previewing one report by id, and listing the report titles of a group. Opening
 * and previewing first check the print right, bind the declaration's data sets to a local
 * TProjRep, and show any Exception. Listing returns an empty list when opening the group aborts.
 * InstallPrinting must run before TPrinting can route calls here.
 */
#include "ReportPrinting.h"

#include "Rep.h"
#include "RepSet.h"
#include "ReporterFrm.h"
#include "admin/Operator.h"
#include "data/jtLib.h"

namespace {

constexpr int kPrintRight = 10002;
constexpr int kDesignRight = 10003;

void Bind(TProjRep& rep, const TPrintDeclaration& declaration) {
    rep.BindDataSets(declaration.DataSets);
    if (declaration.RowPhoto) rep.SetRowPhoto(declaration.RowPhoto);
    // Shown fields are applied only to "d0", and only when there is at least one data set.
    if (declaration.ShownFields && !declaration.DataSets.isEmpty())
        rep.SetShownFields(QStringLiteral("d0"), declaration.ShownFields());
}

} // namespace

void OpenReportList(const TPrintDeclaration& declaration, QWidget* owner) {
    try {
        // CheckRight is called with true, and on false the entry point returns without further
        // action.
        if (!CurrentOperator.CheckRight(kPrintRight, true)) return;
        TProjRep rep;
        TReporterFrm window(owner);
        window.SetCanDesign(CurrentOperator.HasRight(kDesignRight));
        Bind(rep, declaration);
        window.SetGroupId(declaration.Group);
        // rep is local, and the modal exec keeps it alive for as long as the window uses it.
        window.SetReper(&rep);
        window.exec();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void PreviewReportById(const TPrintDeclaration& declaration, int reportId, QWidget* owner) {
    try {
        if (!CurrentOperator.CheckRight(kPrintRight, true)) return;
        TProjRep rep;
        Bind(rep, declaration);
        rep.Preview(reportId, owner);
    } catch (const Exception& e) {
        ShowError(e);
    }
}

QList<TReportTitle> ReportTitles(int groupId) {
    QList<TReportTitle> titles;
    TRepSet reports;
    try {
        reports.OpenGroup(groupId);
    } catch (const EAbort&) {
        return titles;
    }
    DataSet& rows = reports.DataSet();
    for (rows.First(); !rows.Eof(); rows.Next())
        titles.append({reports.IdField->AsInteger(), reports.TitleField->AsString()});
    return titles;
}

void InstallPrinting() {
    TPrinting::SetHandler(OpenReportList);
    TPrinting::SetPreviewHandler(PreviewReportById);
    TPrinting::SetTitlesHandler(ReportTitles);
}
