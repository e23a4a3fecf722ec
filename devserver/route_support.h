#pragma once
// What every route file of the fake server uses: the reply envelope, checks
// of parameters and SMS codes, the signed-in user's account record, and the
// state seeded from devserver/seed/*.json.
//
// Adding routes for an area of the application:
//  1. Handlers go into devserver/routes_<area>.cpp (an anonymous namespace)
//     and are registered by one register<Area>Routes(DevServer &), declared
//     in routes.h and called by DevServer's constructor; list the file in
//     devserver/CMakeLists.txt.
//  2. A path and method has one default handler. A second registration is
//     refused and fails tst_devserver, so where two clients send one path,
//     one handler accepts both forms. Tests replace a route with override().
//  3. The area's data go into devserver/seed/<area>.json as top-level state
//     keys, each key in one file only. The files are read from the source
//     folder at start: a changed seed needs no rebuild.
//  4. Whatever belongs to one user (balances, identity, cards, coupons,
//     records) lives in that user's account record, under "accounts" in
//     seed/account.json, never in a table of its own keyed by uid: an order,
//     a recharge, a withdrawal or a coupon then changes what every endpoint
//     reads.
//  5. A handler for the signed-in user is wrapped in signedIn(): it gets the
//     session's Account, changes it through its setters, and the wrapper
//     saves it. Answer with ok(), okData() or fail(), test parameters with
//     missing() and codes with refuseSmsCode().
//
// The account record, state()["accounts"][uid], a JSON object:
//   "uid", "username", "password", "phone"           sign-in
//   "realname", "card_num" (ID number), "card_type", "real_status"
//                    (0 none, 1 verified, 2 under review), "certify" (the name
//                    and number sent for review)
//   "pending_phone"  a new phone number between its SMS code and the change
//   "pay_password"                                   trade password, "" while unset
//   "pay_password_failures", "pay_password_locked_until"
//                    wrong trade passwords in a row, and the end of the lock
//                    the fifth brings (ms of the server's clock)
//   "staff_id", "invite_uid" (referrer), "invite_code"
//   "use_money", "total", "earned", "red_package", "vouchers"
//                                                    the account summary's balances
//   "no_use_money", "total_invest", "earning", "taste_earning"
//                                                    the rest of the fund overview
//   "cards"          bound bank cards, the first is the bound card that
//                    "bankcard" names for the sign-in reply
//   "cash_list", "recharge_list", "mingxi"           fund records, newest first
//   "coupons"        vouchers with "status" "notUse", "use" or "overdue"
//   "taste", "taste_list", "taste_used"              experience gold
//   "investments", "item_details"                    investment records
//   "invite"         invitation counts, "friends" and "friend_investments"
// The seed user is uid "1001", user name and phone "13800138000", password
// "abc123", trade password "1", complete (verified, one card); the SMS code
// of every endpoint, once asked for, is "123456". A registration makes uid
// "1002" on, empty.

#include "devserver/dev_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace devserver {

// The routes that serve the pictures and pages the seed data name on the
// platform's hosts; DevServer points those addresses here.
inline constexpr char kSeedPicturesRoute[] = "static";
inline constexpr char kSeedPagesRoute[] = "www";

// The fake's clock: the time stamp of every record it makes (2016-06-04,
// the day before this fixture's first earnings).
inline constexpr char kFixtureTime[] = "1465000000";
// The same moment as the fund details show it (the platform's time zone).
inline constexpr char kFixtureTimeText[] = "2016-06-04 08:26:40";

// State keys shared by more than one area.
inline constexpr char kAccountsKey[] = "accounts";
inline constexpr char kSmsCodeKey[] = "sms_code";

