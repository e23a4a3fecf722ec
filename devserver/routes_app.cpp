// The application shell's routes: news, the version check, the service phone
// number and official-account names, the activity pages and "关于我们", and the
// pictures and pages that the seed data name. Data: seed/app.json.
#include "devserver/route_support.h"
#include "devserver/routes.h"

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// An 8 x 8 picture in the platform's blue, served for every seed picture.
constexpr unsigned char kSeedPicture[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29,
    0xdc, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x70, 0x2a, 0xdb, 0x85,
    0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0x06, 0xe4, 0x5c, 0x81, 0xa9, 0xa4, 0x7d, 0x19, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// ---- News ----

// The list leaves out the article text, which only the detail carries.
Reply getNewsList(const Request &request, DevServer &server)
{
    return ok(pageOf(omitInRows(stateArray(server, "news"), {"content"}), request, "limit", 10));
}

Reply getNewsDetail(const Request &request, DevServer &server)
{
    const QJsonObject news = findRow(stateArray(server, "news"), "new_id", request.param(u"new_id"_s));
    if (news.isEmpty())
        return fail(u"资讯不存在"_s);
    return ok(pick(news, {"content", "new_id", "title"}));
}

// ---- Web pages ----

QString esc(const QJsonValue &value)
{
    return value.toString().toHtmlEscaped();
}

Reply html(const QString &title, const QString &body)
{
    const QString page = QStringLiteral(
                             "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                             "<title>%1</title><style>"
                             "body{font-family:sans-serif;margin:0;padding:16px;background:#f0f0f0;color:#333}"
                             "h1{font-size:20px;color:#4276ba}"
                             ".card{background:#fff;border-radius:6px;padding:12px;margin:10px 0}"
                             ".card a{color:#4276ba;text-decoration:none;font-size:16px}"
                             ".actions a,.actions button{display:block;box-sizing:border-box;width:100%;margin:8px 0;padding:10px;"
                             "border:0;border-radius:5px;background:#4276ba;color:#fff;font-size:15px;"
                             "text-align:center;text-decoration:none}"
                             "</style></head><body>%2</body></html>")
                             .arg(title.toHtmlEscaped(), body);
    return Reply::raw(200, "text/html; charset=utf-8", page.toUtf8());
}

// The action links of an activity page. Links are relative, so each one asks
// for this page's own address with "?type=N" appended.
QString actionLinks()
{
    struct Action
    {
        int code;
        const char *label;
        bool script; // a button that navigates from script instead of a link
    };
    static constexpr Action kActions[] = {
        {1, "返回", false},
        {2, "去投资", false},
        {3, "我的账户", true},
        {4, "立即注册", false},
        {5, "立即登录", false},
        {6, "邀请好友", true},
        {7, "关注微信公众号", false},
    };
    QString out = u"<div class=\"actions\">"_s;
    for (const Action &action : kActions) {
        const QString label = QString::fromUtf8(action.label);
        if (action.script)
            out += u"<button id=\"type%1\" onclick=\"location.href='?type=%1'\">%2</button>"_s.arg(action.code).arg(label);
        else
            out += u"<a id=\"type%1\" href=\"?type=%1\">%2</a>"_s.arg(action.code).arg(label);
    }
    return out + u"</div>"_s;
}

Reply activityList(const Request &, DevServer &server)
{
    QString body = u"<h1>热门活动</h1>"_s;
    for (const QJsonValue &value : stateArray(server, "activities")) {
        const QJsonObject activity = value.toObject();
        body += u"<div class=\"card\"><a href=\"%1WebSpread/activity/%2\">%3</a><p>%4</p></div>"_s.arg(
            server.baseUrl(), esc(activity.value(u"id"_s)), esc(activity.value(u"title"_s)),
            esc(activity.value(u"summary"_s)));
    }
    return html(u"热门活动"_s, body);
}

// "WebSpread/activity/<id>"
Reply activityPage(const Request &request, DevServer &server)
{
    const QJsonObject activity = findRow(stateArray(server, "activities"), "id", request.extra.value(0));
    if (activity.isEmpty())
        return Reply::raw(404, "text/html; charset=utf-8", "<html><body>活动不存在</body></html>");
    const QString title = activity.value(u"title"_s).toString();
    const QString body = u"<h1>%1</h1><div class=\"card\"><p>%2</p></div>%3"_s.arg(
        title.toHtmlEscaped(), esc(activity.value(u"body"_s)), actionLinks());
    return html(title, body);
}

Reply aboutPage(const Request &, DevServer &server)
{
    const QJsonObject about = stateObject(server, "about");
    QString body = u"<h1>%1</h1>"_s.arg(esc(about.value(u"title"_s)));
    for (const QJsonValue &paragraph : about.value(u"paragraphs"_s).toArray())
        body += u"<div class=\"card\"><p>%1</p></div>"_s.arg(esc(paragraph));
    return html(u"关于我们"_s, body);
}

// ---- Version, phone number, official accounts ----

Reply appVersion(const Request &request, DevServer &server)
{
    const QJsonValue version = stateObject(server, "app_version").value(request.param(u"type"_s));
    if (!version.isObject())
        return fail(u"未知的客户端类型"_s);
    return ok(version);
}

// A whole-reply endpoint: the names sit at the top level.
Reply officialAccounts(const Request &, DevServer &server)
{
    QJsonObject reply = stateObject(server, "wxqq");
    reply.insert(u"status"_s, 1);
    return Reply::json(reply);
}

} // namespace

void registerAppRoutes(DevServer &server)
{
    server.route(u"News/getNewsList"_s, getNewsList);
    server.route(u"News/getNewsDetail"_s, getNewsDetail);
    server.route(u"GET"_s, u"appVersion/appVersion"_s, appVersion);
    server.route(u"GET"_s, u"AboutRule/phoneNum"_s,
                 [](const Request &, DevServer &sv) { return ok(stateValue(sv, "service_phone")); });
    server.route(u"GET"_s, u"Activity/wxqq"_s, officialAccounts);

    server.route(u"GET"_s, u"WebSpread/activityList"_s, activityList);
    server.route(u"GET"_s, u"WebSpread/activity"_s, activityPage);
    server.route(u"GET"_s, u"Activity/end"_s, aboutPage);

    server.route(QString::fromLatin1(kSeedPicturesRoute), [](const Request &, DevServer &) {
        return Reply::raw(200, "image/png",
                          QByteArray(reinterpret_cast<const char *>(kSeedPicture), sizeof kSeedPicture));
    });
    server.route(QString::fromLatin1(kSeedPagesRoute), [](const Request &, DevServer &) {
        return Reply::raw(200, "text/html; charset=utf-8",
                          QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                            "<body><h1>岚舟汇</h1></body></html>"));
    });
}

} // namespace devserver
