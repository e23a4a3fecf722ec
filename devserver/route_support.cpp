/*
 * Supplies the helpers that route handlers share: reply envelopes, parameter checks and paging,
 * money text, access to the server's JSON state, SMS codes, the trade-password lock, the Account
 * record and the voucher cap. All persistent data lives in the state object: SMS codes under
 * "sms_codes_sent" and accounts under kAccountsKey, each read as a copy, changed and written back
 * whole. A handler normally reaches an account through signedIn(), which loads the session's
 * Account, runs the handler and saves the record only if it changed. Functions that change an
 * Account, such as tradePasswordRefusal(), change only the copy, so their effect needs that save.
 */
#include "devserver/route_support.h"

#include "platform/core/format.h"
#include "platform/core/values.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// Every key passed in is one of the ASCII constants of the header, so a Latin-1 view reads it
// without conversion.
QLatin1StringView latin1(const char *key)
{
    return QLatin1StringView(key);
}

} // namespace

Reply ok(const QJsonValue &content)
{
    return Reply::envelope(1, content);
}

Reply fail(const QString &message)
{
    return Reply::envelope(0, message);
}

Reply okData(const QJsonValue &data, const QString &message)
{
    // Built directly rather than through Reply::envelope(), because this reply carries a third
    // member, "data", beside status and content.
    return Reply::json(QJsonObject{{u"status"_s, 1}, {u"content"_s, message}, {u"data"_s, data}});
}

Reply wrongUser()
{
    return fail(u"用户信息错误"_s);
}

bool missing(const Request &request, std::initializer_list<const char *> keys)
{
    // Stops at the first absent or empty key; a key that is present but holds "" counts as missing
    // too.
    return std::any_of(keys.begin(), keys.end(),
                       [&request](const char *key) { return request.param(latin1(key)).isEmpty(); });
}

QJsonArray pageOf(const QJsonArray &rows, const Request &request, const char *sizeKey, int defaultSize)
{
    // "page" counts from 1; an absent, non-numeric or negative value becomes 1.
    const int page = std::max(1, request.param(u"page"_s).toInt());
    // A present but non-numeric size reads as 0 and becomes 1, not defaultSize. Example: page 3
    // with size 10 starts at index 20 and takes at most 10 rows; a page past the end gives an
    // empty array.
    const int size = std::max(1, request.has(latin1(sizeKey)) ? request.param(latin1(sizeKey)).toInt() : defaultSize);
    QJsonArray out;
    for (qsizetype i = qsizetype(page - 1) * size; i < rows.size() && out.size() < size; ++i)
        out.append(rows.at(i));
    return out;
}

QJsonObject pick(const QJsonObject &from, std::initializer_list<const char *> keys, const QJsonValue &absent)
{
    QJsonObject out;
    for (const char *key : keys) {
        const QJsonValue value = from.value(latin1(key));
        // Only a key that is missing takes `absent`; a key present with null keeps its null.
        out.insert(latin1(key), value.isUndefined() ? absent : value);
    }
    return out;
}

QJsonObject omit(QJsonObject object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        object.remove(latin1(key));
    return object;
}

QJsonArray omitInRows(const QJsonArray &rows, std::initializer_list<const char *> keys)
{
    QJsonArray out;
    for (const QJsonValue &row : rows)
        out.append(omit(row.toObject(), keys));
    return out;
}

QString moneyText(double amount)
{
    return QString::number(amount, 'f', 2);
}

double moneyValue(const QJsonValue &value)
{
    // A value that is neither a number nor a string converts to an empty string, which reads as 0.
    const double amount = value.isDouble() ? value.toDouble() : value.toString().toDouble();
    return std::isfinite(amount) ? amount : 0;
}

double amountParam(const Request &request, const QString &key)
{
    bool ok = false;
    const double amount = request.param(key).toDouble(&ok);
    // -1 for an unparsable or non-finite value, so a "greater than zero" check refuses it.
    return ok && std::isfinite(amount) ? amount : -1;
}

QJsonValue stateValue(DevServer &server, const char *key)
{
    return server.state().value(latin1(key));
}

