#pragma once
// What the second catalogue and the request managers share: sending a request
// on ApiBaseUrl() and reading the envelope of its reply. Internal to server/.

#include "platform/net/http_client.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace vlk_reply {

using Parameters = QMap<QString, QString>;
using ReplyHandler = std::function<void(const QJsonValue &reply)>;
using FailureHandler = std::function<void(const platform::HttpError &error)>;

// Sends `path` (formatted onto ApiBaseUrl()) through NetWorkAFNRequest. A
// transport failure calls `onFailure` when given and nothing else.
void send(platform::HttpMethod verb, const QString &path, const Parameters &parameters,
          ReplyHandler onReply, FailureHandler onFailure = {});

// A key of the envelope: Undefined when the reply is not an object or lacks it.
[[nodiscard]] QJsonValue field(const QJsonValue &reply, const QString &key);
// True when the reply is an object that carries "status" (any value, null too).
[[nodiscard]] bool hasStatus(const QJsonValue &reply);
// The second catalogue's and the managers' success test: the integer value of
// "status" is 1 (1 and "1" alike; null, absent and other values are not).
[[nodiscard]] bool statusIsOne(const QJsonValue &reply);

// The session user's id as a parameter text; std::nullopt when the user holds
// none (absent or null), so that no "<null>" goes out as an id.
[[nodiscard]] std::optional<QString> sessionUserId();

} // namespace vlk_reply
