/*
 * Holds the three printing entry points that the report library installs, each kept in its own
 * function-local static, and forwards calls to them. Print and Preview do nothing while their
 * handler is unset. Otherwise they run the declaration's Prepare first, so data read only for
 * printing is loaded before the handler sees it. Titles gives an empty list without a handler.
 */
#include "Printing.h"

#include "ListParts.h"

#include <QAction>
#include <QWidget>

namespace {

TPrinting::Handler& Current() {
    static TPrinting::Handler handler;
    return handler;
}

TPrinting::PreviewHandler& CurrentPreview() {
    static TPrinting::PreviewHandler handler;
    return handler;
}

TPrinting::TitlesHandler& CurrentTitles() {
    static TPrinting::TitlesHandler handler;
    return handler;
}

} // namespace

void TPrinting::SetHandler(Handler handler) {
    Current() = std::move(handler);
}

void TPrinting::SetPreviewHandler(PreviewHandler handler) {
    CurrentPreview() = std::move(handler);
}

void TPrinting::SetTitlesHandler(TitlesHandler handler) {
    CurrentTitles() = std::move(handler);
}

bool TPrinting::Installed() {
    return bool(Current());
}

void TPrinting::Print(const TPrintDeclaration& declaration, QWidget* owner) {
    const Handler& print = Current();
    // With no handler, Prepare is not run either.
    if (!print) return;
    if (declaration.Prepare) declaration.Prepare();
    print(declaration, owner);
}

void TPrinting::Preview(const TPrintDeclaration& declaration, int reportId, QWidget* owner) {
    const PreviewHandler& preview = CurrentPreview();
    if (!preview) return;
    if (declaration.Prepare) declaration.Prepare();
    preview(declaration, reportId, owner);
}

QList<TReportTitle> TPrinting::Titles(int group) {
    const TitlesHandler& titles = CurrentTitles();
    return titles ? titles(group) : QList<TReportTitle>();
}

QAction* TPrinting::NewAction(QWidget* owner, const TPrintDeclaration& declaration, const QString& hint) {
    // The free NewAction from ListParts, not this class's own.
    QAction* action = ::NewAction(owner, QStringLiteral("打印"), hint);
    // Visibility is decided once, here: a handler set after the action is made does not show it.
    action->setVisible(Installed());
    // The declaration is captured by reference, so it must outlive the action.
    QObject::connect(action, &QAction::triggered, owner, [owner, &declaration] { Print(declaration, owner); });
    return action;
}
