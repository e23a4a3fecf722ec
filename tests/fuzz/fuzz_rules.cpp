// The areas' rules fed arbitrary reply values and typed texts. The first
// line is a JSON reply (the product, the order, the record or coupon list),
// the next lines typed texts. Beyond crashes and undefined conversions: the
// invite code survives the registration link, and a share page stays on its
// own path.
#include "account/regist/regist_rules.h"
#include "app/forms/regular.h"
#include "funds/cards/cards_rules.h"
#include "funds/recharge/recharge_rules.h"
#include "invest/browse/product_texts.h"
#include "invest/browse/records/investment_detail_rules.h"
#include "invest/product/invest_money.h"
#include "invest/product/product_facts.h"
#include "platform/core/values.h"
#include "rewards/coupons/picker/coupon_rules.h"
#include "rewards/coupons/taste/taste_rules.h"
#include "rewards/invite/invite_rules.h"
#include "rewards/invite/qr_code.h"
#include "server/reply_stores_product.h"
#include "tests/fuzz/fuzz_input.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrlQuery>
#include <cstdlib>

namespace {

// Feeds the reply's "info" object into the shared product store under id "1" with status 1. It
// then runs the product and amount rules on the facts read back, and the record-detail rules on
// the whole reply, with `typed` as the typed amount.
void investRules(const QJsonObject &reply, const QString &typed)
{
    ProductLookInformation *store = ProductLookInformation::sharedManager();
    // The store is a shared singleton, so it is reset before this input's values go in.
    store->reset();
    store->setStatus(1);
    const QJsonObject info = reply.value(QLatin1StringView("info")).toObject();
    // The same id "1" is passed to fromStore below.
    store->setPid(QStringLiteral("1"));
    store->keyValuePass(info);
    // Rules that need ProductFacts run only when fromStore yields them. The yield, progress and
    // record functions after this block run on every input.
    if (const std::optional<invest::ProductFacts> facts = invest::ProductFacts::fromStore(*store, QStringLiteral("1"))) {
        (void)invest::displayOf(*facts);
        (void)facts->isTail();
        (void)facts->hasTailLook();
        (void)facts->minimumText();
        // A fresh InvestMoney for each input, so nothing carries from one input to the next.
        invest::InvestMoney money;
        (void)money.checkAmount(typed, *facts);
        (void)money.earningsRequest(*facts);
        (void)money.investButtonRules(*facts, true, true, 3, reply.value(QLatin1StringView("use_money")));
        (void)money.confirmDictionary(*facts);
    }
    (void)invest::yieldText(info.value(QLatin1StringView("rate")), info.value(QLatin1StringView("add_rate")));
    (void)invest::raisedPercent(info.value(QLatin1StringView("total_money_yes")), info.value(QLatin1StringView("total_money")));
    // Two sections of kRowsPerSection rows each. Every row of the detail dictionary is rendered
    // with the typed text.
    const QJsonObject dictionary = invest::records::detailDictionary(reply);
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < invest::records::kRowsPerSection; ++row)
            (void)invest::records::detailRow(dictionary, section, row, typed);
    }
    (void)invest::records::allocations(reply);
    (void)invest::records::dateText(reply.value(QLatin1StringView("add_time")));
    (void)invest::records::contractUrl(reply.value(QLatin1StringView("url")));
}

// Runs the form validators on the typed text, and the account readers on the reply's "content" and
// "uid".
void accountRules(const QJsonObject &reply, const QString &typed)
{
    const Regular regular;
    (void)regular.isValidatePhone(typed);
    (void)regular.isValidateEmail(typed);
    (void)regular.isValidateAccount(typed);
    (void)Regular::checkPassWord(typed);
    (void)Regular::isValidateIdentity(typed);
    // grantDescription is tried with both outcomes for the same content.
    for (const bool ok : {true, false})
        (void)account::grantDescription(ok, reply.value(QLatin1StringView("content")));
    (void)account::registUserDic(typed, typed, reply.value(QLatin1StringView("uid")));
}

