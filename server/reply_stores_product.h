/*
 * Declares the field lists of the home, product list, product detail, earnings estimate and trade
 * confirmation replies, each with one shared store, plus status-only stores for the pay-password
 * check and the trade itself. F entries take one value by key, C entries a column of a list's
 * rows, and the product detail and trade confirmation lists mix both, holding whole objects such
 * as "logs" or "earnResult" beside their rows' columns. A key may serve twice: "add_time" fills
 * both the log column addtime, the only entry passing 6 rather than 0, and the product field
 * add_time.
 */
#pragma once
// Reply stores of the home, product and trade requests.

#include "server/reply_store.h"

// From "data" of a successful home reply.
#define VLK_INDEX_DATA_INFORMATION(F, C) \
    F(news, News, "news")                \
    F(products, Products, "product")     \
    F(lunbo, Lunbo, "lunbo")
// The home store holds three values taken by key from "data": news, products from the singular key
// "product", and lunbo. None of the entries reaches inside them, so their inner fields are not
// declared in this list.
VLK_SHARED_STORE(indexDataInformation, sharedManager, VLK_INDEX_DATA_INFORMATION)

#define VLK_PRODUCT_LST_INFORMATION(F, C)                    \
    C(pid, Pid, "pid", 0)                                    \
    C(product_name, Product_name, "product_name", 0)         \
    C(rate, Rate, "rate", 0)                                 \
    C(full_status, Full_status, "full_status", 0)            \
    C(limit_time, Limit_time, "limit_time", 0)               \
    C(min_money, Min_money, "min_money", 0)                  \
    C(total_money, Total_money, "total_money", 0)            \
    C(total_money_yes, Total_money_yes, "total_money_yes", 0)
VLK_SHARED_STORE(ProductLstInformation, sharedManager, VLK_PRODUCT_LST_INFORMATION)

// Filled by name from the reply, its "data" and "data"."info"; the log
// columns come from "data"."logs" (`addtime` as "yyyy-MM-dd HH:mm", UTC+8).
#define VLK_PRODUCT_LOOK_INFORMATION(F, C)                           \
    F(info, Info, "info")                                            \
    F(data, Data, "data")                                            \
    F(logs, Logs, "logs")                                            \
    F(account, Account, "account")                                   \
    C(user_money, User_money, "user_money", 0)                       \
    C(username, Username, "username", 0)                             \
    C(user_id, User_id, "user_id", 0)                                \
    C(addtime, Addtime, "add_time", 6)                               \
    F(product_name, Product_name, "product_name")                    \
    F(create_name, Create_name, "create_name")                       \
    F(compact_type, Compact_type, "compact_type")                    \
    F(money_type, Money_type, "money_type")                          \
    F(borrow_num, Borrow_num, "borrow_num")                          \
    F(add_date, Add_date, "add_date")                                \
    F(pid, Pid, "pid")                                               \
    F(product_type, Product_type, "product_type")                    \
    F(earn_type, Earn_type, "earn_type")                             \
    F(product_description, Product_description, "product_description") \
    F(product_safe, Product_safe, "product_safe")                    \
    F(total_money_yes, Total_money_yes, "total_money_yes")           \
    F(product_status, Product_status, "product_status")              \
    F(add_rate, Add_rate, "add_rate")                                \
    F(add_ip, Add_ip, "add_ip")                                      \
    F(rate, Rate, "rate")                                            \
    F(min_money, Min_money, "min_money")                             \
    F(full_status, Full_status, "full_status")                       \
    F(add_time, Add_time, "add_time")                                \
    F(limit_time, Limit_time, "limit_time")                          \
    F(total_money, Total_money, "total_money")
VLK_SHARED_STORE(ProductLookInformation, sharedManager, VLK_PRODUCT_LOOK_INFORMATION)

// From "data" of a successful estimate.
#define VLK_GET_EARN_BY_USER_INPUT_INFORMATION(F, C) \
    F(earn, Earn, "earn")                            \
    F(total, Total, "total")
VLK_SHARED_STORE(GetEarnByUserInputInformation, sharedManager, VLK_GET_EARN_BY_USER_INPUT_INFORMATION)

// Filled by name from the reply, its "data" and "data"."product"; the
// repayment-schedule columns come from "data"."earnResult". Nothing fills
// `use_money`: a successful reply only empties it.
#define VLK_CONFIRM_TRADE_INFORMATION(F, C)                          \
    F(virtualData, VirtualData, "virtualData")                       \
    F(totalEarn, TotalEarn, "totalEarn")                             \
    F(money, Money, "money")                                         \
    F(useMoney, UseMoney, "useMoney")                                \
    F(product, Product, "product")                                   \
    F(first_day, First_day, "first_day")                             \
    F(last_day, Last_day, "last_day")                                \
    F(post_data, Post_data, "post_data")                             \
    F(earnResult, EarnResult, "earnResult")                          \
    F(product_name, Product_name, "product_name")                    \
    F(create_name, Create_name, "create_name")                       \
    F(compact_type, Compact_type, "compact_type")                    \
    F(borrow_num, Borrow_num, "borrow_num")                          \
    F(add_date, Add_date, "add_date")                                \
    F(pid, Pid, "pid")                                               \
    F(product_type, Product_type, "product_type")                    \
    F(earn_type, Earn_type, "earn_type")                             \
    F(product_description, Product_description, "product_description") \
    F(product_safe, Product_safe, "product_safe")                    \
    F(total_money_yes, Total_money_yes, "total_money_yes")           \
    F(product_status, Product_status, "product_status")              \
    F(add_ip, Add_ip, "add_ip")                                      \
    F(rate, Rate, "rate")                                            \
    F(add_rate, Add_rate, "add_rate")                                \
    F(min_money, Min_money, "min_money")                             \
    F(full_status, Full_status, "full_status")                       \
    F(add_time, Add_time, "add_time")                                \
    F(limit_time, Limit_time, "limit_time")                          \
    F(total_money, Total_money, "total_money")                       \
    C(original_money, Original_money, "original_money", 0)           \
    C(earn_date_tpl, Earn_date_tpl, "earn_date_tpl", 0)              \
    C(earn_money, Earn_money, "earn_money", 0)                       \
    C(earn_date, Earn_date, "earn_date", 0)                          \
    C(earn_date_extra, Earn_date_extra, "earn_date_extra", 0)        \
    C(use_money, Use_money, nullptr, 0)                              \
    F(data, Data, "data")
VLK_SHARED_STORE(ConfirmTradeInformation, sharedManager, VLK_CONFIRM_TRADE_INFORMATION)

VLK_SHARED_STORE(CheckTradePayPasswordInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(DoTradeInformation, sharedManager, VLK_STATUS_ONLY)
