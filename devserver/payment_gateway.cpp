// The local payment gateway: orders opened by the API, the bank-card flow's
// signature check and payment, and the web cashier's trade and payment.
#include "devserver/payment_gateway.h"

#include "devserver/route_support.h"
#include "devserver/routes.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// Every gateway order lives in the server state under this key, as one object keyed by order
// number. Each change reads the whole object, edits it and writes it back through storeOrder.
constexpr char kOrdersKey[] = "gateway_orders";

// The fields the bank-card order's signature covers, in signing order.
constexpr const char *kSignedFields[] = {"busi_partner", "dt_order",  "info_order", "money_order",
                                         "name_goods",   "no_order",  "notify_url", "oid_partner",
                                         "risk_item",    "sign_type", "valid_order"};

// Order states.
constexpr char kOpen[] = "open";
// Set only by settle when the payer chooses "processing". settle refuses only paid orders, so a
// processing order can still be paid later.
constexpr char kProcessing[] = "processing";
// Set by credit after the account is credited. settle checks for this state first, which keeps a
// second payment from crediting again.
constexpr char kPaid[] = "paid";

// A payment needs the one-time token the gateway issued when it showed the
// order (card/verify, cashier/trade) to the session of the order's owner,
// sent from that same session.
constexpr char kTokenKey[] = "token";
// Holds the session cookie value of the request that got the token, so the token is bound to that
// one sign-in.
constexpr char kTokenSessionKey[] = "token_session";

// The gateway's answer codes.
constexpr char kOk[] = "0000";
// Also returned by card/verify when money_order differs from the amount text the order was opened
// with.
constexpr char kBadSignature[] = "1001";
constexpr char kNoSuchOrder[] = "1002";
constexpr char kAlreadyPaid[] = "1003";
constexpr char kRefused[] = "2001";
// Returned when the payment request lacks the token, or when the token was already spent, was
// replaced, or came from another session.
constexpr char kBadToken[] = "1004";

// Builds the route path by joining kGatewayRoute and the action with a slash, e.g. action
// "card/pay" gives "<kGatewayRoute>/card/pay".
QString gatewayPath(const char *action)
{
    return QString::fromLatin1(kGatewayRoute) + u'/' + QLatin1StringView(action);
}

// Returns a copy, so edits to it persist only through storeOrder.
QJsonObject orders(DevServer &server)
{
    return stateObject(server, kOrdersKey);
}

// An empty number gives an empty object, so callers' isEmpty check also covers a request without
// the number.
QJsonObject findOrder(DevServer &server, const QString &number)
{
    return number.isEmpty() ? QJsonObject() : orders(server).value(number).toObject();
}

// Inserting an existing number replaces that order as a whole.
void storeOrder(DevServer &server, const QString &number, const QJsonObject &order)
{
    QJsonObject all = orders(server);
    all.insert(number, order);
    setState(server, kOrdersKey, all);
}

// The order shown to its owner's session: a fresh one-time token for the
// payment that may follow, good only from that session (another sign-in of
// the same user has a session of its own); it replaces any token issued
// before. Empty when the session is not the owner's.
QString issueToken(DevServer &server, const Request &request, const QString &number, QJsonObject order)
{
    // The empty check is needed because an order without "uid" reads as an empty text, which would
    // otherwise match a request that has no session.
    if (server.sessionUser(request).isEmpty() || server.sessionUser(request) != order.value(u"uid"_s).toString())
        return {};
    // 16 random bytes become a 32-character hex token.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    const QString token = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
    // order is a copy, so the token reaches the state only through storeOrder below.
    order.insert(QLatin1StringView(kTokenKey), token);
    order.insert(QLatin1StringView(kTokenSessionKey), DevServer::sessionToken(request));
    storeOrder(server, number, order);
    return token;
}

// Whether the request carries the token issued for this order, from the
// session it was issued to (still the owner's); a valid token is spent.
bool spendToken(DevServer &server, const Request &request, const QString &number, QJsonObject &order)
{
    // An order with no issued token never matches, even when the request sends an empty token.
    const QString issued = order.value(QLatin1StringView(kTokenKey)).toString();
    const bool valid = !issued.isEmpty() && request.param(QString::fromLatin1(kTokenKey)) == issued
        && DevServer::sessionToken(request) == order.value(QLatin1StringView(kTokenSessionKey)).toString()
        && server.sessionUser(request) == order.value(u"uid"_s).toString();
    // The token is spent before the payment is settled, so even a "failure" outcome uses it up.
    // Another card/verify or cashier/trade is then needed before the next attempt.
    if (valid) {
        // order is the caller's object, so settle and credit store it without the token fields and
        // cannot bring them back.
        order.remove(QLatin1StringView(kTokenKey));
        order.remove(QLatin1StringView(kTokenSessionKey));
        storeOrder(server, number, order);
    }
    return valid;
}

