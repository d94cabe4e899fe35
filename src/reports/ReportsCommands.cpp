/*
 * Adds the tool-link and document manager commands to the main window and installs the printing
 * and import entry points. Each manager dialog runs modally, and the matching menu is rebuilt when
 * it closes so that changes show up. The menus get two functions each: one that lists Id, title
 * and note from the database, and one that opens or runs the entry with a given key.
 */
#include "ReportsCommands.h"

#include "ReportPrinting.h"

#include "Doc.h"
#include "DocsFrm.h"
#include "Link.h"
#include "ToolsFrm.h"
#include "reports/import/ImportCommands.h"
#include "platform/Exceptions.h"
#include "data/jtLib.h"
#include "ui/mainFrm.h"

namespace {

// The Field references belong to rows, so their values follow the cursor as it moves through the
// rows.
QList<TLinkEntry> Entries(TRecordSet& rows, const Field& id, const Field& title, const Field& note) {
    QList<TLinkEntry> entries;
    DataSet& data = rows.DataSet();
    for (data.First(); !data.Eof(); data.Next())
        entries.append({id.AsInteger(), title.AsString(), note.AsString()});
    return entries;
}

QList<TLinkEntry> DocumentEntries() {
    TDocSet docs;
    return Entries(docs, *docs.IdFld, *docs.TitleFld, *docs.NoteFld);
}

QList<TLinkEntry> ToolEntries() {
    TLinkSet links;
    return Entries(links, *links.IdFld, *links.TitleFld, *links.NoteFld);
}

void OpenDocument(int key) {
    TDoc doc;
    // A document that cannot be loaded is skipped without a message. Errors raised while opening
    // it are shown.
    if (!doc.LoadFromDatabase(key)) return;
    try {
        doc.Open();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void RunLink(int key) {
    TLink link;
    if (link.Load(key)) link.Run();
}

} // namespace

void AddReportsCommands(TmainFrm& main) {
    InstallPrinting();
    InstallImporting();
    // Both lambdas hold main by reference, so they rely on the main window outliving its commands.
    main.AddCommand(TMainSlot::MyTools, QStringLiteral("我的工具箱..."), TmainFrm::NoRight,
                    [&main] {
                        TToolsFrm manager(&main);
                        manager.exec();
                        main.RebuildToolMenu();
                    });
    main.AddCommand(TMainSlot::DocManager, QStringLiteral("文档管理..."), 7, [&main] {
        TDocsFrm manager(&main);
        manager.exec();
        main.RebuildDocumentMenu();
    });
    main.SetToolLinks({ToolEntries, RunLink});
    main.SetDocuments({DocumentEntries, OpenDocument});
}
