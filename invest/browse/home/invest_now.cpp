/*
 * Handles a product chosen for investment: it asks the request manager for the product's details
 * by its pid, passing an empty value when there is no pid, then posts the invest-now notification
 * with the product as a map for the home page to open.
 */
#include "invest/browse/home/invest_now.h"

#include "invest/browse/browse_names.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "server/vlk_url_request.h"

namespace invest::home {

void investNow(const QJsonObject &product)
{
    const QJsonValue pid = product.value(QLatin1StringView("pid"));
    VLKUrlRequest::sharedManager()->productLook(pid.isUndefined() || pid.isNull() ? OptionalText()
                                                                                 : OptionalText(platform::describe(pid)));
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(kInvestNowNotification), {},
                                                       product.toVariantMap());
}

} // namespace invest::home
