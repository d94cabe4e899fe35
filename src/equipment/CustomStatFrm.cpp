/*
 * Shows a count set's groups for a chosen column as a list and as a pie chart, and prints them.
 * SetSourceSet fills the column list. Choosing a column regroups through TCustomCountSet::Count,
 * and the grid shows the result at once. The chart is only marked stale and is built when its tab
 * is shown or it is printed. The two subclasses only choose the count set, layout, report group
 * and caption.
 */
#include "CustomStatFrm.h"

#include "AcsCountSet.h"
#include "EqiCountSet.h"
#include "ui/ListParts.h"
#include "ui/jtDBGrid.h"
#include "ui/jtPopupMenu.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLegend>
#include <QListWidget>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// The chart is laid out at this size for the printer, whatever its size on the screen.
constexpr QSizeF kPrintedChart(900, 600);

// The groups as slices: all of them in list order when they fit; else the largest (ties in list
// order) and "其他" adding up the rest, within the same number of slices.
QList<QPieSlice*> Slices(const DataSet& result, int item, int count) {
    const int rows = result.RecordCount();
    std::vector<double> values(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        values[size_t(row)] = result.ValueAt(row, count).toDouble();
    std::vector<int> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    // With MaxSlices 20, 20 rows give 20 slices in list order. 25 rows give the 19 largest, sorted
    // by size, and one "其他" adding up the other 6, again 20 slices.
    const bool fits = rows <= TCustomStatFrm::MaxSlices;
    const auto shown = order.begin() + (fits ? rows : TCustomStatFrm::MaxSlices - 1);
    // Ties go to the earlier row, so equal counts come out in list order and the split is the same
    // on every run.
    const auto larger = [&values](int a, int b) {
        return values[size_t(a)] > values[size_t(b)] ||
               (values[size_t(a)] == values[size_t(b)] && a < b);
    };
    // Only the first MaxSlices - 1 places are sorted; the rest stay unordered, since they are only
    // added up.
    if (!fits) std::partial_sort(order.begin(), shown, order.end(), larger);
    QList<QPieSlice*> slices;
    for (auto row = order.begin(); row != shown; ++row)
        slices.append(new QPieSlice(result.ValueAt(*row, item).toString(), values[size_t(*row)]));
    const auto add = [&values](double sum, int row) { return sum + values[size_t(row)]; };
    if (!fits)
        slices.append(
            new QPieSlice(QStringLiteral("其他"), std::accumulate(shown, order.end(), 0.0, add)));
    return slices;
}

} // namespace

TCustomStatFrm::TCustomStatFrm(std::unique_ptr<TCustomCountSet> counts, int layoutId, int reportGroup,
                               const QString& caption, QWidget* parent)
    : TaFrm(parent), m_counts(std::move(counts)), m_labels(new QListWidget(this)),
      m_pages(new QTabWidget(this)), m_grid(new TjtDBGrid(this)), m_chart(new QChart),
      m_chartView(new QChartView(m_chart, this)) {
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 520);
    // The grid and the report both read the count set's result rows, which Count reloads, so
    // neither is rebound after a regroup.
    m_grid->SetDataSet(&m_counts->DataSet());
    m_grid->SetLayoutId(layoutId);
    m_grid->SumFooter(QStringLiteral("Cnt"));
    m_printing.Group = reportGroup;
    m_printing.DataSets = {&m_counts->DataSet()};
    AddPrintCommands();
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    m_pages->addTab(m_chartView, QStringLiteral("图解式"));
    m_pages->addTab(m_grid, QStringLiteral("列表式"));
    // The list is the page seen first, so no slices are made until the chart tab is opened.
    m_pages->setCurrentWidget(m_grid);

    auto* menuButton = new QToolButton(this);
    menuButton->setText(QStringLiteral("功能▼"));
    connect(menuButton, &QToolButton::clicked, m_grid, &TjtDBGrid::PopupButtonClick);
    auto* right = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(menuButton);
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(closeButton);
    right->addLayout(buttons);
    right->addWidget(m_pages, 1);
    auto* layout = new QHBoxLayout(this);
    m_labels->setFixedWidth(150);
    layout->addWidget(m_labels);
    layout->addLayout(right, 1);
    connect(m_labels, &QListWidget::currentRowChanged, this, &TCustomStatFrm::LabelChosen);
    connect(m_pages, &QTabWidget::currentChanged, this, &TCustomStatFrm::PageShown);
}

TCustomStatFrm::~TCustomStatFrm() = default;