// The card of the user's first paid recharge becomes the quick-pay card
// ("status" "2"); once there is one, nothing changes.
void markQuickPayCard(Account &account, const QString &cardNumber)
{
    // Any card already marked "2" stops the search, so the quick-pay card never moves to another
    // card.
    QJsonArray cards = account.cards();
    for (const QJsonValue &card : cards) {
        if (card.toObject().value(u"status"_s).toString() == u"2"_s)
            return;
    }
    // Only the first card whose number matches is marked. Without a match, the cards stay as they
    // were.
    for (qsizetype i = 0; i < cards.size(); ++i) {
        QJsonObject card = cards.at(i).toObject();
        if (card.value(u"bankcard"_s).toString() != cardNumber)
            continue;
        card.insert(u"status"_s, u"2"_s);
        cards.replace(i, card);
        account.setCards(cards);
        return;
    }
}

// The payment lands: the order's recharge record turns "到账", the balance
// and the total rise and the fund details show it. Only once per order.
void credit(DevServer &server, const QString &number, QJsonObject order)
{
    // Without the account, nothing is credited and the order keeps its state, so it can still be
    // paid later.
    Account account = accountById(server, order.value(u"uid"_s).toString());
    if (!account.exists())
        return;
    // The order's "amount" is the normalized text that openGatewayOrder stored.
    const double amount = moneyValue(order.value(u"amount"_s));
    QJsonArray records = account.list(field::kRechargeList);
    QString remark;
    QString cardNumber;
    // Every recharge row with this order number is marked. The remark and card number come from
    // the last match.
    for (qsizetype i = 0; i < records.size(); ++i) {
        QJsonObject row = records.at(i).toObject();
        if (row.value(u"order_no"_s).toString() != number)
            continue;
        row.insert(u"payment_status"_s, u"1"_s);
        row.insert(u"verifyremark"_s, u"到账"_s);
        remark = row.value(u"remark"_s).toString();
        cardNumber = row.value(u"bankcard"_s).toString();
        records.replace(i, row);
    }
    // The records and the card mark are set on the account before saveAccount, so one save writes
    // them all.
    account.set(field::kRechargeList, records);
    markQuickPayCard(account, cardNumber);
    account.addMoney(field::kUseMoney, amount);
    account.addMoney(field::kTotal, amount);
    account.addMoneyRecord(u"充值"_s, amount, remark);
    saveAccount(server, account);
    order.insert(u"state"_s, QString::fromLatin1(kPaid));
    storeOrder(server, number, order);
}

// What a payer's choice does to an order that may be paid: the state the
// order moves to and the answer's code, "result_pay" and message.
struct Outcome
{
    QString code;
    QString resultPay;
    QString message;
};

// The checks run in this order: a paid order answers 1003 whatever the choice; "failure" leaves
// the state alone; "processing" stores that state; an empty choice or "pay" credits; any other
// choice is refused. For example, "processing" and then "pay" ends paid.
Outcome settle(DevServer &server, const QString &number, QJsonObject order, const QString &choice)
{
    const QString state = order.value(u"state"_s).toString();
    if (state == QLatin1StringView(kPaid))
        return {QString::fromLatin1(kAlreadyPaid), {}, u"订单已支付"_s};
    if (choice == u"failure"_s)
        return {QString::fromLatin1(kRefused), u"FAILURE"_s, u"银行卡余额不足"_s};
    if (choice == u"processing"_s) {
        order.insert(u"state"_s, QString::fromLatin1(kProcessing));
        storeOrder(server, number, order);
        return {QString::fromLatin1(kOk), u"PROCESSING"_s, u"支付处理中"_s};
    }
    if (!choice.isEmpty() && choice != u"pay"_s)
        return {QString::fromLatin1(kRefused), u"FAILURE"_s, u"不支持的支付方式"_s};
    credit(server, number, order);
    return {QString::fromLatin1(kOk), u"SUCCESS"_s, u"支付成功"_s};
}

