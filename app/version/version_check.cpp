/*
 * Turns the version endpoint's reply into an update offer and presents it. parseVersionReply
 * accepts the envelope as a JSON object or as JSON text, reads "status", and fills the detail only
 * when the status is 1. updateOffer keeps that detail only when its version is above the caller's
 * own. showUpdateAlert picks buttons and tag by whether the update is forced, and openStorePage
 * opens the fixed store address rather than the reply's.
 */
#include "app/version/version_check.h"

#include "app/version/app_version.h"
#include "app/version/version_compare.h"
#include "app/views/views_names.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/services/url_opener.h"

#include <QJsonObject>
#include <QUrl>

namespace version {

std::optional<VersionReply> parseVersionReply(const QJsonValue &reply)
{
    QJsonObject object;
    if (reply.isObject()) {
        object = reply.toObject();
    } else if (reply.isString()) {
        const std::optional<QJsonValue> parsed = platform::parseJson(reply.toString().toUtf8());
        // Text that does not parse, or parses to an array or a scalar, is rejected just like a
        // non-object, non-string value.
        if (!parsed || !parsed->isObject())
            return std::nullopt;
        object = parsed->toObject();
    } else {
        return std::nullopt;
    }
    VersionReply parsed;
    parsed.status = platform::intValue(object.value(QLatin1String("status")));
    // Any other status leaves the detail default-constructed with empty fields, so updateOffer
    // drops it.
    if (parsed.status == 1)
        parsed.detail.setValuesForKeysWithDictionary(object.value(QLatin1String("content")).toObject());
    return parsed;
}

bool isForced(const AppUpdateDetail &detail)
{
    return platform::integerValueOfText(detail.force) == 1;
}

std::optional<AppUpdateDetail> updateOffer(const QJsonValue &reply, const QString &ownVersion)
{
    const std::optional<VersionReply> parsed = parseVersionReply(reply);
    // Example: own "1.9" against server "1.10" compares 9 with 10, so the detail is offered; a
    // parse failure, another status or an empty server version gives std::nullopt.
    if (!parsed || parsed->status != 1 || !isNewerVersion(ownVersion, parsed->detail.version))
        return std::nullopt;
    return parsed->detail;
}

int showUpdateAlert(const AppUpdateDetail &detail, bool forced, kit::AlertViewDelegate *delegate)
{
    kit::AlertView alert(detail.title, detail.content, delegate,
                         QString::fromUtf8(forced ? kQuitButton : views::kCancelButton),
                         {QString::fromUtf8(kUpgradeButton)});
    alert.setTag(forced ? kForcedUpdateAlertTag : kOptionalUpdateAlertTag);
    alert.setMessageAlignment(Qt::AlignLeft);
    // "退出" quits the program: Esc leaves it alone.
    alert.setCancelButtonActs(forced);
    return alert.show();
}

bool openStorePage()
{
    return platform::UrlOpener::instance().openURL(QUrl(QString::fromLatin1(kAppStorePageUrl)));
}

} // namespace version
