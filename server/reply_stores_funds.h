/*
 * Declares the field lists of the withdrawal and recharge replies and one shared store for each.
 * Each list is an X-macro of C entries: a member, its capitalised accessor form, the key read from
 * every row of the reply's list and a fourth argument that is 0 throughout this file. Each list
 * goes to VLK_SHARED_STORE with sharedManager, so one instance serves every caller, while the SMS,
 * withdrawal and recharge actions keep only the status through VLK_STATUS_ONLY. Keys keep the
 * server's spelling, "tyep" included, and members may rename them, as rechargeId, clipId and
 * cashId do with "id".
 */
#pragma once
// Reply stores of the recharge and withdrawal requests of the main catalogue.

#include "server/reply_store.h"

// Rows of the withdrawal list. The third argument is the key looked up in each row and has to keep
// the server's spelling, "credied" included; the first two are this code's own names, which is how
// cashId and cashStatus can read the generic "id" and "status". verify_userid2, verify_time2 and
// verify_remark2 are separate keys of the row, read independently of verify_userid, verify_time
// and verify_remark.
#define VLK_CASH_LIST_INFORMAITON(F, C)                   \
    C(cashId, CashId, "id", 0)                            \
    C(user_id, User_id, "user_id", 0)                     \
    C(cashStatus, CashStatus, "status", 0)                \
    C(bankcard, Bankcard, "bankcard", 0)                  \
    C(branch, Branch, "branch", 0)                        \
    C(bank, Bank, "bank", 0)                              \
    C(total, Total, "total", 0)                           \
    C(credied, Credied, "credied", 0)                     \
    C(fee, Fee, "fee", 0)                                 \
    C(verify_userid, Verify_userid, "verify_userid", 0)   \
    C(verify_time, Verify_time, "verify_time", 0)         \
    C(verify_remark, Verify_remark, "verify_remark", 0)   \
    C(addtime, Addtime, "addtime", 0)                     \
    C(addip, Addip, "addip", 0)                           \
    C(verify_userid2, Verify_userid2, "verify_userid2", 0) \
    C(order_no, Order_no, "order_no", 0)                  \
    C(verify_time2, Verify_time2, "verify_time2", 0)      \
    C(verify_remark2, Verify_remark2, "verify_remark2", 0) \
    C(finance_status, Finance_status, "finance_status", 0) \
    C(finance_userid, Finance_userid, "finance_userid", 0) \
    C(finance_time, Finance_time, "finance_time", 0)
// Shared through sharedManager, unlike openingBankAreaInformation in reply_stores_bank.h, which
// the caller makes with create() for each level and keeps alive until its reply has been handled;
// every caller of this store reaches the same instance.
VLK_SHARED_STORE(cashListInformaiton, sharedManager, VLK_CASH_LIST_INFORMAITON)

