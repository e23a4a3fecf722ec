#pragma once
// The GET/POST helper that the second catalogue, the request managers and a
// few screens send their requests through. Callers format the full URL on
// ApiBaseUrl() themselves.

#include "platform/net/http_client.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <functional>

class NetWorkAFNRequest final
{
public:
    using Parameters = QMap<QString, QString>;
    // Receives the parsed reply (any JSON value; in practice the envelope object).
    using Success = std::function<void(const QJsonValue &reply)>;
    using Failure = std::function<void(const platform::HttpError &error)>;

    NetWorkAFNRequest() = delete;

    // The session client every request goes through (form parameters, JSON
    // replies, the shared cookie jar).
    [[nodiscard]] static platform::HttpClient &manager();

    // Exactly one of the callbacks runs, on the main thread, once the request
    // has finished; either may be empty. Parameters go into the query string.
    static void Get_parameters_success_failure(const QString &url, const Parameters &parameters,
                                               Success success, Failure failure);
    // The same with the parameters as a form body.
    static void Post_parameters_success_failure(const QString &url, const Parameters &parameters,
                                                Success success, Failure failure);
};
