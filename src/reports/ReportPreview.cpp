/*
 * Shows a job's report in Qt's print preview dialog, with an added export menu. A first document
 * reading at most 200 rows of each data set is laid out at once on the GUI thread. When any active
 * data set has more rows, TLayoutJob lays out the whole report on a background thread, and a 200
 * ms timer swaps it in when done; print and export stay disabled until then. A change of page
 * setup in the dialog restarts both layouts with the printer's layout. When a hook is set,
 * PreviewReport lays out the full report and hands it to the hook without opening a window.
 */
#include "ReportPreview.h"

#include "Rep.h"
#include "ReportDocument.h"
#include "ReportExport.h"
#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// Rows the first pages are made of while the whole report is laid out behind them.
constexpr int kFirstRows = 200;

// Function-static, so the hook exists from its first use regardless of initialisation order.
TPreviewHook& Hook() {
    static TPreviewHook hook;
    return hook;
}

std::unique_ptr<QProgressDialog> NewProgress(const QString& text, int pages, QWidget* owner) {
    auto progress = std::make_unique<QProgressDialog>(text, QStringLiteral("取消"), 0, pages, owner);
    progress->setWindowTitle(ApplicationTitle());
    progress->setWindowModality(Qt::WindowModal);
    // Jobs shorter than 300 ms never show the box.
    progress->setMinimumDuration(300);
    return progress;
}

// Steps a progress box page by page; false once the user has cancelled.
std::function<bool(int)> PageProgress(QProgressDialog& progress) {
    // The box is captured by reference, so it must outlive the returned callback; both callers
    // keep it alive across the call that uses it. Page 0 of 12 reads "第 1 页,共 12 页".
    return [&progress](int page) {
        progress.setValue(page);
        progress.setLabelText(QStringLiteral("正在生成第 %1 页,共 %2 页...").arg(page + 1).arg(progress.maximum()));
        return !progress.wasCanceled();
    };
}

// Page sizes are compared by size rather than name, and margins in millimetres.
bool SameLayout(const QPageLayout& a, const QPageLayout& b) {
    return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation() &&
           a.margins(QPageLayout::Millimeter) == b.margins(QPageLayout::Millimeter);
}

// Null and inactive data sets are ignored; the largest row count decides whether a background
// layout is needed.
int MostRows(const TRep& rep) {
    int most = 0;
    for (const TReportBinding& binding : rep.Input().DataSets)
        if (binding.Data && binding.Data->Active()) most = std::max(most, binding.Data->RecordCount());
    return most;
}

// The whole report laid out on a thread of its own. Text layout keeps the font engines of
// the thread that made it, so that thread stays (idle) while the preview paints from the
// report, and drops the report's documents itself when it is let go. A job let go before its
// layout is done finishes on its own, so closing the preview never waits for it.
class TLayoutJob {
public:
    // The state is shared with the thread's lambda, so the thread keeps it after the job is
    // destroyed. The QThread object deletes itself once it finishes.
    explicit TLayoutJob(std::shared_ptr<TReportDocument> report) : m_state(std::make_shared<State>()) {
        m_state->Report = std::move(report);
        m_thread = QThread::create([state = m_state] { Run(*state); });
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    }
    // Setting Released under the mutex and notifying lets the thread drop the documents. The
    // destructor waits only when layout has finished; otherwise the thread finishes layout on its
    // own, sees Released already set, and releases at once.
    ~TLayoutJob() {
        {
            std::lock_guard lock(m_state->Mutex);
            m_state->Released = true;
        }
        m_state->Wake.notify_all();
        // Painting may have used the report: it must be gone before the preview is.
        if (m_state->LaidOut) m_thread->wait();
    }
    TLayoutJob(const TLayoutJob&) = delete;
    TLayoutJob& operator=(const TLayoutJob&) = delete;

    void Start() { m_thread->start(QThread::LowPriority); }
    bool LaidOut() const { return m_state->LaidOut; }
    const TReportDocument& Report() const { return *m_state->Report; }

private:
    struct State {
        std::shared_ptr<TReportDocument> Report;
        std::atomic<bool> LaidOut{false};
        std::mutex Mutex;
        std::condition_variable Wake;
        bool Released = false;
    };

    static void Run(State& state) {
        state.Report->Layout();
        // Set before taking the lock; the GUI thread polls it through LaidOut() without locking.
        state.LaidOut = true;
        std::unique_lock lock(state.Mutex);
        // The predicate is checked before sleeping, so a release signalled while Layout() was
        // still running is not missed.
        state.Wake.wait(lock, [&state] { return state.Released; });
        state.Report->Release();
    }

    std::shared_ptr<State> m_state;
    QThread* m_thread;
};

// The preview of one job: the first pages at once, the whole report when its layout is done.
class TPreview : public QObject {
public:
    TPreview(TRep& rep, QWidget* owner) : m_rep(rep), m_printer(QPrinter::HighResolution), m_dialog(&m_printer, owner) {
        m_dialog.setWindowTitle(QStringLiteral("打印预览"));
        // Without a window manager to maximise it, it still fills most of the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_dialog.resize(screen->availableSize() * 0.9);
        m_dialog.setWindowState(m_dialog.windowState() | Qt::WindowMaximized);
        // The last action of the dialog's toolbar is taken as its print command, so that it can be
        // disabled until the full report is ready.
        m_bar = m_dialog.findChild<QToolBar*>();
        if (m_bar && !m_bar->actions().isEmpty()) m_print = m_bar->actions().last();
        AddExportMenu();
        QObject::connect(&m_dialog, &QPrintPreviewDialog::paintRequested, this,
                         [this](QPrinter* printer) { PaintRequested(*printer); });
        m_timer.setInterval(200);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { CheckJob(); });
    }

    void Run() {
        Start(std::nullopt);
        // The printer starts with the template's page layout, so the dialog's first paint does not
        // see a differing layout and restart.
        m_printer.setPageLayout(Shown().PageLayout());
        m_dialog.exec();
    }

