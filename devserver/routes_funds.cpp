// The funds routes: recharge through the two payment gateways and the
// payment channels, withdrawal, bank cards with their banks and areas, the
// banks' limits and the fund records. Data: seed/funds.json and the user's
// account record.
#include "devserver/payment_gateway.h"
#include "devserver/route_support.h"
#include "devserver/routes.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// ---- Recharge ----

// A recharge order waits at the payment gateway (devserver/payment_gateway.h)
// until the payer pays there; its record shows "充值未到账" until then, and
// the gateway's payment credits the balance.
void openRechargeRecord(Account &account, const Request &request, double amount, const QString &orderNo)
{
    QJsonArray records = account.list(field::kRechargeList);
    const QString remark = request.param(u"payment_type"_s) == u"8"_s ? u"网银充值"_s : u"快捷充值"_s;
    records.prepend(QJsonObject{{u"id"_s, nextId(records, "id", 51)},
                                {u"order_no"_s, orderNo},
                                {u"user_id"_s, account.uid()},
                                {u"tyep"_s, u"1"_s},
                                {u"recharge_money"_s, moneyText(amount)},
                                {u"payment_type"_s, request.param(u"payment_type"_s)},
                                {u"payment_status"_s, u"0"_s},
                                {u"bankcard"_s, request.param(u"bankcard"_s)},
                                {u"addtime"_s, QString::fromLatin1(kFixtureTime)},
                                {u"addip"_s, u"127.0.0.1"_s},
                                {u"remark"_s, remark},
                                {u"verifytime"_s, QString::fromLatin1(kFixtureTime)},
                                {u"verifyremark"_s, u"充值未到账"_s}});
    account.set(field::kRechargeList, records);
}

// A number for the next order or trade, unique in this server's life.
QString nextOrderNumber(DevServer &server, const QString &prefix, const Account &account)
{
    const int serial = stateValue(server, "recharge_serial").toInt() + 1;
    setState(server, "recharge_serial", serial);
    return u"%1%2%3"_s.arg(prefix, account.uid()).arg(serial, 6, 10, QLatin1Char('0'));
}

