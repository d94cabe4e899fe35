#pragma once

#include <functional>
#include <memory>

class QWidget;
class TRep;
class TReportDocument;

// Renders the job's current template over its data sets and shows it in the print preview,
// from which the user prints, sets up the page or exports. Long reports show their progress
// and can be cancelled.
void PreviewReport(TRep& rep, QWidget* owner);

// Lays the report out on another thread while a progress box runs; false when the user
// cancelled (the document is then left to the thread and dropped when it ends).
bool LayOutWithProgress(const std::shared_ptr<TReportDocument>& report, QWidget* owner);

// Stands in for the preview window: the laid-out report goes to the hook instead. For tests.
using TPreviewHook = std::function<void(const TReportDocument&)>;
TPreviewHook SetPreviewHook(TPreviewHook hook);