VLK_SHARED_STORE(sendCashSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(cashActionInformation, sharedManager, VLK_STATUS_ONLY)

// `type` takes each row's "tyep", as the server spells it.
#define VLK_RECHARGE_LIST_INFORMATION(F, C)               \
    C(rechargeId, RechargeId, "id", 0)                    \
    C(order_no, Order_no, "order_no", 0)                  \
    C(user_id, User_id, "user_id", 0)                     \
    C(type, Type, "tyep", 0)                              \
    C(recharge_money, Recharge_money, "recharge_money", 0) \
    C(payment_type, Payment_type, "payment_type", 0)      \
    C(payment_status, Payment_status, "payment_status", 0) \
    C(bankcard, Bankcard, "bankcard", 0)                  \
    C(addtime, Addtime, "addtime", 0)                     \
    C(addip, Addip, "addip", 0)                           \
    C(remark, Remark, "remark", 0)                        \
    C(verifytime, Verifytime, "verifytime", 0)            \
    C(verifyremark, Verifyremark, "verifyremark", 0)
VLK_SHARED_STORE(rechargeListInformation, sharedManager, VLK_RECHARGE_LIST_INFORMATION)

#define VLK_GET_PAY_TYPE_INFORMATION(F, C)          \
    C(rechargeId, RechargeId, "id", 0)              \
    C(name, Name, "name", 0)                        \
    C(rechargeStatus, RechargeStatus, "status", 0)  \
    C(nid, Nid, "nid", 0)                           \
    C(config, Config, "config", 0)                  \
    C(descrip, Descrip, "description", 0)           \
    C(order, Order, "order", 0)                     \
    C(top_money, Top_money, "top_money", 0)         \
    C(fee_scare, Fee_scare, "fee_scare", 0)         \
    C(logo_img, Logo_img, "logo_img", 0)
VLK_SHARED_STORE(getPayTypeInformation, sharedManager, VLK_GET_PAY_TYPE_INFORMATION)

#define VLK_GET_RECHARGE_BANK_CARD_LIST_INFORMATION(F, C) \
    C(clipId, ClipId, "id", 0)                            \
    C(user_id, User_id, "user_id", 0)                     \
    C(bankcard, Bankcard, "bankcard", 0)                  \
    C(bank, Bank, "bank", 0)                              \
    C(branch, Branch, "branch", 0)                        \
    C(pid, Pid, "pid", 0)                                 \
    C(cid, Cid, "cid", 0)                                 \
    C(xid, Xid, "xid", 0)                                 \
    C(addtime, Addtime, "addtime", 0)                     \
    C(addip, Addip, "addip", 0)                           \
    C(bankStatus, BankStatus, "status", 0)                \
    C(redline, Redline, "redline", 0)
VLK_SHARED_STORE(getRechargeBankCardListInformation, sharedManager, VLK_GET_RECHARGE_BANK_CARD_LIST_INFORMATION)

#define VLK_GET_RECHARGE_USER_INFORMATION(F, C)             \
    C(user_id, User_id, "user_id", 0)                       \
    C(username, Username, "username", 0)                    \
    C(realname, Realname, "realname", 0)                    \
    C(cardid, Cardid, "cardid", 0)                          \
    C(addtime, Addtime, "addtime", 0)                       \
    C(pay_password, Pay_password, "pay_password", 0)        \
    C(phone, Phone, "phone", 0)                             \
    C(phone_status, Phone_status, "phone_status", 0)        \
    C(last_login_time, Last_login_time, "last_login_time", 0) \
    C(this_login_time, This_login_time, "this_login_time", 0) \
    C(invite_uid, Invite_uid, "invite_uid", 0)              \
    C(real_status, Real_status, "real_status", 0)           \
    C(card_type, Card_type, "card_type", 0)                 \
    C(card_num, Card_num, "card_num", 0)                    \
    C(real_check_time, Real_check_time, "real_check_time", 0) \
    C(admin_id, Admin_id, "admin_id", 0)                    \
    C(check_status, Check_status, "check_status", 0)        \
    C(is_real, Is_real, "is_real", 0)                       \
    C(company_status, Company_status, "company_status", 0)
VLK_SHARED_STORE(getRechargeUserInformation, sharedManager, VLK_GET_RECHARGE_USER_INFORMATION)

VLK_SHARED_STORE(rechargeActionInformation, sharedManager, VLK_STATUS_ONLY)

// Rows of the reply's top-level "llpay_config" list: a payment order, every
// value (the signing key too) as the server sent it.
#define VLK_ONLINE_PAY_INFORMATION(F, C)                 \
    C(oid_partner, Oid_partner, "oid_partner", 0)        \
    C(RSA_PRIVATE_KEY, RSA_PRIVATE_KEY, "RSA_PRIVATE_KEY", 0) \
    C(key, Key, "key", 0)                                \
    C(version, Version, "version", 0)                    \
    C(app_request, App_request, "app_request", 0)        \
    C(sign_type, Sign_type, "sign_type", 0)              \
    C(valid_order, Valid_order, "valid_order", 0)        \
    C(input_charset, Input_charset, "input_charset", 0)  \
    C(transport, Transport, "transport", 0)              \
    C(parameter, Parameter, "parameter", 0)              \
    C(user_id, User_id, "user_id", 0)                    \
    C(busi_partner, Busi_partner, "busi_partner", 0)     \
    C(no_order, No_order, "no_order", 0)                 \
    C(dt_order, Dt_order, "dt_order", 0)                 \
    C(name_goods, Name_goods, "name_goods", 0)           \
    C(info_order, Info_order, "info_order", 0)           \
    C(money_order, Money_order, "money_order", 0)        \
    C(notify_url, Notify_url, "notify_url", 0)           \
    C(card_no, Card_no, "card_no", 0)                    \
    C(acct_name, Acct_name, "acct_name", 0)              \
    C(id_no, Id_no, "id_no", 0)                          \
    C(no_agree, No_agree, "no_agree", 0)                 \
    C(risk_item, Risk_item, "risk_item", 0)
VLK_SHARED_STORE(onlinePayInformation, sharedManager, VLK_ONLINE_PAY_INFORMATION)
