#include "account/security/security_scenes.h"

#include "account/account_names.h"
#include "app/forms/account_step_gate.h"
#include "account/security/security_names.h"
#include "account/security/vlk_change_password_table_view_controller.h"
#include "account/security/vlk_change_phone_number_table_view_controller.h"
#include "account/security/vlk_id_authentication_table_view_controller.h"
#include "account/security/vlk_personal_table_view_controller.h"
#include "account/security/vlk_set_trade_password_table_view_controller.h"
#include "platform/kit/storyboard.h"

namespace account {

namespace {

using kit::SegueKind;
using kit::Storyboard;
using namespace security;

// Screens of other areas that lead into the completion steps, or that the
// security screens open; their areas register the real screens, which
// replace these placeholders.
constexpr char kAccountTab[] = "VLKPersonalInformationTableViewController";
constexpr char kFundOverview[] = "VLKCashDetailViewController";
constexpr char kReferrer[] = "VLKReferrerViewController";
constexpr char kProductPage[] = "UIInvestProductViewController";
constexpr char kRechargeScreen[] = "VLKRechargeViewController";
constexpr char kWithdrawScreen[] = "VLKWithdrawViewController";
constexpr char kAddBankCardScreen[] = "VLKAddBankCardViewController";
constexpr char kBankCardList[] = "VLKBankCardTableViewController";

template <typename Screen>
QString classOf()
{
    return QString::fromLatin1(Screen::staticMetaObject.className());
}

template <typename Screen>
void registerSegue(const QString &source, const QString &identifier)
{
    Storyboard::registerSegue(source, identifier, SegueKind::Push, [] { return new Screen; });
}

template <typename Screen>
void registerSegue(const char *source, const char *identifier)
{
    registerSegue<Screen>(QString::fromLatin1(source), QString::fromLatin1(identifier));
}

// The step-0 and step-2 screens under a gate's segues.
void registerGateSteps(GateSite site, const QString &source)
{
    registerSegue<VLKIDAuthenticationTableViewController>(source, AccountStepGate::stepSegue(site, 0));
    registerSegue<VLKSetTradePasswordTableViewController>(source, AccountStepGate::stepSegue(site, 2));
}

void registerPlaceholder(const QString &source, const char *identifier, const char *className, const char *title)
{
    Storyboard::registerSeguePlaceholder(source, QString::fromLatin1(identifier), QString::fromLatin1(className),
                                         QString::fromUtf8(title));
}

} // namespace

void registerSecurityScenes()
{
    const QString securityList = classOf<VLKPersonalTableViewController>();
    registerSegue<VLKPersonalTableViewController>(kAccountTab, kPersonalSegue);
    registerSegue<VLKChangePhoneNumberTableViewController>(securityList, QString::fromLatin1(kChangePhoneSegue));
    registerSegue<VLKChangePasswordTableViewController>(securityList, QString::fromLatin1(kPasswordSegue));
    registerSegue<VLKIDAuthenticationTableViewController>(securityList, QString::fromLatin1(kAuthenticationSegue));
    registerSegue<VLKSetTradePasswordTableViewController>(
        securityList, AccountStepGate::stepSegue(GateSite::SecurityList, 2));

    registerGateSteps(GateSite::AccountTab, QString::fromLatin1(kAccountTab));
    registerGateSteps(GateSite::FundOverview, QString::fromLatin1(kFundOverview));
    registerGateSteps(GateSite::Recharge, QString::fromLatin1(kRechargeScreen));
    registerGateSteps(GateSite::Withdrawal, QString::fromLatin1(kWithdrawScreen));
    // The new user's first completion step, after the referrer.
    registerSegue<VLKIDAuthenticationTableViewController>(kReferrer, kNextSegue);
    registerSegue<VLKIDAuthenticationTableViewController>(kProductPage, kStepFirstSegue);
    registerSegue<VLKSetTradePasswordTableViewController>(kProductPage, kStepThirdSegue);
    // Adding the card during completion goes on to the trade password.
    registerSegue<VLKSetTradePasswordTableViewController>(kAddBankCardScreen, kTradePasswordSegue);

    registerPlaceholder(securityList, kBankSegue, kBankCardList, "我的银行卡");
    registerPlaceholder(securityList, kBankCardFirstSegue, kAddBankCardScreen, "添加银行卡");
    registerPlaceholder(classOf<VLKIDAuthenticationTableViewController>(), kBankSegue, kAddBankCardScreen,
                        "添加银行卡");
    registerPlaceholder(classOf<VLKSetTradePasswordTableViewController>(), kRechargeNowSegue, kRechargeScreen,
                        "充值");
}

} // namespace account