QJsonArray stateArray(DevServer &server, const char *key)
{
    return stateValue(server, key).toArray();
}

QJsonObject stateObject(DevServer &server, const char *key)
{
    return stateValue(server, key).toObject();
}

void setState(DevServer &server, const char *key, const QJsonValue &value)
{
    server.state().insert(latin1(key), value);
}

QJsonObject findRow(const QJsonArray &rows, const char *key, const QString &id)
{
    for (const QJsonValue &row : rows) {
        // Compares as text, so a row whose key holds a JSON number never matches; the first match
        // wins.
        if (row.toObject().value(latin1(key)).toString() == id)
            return row.toObject();
    }
    return {};
}

QString nextId(const QJsonArray &rows, const char *key, int first)
{
    int next = first;
    for (const QJsonValue &row : rows)
        next = std::max(next, row.toObject().value(latin1(key)).toString().toInt() + 1);
    return QString::number(next);
}

QString smsCode(DevServer &server)
{
    return stateValue(server, kSmsCodeKey).toString();
}

namespace {

// The codes sent, by purpose and phone number: {"uid", "sent" (ms of the
// server's clock), "wrong" (tries), "checked" (the mark of a check)}.
constexpr char kSentCodesKey[] = "sms_codes_sent";

QString sentCodeKey(const SmsCodeFor &code)
{
    // One slot per purpose and phone, so a new code for the same pair overwrites the old one and
    // resets its count of wrong tries.
    return latin1(code.purpose) + u'/' + code.phone;
}

// The code sent as `code` says while it lasts (an expired one is dropped);
// empty when there is none.
QJsonObject sentCode(DevServer &server, const SmsCodeFor &code)
{
    QJsonObject codes = stateObject(server, kSentCodesKey);
    const QJsonObject sent = codes.value(sentCodeKey(code)).toObject();
    // A code sent to another user's session is not found, but it stays stored for that user.
    if (sent.isEmpty() || sent.value(u"uid"_s).toString() != code.uid)
        return {};
    // Reading the code can also delete it: once the lifetime has passed it is removed from the
    // state. Example: sent at 0, it works up to 299999 ms and is gone at 300000.
    if (server.clock().nowMs() - qint64(sent.value(u"sent"_s).toDouble()) >= kSmsCodeLifetimeMs) {
        codes.remove(sentCodeKey(code));
        setState(server, kSentCodesKey, codes);
        return {};
    }
    return sent;
}

void storeSentCode(DevServer &server, const SmsCodeFor &code, const QJsonObject &sent)
{
    QJsonObject codes = stateObject(server, kSentCodesKey);
    // An empty object means "drop the entry"; the callers use this to spend a code or void it.
    if (sent.isEmpty())
        codes.remove(sentCodeKey(code));
    else
        codes.insert(sentCodeKey(code), sent);
    setState(server, kSentCodesKey, codes);
}

} // namespace

Reply sendSmsCode(DevServer &server, const SmsCodeFor &code)
{
    // Each send restarts the lifetime and the count of wrong tries, and clears any "checked" mark.
    storeSentCode(server, code,
                  QJsonObject{{u"uid"_s, code.uid}, {u"sent"_s, double(server.clock().nowMs())}, {u"wrong"_s, 0}});
    return ok(u"验证码已发送"_s);
}

std::optional<QString> smsCodeRefusal(DevServer &server, const Request &request, const SmsCodeFor &code,
                                      const char *key)
{
    QJsonObject sent = sentCode(server, code);
    // The missing or expired check runs before the empty-input check, so an empty input for an
    // expired code gets the expiry text.
    if (sent.isEmpty())
        return u"验证码已失效，请重新获取"_s;
    const QString typed = request.param(latin1(key));
    if (typed.isEmpty())
        return u"请输入验证码"_s;
    // The typed text is compared with the single global code, not with anything stored in the
    // entry. A right code is not used up here: the caller spends it once the action has succeeded.
    if (typed == smsCode(server))
        return std::nullopt;
    const int wrong = sent.value(u"wrong"_s).toInt() + 1;
    // The stored count starts at 0, so the fifth wrong try reaches kSmsCodeTries and deletes the
    // entry; earlier tries only increase the count.
    if (wrong >= kSmsCodeTries) {
        storeSentCode(server, code, {});
        return u"验证码错误次数过多，请重新获取"_s;
    }
    sent.insert(u"wrong"_s, wrong);
    storeSentCode(server, code, sent);
    return u"验证码错误"_s;
}

