#pragma once

#include <QApplication>

#include <functional>

// The application object: every error that no command caught ends here and is shown with the
// offer to report it; a silent cancellation shows nothing. The program goes on either way.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The handler's text and box; Yes offers the error report.
    static void ShowException(const QString& message, const QString& className);
    static QString ExceptionText(const QString& message);

    // Qt's own texts (message-box buttons, file dialogs, the calendar, input boxes) in Chinese,
    // from Qt's translations in the folder (Qt's own when empty), with a Chinese locale. False
    // when the translations are missing: the program runs on with Qt's English texts.
    static bool UseChineseTexts(const QString& folder = QString());

    // What Yes opens: the error report, given the message and the class name. The report
    // window lives in a library above this one, so start-up installs it.
    using ErrorReport = std::function<void(const QString& message, const QString& className)>;
    static void SetErrorReport(ErrorReport report);
};
