/*
 * Tables of the program's server operations, each row pairing a way to make one request with the
 * method, path and parameters the server must receive, for the per-request tests and the
 * hostile-reply table to walk. calls() covers the main catalogue, whose outcomes show up as
 * notifications. operations() covers the second catalogue and the request managers, whose
 * differently shaped callbacks the completion, value, flag and records adapters turn into one JSON
 * value handed to a Got. chatFetches() and sendChatFetch() fetch files through one messaging
 * client kept for the whole run, and screenCalls() has a screen send its own request. Some rows
 * set fields of the shared VLKUser, and verifyIdentity and getItemDetail leave theirs set after
 * the call.
 */
#pragma once
// The operations of the two request catalogues, the GET/POST helper's callers
// and the request managers, each with how to call it and the request it must
// send. Shared by the tests that check each request and the hostile-reply
// table that feeds every operation bad replies; an area that adds operations
// adds its rows here (the chat's client: the files it fetches; the product
// list: the request it sends itself, whose rows need the invest_browse
// library in the programs that send them).
//
//     for (const test_support::requests::Call &call : test_support::requests::calls())
//         call.send();

#include "invest/browse/list/vlk_invest_view_controller.h"
#include "platform/services/im/im_client.h"
#include "platform/services/im/im_service_address.h"
#include "server/api_base_url.h"
#include "server/net_work_afn_request.h"
#include "server/notification_names.h"
#include "server/record_model.h"
#include "server/reply_stores.h"
#include "server/request_managers.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace test_support::requests {

using Params = QMap<QString, QString>;
// What an operation's callback received, in one comparable value.
using Got = std::function<void(const QJsonValue &summary)>;

// ---- The main catalogue (VLKUrlRequest): replies go to stores and notifications ----

// One operation: how to call it and what the server must see.
struct Call
{
    // The row's label; rows that hit the same endpoint are told apart only by it, e.g. the two
    // login rows both post to Sso/doLogin.
    const char *name;
    // Makes the request through the manager pointer captured when calls() built the list, so the
    // row stays callable after calls() returns.
    std::function<void()> send;
    // The verb the server must see; every row here uses "GET" or "POST".
    const char *method;
    // Relative to the API base, with no leading slash in any row.
    const char *path;
    // The parameters the request must carry; rows that pass std::nullopt list no entry for that
    // field, e.g. "login without code" expects only username and password.
    Params params;
    const char *notification; // nullptr: none is posted
    // The form that tells its caller how the request ended (`replied` once
    // its reply is handled, `failed` on a transport failure); unset for the
    // operations without one.
    std::function<void(const std::function<void()> &replied, const std::function<void()> &failed)> hearing = {};
};

