/*
 * Sends each catalogue endpoint's request through the shared HTTP client and turns its reply into
 * store updates and a notification. send() hands a caller's handler the reply as an object.
 * sendReading() parses the raw bytes into a ReplyNode and tells only the caller's failure handler
 * of a transport failure. request() puts the generic handle() on top of sendReading(): it fills
 * the endpoint's store from "status", "content" and the endpoint's source member according to its
 * Shape and ContentWhen, then posts according to PostWhen.
 */
#include "server/vlk_url_request.h"

#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "server/api_base_url.h"
#include "server/date_stamp.h"
#include "server/vlk_url_request_p.h"

namespace catalogue {

void send(const Endpoint &endpoint, const platform::Params &params, Handler handler)
{
    const QString url = ApiBaseUrl() + QLatin1StringView(endpoint.path);
    platform::HttpClient::shared().send(
        endpoint.method, url, params,
        [handler = std::move(handler)](const QJsonValue &reply) {
            // Any reply that is not an object, such as a list or null, reaches the handler as an
            // empty object, so handlers read members without testing the type.
            handler(reply.isObject() ? reply.toObject() : QJsonObject());
        },
        // A transport failure leaves the store and its observers as they were.
        {});
}

void sendReading(const Endpoint &endpoint, const platform::Params &params, ReadHandler handler,
                 FailureHandler failure)
{
    const QString url = ApiBaseUrl() + QLatin1StringView(endpoint.path);
    platform::HttpClient::shared().sendReading(
        endpoint.method, url, params,
        [handler = std::move(handler)](const QByteArray &body) {
            const std::optional<ParsedReply> reply = ParsedReply::read(body);
            // Bytes that do not parse return false, and the handler never runs.
            if (!reply)
                return false;
            // A list at the top reads as an empty object.
            const ReplyNode root = reply->root();
            handler(root.isObject() ? root : ReplyNode(QJsonValue(QJsonObject())));
            return true;
        },
        // A transport failure leaves the store and its observers as they
        // were; only the caller's own failure handler hears of it.
        [failure = std::move(failure)](const platform::HttpError &) {
            if (failure)
                failure();
        });
}

void request(const Endpoint &endpoint, const platform::Params &params, FailureHandler failure,
             RepliedHandler replied)
{
    sendReading(
        endpoint, params,
        [endpoint, replied = std::move(replied)](const ReplyNode &reply) {
            // The store is filled and the notification posted before replied runs, so the caller's
            // callback already sees the new state.
            handle(endpoint, *endpoint.store(), reply);
            if (replied)
                replied();
        },
        std::move(failure));
}

int statusOf(const QJsonObject &reply)
{
    return platform::intValue(reply.value(QLatin1StringView("status")));
}

int statusOf(const ReplyNode &reply)
{
    return platform::intValue(reply.member("status").toJson());
}

bool hasEntries(const QJsonValue &value)
{
    if (value.isObject())
        return !value.toObject().isEmpty();
    if (value.isArray())
        return !value.toArray().isEmpty();
    return false;
}

void postNotification(const char *name)
{
    if (name)
        platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(name));
}

void handle(const Endpoint &endpoint, ReplyStore &store, const ReplyNode &reply)
{
    const int status = statusOf(reply);
    // Any non-zero status counts as success, not only 1.
    const bool ok = status != 0;
    const ReplyNode content = reply.member("content");
    const ReplyNode source = reply.member(endpoint.source);
    store.setStatus(status);

    bool takeContent = true;
    switch (endpoint.content) {
    case ContentWhen::Always:
        break;
    case ContentWhen::OnFailure:
        takeContent = !ok;
        break;
    case ContentWhen::OnFailureOrEmpty:
        // For example, under OnFailureOrEmpty a reply with status 1 and an empty source list still
        // stores "content", while a non-empty list does not.
        takeContent = !ok || !source.hasEntries();
        break;
    }

    switch (endpoint.shape) {
    case Shape::Plain:
        store.setContent(content);
        break;
    case Shape::Columns:
        if (takeContent)
            store.setContent(content);
        // Columns are cleared on every reply, so a status-0 reply leaves an empty table;
        // ColumnsKeptOnFailure below keeps the earlier rows instead.
        store.clearColumns();
        if (ok)
            store.appendRows(source);
        break;
    case Shape::ColumnsKeptOnFailure:
        if (ok) {
            store.clearColumns();
            store.appendRows(source);
        } else {
            store.setContent(content);
        }
        break;
    case Shape::Fields:
        if (takeContent)
            store.setContent(content);
        // Fields are taken only from an object source; with fieldsNeedEntries set, an empty object
        // is skipped as well.
        if (ok && source.isObject() && (!endpoint.fieldsNeedEntries || source.hasEntries()))
            store.takeFields(source);
        break;
    }

    // PostWhen::Always posts even for status 0; otherwise only successful replies post.
    if (endpoint.post == PostWhen::Always || ok)
        postNotification(endpoint.notification);
}

} // namespace catalogue

VLKUrlRequest *VLKUrlRequest::sharedManager()
{
    static VLKUrlRequest *const instance = new VLKUrlRequest();
    return instance;
}

QString VLKUrlRequest::dateStamp_format(const QDateTime &date, int code) const
{
    if (!date.isValid())
        return QString();
    // Whole seconds, rounded down also before 1970.
    const qint64 ms = date.toMSecsSinceEpoch();
    // For example, -1500 ms gives -1 - 1 = -2 seconds, where plain division would give -1; 1500 ms
    // gives 1.
    return dateStampText(ms / 1000 - (ms % 1000 < 0 ? 1 : 0), code);
}
