#include "PartinstailReportFrm.h"

#include "PartinBillFrm.h"
#include "PartinEditorFrm.h"
#include "PartinSearchBar.h"
#include "PartinUi_p.h"
#include "platform/Exceptions.h"
#include "ui/jtCtrls.h"
#include "ui/jtDBGrid.h"

#include <QStyledItemDelegate>
#include <QMenuBar>

namespace {

constexpr int kLayout = 145;
constexpr int kReportGroup = 130;
const QColor kInTransit(0, 128, 0);
const QColor kOverArrived(128, 0, 0);

// Draws every cell of a row in the row's colour, on cream when selected.
class TransitColorDelegate : public QStyledItemDelegate {
public:
    TransitColorDelegate(const TPartinstailReportFrm& window, QObject* parent)
        : QStyledItemDelegate(parent), m_window(window) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor color = m_window.RowColor(index.row());
        option->palette.setColor(QPalette::Text, color);
        option->palette.setColor(QPalette::HighlightedText, color);
        option->palette.setColor(QPalette::Highlight, clCream);
    }

private:
    const TPartinstailReportFrm& m_window;
};

} // namespace

TPartinstailReportFrm::TPartinstailReportFrm(QWidget* parent)
    : TListFrm(parent), m_searchBar(new TPartinSearchBar(m_where, Grid(), true, this)) {
    setWindowTitle(QStringLiteral("备件申购明细"));
    setObjectName(QStringLiteral("PartinstailReportFrm"));
    SetRows(m_lines.Query(), kLayout);
    Grid()->setItemDelegate(new TransitColorDelegate(*this, Grid()));
    m_new = AddCommand(QStringLiteral("新建"), QString(), [this] { NewClick(); }, CommandPlace::ToolBar,
                       partinui::kNewBillRight);
    m_open = AddCommand(QStringLiteral("打开"), QString(), [this] { OpenClick(); },
                        CommandPlace::ToolBar | CommandPlace::GridMenu | CommandPlace::NeedsRow);
    AddSeparator(CommandPlace::ToolBar);
    SetDoubleClick([this] { OpenClick(); });
    connect(m_searchBar, &TPartinSearchBar::searchRequested, this, &TPartinstailReportFrm::SearchClick);
    SetSearchPanel(m_searchBar, [this] { SearchClick(); }, [this] { m_searchBar->Reset(); });
    SetPrinting(kReportGroup, {&m_lines.Query(), &m_where.DataSet()});
    FinishWindow();
    // The bill listings show no menu bar.
    MenuBar()->hide();

    // It opens on what is still in transit; later searches list every line.
    m_where.NotArrivedFld->SetAsBoolean(true);
    SearchClick();
    m_where.NotArrivedFld->Clear();
}

QColor TPartinstailReportFrm::RowColor(int row) const {
    const double inTransit = m_lines.Query().ValueAt(row, m_lines.QtyRFld->Index()).toDouble();
    if (inTransit > 0) return kInTransit;
    if (inTransit < 0) return kOverArrived;
    return QColor(Qt::black);
}

void TPartinstailReportFrm::SearchClick() {
    if (!m_searchBar->Commit()) return;
    try {
        m_lines.Search(m_where);
    } catch (const EDatabaseError&) {
        // The open has shown the refused statement; the list stays empty.
    }
}

void TPartinstailReportFrm::NewClick() {
    EditPartin(NewPartinInput(), [](const TPartinInput& input) {
        auto* window = new TPartinBillFrm;
        if (window->CreateBill(input)) ShowPartinBill(window);
        else window->deleteLater();
        return true;
    }, this);
}

void TPartinstailReportFrm::OpenClick() {
    if (!HasCurrentRow()) return;
    OpenPartinBill(m_lines.InIdFld->AsInteger());
}
