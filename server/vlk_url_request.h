#pragma once
// The main request catalogue: one fire-and-forget operation per endpoint. The
// reply fills the endpoint's reply store (server/reply_stores.h), then the
// endpoint's notification (server/notification_names.h) is posted on the
// default centre. A transport failure stores nothing and posts nothing.
//
// Arguments are the texts that go into the parameters unchanged. An optional
// argument (std::optional) left empty leaves its parameter out of the request.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class openingBankAreaInformation;

using OptionalText = std::optional<QString>;

class VLKUrlRequest final
{
    Q_DISABLE_COPY_MOVE(VLKUrlRequest)
public:
    // The one instance, created on first use and kept for the process.
    static VLKUrlRequest *sharedManager();

    // The date's text in "UTC+8": codes 1 "HH:mm", 2 "MM月dd日HH:mm",
    // 3 "yyyy年MM月dd日 HH:mm", 4 "yyyy年MM月dd日", 5 "yyyy-MM-dd",
    // 6 "yyyy-MM-dd HH:mm"; any other code gives an empty text.
    [[nodiscard]] QString dateStamp_format(const QDateTime &date, int code) const;

    // Sign-in, registration and passwords ("Sso", all POST).
    void LoginUserName_password_code_sender(const QString &userName, const QString &password,
                                            const OptionalText &code, int sender);
    void sendLoginSms(const QString &userName);
    void sendRegisterSmsPhone(const QString &phone);
    void checkRegisterSmsUserName_code(const QString &userName, const QString &code);
    void doRegister_password_invite_uid(const QString &userName, const QString &password,
                                        const OptionalText &invite_uid);
    void sendUpdatePwdSms(const QString &userName);
    void checkUpdatePwdSms_code(const QString &userName, const QString &code);
    void updatePassword_password(const QString &userName, const QString &password);
    void setPayPassword(const QString &payPassword);
    void setRegisterInvite(const QString &invite_uid);

    // Account summary, invitation, staff, news and grants.
    void GetUserAccountIndex();
    void getInviteCode();
    void getStaff_staff_id_sender(const QString &user_id, const QString &staff_id, int sender);
    void getEmployeeNumber_number(const QString &userName, const QString &number);
    void introducer(const QString &invite_uid);
    // The same, telling its caller which reply answers this one request:
    // `answering` runs when its reply has come, just before the store is
    // filled and "设置推荐人" posted, so that an observer of that
    // notification knows the code the reply answers.
    void introducer(const QString &invite_uid, std::function<void()> answering);
    void getCountData();
    void getInviteFriendsAward();
    void getFriendsInvestDetail(const QString &userfriend_id);
    void getInfromationList_and(const QString &page, const QString &limit);
    void getInfromation(const QString &new_id);
    // The same, telling its caller how this one request ended: `replied`
    // once its reply has been handled (the store filled and "资讯详情"
    // posted when the status is non-zero), `failure` after a transport
    // failure (the client's time-out included), which posts nothing.
    void getInfromation(const QString &new_id, std::function<void()> replied, std::function<void()> failure);
    void vouchers();
    void tasteCashs();

    // Home, product and trade.
    void indexData();
    void ProductLst_page_wid(int limit, int page, int wid);
    void productLook(const OptionalText &pid);
    // The same, telling its caller how this one request ended: `replied`
    // once its reply has been handled (the store filled, and "投资详情"
    // posted when the status is non-zero), `failure` after a transport
    // failure (the client's time-out included), which posts nothing.
    void productLook(const OptionalText &pid, std::function<void()> replied, std::function<void()> failure);
    void getEarnByUserInput_earn_type_rate_limit_time_original_use_money(
        const QString &product_type, const QString &earn_type, const QString &rate,
        const QString &limit_time, const QString &original, const QString &use_money);
    // The same, telling its caller of this one request: `replied` once its
    // reply has been handled (the store filled and "计算收益" posted, as for
    // every reply), `failure` after a transport failure.
    void getEarnByUserInput_earn_type_rate_limit_time_original_use_money(
        const QString &product_type, const QString &earn_type, const QString &rate,
        const QString &limit_time, const QString &original, const QString &use_money,
        std::function<void()> replied, std::function<void()> failure);
    void confirmTrade_money_moneys_0_voucher_ids_voucher_money(
        const OptionalText &pid, const OptionalText &money, const OptionalText &moneys_0,
        const OptionalText &voucher_ids, const OptionalText &voucher_money);
    void checkTradePayPassword(const QString &payPassword);
    void doTrade_money_moneys_0_voucher_ids_voucher_money(
        const QString &product_id, const QString &money, const OptionalText &moneys_0,
        const OptionalText &voucher_ids, const OptionalText &voucher_money);

    // Recharge and withdrawal (no notifications).
    void CashListPage_pageNum(const QString &page, const QString &pageNum);
    void SendCashSms();
    void CashActionCash_money_phonecode_bank(const QString &cash_money, const QString &phonecode,
                                             const QString &bank);
    void RechargeListPage_pageNum(const QString &page, const QString &pageNum);
    void GetPayType();
    void GetRechargeBankCardList();
    void getRechargeUserInfo();
    void RechargeAction();
    void onlinePayPayment_type_recharge_money_realname_usercardid_bankcard(
        const QString &payment_type, const QString &recharge_money, const QString &realname,
        const QString &usercardid, const QString &bankcard);

    // Bank cards.
    void BankListUserID(const QString &user_id);
    void UserBankInfoUser_id_bank_card(const QString &user_id, const QString &bank_card);
    void OpeningBankList();
    // Fills `info`, which the request keeps alive until its reply is handled.
    void OpeningBankAreaListPid_info(const QString &pid, std::shared_ptr<openingBankAreaInformation> info);
    void SendBankCardSms();
    // The card add and change also tell `failure`, when given, of a
    // transport failure (the client's time-out included), after which
    // their notification is not posted.
    void addBankCardBankcard_bank_branch_pid_cid_xid_phoneCode(
        const QString &bankcard, const QString &bank, const QString &branch, const QString &pid,
        const QString &cid, const QString &xid, const QString &phoneCode, std::function<void()> failure = {});
    // "bank" goes out only when given and not empty.
    void editBankCardBankcard_bank_branch_pid_cid_xid_phoneCode__id(
        const QString &bankcard, const OptionalText &bank, const QString &branch, const QString &pid,
        const QString &cid, const QString &xid, const QString &phoneCode, const QString &_id,
        std::function<void()> failure = {});
    void DeleteBankCardId(const QString &_id);

    // The reply handling of one endpoint without the transport, for the
    // benchmark: from the reply's bytes, fills ProductLookInformation and
    // posts as a productLook: reply does. False when the bytes are not JSON.
    static bool handleProductLookReply(const QByteArray &bytes);

private:
    VLKUrlRequest() = default;
    ~VLKUrlRequest() = default;
};
