#pragma once
// The one signed-in user of the application and its mirror in the settings
// store. Reply handlers, screens and the launch restore write it; screens read
// it. Main thread only.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The account-completion step held in VLKUser::step().
enum class AccountStep : int {
    SignedUp = 0,          // signed up (or signed out)
    RealNameVerified = 1,
    BankCardBound = 2,
    TradePasswordSet = 3,
};

// Settings keys of the session, each typed once here.
namespace session_keys {
inline constexpr char kLoad[] = "load";
inline constexpr char kLastTime[] = "lastTime";
inline constexpr char kUserId[] = "userId";
inline constexpr char kUserName[] = "userName";
inline constexpr char kUseMoney[] = "use_money";
inline constexpr char kTotal[] = "total";
inline constexpr char kEarned[] = "earned";
inline constexpr char kRedPackage[] = "red_package";
inline constexpr char kPhone[] = "phone";
inline constexpr char kVouchers[] = "vouchers";
inline constexpr char kRealName[] = "realname";
inline constexpr char kCardNum[] = "card_num";
inline constexpr char kBankcard[] = "bankcard";
inline constexpr char kStaffID[] = "staffID";
inline constexpr char kIsStaff[] = "isStaff";
inline constexpr char kIsShiming[] = "isShiming";
inline constexpr char kIsBank[] = "isBank";
inline constexpr char kNeedGes[] = "needGes";
inline constexpr char kIsTyj[] = "isTyj";
inline constexpr char kCookies[] = "cookies";
} // namespace session_keys

class VLKUser final
{
    Q_DISABLE_COPY_MOVE(VLKUser)
public:
    // The one user, created on first use and kept for the process.
    static VLKUser *shareUser();
    // Tests: back to the freshly created state (nothing signed in, step 0).
    // Leaves the settings store alone.
    static void resetForTests();

    // Takes any of "realname" with "card_num", "bankcard", "pay_password",
    // "userName" with "userId"; sets fields, flags, step and settings keys.
    void initUserByDic_sender(const QJsonObject &dic, bool sender);
    // Takes the account summary's "content": balances and phone.
    void initUserInfoByDic(const QJsonObject &dic);
    // "0" for the null object, else the value itself (absent stays absent).
    [[nodiscard]] static QJsonValue changeString(const QJsonValue &value);
    // Takes the invite-code reply's "content"; posts "重置员工通道".
    void initEmployeeNumber(const QJsonObject &dic);
    // Signs the user out locally and removes the personal data from the
    // settings (all but "userName"); posts nothing, calls no server.
    void logOut();
    // Sets isBank and writes the settings bool "isBank".
    void setIsBank(bool isBank);

    // Texts: Undefined = absent, Null = the null object; a number where the
    // server sent one.
    [[nodiscard]] QJsonValue user_id() const { return m_user_id; }
    [[nodiscard]] QJsonValue userName() const { return m_userName; }
    [[nodiscard]] QJsonValue phone() const { return m_phone; }
    [[nodiscard]] QJsonValue realName() const { return m_realName; }
    [[nodiscard]] QJsonValue identity() const { return m_identity; }
    [[nodiscard]] QJsonValue bankcard() const { return m_bankcard; }
    [[nodiscard]] QJsonValue ableCount() const { return m_ableCount; }
    [[nodiscard]] QJsonValue sumAcount() const { return m_sumAcount; }
    [[nodiscard]] QJsonValue waitAccount() const { return m_waitAccount; }
    [[nodiscard]] QJsonValue djj_mony_total() const { return m_djj_mony_total; }
    [[nodiscard]] QJsonValue vouchers() const { return m_vouchers; }
    [[nodiscard]] QJsonValue staffID() const { return m_staffID; }
    [[nodiscard]] QJsonValue token() const { return m_token; }
    [[nodiscard]] QJsonValue redAcount() const { return m_redAcount; }
    [[nodiscard]] QJsonValue scoreAccount() const { return m_scoreAccount; }
    [[nodiscard]] QJsonValue freezeAccount() const { return m_freezeAccount; }
    [[nodiscard]] QJsonValue passWord() const { return m_passWord; }

