#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class DataSet;
class QAction;
class QWidget;

// What a printing window hands the report: its report group and its data sets, "d0" first.
struct TPrintDeclaration {
    TPrintDeclaration() = default;
    TPrintDeclaration(int group, QList<DataSet*> dataSets) : Group(group), DataSets(std::move(dataSets)) {}

    int Group = 0;
    QList<DataSet*> DataSets;
    // Run just before printing, for data sets that are read only when they are printed.
    std::function<void()> Prepare;
    // A picture for a row of d0 ({{{Photo}}} in a template): the image file's bytes, empty for none.
    std::function<QByteArray(int row)> RowPhoto;
    // d0's fields as the window's grid shows them, in its column order; unset: the fields
    // the data set marks visible.
    std::function<QList<int>()> ShownFields;
};

// The report group of the asset labels printed from the ledger.
constexpr int kAssetLabelGroup = 200;

// A template as the print menus list it.
struct TReportTitle {
    int Id = 0;
    QString Title;
};

// The printing entry points, installed by the report library at start-up. Until then no
// window shows "打印".
class TPrinting {
public:
    // Opens the report list of the declaration's group.
    using Handler = std::function<void(const TPrintDeclaration&, QWidget* owner)>;
    // Previews one template directly.
    using PreviewHandler = std::function<void(const TPrintDeclaration&, int reportId, QWidget* owner)>;
    using TitlesHandler = std::function<QList<TReportTitle>(int group)>;

    static void SetHandler(Handler handler);
    static void SetPreviewHandler(PreviewHandler handler);
    static void SetTitlesHandler(TitlesHandler handler);
    static bool Installed();
    static void Print(const TPrintDeclaration& declaration, QWidget* owner);
    static void Preview(const TPrintDeclaration& declaration, int reportId, QWidget* owner);
    // The templates of a group by title; empty while no report library is installed.
    static QList<TReportTitle> Titles(int group);
    // "打印" for a window's bars: visible only while the entry point is installed.
    static QAction* NewAction(QWidget* owner, const TPrintDeclaration& declaration,
                              const QString& hint = QString());
};
