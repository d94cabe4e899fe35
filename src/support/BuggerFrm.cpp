/*
 * Builds the error-report dialog and its text. Report, installed as the application's error
 * handler, creates the dialog over the active window. The constructor fills a fixed-width memo
 * with ReportLines: product, OS, company, active window and focus widget, the exception and the
 * time, then the questions for the user. OsDescription is chosen at build time between the Windows
 * name table and Qt's system info. accept sends the edited memo with SendToMaker and closes only
 * when the text arrived.
 */
#include "BuggerFrm.h"

#include "Httper.h"
#include "ProductInfo.h"
#include "admin/Company.h"
#include "data/jtLib.h"
#include "platform/Format.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QOperatingSystemVersion>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// No window may be active and no widget focused when the error occurs, so a null object gives an
// empty name.
QString NameOf(const QObject* object) {
    return object ? object->objectName() : QString();
}

} // namespace

TBuggerFrm::TBuggerFrm(const QString& className, const QString& message, QWidget* parent)
    : TADlgFrm(parent) {
    setObjectName(QStringLiteral("BuggerFrm"));
    setWindowTitle(QStringLiteral("错误与缺陷报告"));
    const QStringList lines = ReportLines(className, message);
    Memo1 = new QPlainTextEdit(Body());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The labels line up only in a fixed-width font.
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    resize(640, 560);
}

QString TBuggerFrm::WindowsName(int platform, int major, int minor) {
    if (platform == 0) return QStringLiteral("Windows 3.1");
    if (platform == 1) {
        // In the 9x family only major 4 is known. Within it, minor 0, 10 and 90 name a release,
        // and any other minor is the generic series.
        if (major != 4) return QStringLiteral("Unknown Win32 flatform");
        switch (minor) {
        case 0: return QStringLiteral("Windows 95");
        case 10: return QStringLiteral("Windows 98");
        case 90: return QStringLiteral("Windows ME");
        default: return QStringLiteral("Windows 9x Series");
        }
    }
    // A platform other than 0, 1 or 2 gives an empty name.
    if (platform != 2) return QString();
    switch (major) {
    case 3:
        return minor == 51 ? QStringLiteral("Windows NT 3.51") : QStringLiteral("Unknown WinNT 3 flatform");
    case 4: return minor == 0 ? QStringLiteral("Windows NT 4.0") : QStringLiteral("Unknown WinNT 4 flatform");
    case 5:
        if (minor == 0) return QStringLiteral("Windows 2000");
        // Within major 5, minor 0 is 2000, minor 1 is XP, and any other minor is Server 2003.
        return minor == 1 ? QStringLiteral("Windows XP") : QStringLiteral("Windows Server 2003");
    case 6: return minor == 0 ? QStringLiteral("Windows LongHorn") : QStringLiteral("Windows .Net Server");
    // Any NT major outside 3 to 6 falls here. OsDescription passes platform 2 with the running
    // major version, so a major of 10 gives this text.
    default: return QStringLiteral("Unknown WinNT flatform");
    }
}

QString TBuggerFrm::WindowsDescription(int platform, int major, int minor, int build,
                                       const QString& servicePack) {
    // For example, (2, 5, 1, 2600, empty) gives "Windows XP Version 5.1 Build 2600." with the
    // empty service pack after the final dot.
    return Format(QStringLiteral("%s Version %d.%d Build %d.%s"),
                  {WindowsName(platform, major, minor), major, minor, build, servicePack});
}

QString TBuggerFrm::OsDescription() {
#ifdef Q_OS_WIN
    const QOperatingSystemVersion version = QOperatingSystemVersion::current();
    // Qt reports a negative major when the version is unknown.
    if (version.majorVersion() < 0) return QStringLiteral("Unknown");
    // The micro version serves as the build, and no service pack is given.
    return WindowsDescription(2, version.majorVersion(), version.minorVersion(), version.microVersion(),
                              QString());
#else
    const QString name = QSysInfo::prettyProductName();
    if (name.isEmpty()) return QStringLiteral("Unknown");
    QString kernel = QSysInfo::kernelType();
    // The kernel type's first letter is upper-cased, so "linux" becomes "Linux", giving "name,
    // Linux kernel-version".
    if (!kernel.isEmpty()) kernel[0] = kernel[0].toUpper();
    return QStringLiteral("%1, %2 %3").arg(name, kernel, QSysInfo::kernelVersion());
#endif
}

QStringList TBuggerFrm::ReportLines(const QString& className, const QString& message) {
    // The same 41-character width is used for both separators.
    const QString equals = StringOfChar(QLatin1Char('='), 41);
    const QString dashes = StringOfChar(QLatin1Char('-'), 41);
    // Labels are padded so that their values start in one column. The questions and contact lines
    // at the end are for the user to answer before sending.
    return {
        QStringLiteral("运行期异常："),
        equals,
        QStringLiteral("ProductName：      ") + ApplicationTitle(),
        QStringLiteral("ProductVersion：   ") + ProductEdition() + QLatin1Char(' '),
        QStringLiteral("OS：               ") + OsDescription(),
        QStringLiteral("CompanyName：      ") + Company.CompanyName,
        QStringLiteral("ActiveForm：       ") + NameOf(QApplication::activeWindow()),
        QStringLiteral("ActiveControl：    ") + NameOf(QApplication::focusWidget()),
        QStringLiteral("ExceptionClass：   ") + className,
        QStringLiteral("ExceptionDescribe：") + message,
        QStringLiteral("ExceptionTime：    ") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
        equals,
        QString(),
        QStringLiteral("请您选择描述以下问题："),
        dashes,
        QStringLiteral("1.出现以异常时,您曾做过哪些操作?"),
        QStringLiteral("2.您认为是什么原因导致此异常的发生?"),
        QStringLiteral("3.此异常是否经常发生,是否有规律性?"),
        QStringLiteral("4.以及其他您需要描述的问题："),
        QString(),
        QStringLiteral("请留下联系方式,以便我们能及时与您联系并请教："),
        dashes,
        QStringLiteral("电话："),
        QStringLiteral("电子邮件："),
        QStringLiteral("QQ："),
        QStringLiteral("MSN："),
    };
}

// Report takes the message first, while the constructor takes the class name first; the two are
// swapped into place here.
void TBuggerFrm::Report(const QString& message, const QString& className) {
    // The active window may be null, in which case the dialog has no parent.
    TBuggerFrm report(className, message, QApplication::activeWindow());
    report.exec();
}

void TBuggerFrm::accept() {
    // A failed send leaves the dialog open with the user's text. SendToMaker has already shown why
    // it failed.
    if (SendToMaker(Memo1->toPlainText(), QStringLiteral("报告成功！我们会尽快处理并与您联系，谢谢！")))
        TADlgFrm::accept();
}