void spendSmsCode(DevServer &server, const SmsCodeFor &code)
{
    storeSentCode(server, code, {});
}

void markSmsCodeChecked(DevServer &server, const SmsCodeFor &code)
{
    // Does nothing when no live code matches, so a later takeCheckedSmsCode() returns false.
    QJsonObject sent = sentCode(server, code);
    if (sent.isEmpty())
        return;
    sent.insert(u"checked"_s, true);
    storeSentCode(server, code, sent);
}

bool takeCheckedSmsCode(DevServer &server, const SmsCodeFor &code)
{
    // sentCode() applies the original send time, so the mark expires with the code; on success the
    // entry is removed and the mark can be taken only once.
    if (!sentCode(server, code).value(u"checked"_s).toBool())
        return false;
    storeSentCode(server, code, {});
    return true;
}

SmsCodeFor smsCodeOf(const char *purpose, const Account &account)
{
    return {purpose, account.phone(), account.uid()};
}

Handler sendsSmsCodeOf(const char *purpose)
{
    // The purpose pointer is captured as it is; the sms constants are static, so it stays valid
    // for the handler's whole life.
    return signedIn([purpose](const Request &, DevServer &server, Account &account) {
        return sendSmsCode(server, smsCodeOf(purpose, account));
    });
}

// ---- Trade password ----

namespace {

constexpr char kPayPasswordFailures[] = "pay_password_failures";
constexpr char kPayPasswordLockedUntil[] = "pay_password_locked_until";
constexpr int kPayPasswordTries = 5;

// The start of the day after `ms` in the platform's time zone (UTC+8).
qint64 nextDayStartMs(qint64 ms)
{
    // A fixed UTC+8 offset with no daylight saving, so each day starts at local midnight.
    const QTimeZone platformZone(8 * 3600);
    const QDate today = QDateTime::fromMSecsSinceEpoch(ms, platformZone).date();
    // Example: a lock set at 23:59 local time ends one minute later, at local midnight.
    return QDateTime(today.addDays(1), QTime(0, 0), platformZone).toMSecsSinceEpoch();
}

} // namespace

bool isNewTradePassword(const QString &password)
{
    // The pattern is compiled once and then reused by every call.
    static const QRegularExpression rule(u"^[A-Za-z0-9]{6,20}$"_s);
    return rule.match(password).hasMatch();
}

std::optional<QString> tradePasswordRefusal(DevServer &server, Account &account, const QString &password,
                                            const QString &wrongText)
{
    const QString lockedText = u"交易密码错误次数过多，请明天再试"_s;
    const qint64 now = server.clock().nowMs();
    // An expired lock is cleared together with the failure count, so the first try after it starts
    // counting from zero.
    if (account.value(kPayPasswordLockedUntil).isDouble()) {
        if (now < qint64(account.value(kPayPasswordLockedUntil).toDouble()))
            return lockedText;
        account.remove(kPayPasswordLockedUntil);
        account.remove(kPayPasswordFailures);
    }
    if (password == account.payPassword()) {
        account.remove(kPayPasswordFailures);
        return std::nullopt;
    }
    // A missing count reads as 0. Four wrong entries store 1 to 4; the fifth is not below
    // kPayPasswordTries and sets the lock instead.
    const int failures = account.value(kPayPasswordFailures).toInt() + 1;
    if (failures < kPayPasswordTries) {
        account.set(kPayPasswordFailures, failures);
        return wrongText;
    }
    account.remove(kPayPasswordFailures);
    // The count is removed and the lock time stored on the copy; the caller must save the account
    // for either to last.
    account.set(kPayPasswordLockedUntil, double(nextDayStartMs(now)));
    return lockedText;
}

