/*
 * The base of every detail-panel page: it keeps the shown machine's Id and a save callback, and by
 * default reports no edits, saves successfully and drops nothing. CanLeave, HasUnsavedEdits and
 * DropUnsavedEdits work over this page and the TAssetPageFra pages inside it, and subclasses take
 * part by overriding Modified, SaveEdits and DropEdits. Two free helpers decide whether a page's
 * right lets it exist and whether a machine's row is still stored.
 */
#include "AssetPageFra.h"

#include "admin/Operator.h"
#include "data/RecordSet.h"
#include "data/jtLib.h"

#include <algorithm>

TAssetPageFra::TAssetPageFra(QWidget* parent) : QWidget(parent) {}

void TAssetPageFra::SetAssetId(int id) {
    m_assetId = id;
}

void TAssetPageFra::SetSaveCallback(std::function<void()> saved) {
    m_saved = std::move(saved);
}

void TAssetPageFra::Saved() const {
    if (m_saved) m_saved();
}

// -2 also differs from -1, so even SetAssetId(-1) after this is taken as a change.
void TAssetPageFra::ForgetAsset() {
    // No machine has this Id, so every page takes the next one as new.
    m_assetId = -2;
}

bool TAssetPageFra::Modified() const {
    return false;
}

bool TAssetPageFra::SaveEdits() {
    return true;
}

void TAssetPageFra::DropEdits() {}

QList<TAssetPageFra*> TAssetPageFra::ModifiedPages() const {
    // findChildren searches all descendants, not only direct children; this page is put first so
    // its own edits are saved or dropped before those of the pages inside it.
    QList<TAssetPageFra*> pages = findChildren<TAssetPageFra*>();
    pages.prepend(const_cast<TAssetPageFra*>(this));
    pages.removeIf([](const TAssetPageFra* page) { return !page->Modified(); });
    return pages;
}

bool TAssetPageFra::HasUnsavedEdits() const {
    return !ModifiedPages().isEmpty();
}

void TAssetPageFra::DropUnsavedEdits() {
    for (TAssetPageFra* page : ModifiedPages())
        page->DropEdits();
}

// Nothing typed is dropped without the user's word.
bool TAssetPageFra::CanLeave() {
    const QList<TAssetPageFra*> pages = ModifiedPages();
    if (pages.isEmpty()) return true;
    switch (ShowMessage(QStringLiteral("设备资料已修改,是否保存?"), QMessageBox::Question,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        // all_of stops at the first page whose save fails, so later pages keep their edits and the
        // user stays where they are.
        return std::all_of(pages.begin(), pages.end(),
                           [](TAssetPageFra* page) { return page->SaveEdits(); });
    case QMessageBox::Discard:
        DropUnsavedEdits();
        return true;
    // Cancel, or closing the box, keeps the user with the unsaved values.
    default:
        return false;
    }
}

bool AssetPageAllowed(int right) {
    // Right 0 is allowed without asking the operator.
    return right == 0 || CurrentOperator.HasRight(right);
}

bool AssetStored(int assetId) {
    // Reuses ScratchSet for a one-column query by Id; true only when a row came back.
    ScratchSet.Open(QStringLiteral("select Id from equipments where Id=:Id"),
                    {DBParam(QStringLiteral("Id"), assetId)});
    return !ScratchSet.DataSet().IsEmpty();
}
