/*
 * Turns the home page's JSON and the screen width into plain values: view heights scaled by a
 * factor picked from the exact width, a product card's texts and ring percent, the product groups
 * that get a card, and the route a banner or function-button tap takes. The advert helpers compare
 * the flag in the server's content with the one stored under a key picked by sign-in state. The
 * functions hold no state, so callers may use them in any order.
 */
#include "invest/browse/home/home_page_rules.h"

#include "app/shell/shell_names.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/product_texts.h"
#include "platform/core/format.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"

namespace invest::home {

namespace {
// Gives the named member as text through platform::describe; the id, status and flag checks below
// compare that text.
QString field(const QJsonObject &object, const char *name)
{
    return platform::describe(object.value(QLatin1StringView(name)));
}
} // namespace

// Only the exact widths 320 and 375 get their own factor, so 414, 390 or even 321 all fall through
// to 1.29.
float scaleForWidth(int width)
{
    if (width == 320)
        return 1.0f;
    if (width == 375)
        return 1.13f;
    return 1.29f;
}

// 90 points at factor 1: a 375-wide screen gets 90 * 1.13, about 101.7, and a 414-wide one about
// 116.1.
double functionRowHeight(int width)
{
    return 90 * scaleForWidth(width);
}

// 180 * 1.13 is about 203.4 for a width of 375; the banner cell truncates this to 203 when it
// sizes itself.
double bannerHeight(int width)
{
    return 180 * scaleForWidth(width);
}

// As with the scale, only the exact widths 320 and 375 get the smaller offsets.
int cardTop(int width)
{
    if (width == 320)
        return 60;
    if (width == 375)
        return 80;
    return 100;
}

CardTexts cardTexts(const QJsonObject &product)
{
    CardTexts texts;
    texts.name = platform::textValue(product.value(QStringLiteral("product_name")));
    texts.yield = yieldText(product.value(QStringLiteral("rate")), product.value(QStringLiteral("add_rate")));
    // A limit or minimum amount handed to asSentText gets "0" as its fallback text.
    texts.during = platform::asSentText(product.value(QStringLiteral("limit_time")), QStringLiteral("0"));
    texts.startAmount = platform::format(
        QStringLiteral(" %@元起投 "), platform::asSentText(product.value(QStringLiteral("min_money")), QStringLiteral("0")));
    // Any status text other than "0" counts as full and fixes the ring at 100 without computing a
    // quotient.
    texts.full = field(product, "full_status") != QLatin1String("0");
    texts.ringPercent = texts.full ? 100.0 : raisedPercent(product.value(QStringLiteral("total_money_yes")),
                                                           product.value(QStringLiteral("total_money")));
    return texts;
}

QList<QJsonArray> deckGroups(const QJsonValue &products)
{
    QList<QJsonArray> deck;
    const QJsonObject groups = products.toObject();
    // Only the three fixed keys type_1 to type_3 are read, in that order; other keys are ignored,
    // and a value that is no object yields an empty object and so an empty deck.
    for (int i = 1; i <= 3; ++i) {
        const QJsonArray group = groups.value(QStringLiteral("type_%1").arg(i)).toArray();
        if (!group.isEmpty() && group.first().isObject())
            deck.append(group);
    }
    return deck;
}

// Example: width 375 gives 80 + 250 + 26 = 356.
double footerHeight(int width)
{
    // The cards hang below the title (on the platform they overlap what
    // follows the footer); the footer here holds them whole.
    return cardTop(width) + kCardHeight + 26;
}

Route bannerRoute(const QJsonObject &banner, bool signedIn)
{
    const QString id = field(banner, "id");
    // Id "4" leads to sharing when signed in, else to login; id "5" sends a signed-in user to the
    // account tab by notification and a signed-out one to registration.
    if (id == QLatin1String("4"))
        return {QString::fromLatin1(signedIn ? kShareSegue : kLoginSegue), {}, {}};
    if (id == QLatin1String("5")) {
        if (signedIn)
            return {{}, {}, QString::fromUtf8(shell::kGoAccountNotification)};
        return {QString::fromLatin1(kRegistSegue), {}, {}};
    }
    // Any other banner opens a web page: the list segue when href_url contains "activitylist",
    // else the detail segue, with the whole banner as sender.
    const bool list = banner.value(QStringLiteral("href_url")).toString().contains(QLatin1String("activitylist"));
    return {QString::fromLatin1(list ? kNewSegue : kNewDetailSegue), banner.toVariantMap(), {}};
}

Route functionRoute(int index, const QString &apiBaseUrl)
{
    // Cases 0 and 1 build their page address on apiBaseUrl, case 2 passes only a title as sender,
    // and any other index gives an empty Route, which means nothing happens.
    switch (index) {
    case 0:
        return {QString::fromLatin1(kNewSegue),
                QVariantMap{{QStringLiteral("href_url"), apiBaseUrl + QStringLiteral("WebSpread/activityList")},
                            {QStringLiteral("remark"), QStringLiteral("热门活动")}},
                {}};
    case 1:
        return {QString::fromLatin1(kNewSegue),
                QVariantMap{{QStringLiteral("href_url"), apiBaseUrl + QStringLiteral("Activity/end")},
                            {QStringLiteral("remark"), QStringLiteral("关于我们")}},
                {}};
    case 2:
        return {QString::fromLatin1(kSafeSegue), QStringLiteral("安全保障"), {}};
    default:
        return {};
    }
}

bool advertShows(const QJsonValue &content, const QVariant &storedFlag)
{
    const QJsonObject object = content.toObject();
    if (!object.contains(QStringLiteral("flag")))
        return false;
    if (!storedFlag.isValid())
        return true;
    // With a stored flag the advert shows only when the two texts differ, so closing it, which
    // stores the current flag, keeps it hidden until the content carries another flag.
    return platform::describe(storedFlag) != field(object, "flag");
}

QString advertFlagKey(bool signedIn)
{
    return QString::fromLatin1(signedIn ? kAdvertSignedInFlagKey : kAdvertSignedOutFlagKey);
}

} // namespace invest::home
