#pragma once

#include <functional>

class QWidget;
class TRep;
class TReportDocument;

// Renders the job's current template over its data sets and shows it in the print preview,
// from which the user prints, sets up the page or exports. Long reports show their progress
// and can be cancelled.
void PreviewReport(TRep& rep, QWidget* owner);

// Lays the report out under a progress box; false when the user cancelled meanwhile.
bool LayOutWithProgress(TReportDocument& report, QWidget* owner);

// Stands in for the preview window: the laid-out report goes to the hook instead. For tests.
using TPreviewHook = std::function<void(const TReportDocument&)>;
TPreviewHook SetPreviewHook(TPreviewHook hook);
