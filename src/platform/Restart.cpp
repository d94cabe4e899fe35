/*
 * Starts a detached copy of the executable with this process's arguments, less the program name,
 * and asks the application to quit; a non-empty hook set through SetRestartHook replaces both
 * steps.
 */
#include "Restart.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace {

TRestartHook& Hook() {
    static TRestartHook hook;
    return hook;
}

} // namespace

void SetRestartHook(TRestartHook hook) {
    Hook() = std::move(hook);
}

void RestartProgram() {
    if (const TRestartHook& hook = Hook()) {
        hook();
        return;
    }
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments);
    QCoreApplication::quit();
}