private:
    // With a finished job, the full report is shown. When complete is true without a job, the data
    // never exceeded kFirstRows, and m_first already is the whole report.
    const TReportDocument& Shown() const { return m_complete && m_job ? m_job->Report() : *m_first; }

    void Start(std::optional<QPageLayout> layout) {
        // The previous job is destroyed first, which releases its documents before new ones are
        // made.
        m_job.reset();
        m_first = std::make_unique<TReportDocument>(m_rep.Content(), m_rep.Input(), kFirstRows);
        if (layout) m_first->SetPageLayout(*layout);
        m_first->Layout();
        // With at most 150 rows the first document is the whole report and no thread starts; with
        // 201 rows a background job starts.
        m_complete = MostRows(m_rep) <= kFirstRows;
        if (!m_complete) {
            auto report = std::make_shared<TReportDocument>(m_rep.Content(), m_rep.Input());
            if (layout) report->SetPageLayout(*layout);
            m_job = std::make_unique<TLayoutJob>(report);
            m_job->Start();
            m_timer.start();
            m_dialog.setWindowTitle(QStringLiteral("打印预览 - 正在排版全部页面,先显示前面几页..."));
        }
        UpdateCommands();
    }

    void CheckJob() {
        // Polled every 200 ms. updatePreview makes the dialog request painting again, this time
        // from the full report.
        if (!m_job || !m_job->LaidOut()) return;
        m_timer.stop();
        m_complete = true;
        UpdateCommands();
        m_dialog.setWindowTitle(QStringLiteral("打印预览"));
        if (auto* widget = m_dialog.findChild<QPrintPreviewWidget*>()) widget->updatePreview();
    }

    // Printing and saving wait for the whole report.
    void UpdateCommands() {
        if (m_print) m_print->setEnabled(m_complete);
        if (m_export) m_export->setEnabled(m_complete);
    }

    void PaintRequested(QPrinter& printer) {
        // When the user has changed the page setup in the dialog, both layouts are redone for the
        // printer's layout before painting.
        if (!SameLayout(printer.pageLayout(), Shown().PageLayout())) Start(printer.pageLayout());
        const TReportDocument& report = Shown();
        auto progress = NewProgress(QStringLiteral("正在生成..."), report.PageCount(), &m_dialog);
        report.Paint(printer, PageProgress(*progress));
    }

    void AddExportMenu() {
        if (!m_bar) return;
        auto* menu = new QMenu(&m_dialog);
        for (const TReportFormatInfo& format : ReportFormats())
            QObject::connect(menu->addAction(format.Caption), &QAction::triggered, this,
                             [this, format] { Export(format); });
        auto* button = new QToolButton(m_bar);
        button->setText(QStringLiteral("导出"));
        button->setToolTip(QStringLiteral("导出为 PDF、图片、ODT、网页或 Excel 文件"));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_bar->addSeparator();
        // The widget's QAction is kept so that UpdateCommands can enable and disable the button
        // with the print command.
        m_export = m_bar->addWidget(button);
    }

    void Export(const TReportFormatInfo& format) {
        const QString fileName = QFileDialog::getSaveFileName(
            &m_dialog, QStringLiteral("导出为%1").arg(format.Caption),
            QDir(ExportDir()).filePath(QStringLiteral("报表.") + format.Extension), format.Filter);
        if (fileName.isEmpty()) return;
        const TReportDocument& report = Shown();
        auto progress = NewProgress(QStringLiteral("正在导出..."), report.PageCount(), &m_dialog);
        try {
            // A stopped export returns false and shows nothing; write failures arrive as
            // Exception.
            if (ExportReport(report, format.Format, fileName, PageProgress(*progress)))
                ShowInfo(QStringLiteral("导出完成:\r\n%1").arg(fileName));
        } catch (const Exception& e) {
            ShowError(e);
        }
    }

    TRep& m_rep;
    QPrinter m_printer;
    QPrintPreviewDialog m_dialog;
    QToolBar* m_bar = nullptr;
    QAction* m_print = nullptr;
    QAction* m_export = nullptr;
    QTimer m_timer;
    std::unique_ptr<TReportDocument> m_first;
    std::unique_ptr<TLayoutJob> m_job;
    bool m_complete = false;
};

} // namespace

TPreviewHook SetPreviewHook(TPreviewHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

bool LayOutWithProgress(TReportDocument& report, QWidget* owner) {
    // A maximum of 0 shows a busy indicator. A minimum duration of 0 and setValue(0) show the box
    // at once.
    auto progress = NewProgress(QStringLiteral("正在排版报表,请稍候..."), 0, owner);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    // User input is excluded so that only painting runs before the blocking Layout(). A cancel
    // click made meanwhile is handled by the second processEvents.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    report.Layout();
    QCoreApplication::processEvents();
    return !progress->wasCanceled();
}

void PreviewReport(TRep& rep, QWidget* owner) {
    if (Hook()) {
        // The hook gets the full report, with no row limit.
        TReportDocument report(rep.Content(), rep.Input());
        report.Layout();
        Hook()(report);
        return;
    }
    TPreview preview(rep, owner);
    preview.Run();
}
