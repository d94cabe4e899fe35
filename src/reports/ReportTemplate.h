#pragma once

// The template format: HTML with Mustache tags. A template may carry
//   {{!page size=A4 orientation=portrait margins=15,15,15,15}}   page size, orientation, margins (mm)
//   <!--header-->…<!--/header-->   and   <!--footer-->…<!--/footer-->   drawn on every page,
// where {{Page}} and {{Pages}} are the page number and count. Everything else is the body.

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

struct TReportPageSetup {
    QPageSize::PageSizeId Size = QPageSize::A4;
    // A size of its own in millimetres (labels: size=50x30); empty for the named size.
    QSizeF Custom;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF Margins{15, 15, 15, 15};  // left, top, right, bottom in millimetres

    QPageLayout Layout() const;
    // The page line a template starts with.
    QString Line() const;
};

struct TReportParts {
    QString Header;
    QString Body;
    QString Footer;
    TReportPageSetup Page;
};

// Splits a template into its page setup, header, footer and body.
TReportParts SplitTemplate(const QString& content);

// Where {{Page}} and {{Pages}} stand once the header and footer have been through Mustache;
// the numbers go in page by page.
extern const QString kPageMark;
extern const QString kPagesMark;
QString WithPageMarks(const QString& text);
QString WithPageNumbers(const QString& text, int page, int pages);