// Builds a fresh list on each call; the rows hold no state of their own beyond the captured
// manager pointer and their literal arguments.
inline QList<Call> calls()
{
    // Fetched once per list and copied into every row's closures by the [=] captures.
    auto *c = VLKUrlRequest::sharedManager();
    // Turns literal pairs into Params, reading each literal as UTF-8 so non-ASCII values such as
    // the branch name in the bank-card rows keep their characters.
    const auto p = [](std::initializer_list<std::pair<const char *, const char *>> pairs) {
        Params params;
        // QMap::insert replaces an existing key, so a repeated key would keep only its last value;
        // no row repeats one.
        for (const auto &[k, v] : pairs)
            params.insert(QString::fromUtf8(k), QString::fromUtf8(v));
        return params;
    };
    // The phone number most login and password rows send; the literal "13800138000" in their
    // expected pairs must stay equal to it.
    const QString s13800 = QStringLiteral("13800138000");
    // Each brace is a Call in field order; `hearing` keeps its empty default except in the two
    // "told how it ended" rows.
    return {
        {"login with code", [=] { c->LoginUserName_password_code_sender(s13800, "abc123", QStringLiteral("123456"), 0); },
         "POST", "Sso/doLogin", p({{"username", "13800138000"}, {"password", "abc123"}, {"code", "123456"}}),
         kLoginNotification},
        {"login without code", [=] { c->LoginUserName_password_code_sender(s13800, "abc123", std::nullopt, 0); },
         "POST", "Sso/doLogin", p({{"username", "13800138000"}, {"password", "abc123"}}), kLoginNotification},
        {"sendLoginSms", [=] { c->sendLoginSms(s13800); }, "POST", "Sso/sendLoginSms",
         p({{"username", "13800138000"}}), kSendLoginSmsNotification},
        {"sendRegisterSmsPhone", [=] { c->sendRegisterSmsPhone("13900000000"); }, "POST", "Sso/sendRegisterSms",
         p({{"username", "13900000000"}}), kSendRegisterSmsNotification},
        {"checkRegisterSms", [=] { c->checkRegisterSmsUserName_code("13900000000", "123456"); }, "POST",
         "Sso/checkRegisterSms", p({{"username", "13900000000"}, {"code", "123456"}}), kCheckRegisterSmsNotification},
        {"doRegister without referrer", [=] { c->doRegister_password_invite_uid("13900000000", "pw", std::nullopt); },
         "POST", "Sso/doRegister", p({{"username", "13900000000"}, {"password", "pw"}}), kRegisterNotification},
        {"doRegister with referrer", [=] { c->doRegister_password_invite_uid("13900000000", "pw", QStringLiteral("1001")); },
         "POST", "Sso/doRegister", p({{"username", "13900000000"}, {"password", "pw"}, {"invite_uid", "1001"}}),
         kRegisterNotification},
        {"sendUpdatePwdSms", [=] { c->sendUpdatePwdSms(s13800); }, "POST", "Sso/sendUpdatePwdSms",
         p({{"username", "13800138000"}}), kSendUpdatePwdSmsNotification},
        {"checkUpdatePwdSms", [=] { c->checkUpdatePwdSms_code(s13800, "123456"); }, "POST", "Sso/checkUpdatePwdSms",
         p({{"username", "13800138000"}, {"code", "123456"}}), kCheckUpdatePwdSmsNotification},
        {"updatePassword", [=] { c->updatePassword_password(s13800, "n+w&p=w%"); }, "POST", "Sso/updatePassword",
         p({{"username", "13800138000"}, {"password", "n+w&p=w%"}}), kUpdatePasswordNotification},
        {"setPayPassword", [=] { c->setPayPassword("112233"); }, "POST", "Sso/setPayPassword",
         p({{"pay_password", "112233"}}), kSetPayPasswordNotification},
        {"setRegisterInvite", [=] { c->setRegisterInvite("1001"); }, "POST", "Sso/setRegisterInvite",
         p({{"invite_uid", "1001"}}), nullptr},
        {"GetUserAccountIndex", [=] { c->GetUserAccountIndex(); }, "GET", "MyAccountApi/showMyAccount", {},
         kUserInfoNotification},
        {"getInviteCode", [=] { c->getInviteCode(); }, "GET", "InviteFriendsInfoApi/getInviteCode", {},
         kResetStaffChannelNotification},
        {"getStaff, sender not sent", [=] { c->getStaff_staff_id_sender("1001", "S001", 1); }, "POST",
         "Staff/getStaff", p({{"user_id", "1001"}, {"staff_id", "S001"}}), kChangeStaffNumberNotification},
        {"introducer empty", [=] { c->introducer(QString()); }, "POST", "Sso/setRegisterInvite",
         p({{"invite_uid", ""}}), kIntroducerNotification},
        {"getCountData", [=] { c->getCountData(); }, "GET", "InviteFriendsInfoApi/getCountData", {},
         kInviteCountDataNotification},
        {"getInviteFriendsAward", [=] { c->getInviteFriendsAward(); }, "GET",
         "InviteFriendsInfoApi/getInviteFriendsAward", {}, kInviteFriendsAwardNotification},
        {"getFriendsInvestDetail", [=] { c->getFriendsInvestDetail("1002"); }, "GET",
         "FriendsInvestDetailApi/getFriendsInvestDetail", p({{"userfriend_id", "1002"}}),
         kFriendBorrowDetailNotification},
        {"getInfromationList", [=] { c->getInfromationList_and("1", "10"); }, "POST", "News/getNewsList",
         p({{"page", "1"}, {"limit", "10"}}), kNewsListNotification},
        {"getInfromation", [=] { c->getInfromation("11"); }, "POST", "News/getNewsDetail", p({{"new_id", "11"}}),
         kNewsDetailNotification},
        {"vouchers", [=] { c->vouchers(); }, "GET", "FirstMyAccountApi/sendRedPackage", {},
         kSendRedPackageNotification},
        {"tasteCashs", [=] { c->tasteCashs(); }, "GET", "MyTasteApi/setTasteCash", {}, kSendTasteCashNotification},
        {"indexData", [=] { c->indexData(); }, "GET", "Index/indexData", {}, kIndexDataNotification},
        {"ProductLst without filter", [=] { c->ProductLst_page_wid(5, 1, 0); }, "GET", "ProductLst/productLst",
         p({{"limit", "5"}, {"page", "1"}}), nullptr},
        {"ProductLst with filter", [=] { c->ProductLst_page_wid(5, 2, 3); }, "GET", "ProductLst/productLst",
         p({{"limit", "5"}, {"page", "2"}, {"win", "3"}}), nullptr},
        {"productLook", [=] { c->productLook(QStringLiteral("1")); }, "GET", "product/productLook",
         p({{"pid", "1"}}), kProductLookNotification},
        {"productLook without pid", [=] { c->productLook(std::nullopt); }, "GET", "product/productLook", {},
         nullptr},
        {"productLook, told how it ended", [=] { c->productLook(QStringLiteral("1"), {}, {}); }, "GET",
         "product/productLook", p({{"pid", "1"}}), kProductLookNotification,
         [=](const std::function<void()> &replied, const std::function<void()> &failed) {
             // Same request as the row's `send`, which passes empty callbacks; this form hands the
             // caller's `replied` and `failed` straight through.
             c->productLook(QStringLiteral("1"), replied, failed);
         }},
        {"getEarnByUserInput",
         [=] { c->getEarnByUserInput_earn_type_rate_limit_time_original_use_money("1", "1", "0.12", "3", "1000", "1000"); },
         "GET", "product/getEarnByUserInput",
         p({{"product_type", "1"}, {"earn_type", "1"}, {"rate", "0.12"}, {"limit_time", "3"}, {"original", "1000"},
            {"use_money", "1000"}}),
         kEarnByUserInputNotification},
        {"getEarnByUserInput, told how it ended",
         [=] { c->getEarnByUserInput_earn_type_rate_limit_time_original_use_money("1", "1", "0.12", "3", "1000", "1000", {}, {}); },
         "GET", "product/getEarnByUserInput",
         p({{"product_type", "1"}, {"earn_type", "1"}, {"rate", "0.12"}, {"limit_time", "3"}, {"original", "1000"},
            {"use_money", "1000"}}),
         kEarnByUserInputNotification,
         [=](const std::function<void()> &replied, const std::function<void()> &failed) {
             // As with productLook above: the same six arguments as `send`, with the caller's
             // callbacks in place of the empty ones.
             c->getEarnByUserInput_earn_type_rate_limit_time_original_use_money("1", "1", "0.12", "3", "1000", "1000",
                                                                                 replied, failed);
         }},
        {"confirmTrade without vouchers",
         [=] { c->confirmTrade_money_moneys_0_voucher_ids_voucher_money(QStringLiteral("1"), QStringLiteral("1000"),
                                                                          QStringLiteral("0"), std::nullopt, std::nullopt); },
         "POST", "product/confirmTrade", p({{"pid", "1"}, {"money", "1000"}, {"moneys_0", "0"}}),
         kConfirmTradeNotification},
        {"confirmTrade with vouchers",
         [=] { c->confirmTrade_money_moneys_0_voucher_ids_voucher_money(QStringLiteral("1"), QStringLiteral("1000"),
                                                                          std::nullopt, QStringLiteral("71,72,"),
                                                                          QStringLiteral("60")); },
         "POST", "product/confirmTrade",
         p({{"pid", "1"}, {"money", "1000"}, {"voucher_ids", "71,72,"}, {"voucher_money", "60"}}),
         kConfirmTradeNotification},
        {"checkTradePayPassword", [=] { c->checkTradePayPassword("1"); }, "POST", "product/checkTradePayPassword",
         p({{"pay_password", "1"}}), kCheckTradePayPasswordNotification},
        {"doTrade with red packet",
         [=] { c->doTrade_money_moneys_0_voucher_ids_voucher_money("1", "100", QStringLiteral("5"), std::nullopt, std::nullopt); },
         "POST", "product/doTrade", p({{"product_id", "1"}, {"money", "100"}, {"moneys_0", "5"}}), kDoTradeNotification},
        {"doTrade with vouchers",
         [=] { c->doTrade_money_moneys_0_voucher_ids_voucher_money("1", "100", QStringLiteral("5"), QStringLiteral("71,"),
                                                                     QStringLiteral("10")); },
         "POST", "product/doTrade",
         p({{"product_id", "1"}, {"money", "100"}, {"voucher_ids", "71,"}, {"voucher_money", "10"}}), kDoTradeNotification},
        {"CashListPage", [=] { c->CashListPage_pageNum("1", "8"); }, "POST", "Cash/cashList",
         p({{"page", "1"}, {"pageNum", "8"}}), nullptr},
        {"SendCashSms", [=] { c->SendCashSms(); }, "GET", "Cash/sendCashSms", {}, nullptr},
        {"CashAction", [=] { c->CashActionCash_money_phonecode_bank("10", "123456", "31"); }, "POST", "Cash/cashAction",
         p({{"cash_money", "10"}, {"phonecode", "123456"}, {"bank", "31"}}), nullptr},
        {"RechargeListPage", [=] { c->RechargeListPage_pageNum("1", "8"); }, "POST", "Recharge/rechargeList",
         p({{"page", "1"}, {"pageNum", "8"}}), nullptr},
        {"GetPayType", [=] { c->GetPayType(); }, "POST", "Recharge/getPayType", {}, nullptr},
        {"GetRechargeBankCardList", [=] { c->GetRechargeBankCardList(); }, "POST",
         "Recharge/getRechargeBankCardList", {}, nullptr},
        {"getRechargeUserInfo", [=] { c->getRechargeUserInfo(); }, "POST", "Recharge/getRechargeUserInfo", {}, nullptr},
        {"RechargeAction", [=] { c->RechargeAction(); }, "POST", "Recharge/rechargeAction", {}, nullptr},
        {"onlinePay", [=] { c->onlinePayPayment_type_recharge_money_realname_usercardid_bankcard("1", "100", "张三", "1101", "6222"); },
         "POST", "Recharge/onlinePay",
         p({{"payment_type", "1"}, {"recharge_money", "100"}, {"realname", "张三"}, {"usercardid", "1101"},
            {"bankcard", "6222"}}),
         nullptr},
        {"BankListUserID", [=] { c->BankListUserID("1001"); }, "POST", "UserBank/bankList", p({{"user_id", "1001"}}),
         kBankCardListNotification},
        {"UserBankInfo", [=] { c->UserBankInfoUser_id_bank_card("1001", "6222021234567890123"); }, "POST",
         "UserBank/userBankInfo", p({{"user_id", "1001"}, {"bank_card", "6222021234567890123"}}),
         kUserBankInfoNotification},
        {"OpeningBankList", [=] { c->OpeningBankList(); }, "GET", "BankInfo/openingBank", {},
         kOpeningBankListNotification},
        {"OpeningBankAreaList", [=] { c->OpeningBankAreaListPid_info("0", openingBankAreaInformation::create()); },
         "GET", "BankInfo/openingBankArea", p({{"pid", "0"}}), kBankAreaNotification},
        {"SendBankCardSms", [=] { c->SendBankCardSms(); }, "GET", "BankCard/sendBankCardSms", {}, nullptr},
        {"addBankCard", [=] { c->addBankCardBankcard_bank_branch_pid_cid_xid_phoneCode("6222", "2", "支行", "2", "22", "221", "123456"); },
         "POST", "BankCard/addBankCard",
         p({{"bankcard", "6222"}, {"bank", "2"}, {"branch", "支行"}, {"pid", "2"}, {"cid", "22"}, {"xid", "221"},
            {"phoneCode", "123456"}}),
         kAddBankCardNotification},
        {"editBankCard with bank",
         [=] { c->editBankCardBankcard_bank_branch_pid_cid_xid_phoneCode__id("6222", QStringLiteral("3"), "b", "1", "21", "211", "123456", "31"); },
         "POST", "BankCard/editBankCard",
         p({{"bankcard", "6222"}, {"bank", "3"}, {"branch", "b"}, {"pid", "1"}, {"cid", "21"}, {"xid", "211"},
            {"phoneCode", "123456"}, {"id", "31"}}),
         kUpdateBankCardNotification},
        {"editBankCard empty bank",
         [=] { c->editBankCardBankcard_bank_branch_pid_cid_xid_phoneCode__id("6222", QStringLiteral(""), "b", "1", "21", "211", "123456", "31"); },
         "POST", "BankCard/editBankCard",
         p({{"bankcard", "6222"}, {"branch", "b"}, {"pid", "1"}, {"cid", "21"}, {"xid", "211"},
            {"phoneCode", "123456"}, {"id", "31"}}),
         kUpdateBankCardNotification},
        {"editBankCard no bank",
         [=] { c->editBankCardBankcard_bank_branch_pid_cid_xid_phoneCode__id("6222", std::nullopt, "b", "1", "21", "211", "123456", "31"); },
         "POST", "BankCard/editBankCard",
         p({{"bankcard", "6222"}, {"branch", "b"}, {"pid", "1"}, {"cid", "21"}, {"xid", "211"},
            {"phoneCode", "123456"}, {"id", "31"}}),
         kUpdateBankCardNotification},
        {"DeleteBankCard", [=] { c->DeleteBankCardId("31"); }, "POST", "BankCard/deleteBankCard", p({{"id", "31"}}),
         kDeleteBankCardNotification},
    };
}

