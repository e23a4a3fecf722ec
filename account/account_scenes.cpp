#include "account/account_scenes.h"

#include "account/account_names.h"
#include "account/account_walk.h"
#include "account/cash/vlk_cash_detail_view_controller.h"
#include "account/findback/vlk_find_back_view_controller.h"
#include "account/findback/vlk_set_new_psw_view_controller.h"
#include "account/login/vlk_login_table_view_controller.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "account/regist/vlk_referrer_view_controller.h"
#include "account/regist/vlk_regist_table_view_controller.h"
#include "account/regist/vlk_transaction_password_view_controller.h"
#include "app/forms/account_step_gate.h"
#include "account/security/security_scenes.h"
#include "app/shell/screen_names.h"
#include "app/web/web_names.h"
#include "platform/kit/storyboard.h"

namespace account {

namespace {

using kit::Storyboard;
using kit::StandIn;

// The screens other areas open this area's sign-in and registration from.
struct Entry
{
    // Class name of the screen the segue leaves from; together with identifier it selects which
    // push the storyboard performs.
    const char *source;
    const char *identifier;
};

// Each pair opens the sign-in screen; several sources share one identifier, so the source name is
// what tells those pairs apart.
constexpr Entry kSignInEntries[] = {
    {screens::kAccountTab.className, forms::kLoginSegue},
    {screens::kHotActivity.className, web::kHotLoginSegue},
    {screens::kNewsShow.className, web::kHotLoginSegue},
    {screens::kProductPage.className, forms::kLoginSegue},
    {screens::kHomePage.className, forms::kLoginSegue},
    {screens::kInvestResult.className, web::kInvestResultLoginSegue},
};

// The home page appears twice because both its registration segue and its advert's register segue
// lead to registration.
constexpr Entry kRegistrationEntries[] = {
    {screens::kSignIn.className, kRegistSegue},
    {screens::kHotActivity.className, web::kHotRegisterSegue},
    {screens::kNewsShow.className, web::kHotRegisterSegue},
    {screens::kHomePage.className, kRegistSegue},
    {screens::kHomePage.className, web::kHomeAdvertRegisterSegue},
    {screens::kInvestResult.className, web::kInvestResultRegisterSegue},
};

// Short names for the three source screens used again and again in kStandIns and the step loop.
constexpr const char *kAccountTab = screens::kAccountTab.className;
constexpr const char *kFundOverview = screens::kFundOverview.className;
constexpr const char *kReferrer = screens::kReferrer.className;

// Screens of other areas (and of the security centre) this area opens; their
// areas register the real screens, which replace these.
constexpr StandIn kStandIns[] = {
    {kAccountTab, kRechargeSegue, screens::kRecharge},
    {kAccountTab, kWithdrawSegue, screens::kWithdrawal},
    {kAccountTab, kBankcardSegue, screens::kBankCardList},
    {kAccountTab, kInvestmentSegue, screens::kInvestmentRecords},
    {kAccountTab, kPersonalSegue, screens::kSecurityList},
    {kAccountTab, kFriendSegue, screens::kInviteFriends},
    {kAccountTab, kExperienceGoldSegue, screens::kExperienceGold},
    {kAccountTab, kInvitationSegue, screens::kInvitation},
    {kAccountTab, kVouchersSegue, screens::kVouchers},
    {kFundOverview, kCashDetailSegue, screens::kFundRecords},
    {kFundOverview, kOverviewRechargeSegue, screens::kRecharge},
    {kFundOverview, kOverviewWithdrawSegue, screens::kWithdrawal},
    {kReferrer, kStaffOnlySegue, screens::kStaffOnly},
    // The referrer's "next" opens the first completion step, real-name
    // verification (whose "reviewOther:" lets the new user browse first).
    {kReferrer, kNextSegue, screens::kRealName},
};

// The screens of the three completion steps, in step order.
constexpr kit::ScreenName kStepScreens[] = {screens::kRealName, screens::kAddBankCard, screens::kSetTradePassword};

} // namespace

void registerScenes()
{
    // The account tab's root scene is the personal-information screen, built by this factory.
    Storyboard::registerViewController(QString::fromLatin1(shell::kAccountRootScene),
                                       [] { return new VLKPersonalInformationTableViewController; });

    for (const Entry &entry : kSignInEntries)
        Storyboard::registerPush<VLKLoginTableViewController>(entry.source, entry.identifier);
    for (const Entry &entry : kRegistrationEntries)
        Storyboard::registerPush<VLKRegistTableViewController>(entry.source, entry.identifier);
    Storyboard::registerPush<VLKFindBackViewController>(screens::kSignIn.className, kFindBackSegue);
    // These two sources are named by string literal rather than a screens:: constant; the text has
    // to match the class name for the push to be found.
    Storyboard::registerPush<VLKSetNewPSWViewController>("VLKFindBackViewController", kNextSegue);
    Storyboard::registerPush<VLKReferrerViewController>(screens::kRegistration.className, kNextSegue);
    Storyboard::registerPush<VLKReferrerViewController>("VLKTransactionPasswordViewController", kReferrerSegue);
    Storyboard::registerPush<VLKCashDetailViewController>(kAccountTab, kCashDetailSegue);

    Storyboard::registerStandIns(kStandIns);
    // For each step below kCompleteStep, both gate sites get a segue to that step's screen.
    // kStepScreens has three entries, so kCompleteStep must not exceed three. With step 1, for
    // example, the step-1 segues of both the account tab and the fund overview lead to the
    // bank-card screen.
    for (int step = 0; step < forms::AccountStepGate::kCompleteStep; ++step) {
        Storyboard::registerStandIn(kAccountTab, forms::AccountStepGate::stepSegue(forms::GateSite::AccountTab, step),
                                    kStepScreens[step]);
        Storyboard::registerStandIn(kFundOverview, forms::AccountStepGate::stepSegue(forms::GateSite::FundOverview, step),
                                    kStepScreens[step]);
    }
    // The security centre's scenes are registered as part of this area.
    registerSecurityScenes();
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    // Account steps come first, then the security centre's, in the order the list is built.
    return accountWalkSteps(walk) + securityWalkSteps(walk);
}

} // namespace account