    [[nodiscard]] bool isStaff() const { return m_isStaff; }
    [[nodiscard]] bool isLoad() const { return m_isLoad; }
    [[nodiscard]] bool isShiming() const { return m_isShiming; }
    [[nodiscard]] bool isBank() const { return m_isBank; }
    [[nodiscard]] bool needGes() const { return m_needGes; }
    [[nodiscard]] bool isPhone() const { return m_isPhone; }
    [[nodiscard]] bool isTyj() const { return m_isTyj; }
    [[nodiscard]] bool isRegist() const { return m_isRegist; }

    // AccountStep as an integer, 0 to 3.
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] int tyj_mony_total() const { return m_tyj_mony_total; }
    [[nodiscard]] int djj_total() const { return m_djj_total; }
    [[nodiscard]] double timerInterval() const { return m_timerInterval; }

    // Plain setters: they set the field only (no settings write).
    void setUser_id(const QJsonValue &v) { m_user_id = v; }
    void setUserName(const QJsonValue &v) { m_userName = v; }
    void setPhone(const QJsonValue &v) { m_phone = v; }
    void setRealName(const QJsonValue &v) { m_realName = v; }
    void setIdentity(const QJsonValue &v) { m_identity = v; }
    void setBankcard(const QJsonValue &v) { m_bankcard = v; }
    void setAbleCount(const QJsonValue &v) { m_ableCount = v; }
    void setSumAcount(const QJsonValue &v) { m_sumAcount = v; }
    void setWaitAccount(const QJsonValue &v) { m_waitAccount = v; }
    void setDjj_mony_total(const QJsonValue &v) { m_djj_mony_total = v; }
    void setVouchers(const QJsonValue &v) { m_vouchers = v; }
    void setStaffID(const QJsonValue &v) { m_staffID = v; }
    void setToken(const QJsonValue &v) { m_token = v; }
    void setRedAcount(const QJsonValue &v) { m_redAcount = v; }
    void setScoreAccount(const QJsonValue &v) { m_scoreAccount = v; }
    void setFreezeAccount(const QJsonValue &v) { m_freezeAccount = v; }
    void setPassWord(const QJsonValue &v) { m_passWord = v; }

    void setIsStaff(bool v) { m_isStaff = v; }
    void setIsLoad(bool v) { m_isLoad = v; }
    void setIsShiming(bool v) { m_isShiming = v; }
    void setNeedGes(bool v) { m_needGes = v; }
    void setIsPhone(bool v) { m_isPhone = v; }
    void setIsTyj(bool v) { m_isTyj = v; }
    void setIsRegist(bool v) { m_isRegist = v; }

    void setStep(int v) { m_step = v; }
    void setStep(AccountStep v) { m_step = int(v); }
    void setTyj_mony_total(int v) { m_tyj_mony_total = v; }
    void setDjj_total(int v) { m_djj_total = v; }
    void setTimerInterval(double v) { m_timerInterval = v; }

private:
    VLKUser() = default;
    ~VLKUser() = default;
    void resetFields();

    QJsonValue m_user_id{QJsonValue::Undefined};
    QJsonValue m_userName{QJsonValue::Undefined};
    QJsonValue m_phone{QJsonValue::Undefined};
    QJsonValue m_realName{QJsonValue::Undefined};
    QJsonValue m_identity{QJsonValue::Undefined};
    QJsonValue m_bankcard{QJsonValue::Undefined};
    QJsonValue m_ableCount{QJsonValue::Undefined};
    QJsonValue m_sumAcount{QJsonValue::Undefined};
    QJsonValue m_waitAccount{QJsonValue::Undefined};
    QJsonValue m_djj_mony_total{QJsonValue::Undefined};
    QJsonValue m_vouchers{QJsonValue::Undefined};
    QJsonValue m_staffID{QJsonValue::Undefined};
    QJsonValue m_token{QJsonValue::Undefined};
    QJsonValue m_redAcount{QJsonValue::Undefined};
    QJsonValue m_scoreAccount{QJsonValue::Undefined};
    QJsonValue m_freezeAccount{QJsonValue::Undefined};
    QJsonValue m_passWord{QJsonValue::Undefined};

    bool m_isStaff = false;
    bool m_isLoad = false;
    bool m_isShiming = false;
    bool m_isBank = false;
    bool m_needGes = false;
    bool m_isPhone = false;
    bool m_isTyj = false;
    bool m_isRegist = false;

    int m_step = 0;
    int m_tyj_mony_total = 0;
    int m_djj_total = 0;
    double m_timerInterval = 0.0;
};
