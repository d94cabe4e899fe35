/*
 * The application object catches the exceptions that escape event delivery, shows them in a
 * critical box and, on Yes, hands them to a report hook that start-up installs; it also loads Qt's
 * Chinese texts. notify is the single catch point; ShowException builds its text with
 * ExceptionText and calls the hook.
 */
#include "Application.h"

#include "data/jtLib.h"
#include "platform/Exceptions.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <typeinfo>

namespace {

// A function-local static, so the hook exists before any SetErrorReport; it stays empty until one
// is installed.
TApplication::ErrorReport& ErrorReportHook() {
    static TApplication::ErrorReport report;
    return report;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationDisplayName(QStringLiteral("澜岳设备管理系统"));
}

QString TApplication::ExceptionText(const QString& message) {
    return QStringLiteral("\r\n非常抱歉,系统遇到如下异常:\r\n\r\n") + message +
           QStringLiteral("\r\n\r\n您可以点击\"是\"将此问题作为Bug发送到我们的网站上!") +
           QStringLiteral("\r\n\r\n如需帮助,请联系澜岳软件技术支持: 电子邮件 support@lanyue-soft.com,"
                          "或在程序的\"帮助\"菜单中查看常见问题.");
}

bool TApplication::UseChineseTexts(const QString& folder) {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Loading again replaces the texts loaded before.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // If neither file loads, unique_ptr deletes the translator on return.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // "qt" gathers every module's texts; some installations carry only qtbase's.
    for (const QString& name : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        // The first name that loads wins; the result of installTranslator becomes the return
        // value.
        if (!translator->load(chinese, name, QStringLiteral("_"), from)) continue;
        installed = translator.release();
        return QCoreApplication::installTranslator(installed);
    }
    return false;
}

void TApplication::SetErrorReport(ErrorReport report) {
    ErrorReportHook() = std::move(report);
}

void TApplication::ShowException(const QString& message, const QString& className) {
    const auto answer =
        ShowMessage(ExceptionText(message), QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No);
    // The report runs only on Yes and only once a hook has been installed.
    if (answer == QMessageBox::Yes && ErrorReportHook()) ErrorReportHook()(message, className);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        ShowException(e.Message(), QString::fromLatin1(typeid(e).name()));
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()), QString::fromLatin1(typeid(e).name()));
    }
    // False tells Qt the event was not handled; the program keeps running.
    return false;
}