// Field names of the account record.
namespace field {
inline constexpr char kUid[] = "uid";
inline constexpr char kUsername[] = "username";
inline constexpr char kPassword[] = "password";
inline constexpr char kPhone[] = "phone";
inline constexpr char kRealName[] = "realname";
inline constexpr char kIdNumber[] = "card_num";
inline constexpr char kCardType[] = "card_type";
inline constexpr char kRealStatus[] = "real_status";
inline constexpr char kPayPassword[] = "pay_password";
inline constexpr char kBankcard[] = "bankcard";
inline constexpr char kStaffId[] = "staff_id";
inline constexpr char kReferrer[] = "invite_uid";
inline constexpr char kInviteCode[] = "invite_code";
inline constexpr char kUseMoney[] = "use_money";
inline constexpr char kTotal[] = "total";
inline constexpr char kEarned[] = "earned";
inline constexpr char kRedPackage[] = "red_package";
inline constexpr char kVouchers[] = "vouchers";
inline constexpr char kNoUseMoney[] = "no_use_money";
inline constexpr char kTotalInvest[] = "total_invest";
inline constexpr char kCards[] = "cards";
inline constexpr char kCashList[] = "cash_list";
inline constexpr char kRechargeList[] = "recharge_list";
inline constexpr char kMingxi[] = "mingxi";
inline constexpr char kCoupons[] = "coupons";
inline constexpr char kTaste[] = "taste";
inline constexpr char kTasteList[] = "taste_list";
inline constexpr char kTasteUsed[] = "taste_used";
inline constexpr char kInvestments[] = "investments";
inline constexpr char kItemDetails[] = "item_details";
inline constexpr char kInvite[] = "invite";
} // namespace field

// ---- Replies ----

// {"status": 1, "content": content}
[[nodiscard]] Reply ok(const QJsonValue &content);
// {"status": 0, "content": message}
[[nodiscard]] Reply fail(const QString &message);
// {"status": 1, "content": message, "data": data}
[[nodiscard]] Reply okData(const QJsonValue &data, const QString &message = QStringLiteral("成功"));
// The answer to a "user_id" that is not the session's own.
[[nodiscard]] Reply wrongUser();

// ---- Parameters ----

// True when one of the keys is absent or empty.
[[nodiscard]] bool missing(const Request &request, std::initializer_list<const char *> keys);
// The rows of the page that "page" (from 1) names; the page size comes from
// sizeKey, or defaultSize when the request has none.
[[nodiscard]] QJsonArray pageOf(const QJsonArray &rows, const Request &request, const char *sizeKey,
                                int defaultSize);
// The keys of `from`, in a new object; a key `from` lacks gets `absent`.
[[nodiscard]] QJsonObject pick(const QJsonObject &from, std::initializer_list<const char *> keys,
                               const QJsonValue &absent = QString());
// The object, or every object of the rows, without the keys.
[[nodiscard]] QJsonObject omit(QJsonObject object, std::initializer_list<const char *> keys);
[[nodiscard]] QJsonArray omitInRows(const QJsonArray &rows, std::initializer_list<const char *> keys);
// An amount as replies carry it: "1234.50".
[[nodiscard]] QString moneyText(double amount);
// The amount a text holds; 0 for anything else.
[[nodiscard]] double moneyValue(const QJsonValue &value);
// An amount parameter of a request; -1 for a text that is not a finite
// number ("nan", "inf", "1e999", ""), so that every amount check refuses it.
[[nodiscard]] double amountParam(const Request &request, const QString &key);

// ---- State ----

[[nodiscard]] QJsonValue stateValue(DevServer &server, const char *key);
[[nodiscard]] QJsonArray stateArray(DevServer &server, const char *key);
[[nodiscard]] QJsonObject stateObject(DevServer &server, const char *key);
void setState(DevServer &server, const char *key, const QJsonValue &value);
// The row of a list whose `key` is `id` (as text); empty when none.
[[nodiscard]] QJsonObject findRow(const QJsonArray &rows, const char *key, const QString &id);
// One more than the largest numeric `key` of the rows, and at least `first`.
[[nodiscard]] QString nextId(const QJsonArray &rows, const char *key, int first);

// ---- SMS codes ----
//
// Every SMS request "sends" the one code kSmsCodeKey names, but a code is
// good only for what it was sent for: its purpose (the request that takes
// it), the phone number and the session's user (none when signed out). It
// lasts kSmsCodeLifetimeMs of the server's clock, until the request it lets
// through uses it; the kSmsCodeTries-th wrong code voids it. A later code
// for the same purpose and number replaces it.

inline constexpr qint64 kSmsCodeLifetimeMs = 5 * 60 * 1000;
inline constexpr int kSmsCodeTries = 5;

