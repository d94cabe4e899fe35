/*
 * Sends one GET or URL-encoded form POST through a network manager made for that call, with
 * proxies off, and blocks until the reply ends. Await owns the started reply and runs a local
 * event loop until the finished signal or a single-shot timer that aborts the reply, then reports
 * the outcome as a bool with the reason in error.
 */
#include "HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace {

bool Await(QNetworkReply* started, const QUrl& url, int timeoutMs, QByteArray* body, QString* error) {
    // Owned here, so the reply is deleted on every return from Await while the caller's manager
    // still exists.
    std::unique_ptr<QNetworkReply> reply(started);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    timer.start(timeoutMs);
    // A reply that is already finished would never signal again, and the loop would then only end
    // by the timer.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString reason;
    // The timeout is tested first: the abort also sets a reply error whose text would otherwise
    // hide the cause.
    if (timedOut)
        reason = QStringLiteral("连接超时 (%1 ms): %2").arg(timeoutMs).arg(url.toString());
    else if (reply->error() != QNetworkReply::NoError)
        reason = reply->errorString();
    else if (status >= 400)
        reason = QStringLiteral("HTTP %1").arg(status);
    if (!reason.isEmpty()) {
        if (error) *error = reason;
        return false;
    }
    if (body) *body = reply->readAll();
    return true;
}

} // namespace

bool HttpGet(const QUrl& url, int timeoutMs, QByteArray* body, QString* error) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    return Await(manager.get(QNetworkRequest(url)), url, timeoutMs, body, error);
}

bool HttpPostForm(const QUrl& url, const QByteArray& form, int timeoutMs, QByteArray* body,
                  QString* error) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    return Await(manager.post(request, form), url, timeoutMs, body, error);
}
