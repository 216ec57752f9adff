// Synchronous fetching on a private event loop.
#include "platform/net/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <mutex>

namespace platform::net {
namespace {

// Qt Network needs an application object; headless callers may not have one.
void EnsureApplication()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance())
            return;
        static int argc = 1;
        static char name[] = "kiv";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    });
}

uint32_t MapError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return kErrorTimeout;
    case QNetworkReply::HostNotFoundError: return kErrorNameNotResolved;
    case QNetworkReply::ConnectionRefusedError: return kErrorCannotConnect;
    case QNetworkReply::RemoteHostClosedError: return kErrorConnectionReset;
    case QNetworkReply::SslHandshakeFailedError: return kErrorSecureFailure;
    case QNetworkReply::ProtocolUnknownError: return kErrorUnrecognizedScheme;
    default: return kErrorInternal;
    }
}

bool FetchFile(const QUrl& url, const FetchRequest& request, FetchReply& reply)
{
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        reply.error = kErrorInvalidUrl;
        reply.errorText = file.errorString().toStdString();
        return false;
    }
    if (static_cast<uint64_t>(file.size()) > request.maxBytes) {
        reply.error = kErrorTooLarge;
        return false;
    }
    const QByteArray data = file.readAll();
    reply.status = 200;
    reply.hasLength = true;
    reply.length = static_cast<uint64_t>(data.size());
    reply.body.assign(data.begin(), data.end());
    return true;
}

}  // namespace

bool Fetch(const FetchRequest& request, FetchReply& reply)
{
    reply = FetchReply();
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(request.url), QUrl::StrictMode);
    if (!url.isValid()) {
        reply.error = kErrorInvalidUrl;
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file"))
        return FetchFile(url, request, reply);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        reply.error = kErrorUnrecognizedScheme;
        return false;
    }

    EnsureApplication();
    QNetworkAccessManager manager;
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));

    std::unique_ptr<QNetworkReply> net(manager.get(req));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { net->abort(); });
    QObject::connect(net.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(net.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (static_cast<uint64_t>(received) > request.maxBytes) {
            tooLarge = true;
            net->abort();
        }
    });
    timer.start(request.timeoutMs);
    if (!net->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    if (tooLarge) {
        reply.error = kErrorTooLarge;
        reply.errorText = "reply larger than allowed";
        return false;
    }
    const QVariant status = net->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (net->error() != QNetworkReply::NoError && !status.isValid()) {
        reply.error = MapError(net->error());
        reply.errorText = net->errorString().toStdString();
        return false;
    }
    reply.status = status.toInt();
    const QVariant length = net->header(QNetworkRequest::ContentLengthHeader);
    reply.hasLength = length.isValid();
    reply.length = length.toULongLong();
    const QByteArray data = net->readAll();
    reply.body.assign(data.begin(), data.end());
    return true;
}

}  // namespace platform::net
