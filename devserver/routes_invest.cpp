// The investing routes: the home page with its banners and adverts, the
// product list and page, earnings, the three trade steps, the investment
// records and the borrowers. Data: seed/invest.json; the news of the home
// page come from seed/app.json.
#include "devserver/route_support.h"
#include "devserver/routes.h"
#include "platform/core/picture_encode.h"

#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSecondsPerMonth = 30 * 24 * 3600;

QJsonObject productById(DevServer &server, const QString &pid)
{
    return findRow(stateArray(server, "products"), "pid", pid);
}

// The product as replies carry it, without the fake's own keys: the home
// group, the term filter and the borrower.
QJsonObject publicProduct(const QJsonObject &product)
{
    return omit(product, {"group", "term", "borrow_id"});
}

// ---- Home and products ----

Reply indexData(const Request &, DevServer &server)
{
    QJsonObject groups{{u"type_1"_s, QJsonArray()}, {u"type_2"_s, QJsonArray()}, {u"type_3"_s, QJsonArray()}};
    for (const QJsonValue &value : stateArray(server, "products")) {
        const QString group = value.toObject().value(u"group"_s).toString();
        QJsonArray list = groups.value(group).toArray();
        list.append(publicProduct(value.toObject()));
        groups.insert(group, list);
    }
    return okData(QJsonObject{{u"product"_s, groups},
                              {u"news"_s, omitInRows(stateArray(server, "news"), {"content"})},
                              {u"lunbo"_s, stateValue(server, "lunbo")}});
}

// Filter code under "win" (main catalogue) or "wid" (the product list): 0 all,
// otherwise the product's term group.
Reply productLst(const Request &request, DevServer &server)
{
    const int filter = (request.has(u"wid"_s) ? request.param(u"wid"_s) : request.param(u"win"_s)).toInt();
    QJsonArray matching;
    for (const QJsonValue &value : stateArray(server, "products")) {
        if (filter == 0 || value.toObject().value(u"term"_s).toInt() == filter)
            matching.append(pick(value.toObject(), {"pid", "product_name", "rate", "add_rate", "full_status", "limit_time",
                                                    "min_money", "total_money", "total_money_yes"},
                                 QJsonValue()));
    }
    return okData(pageOf(matching, request, "limit", 5));
}

Reply productLook(const Request &request, DevServer &server)
{
    const QJsonObject product = productById(server, request.param(u"pid"_s));
    if (product.isEmpty())
        return fail(u"产品不存在"_s);
    const QString pid = product.value(u"pid"_s).toString();
    QJsonObject data{{u"info"_s, publicProduct(product)},
                     {u"logs"_s, stateObject(server, "product_logs").value(pid).toArray()}};
    const Account account = sessionAccount(server, request);
    if (account.exists())
        data.insert(u"account"_s, account.summary());
    return okData(data);
}

Reply getEarnByUserInput(const Request &request, DevServer &)
{
    if (missing(request, {"product_type", "earn_type", "rate", "limit_time", "original", "use_money"}))
        return fail(u"参数错误"_s);
    const double amount = request.param(u"original"_s).toDouble();
    const double earn =
        amount * request.param(u"rate"_s).toDouble() * request.param(u"limit_time"_s).toDouble() / 12.0;
    return okData(QJsonObject{{u"earn"_s, moneyText(earn)}, {u"total"_s, moneyText(earn)}});
}

// ---- Trade ----

constexpr char kTradePasswordChecked[] = "trade_password_checked";

