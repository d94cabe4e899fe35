#include "ReportPreview.h"

#include "Rep.h"
#include "ReportDocument.h"
#include "ReportExport.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/AppPaths.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>

namespace {

TPreviewHook& Hook() {
    static TPreviewHook hook;
    return hook;
}

std::unique_ptr<QProgressDialog> NewProgress(const QString& text, int pages, QWidget* owner) {
    auto progress = std::make_unique<QProgressDialog>(text, QStringLiteral("取消"), 0, pages, owner);
    progress->setWindowTitle(ApplicationTitle());
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    return progress;
}

// Steps a progress box page by page; false once the user has cancelled.
std::function<bool(int)> PageProgress(QProgressDialog& progress) {
    return [&progress](int page) {
        progress.setValue(page);
        progress.setLabelText(QStringLiteral("正在生成第 %1 页,共 %2 页...").arg(page + 1).arg(progress.maximum()));
        return !progress.wasCanceled();
    };
}

void Export(const TReportDocument& report, const TReportFormatInfo& format, QWidget* owner) {
    const QString fileName = QFileDialog::getSaveFileName(
        owner, QStringLiteral("导出为%1").arg(format.Caption),
        QDir(ExportDir()).filePath(QStringLiteral("报表.") + format.Extension), format.Filter);
    if (fileName.isEmpty()) return;
    auto progress = NewProgress(QStringLiteral("正在导出..."), report.PageCount(), owner);
    try {
        if (ExportReport(report, format.Format, fileName, PageProgress(*progress)))
            ShowInfo(QStringLiteral("导出完成:\r\n%1").arg(fileName));
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void AddExportMenu(QPrintPreviewDialog& dialog, const TReportDocument& report) {
    auto* bar = dialog.findChild<QToolBar*>();
    if (!bar) return;
    auto* menu = new QMenu(&dialog);
    for (const TReportFormatInfo& format : ReportFormats())
        QObject::connect(menu->addAction(format.Caption), &QAction::triggered, &dialog,
                         [&report, format, &dialog] { Export(report, format, &dialog); });
    auto* button = new QToolButton(bar);
    button->setText(QStringLiteral("导出"));
    button->setToolTip(QStringLiteral("导出为 PDF、图片、ODT、网页或 Excel 文件"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addSeparator();
    bar->addWidget(button);
}

void ShowPreview(const TReportDocument& report, QWidget* owner) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.PageLayout());
    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&report, &dialog](QPrinter* target) {
        auto progress = NewProgress(QStringLiteral("正在生成..."), report.PageCount(), &dialog);
        report.Paint(*target, PageProgress(*progress));
    });
    AddExportMenu(dialog, report);
    dialog.exec();
}

} // namespace

TPreviewHook SetPreviewHook(TPreviewHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

bool LayOutWithProgress(TReportDocument& report, QWidget* owner) {
    // Text layout stays on this thread: the font engines it caches belong to the thread that
    // made them. The box is up before the long step and can stop the job after it.
    auto progress = NewProgress(QStringLiteral("正在排版报表,请稍候..."), 0, owner);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    report.Layout();
    QCoreApplication::processEvents();
    return !progress->wasCanceled();
}

void PreviewReport(TRep& rep, QWidget* owner) {
    TReportDocument report(rep.Content(), rep.Input());
    if (!LayOutWithProgress(report, owner)) return;
    if (Hook()) {
        Hook()(report);
        return;
    }
    ShowPreview(report, owner);
}