void setNewTradePassword(Account &account, const QString &password)
{
    account.setPayPassword(password);
    account.remove(kPayPasswordFailures);
    account.remove(kPayPasswordLockedUntil);
}

// ---- Account ----

Account::Account(QJsonObject record)
    : m_record(std::move(record))
{
}

QString Account::text(const char *key) const
{
    return m_record.value(latin1(key)).toString();
}

QJsonValue Account::value(const char *key) const
{
    return m_record.value(latin1(key));
}

QJsonArray Account::list(const char *key) const
{
    return m_record.value(latin1(key)).toArray();
}

QJsonObject Account::object(const char *key) const
{
    return m_record.value(latin1(key)).toObject();
}

void Account::set(const char *key, const QJsonValue &value)
{
    m_record.insert(latin1(key), value);
}

void Account::remove(const char *key)
{
    m_record.remove(latin1(key));
}

void Account::setIdentity(const QString &realName, const QString &idNumber)
{
    set(field::kRealName, realName);
    set(field::kIdNumber, idNumber);
    // Marks the identity as verified (1), as opposed to "under review" (2).
    setRealStatus(1);
}

double Account::money(const char *key) const
{
    return moneyValue(value(key));
}

void Account::setMoney(const char *key, double amount)
{
    set(key, moneyText(amount));
}

void Account::setCards(const QJsonArray &cards)
{
    set(field::kCards, cards);
    set(field::kBankcard, cards.isEmpty() ? QJsonValue() : cards.first().toObject().value(latin1(field::kBankcard)));
}

QJsonObject Account::card(const QString &idOrNumber) const
{
    for (const QJsonValue &value : cards()) {
        const QJsonObject card = value.toObject();
        // Matches either the card's "id" or its card number, whichever the caller passes.
        if (card.value(u"id"_s).toString() == idOrNumber || card.value(latin1(field::kBankcard)).toString() == idOrNumber)
            return card;
    }
    return {};
}

void Account::addMoneyRecord(const QString &typeName, double amount, const QString &remark)
{
    QJsonArray rows = list(field::kMingxi);
    // Prepended to keep the list newest first; every row carries the fixture time, not the clock's
    // current time.
    rows.prepend(QJsonObject{{u"typename"_s, typeName},
                             {u"money"_s, moneyText(amount)},
                             {u"created_time"_s, QString::fromLatin1(kFixtureTimeText)},
                             {u"remark"_s, remark}});
    set(field::kMingxi, rows);
}

QJsonObject Account::summary() const
{
    // Balances missing from the record show as "0.00".
    QJsonObject out = pick(m_record, {field::kUseMoney, field::kTotal, field::kEarned, field::kRedPackage, field::kVouchers},
                           u"0.00"_s);
    out.insert(latin1(field::kPhone), value(field::kPhone));
    return out;
}

// ---- Account storage ----

Account accountById(DevServer &server, const QString &uid)
{
    // An empty uid returns an empty Account without reading the state.
    if (uid.isEmpty())
        return {};
    return Account(stateObject(server, kAccountsKey).value(uid).toObject());
}

Account accountByName(DevServer &server, const QString &name)
{
    if (name.isEmpty())
        return {};
    const QJsonObject accounts = stateObject(server, kAccountsKey);
    // Keys are visited in the object's sorted key order, and the first account whose user name or
    // phone matches is returned.
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        const Account account(it.value().toObject());
        if (account.username() == name || account.phone() == name)
            return account;
    }
    return {};
}

void saveAccount(DevServer &server, const Account &account)
{
    QJsonObject accounts = stateObject(server, kAccountsKey);
    accounts.insert(account.uid(), account.record());
    setState(server, kAccountsKey, accounts);
}