// A money amount as the API takes it: a plain decimal with at most two
// places ("100", "0.5", "12.34"); no sign, exponent, blank or third place.
std::optional<double> plainAmount(const QString &text)
{
    static const QRegularExpression form(u"^[0-9]{1,9}(\\.[0-9]{1,2})?$"_s);
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

// What refuses an order of either gateway: missing parameters, a name and
// ID number that are not the account's own verified ones, a card that is
// not one of its own, an amount that is not a plain decimal above 0, or one
// past the channel's limit (its "top_money" in the seed).
std::optional<Reply> refuseOrder(const Request &request, DevServer &server, const Account &account)
{
    if (missing(request, {"payment_type", "recharge_money", "realname", "usercardid", "bankcard"}))
        return fail(u"充值信息不完整"_s);
    if (account.realStatus() != 1)
        return fail(u"请先完成实名认证"_s);
    if (request.param(u"realname"_s) != account.realName()
        || !sameIdNumber(request.param(u"usercardid"_s), account.idNumber()))
        return fail(u"充值信息与实名信息不符"_s);
    if (cardByNumber(account, request.param(u"bankcard"_s)).isEmpty())
        return fail(u"请使用本人绑定的银行卡"_s);
    const std::optional<double> amount = plainAmount(request.param(u"recharge_money"_s));
    if (!amount || *amount <= 0)
        return fail(u"充值金额错误"_s);
    const QJsonObject channel = findRow(stateArray(server, "pay_types"), "id", request.param(u"payment_type"_s));
    if (channel.isEmpty())
        return fail(u"不支持的支付方式"_s);
    if (*amount > moneyValue(channel.value(u"top_money"_s)))
        return fail(u"充值金额超过单笔限额"_s);
    return std::nullopt;
}

// A payment order in both client forms: the main catalogue reads a top-level
// "llpay_config" list, the recharge screen "content"."llpay_config" and
// "content"."parameter". Each order gets a signing key of its own, which the
// gateway checks the order's signature with.
Reply onlinePay(const Request &request, DevServer &server, Account &account)
{
    if (auto refused = refuseOrder(request, server, account))
        return *refused;
    const double amount = request.param(u"recharge_money"_s).toDouble();
    const QString orderNo = nextOrderNumber(server, u"R"_s, account);
    const QJsonObject parameter{{u"busi_partner"_s, u"101001"_s},
                                {u"dt_order"_s, u"20160604120000"_s},
                                {u"info_order"_s, u"账户充值"_s},
                                {u"money_order"_s, request.param(u"recharge_money"_s)},
                                {u"name_goods"_s, u"账户充值"_s},
                                {u"no_order"_s, orderNo},
                                {u"notify_url"_s, u"https://api.vlicai.example/notify"_s},
                                {u"oid_partner"_s, u"201600000000"_s},
                                {u"risk_item"_s, u"{}"_s},
                                {u"sign_type"_s, u"MD5"_s},
                                {u"valid_order"_s, u"30"_s},
                                {u"user_id"_s, account.uid()}};
    const QString key = signingKeyFor(orderNo);
    const QJsonObject config{{u"key"_s, key}};
    QJsonObject row = parameter;
    for (const char *name : {"version", "app_request", "input_charset", "transport", "card_no", "acct_name", "id_no",
                             "no_agree"})
        row.insert(QLatin1StringView(name), u""_s);
    row.insert(u"RSA_PRIVATE_KEY"_s, u"test-only-not-a-key"_s);
    row.insert(u"key"_s, key);
    row.insert(u"parameter"_s, u""_s);
    openRechargeRecord(account, request, amount, orderNo);
    openGatewayOrder(server, {GatewayKind::BankCard, orderNo, account.uid(), request.param(u"recharge_money"_s), key,
                              u"账户充值"_s});
    return Reply::json(QJsonObject{{u"status"_s, 1},
                                   {u"content"_s, QJsonObject{{u"parameter"_s, parameter}, {u"llpay_config"_s, config}}},
                                   {u"llpay_config"_s, QJsonArray{row}}});
}

// The web cashier's trade number.
Reply onlinePayBaofoo(const Request &request, DevServer &server, Account &account)
{
    if (auto refused = refuseOrder(request, server, account))
        return *refused;
    const double amount = request.param(u"recharge_money"_s).toDouble();
    const QString tradeNo = nextOrderNumber(server, u"BF"_s, account);
    openRechargeRecord(account, request, amount, tradeNo);
    openGatewayOrder(server, {GatewayKind::WebCashier, tradeNo, account.uid(), request.param(u"recharge_money"_s), {},
                              u"账户充值"_s});
    return ok(QJsonObject{{u"retCode"_s, u"0000"_s}, {u"tradeNo"_s, tradeNo}, {u"retMsg"_s, u"交易已受理"_s}});
}

// The payment channels the recharge screen offers, as {id, name}.
Reply onlinePayList(const Request &, DevServer &server)
{
    QJsonArray channels;
    for (const QJsonValue &type : stateArray(server, "pay_types"))
        channels.append(pick(type.toObject(), {"id", "name"}));
    return ok(channels);
}

Reply getRechargeUserInfo(const Request &, DevServer &, Account &account)
{
    QJsonObject row = pick(account.record(), {"username", "realname", "card_num", "phone", "invite_uid"});
    row.insert(u"user_id"_s, account.uid());
    row.insert(u"pay_password"_s, account.hasPayPassword() ? u"1"_s : QString());
    row.insert(u"cardid"_s, row.value(u"card_num"_s));
    for (const char *key : {"addtime", "phone_status", "last_login_time", "this_login_time", "card_type",
                            "real_check_time", "admin_id", "check_status", "is_real", "company_status"})
        row.insert(QLatin1StringView(key), u"1"_s);
    row.insert(u"real_status"_s, QString::number(account.realStatus()));
    return okData(QJsonArray{row});
}

// ---- Withdrawal ----

// The withdrawal fee of a user who has not invested, as the fee notice
// announces it: 0.5% of the amount, in whole fen.
constexpr double kUninvestedFeeRate = 0.005;

// The amount leaves the balance and stays frozen while the application is
// under review; it shows in the withdrawal records with the card's bank,
// less the fee when the user has not invested.
Reply cashAction(const Request &request, DevServer &server, Account &account)
{
    // The request carries no trade password, but only a complete account
    // withdraws.
    if (!account.hasPayPassword())
        return fail(u"请先设置交易密码"_s);
    if (missing(request, {"cash_money", "phonecode", "bank"}))
        return fail(u"参数错误"_s);
    const SmsCodeFor code = smsCodeOf(sms::kWithdrawal, account);
    if (const std::optional<QString> refusal = smsCodeRefusal(server, request, code, "phonecode"))
        return fail(*refusal);
    const std::optional<double> amount = plainAmount(request.param(u"cash_money"_s));
    if (!amount || *amount <= 0)
        return fail(u"提现金额格式错误"_s);
    const double money = *amount;
    if (money > account.money(field::kUseMoney))
        return fail(u"可用余额不足"_s);
    const QJsonObject card = account.card(request.param(u"bank"_s));
    if (card.isEmpty())
        return fail(u"请选择提现银行卡"_s);
    spendSmsCode(server, code);
    const bool invested = !account.list(field::kInvestments).isEmpty();
    const double fee = invested ? 0 : std::round(money * kUninvestedFeeRate * 100) / 100;
    account.addMoney(field::kUseMoney, -money);
    account.addMoney(field::kNoUseMoney, money);
    account.addMoneyRecord(u"提现"_s, -money, fee > 0 ? u"提现申请(含手续费%1元)"_s.arg(moneyText(fee)) : u"提现申请"_s);

    QJsonArray records = account.list(field::kCashList);
    const QString id = nextId(records, "id", 41);
    QJsonObject record{{u"id"_s, id},
                       {u"user_id"_s, account.uid()},
                       {u"status"_s, u"0"_s},
                       {u"total"_s, moneyText(money)},
                       {u"credied"_s, moneyText(money - fee)},
                       {u"fee"_s, moneyText(fee)},
                       {u"addtime"_s, QString::fromLatin1(kFixtureTime)},
                       {u"addip"_s, u"127.0.0.1"_s},
                       {u"order_no"_s, u"C"_s + id},
                       {u"finance_status"_s, u"1"_s}};
    const QJsonObject fromCard = pick(card, {"bankcard", "branch", "bank", "bankname"});
    for (auto it = fromCard.begin(); it != fromCard.end(); ++it)
        record.insert(it.key(), it.value());
    for (const char *key : {"verify_userid", "verify_time", "verify_remark", "verify_userid2", "verify_time2",
                            "verify_remark2", "finance_userid", "finance_time"})
        record.insert(QLatin1StringView(key), u""_s);
    records.prepend(record);
    account.set(field::kCashList, records);
    return ok(u"提现申请已提交"_s);
}

// ---- Bank cards ----

QString bankName(DevServer &server, const QString &bankId)
{
    return findRow(stateArray(server, "opening_banks"), "id", bankId).value(u"name"_s).toString();
}

QString areaName(DevServer &server, const QJsonValue &id)
{
    return findRow(stateArray(server, "bank_areas"), "id", id.toString()).value(u"name"_s).toString();
}

// What refuses the add and edit forms: a missing field, a card number that
// is not 1 to 20 ASCII digits, or a wrong SMS code (the form that passes
// uses it up).
std::optional<Reply> refuseCardForm(const Request &request, DevServer &server, const Account &account,
                                    std::initializer_list<const char *> keys)
{
    if (missing(request, keys))
        return fail(u"请填写完整的银行卡信息"_s);
    static const QRegularExpression cardNumber(u"^[0-9]{1,20}$"_s);
    if (!cardNumber.match(request.param(u"bankcard"_s)).hasMatch())
        return fail(u"银行卡号格式错误"_s);
    if (const std::optional<QString> refusal =
            smsCodeRefusal(server, request, smsCodeOf(sms::kBankCard, account), "phoneCode"))
        return fail(*refusal);
    return std::nullopt;
}

// What refuses a card the form names, added or changed (`cardId`): a bank
// or area this server does not list, areas that do not nest (a city of
// another province), or a number that another card holds, of this account
// or of another one. An empty "bank" keeps the card's own.
std::optional<Reply> refuseCardBinding(const Request &request, DevServer &server, const Account &account,
                                       const QString &cardId = {})
{
    const QString bank = request.param(u"bank"_s);
    if (!bank.isEmpty() && findRow(stateArray(server, "opening_banks"), "id", bank).isEmpty())
        return fail(u"不支持的开户银行"_s);
    const QJsonArray areas = stateArray(server, "bank_areas");
    QString parent = u"0"_s;
    for (const char *key : {"pid", "cid", "xid"}) {
        const QJsonObject area = findRow(areas, "id", request.param(QLatin1StringView(key)));
        if (area.isEmpty() || area.value(u"pid"_s).toString() != parent)
            return fail(u"开户地区错误"_s);
        parent = area.value(u"id"_s).toString();
    }
    const QString number = request.param(u"bankcard"_s);
    const QJsonObject own = cardByNumber(account, number);
    if (!own.isEmpty() && own.value(u"id"_s).toString() != cardId)
        return fail(u"该银行卡已绑定"_s);
    if (otherAccountWith(server, account, [&number](const Account &other) { return !cardByNumber(other, number).isEmpty(); })
            .exists())
        return fail(u"该银行卡已被其他账户绑定"_s);
    return std::nullopt;
}

Reply addBankCard(const Request &request, DevServer &server, Account &account)
{
    if (auto refused = refuseCardForm(request, server, account, {"bankcard", "bank", "branch", "pid", "cid", "xid", "phoneCode"}))
        return *refused;
    if (auto refused = refuseCardBinding(request, server, account))
        return *refused;
    QJsonArray cards = account.cards();
    // The card of the first paid recharge becomes the quick-pay card
    // ("status" "2", marked by the payment gateway); a new card is plain.
    QJsonObject card{{u"id"_s, nextId(cards, "id", 31)},
                     {u"user_id"_s, account.uid()},
                     {u"addtime"_s, QString::fromLatin1(kFixtureTime)},
                     {u"addip"_s, u"127.0.0.1"_s},
                     {u"status"_s, u"1"_s},
                     {u"redline"_s, u"50000"_s},
                     {u"bankname"_s, bankName(server, request.param(u"bank"_s))}};
    for (const char *key : {"bankcard", "bank", "branch", "pid", "cid", "xid"})
        card.insert(QLatin1StringView(key), request.param(QLatin1StringView(key)));
    cards.append(card);
    account.setCards(cards);
    spendSmsCode(server, smsCodeOf(sms::kBankCard, account));
    return ok(u"银行卡添加成功"_s);
}

// "bank" only when the user picked another bank.
Reply editBankCard(const Request &request, DevServer &server, Account &account)
{
    if (auto refused = refuseCardForm(request, server, account, {"bankcard", "branch", "pid", "cid", "xid", "id", "phoneCode"}))
        return *refused;
    if (findRow(account.cards(), "id", request.param(u"id"_s)).isEmpty())
        return fail(u"银行卡不存在"_s);
    if (auto refused = refuseCardBinding(request, server, account, request.param(u"id"_s)))
        return *refused;
    QJsonArray cards = account.cards();
    for (qsizetype i = 0; i < cards.size(); ++i) {
        QJsonObject card = cards.at(i).toObject();
        if (card.value(u"id"_s).toString() != request.param(u"id"_s))
            continue;
        for (const char *key : {"bankcard", "branch", "pid", "cid", "xid"})
            card.insert(QLatin1StringView(key), request.param(QLatin1StringView(key)));
        if (!request.param(u"bank"_s).isEmpty()) {
            card.insert(u"bank"_s, request.param(u"bank"_s));
            card.insert(u"bankname"_s, bankName(server, request.param(u"bank"_s)));
        }
        cards.replace(i, card);
        account.setCards(cards);
        spendSmsCode(server, smsCodeOf(sms::kBankCard, account));
        return ok(u"银行卡修改成功"_s);
    }
    return fail(u"银行卡不存在"_s);
}

Reply deleteBankCard(const Request &request, DevServer &, Account &account)
{
    QJsonArray cards = account.cards();
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cards.at(i).toObject().value(u"id"_s).toString() == request.param(u"id"_s)) {
            cards.removeAt(i);
            account.setCards(cards);
            return ok(u"银行卡已删除"_s);
        }
    }
    return fail(u"银行卡不存在"_s);
}

