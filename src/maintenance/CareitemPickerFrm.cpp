/*
 * Modal dialog for picking one maintenance item of a machine. A header summarises the machine, and
 * the grid lists its items with the given item made current. Accepting hands the current row's
 * data to the picked callback, and the callback's result decides what happens next: 0 keeps the
 * dialog open, and any other value closes it with that code. PickCareitem reports true only when
 * the code is QDialog::Accepted, so a callback must return that value for the pick to count.
 */
#include "CareitemPickerFrm.h"

#include "equipment/AssetLabels.h"
#include "equipment/AssetRestriction.h"
#include "equipment/AssetsSet.h"
#include "platform/Exceptions.h"
#include "ui/jtDBGrid.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The picker shows the layout the machine's item page keeps, but keeps its own when saved.
constexpr int kShownLayout = 139;
constexpr int kSavedLayout = 143;

class TPickerGrid : public TjtDBGrid {
public:
    using TjtDBGrid::TjtDBGrid;
    // Whatever layout id is passed in is ignored, so saving never overwrites the shown layout.
    bool SaveLayout(int) override { return TjtDBGrid::SaveLayout(kSavedLayout); }
};

// The machine's fields four to a line; the model and maker only for an operator who may see
// them in the ledger.
QString AssetHeader(int assetId) {
    TAssetsSet set;
    // For an unknown id the set stays empty, and each visible caption then shows no value.
    set.OpenById(assetId);
    const DataSet& data = set.Query();
    const std::pair<QString, const char*> items[] = {
        {QStringLiteral("设备编号"), "Code"},       {QStringLiteral("设备名称"), "EqiName"},
        {QStringLiteral("规格型号"), "PartNo"},     {QStringLiteral("生产厂家"), "Manufactory"},
        {QStringLiteral("使用部门"), "UseDeptPath"}, {QStringLiteral("安装地点"), "FixPlace"},
        {QStringLiteral("操作人员"), "Functionary"}, {AssetLabel(QStringLiteral("ClassA")), "ClassA"}};
    QStringList parts;
    for (const auto& [caption, name] : items) {
        const QString column = QString::fromLatin1(name);
        // Hidden columns are dropped before the layout is built, so the four-per-line grouping
        // counts only the fields shown.
        if (!AssetColumnVisible(column)) continue;
        parts.append(caption + QStringLiteral(": ") +
                     (data.IsEmpty() ? QString() : data.FieldByName(column).AsString()));
    }
    QString header;
    // No separator before the first part, a line break before the 5th, 9th and so on, and four
    // spaces otherwise. For example, six parts give "a    b    c    d", a new line, then "e    f".
    for (int i = 0; i < parts.size(); ++i)
        header += (i == 0 ? QString() : i % 4 ? QStringLiteral("    ") : QStringLiteral("\n")) + parts[i];
    return header;
}

} // namespace

TCareitemPickerFrm::TCareitemPickerFrm(int assetId, int itemId, TCareitemPicked picked, QWidget* parent)
    : TADlgFrm(parent), m_picked(std::move(picked)), m_header(new QLabel(AssetHeader(assetId), Body())),
      m_grid(new TPickerGrid(TjtDBGrid::GridKind::Gridcx, Body())) {
    setWindowTitle(QStringLiteral("请选择保养点"));
    setObjectName(QStringLiteral("CareitemPickerFrm"));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->SetLayoutId(kShownLayout);
    m_grid->SetDataSet(&m_items.Query());
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TCareitemPickerFrm::accept);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    layout->addWidget(m_grid, 1);
    // Only this machine is set. CareHinted stays false from the where constructor, so items that
    // are not yet due are listed too.
    m_where.ciAssetIdFld->SetAsInteger(assetId);
    try {
        m_items.Search(m_where);
        // Makes the passed item the current row when it is among the results.
        m_items.Query().Locate(QStringLiteral("ciId"), itemId);
    } catch (const EAbort&) {
        // The open has shown the refused statement; the list stays empty.
    }
    resize(720, 420);
}

TCareitemPickerFrm::~TCareitemPickerFrm() = default;

void TCareitemPickerFrm::accept() {
    const DataSet& data = m_items.Query();
    // OK or a double-click with no row does nothing.
    if (!data.Active() || data.IsEmpty()) return;
    // Without a callback, a pick closes the dialog as accepted.
    const int result = m_picked ? m_picked(m_items.GetData()) : int(QDialog::Accepted);
    if (result != 0) done(result);
}

bool PickCareitem(int assetId, int itemId, const TCareitemPicked& picked, QWidget* parent) {
    TCareitemPickerFrm picker(assetId, itemId, picked, parent);
    return picker.exec() == QDialog::Accepted;
}
