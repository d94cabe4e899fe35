#include "Printing.h"

#include "ListParts.h"

#include <QAction>
#include <QWidget>

namespace {

TPrinting::Handler& Current() {
    static TPrinting::Handler handler;
    return handler;
}

} // namespace

void TPrinting::SetHandler(Handler handler) {
    Current() = std::move(handler);
}

bool TPrinting::Installed() {
    return bool(Current());
}

void TPrinting::Print(const TPrintDeclaration& declaration, QWidget* owner) {
    if (const Handler& print = Current()) print(declaration, owner);
}

QAction* TPrinting::NewAction(QWidget* owner, const TPrintDeclaration& declaration, const QString& hint) {
    QAction* action = ::NewAction(owner, QStringLiteral("打印"), hint);
    action->setVisible(Installed());
    QObject::connect(action, &QAction::triggered, owner, [owner, &declaration] { Print(declaration, owner); });
    return action;
}