// One bound card with its area names; this reply spells the card status
// "statsus".
Reply userBankInfo(const Request &request, DevServer &server, Account &account)
{
    for (const QJsonValue &value : account.cards()) {
        QJsonObject card = value.toObject();
        if (card.value(u"bankcard"_s).toString() != request.param(u"bank_card"_s))
            continue;
        card.insert(u"statsus"_s, card.take(u"status"_s));
        card.insert(u"province"_s, areaName(server, card.value(u"pid"_s)));
        card.insert(u"city"_s, areaName(server, card.value(u"cid"_s)));
        card.insert(u"xian"_s, areaName(server, card.value(u"xid"_s)));
        return okData(card);
    }
    return fail(u"银行卡不存在"_s);
}

Reply openingBankArea(const Request &request, DevServer &server)
{
    const QString pid = request.has(u"pid"_s) ? request.param(u"pid"_s) : u"0"_s;
    QJsonArray rows;
    for (const QJsonValue &area : stateArray(server, "bank_areas")) {
        if (area.toObject().value(u"pid"_s).toString() == pid)
            rows.append(area);
    }
    return okData(rows);
}

} // namespace

Handler rechargeOrderHandler(const QString &path)
{
    if (path == u"Recharge/onlinePay"_s)
        return signedIn(onlinePay);
    if (path == u"Recharge/onlinePayBaofoo"_s)
        return signedIn(onlinePayBaofoo);
    return {};
}

