// Home, product and trade requests.
#include "platform/core/log.h"
#include "platform/core/values.h"
#include "server/notification_names.h"
#include "server/reply_stores_product.h"
#include "server/vlk_url_request.h"
#include "server/vlk_url_request_p.h"

using namespace catalogue;
using platform::HttpMethod;

namespace {

// No store and no notification: indexData sends it with its own handler, which chooses both
// itself.
constexpr Endpoint kIndexData{"Index/indexData", HttpMethod::Get};
constexpr Endpoint kProductLst{"ProductLst/productLst", HttpMethod::Get, Shape::Columns,
                               &storeOf<ProductLstInformation>, nullptr};
// Only path and method: productLook and handleProductLookReply route replies to handleProductLook,
// not to the table's handling.
constexpr Endpoint kProductLook{"product/productLook", HttpMethod::Get};
// Fields: on success single fields are copied from the reply's "data" object into the earn store;
// the notification follows every handled reply.
constexpr Endpoint kGetEarnByUserInput{"product/getEarnByUserInput", HttpMethod::Get, Shape::Fields,
                                       &storeOf<GetEarnByUserInputInformation>, kEarnByUserInputNotification};
constexpr Endpoint kConfirmTrade{"product/confirmTrade", HttpMethod::Post};
constexpr Endpoint kCheckTradePayPassword{"product/checkTradePayPassword", HttpMethod::Post, Shape::Plain,
                                          &storeOf<CheckTradePayPasswordInformation>,
                                          kCheckTradePayPasswordNotification};
constexpr Endpoint kDoTrade{"product/doTrade", HttpMethod::Post, Shape::Plain, &storeOf<DoTradeInformation>,
                            kDoTradeNotification};

QString k(const char *key)
{
    return QString::fromLatin1(key);
}

// The envelope's part of a key-value pass: "status" always by its integer
// value, "content" when the reply carries it, then every same-named field.
void envelopePass(ReplyStore &store, const ReplyNode &reply)
{
    // The key-value pass runs first, so the status and content set below are the ones that stay,
    // status as statusOf's integer.
    store.keyValuePass(reply);
    store.setStatus(statusOf(reply));
    const ReplyNode content = reply.member("content");
    // An absent "content" leaves whatever an earlier reply stored there.
    if (!content.isAbsent())
        store.setContent(content);
}

void handleIndexDataReply(const QJsonObject &reply)
{
    auto *store = indexDataInformation::sharedManager();
    // Unlike envelopePass, content is set even when absent, as an undefined value.
    store->setContent(reply.value(QLatin1StringView("content")));
    store->setStatus(statusOf(reply));
    const QJsonValue data = reply.value(QLatin1StringView("data"));
    // A status of 0, which a missing status also gives, or a "data" that is not a non-empty object
    // takes no fields and posts nothing, so listeners hear only of successes.
    if (store->status() != 0 && data.isObject() && hasEntries(data)) {
        // Direct assignments: a "data" lacking "product" clears `products`.
        store->takeFields(data.toObject());
        postNotification(kIndexDataNotification);
    }
}

// The nested objects are read from this reply, never from what an earlier
// reply left in the store: a "data" without "info" or "logs" counts as empty.
void handleConfirmTradeReply(const ReplyNode &reply)
{
    auto *store = ConfirmTradeInformation::sharedManager();
    envelopePass(*store, reply);
    const ReplyNode data = reply.member("data");
    if (store->status() != 0 && data.isObject() && data.hasEntries()) {
        store->keyValuePass(data);
        store->keyValuePass(data.member("product"));
        // Rows are cleared only on success here, so a failed confirmation keeps the earlier
        // earnResult rows; handleProductLook clears them on every reply.
        store->clearColumns();
        store->appendRows(data.member("earnResult"));
    }
    // Posted on every reply, failures included; listeners read the store's status to tell them
    // apart.
    postNotification(kConfirmTradeNotification);
}

void handleProductLook(const ReplyNode &reply)
{
    auto *store = ProductLookInformation::sharedManager();
    envelopePass(*store, reply);
    // Cleared before the status is checked: a failed reply leaves the logs list empty.
    store->clearColumns();
    const ReplyNode data = reply.member("data");
    const bool ok = store->status() != 0;
    if (ok && data.isObject() && data.hasEntries()) {
        store->keyValuePass(data);
        store->keyValuePass(data.member("info"));
        store->appendRows(data.member("logs"));
    }
    // Posted only on success, unlike the confirm-trade notification.
    if (ok)
        postNotification(kProductLookNotification);
}

} // namespace

// Returns false when the bytes do not parse, and the store is then untouched. A root that is not
// an object is handled as the empty object: status reads 0, so the envelope is stored, the columns
// are cleared and no notification is posted.
bool VLKUrlRequest::handleProductLookReply(const QByteArray &bytes)
{
    const std::optional<ParsedReply> reply = ParsedReply::read(bytes);
    if (!reply)
        return false;
    const ReplyNode root = reply->root();
    handleProductLook(root.isObject() ? root : ReplyNode(QJsonValue(QJsonObject())));
    return true;
}

