#pragma once

#include "ui/ADlgFrm.h"

class QPlainTextEdit;

// "错误与缺陷报告": an unexpected error's report, which the user completes and sends to the
// maker. A report that could not be sent keeps the window open with the user's text.
class TBuggerFrm : public TADlgFrm {
    Q_OBJECT
public:
    TBuggerFrm(const QString& className, const QString& message, QWidget* parent = nullptr);

    // The report's lines as the window starts with them.
    static QStringList ReportLines(const QString& className, const QString& message);
    // The operating system: on Windows its version's name from the Windows table, elsewhere
    // "pretty name, kernel version"; "Unknown" when it cannot be told.
    static QString OsDescription();
    // A Windows version's name by platform kind (0 Win32s, 1 the 9x family, 2 the NT family).
    static QString WindowsName(int platform, int major, int minor);
    static QString WindowsDescription(int platform, int major, int minor, int build,
                                      const QString& servicePack);
    // The application-wide error handler's Yes: the report, shown modally.
    static void Report(const QString& message, const QString& className);

    QPlainTextEdit* Memo() const { return Memo1; }

    void accept() override;

private:
    QPlainTextEdit* Memo1;
};