// ret_code and ret_msg are inserted after the extra fields, so they replace any keys of the same
// name in extra.
Reply cardAnswer(const QString &code, const QString &message, const QJsonObject &extra = {})
{
    QJsonObject body = extra;
    body.insert(u"ret_code"_s, code);
    body.insert(u"ret_msg"_s, message);
    return Reply::json(body);
}

// The bank-card flow opens with the signed order; the signature is checked
// with the key issued with that order, never with one the payer sends.
Reply verifyCardOrder(const Request &request, DevServer &server)
{
    // The sign field itself is not among the signed fields, so it never feeds into the expected
    // value.
    const QString number = request.param(u"no_order"_s);
    const QJsonObject order = findOrder(server, number);
    if (order.isEmpty() || order.value(u"kind"_s).toString() != u"card"_s)
        return cardAnswer(QString::fromLatin1(kNoSuchOrder), u"订单不存在"_s);
    const QString expected = signBankCardOrder(request.params(), order.value(u"key"_s).toString());
    if (request.param(u"sign"_s) != expected)
        return cardAnswer(QString::fromLatin1(kBadSignature), u"签名验证失败"_s);
    // This compares text with the amount as it was opened, not a number, so "10" and "10.00"
    // differ.
    if (request.param(u"money_order"_s) != order.value(u"money_text"_s).toString())
        return cardAnswer(QString::fromLatin1(kBadSignature), u"订单金额不符"_s);
    // A paid order gets no new token, so card/pay for it fails the token check.
    if (order.value(u"state"_s).toString() == QLatin1StringView(kPaid))
        return cardAnswer(QString::fromLatin1(kAlreadyPaid), u"订单已支付"_s);
    const QString token = issueToken(server, request, number, order);
    // A session other than the owner's gets the same answer as an unknown order.
    if (token.isEmpty())
        return cardAnswer(QString::fromLatin1(kNoSuchOrder), u"订单不存在"_s);
    return cardAnswer(QString::fromLatin1(kOk), u"订单有效"_s,
                      QJsonObject{{u"no_order"_s, number},
                                  {u"money_order"_s, order.value(u"amount"_s)},
                                  {u"name_goods"_s, order.value(u"goods"_s)},
                                  {QString::fromLatin1(kTokenKey), token}});
}

// An answer without "result_pay" means the order was already paid.
Reply payCardOrder(const Request &request, DevServer &server)
{
    const QString number = request.param(u"no_order"_s);
    QJsonObject order = findOrder(server, number);
    if (order.isEmpty() || order.value(u"kind"_s).toString() != u"card"_s)
        return cardAnswer(QString::fromLatin1(kNoSuchOrder), u"订单不存在"_s);
    if (!spendToken(server, request, number, order))
        return cardAnswer(QString::fromLatin1(kBadToken), u"订单未经验证"_s);
    const Outcome outcome = settle(server, number, order, request.param(u"outcome"_s));
    QJsonObject extra{{u"no_order"_s, number}, {u"money_order"_s, order.value(u"amount"_s)}};
    if (!outcome.resultPay.isEmpty())
        extra.insert(u"result_pay"_s, outcome.resultPay);
    return cardAnswer(outcome.code, outcome.message, extra);
}

// There is no signature here, and a paid order still gets a token and its state. The following
// cashier/pay then answers 1003.
Reply cashierTrade(const Request &request, DevServer &server)
{
    const QString number = request.param(u"tradeNo"_s);
    const QJsonObject order = findOrder(server, number);
    // A missing order has an empty kind, so it gets no token and answers as unknown.
    const QString token = order.value(u"kind"_s).toString() == u"cashier"_s
                              ? issueToken(server, request, number, order)
                              : QString();
    if (token.isEmpty())
        return Reply::json(QJsonObject{{u"retCode"_s, QString::fromLatin1(kNoSuchOrder)}, {u"retMsg"_s, u"交易不存在"_s}});
    return Reply::json(QJsonObject{{u"retCode"_s, QString::fromLatin1(kOk)},
                                   {u"retMsg"_s, u"交易有效"_s},
                                   {u"tradeNo"_s, number},
                                   {u"amount"_s, order.value(u"amount"_s)},
                                   {u"goods"_s, order.value(u"goods"_s)},
                                   {u"state"_s, order.value(u"state"_s)},
                                   {QString::fromLatin1(kTokenKey), token}});
}