void VLKUrlRequest::indexData()
{
    // A transport failure calls no handler, so the index store keeps its last reply.
    send(kIndexData, {}, handleIndexDataReply);
}

// Example: limit 10, page 2, wid 0 sends limit "10" and page "2" only; any non-zero wid adds a
// third parameter.
void VLKUrlRequest::ProductLst_page_wid(int limit, int page, int wid)
{
    platform::Params params{{k("limit"), QString::number(limit)}, {k("page"), QString::number(page)}};
    if (wid != 0)
        params.insert(k("win"), QString::number(wid));
    request(kProductLst, params);
}

void VLKUrlRequest::productLook(const OptionalText &pid)
{
    productLook(pid, {}, {});
}

// An absent pid sends no parameters. replied runs after the reply has been handled; failure runs
// only when the transport fails.
void VLKUrlRequest::productLook(const OptionalText &pid, std::function<void()> replied,
                                std::function<void()> failure)
{
    platform::Params params;
    if (pid)
        params.insert(k("pid"), *pid);
    sendReading(
        kProductLook, params,
        [replied = std::move(replied)](const ReplyNode &reply) {
            handleProductLook(reply);
            if (replied)
                replied();
        },
        std::move(failure));
}

void VLKUrlRequest::getEarnByUserInput_earn_type_rate_limit_time_original_use_money(
    const QString &product_type, const QString &earn_type, const QString &rate, const QString &limit_time,
    const QString &original, const QString &use_money)
{
    getEarnByUserInput_earn_type_rate_limit_time_original_use_money(product_type, earn_type, rate, limit_time,
                                                                    original, use_money, {}, {});
}

void VLKUrlRequest::getEarnByUserInput_earn_type_rate_limit_time_original_use_money(
    const QString &product_type, const QString &earn_type, const QString &rate, const QString &limit_time,
    const QString &original, const QString &use_money, std::function<void()> replied, std::function<void()> failure)
{
    // request() takes the failure handler before the replied one, hence the swapped order from
    // this method's parameters.
    request(kGetEarnByUserInput,
            {{k("product_type"), product_type},
             {k("earn_type"), earn_type},
             {k("rate"), rate},
             {k("limit_time"), limit_time},
             {k("original"), original},
             {k("use_money"), use_money}},
            std::move(failure), std::move(replied));
}

void VLKUrlRequest::confirmTrade_money_moneys_0_voucher_ids_voucher_money(
    const OptionalText &pid, const OptionalText &money, const OptionalText &moneys_0,
    const OptionalText &voucher_ids, const OptionalText &voucher_money)
{
    platform::Params params;
    if (pid)
        params.insert(k("pid"), *pid);
    if (money)
        params.insert(k("money"), *money);
    if (moneys_0)
        params.insert(k("moneys_0"), *moneys_0);
    // voucher_money is sent only together with voucher_ids, as empty text when absent; moneys_0 is
    // sent whenever present, vouchers or not.
    if (voucher_ids) {
        params.insert(k("voucher_ids"), *voucher_ids);
        params.insert(k("voucher_money"), voucher_money.value_or(QString()));
    }
    sendReading(kConfirmTrade, params, handleConfirmTradeReply);
}

void VLKUrlRequest::checkTradePayPassword(const QString &payPassword)
{
    request(kCheckTradePayPassword, {{k("pay_password"), payPassword}});
}

// Vouchers and moneys_0 exclude each other: with voucher_ids "7" and no voucher_money the request
// carries product_id, money, voucher_ids "7" and an empty voucher_money, and no moneys_0.
void VLKUrlRequest::doTrade_money_moneys_0_voucher_ids_voucher_money(
    const QString &product_id, const QString &money, const OptionalText &moneys_0,
    const OptionalText &voucher_ids, const OptionalText &voucher_money)
{
    platform::Params params{{k("product_id"), product_id}, {k("money"), money}};
    if (voucher_ids) {
        params.insert(k("voucher_ids"), *voucher_ids);
        params.insert(k("voucher_money"), voucher_money.value_or(QString()));
    } else {
        params.insert(k("moneys_0"), moneys_0.value_or(QString()));
    }
    // send() rather than request() lets the raw reply be logged first; handle() then applies the
    // Plain entry to the trade store and posts the trade notification. A transport failure calls
    // nothing.
    send(kDoTrade, params, [](const QJsonObject &reply) {
        // The order reply carries only the status and the server's message.
        VLK_DLOG(platform::describe(QJsonValue(reply)));
        handle(kDoTrade, *kDoTrade.store(), ReplyNode(QJsonValue(reply)));
    });
}
