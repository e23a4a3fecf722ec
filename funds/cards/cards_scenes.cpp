#include "funds/cards/cards_scenes.h"

#include "app/forms/account_step_gate.h"
#include "funds/cards/bank_list_view_controller.h"
#include "funds/cards/vlk_add_bank_card_view_controller.h"
#include "funds/cards/vlk_bank_card_table_view_controller.h"
#include "funds/cards/vlk_recharge_record_table_view_controller.h"
#include "funds/recharge/recharge_names.h"
#include "platform/kit/storyboard.h"

#include <utility>

namespace funds {

namespace {

using forms::AccountStepGate;
using forms::GateSite;
using kit::Storyboard;

// The screens that open this area's screens.
constexpr const char *kAccountTab = screens::kAccountTab.className;
constexpr const char *kFundOverview = screens::kFundOverview.className;
constexpr const char *kSecurityList = screens::kSecurityList.className;
constexpr const char *kRechargeScreen = screens::kRecharge.className;
constexpr const char *kWithdrawScreen = screens::kWithdrawal.className;

} // namespace

void registerCardsScenes()
{
    // The bank-card list: the account tab's grid and the security list.
    Storyboard::registerPush<VLKBankCardTableViewController>(kAccountTab, screens::kBankcardSegue);
    Storyboard::registerPush<VLKBankCardTableViewController>(kSecurityList, screens::kBankSegue);

    // Adding or changing a card from the list.
    Storyboard::registerPush<VLKAddBankCardViewController>(screens::kBankCardList.className,
                                                           VLKBankCardTableViewController::kAddSegue);
    // The card as step 2 of account completion: the gates' step-1 segues,
    // real-name verification's next step and the product page's.
    for (const auto &[site, source] : {std::pair{GateSite::AccountTab, kAccountTab},
                                       std::pair{GateSite::FundOverview, kFundOverview},
                                       std::pair{GateSite::SecurityList, kSecurityList},
                                       std::pair{GateSite::Recharge, kRechargeScreen},
                                       std::pair{GateSite::Withdrawal, kWithdrawScreen}})
        Storyboard::registerPush<VLKAddBankCardViewController>(source, AccountStepGate::stepSegue(site, 1));
    Storyboard::registerPush<VLKAddBankCardViewController>(screens::kRealName.className, screens::kBankSegue);
    Storyboard::registerPush<VLKAddBankCardViewController>(screens::kProductPage.className, screens::kStepSecondSegue);

    // The fund records: the fund overview's details, the recharge screen's
    // and its result's recharge records, the withdrawal screen's records.
    Storyboard::registerPush<VLKRechargeRecordTableViewController>(kFundOverview, screens::kCashDetailSegue);
    Storyboard::registerPush<VLKRechargeRecordTableViewController>(kRechargeScreen, kRechargeRecordSegue);
    Storyboard::registerPush<VLKRechargeRecordTableViewController>(kWithdrawScreen, kWithdrawRecordSegue);

    // The bank limits, which the recharge screen's limits link opens as a
    // new screen.
    Storyboard::registerViewController(kit::classNameOf<BankListViewController>(),
                                       [] { return new BankListViewController; });
}

} // namespace funds
