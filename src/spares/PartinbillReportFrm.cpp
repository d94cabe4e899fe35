/*
 * Lists inbound bills that meet the search panel's conditions and opens the chosen one in its own
 * bill window. The panel writes into m_where, and each search runs m_bills.Search against it
 * through the search bar. The window first searches for bills dated from the first day of the
 * current month. Opening a bill goes only through the current row's Id.
 */
#include "PartinbillReportFrm.h"

#include "PartinBillFrm.h"
#include "PartinSearchBar.h"

#include <QDate>
#include <QMenuBar>

namespace {

constexpr int kLayout = 147;
constexpr int kReportGroup = 130;

} // namespace

TPartinbillReportFrm::TPartinbillReportFrm(QWidget* parent)
    : TListFrm(parent), m_searchBar(new TPartinSearchBar(m_where, Grid(), false, this)) {
    setWindowTitle(QStringLiteral("备件申购单查询"));
    setObjectName(QStringLiteral("PartinbillReportFrm"));
    SetRows(m_bills.Query(), kLayout);
    m_open = AddCommand(QStringLiteral("打开"), QString(), [this] { OpenClick(); },
                        CommandPlace::ToolBar | CommandPlace::GridMenu | CommandPlace::NeedsRow);
    AddSeparator(CommandPlace::ToolBar);
    SetDoubleClick([this] { OpenClick(); });
    connect(m_searchBar, &TPartinSearchBar::searchRequested, this, &TPartinbillReportFrm::SearchClick);
    SetSearchPanel(m_searchBar, [this] { SearchClick(); }, [this] { m_searchBar->Reset(); });
    SetPrinting(kReportGroup, {&m_bills.Query(), &m_where.DataSet()});
    // The bill listings show no menu bar.
    SetMenuLayout(MenuLayout::None);
    FinishWindow();

    const QDate today = QDate::currentDate();
    // Sets the start date to midnight on the first of the current month. On the 17th, for example,
    // the range starts on the 1st at 00:00. No end date is set.
    m_where.Indate1Fld->SetAsDateTime(QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)));
    // Makes the panel show the default date before the first search reads it.
    m_searchBar->Refresh();
    SearchClick();
}

void TPartinbillReportFrm::SearchClick() {
    m_searchBar->Search([this] { m_bills.Search(m_where); });
}

void TPartinbillReportFrm::OpenClick() {
    // Stops here when there is no current bill, so opening never reads an Id from an empty list.
    if (!m_bills.HasBill()) return;
    OpenPartinBill(m_bills.IdFld->AsInteger());
}
