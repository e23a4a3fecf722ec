#pragma once
// What the second catalogue and the request managers share: sending a request
// on ApiBaseUrl() and reading the envelope of its reply, either as Qt's parse
// or, for the list replies, by the one reader of server/ (simdjson with Qt's
// parser where simdjson would read otherwise, server/reply_reader_p.h).
// Internal to server/.

#include "platform/net/http_client.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

class ReplyNode;

namespace vlk_reply {

using Parameters = QMap<QString, QString>;
using ReplyHandler = std::function<void(const QJsonValue &reply)>;
using FailureHandler = std::function<void(const platform::HttpError &error)>;
using ReadHandler = std::function<void(const ReplyNode &reply)>;

// Sends `path` (formatted onto ApiBaseUrl()) through NetWorkAFNRequest. A
// transport failure calls `onFailure` when given and nothing else.
void send(platform::HttpMethod verb, const QString &path, const Parameters &parameters,
          ReplyHandler onReply, FailureHandler onFailure = {});

// The same request, its reply's bytes read by the list reader: `onReply`
// gets the reply (an object or a list) on the same terms as send()'s
// handler, and bytes that are not JSON are the same transport failure.
void sendReading(platform::HttpMethod verb, const QString &path, const Parameters &parameters,
                 ReadHandler onReply, FailureHandler onFailure = {});

// A key of the envelope: Undefined when the reply is not an object or lacks it.
[[nodiscard]] QJsonValue field(const QJsonValue &reply, const QString &key);
// True when the reply is an object that carries "status" (any value, null too).
[[nodiscard]] bool hasStatus(const QJsonValue &reply);
// The second catalogue's and the managers' success test: the integer value of
// "status" is 1 (1 and "1" alike; null, absent and other values are not).
[[nodiscard]] bool statusIsOne(const QJsonValue &reply);
// The same two tests on a reply read by the list reader.
[[nodiscard]] bool hasStatus(const ReplyNode &reply);
[[nodiscard]] bool statusIsOne(const ReplyNode &reply);

// The session user's id as a parameter text; std::nullopt when the user holds
// none (absent or null), so that no "<null>" goes out as an id.
[[nodiscard]] std::optional<QString> sessionUserId();

} // namespace vlk_reply
