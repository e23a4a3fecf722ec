#pragma once
// Reply stores of the bank-card requests.

#include "server/reply_store.h"

#include <memory>

// The bound cards; `statsus` is each card's "status" ("2" = quick-pay card)
// and `bankImage` its "bank" id.
#define VLK_BANK_LIST_INFORMATION(F, C)     \
    C(bankid, Bankid, "id", 0)              \
    C(user_id, User_id, "user_id", 0)       \
    C(bankcard, Bankcard, "bankcard", 0)    \
    C(bankImage, BankImage, "bank", 0)      \
    C(branch, Branch, "branch", 0)          \
    C(pid, Pid, "pid", 0)                   \
    C(cid, Cid, "cid", 0)                   \
    C(xid, Xid, "xid", 0)                   \
    C(addtime, Addtime, "addtime", 0)       \
    C(addip, Addip, "addip", 0)             \
    C(statsus, Statsus, "status", 0)        \
    C(redline, Redline, "redline", 0)       \
    C(bankname, Bankname, "bankname", 0)
VLK_SHARED_STORE(bankListInformation, sharedManager, VLK_BANK_LIST_INFORMATION)

// One bound card from "data"; this reply spells the card status "statsus".
// No reply fills `_id`.
#define VLK_USER_BANK_INFOMATION(F, C)  \
    F(bankid, Bankid, "id")             \
    F(user_id, User_id, "user_id")      \
    F(bankcard, Bankcard, "bankcard")   \
    F(bank, Bank, "bank")               \
    F(branch, Branch, "branch")         \
    F(pid, Pid, "pid")                  \
    F(cid, Cid, "cid")                  \
    F(xid, Xid, "xid")                  \
    F(addtime, Addtime, "addtime")      \
    F(addip, Addip, "addip")            \
    F(statsus, Statsus, "statsus")      \
    F(redline, Redline, "redline")      \
    F(bankname, Bankname, "bankname")   \
    F(province, Province, "province")   \
    F(city, City, "city")               \
    F(xian, Xian, "xian")               \
    F(_id, _id, nullptr)
VLK_SHARED_STORE(userBankInfomation, sharedManager, VLK_USER_BANK_INFOMATION)

// The banks a card can be opened at; `bank_Id` is the picker's choice (no
// request reads or writes it).
#define VLK_OPENING_BANK_INFORMATION(F, C) \
    C(bankId, BankId, "id", 0)             \
    C(BankStatus, BankStatus, "status", 0) \
    C(order, Order, "order", 0)            \
    C(type_id, Type_id, "type_id", 0)      \
    C(pid, Pid, "pid", 0)                  \
    C(name, Name, "name", 0)               \
    C(value, Value, "value", 0)            \
    C(addtime, Addtime, "addtime", 0)      \
    C(addip, Addip, "addip", 0)            \
    F(bank_Id, Bank_Id, nullptr)
VLK_SHARED_STORE(openingBankInformation, sharedManager, VLK_OPENING_BANK_INFORMATION)

// One level of the province, city and county lists. Not shared: the caller
// makes one per level and passes it with the request, which keeps it alive
// until the reply has been handled.
#define VLK_OPENING_BANK_AREA_INFORMATION(F, C) \
    C(cityId, CityId, "id", 0)                  \
    C(cityName, CityName, "name", 0)            \
    C(order, Order, "order", 0)                 \
    C(domain, Domain, "domain", 0)              \
    C(pid, Pid, "pid", 0)                       \
    C(nid, Nid, "nid", 0)
class openingBankAreaInformation final : public ReplyStore
{
    VLK_STORE_MEMBERS(VLK_OPENING_BANK_AREA_INFORMATION)
    openingBankAreaInformation() : ReplyStore(storeSchema()) {}
    [[nodiscard]] static std::shared_ptr<openingBankAreaInformation> create()
    {
        return std::make_shared<openingBankAreaInformation>();
    }
};

VLK_SHARED_STORE(addBankCardInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(editBankCardInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(deleteBankCardInformation, sharedManager, VLK_STATUS_ONLY)
VLK_SHARED_STORE(sendBankCardSmsInformation, sharedManager, VLK_STATUS_ONLY)
