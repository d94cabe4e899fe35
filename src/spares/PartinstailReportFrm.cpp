/*
 * Lists bill lines together with their bills and colours each row by QtyR. Searching goes through
 * the search bar into m_lines.Search with m_where. New creates a bill through the bill editor and
 * shows it in its own window. Open shows the bill of the current line. When the window first opens
 * it lists only lines still in transit, then clears that condition so later searches are not
 * narrowed by it.
 */
#include "PartinstailReportFrm.h"

#include "PartinBillFrm.h"
#include "PartinEditorFrm.h"
#include "PartinSearchBar.h"
#include "PartinUi_p.h"
#include "ui/jtDBGrid.h"

#include <QMenuBar>

namespace {

constexpr int kLayout = 145;
constexpr int kReportGroup = 130;
const QColor kInTransit(0, 128, 0);
const QColor kOverArrived(128, 0, 0);

} // namespace

TPartinstailReportFrm::TPartinstailReportFrm(QWidget* parent)
    : TListFrm(parent), m_searchBar(new TPartinSearchBar(m_where, Grid(), true, this)) {
    setWindowTitle(QStringLiteral("备件申购明细"));
    setObjectName(QStringLiteral("PartinstailReportFrm"));
    SetRows(m_lines.Query(), kLayout);
    // The grid asks RowColor for each row's font colour.
    Grid()->SetRowColor([this](int row) { return RowColor(row); });
    m_new = AddCommand(QStringLiteral("新建"), QString(), [this] { NewClick(); }, CommandPlace::ToolBar,
                       partinui::kNewBillRight);
    m_open = AddCommand(QStringLiteral("打开"), QString(), [this] { OpenClick(); },
                        CommandPlace::ToolBar | CommandPlace::GridMenu | CommandPlace::NeedsRow);
    AddSeparator(CommandPlace::ToolBar);
    SetDoubleClick([this] { OpenClick(); });
    connect(m_searchBar, &TPartinSearchBar::searchRequested, this, &TPartinstailReportFrm::SearchClick);
    SetSearchPanel(m_searchBar, [this] { SearchClick(); }, [this] { m_searchBar->Reset(); });
    SetPrinting(kReportGroup, {&m_lines.Query(), &m_where.DataSet()});
    // The bill listings show no menu bar.
    SetMenuLayout(MenuLayout::None);
    FinishWindow();

    // It opens on what is still in transit; later searches list every line.
    m_where.NotArrivedFld->SetAsBoolean(true);
    // The search has to run while NotArrivedFld is set, because clearing it afterwards affects
    // only later searches.
    SearchClick();
    m_where.NotArrivedFld->Clear();
}

QColor TPartinstailReportFrm::RowColor(int row) const {
    // QtyR is Qty minus QtyA. For example, 10 planned and 4 arrived gives 6, so the row is green;
    // 10 planned and 12 arrived gives −2, so it is dark red.
    const double inTransit = m_lines.Query().ValueAt(row, m_lines.QtyRFld->Index()).toDouble();
    if (inTransit > 0) return kInTransit;
    if (inTransit < 0) return kOverArrived;
    return QColor(Qt::black);
}

void TPartinstailReportFrm::SearchClick() {
    m_searchBar->Search([this] { m_lines.Search(m_where); });
}

void TPartinstailReportFrm::NewClick() {
    // The callback returns true even when CreateBill fails, so the editor closes either way. A
    // window whose bill was not created is deleted later instead of being shown.
    EditPartin(NewPartinInput(), [](const TPartinInput& input) {
        auto* window = new TPartinBillFrm;
        if (window->CreateBill(input)) ShowPartinBill(window);
        else window->deleteLater();
        return true;
    }, this);
}

void TPartinstailReportFrm::OpenClick() {
    // Without a current row there is no InId to open.
    if (!HasCurrentRow()) return;
    OpenPartinBill(m_lines.InIdFld->AsInteger());
}
