/*
 * Implements the form post and the feedback settings. SendToMaker reloads TFeedbackSettings from
 * cfg.ini in the data folder on each call. It posts the text as one Data field through
 * HttpPostForm, then shows the user the outcome. SendFailureText reloads the settings again to get
 * the contact line.
 */
#include "Httper.h"

#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QUrl>

namespace {

const QString kSection = QStringLiteral("feedback");

} // namespace

QByteArray THttper::EncodeForm(const QStringList& fields) {
    QByteArrayList pairs;
    for (const QString& field : fields) {
        // Only the first '=' splits, so the value may itself contain '='. A field without any '='
        // becomes a name with an empty value.
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? field : field.left(equals);
        const QString value = equals < 0 ? QString() : field.mid(equals + 1);
        // For example, "Data=a=b c" encodes as "Data=a%3Db%20c".
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    }
    return pairs.join('&');
}

bool THttper::Post(const QString& url, QString* response) const {
    QByteArray body;
    const bool arrived = HttpPostForm(QUrl(url), EncodeForm(m_fields), TimeoutMs, &body);
    // A post that did not arrive gives an empty text, so the caller can tell no answer from a
    // refusal.
    const QString text = arrived ? QString::fromUtf8(body) : QString();
    if (response) *response = text;
    // Success is the exact text "ok". "OK" or "ok" followed by a newline counts as failure.
    return text == QLatin1String("ok");
}

TFeedbackSettings TFeedbackSettings::Load() {
    const IniFile ini(QDir(DataDir()).filePath(QStringLiteral("cfg.ini")));
    TFeedbackSettings settings;
    // The Url is trimmed, so a value made only of spaces counts as not set up.
    settings.Url = ini.ReadString(kSection, QStringLiteral("Url")).trimmed();
    settings.Website = ini.ReadString(kSection, QStringLiteral("Website"),
                                      QStringLiteral("https://www.lanyue-soft.com/"));
    settings.Mail =
        ini.ReadString(kSection, QStringLiteral("Mail"), QStringLiteral("support@lanyue-soft.com"));
    // The default contact line is built from Mail, so Mail must be read before it.
    settings.Contact = ini.ReadString(kSection, QStringLiteral("Contact"),
                                      QStringLiteral("联系(电子邮件 %1).").arg(settings.Mail));
    return settings;
}

QString SendFailureText() {
    return QStringLiteral("对不起,发送失败,请检查网络后重试,如果仍不成功请与我们") +
           TFeedbackSettings::Load().Contact;
}

bool SendToMaker(const QString& text, const QString& thanks) {
    const TFeedbackSettings settings = TFeedbackSettings::Load();
    // Without an endpoint nothing is posted. The user gets a setup notice, and the result is
    // false.
    if (settings.Url.isEmpty()) {
        ShowMessage(QStringLiteral("在线反馈尚未设置:请在 cfg.ini 的 [feedback] 节中用 Url 填写反馈地址."),
                    QMessageBox::Warning, QMessageBox::Ok);
        return false;
    }
    THttper httper;
    httper.Fields().append(QStringLiteral("Data=") + text);
    QString response;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool sent = httper.Post(settings.Url, &response);
    QApplication::restoreOverrideCursor();
    if (sent)
        ShowInfo(thanks);
    else
        ShowMessage(response.isEmpty() ? SendFailureText() : response, QMessageBox::Warning, QMessageBox::Ok);
    return sent;
}