// `typed` and `other` fill the text fields of the recharge and withdrawal forms in turn, so two
// independent texts meet in each check.
void fundsRules(const QJsonObject &reply, const QString &typed, const QString &other)
{
    using namespace funds;
    (void)maskedIdentity(typed);
    (void)maskedCardText(typed, other);
    (void)checkRecharge(RechargeForm{true, true, typed, other, typed, other, QStringLiteral("1")});
    (void)checkWithdraw(WithdrawForm{typed, other, typed, other, typed});
    (void)rechargeOrderParameters(QStringLiteral("1"), typed, other, typed, other).toMap();
    (void)signString(typed);
    // partnerSignDic gets the order's own parameter and key only when readBankCardOrder marks the
    // order valid. The call after this one also feeds it the raw reply, with the typed text in the
    // key's place.
    const BankCardOrderReply order = readBankCardOrder(reply);
    if (order.valid)
        (void)partnerSignDic(order.parameter, order.key);
    (void)partnerSignDic(reply, typed);
    (void)paymentResultMessage(platform::intValueOfText(typed), reply.toVariantMap());
    using namespace funds::cards;
    (void)stringWithDateString(typed, QTimeZone(8 * 3600));
    (void)limitText(typed);
    (void)tailNumber(typed);
    (void)bankCardImages(typed);
}

// Runs the coupon, tasting-cash and invite rules on the reply's "content" and on the typed texts.
void rewardsRules(const QJsonObject &reply, const QString &typed, const QString &other)
{
    const QJsonValue content = reply.value(QLatin1StringView("content"));
    for (const InvestCouponInformation &coupon : InvestCouponInformation::listFromJson(content)) {
        (void)coupon.faceValueText();
        (void)coupon.validityText();
    }
    const VoucherCap cap(typed);
    (void)cap.text();
    (void)RedPacketAmount::check(typed, reply.value(QLatin1StringView("balance")));
    (void)TasteHeaderInformation::fromJson(content.toObject());
    (void)TasteCashListInformation::listFromJson(content);
    (void)TasteButton::forStatus(typed);
    for (const ExperienceCashUsedInfoModel &model : ExperienceCashUsedInfoModel::listFromJson(content))
        (void)ExperienceUsedRow::of(model);

    using namespace rewards::invite;
    // The invite code comes back out of the registration link unchanged.
    const QUrl link(registrationLink(typed));
    // The fully decoded "code" query value must equal the typed text. A typed text containing a
    // NUL character is exempt from this check.
    if (QUrlQuery(link).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded) != typed && !typed.contains(u'\0'))
        std::abort();
    // A share page is the page of its two ids, whatever they hold.
    const QUrl page = experienceSharePage(QStringLiteral("http://127.0.0.1/Vlk/"), typed, other);
    // An empty page skips these checks, so only pages that were actually built are checked.
    if (!page.isEmpty()) {
        // No segment of the path is a dot segment (as a server normalises
        // them; Qt 6.4's own normalisation also drops segments such as ".t").
        const QStringList segments = page.path(QUrl::FullyEncoded).split(u'/');
        // Splitting the fully encoded path on '/' gives each segment as it is sent. Any "." or
        // ".." segment, query or fragment means an id has moved the page off its path, so the run
        // aborts.
        if (segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral("..")) || page.hasQuery()
            || page.hasFragment())
            std::abort();
        // The decoded path must still begin with the share-list prefix under the given base.
        if (!page.path().startsWith(QLatin1StringView("/Vlk/Share/ShareList/tid/")))
            std::abort();
    }
    (void)rulesText(content);
    // Only texts shorter than 200 UTF-16 units reach encodeQr.
    if (typed.size() < 200)
        (void)encodeQr(typed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rules";
    static char *argv[] = {name, nullptr};
    // QGuiApplication is made once, on the heap and kept for the run. The offscreen platform is
    // set before it is built because the platform plugin is chosen at construction, which lets the
    // target run without a display.
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    const fuzz::Input input(data, size);
    // Part 0 is read as JSON. A parse failure or a top value that is not an object gives an empty
    // object, so every rule still runs.
    const QJsonObject reply = platform::parseJson(input.part(0)).value_or(QJsonValue()).toObject();
    // Missing parts come back empty. For example, an input with no '\n' leaves both `typed` and
    // `other` empty.
    const QString typed = input.text(1);
    const QString other = input.text(2);
    investRules(reply, typed);
    accountRules(reply, typed);
    fundsRules(reply, typed, other);
    rewardsRules(reply, typed, other);
    return 0;
}
