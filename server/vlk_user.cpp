/*
 * Holds the process-wide user and mirrors chosen fields into the standard settings store. Reply
 * handlers pass it dictionaries: initUserByDic_sender takes sign-in data, sets the real-name,
 * bank-card and pay-password flags and advances the account step; initUserInfoByDic takes
 * balances; initEmployeeNumber takes staff data and posts a notification. The three init methods
 * and logOut each end with one synchronize, so their settings writes are flushed together. logOut
 * clears the session fields and flags, writes the settings flags false, removes the personal keys
 * except the user name, and forgets the session cookies.
 */
#include "server/vlk_user.h"

#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "server/notification_names.h"
#include "server/session_cookies.h"

namespace {

platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

QString key(const char *name)
{
    return QString::fromUtf8(name);
}

// Mirrors a reply value into a settings key. An absent value removes the key;
// so does the null object, which the settings store cannot hold.
void mirror(const QJsonValue &value, const char *name)
{
    // Any other value, numbers included, is written through toSettingsValue.
    if (value.isUndefined() || value.isNull())
        settings().removeObjectForKey(key(name));
    else
        settings().setObject(platform::toSettingsValue(value), key(name));
}

// A value "counts" when present, not the null object and not the empty text.
bool counts(const QJsonObject &dic, QLatin1StringView name)
{
    return platform::isNonEmptyText(dic.value(name));
}

} // namespace

VLKUser *VLKUser::shareUser()
{
    // A function-local static, so it is created on the first call; it is never deleted, and the
    // private destructor keeps callers from doing so.
    static VLKUser *const user = new VLKUser();
    return user;
}

void VLKUser::resetForTests()
{
    shareUser()->resetFields();
}

void VLKUser::resetFields()
{
    const QJsonValue absent(QJsonValue::Undefined);
    // Every text field goes back to Undefined, the absent value the fields start with.
    for (QJsonValue *field : {&m_user_id, &m_userName, &m_phone, &m_realName, &m_identity,
                              &m_bankcard, &m_ableCount, &m_sumAcount, &m_waitAccount,
                              &m_djj_mony_total, &m_vouchers, &m_staffID, &m_token, &m_redAcount,
                              &m_scoreAccount, &m_freezeAccount, &m_passWord})
        *field = absent;
    // Unlike logOut, this clears every flag, needGes and isRegist included.
    m_isStaff = m_isLoad = m_isShiming = m_isBank = m_needGes = m_isPhone = m_isTyj = m_isRegist = false;
    m_step = m_tyj_mony_total = m_djj_total = 0;
    m_timerInterval = 0.0;
}

void VLKUser::initUserByDic_sender(const QJsonObject &dic, bool sender)
{
    // Example: sender false with realname, card_num and bankcard that count gives step 2, since
    // only the bank-card and pay-password blocks set the step without sender; sender true with all
    // of these plus pay_password gives 3.
    if (sender)
        m_step = int(AccountStep::SignedUp);

    if (counts(dic, QLatin1StringView("card_num")) && counts(dic, QLatin1StringView("realname"))) {
        m_realName = dic.value(QLatin1StringView("realname"));
        m_identity = dic.value(QLatin1StringView("card_num"));
        m_isShiming = true;
        if (sender)
            m_step = int(AccountStep::RealNameVerified);
        // In this file these settings flags are set true only here and written false only by
        // logOut.
        settings().setBool(true, key(session_keys::kIsShiming));
        mirror(m_realName, session_keys::kRealName);
        mirror(m_identity, session_keys::kCardNum);
    }

    if (counts(dic, QLatin1StringView("bankcard"))) {
        m_bankcard = dic.value(QLatin1StringView("bankcard"));
        setIsBank(true);
        m_step = int(AccountStep::BankCardBound);
        mirror(m_bankcard, session_keys::kBankcard);
    }

    if (counts(dic, QLatin1StringView("pay_password"))) {
        m_needGes = true;
        settings().setBool(true, key(session_keys::kNeedGes));
        m_step = int(AccountStep::TradePasswordSet);
    }

    // The server sends texts here; a null or other non-text value does not
    // sign anybody in.
    if (counts(dic, QLatin1StringView("userName")) && counts(dic, QLatin1StringView("userId"))) {
        m_isLoad = true;
        m_userName = dic.value(QLatin1StringView("userName"));
        m_user_id = dic.value(QLatin1StringView("userId"));
        mirror(m_user_id, session_keys::kUserId);
        mirror(m_userName, session_keys::kUserName);
        settings().setBool(true, key(session_keys::kLoad));
        // Whole seconds as 64-bit decimal digits, so the text stays right
        // after 2038.
        const qint64 seconds = platform::Scheduler::instance().nowMs() / 1000;
        settings().setObject(QString::number(seconds), key(session_keys::kLastTime));
    }

    // One synchronize after all the writes above, whichever blocks ran.
    settings().synchronize();
}

