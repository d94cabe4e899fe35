/*
 * The accident analysis window: a read-only grid over the counting result, a date-range search
 * panel bound to the condition set, and a band painting two-level column titles over the header.
 * Labels of the form "upper|lower" are grouped. Adjacent shown columns that share an upper title
 * get one title across them, recomputed at each paint from the header's current order, sizes and
 * scroll. On construction the start date is set to 1 January of the current year, the inputs are
 * refreshed and the search runs once.
 */
#include "AccidentCountFrm.h"

#include "AccidentUi_p.h"
#include "data/jtLib.h"
#include "platform/dataset/DataSource.h"
#include "ui/jtDBGrid.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>

using namespace accidentui;

namespace {
constexpr int kLayout = 130;
constexpr int kReportGroup = 122;

// The first level of a two-level label, or nothing.
QString UpperTitle(const DataSet& data, int column) {
    // Example: "事故次数|数量" gives "事故次数"; a label without a bar gives an empty title, and its column
    // joins no group.
    const QString label = data.Fields(column).DisplayLabel();
    const qsizetype bar = label.indexOf(u'|');
    return bar < 0 ? QString() : label.left(bar);
}

QRect GroupRect(const QHeaderView& header, const QList<int>& columns, int height) {
    const int left = header.sectionViewportPosition(columns.first());
    // The span runs from the first column's left edge to the last column's right edge, in viewport
    // coordinates that shift with scrolling.
    const int right = header.sectionViewportPosition(columns.last()) + header.sectionSize(columns.last());
    return QRect(left, 0, right - left, height);
}

QList<TTitleGroup> GroupsOf(const TjtDBGrid& grid, int bandHeight) {
    QList<TTitleGroup> groups;
    const QHeaderView& header = *grid.horizontalHeader();
    // With no dataset there are no labels to read, so there are no groups.
    if (!grid.DataSet()) return groups;
    QString open;  // the title of the group the previous shown column belongs to
    // Walking visual positions follows the order the user sees after moving columns; logicalIndex
    // maps each back to its model column.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        // Hidden columns are skipped without touching open, so a hidden column between two of the
        // same title does not split their group.
        if (header.isSectionHidden(column)) continue;
        const QString title = UpperTitle(*grid.DataSet(), column);
        // Example: shown labels A|x, A|y, B|z, A|w give A over two columns, then B, then a second
        // A, since only neighbours merge.
        if (!title.isEmpty() && title == open)
            groups.last().Columns.append(column);
        else if (!title.isEmpty())
            groups.append({title, {column}, {}});
        open = title;
    }
    // Rects are set after grouping, since each needs its group's first and last column.
    for (TTitleGroup& group : groups) group.Rect = GroupRect(header, group.Columns, bandHeight);
    return groups;
}

// Paints each group title once across its columns over the top half of the header, whose own
// sections (sorting marks included) keep showing the lower level beneath. It lies over the
// header's viewport as a sibling, so the viewport's scrolling does not carry it along.
class TTitleBand : public QWidget {
public:
    explicit TTitleBand(TjtDBGrid& grid) : QWidget(grid.horizontalHeader()), m_grid(grid) {
        // Mouse events pass through to the header beneath, so sorting and resizing keep working.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QHeaderView* header = grid.horizontalHeader();
        // The filter watches the header itself; its resize and show events re-place the band over
        // the viewport.
        header->installEventFilter(this);
        const auto place = [this] { Place(); };
        connect(header, &QHeaderView::sectionResized, this, place);
        connect(header, &QHeaderView::sectionMoved, this, place);
        connect(header, &QHeaderView::geometriesChanged, this, place);
        connect(header, &QHeaderView::sectionCountChanged, this, place);
        // Scrolling moves the sections without resizing anything, so the scroll bar must also
        // re-place and repaint the band.
        connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, this, place);
        Place();
    }

    // The groups take the top half of the band's height, leaving the lower half to the header's
    // own section text.
    QList<TTitleGroup> Groups() const { return GroupsOf(m_grid, height() / 2); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) Place();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (const TTitleGroup& group : Groups()) {
            // Shrinking by one pixel keeps the right and bottom border lines inside the group's
            // rect.
            const QRect cell = group.Rect.adjusted(0, 0, -1, -1);
            painter.fillRect(cell, palette().button());
            painter.setPen(palette().mid().color());
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.setPen(palette().buttonText().color());
            painter.drawText(cell, Qt::AlignCenter, group.Title);
        }
    }

private:
    void Place() {
        // The band covers just the header's viewport; raise keeps it above the viewport, its
        // sibling.
        setGeometry(m_grid.horizontalHeader()->viewport()->geometry());
        raise();
        update();
    }

    TjtDBGrid& m_grid;
};

} // namespace

TAccidentCountFrm::TAccidentCountFrm(QWidget* parent)
    : TListFrm(parent, TjtDBGrid::GridKind::DBGrid) {
    setWindowTitle(QStringLiteral("事故分析"));
    setObjectName(QStringLiteral("AccidentCountFrm"));
    Grid()->SetEditable(false);
    SetRows(m_result.DataSet(), kLayout);
    m_band = new TTitleBand(*Grid());
    SetSearchPanel(CreateDatePanel(), [this] { SearchClick(); }, [this] { ResetClick(); });
    SetPrinting(kReportGroup, {&m_result.DataSet(), &m_where.DataSet()});
    // The analysis has no commands of its own: its menu bar keeps only 视图.
    FinishWindow();
    // The start is set after FinishWindow and the inputs refreshed from the conditions, so the
    // first search below already uses it. The end is left unset.
    m_where.AccDate1Fld->SetAsDateTime(QDateTime(QDate(QDate::currentDate().year(), 1, 1), QTime(0, 0)));
    ConditionSource().Refresh();
    SearchClick();
}

TAccidentCountFrm::~TAccidentCountFrm() = default;

QList<TTitleGroup> TAccidentCountFrm::TitleGroups() const {
    // The constructor creates m_band as a TTitleBand, so the cast holds.
    return static_cast<TTitleBand*>(m_band)->Groups();
}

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
    // RunSearch is handed the count over the current conditions.
    RunSearch([this] { m_result.Count(m_where); });
}

void TAccidentCountFrm::ResetClick() {
    ResetConditions();
}