// This mirrors payCardOrder, with the cashier's field names and "result" carrying the message.
Reply cashierPay(const Request &request, DevServer &server)
{
    const QString number = request.param(u"tradeNo"_s);
    QJsonObject order = findOrder(server, number);
    if (order.isEmpty() || order.value(u"kind"_s).toString() != u"cashier"_s)
        return Reply::json(QJsonObject{{u"retCode"_s, QString::fromLatin1(kNoSuchOrder)},
                                       {u"retMsg"_s, u"交易不存在"_s},
                                       {u"result"_s, u"交易不存在"_s}});
    if (!spendToken(server, request, number, order))
        return Reply::json(QJsonObject{{u"retCode"_s, QString::fromLatin1(kBadToken)},
                                       {u"retMsg"_s, u"交易未经验证"_s},
                                       {u"result"_s, u"交易未经验证"_s}});
    const Outcome outcome = settle(server, number, order, request.param(u"outcome"_s));
    return Reply::json(QJsonObject{{u"retCode"_s, outcome.code},
                                   {u"retMsg"_s, outcome.message},
                                   {u"result"_s, outcome.message},
                                   {u"tradeNo"_s, number}});
}

} // namespace

// The secret is drawn once per process, so an order number's key stays the same for the run but
// differs between runs. It is the first 32 of the 64 hex digits of SHA-256(secret + number).
QString signingKeyFor(const QString &orderNumber)
{
    static const QByteArray secret = [] {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char *>(words), sizeof(words));
    }();
    const QByteArray digest = QCryptographicHash::hash(secret + orderNumber.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(32));
}

// The normalized amount is for replies and crediting. money_text keeps the original text for
// card/verify's comparison. Reopening a number replaces the order and drops any token.
void openGatewayOrder(DevServer &server, const GatewayOrder &order)
{
    storeOrder(server, order.number,
               QJsonObject{{u"kind"_s, order.kind == GatewayKind::BankCard ? u"card"_s : u"cashier"_s},
                           {u"uid"_s, order.uid},
                           {u"amount"_s, moneyText(moneyValue(order.amount))},
                           {u"money_text"_s, order.amount},
                           {u"key"_s, order.key},
                           {u"goods"_s, order.goods},
                           {u"state"_s, QString::fromLatin1(kOpen)}});
}

// Non-empty fields are joined in kSignedFields order, with the key last, and hashed with MD5 to
// lowercase hex. For example, {money_order "10.00", no_order "A1"} with key "k" hashes
// "money_order=10.00&no_order=A1&key=k".
QString signBankCardOrder(const QMap<QString, QString> &fields, const QString &key)
{
    QStringList pairs;
    for (const char *name : kSignedFields) {
        const QString value = fields.value(QLatin1StringView(name));
        if (!value.isEmpty())
            pairs.append(QLatin1StringView(name) + u'=' + value);
    }
    if (!key.isEmpty())
        pairs.append(u"key="_s + key);
    return QString::fromLatin1(
        QCryptographicHash::hash(pairs.join(u'&').toUtf8(), QCryptographicHash::Md5).toHex());
}

namespace {

struct GatewayAction
{
    const char *method;
    const char *action;
    Reply (*handler)(const Request &, DevServer &);
};

// This one table drives both route registration and paymentGatewayHandler, so an action added here
// is served both ways.
constexpr GatewayAction kActions[] = {
    {"POST", "card/verify", verifyCardOrder},
    {"POST", "card/pay", payCardOrder},
    {"GET", "cashier/trade", cashierTrade},
    {"POST", "cashier/pay", cashierPay},
};

} // namespace

// The match is on the action alone, ignoring the method. An unknown action gives an empty Handler.
Handler paymentGatewayHandler(const QString &action)
{
    for (const GatewayAction &row : kActions) {
        if (action == QLatin1StringView(row.action))
            return row.handler;
    }
    return {};
}

// route's result is not checked here. The header says a refused route is logged and listed in
// conflicts().
void registerPaymentGatewayRoutes(DevServer &server)
{
    for (const GatewayAction &row : kActions)
        server.route(QString::fromLatin1(row.method), gatewayPath(row.action), row.handler);
}

} // namespace devserver