void TCustomStatFrm::SetSourceSet(DataSet* source) {
    m_counts->SetSourceSet(source);
    QStringList labels;
    m_counts->GroupLabels(labels);
    // Clearing the list may emit currentRowChanged with no current item, which LabelChosen
    // ignores.
    m_labels->clear();
    m_labels->addItems(labels);
    if (!labels.isEmpty())
        m_labels->setCurrentRow(std::max(0, int(labels.indexOf(m_counts->StartLabel()))));
}

// The slices are made only when the chart is looked at; the list alone stays quick to regroup.
void TCustomStatFrm::LabelChosen() {
    const QListWidgetItem* item = m_labels->currentItem();
    if (!item) return;
    m_counts->Count(item->text());
    // The old series is dropped and the title set at once, so the chart never pairs the new column
    // with the previous column's slices.
    m_chart->removeAllSeries();
    m_chart->setTitle(item->text());
    m_chartStale = true;
    PageShown();
}

void TCustomStatFrm::PageShown() {
    if (m_pages->currentWidget() == m_chartView && m_chartStale) DrawChart();
}

// Filled before it joins the chart, in one append, so the slices are laid out once.
void TCustomStatFrm::DrawChart() {
    m_chartStale = false;
    auto* series = new QPieSeries;
    series->append(
        Slices(m_counts->DataSet(), m_counts->ItemField->Index(), m_counts->CountField->Index()));
    series->setLabelsVisible(true);
    m_chart->addSeries(series);
    // The slices carry the group names; the legend beside them tells how many and what share.
    for (QLegendMarker* marker : m_chart->legend()->markers(series)) {
        const QPieSlice* slice = static_cast<QPieLegendMarker*>(marker)->slice();
        // A slice of 30 out of 120 rows reads "name  30 (25.0%)"; percentage() is a fraction,
        // hence the factor 100.
        marker->setLabel(QStringLiteral("%1  %2 (%3%)")
                             .arg(slice->label(), QString::number(slice->value()),
                                  QString::number(slice->percentage() * 100, 'f', 1)));
    }
}

// The report library prints the list; the chart goes to the printer as a picture.
void TCustomStatFrm::AddPrintCommands() {
    // Without the report library neither action exists and both accessors stay null.
    if (!TPrinting::Installed()) return;
    m_printChart = NewAction(this, QStringLiteral("打印图片"));
    connect(m_printChart, &QAction::triggered, this, &TCustomStatFrm::PrintChartClick);
    m_print = TPrinting::NewAction(this, m_printing);
    m_print->setText(QStringLiteral("打印..."));
    TjtPopupMenu* menu = m_grid->PopupMenuJt();
    menu->addSeparator();
    menu->addAction(m_printChart);
    menu->addAction(m_print);
}

void TCustomStatFrm::PrintChartClick() {
    // Landscape suits the 3:2 printed chart; a cancelled dialog prints nothing.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    RenderChart(printer);
}

// Slices are made when the chart is first looked at, so a chart never shown is drawn here.
void TCustomStatFrm::RenderChart(QPagedPaintDevice& device) {
    if (m_chartStale) DrawChart();
    const QSizeF shown = m_chart->size();
    m_chart->resize(kPrintedChart);
    // Activating the layout places the legend and the plot for the print size before the scene is
    // rendered.
    if (m_chart->layout()) m_chart->layout()->activate();
    const QRectF page(0, 0, device.width(), device.height());
    // For a page of 10000 by 7000 device units the scale is min(11.11, 11.67) = 11.11, so the
    // chart fills the width at 10000 by 6667, centred across and drawn from the top.
    const qreal scale =
        std::min(page.width() / kPrintedChart.width(), page.height() / kPrintedChart.height());
    QRectF target(QPointF(), kPrintedChart * scale);
    target.moveLeft((page.width() - target.width()) / 2);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    m_chartView->scene()->render(&painter, target, QRectF(m_chart->scenePos(), kPrintedChart));
    // The painter is ended, finishing the page, before the chart goes back to its screen size.
    painter.end();
    m_chart->resize(shown);
}

// Each subclass passes its own count set and fixed layout, report group and caption; the base
// class owns the set.
TEqiStatFrm::TEqiStatFrm(QWidget* parent)
    : TCustomStatFrm(std::make_unique<TEqiCountSet>(), 105, 105, QStringLiteral("设备统计"), parent) {}

TAcsStatFrm::TAcsStatFrm(QWidget* parent)
    : TCustomStatFrm(std::make_unique<TAcsCountSet>(), 108, 107, QStringLiteral("附件统计"), parent) {}