// What a code is sent for: the request that takes it.
namespace sms {
inline constexpr char kSignIn[] = "Sso/doLogin";
inline constexpr char kRegistration[] = "Sso/checkRegisterSms";
inline constexpr char kRecovery[] = "Sso/checkUpdatePwdSms";
inline constexpr char kPhoneChange[] = "PhoneCheckApi/phoneUpdate";
inline constexpr char kLoginPassword[] = "AlterLoginPasswordApi/updateLoginPassword";
inline constexpr char kPayPassword[] = "AlterPayPasswordApi/updatePayPassword";
inline constexpr char kPayPasswordReset[] = "ResetPayPasswordApi/UpdatePayPassword";
inline constexpr char kWithdrawal[] = "Cash/cashAction";
// The add and the edit form of a bank card.
inline constexpr char kBankCard[] = "BankCard/addBankCard";
} // namespace sms

struct SmsCodeFor
{
    const char *purpose;
    QString phone;
    QString uid;
};

// The code itself, for tests and the walk.
[[nodiscard]] QString smsCode(DevServer &server);
// Records the code sent as `code` says; the answer of every SMS request.
[[nodiscard]] Reply sendSmsCode(DevServer &server, const SmsCodeFor &code);
// Nothing when the request's `key` holds the code sent as `code` says, in
// time and unused; else the refusal (a wrong code counts a try).
[[nodiscard]] std::optional<QString> smsCodeRefusal(DevServer &server, const Request &request,
                                                    const SmsCodeFor &code, const char *key = "code");
// Uses the code up: the request it let through has done what it asked.
void spendSmsCode(DevServer &server, const SmsCodeFor &code);
// Registration and password recovery check the code in one request and act
// in the next, which carries none: the check leaves a mark that the action
// takes once, with the code, before the code would have expired.
void markSmsCodeChecked(DevServer &server, const SmsCodeFor &code);
[[nodiscard]] bool takeCheckedSmsCode(DevServer &server, const SmsCodeFor &code);

class Account;
// A code for `purpose` sent to the account's own phone, for its session.
[[nodiscard]] SmsCodeFor smsCodeOf(const char *purpose, const Account &account);
// The SMS request of the signed-in user for `purpose`.
[[nodiscard]] Handler sendsSmsCodeOf(const char *purpose);

// ---- Trade password ----

// A new trade password is 6 to 20 ASCII letters or digits; one set before
// that rule (the seed user's "1") still opens the account.
inline constexpr char kTradePasswordRuleText[] = "交易密码必须由6-20位字母或数字组合";
[[nodiscard]] bool isNewTradePassword(const QString &password);
// Nothing when `password` is the account's trade password; else the
// refusal, `wrongText` for a wrong one. Five wrong in a row lock the trade
// password until the next day of the server's clock (the platform's time
// zone); a right one starts the count again.
[[nodiscard]] std::optional<QString> tradePasswordRefusal(DevServer &server, Account &account,
                                                          const QString &password, const QString &wrongText);
// Sets a new trade password, with a fresh count of wrong ones.
void setNewTradePassword(Account &account, const QString &password);

// ---- Accounts ----

// One user's account record (shape above). A copy: changes reach the state
// through saveAccount(), or through signedIn() for the session's account.
class Account final
{
public:
    Account() = default;
    explicit Account(QJsonObject record);

    [[nodiscard]] bool exists() const { return !m_record.isEmpty(); }
    [[nodiscard]] const QJsonObject &record() const { return m_record; }

    // Any field: as text ("" when absent or null), as it is, as a list or an
    // object (empty when it is something else).
    [[nodiscard]] QString text(const char *key) const;
    [[nodiscard]] QJsonValue value(const char *key) const;
    [[nodiscard]] QJsonArray list(const char *key) const;
    [[nodiscard]] QJsonObject object(const char *key) const;
    void set(const char *key, const QJsonValue &value);
    void remove(const char *key);

