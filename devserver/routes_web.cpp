/*
 * Serves the HTML pages of the web section: a list of activities, one activity's page and an about
 * page, all read from the server state ("web_activities" and "web_about"). Every page goes through
 * html(), which wraps a body in one shared styled document. Values from the state are HTML-escaped
 * by esc() before they enter a body, because html() inserts the body as it is. registerWebRoutes
 * binds the three handlers to GET paths.
 */
#include "devserver/routes.h"

#include "devserver/dev_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace devserver {

namespace {

// A value that is not a JSON string becomes an empty string, so missing fields render as nothing.
QString esc(const QJsonValue &value)
{
    return value.toString().toHtmlEscaped();
}

// Only the title is escaped here; callers must escape whatever they put into the body.
Reply html(const QString &title, const QString &body)
{
    // The two-argument arg() fills %1 and %2 in one pass, so a "%2" inside the title is not
    // replaced by the body.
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

// A missing or non-array "web_activities" gives an empty array, and the list page then shows only
// its heading.
QJsonArray activities(DevServer &server)
{
    return server.state().value(QStringLiteral("web_activities")).toArray();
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
    // Each code appears both in the element id ("type3") and in the query ("?type=3").
    static constexpr Action kActions[] = {
        {1, "返回", false},
        {2, "去投资", false},
        {3, "我的账户", true},
        {4, "立即注册", false},
        {5, "立即登录", false},
        {6, "邀请好友", true},
        {7, "关注微信公众号", false},
    };
    QString out = QStringLiteral("<div class=\"actions\">");
    for (const Action &action : kActions) {
        const QString label = QString::fromUtf8(action.label);
        if (action.script)
            out += QStringLiteral("<button id=\"type%1\" onclick=\"location.href='?type=%1'\">%2</button>")
                       .arg(action.code)
                       .arg(label);
        else
            out += QStringLiteral("<a id=\"type%1\" href=\"?type=%1\">%2</a>").arg(action.code).arg(label);
    }
    return out + QStringLiteral("</div>");
}

Reply activityList(const Request &, DevServer &server)
{
    QString body = QStringLiteral("<h1>热门活动</h1>");
    for (const QJsonValue &value : activities(server)) {
        const QJsonObject activity = value.toObject();
        body += QStringLiteral("<div class=\"card\"><a href=\"%1WebSpread/activity/%2\">%3</a><p>%4</p></div>")
                    .arg(server.baseUrl(), esc(activity.value(QStringLiteral("id"))),
                         esc(activity.value(QStringLiteral("title"))),
                         esc(activity.value(QStringLiteral("summary"))));
    }
    return html(QStringLiteral("热门活动"), body);
}

Reply activityPage(const Request &request, DevServer &server)
{
    // The first path segment after the route; the first activity whose id matches wins.
    const QString id = request.extra.value(0);
    for (const QJsonValue &value : activities(server)) {
        const QJsonObject activity = value.toObject();
        if (activity.value(QStringLiteral("id")).toString() != id)
            continue;
        const QString title = activity.value(QStringLiteral("title")).toString();
        // The title is escaped here for the heading but passed raw to html(), which escapes it
        // itself for the title tag.
        const QString body = QStringLiteral("<h1>%1</h1><div class=\"card\"><p>%2</p></div>%3")
                                 .arg(title.toHtmlEscaped(), esc(activity.value(QStringLiteral("body"))),
                                      actionLinks());
        return html(title, body);
    }
    // Reached when no activity has the requested id.
    return Reply::raw(404, "text/html; charset=utf-8", "<html><body>活动不存在</body></html>");
}

Reply aboutPage(const Request &, DevServer &server)
{
    // A missing "web_about" gives an empty heading and no paragraphs.
    const QJsonObject about = server.state().value(QStringLiteral("web_about")).toObject();
    QString body = QStringLiteral("<h1>%1</h1>").arg(esc(about.value(QStringLiteral("title"))));
    for (const QJsonValue &paragraph : about.value(QStringLiteral("paragraphs")).toArray())
        body += QStringLiteral("<div class=\"card\"><p>%1</p></div>").arg(esc(paragraph));
    return html(QStringLiteral("关于我们"), body);
}

} // namespace

void registerWebRoutes(DevServer &server)
{
    // "WebSpread/activity" takes the activity id as a trailing path segment.
    server.route(QStringLiteral("GET"), QStringLiteral("WebSpread/activityList"), activityList);
    server.route(QStringLiteral("GET"), QStringLiteral("WebSpread/activity"), activityPage);
    server.route(QStringLiteral("GET"), QStringLiteral("Activity/end"), aboutPage);
}

} // namespace devserver
