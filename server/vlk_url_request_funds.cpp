// Recharge, withdrawal and bank-card requests.
#include "server/notification_names.h"
#include "server/reply_stores_bank.h"
#include "server/reply_stores_funds.h"
#include "server/vlk_url_request.h"
#include "server/vlk_url_request_p.h"

using namespace catalogue;
using platform::HttpMethod;

namespace {

// Recharge and withdrawal: columns emptied by every reply; no notifications.
constexpr Endpoint kCashList{"Cash/cashList", HttpMethod::Post, Shape::Columns, &storeOf<cashListInformaiton>};
// GET with Shape::Plain: only status and content reach the store, and with no notification name
// nothing is posted when the reply is handled.
constexpr Endpoint kSendCashSms{"Cash/sendCashSms", HttpMethod::Get, Shape::Plain,
                                &storeOf<sendCashSmsInformation>};
constexpr Endpoint kCashAction{"Cash/cashAction", HttpMethod::Post, Shape::Plain,
                               &storeOf<cashActionInformation>};
// Shape::Columns: every reply, failed ones included, first empties the list's columns and only a
// successful one refills them, so a failed page leaves an empty list rather than the previous
// page.
constexpr Endpoint kRechargeList{"Recharge/rechargeList", HttpMethod::Post, Shape::Columns,
                                 &storeOf<rechargeListInformation>};
constexpr Endpoint kGetPayType{"Recharge/getPayType", HttpMethod::Post, Shape::Columns,
                               &storeOf<getPayTypeInformation>};
constexpr Endpoint kGetRechargeBankCardList{"Recharge/getRechargeBankCardList", HttpMethod::Post, Shape::Columns,
                                            &storeOf<getRechargeBankCardListInformation>};
constexpr Endpoint kGetRechargeUserInfo{"Recharge/getRechargeUserInfo", HttpMethod::Post, Shape::Columns,
                                        &storeOf<getRechargeUserInformation>};
constexpr Endpoint kRechargeAction{"Recharge/rechargeAction", HttpMethod::Post, Shape::Plain,
                                   &storeOf<rechargeActionInformation>};
// The order list sits at the reply's top level, not inside "data".
constexpr Endpoint kOnlinePay{"Recharge/onlinePay", HttpMethod::Post, Shape::Columns,
                              &storeOf<onlinePayInformation>, nullptr, PostWhen::Always, "llpay_config"};

// Bank cards.
constexpr Endpoint kBankList{"UserBank/bankList", HttpMethod::Post, Shape::Columns,
                             &storeOf<bankListInformation>, kBankCardListNotification};
// Fields: on success single fields are copied from the reply's "data" object, and, as
// fieldsNeedEntries keeps its default true, only when that object is non-empty; the notification
// is still posted on every handled reply.
constexpr Endpoint kUserBankInfo{"UserBank/userBankInfo", HttpMethod::Post, Shape::Fields,
                                 &storeOf<userBankInfomation>, kUserBankInfoNotification};
constexpr Endpoint kOpeningBank{"BankInfo/openingBank", HttpMethod::Get, Shape::Columns,
                                &storeOf<openingBankInformation>, kOpeningBankListNotification};
// No store here: the only caller passes its own store to handle(), so each request fills the
// object it was given rather than a shared one.
constexpr Endpoint kOpeningBankArea{"BankInfo/openingBankArea", HttpMethod::Get, Shape::Columns, nullptr,
                                    kBankAreaNotification};
constexpr Endpoint kSendBankCardSms{"BankCard/sendBankCardSms", HttpMethod::Get, Shape::Plain,
                                    &storeOf<sendBankCardSmsInformation>};
// post keeps its default, PostWhen::Always, so the add-card notification follows a rejected card
// too; listeners have to check the store's status.
constexpr Endpoint kAddBankCard{"BankCard/addBankCard", HttpMethod::Post, Shape::Plain,
                                &storeOf<addBankCardInformation>, kAddBankCardNotification};
constexpr Endpoint kEditBankCard{"BankCard/editBankCard", HttpMethod::Post, Shape::Plain,
                                 &storeOf<editBankCardInformation>, kUpdateBankCardNotification};
constexpr Endpoint kDeleteBankCard{"BankCard/deleteBankCard", HttpMethod::Post, Shape::Plain,
                                   &storeOf<deleteBankCardInformation>, kDeleteBankCardNotification};

// Turns the ASCII parameter-key literals of this file into QString keys for platform::Params.
QString k(const char *key)
{
    return QString::fromLatin1(key);
}

} // namespace

void VLKUrlRequest::CashListPage_pageNum(const QString &page, const QString &pageNum)
{
    request(kCashList, {{k("page"), page}, {k("pageNum"), pageNum}});
}

void VLKUrlRequest::SendCashSms()
{
    request(kSendCashSms);
}

