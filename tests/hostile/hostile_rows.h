#pragma once
// The rows of the hostile tables: every operation of the request tables
// (tests/support/request_tables.h, the screens' own requests among them) and
// the GET/POST helper as the screens that send their own requests use it,
// each with its verb, path and parameters; and the good reply of each path,
// fetched once from the seed server, from which the hostile replies are made.

#include "server/api_base_url.h"
#include "server/net_work_afn_request.h"
#include "tests/support/request_tables.h"
#include "tests/support/server_fixture.h"

#include <QMap>

namespace hostile {

using namespace test_support::requests;

// One operation of the table, however its caller learns the outcome.
struct Row
{
    QString name;
    platform::HttpMethod method;
    QString path;
    Params params;
    // Sends the request; `success` and `failure` count the callbacks (an
    // operation without a failure callback never counts one).
    std::function<void(int *success, int *failure)> send;
    bool hasFailureCallback = false;
    // Any body that comes whole is a sound reply (a chat attachment, a
    // screen's own raw read).
    bool anyBody = false;
    // The good reply when the seed server has none to give (a file the
    // chat's service would keep).
    QByteArray good{};
};

inline platform::HttpMethod methodOf(const QString &method)
{
    return method == QLatin1String("GET") ? platform::HttpMethod::Get : platform::HttpMethod::Post;
}

inline QList<Row> rows()
{
    QList<Row> all;
    for (const Call &call : calls()) {
        std::function<void()> send = call.send;
        Row row{QString::fromUtf8(call.name), methodOf(QString::fromLatin1(call.method)),
                QString::fromUtf8(call.path), call.params, [send](int *, int *) { send(); }};
        if (const auto hearing = call.hearing) {
            row.send = [hearing](int *success, int *failure) {
                hearing([success] { ++*success; }, [failure] { ++*failure; });
            };
            row.hasFailureCallback = true;
        }
        all.append(row);
    }
    for (auto it = operations().cbegin(); it != operations().cend(); ++it) {
        const Operation op = it.value();
        Row row{it.key(), methodOf(op.method), op.path, op.sent,
                [op](int *success, int *) { op.call([success](const QJsonValue &) { ++*success; }); }};
        if (const auto hearing = op.callHearing) {
            row.send = [hearing](int *success, int *failure) {
                hearing([success](const QJsonValue &) { ++*success; }, [failure] { ++*failure; });
            };
            row.hasFailureCallback = true;
        }
        all.append(row);
    }
    // The helper itself, as the screens that send their own requests use it
    // (sign-out, the recharge channels, the product list, the direct
    // confirmation).
    const auto helper = [](const char *name, platform::HttpMethod method, const char *path, const Params &params) {
        const QString url = QString::fromUtf8(path);
        return Row{QString::fromUtf8(name), method, url, params,
                   [method, url, params](int *success, int *failure) {
                       const auto ok = [success](const QJsonValue &) { ++*success; };
                       const auto failed = [failure](const platform::HttpError &) { ++*failure; };
                       if (method == platform::HttpMethod::Get)
                           NetWorkAFNRequest::Get_parameters_success_failure(ApiBaseUrl() + url, params, ok, failed);
                       else
                           NetWorkAFNRequest::Post_parameters_success_failure(ApiBaseUrl() + url, params, ok, failed);
                   },
                   true};
    };
    all.append(helper("helper: sign-out", platform::HttpMethod::Post, "Sso/doLogout", {}));
    all.append(helper("helper: recharge channels", platform::HttpMethod::Post, "Recharge/onlinePayList", {}));
    all.append(helper("helper: product list", platform::HttpMethod::Get, "ProductLst/productLst",
                      {{QStringLiteral("limit"), QStringLiteral("5")}, {QStringLiteral("page"), QStringLiteral("1")}}));
    all.append(helper("helper: direct confirmation", platform::HttpMethod::Post, "product/confirmTrade",
                      {{QStringLiteral("pid"), QStringLiteral("1")}, {QStringLiteral("money"), QStringLiteral("1000")}}));
    // The screens that send their own requests read the bytes themselves:
    // any body that comes whole is a reply (one that is not JSON brings no
    // products).
    for (const ScreenCall &call : screenCalls()) {
        all.append({QString::fromUtf8(call.name), methodOf(QString::fromLatin1(call.method)),
                    QString::fromUtf8(call.path), call.params,
                    [send = call.send](int *success, int *) { send([success] { ++*success; }); }, false, true});
    }
    // The chat's client, fetching attachments.
    for (const ChatFetch &fetch : chatFetches()) {
        all.append({QString::fromUtf8(fetch.name), platform::HttpMethod::Get, QString::fromLatin1(fetch.path), {},
                    [fetch](int *success, int *failure) {
                        sendChatFetch(fetch, [success, failure](bool kept) { ++*(kept ? success : failure); });
                    },
                    true, true, fetch.goodBytes});
    }
    return all;
}

} // namespace hostile

namespace hostile {

// The seed server's reply to each row's path, signed in as the seed user
// (a row's own good reply where it has one).
inline QMap<QString, QByteArray> goodReplies(test_support::ServerFixture &fx)
{
    fx.reset();
    fx.signIn();
    QMap<QString, QByteArray> good;
    // Sign-out ends the session the others need: it goes last.
    const QString signOut = QStringLiteral("Sso/doLogout");
    for (const bool last : {false, true}) {
        for (const Row &row : rows()) {
            if (good.contains(row.path) || (row.path == signOut) != last)
                continue;
            good.insert(row.path, row.good);
            if (!row.good.isEmpty())
                continue;
            platform::HttpClient::shared().sendRaw(
                row.method, ApiBaseUrl() + row.path, row.params,
                [&good, path = row.path](const QByteArray &body) { good[path] = body; },
                [](const platform::HttpError &) {});
        }
        if (!fx.waitIdle())
            return {};
    }
    return good;
}

} // namespace hostile