void registerFundsRoutes(DevServer &server)
{
    server.route(u"Recharge/getPayType"_s,
                 [](const Request &, DevServer &sv) { return okData(stateValue(sv, "pay_types")); });
    server.route(u"POST"_s, u"Recharge/onlinePayList"_s, onlinePayList);
    server.route(u"Recharge/getRechargeBankCardList"_s, signedIn([](const Request &, DevServer &, Account &account) {
                     return okData(omitInRows(account.cards(), {"bankname"}));
                 }));
    server.route(u"Recharge/getRechargeUserInfo"_s, signedIn(getRechargeUserInfo));
    server.route(u"Recharge/rechargeAction"_s,
                 signedIn([](const Request &, DevServer &, Account &) { return ok(u"充值已受理"_s); }));
    // The main catalogue's and the recharge screen's order forms.
    server.route(u"Recharge/onlinePay"_s, rechargeOrderHandler(u"Recharge/onlinePay"_s));
    server.route(u"POST"_s, u"Recharge/onlinePayBaofoo"_s, rechargeOrderHandler(u"Recharge/onlinePayBaofoo"_s));
    server.route(u"GET"_s, u"AboutRule/bankmax"_s,
                 [](const Request &, DevServer &sv) { return ok(stateValue(sv, "bank_limits")); });

    // GET from the main catalogue, POST from the withdrawal screen's manager.
    server.route(u"Cash/sendCashSms"_s, sendsSmsCodeOf(sms::kWithdrawal));
    server.route(u"POST"_s, u"Cash/cashAction"_s, signedIn(cashAction));

    // The record manager reads the recharge rows from "data"."data"; only
    // that form is served (nothing sends the main catalogue's form).
    server.route(u"Recharge/rechargeList"_s, signedIn([](const Request &r, DevServer &, Account &account) {
                     return okData(QJsonObject{{u"data"_s, pageOf(account.list(field::kRechargeList), r, "pageNum", 8)}});
                 }));
    server.route(u"Cash/cashList"_s, signedIn([](const Request &r, DevServer &, Account &account) {
                     return okData(pageOf(account.list(field::kCashList), r, "pageNum", 8));
                 }));
    server.route(u"GET"_s, u"MoneyMingxiApi/getMingxi"_s,
                 signedIn([](const Request &, DevServer &, Account &account) { return ok(account.list(field::kMingxi)); }));

    server.route(u"UserBank/bankList"_s,
                 signedIn([](const Request &, DevServer &, Account &account) { return okData(account.cards()); }));
    server.route(u"UserBank/userBankInfo"_s, signedIn(userBankInfo));
    server.route(u"BankInfo/openingBank"_s,
                 [](const Request &, DevServer &sv) { return okData(stateValue(sv, "opening_banks")); });
    server.route(u"BankInfo/openingBankArea"_s, openingBankArea);
    // The main catalogue's form and the second catalogue's.
    server.route(u"BankCard/sendBankCardSms"_s, sendsSmsCodeOf(sms::kBankCard));
    server.route(u"POST"_s, u"BankCard/addBankCard"_s, signedIn(addBankCard));
    server.route(u"POST"_s, u"BankCard/editBankCard"_s, signedIn(editBankCard));
    server.route(u"POST"_s, u"BankCard/deleteBankCard"_s, signedIn(deleteBankCard));
}

} // namespace devserver
