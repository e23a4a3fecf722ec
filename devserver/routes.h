#pragma once
// The default routes of the fake server, one function per area of the
// application; DevServer's constructor calls each once. How to add an area:
// devserver/route_support.h.

#include "devserver/dev_server.h"

namespace devserver {

// News, version check, service phone number, WeChat and QQ names, activity
// list and pages, "关于我们", and the seed pictures and pages.
void registerAppRoutes(DevServer &server);
// Sign-in, registration, passwords, sign-out, account summary and fund
// overview, and the security centre (real name, phone number, login and
// trade passwords).
void registerAccountRoutes(DevServer &server);
// Home page, products, product page, earnings, the three trade steps,
// adverts, investment records and borrowers.
void registerInvestRoutes(DevServer &server);
// Recharge and payment channels, withdrawal, bank cards, banks and their
// areas, bank limits, fund records.
void registerFundsRoutes(DevServer &server);
// The funds area's own handler of a recharge order ("Recharge/onlinePay",
// "Recharge/onlinePayBaofoo"; empty for another path), for a test that
// wraps it in an override (an answer that comes late).
[[nodiscard]] Handler rechargeOrderHandler(const QString &path);
// Vouchers, red packets, experience gold, invitations, share texts, the
// referrer check and the staff channel.
void registerRewardsRoutes(DevServer &server);
} // namespace devserver