    [[nodiscard]] QString uid() const { return text(field::kUid); }
    [[nodiscard]] QString username() const { return text(field::kUsername); }
    [[nodiscard]] QString password() const { return text(field::kPassword); }
    void setPassword(const QString &password) { set(field::kPassword, password); }
    [[nodiscard]] QString phone() const { return text(field::kPhone); }
    void setPhone(const QString &phone) { set(field::kPhone, phone); }
    [[nodiscard]] QString payPassword() const { return text(field::kPayPassword); }
    [[nodiscard]] bool hasPayPassword() const { return !payPassword().isEmpty(); }
    void setPayPassword(const QString &password) { set(field::kPayPassword, password); }
    [[nodiscard]] QString realName() const { return text(field::kRealName); }
    [[nodiscard]] QString idNumber() const { return text(field::kIdNumber); }
    [[nodiscard]] int realStatus() const { return value(field::kRealStatus).toInt(); }
    void setRealStatus(int status) { set(field::kRealStatus, status); }
    // Name and ID number as verified (real_status 1).
    void setIdentity(const QString &realName, const QString &idNumber);
    [[nodiscard]] QString staffId() const { return text(field::kStaffId); }
    void setStaffId(const QString &staffId) { set(field::kStaffId, staffId); }
    // The referrer's user id; empty when none is bound.
    [[nodiscard]] QString referrer() const { return text(field::kReferrer); }
    void setReferrer(const QString &uid) { set(field::kReferrer, uid); }

    // A balance field ("use_money", "red_package", ...) as a number, and its
    // change; stored as moneyText().
    [[nodiscard]] double money(const char *key) const;
    void setMoney(const char *key, double amount);
    void addMoney(const char *key, double delta) { setMoney(key, money(key) + delta); }

    // The bound cards; storing them also names the first as "bankcard".
    [[nodiscard]] QJsonArray cards() const { return list(field::kCards); }
    void setCards(const QJsonArray &cards);
    [[nodiscard]] QJsonObject card(const QString &idOrNumber) const;

    // A row at the top of the fund details ("mingxi").
    void addMoneyRecord(const QString &typeName, double amount, const QString &remark);

    // The account summary: the five balances and the phone number.
    [[nodiscard]] QJsonObject summary() const;

private:
    QJsonObject m_record;
};

// The account with that uid, or the one whose user name or phone number is
// `name`; empty when none.
[[nodiscard]] Account accountById(DevServer &server, const QString &uid);
[[nodiscard]] Account accountByName(DevServer &server, const QString &name);
// Stores the record under its uid, replacing the earlier one.
void saveAccount(DevServer &server, const Account &account);
// A new account (not yet saved) with the next free uid.
[[nodiscard]] Account newAccount(DevServer &server, const QString &username, const QString &password);

// The account of the request's session; empty without a session.
[[nodiscard]] Account sessionAccount(DevServer &server, const Request &request);
// True when the request's "user_id" names the account; with `required`
// false an absent "user_id" passes too.
[[nodiscard]] bool namesAccount(const Request &request, const Account &account, bool required = true);

using AccountHandler = std::function<Reply(const Request &, DevServer &, Account &)>;
// A handler for the signed-in user: it runs with the session's account and
// what it changes there is saved when it returns. Without a session, or when
// the session's account is gone, the reply is "请先登录". The handler changes
// the session's account only through the Account it is given.
[[nodiscard]] Handler signedIn(AccountHandler handler);

// ---- What one account holds alone ----

// The first account other than `self` for which `holds` is true; empty when
// none. An ID number, a bank card and an employee each serve one account.
[[nodiscard]] Account otherAccountWith(DevServer &server, const Account &self,
                                       const std::function<bool(const Account &)> &holds);
// True when both name the same ID number: the final check character "X"
// in either case. An empty number matches nothing.
[[nodiscard]] bool sameIdNumber(const QString &number, const QString &other);
// True when the account holds the ID number, verified or sent for review.
[[nodiscard]] bool holdsIdNumber(const Account &account, const QString &number);
// The account's bound card with that number (not its id); empty when none.
[[nodiscard]] QJsonObject cardByNumber(const Account &account, const QString &number);

// ---- Vouchers ----

// How many yuan of vouchers one investment of `investMoney` may use, as the
// client's coupon picker holds its choice to it: the amount read as a 32-bit
// float, / 1000 * 20 in float arithmetic, printed "%.f" (`text`) and read
// back as an int (`limit`). The same arithmetic, so that the order never
// refuses what the picker let the user tick.
struct VoucherCapAmount
{
    QString text;
    int limit = 0;
};
[[nodiscard]] VoucherCapAmount voucherCap(const QString &investMoney);
// The refusal of vouchers `ids` ("71,72,") of the account worth more, in
// whole yuan as the picker adds them, than the cap of `investMoney`; nullopt
// within it. Ids the account does not hold count nothing here.
[[nodiscard]] std::optional<Reply> refuseVoucherCap(const Account &account, const QString &ids,
                                                    const QString &investMoney);

} // namespace devserver