// ---- The second catalogue (VLKSafeCenterRequest) and the request managers: replies go to callbacks ----

// A JSON value from its text; scalars included.
inline QJsonValue json(const char *text)
{
    // Wraps the text in brackets so a bare scalar such as 3 or true still parses, as a one-element
    // array; text that doesn't parse gives an empty array, and at(0) then returns an undefined
    // value.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Folds a completion's two arguments into one object, e.g. (true, 3) becomes
// {"ok":true,"content":3}; a call that reported ok without content gives {"ok":true} alone.
inline QJsonValue summary(bool ok, const QJsonValue &content)
{
    QJsonObject object{{QStringLiteral("ok"), ok}};
    // An undefined content leaves the key out, so "no content" and a JSON null content stay
    // distinguishable.
    if (!content.isUndefined())
        object.insert(QStringLiteral("content"), content);
    return object;
}

// Records and cards by their non-empty fields.
inline QJsonValue summary(const QList<VLKRecordMode> &records)
{
    // One object per record in the list's order, so both the count and the order of records show
    // in the summary.
    QJsonArray out;
    for (const VLKRecordMode &r : records) {
        QJsonObject o;
        // Only non-empty fields are written, so an empty string and a field the reply left out
        // give the same summary, and a fully blank record becomes {}.
        const auto put = [&o](const char *key, const QString &value) {
            if (!value.isEmpty())
                o.insert(QLatin1StringView(key), value);
        };
        // Each getter's value goes under a key of the same name; a field added to VLKRecordMode
        // shows in the summary only once it gets a line here.
        put("remark", r.remark());
        put("addtime", r.addtime());
        put("payment_status", r.payment_status());
        put("recharge_money", r.recharge_money());
        put("total", r.total());
        put("finance_status", r.finance_status());
        put("bankname", r.bankname());
        put("typeName", r.typeName());
        put("money", r.money());
        put("created_time", r.created_time());
        put("status", r.status());
        out.append(o);
    }
    return out;
}

// Same scheme as the records' summary, over the six card fields listed below.
inline QJsonValue summary(const QList<VLKRechargeCardMode> &cards)
{
    QJsonArray out;
    for (const VLKRechargeCardMode &c : cards) {
        QJsonObject o;
        // As for records: empty fields are left out of the card's object.
        const auto put = [&o](const char *key, const QString &value) {
            if (!value.isEmpty())
                o.insert(QLatin1StringView(key), value);
        };
        put("ID", c.ID());
        put("user_id", c.user_id());
        put("bankcard", c.bankcard());
        put("bank", c.bank());
        put("status", c.status());
        put("bankname", c.bankname());
        out.append(o);
    }
    return out;
}

// Adapts the second catalogue's (ok, content) completion to a Got through summary(ok, content);
// `got` is copied into the closure, so a temporary Got is fine.
inline RequestCompletion completion(const Got &got)
{
    return [got](bool ok, const QJsonValue &content) { got(summary(ok, content)); };
}

// Hands a manager's reply value to `got` unchanged.
inline request_managers::ReplyCallback value(const Got &got)
{
    return [got](const QJsonValue &v) { got(v); };
}

// A bool reply reaches `got` as a JSON bool, so a flag callback's true differs from a completion's
// {"ok":true}.
inline request_managers::FlagCallback flag(const Got &got)
{
    return [got](bool ok) { got(ok); };
}

// A records callback's list reaches `got` as summary(list), one object per record.
inline request_managers::RecordsCallback records(const Got &got)
{
    return [got](const QList<VLKRecordMode> &list) { got(summary(list)); };
}

// One operation: how to call it, and the request it must send.
struct Operation
{
    // Sends the request; whatever callback the operation takes is wrapped so its outcome reaches
    // the Got as one JSON value.
    std::function<void(const Got &)> call;
    QString method;
    // Relative to the API base, like Call::path.
    QString path;
    // The parameters the request must carry, which can differ from what the call is given: several
    // rows are handed kProbe yet expect none.
    Params sent;
    // The form that also hears of a transport failure (`failed`); unset for
    // the operations without one.
    std::function<void(const Got &, const std::function<void()> &failed)> callHearing = {};
};

// A caller's dictionary; the reserved characters must arrive intact.
inline const Params kProbe{{QStringLiteral("phone"), QStringLiteral("13800000000")},
                    {QStringLiteral("code"), QStringLiteral("a+b&c=d%e 中")}};

// Built once, on the first call, and returned by reference for the program's life; rows are keyed
// by name, so iteration follows the names' sort order, not the order below.
inline const QMap<QString, Operation> &operations()
{
    // A function-local static: the lambda runs on the first call only and later calls return the
    // same map.
    static const QMap<QString, Operation> table = [] {
        using SC = VLKSafeCenterRequest;
        // One const instance copied into the withProbe and bare closures; the member pointers they
        // take are to const methods, so a copy does.
        const SC sc;
        const QString G = QStringLiteral("GET");
        const QString P = QStringLiteral("POST");
        // The expected set for rows that must send nothing, e.g. getLoginSmsNumber is called with
        // kProbe yet expects an empty request.
        const Params none;
        QMap<QString, Operation> t;
        // Inserts a row without a hearing form; a second add() under an existing name would
        // replace that row, since QMap::insert overwrites.
        const auto add = [&t](const char *name, std::function<void(const Got &)> call, const QString &method,
                              const char *path, const Params &sent) {
            t.insert(QString::fromUtf8(name), {std::move(call), method, QString::fromUtf8(path), sent});
        };
        // An operation that takes a dictionary, given kProbe.
        const auto withProbe = [sc](void (SC::*op)(const Params &, RequestCompletion) const) {
            // Captures sc and the member pointer by value, so the closure stays valid after the
            // table lambda returns.
            return [sc, op](const Got &got) { (sc.*op)(kProbe, completion(got)); };
        };
        // For operations that take only a completion, sent with no dictionary.
        const auto bare = [sc](void (SC::*op)(RequestCompletion) const) {
            return [sc, op](const Got &got) { (sc.*op)(completion(got)); };
        };

        // Sets the shared user's id to 1001 before the call, the user_id the expected parameters
        // list; the row leaves it set afterwards.
        add("verifyIdentity", [](const Got &got) {
                VLKUser::shareUser()->setUser_id(1001);
                // A fresh SC rather than the shared `sc`, made and used within the call.
                SC().verifyIdentityWithRealName_idNum_complete(QStringLiteral("张三"), QStringLiteral("11010119900101123X"),
                                                               completion(got));
            }, P, "RealName/getRealName",
            {{"real_name", "张三"}, {"id_number", "11010119900101123X"}, {"user_id", "1001"}});
        // Leaves the shared user alone, and its expected parameters carry no user_id.
        add("verifyIdentity without user", [](const Got &got) {
                SC().verifyIdentityWithRealName_idNum_complete(QStringLiteral("张三"), QStringLiteral("1"), completion(got));
            }, P, "RealName/getRealName", {{"real_name", "张三"}, {"id_number", "1"}});
        add("getCertifyStatus", bare(&SC::getCertifyStatus), P, "RealCheckApi/realSelect", none);
        add("commitCertifyInfomation", withProbe(&SC::commitCertifyInfomation_complete), P, "RealCheckApi/realInsert", kProbe);
        add("updateCertifyInfomation", withProbe(&SC::updateCertifyInfomation_complete), P, "RealCheckApi/realUpdate", kProbe);
        add("updatePhoneNumber", withProbe(&SC::updatePhoneNumber_complete), P, "PhoneCheckApi/phoneUpdate", kProbe);
        // A GET that must still carry kProbe's two fields, reserved characters and all.
        add("getPhoneSmsNumber", withProbe(&SC::getPhoneSmsNumber_complete), G, "PhoneCheckApi/phoneSendSms", kProbe);
        add("updateLoginPassword", withProbe(&SC::updateLoginPassword_complete), P,
            "AlterLoginPasswordApi/updateLoginPassword", kProbe);
        // Given kProbe like its neighbours, yet expected to send nothing.
        add("getLoginSmsNumber", withProbe(&SC::getLoginSmsNumber_complete), G, "AlterLoginPasswordApi/phoneSendSms", none);
        add("updatePayPassword", withProbe(&SC::updatePayPassword_complete), P,
            "AlterPayPasswordApi/updatePayPassword", kProbe);
        add("getPaySmsNumber", withProbe(&SC::getPaySmsNumber_complete), G, "AlterPayPasswordApi/phoneSendSms", none);
        add("getPhoneSendSms", withProbe(&SC::getPhoneSendSms_complete), G, "ResetPayPasswordApi/phoneSendSms", none);
        add("retrievePayPassword", withProbe(&SC::retrievePayPassword_complete), G,
            "ResetPayPasswordApi/UpdatePayPassword", kProbe);
        add("getAddBankSmsNumber", withProbe(&SC::getAddBankSmsNumber_complete), G, "BankCard/sendBankCardSms", none);
        add("getInviteFriendsDescribe", bare(&SC::getInviteFriendsDescribe), G, "AboutRule/rule", none);
        add("getvoucherNote", withProbe(&SC::getvoucherNote_complete), G, "AboutRule/voucherNote", none);
        add("getpackNote", withProbe(&SC::getpackNote_complete), G, "AboutRule/packNote", none);
        add("getphoneNum", bare(&SC::getphoneNum), G, "AboutRule/phoneNum", none);
        add("bankrechageRule", bare(&SC::bankrechageRule), G, "AboutRule/bankmax", none);
        add("getPersentOthers", bare(&SC::getPersentOthers), P, "AboutRule/rateVS", none);
        add("getCouponList", withProbe(&SC::getCouponList_complete), G, "AwardApi/search", kProbe);
        // Shares its path with getInviteFriendTitleData below; only the row names tell the two
        // apart.
        add("getUserFriendCount", bare(&SC::getUserFriendCount), G, "InviteFriendsInfoApi/getCountData", none);
        // The forms that hear of a transport failure.
        using Hearing = std::function<void(const Got &, const std::function<void()> &)>;
        // Registers a row in two forms over one request: `call` gets a no-op failure callback,
        // while callHearing passes the caller's own.
        const auto hearing = [&t](const char *name, Hearing call, const QString &method, const char *path,
                                  const Params &sent) {
            // `call` is copied into this closure before the next line moves it into callHearing;
            // in the other order the plain form would hold a moved-from function.
            Operation op{[call](const Got &got) { call(got, [] {}); }, method, QString::fromUtf8(path), sent};
            op.callHearing = std::move(call);
            t.insert(QString::fromUtf8(name), op);
        };
        // Same endpoint and arguments as the plain getpackNote row, plus the failure callback.
        hearing("getpackNote, told of a failure", [sc](const Got &got, const std::function<void()> &failed) {
                sc.getpackNote_complete(kProbe, completion(got), failed);
            }, G, "AboutRule/packNote", none);
        hearing("getCouponList rows, told of a failure", [sc](const Got &got, const std::function<void()> &failed) {
                // Asks for the "id" and "award_value" columns and reports only the row count, e.g.
                // two rows give {"ok":true,"content":2}; the count goes through double because
                // that is the numeric type QJsonValue holds.
                sc.getCouponList_complete(kProbe, ReplyRows{"id", "award_value"},
                                          [got](bool ok, const ReplyRows &rows) { got(summary(ok, double(rows.size()))); },
                                          failed);
            }, G, "AwardApi/search", kProbe);
        hearing("getUserFriendCount, told of a failure", [sc](const Got &got, const std::function<void()> &failed) {
                // The plain getUserFriendCount row's call, with the failure callback as a second
                // argument.
                sc.getUserFriendCount(completion(got), failed);
            }, G, "InviteFriendsInfoApi/getCountData", none);
        add("getInviteFriendList", bare(&SC::getInviteFriendList), G, "InviteFriendsInfoApi/getInviteFriendsAward", none);
        add("getInviteFriendDetialList", withProbe(&SC::getInviteFriendDetialList_complete), G,
            "FriendsInvestDetailApi/getFriendsInvestDetail", kProbe);
        add("getInviteFriendTitleData", bare(&SC::getInviteFriendTitleData), G, "InviteFriendsInfoApi/getCountData", none);
        add("getShareContent", withProbe(&SC::getShareContent_complete), G, "Share/data", kProbe);
        add("setTasteCash", withProbe(&SC::setTasteCash_complete), P, "MyTasteApi/setTasteCash", kProbe);
        add("showMyTaste", withProbe(&SC::showMyTaste_complete), P, "MyTasteApi/showMyTaste", none);
        // A POST carrying kProbe, like the other taste-cash rows that send it; showMyTaste above
        // is given kProbe but expects nothing.
        add("getTasteCashList", withProbe(&SC::getTasteCashList_complete), P, "MyTasteListApi/getTasteCashList", kProbe);
        add("toUseTaste", withProbe(&SC::toUseTaste_complete), P, "MyTasteApi/toUseTaste", kProbe);
        add("useTasteCashDetail", withProbe(&SC::useTasteCashDetail_complete), P, "MyTasteApi/useTasteCashDetail", kProbe);
        add("getTasteCashUsedInfo", withProbe(&SC::getTasteCashUsedInfo_complete), P, "MyTasteApi/showTasteCashList", kProbe);
        add("getQQWechatNum", bare(&SC::getQQWechatNum), G, "Activity/wxqq", none);
        add("getShufflingImage", bare(&SC::getShufflingImage), G, "Activity/financial", none);
        add("getProductPhotoDetail", withProbe(&SC::getProductPhotoDetail_complete), G, "product/productImg", kProbe);
        add("updateApp", withProbe(&SC::updateApp_complete), G, "appVersion/appVersion", kProbe);
        // Expects islogin "0"; the signed-in row below sets the user's load flag only around its
        // own call.
        add("getPhotoscomplete", bare(&SC::getPhotoscomplete), G, "MobileAdv/indexAdv",
            {{"page_seat", "1"}, {"islogin", "0"}});
        add("getPhotoscomplete signed in", [](const Got &got) {
                // "islogin" is read when the call is made.
                VLKUser::shareUser()->setIsLoad(true);
                SC().getPhotoscomplete(completion(got));
                // Cleared right after the call, so rows run after this one find the flag false
                // again.
                VLKUser::shareUser()->setIsLoad(false);
            }, G, "MobileAdv/indexAdv", {{"page_seat", "1"}, {"islogin", "1"}});
        // Same path as getPhotoscomplete, with page_seat "0" instead of "1".
        add("getBorrowAchieve", bare(&SC::getBorrowAchieve), G, "MobileAdv/indexAdv", {{"page_seat", "0"}, {"islogin", "1"}});
        add("updateCertifyPage", [](const Got &got) {
                // The certify model's four fields become one object, so the outcome compares as a
                // single JSON value.
                SC().updateCertifyPage([got](const VLKSafeCenterCertifyModel &m) {
                    got(QJsonObject{{"real_status", m.real_status}, {"realname", m.realname},
                                    {"card_type", m.card_type}, {"card_num", m.card_num}});
                });
            }, P, "RealCheckApi/getrealshow", none);

        // Only the page, 3, is passed; the expected pageNum of 8 comes from inside the manager.
        add("rechargeList", [](const Got &got) { VLKRecordManager().rechargeListWithPage_Seccess(3, records(got)); },
            P, "Recharge/rechargeList", {{"page", "3"}, {"pageNum", "8"}});
        // As for rechargeList: page 1 is passed and pageNum 8 is expected.
        add("cashList", [](const Got &got) { VLKRecordManager().cashListWithPage_Seccess(1, records(got)); },
            P, "Cash/cashList", {{"page", "1"}, {"pageNum", "8"}});
        // Takes no arguments and expects an empty GET; the records reach `got` as summary(list).
        add("mingXiList", [](const Got &got) { VLKRecordManager().mingXiListSeccess(records(got)); },
            G, "MoneyMingxiApi/getMingxi", none);
        add("getInvestCheck", [](const Got &got) { InviteCheckManager().getInvestChecksuccess(value(got)); },
            G, "InviteCheckApi/getUserInvite", none);
        add("getInvestDetailBoth", [](const Got &got) { VLKInvestmentModeManager().getInvestDetailBothsuccess(value(got)); },
            G, "InvestDetailApi/getInvestDetailBoth", none);
        add("getItemDetail", [](const Got &got) {
                // The id the request must carry, set just before the call.
                VLKUser::shareUser()->setUser_id(QStringLiteral("1001"));
                VLKInvestmentModeManager().getItemDetailBothWithID_success(QStringLiteral("9001"), value(got));
                // Changed after the call, so the expected user_id 1001 shows the id was taken when
                // the call was made, not later.
                VLKUser::shareUser()->setUser_id(QStringLiteral("2002"));
            }, G, "InvestItemDetailApi/getItemDetail", {{"trade_id", "9001"}, {"user_id", "1001"}});
        add("getBorrowDetail", [](const Got &got) {
                VLKInvestmentModeManager().getBorrowDetailWithID_success(QStringLiteral("501"), value(got));
            }, G, "BorrowDetailApi/getBorrowDetail", {{"borrow_id", "501"}});
        add("showMoneyDetail", [](const Got &got) { VLKCashDetailModeManager().getshowMoneyDetailsuccess(value(got)); },
            G, "MoneyDetailApi/showMoneyDetail", none);
        add("setPayPassword", [](const Got &got) {
                // The password's reserved characters must arrive intact in the request.
                VLKSetTradePasswordManager().setPayPassword_complete(QStringLiteral("12+&=%"), flag(got));
            }, P, "Sso/setPayPassword", {{"pay_password", "12+&=%"}});
        add("realInsert", [](const Got &got) {
                // Each card reaches `got` through summary(cards); only its non-empty fields
                // appear.
                VLKRechargeModeManager().realInsertWithDic_success({{"user_id", "1001"}},
                    [got](const QList<VLKRechargeCardMode> &cards) { got(summary(cards)); });
            }, P, "UserBank/bankList", {{"user_id", "1001"}});
        add("realnameAuthentication", [](const Got &got) {
                VLKRechargeModeManager().realnameAuthenticationSuccess(value(got));
            }, G, "RealCheckApi/realSelect", none);
        // One order for both pay rows, which differ only in the method called and the path.
        const Params order{{"payment_type", "1"}, {"recharge_money", "100.5"}, {"realname", "张三"},
                           {"usercardid", "11010119900101123X"}, {"bankcard", "6222021234567890123"}};
        // Passed as the call's dictionary and expected unchanged as the request's parameters.
        add("onlinePay", [order](const Got &got) { VLKRechargeModeManager().onlinePayWithDic_success(order, value(got)); },
            P, "Recharge/onlinePay", order);
        add("onlinePayBaofoo", [order](const Got &got) {
                VLKRechargeModeManager().onlinePayBaofooWithDic_success(order, value(got));
            }, P, "Recharge/onlinePayBaofoo", order);
        // A flag callback: the outcome reaches `got` as a bare JSON bool.
        add("getPhoneCode", [](const Got &got) { VLKRechargeModeManager().getPhoneCodecomplete(flag(got)); },
            P, "Cash/sendCashSms", none);
        // One dictionary used both as the call's argument and as the expected parameters.
        const Params cash{{"cash_money", "500"}, {"phonecode", "123456"}, {"bank", "7"}};
        add("authenticationPhoneCode", [cash](const Got &got) {
                VLKRechargeModeManager().authenticationPhoneCodeWithDic_success(cash, value(got));
            }, P, "Cash/cashAction", cash);
        // Returned by value into the static above; the table is not changed after this.
        return t;
    }();
    return table;
}

// ---- The chat's messaging client: what it reads over HTTP ----

// The client's attachments and thumbnails come from the service's own
// "im/files/<name>"; any bytes there are a sound reply (the file).
struct ChatFetch
{
    // The row's label, beginning "chat:" in every row.
    const char *name;
    const char *path;     // the file's path under the API base
    int bodyType;         // platform::ImBodyType
    // true: the file is fetched as a thumbnail, through the thumbnail fields and call in
    // sendChatFetch.
    bool thumbnail;
    QByteArray goodBytes; // what the service keeps there
};

// Every path starts with "im/", which sendChatFetch drops before joining it to the service's HTTP
// URL.
inline QList<ChatFetch> chatFetches()
{
    return {
        {"chat: voice message", "im/files/table-voice.amr", platform::kImBodyVoice, false,
         QByteArrayLiteral("#!AMR\n") + QByteArray(64, '\x3c')},
        {"chat: picture", "im/files/table-picture.jpg", platform::kImBodyImage, false, QByteArray(96, '\xff')},
        {"chat: picture thumbnail", "im/files/table-thumb.jpg", platform::kImBodyImage, true, QByteArray(48, '\xff')},
        {"chat: video", "im/files/table-video.mp4", platform::kImBodyVideo, false, QByteArray(80, '\x01')},
    };
}

// A client of the tests' own, in a folder of the run, for the fetches.
inline platform::ImClient &chatTableClient()
{
    // Made on first use and kept for the run; statics are destroyed in reverse order, so the
    // client goes before the folder it was given.
    static const auto folder = std::make_unique<QTemporaryDir>();
    static const auto client = std::make_unique<platform::ImClient>(folder->path());
    // The same client for every fetch, so its state carries over from one fetch to the next.
    return *client;
}

// Fetches `fetch`'s file as a received message's attachment; `done` hears
// the outcome once (true: the file was kept).
inline void sendChatFetch(const ChatFetch &fetch, const std::function<void(bool kept)> &done)
{
    // A message of its own for each fetch, held by a shared pointer as the client's calls take it.
    auto message = std::make_shared<platform::ImMessage>();
    // The id comes from the file's last path part, e.g. "im/files/table-voice.amr" gives
    // "table-table-voice.amr".
    message->messageId = QStringLiteral("table-") + QString::fromLatin1(fetch.path).section(u'/', -1);
    // Exactly one body, which the next lines fill.
    message->bodies = {platform::ImMessageBody{}};
    platform::ImMessageBody &body = message->bodies.first();
    body.type = fetch.bodyType;
    // mid(3) drops the leading "im/", e.g. "im/files/table-picture.jpg" appends
    // "files/table-picture.jpg" to the service's HTTP URL.
    const QString remote = platform::imServiceHttpUrl() + QString::fromLatin1(fetch.path).mid(3);
    // A thumbnail row fills only the thumbnail's path and state, any other row only the
    // attachment's; each is marked as downloading.
    if (fetch.thumbnail) {
        body.thumbnailRemotePath = remote;
        body.thumbnailDownloadState = platform::kImDownloading;
    } else {
        body.remotePath = remote;
        body.downloadState = platform::kImDownloading;
    }
    // `done` is handed !result, so `kept` is true when the result tests false.
    const auto heard = [done](const platform::ImMessagePtr &, const platform::ImResult &result) { done(!result); };
    // The fetch call matches the fields filled above, so each row's file is fetched through its
    // own path.
    if (fetch.thumbnail)
        chatTableClient().asyncFetchMessageThumbnail(message, heard);
    else
        chatTableClient().asyncFetchMessage(message, heard);
}

// ---- Screens that send their own requests: what a reply does to them ----

struct ScreenCall
{
    const char *name;
    const char *method;
    const char *path;
    // The parameters the request must carry, as in Call::params.
    Params params;
    // Sends the request; `replied` hears each reply the screen took.
    std::function<void(const std::function<void()> &replied)> send;
};

// Each call makes a new screen, so rows share no screen state.
inline QList<ScreenCall> screenCalls()
{
    // Limit 5 and page 1: what the screen is handed, and what the request must carry.
    const Params firstPage{{QStringLiteral("limit"), QStringLiteral("5")}, {QStringLiteral("page"), QStringLiteral("1")}};
    return {
        {"screen: product list, requestDataparameters:andUrl:", "GET", "ProductLst/productLst", firstPage,
         [firstPage](const std::function<void()> &replied) {
             // A screen of its own for each call, its view never loaded; the
             // application object deletes it at the end.
             auto *screen = new VLKInvestViewController(qApp);
             // Connected with the screen as context, so `replied` runs on each dataReplaced for as
             // long as the screen lives.
             QObject::connect(screen, &VLKInvestViewController::dataReplaced, screen, replied);
             // The full URL is ApiBaseUrl() plus the same path the row lists as `path`.
             screen->requestDataparameters_andUrl(firstPage, ApiBaseUrl() + QStringLiteral("ProductLst/productLst"));
         }},
    };
}

} // namespace test_support::requests