// An amount of the preview or the order: a plain decimal with at most two
// places ("100", "100.5", "100.25"); anything else (exponents, signs, a
// third place, not-a-number) is no amount.
std::optional<double> plainAmount(const Request &request, const QString &key)
{
    static const QRegularExpression kPlain(u"^[0-9]{1,12}(\\.[0-9]{1,2})?$"_s);
    const QString text = request.param(key);
    if (!kPlain.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

double remainingOf(const QJsonObject &product)
{
    return moneyValue(product.value(u"total_money"_s)) - moneyValue(product.value(u"total_money_yes"_s));
}

// A tail product (less left than its minimum) is bought whole: the order is
// the remaining amount as the client shows it, "%.f" of it.
bool isTailOrder(const QJsonObject &product, double money)
{
    const double left = remainingOf(product);
    return left > 0 && left < moneyValue(product.value(u"min_money"_s))
        && money == QString::asprintf("%.f", left).toDouble();
}

// The amount rules the preview and the order share; nullopt when it may be
// invested, else the refusal.
std::optional<QString> amountRefusal(const QJsonObject &product, const std::optional<double> &money)
{
    if (!money)
        return u"投资金额格式错误"_s;
    if (*money < moneyValue(product.value(u"min_money"_s)) && !isTailOrder(product, *money))
        return u"投资金额低于起投金额"_s;
    return std::nullopt;
}

bool useVouchers(Account &account, const QString &ids, double money);

// What refuses the request's vouchers, in the preview and the order alike:
// one that is not the user's usable one, or more than the picker's cap
// allows. Nothing is spent.
std::optional<Reply> refuseVouchers(const Request &request, const Account &account, double money)
{
    const QString ids = request.param(u"voucher_ids"_s);
    Account trial = account;
    if (!useVouchers(trial, ids, money))
        return fail(u"代金券不可用"_s);
    return refuseVoucherCap(account, ids, request.param(u"money"_s));
}

Reply confirmTrade(const Request &request, DevServer &server, Account &account)
{
    const QJsonObject product = productById(server, request.param(u"pid"_s));
    if (product.isEmpty())
        return fail(u"产品不存在"_s);
    const std::optional<double> amount = plainAmount(request, u"money"_s);
    if (const std::optional<QString> refusal = amountRefusal(product, amount))
        return fail(*refusal);
    const double money = *amount;
    const QString extraKey = request.has(u"voucher_ids"_s) ? u"voucher_money"_s : u"moneys_0"_s;
    const std::optional<double> extraAmount = request.has(extraKey) ? plainAmount(request, extraKey) : 0.0;
    if (!extraAmount)
        return fail(u"优惠金额格式错误"_s);
    const double extra = *extraAmount;
    if (request.has(u"voucher_ids"_s)) {
        if (auto refused = refuseVouchers(request, account, money))
            return *refused;
    } else if (extra > account.money(field::kRedPackage)) {
        return fail(u"红包余额不足"_s);
    }
    const int months = std::max(1, product.value(u"limit_time"_s).toString().toInt());
    const double rate = moneyValue(product.value(u"rate"_s));
    const double monthly = (money + extra) * rate / 12.0;
    QJsonArray schedule;
    // The first earning day is the day after 2016-06-04 in this fixture.
    for (int m = 1; m <= months; ++m) {
        const QString date = u"2016-%1-05"_s.arg(6 + m, 2, 10, QLatin1Char('0'));
        schedule.append(QJsonObject{{u"original_money"_s, moneyText(m == months ? money : 0)},
                                    {u"earn_date_tpl"_s, date},
                                    {u"earn_money"_s, moneyText(monthly)},
                                    {u"earn_date"_s, date},
                                    {u"earn_date_extra"_s, u""_s}});
    }
    QJsonObject data{{u"virtualData"_s, QJsonObject{{u"moneys_0"_s, moneyText(extra)}}},
                     {u"totalEarn"_s, std::round(monthly * months * 100.0) / 100.0},
                     {u"money"_s, moneyText(money)},
                     {u"useMoney"_s, moneyText(money)},
                     {u"first_day"_s, u"2016-06-05"_s},
                     {u"last_day"_s, schedule.last().toObject().value(u"earn_date"_s)},
                     {u"post_data"_s, QJsonObject{{u"pid"_s, product.value(u"pid"_s)}, {u"money"_s, moneyText(money)}}},
                     {u"product"_s, publicProduct(product)},
                     {u"earnResult"_s, schedule}};
    return okData(data);
}

// A right password lets the session place one order; the order carries no
// password of its own.
Reply checkTradePayPassword(const Request &request, DevServer &server, Account &account)
{
    if (!account.hasPayPassword())
        return fail(u"请先设置交易密码"_s);
    if (const std::optional<QString> refusal =
            tradePasswordRefusal(server, account, request.param(u"pay_password"_s), u"交易密码错误"_s))
        return fail(*refusal);
    QJsonObject checked = stateObject(server, kTradePasswordChecked);
    checked.insert(DevServer::sessionToken(request), true);
    setState(server, kTradePasswordChecked, checked);
    return ok(u"交易密码正确"_s);
}

// Uses up the session's password check; false when there was none.
bool takeTradePasswordCheck(const Request &request, DevServer &server)
{
    QJsonObject checked = stateObject(server, kTradePasswordChecked);
    if (!checked.contains(DevServer::sessionToken(request)))
        return false;
    checked.remove(DevServer::sessionToken(request));
    setState(server, kTradePasswordChecked, checked);
    return true;
}

// The chosen vouchers turn "use" and leave the account's count of vouchers;
// false when one is not the user's, is used or expired, or asks for a larger
// investment.
bool useVouchers(Account &account, const QString &ids, double money)
{
    QJsonArray coupons = account.list(field::kCoupons);
    const QStringList chosen = ids.split(u',', Qt::SkipEmptyParts);
    for (const QString &id : chosen) {
        bool found = false;
        for (qsizetype i = 0; i < coupons.size() && !found; ++i) {
            QJsonObject coupon = coupons.at(i).toObject();
            if (coupon.value(u"award_id"_s).toString() != id || coupon.value(u"status"_s).toString() != u"notUse"_s
                || moneyValue(coupon.value(u"min_money"_s)) > money)
                continue;
            coupon.insert(u"status"_s, u"use"_s);
            coupons.replace(i, coupon);
            found = true;
        }
        if (!found)
            return false;
    }
    account.set(field::kCoupons, coupons);
    const qsizetype left = std::max<qsizetype>(0, account.text(field::kVouchers).toLongLong() - chosen.size());
    account.set(field::kVouchers, QString::number(left));
    return true;
}

// The investment as the records list and its detail show it.
void recordInvestment(Account &account, const QJsonObject &product, double money)
{
    QJsonArray investments = account.list(field::kInvestments);
    const QString id = nextId(investments, "id", 9001);
    const int months = std::max(1, product.value(u"limit_time"_s).toString().toInt());
    const QString endTime = QString::number(QByteArray(kFixtureTime).toLongLong() + months * kSecondsPerMonth);
    const QString url = u"https://www.vlicai.example/compact/"_s + id;
    const QString name = product.value(u"product_name"_s).toString();
    investments.prepend(QJsonObject{{u"id"_s, id},
                                    {u"user_id"_s, account.uid()},
                                    {u"product_id"_s, product.value(u"pid"_s)},
                                    {u"total_money"_s, moneyText(money)},
                                    {u"add_time"_s, QString::fromLatin1(kFixtureTime)},
                                    {u"end_time"_s, endTime},
                                    {u"trade_status"_s, u"0"_s},
                                    {u"compact_status"_s, u"1"_s},
                                    {u"product_name"_s, name},
                                    {u"earned"_s, u"0.00"_s},
                                    {u"url"_s, url}});
    account.set(field::kInvestments, investments);

    QJsonObject detail{{u"product_name"_s, name},
                       {u"total_money"_s, moneyText(money)},
                       {u"earn_total"_s, moneyText(money * moneyValue(product.value(u"rate"_s)) * months / 12.0)},
                       {u"compact_status"_s, u"1"_s},
                       {u"url"_s, url},
                       {u"product_total_money"_s, product.value(u"total_money"_s)},
                       {u"rate"_s, product.value(u"rate"_s)},
                       {u"limit_time"_s, product.value(u"limit_time"_s)},
                       {u"min_money"_s, product.value(u"min_money"_s)},
                       {u"hongbao"_s, u"0"_s},
                       {u"add_time"_s, QString::fromLatin1(kFixtureTime)},
                       {u"end_time"_s, endTime},
                       {u"earned"_s, u"0.00"_s}};
    if (product.contains(u"borrow_id"_s))
        detail.insert(u"0"_s, QJsonObject{{u"borrow_id"_s, product.value(u"borrow_id"_s)},
                                          {u"allocate_money"_s, moneyText(money)},
                                          {u"borrow_name"_s, name}});
    QJsonObject details = account.object(field::kItemDetails);
    details.insert(id, detail);
    account.set(field::kItemDetails, details);
}

// The product's log and raised amount take the investment.
void raiseProduct(DevServer &server, const QJsonObject &product, const Account &account, double money)
{
    const QString pid = product.value(u"pid"_s).toString();
    QJsonObject logs = stateObject(server, "product_logs");
    QJsonArray log = logs.value(pid).toArray();
    log.append(QJsonObject{{u"user_money"_s, moneyText(money)},
                           {u"username"_s, account.username()},
                           {u"user_id"_s, account.uid()},
                           {u"add_time"_s, QString::fromLatin1(kFixtureTime)}});
    logs.insert(pid, log);
    setState(server, "product_logs", logs);

    QJsonArray products = stateArray(server, "products");
    for (qsizetype i = 0; i < products.size(); ++i) {
        QJsonObject row = products.at(i).toObject();
        if (row.value(u"pid"_s).toString() != pid)
            continue;
        const double raised = moneyValue(row.value(u"total_money_yes"_s)) + money;
        row.insert(u"total_money_yes"_s, QString::number(raised, 'f', raised == std::floor(raised) ? 0 : 2));
        if (raised >= moneyValue(row.value(u"total_money"_s)))
            row.insert(u"full_status"_s, u"1"_s);
        products.replace(i, row);
    }
    setState(server, "products", products);
}

// The order: the balance pays the amount, a red packet or vouchers add to
// it, and the investment shows in the user's records, fund details and the
// product's log.
Reply doTrade(const Request &request, DevServer &server, Account &account)
{
    if (!takeTradePasswordCheck(request, server))
        return fail(u"请先验证交易密码"_s);
    if (missing(request, {"product_id", "money"}))
        return fail(u"参数错误"_s);
    if (!request.has(u"voucher_ids"_s) && !request.has(u"moneys_0"_s))
        return fail(u"参数错误：缺少红包金额moneys_0"_s);
    const QJsonObject product = productById(server, request.param(u"product_id"_s));
    if (product.isEmpty())
        return fail(u"产品不存在"_s);
    const std::optional<double> amount = plainAmount(request, u"money"_s);
    if (!amount)
        return fail(u"投资金额格式错误"_s);
    const double money = *amount;
    if (money <= 0 || money > account.money(field::kUseMoney))
        return fail(u"余额不足"_s);
    if (const std::optional<QString> refusal = amountRefusal(product, amount))
        return fail(*refusal);
    // A tail order is the remaining amount as shown, which may round it up.
    const double left = remainingOf(product);
    if (product.value(u"full_status"_s).toString() == u"1"_s || (money > left && !isTailOrder(product, money)))
        return fail(u"可投金额不足"_s);

    if (request.has(u"voucher_ids"_s)) {
        if (auto refused = refuseVouchers(request, account, money))
            return *refused;
        if (!useVouchers(account, request.param(u"voucher_ids"_s), money))
            return fail(u"代金券不可用"_s);
    } else {
        const std::optional<double> redPacket = plainAmount(request, u"moneys_0"_s);
        if (!redPacket || *redPacket > account.money(field::kRedPackage))
            return fail(u"红包余额不足"_s);
        const double redPacketValue = *redPacket;
        if (redPacketValue > 0)
            account.addMoney(field::kRedPackage, -redPacketValue);
    }
    account.addMoney(field::kUseMoney, -money);
    account.addMoney(field::kTotalInvest, money);
    const QString name = product.value(u"product_name"_s).toString();
    account.addMoneyRecord(u"投资"_s, -money, u"投资"_s + name);
    recordInvestment(account, product, money);
    raiseProduct(server, product, account, money);
    return ok(u"投资成功"_s);
}

// ---- Investment records and borrowers ----

// The records list names each investment's end as a date ("yyyy-MM-dd" in
// the platform's UTC+8), which the list shows as it comes; the detail keeps
// the seconds.
QJsonArray investmentList(const Account &account)
{
    QJsonArray list = account.list(field::kInvestments);
    const QTimeZone platformZone(8 * 3600);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject record = list.at(i).toObject();
        bool seconds = false;
        const qint64 end = record.value(u"end_time"_s).toString().toLongLong(&seconds);
        if (seconds) {
            record.insert(u"end_time"_s, QDateTime::fromSecsSinceEpoch(end, platformZone).toString(u"yyyy-MM-dd"_s));
            list.replace(i, record);
        }
    }
    return list;
}

Reply getItemDetail(const Request &request, DevServer &, Account &account)
{
    if (!namesAccount(request, account))
        return wrongUser();
    const QJsonValue detail = account.object(field::kItemDetails).value(request.param(u"trade_id"_s));
    if (!detail.isObject())
        return fail(u"投资记录不存在"_s);
    return ok(detail);
}

Reply getBorrowDetail(const Request &request, DevServer &server)
{
    const QJsonValue borrow = stateObject(server, "borrows").value(request.param(u"borrow_id"_s));
    if (!borrow.isObject())
        return fail(u"借款信息不存在"_s);
    return ok(borrow);
}

// ---- Banners, photos and adverts ----

Reply productImg(const Request &request, DevServer &server)
{
    const QJsonArray photos = stateObject(server, "product_photos").value(request.param(u"pid"_s)).toArray();
    if (photos.isEmpty())
        return Reply::envelope(0, QJsonArray());
    return ok(photos);
}

// "page_seat" 1: the home pop-up advert, 0: the invest result's.
Reply indexAdv(const Request &request, DevServer &server)
{
    const QJsonObject adverts = stateObject(server, "adverts");
    const QString seat = request.param(u"page_seat"_s);
    if (seat == u"1"_s) {
        QJsonObject advert = adverts.value(u"home"_s).toObject();
        // Signed-out visitors see the registration advert instead.
        if (request.param(u"islogin"_s) != u"1"_s) {
            advert.insert(u"url_style"_s, u"1"_s);
            advert.insert(u"url"_s, u"4"_s);
        }
        return ok(advert);
    }
    if (seat == u"0"_s)
        return ok(adverts.value(u"result"_s));
    return fail(u"暂无广告"_s);
}

// ---- The advert pictures ----

// The home advert shows at a third of its picture's size and the result
// advert at a third of its height (a screen of three pixels to the point), so
// both get full-size pictures rather than the 8 x 8 stand-ins of the other
// seed pictures, made here so that the repository holds no binary picture.
struct Rgb
{
    int red, green, blue;
};

// An 8-bit RGB PNG of `width` x `height` pixels coloured by `colour(x, y)`.
QByteArray pngPicture(int width, int height, const std::function<Rgb(int x, int y)> &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Rgb rgb = colour(x, y);
            line[x] = qRgb(rgb.red, rgb.green, rgb.blue);
        }
    }
    return platform::unfilteredPng(image);
}

