/*
 * Shows the documents kept with the displayed equipment in a single-selection grid over a
 * TDocumentSet query. The base class drives loading through SetAssetId and Load. Add, edit and
 * delete require the manage right; add and edit open the document editor, and delete removes the
 * current row after a confirmation. Opening writes the stored bytes to a temporary copy and hands
 * that copy to the desktop.
 */
#include "AssetDocumentsFra.h"

#include "AttachmentFiles.h"
#include "DocumentEditorFrm.h"
#include "admin/Operator.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "ui/jtDBGrid.h"

namespace {

constexpr int kLayout = 109;
constexpr int kManageRight = 105;

// A closed or empty query has no current row, so commands that act on one do nothing.
bool HasRows(const TDocumentSet& set) {
    const DataSet& data = set.Query();
    return data.Active() && !data.IsEmpty();
}

} // namespace

TAssetDocumentsFra::TAssetDocumentsFra(QWidget* parent) : TAssetRecordsFra(parent) {
    setObjectName(QStringLiteral("AssetDocumentsFra"));
    Grid()->setSelectionMode(QAbstractItemView::SingleSelection);
    SetRows(m_documents.Query(), kLayout);
    AddMenuSeparator();
    m_deleteAction = AddMenuCommand(QStringLiteral("删除"), [this] { DeleteClick(); }, false, true);
    m_editAction = AddMenuCommand(QStringLiteral("修改"), [this] { EditClick(); }, false, true);
    AddMenuSeparator();
    m_openAction = AddMenuCommand(QStringLiteral("打开"), [this] { OpenClick(); }, false, true);
    m_add = TAssetRecordsFra::AddButton(QStringLiteral("添加"), [this] { AddClick(); });
    m_open = TAssetRecordsFra::AddButton(QStringLiteral("打开"), [this] { OpenClick(); });
    m_menu = AddMenuButton(QStringLiteral("更多...↓"));
    SetDoubleClick([this] { OpenClick(); });
}

void TAssetDocumentsFra::SetAssetId(int id) {
    // Choosing the same equipment again does not reload, so the current row stays where it was.
    if (id != AssetId()) TAssetRecordsFra::SetAssetId(id);
}

void TAssetDocumentsFra::Load(int assetId) {
    m_documents.OpenByAsset(assetId);
}

void TAssetDocumentsFra::AddClick() {
    // An id of 0 or less means no stored equipment is shown, so there is nothing to attach a
    // document to.
    if (!CurrentOperator.CheckRight(kManageRight, false) || AssetId() <= 0) return;
    TDocumentEditorFrm editor(m_documents, true, AssetId(), this);
    editor.exec();
}

void TAssetDocumentsFra::EditClick() {
    if (!CurrentOperator.CheckRight(kManageRight, false) || !HasRows(m_documents)) return;
    // The editor takes the equipment id from the current document row, not from AssetId.
    TDocumentEditorFrm editor(m_documents, false, m_documents.EqiIdFld->AsInteger(), this);
    editor.exec();
}

void TAssetDocumentsFra::DeleteClick() {
    if (!CurrentOperator.CheckRight(kManageRight, false) || !HasRows(m_documents)) return;
    if (!ConfirmDelete(QStringLiteral("当前记录"))) return;
    try {
        m_documents.DeleteCurrent();
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TAssetDocumentsFra::OpenClick() {
    if (!HasRows(m_documents)) return;
    QString copy;
    try {
        copy = WriteTemporaryCopy(m_documents.FileNameFld->AsString(),
                                  m_documents.FileDataFld->AsBytes());
    } catch (const Exception& e) {
        // If the copy cannot be written, nothing is opened.
        ShowError(e);
        return;
    }
    OpenAttachment(copy);
}
