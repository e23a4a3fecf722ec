// The shared instances and schemas of every reply store of the main catalogue.
#include "server/reply_stores_account.h"
#include "server/reply_stores_bank.h"
#include "server/reply_stores_funds.h"
#include "server/reply_stores_product.h"
#include "server/reply_stores_sso.h"

// Sign-in, registration and passwords.
VLK_STORE_SCHEMA(loginInformation, VLK_STATUS_ONLY)
loginInformation *loginInformation::sharedManager()
{
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe, so concurrent first callers wait and then share one instance.
    // The instance is allocated with new and never deleted, so the returned pointer stays valid
    // for the rest of the program.
    static loginInformation *const store = [] {
        auto *created = new loginInformation();
        // registerShared() runs exactly once, inside the initialiser and before any caller gets
        // the pointer back; later calls of sharedManager() only return the stored pointer and
        // never repeat it.
        created->registerShared();
        return created;
    }();
    // Every caller gets the same object, so values one caller leaves in it, such as the count set
    // through setNum(), are what the next caller reads until reset() clears them.
    return store;
}
// Each definition passes the same field list as the matching declaration in the headers, here
// VLK_DO_REGISTER_INFORMATION as in reply_stores_sso.h, and the status-only stores all pass
// VLK_STATUS_ONLY; because both sides name the one macro, a field added to a list reaches the
// declaration and this definition together, so only the #define needs editing. loginInformation
// and openingBankAreaInformation are the exceptions: their classes are written out in the headers
// and only their schemas are made here with VLK_STORE_SCHEMA.
VLK_DEFINE_SHARED_STORE(doRegisterInformation, sharedManager, VLK_DO_REGISTER_INFORMATION)
VLK_DEFINE_SHARED_STORE(sendLoginSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(sendRegisterSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(checkRegisterSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(sendUpdatePwdSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(checkUpdatePwdSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(updatePasswordInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(setPayPasswordInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(setRegisterInviteInformation, sharedManager, VLK_STATUS_ONLY)

// Account, invitation, staff, news and grants.
VLK_DEFINE_SHARED_STORE(getUserAccountInformation, sharedManager, VLK_GET_USER_ACCOUNT_INFORMATION)
VLK_DEFINE_SHARED_STORE(GetStaffInformation, sharedManager, VLK_GET_STAFF_INFORMATION)
VLK_DEFINE_SHARED_STORE(introducerInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(getCountDataInformation, sharedManager, VLK_GET_COUNT_DATA_INFORMATION)
VLK_DEFINE_SHARED_STORE(getInviteFriendsAwardInformation, sharedManager, VLK_GET_INVITE_FRIENDS_AWARD_INFORMATION)
VLK_DEFINE_SHARED_STORE(getFriendsInvestDetailInformation, sharedManager, VLK_GET_FRIENDS_INVEST_DETAIL_INFORMATION)
VLK_DEFINE_SHARED_STORE(VLKInfromation, sharedManager, VLK_INFROMATION)
VLK_DEFINE_SHARED_STORE(getNewsDetailInformation, sharedManager, VLK_GET_NEWS_DETAIL_INFORMATION)
VLK_DEFINE_SHARED_STORE(vouchersInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(registedTasteCashInfo, shareManager, VLK_REGISTED_TASTE_CASH_INFO)

// Home, product and trade.
VLK_DEFINE_SHARED_STORE(indexDataInformation, sharedManager, VLK_INDEX_DATA_INFORMATION)
VLK_DEFINE_SHARED_STORE(ProductLstInformation, sharedManager, VLK_PRODUCT_LST_INFORMATION)
VLK_DEFINE_SHARED_STORE(ProductLookInformation, sharedManager, VLK_PRODUCT_LOOK_INFORMATION)
VLK_DEFINE_SHARED_STORE(GetEarnByUserInputInformation, sharedManager, VLK_GET_EARN_BY_USER_INPUT_INFORMATION)
VLK_DEFINE_SHARED_STORE(ConfirmTradeInformation, sharedManager, VLK_CONFIRM_TRADE_INFORMATION)
VLK_DEFINE_SHARED_STORE(CheckTradePayPasswordInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(DoTradeInformation, sharedManager, VLK_STATUS_ONLY)

// Recharge and withdrawal.
VLK_DEFINE_SHARED_STORE(cashListInformaiton, sharedManager, VLK_CASH_LIST_INFORMAITON)
VLK_DEFINE_SHARED_STORE(sendCashSmsInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(cashActionInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(rechargeListInformation, sharedManager, VLK_RECHARGE_LIST_INFORMATION)
VLK_DEFINE_SHARED_STORE(getPayTypeInformation, sharedManager, VLK_GET_PAY_TYPE_INFORMATION)
VLK_DEFINE_SHARED_STORE(getRechargeBankCardListInformation, sharedManager, VLK_GET_RECHARGE_BANK_CARD_LIST_INFORMATION)
VLK_DEFINE_SHARED_STORE(getRechargeUserInformation, sharedManager, VLK_GET_RECHARGE_USER_INFORMATION)
VLK_DEFINE_SHARED_STORE(rechargeActionInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(onlinePayInformation, sharedManager, VLK_ONLINE_PAY_INFORMATION)

// Bank cards.
VLK_DEFINE_SHARED_STORE(bankListInformation, sharedManager, VLK_BANK_LIST_INFORMATION)
VLK_DEFINE_SHARED_STORE(userBankInfomation, sharedManager, VLK_USER_BANK_INFOMATION)
VLK_DEFINE_SHARED_STORE(openingBankInformation, sharedManager, VLK_OPENING_BANK_INFORMATION)
VLK_STORE_SCHEMA(openingBankAreaInformation, VLK_OPENING_BANK_AREA_INFORMATION)
VLK_DEFINE_SHARED_STORE(addBankCardInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(editBankCardInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(deleteBankCardInformation, sharedManager, VLK_STATUS_ONLY)
VLK_DEFINE_SHARED_STORE(sendBankCardSmsInformation, sharedManager, VLK_STATUS_ONLY)