// The result advert: the platform's blue fading to a lighter blue.
QByteArray resultAdvertPicture()
{
    constexpr int kWidth = 1080;
    return pngPicture(kWidth, 199, [](int x, int) {
        const double t = double(x) / (kWidth - 1);
        return Rgb{66 + int((130 - 66) * t), 118 + int((180 - 118) * t), 186 + int((245 - 186) * t)};
    });
}

// The home advert: a gradient card with a band.
QByteArray advertPicture()
{
    constexpr int kWidth = 840;
    constexpr int kHeight = 1080;
    return pngPicture(kWidth, kHeight, [](int x, int y) {
        if (y > kHeight * 0.62 && y < kHeight * 0.78)
            return Rgb{255, 204, 0};
        const int shade = 255 * (x + y) / (kWidth + kHeight);
        return Rgb{66 + shade / 6, 118 + shade / 5, 186 + shade / 5};
    });
}

} // namespace

void registerInvestRoutes(DevServer &server)
{
    server.route(u"Index/indexData"_s, indexData);
    server.route(u"GET"_s, u"Activity/financial"_s,
                 [](const Request &, DevServer &sv) { return ok(stateValue(sv, "banners")); });
    server.route(u"GET"_s, u"MobileAdv/indexAdv"_s, indexAdv);

    server.route(u"ProductLst/productLst"_s, productLst);
    server.route(u"product/productLook"_s, productLook);
    server.route(u"GET"_s, u"product/productImg"_s, productImg);
    server.route(u"product/getEarnByUserInput"_s, getEarnByUserInput);
    server.route(u"POST"_s, u"AboutRule/rateVS"_s,
                 [](const Request &, DevServer &sv) { return ok(stateValue(sv, "rate_vs")); });

    server.route(u"POST"_s, u"product/confirmTrade"_s, signedIn(confirmTrade));
    server.route(u"POST"_s, u"product/checkTradePayPassword"_s, signedIn(checkTradePayPassword));
    server.route(u"POST"_s, u"product/doTrade"_s, signedIn(doTrade));

    server.route(u"GET"_s, u"InvestDetailApi/getInvestDetailBoth"_s,
                 signedIn([](const Request &, DevServer &, Account &account) { return ok(investmentList(account)); }));
    server.route(u"GET"_s, u"InvestItemDetailApi/getItemDetail"_s, signedIn(getItemDetail));
    server.route(u"GET"_s, u"BorrowDetailApi/getBorrowDetail"_s, getBorrowDetail);

    // The seed's result advert names static/adv/result.png.
    server.route(u"GET"_s, QString::fromLatin1(kSeedPicturesRoute) + u"/adv/result.png"_s, [](const Request &, DevServer &) {
        static const QByteArray picture = resultAdvertPicture();
        return Reply::raw(200, "image/png", picture);
    });
    // The home advert's picture ("adv/home.png" on the pictures' host).
    server.route(QString::fromLatin1(kSeedPicturesRoute) + u"/adv/home.png"_s, [](const Request &, DevServer &) {
        static const QByteArray picture = advertPicture();
        return Reply::raw(200, "image/png", picture);
    });
}

} // namespace devserver
