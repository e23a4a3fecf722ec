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
#include "app/shell/shell_names.h"
#include "app/web/web_names.h"
#include "platform/kit/storyboard.h"

namespace account {

namespace {

using kit::SegueKind;
using kit::Storyboard;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

template <typename Screen>
void registerSegue(const char *source, const char *identifier)
{
    Storyboard::registerSegue(latin(source), latin(identifier), SegueKind::Push, [] { return new Screen; });
}

// The screens other areas open this area's sign-in and registration from.
struct Entry
{
    const char *source;
    const char *identifier;
};

constexpr Entry kSignInEntries[] = {
    {"VLKPersonalInformationTableViewController", kLoginSegue},
    {"VLKHotActivityViewController", web::kHotLoginSegue},
    {"NewsShowViewController", web::kHotLoginSegue},
    {"UIInvestProductViewController", kLoginSegue},
    {"VLKMainPageTableViewController", kLoginSegue},
    {"AchieveViewController", web::kInvestResultLoginSegue},
};

constexpr Entry kRegistrationEntries[] = {
    {"VLKLoginTableViewController", kRegistSegue},
    {"VLKHotActivityViewController", web::kHotRegisterSegue},
    {"NewsShowViewController", web::kHotRegisterSegue},
    {"VLKMainPageTableViewController", kRegistSegue},
    {"VLKMainPageTableViewController", web::kHomeAdvertRegisterSegue},
    {"AchieveViewController", web::kInvestResultRegisterSegue},
};

// Screens of other areas (and of the security centre) this area opens; their
// areas register the real screens, which replace these.
struct Placeholder
{
    const char *source;
    const char *identifier;
    const char *className;
    const char *title;
};

constexpr char kAccountTab[] = "VLKPersonalInformationTableViewController";
constexpr char kFundOverview[] = "VLKCashDetailViewController";
constexpr char kReferrer[] = "VLKReferrerViewController";

constexpr Placeholder kPlaceholders[] = {
    {kAccountTab, kRechargeSegue, "VLKRechargeViewController", "充值"},
    {kAccountTab, kWithdrawSegue, "VLKWithdrawViewController", "提现"},
    {kAccountTab, kBankcardSegue, "VLKBankCardTableViewController", "银行卡"},
    {kAccountTab, kInvestmentSegue, "VLKInvestmentViewController", "投资记录"},
    {kAccountTab, kPersonalSegue, "VLKPersonalTableViewController", "安全中心"},
    {kAccountTab, kFriendSegue, "ShareViewController", "邀请好友"},
    {kAccountTab, kExperienceGoldSegue, "ExperienceGoldTableViewController", "体验金"},
    {kAccountTab, kInvitationSegue, "InvitationViewController", "我的推荐人"},
    {kAccountTab, kVouchersSegue, "VouchersViewController", "代金券"},
    {kFundOverview, kCashDetailSegue, "VLKRechargeRecordTableViewController", "资金明细"},
    {kFundOverview, kOverviewRechargeSegue, "VLKRechargeViewController", "充值"},
    {kFundOverview, kOverviewWithdrawSegue, "VLKWithdrawViewController", "提现"},
    {kReferrer, kStaffOnlySegue, "VLKStaffOnlyViewController", "员工通道"},
};

// The screens of the three completion steps, in step order.
constexpr Placeholder kStepScreens[] = {
    {nullptr, nullptr, "VLKIDAuthenticationTableViewController", "实名认证"},
    {nullptr, nullptr, "VLKAddBankCardViewController", "添加银行卡"},
    {nullptr, nullptr, "VLKSetTradePasswordTableViewController", "设置交易密码"},
};

void registerPlaceholder(const char *source, const QString &identifier, const Placeholder &target)
{
    Storyboard::registerSeguePlaceholder(latin(source), identifier, latin(target.className),
                                         QString::fromUtf8(target.title));
}

} // namespace

void registerScenes()
{
    Storyboard::registerViewController(QString::fromLatin1(shell::kAccountRootScene),
                                       [] { return new VLKPersonalInformationTableViewController; });

    for (const Entry &entry : kSignInEntries)
        registerSegue<VLKLoginTableViewController>(entry.source, entry.identifier);
    for (const Entry &entry : kRegistrationEntries)
        registerSegue<VLKRegistTableViewController>(entry.source, entry.identifier);
    registerSegue<VLKFindBackViewController>("VLKLoginTableViewController", kFindBackSegue);
    registerSegue<VLKSetNewPSWViewController>("VLKFindBackViewController", kNextSegue);
    registerSegue<VLKReferrerViewController>("VLKRegistTableViewController", kNextSegue);
    registerSegue<VLKReferrerViewController>("VLKTransactionPasswordViewController", kReferrerSegue);
    registerSegue<VLKCashDetailViewController>(kAccountTab, kCashDetailSegue);

    for (const Placeholder &placeholder : kPlaceholders)
        registerPlaceholder(placeholder.source, latin(placeholder.identifier), placeholder);
    for (int step = 0; step < AccountStepGate::kCompleteStep; ++step) {
        const Placeholder &screen = kStepScreens[step];
        registerPlaceholder(kAccountTab, AccountStepGate::stepSegue(GateSite::AccountTab, step), screen);
        registerPlaceholder(kFundOverview, AccountStepGate::stepSegue(GateSite::FundOverview, step), screen);
    }
    // The referrer's "next" opens the first completion step, real-name
    // verification (whose "reviewOther:" lets the new user browse first).
    registerPlaceholder(kReferrer, latin(kNextSegue), kStepScreens[0]);
    registerSecurityScenes();
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    return accountWalkSteps(walk) + securityWalkSteps(walk);
}

} // namespace account
