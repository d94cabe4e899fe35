/*
 * Implements the detail panel. The constructor adds "信息", then every page registered through
 * RegisterPage in its order, then "日志", skipping any page the operator may not open. The page
 * list, the stack and m_pages share one index, so a row chosen in the list brings forward the page
 * at that index and hands it the current machine. WaitsToFollow and Decide hold back a move of the
 * rows while a page has unsaved edits, and they ask about those edits later from the event loop.
 * AssetChanged reloads the pages after writes from other windows.
 */
#include "AssetFra.h"

#include "AssetProfileFra.h"
#include "AssetUpdatelogsFra.h"
#include "platform/dataset/DataSet.h"
#include "ui/Notices.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kUpdatelogRight = 140;

struct TPageKind {
    int Order;
    TAssetPageFactory Factory;
    QString Caption;
    int Right;
};

// This is a function-local static, so registrations made before any panel exists find the list
// already constructed.
QList<TPageKind>& RegisteredPages() {
    static QList<TPageKind> kinds;
    return kinds;
}

} // namespace

TAssetFra::TAssetFra(QWidget* parent)
    : TAssetPageFra(parent), lbPages1(new QListWidget(this)), m_stack(new QStackedWidget) {
    lbPages1->setObjectName(QStringLiteral("lbPages1"));
    lbPages1->setFixedWidth(64);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbPages1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_stack);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(lbPages1);
    layout->addWidget(scroll, 1);

    AddPage([](QWidget* p) { return new TAssetProfileFra(p); }, QStringLiteral("信息"), 0);
    for (const TPageKind& kind : RegisteredPages())
        AddPage(kind.Factory, kind.Caption, kind.Right);
    // When this runs, m_logPage is still null, so the log page goes at the end, and every later
    // AddPage inserts before it. If the right is missing, it stays null and later pages simply go
    // last.
    m_logPage = AddPage([](QWidget* p) { return new TAssetUpdatelogsFra(p); },
                        QStringLiteral("日志"), kUpdatelogRight);
    // This is connected after all pages exist, so SelectPage(0) below reaches PageSelected with a
    // full m_pages.
    connect(lbPages1, &QListWidget::currentRowChanged, this, &TAssetFra::PageSelected);
    connect(&TNotices::Instance(), &TNotices::assetChanged, this, &TAssetFra::AssetChanged);
    SelectPage(0);
}

void TAssetFra::RegisterPage(int order, TAssetPageFactory factory, const QString& caption,
                             int right) {
    QList<TPageKind>& kinds = RegisteredPages();
    // upper_bound places a new kind after every kind with the same order, so equal orders keep
    // their registration order. For example, with orders 1, 3, 3, a new 3 goes fourth.
    const auto after =
        std::upper_bound(kinds.begin(), kinds.end(), order,
                         [](int o, const TPageKind& kind) { return o < kind.Order; });
    kinds.insert(after, {order, std::move(factory), caption, right});
}

TAssetPageFra* TAssetFra::AddPage(const TAssetPageFactory& factory, const QString& caption,
                                  int right) {
    // Returns null for a page the operator may not open, and nothing is added to the list or the
    // stack.
    if (!AssetPageAllowed(right)) return nullptr;
    // The update log stays last, also for pages added after it.
    const int at = m_logPage ? int(m_pages.indexOf(m_logPage)) : int(m_pages.size());
    TAssetPageFra* page = factory(m_stack);
    // Gets the callback held now; SetSaveCallback passes a later one on to every page already
    // added.
    page->SetSaveCallback(m_saved);
    m_stack->insertWidget(at, page);
    m_pages.insert(at, page);
    lbPages1->insertItem(at, caption);
    return page;
}

void TAssetFra::SetAssetId(int id) {
    TAssetPageFra::SetAssetId(id);
    // Only the page in front reloads; the others catch up in PageSelected when they are brought
    // forward.
    if (TAssetPageFra* front = Page(CurrentPage())) front->SetAssetId(id);
}

bool TAssetFra::WaitsToFollow(DataSet& rows, std::function<void()> follow) {
    // With no current row the id is -1. Nothing waits when the rows already stand on the panel's
    // machine, or when no page holds unsaved edits.
    const bool none = !rows.Active() || rows.IsEmpty();
    const int id = none ? -1 : rows.FieldByName(QStringLiteral("Id")).AsInteger();
    if (id == AssetId() || !HasUnsavedEdits()) return false;
    // Asking inside the grid's or the set's move would move them again underneath.
    if (!m_asking) {
        // While a question is pending, further moves return true without queueing a second
        // question.
        m_asking = true;
        // rows is captured by reference, so the data set must outlive the queued call.
        QMetaObject::invokeMethod(
            this, [this, &rows, follow = std::move(follow)] { Decide(rows, follow); },
            Qt::QueuedConnection);
    }
    return true;
}

void TAssetFra::Decide(DataSet& rows, const std::function<void()>& follow) {
    // A machine deleted meanwhile leaves nothing to save the typed values to.
    if (!AssetStored(AssetId())) DropUnsavedEdits();
    const bool leave = CanLeave();
    // m_asking is cleared before follow runs, so the follow's own call to WaitsToFollow sees a
    // settled state.
    m_asking = false;
    if (leave)
        follow();
    else if (rows.Active() && rows.State() == DataSetState::Browse)
        rows.Locate(QStringLiteral("Id"), AssetId());
}

// Written by another window: the list reopens as after a save of the panel's own, and the
// pages read the machine shown again (those behind when brought forward). Typed values stay.
void TAssetFra::AssetChanged(int id) {
    if (m_saved) m_saved();
    // An id below zero reloads whatever is shown. A write to a different machine leaves the pages
    // as they are once the list has reopened.
    if (id >= 0 && id != AssetId()) return;
    // findChildren also reaches the pages not in front, so they reload when brought forward.
    for (TAssetPageFra* page : findChildren<TAssetPageFra*>())
        if (!page->HasUnsavedEdits()) page->ForgetAsset();
    // Setting the same id again reloads the page in front.
    SetAssetId(AssetId());
}

void TAssetFra::SetSaveCallback(std::function<void()> saved) {
    m_saved = std::move(saved);
    for (TAssetPageFra* page : m_pages)
        page->SetSaveCallback(m_saved);
}

QStringList TAssetFra::PageNames() const {
    QStringList names;
    for (int row = 0; row < lbPages1->count(); ++row)
        names.append(lbPages1->item(row)->text());
    return names;
}

int TAssetFra::CurrentPage() const {
    return lbPages1->currentRow();
}

void TAssetFra::SelectPage(int index) {
    // Indexes outside the pages actually added are ignored.
    if (index >= 0 && index < m_pages.size()) lbPages1->setCurrentRow(index);
}

void TAssetFra::PageSelected(int index) {
    TAssetPageFra* page = Page(index);
    // The list reports -1 when it has no current row, and Page then gives null.
    if (!page) return;
    m_stack->setCurrentWidget(page);
    page->SetAssetId(AssetId());
    Q_EMIT pageChanged(index);
}
