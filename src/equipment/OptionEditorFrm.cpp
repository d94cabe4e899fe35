/*
 * The options dialog: a tree of page names on the left and a stack of scrollable pages on the
 * right, kept in step by index. Options are reloaded before the pages are built. Accepting first
 * looks for a blank cell on a dictionary page and, if one is found, shows that page and refuses.
 * Otherwise each page saves in a fixed order, listeners are notified and the dialog closes.
 * Rejecting asks each page to discard its edits.
 */
#include "OptionEditorFrm.h"

#include "CataConfigFra.h"
#include "DictionaryFra.h"
#include "OptionLabelsFra.h"
#include "OptionOthersFra.h"
#include "PickListFra.h"
#include "admin/Options.h"
#include "ui/Notices.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTreeWidget>

TOptionEditorFrm::TOptionEditorFrm(QWidget* parent)
    : TADlgFrm(parent), m_tree(new QTreeWidget(Body())), m_stack(new QStackedWidget(Body())) {
    setWindowTitle(QStringLiteral("选项"));
    resize(760, 600);
    Options().Reload();
    m_tree->header()->hide();
    m_tree->setFixedWidth(140);
    AddPage(QStringLiteral("下拉选项"), new TPickListFra);
    AddPage(QStringLiteral("编号规则"), new TCodeFormatFra);
    AddPage(QStringLiteral("设备状况"), new TSystatusFra);
    AddPage(QStringLiteral("标签选项"), new TOptionLabelsFra);
    AddPage(QStringLiteral("设备分类"), new TCataConfigFra);
    AddPage(QStringLiteral("其他选项"), new TOptionOthersFra);
    auto* layout = new QHBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    layout->addWidget(m_stack, 1);
    // AddPage adds tree items and stack pages in the same order, so an item's top-level index is
    // its page's index.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) m_stack->setCurrentIndex(m_tree->indexOfTopLevelItem(item));
    });
    // Selecting the first item shows the first page when the dialog opens.
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void TOptionEditorFrm::AddPage(const QString& caption, TOptionPageFra* page) {
    m_tree->addTopLevelItem(new QTreeWidgetItem({caption}));
    // A page longer than a small screen scrolls instead of making the dialog taller than it.
    auto* scroll = new QScrollArea(m_stack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    m_stack->addWidget(scroll);
    m_pages.append(page);
}

void TOptionEditorFrm::accept() {
    // A page holding a row it may not write stops the whole save before anything is written.
    for (int index = 0; index < m_pages.size(); ++index) {
        // Pages that are not dictionaries give an invalid index and are passed over.
        auto* dictionary = qobject_cast<TDictionaryFra*>(m_pages[index]);
        const QModelIndex blank = dictionary ? dictionary->BlankCell() : QModelIndex();
        if (!blank.isValid()) continue;
        m_tree->setCurrentItem(m_tree->topLevelItem(index));
        dictionary->RefuseBlank(blank);
        return;
    }
    // Saved in this order; an error stops here and reaches the application's error handling.
    for (const int index : {0, 1, 2, 4, 3, 5}) m_pages[index]->Save();
    TNotices::OptionsChanged();
    TADlgFrm::accept();
}

void TOptionEditorFrm::reject() {
    for (TOptionPageFra* page : m_pages) page->Discard();
    TADlgFrm::reject();
}

void EditOptions(QWidget* parent) {
    TOptionEditorFrm dialog(parent);
    dialog.exec();
}
