/*
 * Sends requests to paths under ApiBaseUrl() through NetWorkAFNRequest and tests reply envelopes.
 * send() hands Qt's parse to its handler, while sendReading() parses the body itself with
 * ParsedReply and lets the manager report unparsable bytes as a failure. Both wrap the caller's
 * handlers so that an empty std::function is simply skipped. The status tests come in two forms,
 * for QJsonValue and ReplyNode, and agree that only an integer value of 1 counts as success.
 */
#include "server/request_manager_support.h"

#include "platform/core/format.h"
#include "platform/core/values.h"
#include "server/api_base_url.h"
#include "server/net_work_afn_request.h"
#include "server/reply_reader_p.h"
#include "server/vlk_user.h"

#include <QJsonObject>

namespace vlk_reply {

void send(platform::HttpMethod verb, const QString &path, const Parameters &parameters,
          ReplyHandler onReply, FailureHandler onFailure)
{
    // Base and path are joined with nothing added between them.
    const QString url = platform::format(QStringLiteral("%@%@"), ApiBaseUrl(), path);
    // Only the caller's handlers are captured: a reply that arrives after the
    // sender has gone still reaches them.
    auto success = [onReply = std::move(onReply)](const QJsonValue &reply) {
        if (onReply)
            onReply(reply);
    };
    auto failure = [onFailure = std::move(onFailure)](const platform::HttpError &error) {
        if (onFailure)
            onFailure(error);
    };
    // Every verb other than Get is sent as a POST.
    if (verb == platform::HttpMethod::Get)
        NetWorkAFNRequest::Get_parameters_success_failure(url, parameters, std::move(success), std::move(failure));
    else
        NetWorkAFNRequest::Post_parameters_success_failure(url, parameters, std::move(success), std::move(failure));
}

void sendReading(platform::HttpMethod verb, const QString &path, const Parameters &parameters,
                 ReadHandler onReply, FailureHandler onFailure)
{
    const QString url = platform::format(QStringLiteral("%@%@"), ApiBaseUrl(), path);
    // The client that NetWorkAFNRequest sends through, with the same checks
    // of the reply; only the caller's handlers are captured.
    NetWorkAFNRequest::manager().sendReading(
        verb, url, parameters,
        [onReply = std::move(onReply)](const QByteArray &body) {
            const std::optional<ParsedReply> reply = ParsedReply::read(body);
            // Returning false tells the manager the body was not JSON, which it turns into a
            // failure; onReply is then not called.
            if (!reply)
                return false;
            if (onReply)
                onReply(reply->root());
            return true;
        },
        [onFailure = std::move(onFailure)](const platform::HttpError &error) {
            if (onFailure)
                onFailure(error);
        });
}

QJsonValue field(const QJsonValue &reply, const QString &key)
{
    if (!reply.isObject())
        return QJsonValue(QJsonValue::Undefined);
    return reply.toObject().value(key);
}

bool hasStatus(const QJsonValue &reply)
{
    return reply.isObject() && reply.toObject().contains(QStringLiteral("status"));
}

bool statusIsOne(const QJsonValue &reply)
{
    return platform::integerValue(field(reply, QStringLiteral("status"))) == 1;
}

bool hasStatus(const ReplyNode &reply)
{
    return reply.isObject() && !reply.member("status").isAbsent();
}

bool statusIsOne(const ReplyNode &reply)
{
    return platform::integerValue(reply.member("status").toJson()) == 1;
}

std::optional<QString> sessionUserId()
{
    const QJsonValue id = VLKUser::shareUser()->user_id();
    // Null and Undefined both map to nullopt, so describe() only ever sees an id that is present.
    if (id.isUndefined() || id.isNull())
        return std::nullopt;
    return platform::describe(id);
}

} // namespace vlk_reply
