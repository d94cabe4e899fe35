#pragma once

#include <QList>

#include <functional>

class DataSet;
class QAction;
class QWidget;

// What a printing window hands the report: its report group and its data sets, "d0" first.
struct TPrintDeclaration {
    int Group = 0;
    QList<DataSet*> DataSets;
};

// The printing entry point, installed by the report library at start-up. Until then no
// window shows "打印".
class TPrinting {
public:
    using Handler = std::function<void(const TPrintDeclaration&, QWidget* owner)>;
    static void SetHandler(Handler handler);
    static bool Installed();
    static void Print(const TPrintDeclaration& declaration, QWidget* owner);
    // "打印" for a window's bars: visible only while the entry point is installed.
    static QAction* NewAction(QWidget* owner, const TPrintDeclaration& declaration,
                              const QString& hint = QString());
};
