#include "AccidentCountFrm.h"

#include "AccidentUi_p.h"
#include "data/jtLib.h"
#include "platform/dataset/DataSource.h"
#include "ui/jtDBGrid.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

using namespace accidentui;

namespace {
constexpr int kLayout = 130;
constexpr int kReportGroup = 122;
} // namespace

TAccidentCountFrm::TAccidentCountFrm(QWidget* parent)
    : TListFrm(parent, TjtDBGrid::GridKind::DBGrid) {
    setWindowTitle(QStringLiteral("事故分析"));
    setObjectName(QStringLiteral("AccidentCountFrm"));
    Grid()->SetEditable(false);
    SetRows(m_result.DataSet(), kLayout);
    SetSearchPanel(CreateDatePanel(), [this] { SearchClick(); }, [this] { ResetClick(); });
    SetPrinting(kReportGroup, {&m_result.DataSet(), &m_where.DataSet()});
    // The analysis has no commands of its own: its menu bar keeps only 视图.
    FinishWindow();
    m_where.AccDate1Fld->SetAsDateTime(QDateTime(QDate(QDate::currentDate().year(), 1, 1), QTime(0, 0)));
    ConditionSource().Refresh();
    SearchClick();
}

TAccidentCountFrm::~TAccidentCountFrm() = default;

QWidget* TAccidentCountFrm::CreateDatePanel() {
    auto* panel = new QWidget(this);
    m_dateFrom = DateCondition(panel);
    m_dateTo = DateCondition(panel);
    m_search = TextButton(QStringLiteral("查询"), panel);
    m_reset = TextButton(QStringLiteral("重置"), panel);
    DataSource& source = BindConditions(m_where);
    source.Bind(m_dateFrom, *m_where.AccDate1Fld);
    source.Bind(m_dateTo, *m_where.AccDate2Fld);
    connect(m_search, &QToolButton::clicked, this, &TAccidentCountFrm::SearchClick);
    connect(m_reset, &QToolButton::clicked, this, &TAccidentCountFrm::ResetClick);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("事故日期"), panel));
    row->addWidget(m_dateFrom);
    row->addWidget(new QLabel(QStringLiteral("至"), panel));
    row->addWidget(m_dateTo);
    row->addWidget(m_search);
    row->addWidget(m_reset);
    row->addStretch(1);
    return panel;
}

void TAccidentCountFrm::SearchClick() {
    RunSearch([this] { m_result.Count(m_where); });
}

void TAccidentCountFrm::ResetClick() {
    ResetConditions();
}