QJsonValue VLKUser::changeString(const QJsonValue &value)
{
    if (value.isNull())
        return QJsonValue(QStringLiteral("0"));
    return value;
}

void VLKUser::initUserInfoByDic(const QJsonObject &dic)
{
    m_ableCount = changeString(dic.value(QLatin1StringView("use_money")));
    // Only null is replaced: {"total": null} gives "0" and keeps the key, while a missing "total"
    // stays Undefined and mirror removes the key.
    m_sumAcount = changeString(dic.value(QLatin1StringView("total")));
    m_waitAccount = changeString(dic.value(QLatin1StringView("earned")));
    m_djj_mony_total = changeString(dic.value(QLatin1StringView("red_package")));
    m_phone = changeString(dic.value(QLatin1StringView("phone")));
    m_vouchers = changeString(dic.value(QLatin1StringView("vouchers")));

    mirror(m_ableCount, session_keys::kUseMoney);
    mirror(m_sumAcount, session_keys::kTotal);
    mirror(m_waitAccount, session_keys::kEarned);
    mirror(m_phone, session_keys::kPhone);
    mirror(m_djj_mony_total, session_keys::kRedPackage);
    mirror(m_vouchers, session_keys::kVouchers);
    settings().synchronize();
}

void VLKUser::initEmployeeNumber(const QJsonObject &dic)
{
    m_isStaff = platform::boolValue(dic.value(QLatin1StringView("is_staff")));
    settings().setBool(m_isStaff, key(session_keys::kIsStaff));
    // A non-staff reply leaves the earlier staff id, in memory and in settings, as it was.
    if (m_isStaff) {
        m_staffID = dic.value(QLatin1StringView("staff_id"));
        mirror(m_staffID, session_keys::kStaffID);
    }
    settings().synchronize();
    // Posted on every call, after the settings are synchronized.
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(kResetStaffChannelNotification));
}

void VLKUser::logOut()
{
    const QJsonValue absent(QJsonValue::Undefined);
    // realName, identity, bankcard and passWord are not in this list and keep their values in
    // memory, though the first three lose their settings keys below.
    for (QJsonValue *field : {&m_ableCount, &m_sumAcount, &m_waitAccount, &m_redAcount, &m_userName,
                              &m_user_id, &m_freezeAccount, &m_scoreAccount, &m_token, &m_phone,
                              &m_staffID, &m_djj_mony_total, &m_vouchers})
        *field = absent;
    m_tyj_mony_total = 0;
    m_djj_total = 0;
    m_timerInterval = 0.0;
    m_step = int(AccountStep::SignedUp);
    setIsBank(false);
    // needGes and isRegist keep their values in memory; needGes is written false only in the
    // settings.
    m_isStaff = m_isPhone = m_isShiming = m_isLoad = m_isTyj = false;

    settings().setBool(false, key(session_keys::kLoad));
    settings().setBool(false, key(session_keys::kIsTyj));
    settings().setBool(false, key(session_keys::kIsBank));
    settings().setBool(false, key(session_keys::kIsShiming));
    settings().setBool(false, key(session_keys::kNeedGes));
    // lastTime becomes the text "0" instead of being removed.
    settings().setObject(QStringLiteral("0"), key(session_keys::kLastTime));
    // The user who left takes their personal data along; the name stays, as
    // the push account is bound to it until the next sign-in.
    for (const char *personal : {session_keys::kUserId, session_keys::kRealName, session_keys::kCardNum,
                                 session_keys::kBankcard, session_keys::kPhone, session_keys::kUseMoney,
                                 session_keys::kTotal, session_keys::kEarned, session_keys::kRedPackage,
                                 session_keys::kVouchers, session_keys::kStaffID})
        settings().removeObjectForKey(key(personal));
    SessionCookies::forgetSessionCookies();
    settings().synchronize();
}

void VLKUser::setIsBank(bool isBank)
{
    m_isBank = isBank;
    // Writes the settings without synchronizing; the callers here synchronize later.
    settings().setBool(isBank, key(session_keys::kIsBank));
}
