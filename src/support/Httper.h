#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Posts form fields ("name=value" lines) to the maker's feedback endpoint. Only a body of
// exactly "ok" is success; a failure of the client (no network, refused connection, an error
// status, the timeout) is a failed post with an empty response, never an exception.
class THttper {
public:
    static constexpr int TimeoutMs = 15000;

    QStringList& Fields() { return m_fields; }
    bool Post(const QString& url, QString* response = nullptr) const;
    // The fields as an application/x-www-form-urlencoded body.
    static QByteArray EncodeForm(const QStringList& fields);

private:
    QStringList m_fields;
};

// Where reports go and whom to contact: section [feedback] of cfg.ini (keys Url, Website,
// Mail, Contact). Without Url nothing can be sent.
struct TFeedbackSettings {
    QString Url;
    QString Website;
    QString Mail;
    QString Contact;

    static TFeedbackSettings Load();
};

// The message after a failed post that brought no answer from the server.
QString SendFailureText();
// Posts the text as the field "Data" under the busy cursor and shows the outcome: thanks on
// success, the server's answer or the failure text otherwise, and a notice when no endpoint
// is set up. True only when the maker received it.
bool SendToMaker(const QString& text, const QString& thanks);
