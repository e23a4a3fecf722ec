/*
 * Registers with the storyboard which screen each segue pushes from which source screen. The
 * security list is reached from the account tab and opens the phone, password, real-name and
 * trade-password screens. Completion steps 0 and 2 are registered under every gate site and also
 * under the referrer, product page and add-card sources. Segues that lead to screens outside this
 * module go through registerStandIn with the target screen's name and title.
 */
#include "account/security/security_scenes.h"

#include "account/account_names.h"
#include "app/forms/account_step_gate.h"
#include "account/security/security_names.h"
#include "account/security/vlk_change_password_table_view_controller.h"
#include "account/security/vlk_change_phone_number_table_view_controller.h"
#include "account/security/vlk_id_authentication_table_view_controller.h"
#include "account/security/vlk_personal_table_view_controller.h"
#include "account/security/vlk_set_trade_password_table_view_controller.h"
#include "app/shell/screen_names.h"
#include "platform/kit/storyboard.h"

namespace account {

namespace {

using kit::Storyboard;
using namespace security;

constexpr const char *kAccountTab = screens::kAccountTab.className;
constexpr const char *kProductPage = screens::kProductPage.className;

// The step-0 and step-2 screens under a gate's segues.
void registerGateSteps(forms::GateSite site, const QString &source)
{
    // Only steps 0 and 2 get pushes here, each keyed by that site's step segue.
    Storyboard::registerPush<VLKIDAuthenticationTableViewController>(source, forms::AccountStepGate::stepSegue(site, 0));
    Storyboard::registerPush<VLKSetTradePasswordTableViewController>(source, forms::AccountStepGate::stepSegue(site, 2));
}

} // namespace

void registerSecurityScenes()
{
    // The list's class name serves as the source key for every segue the list performs below.
    const QString securityList = kit::classNameOf<VLKPersonalTableViewController>();
    Storyboard::registerPush<VLKPersonalTableViewController>(kAccountTab, kPersonalSegue);
    Storyboard::registerPush<VLKChangePhoneNumberTableViewController>(securityList, kChangePhoneSegue);
    Storyboard::registerPush<VLKChangePasswordTableViewController>(securityList, kPasswordSegue);
    Storyboard::registerPush<VLKIDAuthenticationTableViewController>(securityList, kAuthenticationSegue);
    // The list's own gate reaches the trade-password screen at step 2 through the SecurityList
    // site's step segue.
    Storyboard::registerPush<VLKSetTradePasswordTableViewController>(
        securityList, forms::AccountStepGate::stepSegue(forms::GateSite::SecurityList, 2));

    registerGateSteps(forms::GateSite::AccountTab, kAccountTab);
    registerGateSteps(forms::GateSite::FundOverview, screens::kFundOverview.className);
    registerGateSteps(forms::GateSite::Recharge, screens::kRecharge.className);
    registerGateSteps(forms::GateSite::Withdrawal, screens::kWithdrawal.className);
    // The new user's first completion step, after the referrer.
    Storyboard::registerPush<VLKIDAuthenticationTableViewController>(screens::kReferrer.className, kNextSegue);
    Storyboard::registerPush<VLKIDAuthenticationTableViewController>(kProductPage, kStepFirstSegue);
    Storyboard::registerPush<VLKSetTradePasswordTableViewController>(kProductPage, kStepThirdSegue);
    // Adding the card during completion goes on to the trade password.
    Storyboard::registerPush<VLKSetTradePasswordTableViewController>(screens::kAddBankCard.className,
                                                                      kTradePasswordSegue);

    const QString realName = kit::classNameOf<VLKIDAuthenticationTableViewController>();
    const QString tradePassword = kit::classNameOf<VLKSetTradePasswordTableViewController>();
    // The card list is registered with the title "我的银行卡" along with its class name.
    Storyboard::registerStandIn(securityList, kBankSegue, {screens::kBankCardList.className, "我的银行卡"});
    Storyboard::registerStandIn(securityList, kBankCardFirstSegue, screens::kAddBankCard);
    // After real-name verification, the bank segue leads to adding a card.
    Storyboard::registerStandIn(realName, kBankSegue, screens::kAddBankCard);
    // Once the trade password is set, its recharge offer leads to the recharge screen.
    Storyboard::registerStandIn(tradePassword, kRechargeNowSegue, screens::kRecharge);
}

} // namespace account