// Amount, SMS code and bank go out as given; nothing here checks them, and the reply only sets the
// cash-action store's status and content.
void VLKUrlRequest::CashActionCash_money_phonecode_bank(const QString &cash_money, const QString &phonecode,
                                                        const QString &bank)
{
    request(kCashAction, {{k("cash_money"), cash_money}, {k("phonecode"), phonecode}, {k("bank"), bank}});
}

void VLKUrlRequest::RechargeListPage_pageNum(const QString &page, const QString &pageNum)
{
    request(kRechargeList, {{k("page"), page}, {k("pageNum"), pageNum}});
}

void VLKUrlRequest::GetPayType()
{
    request(kGetPayType);
}

void VLKUrlRequest::GetRechargeBankCardList()
{
    request(kGetRechargeBankCardList);
}

void VLKUrlRequest::getRechargeUserInfo()
{
    request(kGetRechargeUserInfo);
}

void VLKUrlRequest::RechargeAction()
{
    request(kRechargeAction);
}

// All five fields are always sent, empty ones included; since the entry names no notification,
// handling the reply only refills the online-pay store.
void VLKUrlRequest::onlinePayPayment_type_recharge_money_realname_usercardid_bankcard(
    const QString &payment_type, const QString &recharge_money, const QString &realname,
    const QString &usercardid, const QString &bankcard)
{
    request(kOnlinePay, {{k("payment_type"), payment_type},
                         {k("recharge_money"), recharge_money},
                         {k("realname"), realname},
                         {k("usercardid"), usercardid},
                         {k("bankcard"), bankcard}});
}

// The bank-card list notification follows every handled reply; on failure the list has already
// been emptied, as the entry is Shape::Columns.
void VLKUrlRequest::BankListUserID(const QString &user_id)
{
    request(kBankList, {{k("user_id"), user_id}});
}

void VLKUrlRequest::UserBankInfoUser_id_bank_card(const QString &user_id, const QString &bank_card)
{
    request(kUserBankInfo, {{k("user_id"), user_id}, {k("bank_card"), bank_card}});
}

// GET without parameters; the opening-bank list is emptied, then refilled on success, and its
// notification follows every reply.
void VLKUrlRequest::OpeningBankList()
{
    request(kOpeningBank);
}

// The lambda holds the shared pointer, so the object stays alive until the reply comes; handle()
// then empties its columns, fills them on success and posts the bank-area notification. Two calls
// with different pids thus fill two separate objects.
void VLKUrlRequest::OpeningBankAreaListPid_info(const QString &pid, std::shared_ptr<openingBankAreaInformation> info)
{
    // A null info returns before anything is sent, so no notification follows either.
    if (!info)
        return;
    // The request holds the caller's object until its reply is handled.
    sendReading(kOpeningBankArea, {{k("pid"), pid}},
                [info = std::move(info)](const ReplyNode &reply) { handle(kOpeningBankArea, *info, reply); });
}

void VLKUrlRequest::SendBankCardSms()
{
    request(kSendBankCardSms);
}

// failure runs only when the transport fails; a reply the server rejects is still stored, and the
// add-card notification is posted.
void VLKUrlRequest::addBankCardBankcard_bank_branch_pid_cid_xid_phoneCode(
    const QString &bankcard, const QString &bank, const QString &branch, const QString &pid, const QString &cid,
    const QString &xid, const QString &phoneCode, std::function<void()> failure)
{
    request(kAddBankCard,
            {{k("bankcard"), bankcard},
             {k("bank"), bank},
             {k("branch"), branch},
             {k("pid"), pid},
             {k("cid"), cid},
             {k("xid"), xid},
             {k("phoneCode"), phoneCode}},
            std::move(failure));
}

void VLKUrlRequest::editBankCardBankcard_bank_branch_pid_cid_xid_phoneCode__id(
    const QString &bankcard, const OptionalText &bank, const QString &branch, const QString &pid,
    const QString &cid, const QString &xid, const QString &phoneCode, const QString &_id,
    std::function<void()> failure)
{
    platform::Params params{{k("bankcard"), bankcard}, {k("branch"), branch}, {k("pid"), pid},
                            {k("cid"), cid},           {k("xid"), xid},       {k("id"), _id},
                            {k("phoneCode"), phoneCode}};
    // An absent bank and an empty one are treated alike: neither adds the "bank" key, so the
    // request carries six keys instead of seven.
    if (bank && !bank->isEmpty())
        params.insert(k("bank"), *bank);
    request(kEditBankCard, params, std::move(failure));
}

// The card's id goes out under the key "id"; the delete notification follows every handled reply.
void VLKUrlRequest::DeleteBankCardId(const QString &_id)
{
    request(kDeleteBankCard, {{k("id"), _id}});
}
