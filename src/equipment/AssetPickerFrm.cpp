/*
 * "请选择设备": a dialog listing machines, narrowed as the operator types a value for the chosen search
 * item, with scan handling on the value box. Each keystroke clears the filter conditions, sets the
 * one field of the chosen item and refilters m_assets. The caller's callback receives the current
 * machine on OK or double-click and returns the result the dialog closes with, or 0 to stay open.
 * The chosen search item is read from KeyValue2 on opening and written back on closing when it
 * changed.
 */
#include "AssetPickerFrm.h"

#include "AssetRestriction.h"
#include "AssetScan.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "ui/jtDBGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Key under which the chosen search item is remembered.
constexpr int kItemKey = 117;
}

TAssetPickerFrm::TAssetPickerFrm(int currentId, TAssetPicked picked, QWidget* parent)
    : TADlgFrm(parent), m_picked(std::move(picked)) {
    setWindowTitle(QStringLiteral("请选择设备"));
    resize(760, 480);
    TAssetWhere& where = m_assets.Where;
    // Combo data are places in this list: 0 is the code, then name, part number and factory code.
    m_searchFields = {where.CodeFld, where.EqiNameFld, where.PartNoFld, where.FactoryCodeFld};

    // A column the operator may not see is no item to search by; each item keeps its place in
    // the full list, which is what the remembered choice counts in.
    m_item = new QComboBox(Body());
    for (int i = 0; i < m_searchFields.size(); ++i)
        if (AssetColumnVisible(m_searchFields[i]->FieldName()))
            m_item->addItem(m_searchFields[i]->DisplayLabel(), i);
    m_value = new QLineEdit(Body());
    m_value->setToolTip(QStringLiteral("扫描或输入完整的设备编号后回车, 定位到该设备; 再回车选定"));
    // The returned filter is installed in showEvent, in front of the dialog's Enter keys.
    m_scanKeys = ScanKeys(m_value, [this](const QString& code) { return ScanEnter(code); });
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("项目"), Body()));
    top->addWidget(m_item);
    top->addWidget(new QLabel(QStringLiteral("值为"), Body()));
    top->addWidget(m_value, 1);

    m_grid = new TjtDBGrid(Body());
    m_grid->SetEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->SetLayoutId(1);
    try {
        m_assets.OpenByWhere();
    } catch (const EAbort&) {
        // The refused statement has been shown; the picker opens on an empty list.
    }
    m_grid->SetDataSet(&m_assets.Query());
    m_assets.Query().Locate(QStringLiteral("Id"), currentId);

    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    m_startItem = KeyValue2.GetInt(kItemKey);
    // A remembered item whose column is now hidden is not found, and the combo stays on its first
    // entry.
    if (const int start = m_item->findData(m_startItem); start >= 0) m_item->setCurrentIndex(start);
    // Without a callback there is nothing to hand a pick to, so OK stays disabled and accept does
    // nothing.
    OkButton()->setEnabled(bool(m_picked));
    connect(m_value, &QLineEdit::textChanged, this, &TAssetPickerFrm::ValueChanged);
    connect(m_item, &QComboBox::currentIndexChanged, this, &TAssetPickerFrm::ItemChanged);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (OkButton()->isEnabled()) accept();
    });
}

TAssetPickerFrm::~TAssetPickerFrm() {
    // Written only when the item changed, so merely opening the picker stores nothing.
    if (SearchItem() != m_startItem) KeyValue2.SetInt(kItemKey, SearchItem());
}

void TAssetPickerFrm::ValueChanged(const QString& text) {
    TAssetWhere& where = m_assets.Where;
    where.Clear();
    // With no item (-1, every search column hidden) the code field is used.
    m_searchFields[qMax(0, SearchItem())]->SetAsString(text);
    m_assets.FilterByWhere();
}

int TAssetPickerFrm::SearchItem() const {
    // The data, not the combo index, because hidden columns shift the indexes.
    return m_item->currentIndex() < 0 ? -1 : m_item->currentData().toInt();
}

void TAssetPickerFrm::ItemChanged() {
    // Clearing the value refilters through textChanged, so the list shows every machine for the
    // new item.
    m_value->clear();
    m_value->setFocus();
}

// The dialog's Enter keys are installed when it shows; the scan keys go back in front of them.
void TAssetPickerFrm::showEvent(QShowEvent* event) {
    TADlgFrm::showEvent(event);
    m_value->installEventFilter(m_scanKeys);
}

bool TAssetPickerFrm::ScanEnter(const QString& code) {
    DataSet& rows = m_assets.Query();
    // True means Enter was consumed; false lets Enter pick as usual. A code that is already the
    // current row's is picked.
    if (!rows.IsEmpty() && SameAssetCode(m_assets.CodeFld->AsString(), code)) return false;
    if (LocateAssetCode(rows, code)) return true;
    // Stored and visible but filtered out of the list: the list is switched to searching by code.
    if (VisibleAssetByCode(code) > 0) {
        if (!ShowByCode(code)) ShowInfo(UnlistedCodeMessage(code));
        return true;
    }
    // With rows listed, an unknown code leaves Enter to pick the current row; only an empty list
    // reports the code as unknown.
    if (!rows.IsEmpty()) return false;
    ShowInfo(UnknownCodeMessage(code));
    return true;
}

// The list was narrowed by another item: it is narrowed by the code instead.
bool TAssetPickerFrm::ShowByCode(const QString& code) {
    // False when the code column is hidden or the list is already narrowed by code.
    const int codeItem = m_item->findData(0);
    if (codeItem < 0 || codeItem == m_item->currentIndex()) return false;
    {
        // Blocked so ItemChanged does not clear the value; ValueChanged then refilters by code
        // with the text kept.
        const QSignalBlocker keepValue(m_item);
        m_item->setCurrentIndex(codeItem);
    }
    ValueChanged(m_value->text());
    return LocateAssetCode(m_assets.Query(), code);
}

void TAssetPickerFrm::accept() {
    if (!m_picked || m_assets.Query().IsEmpty()) return;
    const int result = m_picked(m_assets.AssetData());
    // 0 from the callback keeps the picker open for another pick.
    if (result == 0) return;
    done(result);
}

bool PickAsset(int currentId, const TAssetPicked& picked, QWidget* parent) {
    TAssetPickerFrm picker(currentId, picked, parent);
    return picker.exec() == QDialog::Accepted;
}
