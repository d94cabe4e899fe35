#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TReportDocument;

// The forms a report can be saved in from its preview.
enum class TReportFormat { Pdf, Png, Jpeg, Odt, Html, Xlsx };

struct TReportFormatInfo {
    TReportFormat Format;
    QString Caption;     // the preview's menu entry
    QString Filter;      // the file dialog's filter
    QString Extension;
};
const QList<TReportFormatInfo>& ReportFormats();

// Writes the report; the pictures of a report of several pages go one file a page, numbered
// after the name ("报表_1.png", …). progress(page) as for painting. Raises Exception with a
// Chinese message when the file cannot be written; false when stopped.
bool ExportReport(const TReportDocument& report, TReportFormat format, const QString& fileName,
                  const std::function<bool(int page)>& progress = {});

// The files ExportReport writes for the picture forms.
QStringList PageImageFiles(const QString& fileName, int pages);
// The texts of the report's tables, row by row, one empty row between tables.
QList<QStringList> ReportTableRows(const TReportDocument& report);