Account newAccount(DevServer &server, const QString &username, const QString &password)
{
    int next = 1001;
    const QJsonObject accounts = stateObject(server, kAccountsKey);
    for (auto it = accounts.begin(); it != accounts.end(); ++it)
        next = std::max(next, it.key().toInt() + 1);
    return Account(QJsonObject{{latin1(field::kUid), QString::number(next)},
                               {latin1(field::kUsername), username},
                               {latin1(field::kPassword), password},
                               {latin1(field::kPhone), username},
                               {latin1(field::kRealName), QJsonValue()},
                               {latin1(field::kIdNumber), QJsonValue()},
                               {latin1(field::kBankcard), QJsonValue()},
                               {latin1(field::kRealStatus), 0},
                               {latin1(field::kPayPassword), u""_s}});
}

Account sessionAccount(DevServer &server, const Request &request)
{
    return accountById(server, server.sessionUser(request));
}

bool namesAccount(const Request &request, const Account &account, bool required)
{
    // Only an optional, absent "user_id" passes untested; one that is present but empty must equal
    // the uid.
    if (!required && !request.has(u"user_id"_s))
        return true;
    return request.param(u"user_id"_s) == account.uid();
}

Handler signedIn(AccountHandler handler)
{
    return [handler = std::move(handler)](const Request &request, DevServer &server) {
        Account account = sessionAccount(server, request);
        // An empty record means no session, or a session whose uid is no longer stored.
        if (!account.exists())
            return DevServer::needLogin();
        const QJsonObject before = account.record();
        Reply reply = handler(request, server, account);
        // Writes only when the handler changed the record, so a read-only request leaves the state
        // untouched.
        if (account.record() != before)
            saveAccount(server, account);
        return reply;
    };
}

// ---- What one account holds alone ----

Account otherAccountWith(DevServer &server, const Account &self, const std::function<bool(const Account &)> &holds)
{
    const QJsonObject accounts = stateObject(server, kAccountsKey);
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        const Account account(it.value().toObject());
        // `self` is skipped by uid.
        if (account.uid() != self.uid() && holds(account))
            return account;
    }
    return {};
}

bool sameIdNumber(const QString &number, const QString &other)
{
    // Case-insensitive so that a final "x" matches "X"; an empty number would otherwise match
    // every account without one.
    return !number.isEmpty() && number.compare(other, Qt::CaseInsensitive) == 0;
}

bool holdsIdNumber(const Account &account, const QString &number)
{
    // Checks both the verified number and the one under review in "certify".
    return sameIdNumber(number, account.idNumber())
        || sameIdNumber(number, account.object("certify").value(latin1(field::kIdNumber)).toString());
}

QJsonObject cardByNumber(const Account &account, const QString &number)
{
    // An empty number is refused first because findRow() would match a card that lacks "bankcard",
    // which reads as "".
    return number.isEmpty() ? QJsonObject() : findRow(account.cards(), field::kBankcard, number);
}

// ---- Vouchers ----

VoucherCapAmount voucherCap(const QString &investMoney)
{
    // Float arithmetic is used on purpose, to reach the same rounding as the client's picker.
    // Example: "1000" gives 20.0, text "20", limit 20.
    const float amount = float(platform::doubleValueOfText(investMoney));
    const float cap = amount / 1000.0f * 20.0f;
    VoucherCapAmount out;
    out.text = platform::format(u"%.f"_s, double(cap));
    out.limit = platform::intValueOfText(out.text);
    return out;
}

std::optional<Reply> refuseVoucherCap(const Account &account, const QString &ids, const QString &investMoney)
{
    const QJsonArray coupons = account.list(field::kCoupons);
    qint64 sum = 0;
    // Empty parts are skipped, so "71,72," gives two ids; repeating an id adds its value again.
    for (const QString &id : ids.split(u',', Qt::SkipEmptyParts))
        sum += platform::intValueOfText(findRow(coupons, "award_id", id).value(u"award_value"_s).toString());
    const VoucherCapAmount cap = voucherCap(investMoney);
    // Example: vouchers worth 10 and 15 against an investment of 1000 make 25 > 20, which is
    // refused with the text "20".
    if (sum > cap.limit)
        return fail(u"您当前投资金额最多可用%1元代金券"_s.arg(cap.text));
    return std::nullopt;
}

} // namespace devserver
