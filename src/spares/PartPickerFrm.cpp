/*
 * Part picker dialog over a parts set. A combo chooses one search condition, the keyword first and
 * then the S fields, and each change in the value box sets only that condition and refilters the
 * grid. Accepting hands the current row's part to the callback, and the dialog closes only when
 * the callback returns true. The chosen condition is stored in KeyValue2 and restored the next
 * time the picker opens.
 */
#include "PartPickerFrm.h"

#include "admin/KeyValue.h"
#include "ui/ADlgFrm.h"
#include "ui/jtDBGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keys for the stored search item and the grid's layout.
constexpr int kItemKey = 117;
constexpr int kLayout = 148;
} // namespace

TPartPickerFrm::TPartPickerFrm(int currentId, TPartPicked picked, QWidget* parent)
    : TaFrm(parent), m_picked(std::move(picked)), m_item(new QComboBox(this)),
      m_value(new QLineEdit(this)), m_grid(new TjtDBGrid(this)),
      m_ok(new QPushButton(QStringLiteral("确定"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)) {
    setWindowTitle(QStringLiteral("请选择备件"));
    resize(760, 480);
    TPartsWhere& where = m_parts.Where;
    m_searchFields = {where.KeywordFld};
    for (Field* field : where.SFlds())
        m_searchFields.append(field);
    for (const Field* field : m_searchFields)
        m_item->addItem(field->DisplayLabel());

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("项目"), this));
    top->addWidget(m_item);
    top->addWidget(new QLabel(QStringLiteral("值为"), this));
    top->addWidget(m_value, 1);

    m_grid->SetEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_parts.Query().FieldByName(QStringLiteral("Id")).SetDisplayLabel(QStringLiteral("备件序号"));
    m_grid->SetLayoutId(kLayout);
    m_grid->SetDataSet(&m_parts.Query());
    // Starts the grid on the row of currentId.
    m_parts.Query().Locate(QStringLiteral("Id"), currentId);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ButtonRow({m_ok, m_cancel}));

    m_startItem = KeyValue2.GetInt(kItemKey);
    // Restored before the signals are connected, so setting it neither clears the value nor moves
    // the focus.
    if (m_startItem >= 0 && m_startItem < m_item->count()) m_item->setCurrentIndex(m_startItem);
    connect(m_value, &QLineEdit::textChanged, this, &TPartPickerFrm::ValueChanged);
    connect(m_item, &QComboBox::currentIndexChanged, this, &TPartPickerFrm::ItemChanged);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TPartPickerFrm::accept);
    connect(m_ok, &QPushButton::clicked, this, &TPartPickerFrm::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPartPickerFrm::ValueChanged(const QString& text) {
    m_parts.Where.Clear();
    // Clearing first leaves only one condition active; qMax turns -1 (no item) into the first
    // item.
    m_searchFields[qMax(0, m_item->currentIndex())]->SetAsString(text);
    m_parts.ApplyWhere();
}

void TPartPickerFrm::ItemChanged() {
    // When the box held text, clearing it fires ValueChanged, which drops the old item's
    // condition.
    m_value->clear();
    m_value->setFocus();
}

void TPartPickerFrm::accept() {
    // With nothing to pick, the dialog stays open.
    if (!m_parts.Query().Active() || m_parts.Query().IsEmpty()) return;
    if (!m_picked || m_picked(m_parts.PartData())) TaFrm::accept();
}

void TPartPickerFrm::done(int result) {
    if (m_item->currentIndex() != m_startItem) {
        // done runs on both accept and reject, so a changed item is saved either way, and an
        // unchanged one writes nothing.
        KeyValue2.SetInt(kItemKey, m_item->currentIndex());
        m_startItem = m_item->currentIndex();
    }
    TaFrm::done(result);
}

bool PickPart(int currentId, const TPartPicked& picked, QWidget* parent) {
    TPartPickerFrm picker(currentId, picked, parent);
    return picker.exec() == QDialog::Accepted;
}
