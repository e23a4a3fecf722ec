#pragma once
// Reply stores of the account summary, invitation, staff, news and grant
// requests.

#include "server/reply_store.h"

// No reply sets these fields: the balances go into VLKUser.
#define VLK_GET_USER_ACCOUNT_INFORMATION(F, C) \
    F(cashId, CashId, nullptr)                 \
    F(user_id, User_id, nullptr)               \
    F(use_money, Use_money, nullptr)           \
    F(no_use_money, No_use_money, nullptr)     \
    F(total, Total, nullptr)                   \
    F(red_package, Red_package, nullptr)       \
    F(vouchers, Vouchers, nullptr)             \
    F(phone, Phone, nullptr)
VLK_SHARED_STORE(getUserAccountInformation, sharedManager, VLK_GET_USER_ACCOUNT_INFORMATION)

// From "content"."data" of a successful staff binding.
#define VLK_GET_STAFF_INFORMATION(F, C) \
    F(user_id, User_id, "user_id")      \
    F(staff_id, Staff_id, "staff_id")   \
    F(realname, Realname, "realname")   \
    F(card_num, Card_num, "card_num")   \
    F(card_id, Card_id, "id")
VLK_SHARED_STORE(GetStaffInformation, sharedManager, VLK_GET_STAFF_INFORMATION)

VLK_SHARED_STORE(introducerInformation, sharedManager, VLK_STATUS_ONLY)

#define VLK_GET_COUNT_DATA_INFORMATION(F, C)       \
    F(count, Count, "count")                        \
    F(register_award, Register_award, "register_award") \
    F(invest_award, Invest_award, "invest_award")   \
    F(vouchers, Vouchers, "vouchers")
VLK_SHARED_STORE(getCountDataInformation, sharedManager, VLK_GET_COUNT_DATA_INFORMATION)

#define VLK_GET_INVITE_FRIENDS_AWARD_INFORMATION(F, C)       \
    C(userfriend_name, Userfriend_name, "userfriend_name", 0) \
    C(addtime, Addtime, "addtime", 0)                         \
    C(register_award, Register_award, "register_award", 0)    \
    C(invest_award, Invest_award, "invest_award", 0)          \
    C(userfriend_id, Userfriend_id, "userfriend_id", 0)       \
    C(vouchers, Vouchers, "vouchers", 0)
VLK_SHARED_STORE(getInviteFriendsAwardInformation, sharedManager, VLK_GET_INVITE_FRIENDS_AWARD_INFORMATION)

// `end_time` is "endtime" as "yyyy-MM-dd" in UTC+8.
#define VLK_GET_FRIENDS_INVEST_DETAIL_INFORMATION(F, C) \
    C(user_id, User_id, "user_id", 0)                    \
    C(product_id, Product_id, "product_id", 0)           \
    C(product_name, Product_name, "product_name", 0)     \
    C(end_time, End_time, "endtime", 5)                  \
    C(add_time, Add_time, "add_time", 0)                 \
    C(trade_status, Trade_status, "trade_status", 0)     \
    C(total_money, Total_money, "total_money", 0)
VLK_SHARED_STORE(getFriendsInvestDetailInformation, sharedManager, VLK_GET_FRIENDS_INVEST_DETAIL_INFORMATION)

// The news list; `addTime` is "add_time" as "yyyy-MM-dd" in UTC+8.
#define VLK_INFROMATION(F, C)                          \
    C(newsId, NewsId, "new_id", 0)                     \
    C(tittle, Tittle, "title", 0)                      \
    C(addTime, AddTime, "add_time", 5)                 \
    C(introduction, Introduction, "introduction", 0)   \
    C(title_picture, Title_picture, "title_picture", 0)
VLK_SHARED_STORE(VLKInfromation, sharedManager, VLK_INFROMATION)

// From "content" of a successful news detail; `message` is the article HTML.
#define VLK_GET_NEWS_DETAIL_INFORMATION(F, C) \
    F(newsId, NewsId, "new_id")               \
    F(tittle, Tittle, "title")                \
    F(message, Message, "content")
VLK_SHARED_STORE(getNewsDetailInformation, sharedManager, VLK_GET_NEWS_DETAIL_INFORMATION)

VLK_SHARED_STORE(vouchersInformation, sharedManager, VLK_STATUS_ONLY)

// The experience-gold grant: top-level "money" and "description" (the store
// keeps no status or content of its own worth reading).
#define VLK_REGISTED_TASTE_CASH_INFO(F, C) \
    F(money, Money, "money")               \
    F(descriptions, Descriptions, "description")
VLK_SHARED_STORE(registedTasteCashInfo, shareManager, VLK_REGISTED_TASTE_CASH_INFO)
