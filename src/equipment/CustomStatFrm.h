#pragma once

#include "ui/Printing.h"
#include "ui/aFrm.h"

#include <memory>

class DataSet;
class QAction;
class QChart;
class QChartView;
class QListWidget;
class QPagedPaintDevice;
class QTabWidget;
class QToolButton;
class TCustomCountSet;
class TjtDBGrid;

// A statistics window: the columns to group by on the left, the groups as a pie chart and as a
// list on the right. Frees itself when closed.
class TCustomStatFrm : public TaFrm {
    Q_OBJECT
public:
    void SetSourceSet(DataSet* source);

    TCustomCountSet& Counts() const { return *m_counts; }
    QListWidget* Labels() const { return m_labels; }
    QTabWidget* Pages() const { return m_pages; }
    TjtDBGrid* Grid() const { return m_grid; }
    QChart* Chart() const { return m_chart; }
    // The groups as the report gets them: d0 the list's rows.
    const TPrintDeclaration& Printing() const { return m_printing; }
    // "打印图片" and "打印..." in the grid's menu; null without the report library.
    QAction* PrintChartAction() const { return m_printChart; }
    QAction* PrintAction() const { return m_print; }

    // Draws the pie chart on the device's page, as large as fits, keeping its proportions.
    void RenderChart(QPagedPaintDevice& device);
    // Asks for the printer, then prints the pie chart.
    void PrintChartClick();

    // More groups than this share one slice, "其他", so the chart stays legible and quick.
    static constexpr int MaxSlices = 20;

protected:
    TCustomStatFrm(std::unique_ptr<TCustomCountSet> counts, int layoutId, int reportGroup,
                   const QString& caption, QWidget* parent);
    ~TCustomStatFrm() override;

private:
    void LabelChosen();
    void PageShown();
    void DrawChart();
    void AddPrintCommands();

    std::unique_ptr<TCustomCountSet> m_counts;
    QListWidget* m_labels;
    QTabWidget* m_pages;
    TjtDBGrid* m_grid;
    QChart* m_chart;
    QChartView* m_chartView;
    bool m_chartStale = false;
    TPrintDeclaration m_printing;
    QAction* m_printChart = nullptr;
    QAction* m_print = nullptr;
};

// "设备统计": the equipment the ledger shows.
class TEqiStatFrm : public TCustomStatFrm {
    Q_OBJECT
public:
    explicit TEqiStatFrm(QWidget* parent = nullptr);
};

// "附件统计": the accessories the accessory list shows.
class TAcsStatFrm : public TCustomStatFrm {
    Q_OBJECT
public:
    explicit TAcsStatFrm(QWidget* parent = nullptr);
};
