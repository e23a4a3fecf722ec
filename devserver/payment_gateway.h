#pragma once
// The local payment gateway the fake server runs beside the platform's API,
// under its own path ("paygate/..."), for the two payment clients:
//
//   card/verify  POST the signed bank-card order (every field but "key");
//                the gateway checks its MD5 signature with the key the API
//                issued with that order, and answers the order's summary
//                with a one-time "token".
//   card/pay     POST "no_order", "token" and "outcome"; the payment's result.
//   cashier/trade GET "tradeNo": the web cashier's trade, with a "token".
//   cashier/pay   POST "tradeNo", "token" and "outcome": the result text.
//
// A token is issued only to the session of the order's owner and pays only
// that order, from that session, once: nobody pays an order that was not
// shown to its owner, whatever number they guess.
//
// A payment that succeeds credits the user's account record once: the
// balance rises and the order's recharge record turns "到账". "outcome"
// stands in for what a payer can meet at a real gateway: "" (or "pay")
// pays, "processing" leaves the order waiting for the bank, "failure" is a
// refused card; a cancel never reaches the gateway. Tests override the
// routes for every other answer.
//
// The gateway's own table of orders lives in the state key "gateway_orders",
// keyed by order or trade number. Signing keys and card numbers are never
// logged and never sent back.

#include "devserver/dev_server.h"

#include <QJsonObject>
#include <QString>

namespace devserver {

inline constexpr char kGatewayRoute[] = "paygate";

enum class GatewayKind { BankCard, WebCashier };

struct GatewayOrder
{
    GatewayKind kind = GatewayKind::BankCard;
    QString number;  // "no_order" or the trade number
    QString uid;     // whose account a payment credits
    QString amount;  // as the API formatted it ("100.00")
    QString key;     // bank-card orders: the signing key issued with the order
    QString goods;   // what the payer sees
};

// The signing key of an order: 32 lower-case hexadecimal digits drawn from
// a secret this process makes at random and the order's number, so that
// each order has its own key and a reset server issues the same again.
[[nodiscard]] QString signingKeyFor(const QString &orderNumber);
// Opens an order at the gateway (the API does this when it makes one).
void openGatewayOrder(DevServer &server, const GatewayOrder &order);
// The MD5 signature of a bank-card order: the twelve signed fields that have
// a value, as "name=value" joined by "&", then the key, hashed as UTF-8
// and written as 32 lower-case hexadecimal digits.
[[nodiscard]] QString signBankCardOrder(const QMap<QString, QString> &fields, const QString &key);

// The gateway's own handler of one action ("card/pay", "cashier/trade",
// ...; empty for another), for a test that wraps it in an override (an
// answer that comes late).
[[nodiscard]] Handler paymentGatewayHandler(const QString &action);

void registerPaymentGatewayRoutes(DevServer &server);

} // namespace devserver
